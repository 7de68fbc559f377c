// Listing 10,000 suppliers: the search that copies them into the work table (beside the bare
// INSERT ... SELECT it must run), the supplier screen's whole 読込 with the grid reading the rows,
// and the list's save by name.
#include "masters/supplier/logic/supplier_list.h"
#include "masters/supplier/screen/frm_supplier.h"
#include "platform/db/database.h"
#include "shell/shared_module.h"
#include "tools/delivered_databases.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace zemko;
using namespace Qt::Literals::StringLiterals;

namespace {

// Names are numbered downwards: the first row inserted is 株式会社長い名前の発注先10000 and the last is 00001.
// This way the ORDER BY 仕入先名 copy has to reorder every row.
constexpr int Suppliers = 10000;

// Built once and shared by all four benchmarks through get().
struct Fixture {
    QTemporaryDir dir;
    db::Database data;
    db::Database work;

    Fixture() {
        tools::makeDeliveredDatabases(dir.path(), QString());
        data = db::Database::open(QDir(dir.path()).filePath(u"ZemkoData2K.db"_s));
        work = db::Database::open(QDir(dir.path()).filePath(u"ZemkoWork2K.db"_s));
        db::Transaction tx(data);
        for (int i = 0; i < Suppliers; ++i)
            data.execute(
                u"INSERT INTO 仕入先マスタ (仕入先名, 仕入先情報, ふりがな, 敬称) "
                u"VALUES (?, ?, ?, '御中')"_s,
                {u"株式会社長い名前の発注先%1"_s.arg(Suppliers - i, 5, 10, QLatin1Char('0')),
                 u"〒100-0001\r\n東京都千代田区千代田%1-1"_s.arg(i),
                 u"かぶしきがいしゃ%1"_s.arg(i)});
        tx.commit();
    }
    static Fixture& get() {
        static Fixture f;
        return f;
    }
};

void BM_BareCopy(benchmark::State& state) {
    Fixture& f = Fixture::get();
    QString detachError;
    // Attaches the main database to the work connection as m for the length of the benchmark, and
    // detaches it after the loop.
    db::AttachedDatabase attached(f.work, f.data.path(), u"m"_s, detachError);
    for (auto _ : state) {
        // Each iteration empties w仕入先マスタ and refills it in one transaction, the copy the search
        // itself must run.
        db::Transaction t(f.work);
        f.work.execute(u"DELETE FROM w仕入先マスタ"_s);
        f.work.execute(
            u"INSERT INTO w仕入先マスタ (仕入先名, 仕入先情報, ふりがな, 敬称) SELECT "
            u"仕入先名, 仕入先情報, ふりがな, 敬称 FROM m.仕入先マスタ ORDER BY 仕入先名"_s);
        t.commit();
    }
    attached.detach();
}
BENCHMARK(BM_BareCopy)->Unit(benchmark::kMillisecond);

void BM_Search(benchmark::State& state) {
    Fixture& f = Fixture::get();
    for (auto _ : state) {
        auto r = masters::Read仕入先マスタ(f.data, f.work, {});
        benchmark::DoNotOptimize(r->listed);
    }
}
BENCHMARK(BM_Search)->Unit(benchmark::kMillisecond);

void BM_ScreenRead(benchmark::State& state) {
    Fixture& f = Fixture::get();
    // The screen reads through the shell's shared database handles, so these are set to the
    // fixture's databases before the screen is made.
    shell::DataDB = f.data;
    shell::WorkDB = f.work;
    masters::FrmSupplier screen;
    screen.show();
    // The read button is found by its object name. Each click runs the whole 読込, and processEvents
    // runs the pending events inside the timed iteration.
    auto* read = screen.findChild<QPushButton*>(u"cmd読込"_s);
    for (auto _ : state) {
        read->click();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ScreenRead)->Unit(benchmark::kMillisecond);

void BM_SaveList(benchmark::State& state) {
    Fixture& f = Fixture::get();
    // The list is filled once by a search before the save is timed, and Iterations(1) times a
    // single save.
    auto r = masters::Read仕入先マスタ(f.data, f.work, {});
    benchmark::DoNotOptimize(r->listed);
    for (auto _ : state) {
        auto stored = masters::Entry仕入先情報(f.data, f.work);
        benchmark::DoNotOptimize(stored.ok());
    }
}
BENCHMARK(BM_SaveList)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    // The supplier screen is a widget, so this program needs a QApplication.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

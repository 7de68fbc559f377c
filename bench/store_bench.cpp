// Storing a full 99-line slip: Entry発注書 against the bare SQLite statements it cannot do
// without (one transaction: delete the old slip, insert 99 lines and the header).
#include "order/logic/line_work_table.h"
#include "order/logic/slip_store.h"
#include "platform/db/database.h"
#include "tools/delivered_databases.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

using namespace zemko;

namespace {

constexpr int Lines = 99;

struct Fixture {
    QTemporaryDir dir;
    db::Database data;
    db::Database work;

    Fixture() {
        tools::makeDeliveredDatabases(dir.path(), QString());
        data = db::Database::open(QDir(dir.path()).filePath(u"ZemkoData2K.db"_s));
        work = db::Database::open(QDir(dir.path()).filePath(u"ZemkoWork2K.db"_s));
        if (const order::StepResult cleared = order::Clear明細ワーク(work); !cleared.ok)
            throw db::Error(cleared.error);
        db::Transaction tx(work);
        for (int i = 1; i <= Lines; ++i)
            work.updateRows(u"w明細"_s,
                            {{u"品名"_s, u"商品%1"_s.arg(i)},
                             {u"数量"_s, 2.0},
                             {u"単位"_s, u"個"_s},
                             {u"単価"_s, Currency::fromInteger(150)},
                             {u"金額"_s, Currency::fromInteger(300)}},
                            u"行番号 = ?"_s, {i});
        tx.commit();
    }

    order::SlipHeader header() const {
        order::SlipHeader h;
        h.伝票番号 = 1;
        h.日付 = QDate(2026, 12, 16);
        h.仕入先名 = u"株式会社テスト"_s;
        h.敬称 = u"御中"_s;
        h.税抜計 = Currency::fromInteger(29700);
        h.消費税 = Currency::fromInteger(1485);
        h.合計 = Currency::fromInteger(31185);
        h.発注金額 = Currency::fromInteger(31185);
        return h;
    }
};

// The least a store must do, straight on the SQLite API.
void bareStore(sqlite3* h) {
    sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_exec(h, "DELETE FROM 発注書ヘッダ WHERE 伝票番号 = 1", nullptr, nullptr, nullptr);
    sqlite3_exec(h, "DELETE FROM 発注書 WHERE 伝票番号 = 1", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(
        h,
        "INSERT INTO 発注書 (伝票番号, 日付, 仕入先名, 行番号, 伝票区分, 品名, 数量, "
        "単位, 単価, 金額) VALUES (1, '2026-12-16', 'x', ?, 1, ?, 2.0, '個', "
        "1500000, 3000000)",
        -1, &st, nullptr);
    for (int i = 0; i < Lines; ++i) {
        const QByteArray name = u"商品%1"_s.arg(i + 1).toUtf8();
        sqlite3_bind_int(st, 1, i);
        sqlite3_bind_text(st, 2, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(h,
                 "INSERT INTO 発注書ヘッダ (伝票番号, 日付, 仕入先名, 税抜計) VALUES (1, "
                 "'2026-12-16', 'x', 297000000)",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
}

void BM_Store99Lines(benchmark::State& state) {
    Fixture f;
    const order::SlipHeader header = f.header();
    QElapsedTimer ours;
    ours.start();
    for (auto _ : state) {
        const auto result = order::Entry発注書(f.data, f.work, header);
        if (!result.stored)
            state.SkipWithError("store failed");
    }
    const double oursUs = static_cast<double>(ours.nsecsElapsed()) / 1000.0 /
                          static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
    // The bare work, timed in the same run so the ratio compares like with like. Ours does more:
    // it also upserts the supplier and the 99 products and enters the units into the code list.
    constexpr int Rounds = 50;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < Rounds; ++i)
        bareStore(f.data.handle());
    const double bareUs = static_cast<double>(timer.nsecsElapsed()) / 1000.0 / Rounds;
    state.counters["bare_us"] = bareUs;
    state.counters["ours_us"] = oursUs;
    state.counters["ratio"] = oursUs / bareUs;
}
BENCHMARK(BM_Store99Lines)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

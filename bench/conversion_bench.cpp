// Converting an older version's database of 10,000 slips of 10 lines: ConvertOldData into a
// fresh main database (every row added) and again (every row found and written over), against
// the bare SQLite work it cannot do without (one prepared insert per row, one transaction).
#include "platform/db/database.h"
#include "settings/logic/old_data_conversion.h"
#include "tools/delivered_databases.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace zemko;
using namespace Qt::Literals::StringLiterals;

namespace {

// 10,000 slips of 10 lines make 10,000 header rows and 100,000 line rows; the first benchmark
// checks that second count after converting.
constexpr int Slips = 10000;
constexpr int LinesPerSlip = 10;

// The old tables as the Access reader hands them back: an in-memory database.
db::Database makeOld() {
    db::Database old = db::Database::openMemory();
    old.executeScript(u"CREATE TABLE 発注書ヘッダ (伝票番号 INTEGER, 仕入先名 TEXT, 日付 DATETIME, "
                      u"消費税 CURRENCY, 税抜計 CURRENCY, 合計 CURRENCY, 発注金額 CURRENCY, "
                      u"敬称 TEXT, 済 BOOLEAN, 仕入先情報 TEXT, 件名 TEXT, メモ TEXT);"
                      u"CREATE TABLE 発注書 (伝票番号 INTEGER, 日付 DATETIME, 仕入先名 TEXT, "
                      u"行番号 INTEGER, 伝票区分 INTEGER, 品名 TEXT, 数量 DOUBLE, 単位 TEXT, "
                      u"単価 CURRENCY, 金額 CURRENCY, 備考 TEXT, 済 BOOLEAN, 非課税 BOOLEAN, "
                      u"ふりがな TEXT);"_s);
    // One transaction wraps all 110,000 inserts and is committed before the database is returned.
    db::Transaction t(old);
    for (int n = 1; n <= Slips; ++n) {
        // Supplier names repeat every 300 slips and dates every 1,500 days from 2001-01-01. For
        // example, slip 301 gets 仕入先1 like slip 1, but its date is 301 days on.
        const QString supplier = QStringLiteral("仕入先%1").arg(n % 300);
        const DateTime date(QDate(2001, 1, 1).addDays(n % 1500), QTime(0, 0));
        // Header amounts are fixed at 10,000 before tax, 500 tax and 10,500 total, and 仕入先情報 and
        // メモ are left out.
        old.insertRow(u"発注書ヘッダ"_s, {{u"伝票番号"_s, n},
                                          {u"仕入先名"_s, supplier},
                                          {u"日付"_s, date},
                                          {u"税抜計"_s, Currency::fromInteger(10000)},
                                          {u"消費税"_s, Currency::fromInteger(500)},
                                          {u"合計"_s, Currency::fromInteger(10500)},
                                          {u"発注金額"_s, Currency::fromInteger(10500)},
                                          {u"敬称"_s, u"御中"_s},
                                          {u"済"_s, false},
                                          {u"件名"_s, u"定期発注"_s}});
        // Lines are numbered 0 to 9 on each slip, and each is 2 × 500 = 1,000.
        for (int l = 0; l < LinesPerSlip; ++l)
            old.insertRow(u"発注書"_s, {{u"伝票番号"_s, n},
                                        {u"日付"_s, date},
                                        {u"仕入先名"_s, supplier},
                                        {u"行番号"_s, l},
                                        {u"伝票区分"_s, 1},
                                        {u"品名"_s, QStringLiteral("商品%1").arg(l)},
                                        {u"数量"_s, 2.0},
                                        {u"単位"_s, u"個"_s},
                                        {u"単価"_s, Currency::fromInteger(500)},
                                        {u"金額"_s, Currency::fromInteger(1000)},
                                        {u"済"_s, false},
                                        {u"非課税"_s, false}});
    }
    t.commit();
    return old;
}

// Makes the delivered databases in a subfolder of dir named by name and opens its main database.
// Separate names keep the converted target and the bare target apart within one temporary folder.
db::Database freshMain(const QTemporaryDir& dir, const QString& name) {
    const QString folder = QDir(dir.path()).filePath(name);
    QDir().mkpath(folder);
    tools::makeDeliveredDatabases(folder, QString());
    return db::Database::open(QDir(folder).filePath(u"ZemkoData2K.db"_s));
}

// The least a conversion into empty tables must do: every row inserted, one transaction.
void bareCopy(db::Database& old, sqlite3* h) {
    // BEGIN IMMEDIATE takes the write lock at once, and every insert then runs in this one
    // transaction until the COMMIT at the end.
    sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* header = nullptr;
    // The column lists match the SELECTs below position by position, so value i of a row binds to
    // parameter i + 1.
    sqlite3_prepare_v2(h,
                       "INSERT INTO 発注書ヘッダ (伝票番号, 仕入先名, 日付, 消費税, 税抜計, 合計, "
                       "発注金額, 敬称, 済, 件名) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       -1, &header, nullptr);
    sqlite3_stmt* line = nullptr;
    sqlite3_prepare_v2(
        h,
        "INSERT INTO 発注書 (伝票番号, 日付, 仕入先名, 行番号, 伝票区分, 品名, 数量, "
        "単位, 単価, 金額, 済, 非課税) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        -1, &line, nullptr);
    // Binds each value by its kind. Nothing becomes NULL, Int and Bool become 64-bit integers,
    // Currency becomes its integer units and Double a double. Anything else becomes UTF-8 text,
    // which SQLite copies (SQLITE_TRANSIENT) because the QByteArray ends with its branch.
    auto copy = [&](const QString& sql, sqlite3_stmt* st) {
        db::Query rows = old.query(sql);
        while (rows.next()) {
            for (int i = 0; i < rows.columnCount(); ++i) {
                const Value v = rows.value(i);
                if (v.isNothing()) {
                    sqlite3_bind_null(st, i + 1);
                } else if (v.kind() == Value::Kind::Int || v.kind() == Value::Kind::Bool) {
                    sqlite3_bind_int64(st, i + 1, v.toInt());
                } else if (v.kind() == Value::Kind::Currency) {
                    sqlite3_bind_int64(st, i + 1, v.toCurrency().units());
                } else if (v.kind() == Value::Kind::Double) {
                    sqlite3_bind_double(st, i + 1, v.toDouble());
                } else {
                    const QByteArray text = v.toString().toUtf8();
                    sqlite3_bind_text(st, i + 1, text.constData(), -1, SQLITE_TRANSIENT);
                }
            }
            // Step runs the insert and reset readies the statement for the next row. Every
            // parameter is rebound on each row, so no value from the previous row carries over.
            sqlite3_step(st);
            sqlite3_reset(st);
        }
    };
    copy(u"SELECT 伝票番号, 仕入先名, 日付, 消費税, 税抜計, 合計, 発注金額, 敬称, 済, 件名 FROM "
         u"発注書ヘッダ ORDER BY 伝票番号"_s,
         header);
    copy(u"SELECT 伝票番号, 日付, 仕入先名, 行番号, 伝票区分, 品名, 数量, 単位, 単価, 金額, 済, "
         u"非課税 FROM 発注書 ORDER BY 仕入先名, 日付, 伝票番号, 伝票区分, 行番号"_s,
         line);
    sqlite3_finalize(header);
    sqlite3_finalize(line);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
}

// Runs work once and returns its wall time in seconds from the nanosecond timer; for example,
// 1,500,000,000 ns gives 1.5.
double secondsOf(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

// Times one conversion into a fresh main database, a second conversion over the same data, and the
// bare copy into another fresh database. Iterations(1) runs the loop once, so each counter holds
// that single run's time.
void BM_Convert10000Slips(benchmark::State& state) {
    QTemporaryDir dir;
    db::Database old = makeOld();
    double first = 0;
    double second = 0;
    double bare = 0;
    for (auto _ : state) {
        db::Database data = freshMain(dir, u"ours"_s);
        first = secondsOf([&] { settings::ConvertOldData(old, data); });
        second = secondsOf([&] { settings::ConvertOldData(old, data); });
        // After both conversions the line table must hold exactly 100,000 rows, since the second
        // run writes over rather than adds. Any other count marks the run as an error.
        if (data.scalar(u"SELECT count(*) FROM 発注書"_s).toInt() != Slips * LinesPerSlip)
            state.SkipWithError("lines missing");
        data.close();
        db::Database bareData = freshMain(dir, u"bare"_s);
        bare = secondsOf([&] { bareCopy(old, bareData.handle()); });
        bareData.close();
    }
    state.counters["first_run_s"] = first;
    state.counters["second_run_s"] = second;
    state.counters["bare_s"] = bare;
    // Gives how many times the bare copy the first conversion takes; for example, 3 s against 0.5
    // s gives 6.
    state.counters["ratio_first"] = first / bare;
}
BENCHMARK(BM_Convert10000Slips)->Unit(benchmark::kSecond)->Iterations(1);

// Masters are matched by name without regard to ASCII case: 5,000 products and 2,000 suppliers.
void BM_ConvertMasters(benchmark::State& state) {
    QTemporaryDir dir;
    db::Database old = db::Database::openMemory();
    old.executeScript(
        u"CREATE TABLE 商品マスタ (品名 TEXT, 単位 TEXT, 単価 CURRENCY, 非課税 BOOLEAN, "
        u"ふりがな TEXT);"
        u"CREATE TABLE 仕入先マスタ (仕入先名 TEXT, 仕入先情報 TEXT, ふりがな TEXT, "
        u"敬称 TEXT);"_s);
    {
        db::Transaction t(old);
        // Names mix ASCII and Japanese, from Product商品0 to Product商品4999, with prices from 100 to
        // 5,099.
        for (int i = 0; i < 5000; ++i)
            old.insertRow(u"商品マスタ"_s,
                          {{u"品名"_s, QStringLiteral("Product商品%1").arg(i)},
                           {u"単位"_s, u"個"_s},
                           {u"単価"_s, Currency::fromInteger(100 + i)},
                           {u"非課税"_s, false},
                           {u"ふりがな"_s, QStringLiteral("しょうひん%1").arg(i)}});
        for (int i = 0; i < 2000; ++i)
            old.insertRow(u"仕入先マスタ"_s,
                          {{u"仕入先名"_s, QStringLiteral("Supplier仕入先%1").arg(i)},
                           {u"ふりがな"_s, QStringLiteral("しいれさき%1").arg(i)},
                           {u"敬称"_s, u"御中"_s}});
        t.commit();
    }
    double first = 0;
    double second = 0;
    // As with the slips, the first run converts into empty master tables and the second into the
    // masters the first one left.
    for (auto _ : state) {
        db::Database data = freshMain(dir, u"masters"_s);
        first = secondsOf([&] { settings::ConvertOldData(old, data); });
        second = secondsOf([&] { settings::ConvertOldData(old, data); });
        data.close();
    }
    state.counters["first_run_s"] = first;
    state.counters["second_run_s"] = second;
}
BENCHMARK(BM_ConvertMasters)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

// Defines its own main, so these benchmarks build as a program separate from bench_main.cpp's.
BENCHMARK_MAIN();

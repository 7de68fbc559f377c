// The order history on 100,000 slips of 10 lines: by supplier and date range, and by a part of an
// item name. Ours (Read発注履歴: the search and the copy into w履歴リスト) beside the bare query:
// the same filter and order through the supplier index, and for the item text a full scan of the
// lines (no index can serve a contains match).
#include "bench/bench_fixtures.h"
#include "bench/side_by_side.h"
#include "order/logic/order_history.h"

#include <QDate>
#include <QRandomGenerator>
#include <sqlite3.h>

using namespace zemko;
using namespace Qt::Literals::StringLiterals;

namespace {

// 100,000 slips × 10 lines gives 1,000,000 line rows, with suppliers drawn from 200 names and
// items from 700.
constexpr int Slips = 100000;
constexpr int LinesPerSlip = 10;
constexpr int Suppliers = 200;
constexpr int Items = 700;

// Pads to three digits, so 7 gives 株式会社仕入先007.
QString supplierName(int i) {
    return u"株式会社仕入先%1"_s.arg(i, 3, 10, QLatin1Char('0'));
}
// For example, i = 123 gives 品番123 六角ボルト M9×40, since 6 + 123 % 5 = 9 and 20 + 123 % 7 * 5 = 40.
QString itemName(int i) {
    return u"品番%1 六角ボルト M%2×%3"_s.arg(i, 3, 10, QLatin1Char('0'))
        .arg(6 + i % 5)
        .arg(20 + i % 7 * 5);
}

// Fills the delivered main database with the slips in one transaction through two prepared
// inserts. Seed 12 makes every run draw the same suppliers, items and 済 flags.
struct HistoryFixture : bench::DeliveredDatabases {
    HistoryFixture() {
        QRandomGenerator random(12);
        sqlite3* h = data.handle();
        db::Transaction tx(data);
        sqlite3_stmt* header = nullptr;
        sqlite3_stmt* line = nullptr;
        sqlite3_prepare_v2(h,
                           "INSERT INTO 発注書ヘッダ (伝票番号, 日付, 仕入先名, 税抜計) VALUES (?, "
                           "?, ?, 100000000)",
                           -1, &header, nullptr);
        sqlite3_prepare_v2(h,
                           "INSERT INTO 発注書 (伝票番号, 日付, 仕入先名, 行番号, 伝票区分, 品名, "
                           "数量, 単位, 単価, 金額, 済) VALUES (?, ?, ?, ?, 1, ?, 2.0, '個', "
                           "1500000, 3000000, ?)",
                           -1, &line, nullptr);
        const QDate first(2016, 1, 1);
        for (int n = 1; n <= Slips; ++n) {
            // Ten years of slips, about 27 a day, each from one of the suppliers.
            const QByteArray date =
                first.addDays(qint64(n) * 3650 / Slips).toString(Qt::ISODate).toUtf8();
            const QByteArray supplier = supplierName(int(random.bounded(Suppliers))).toUtf8();
            // Parameters 1 to 3 are the same in both statements, so one loop binds the slip
            // number, date and supplier to both.
            for (sqlite3_stmt* st : {header, line}) {
                sqlite3_bind_int(st, 1, n);
                sqlite3_bind_text(st, 2, date.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(st, 3, supplier.constData(), -1, SQLITE_TRANSIENT);
            }
            sqlite3_step(header);
            sqlite3_reset(header);
            for (int l = 0; l < LinesPerSlip; ++l) {
                const QByteArray item = itemName(int(random.bounded(Items))).toUtf8();
                sqlite3_bind_int(line, 4, l);
                sqlite3_bind_text(line, 5, item.constData(), -1, SQLITE_TRANSIENT);
                // 済 is 0 for about one line in four and 1 otherwise.
                sqlite3_bind_int(line, 6, random.bounded(4) == 0 ? 0 : 1);
                sqlite3_step(line);
                sqlite3_reset(line);
            }
        }
        sqlite3_finalize(header);
        sqlite3_finalize(line);
        tx.commit();
    }
    // The function-local static builds the 1,000,000 rows on the first benchmark that asks for
    // them, and both benchmarks then share them.
    static HistoryFixture& get() {
        static HistoryFixture f;
        return f;
    }
};

// Runs a query to its end, reading the columns the history copies; returns the row count.
int bareQuery(sqlite3* h, const char* sql, const QList<QByteArray>& texts) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
    // The texts are bound as SQLITE_STATIC, so they must outlive the statement; the list lives
    // through the whole call, which is long enough.
    for (int i = 0; i < texts.size(); ++i)
        sqlite3_bind_text(st, i + 1, texts[i].constData(), int(texts[i].size()), SQLITE_STATIC);
    int rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        benchmark::DoNotOptimize(sqlite3_column_int64(st, 0));
        benchmark::DoNotOptimize(sqlite3_column_text(st, 1));
        benchmark::DoNotOptimize(sqlite3_column_text(st, 2));
        benchmark::DoNotOptimize(sqlite3_column_text(st, 3));
        benchmark::DoNotOptimize(sqlite3_column_int(st, 4));
        ++rows;
    }
    sqlite3_finalize(st);
    return rows;
}

// Searches supplier 007 over 2020. The bare query's half-open range, from 2020-01-01 to before
// 2021-01-01, covers the same days as the conditions' inclusive end of 2020-12-31, and COLLATE
// NOCASE compares the name as the search does.
void BM_HistoryBySupplierAndDates(benchmark::State& state) {
    HistoryFixture& f = HistoryFixture::get();
    order::HistoryConditions c;
    c.仕入先名 = supplierName(7);
    c.開始 = QDate(2020, 1, 1);
    c.終了 = QDate(2020, 12, 31);
    int listed = 0;
    int bareRows = 0;
    bench::sideBySide(
        state,
        [&] {
            const auto r = order::Read発注履歴(f.data, f.work, c);
            if (!r.ok())
                state.SkipWithError("search failed");
            listed = r.value();
        },
        [&] {
            bareRows = bareQuery(f.data.handle(),
                                 "SELECT 伝票番号, 日付, 仕入先名, 品名, 済 FROM 発注書 WHERE "
                                 "仕入先名 = ? COLLATE NOCASE AND 日付 >= ? AND 日付 < ? "
                                 "ORDER BY 伝票番号 DESC, 日付 DESC, 伝票区分, 行番号, rowid",
                                 {c.仕入先名.toUtf8(), "2020-01-01", "2021-01-01"});
        });
    state.counters["rows"] = listed;
    // Differing row counts on the two sides mark the run as an error, so the two times always
    // compare the same result.
    if (listed != bareRows)
        state.SkipWithError("ours and the bare query found different rows");
}
BENCHMARK(BM_HistoryBySupplierAndDates)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_HistoryByItemText(benchmark::State& state) {
    HistoryFixture& f = HistoryFixture::get();
    order::HistoryConditions c;
    // About one line in 700 carries item 123, roughly 1,400 of the 1,000,000 lines.
    c.品名 = u"品番123 "_s;
    int listed = 0;
    int bareRows = 0;
    bench::sideBySide(
        state,
        [&] {
            const auto r = order::Read発注履歴(f.data, f.work, c);
            if (!r.ok())
                state.SkipWithError("search failed");
            listed = r.value();
        },
        [&] {
            bareRows =
                bareQuery(f.data.handle(),
                          "SELECT 伝票番号, 日付, 仕入先名, 品名, 済 FROM 発注書 NOT INDEXED "
                          "WHERE 品名 LIKE ? ESCAPE '\\' ORDER BY 伝票番号 DESC, 日付 "
                          "DESC, 伝票区分, 行番号, rowid",
                          {QByteArray("%品番123 %")});
        });
    state.counters["rows"] = listed;
    if (listed != bareRows)
        state.SkipWithError("ours and the bare query found different rows");
}
// Four iterations only, because each side scans all 1,000,000 lines on every run.
BENCHMARK(BM_HistoryByItemText)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(4);

} // namespace

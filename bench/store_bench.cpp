// Storing a full 99-line slip (Entry発注書) beside the bare SQLite transaction that deletes the
// old slip and writes the same header and 99 lines, on the same file with the program's own
// journal and synchronous settings.
#include "bench/bench_fixtures.h"
#include "bench/side_by_side.h"
#include "order/logic/line_work_table.h"
#include "order/logic/slip_store.h"

#include <sqlite3.h>

using namespace zemko;
using namespace Qt::Literals::StringLiterals;

namespace {

// The number of lines in the slip: the fixture fills this many work rows, and the check after the
// run expects this many stored lines and products.
constexpr int Lines = 99;

// Builds the work table's lines once per benchmark run and keeps them as read back, so the bare
// store writes exactly the lines that the program's store reads from the work database.
struct StoreFixture : bench::DeliveredDatabases {
    QList<order::明細Line> lines;

    StoreFixture() {
        const QString units[] = {u"個"_s, u"箱"_s, u"本"_s, u"枚"_s};
        // A failed clear is thrown as db::Error, so the run stops instead of measuring over a
        // half-prepared work table.
        if (const Outcome<> cleared = order::Clear明細ワーク(work); !cleared)
            throw db::Error(cleared.failure()->detail);
        // One transaction around the 99 updates; they take effect only at the commit below.
        db::Transaction tx(work);
        for (int i = 1; i <= Lines; ++i) {
            const QString unit = units[i % 4];
            work.updateRows(u"w明細"_s,
                            {{u"品名"_s, u"商品%1 六角ボルト M8×30"_s.arg(i)},
                             {u"数量"_s, double(i)},
                             {u"単位"_s, unit},
                             {u"単価"_s, Currency::fromInteger(150 + i)},
                             {u"金額"_s, Currency::fromInteger((150 + i) * i)},
                             {u"備考"_s, i % 3 == 0 ? Value(u"至急"_s) : Value::null()},
                             {u"ふりがな"_s, u"しょうひん%1"_s.arg(i)}},
                            u"行番号 = ?"_s, {i});
        }
        tx.commit();
        // Read after the commit, so the lines hold what the table now holds.
        lines = order::read明細(work);
    }

    // The header both stores write: slip 1, with 合計 equal to 税抜計 plus 消費税 (29700 + 1485 = 31185).
    // メモ is left at its default.
    static order::SlipHeader header() {
        order::SlipHeader h;
        h.伝票番号 = 1;
        h.日付 = QDate(2026, 12, 16);
        h.仕入先名 = u"株式会社テスト"_s;
        h.仕入先情報 = u"〒100-0001\r\n東京都千代田区千代田1-1"_s;
        h.敬称 = u"御中"_s;
        h.件名 = u"年末の補充"_s;
        h.税抜計 = Currency::fromInteger(29700);
        h.消費税 = Currency::fromInteger(1485);
        h.合計 = Currency::fromInteger(31185);
        h.発注金額 = Currency::fromInteger(31185);
        return h;
    }
};

// Binds one Value at parameter i. Empty and null are bound as NULL, a bool as 1 or 0, a currency
// as its integer units, and any other kind as UTF-8 text. SQLITE_TRANSIENT makes SQLite copy the
// text, which the local byte array t does not outlive.
void bindValue(sqlite3_stmt* st, int i, const Value& v) {
    switch (v.kind()) {
    case Value::Kind::Empty:
    case Value::Kind::Null:
        sqlite3_bind_null(st, i);
        break;
    case Value::Kind::Bool:
        sqlite3_bind_int(st, i, v.toBool() ? 1 : 0);
        break;
    case Value::Kind::Int:
        sqlite3_bind_int64(st, i, v.toInt());
        break;
    case Value::Kind::Double:
        sqlite3_bind_double(st, i, v.toDouble());
        break;
    case Value::Kind::Currency:
        sqlite3_bind_int64(st, i, v.toCurrency().units());
        break;
    default: {
        const QByteArray t = v.toString().toUtf8();
        sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    }
}

// The least a store must do, straight on the SQLite API with its statements prepared once: one
// transaction that deletes the slip and writes the same header and lines (every field the store
// writes).
class BareStore {
public:
    // keepStatements false: the transaction prepares its statements and finalizes them at its
    // end, as a program without a statement cache does; true: they are prepared once for all.
    BareStore(sqlite3* h, bool keepStatements) : m_h(h), m_keep(keepStatements) { prepareAll(); }
    // Finalizing a null statement is a no-op in SQLite, so this also holds after a store that has
    // already finalized its statements.
    ~BareStore() { finalizeAll(); }

    // With statements not kept, preparing and finalizing fall inside the timed bare work.
    void store(const QList<order::明細Line>& lines, const order::SlipHeader& s) {
        if (!m_keep)
            prepareAll();
        storeWith(lines, s);
        if (!m_keep)
            finalizeAll();
    }

private:
    void prepareAll() {
        prepare(m_begin, "BEGIN IMMEDIATE");
        prepare(m_commit, "COMMIT");
        prepare(m_deleteHeader, "DELETE FROM 発注書ヘッダ WHERE 伝票番号 = ?");
        prepare(m_deleteLines, "DELETE FROM 発注書 WHERE 伝票番号 = ?");
        // 伝票区分 is the literal 1, so the line insert has 14 parameters, which storeWith binds in
        // order.
        prepare(m_line, "INSERT INTO 発注書 (伝票番号, 仕入先名, 日付, 行番号, 伝票区分, 品名, "
                        "数量, 単位, 単価, 金額, 備考, 済, 非課税, ふりがな, 小計) VALUES (?, ?, "
                        "?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        prepare(m_header, "INSERT INTO 発注書ヘッダ (伝票番号, 日付, 仕入先名, 仕入先情報, 敬称, "
                          "メモ, 件名, 消費税, 税抜計, 合計, 発注金額) VALUES (?, ?, ?, ?, ?, ?, "
                          "?, ?, ?, ?, ?)");
    }
    // Sets each pointer to null after finalizing, so no finalized statement is stepped or
    // finalized again.
    void finalizeAll() {
        for (sqlite3_stmt** st :
             {&m_begin, &m_commit, &m_deleteHeader, &m_deleteLines, &m_line, &m_header}) {
            sqlite3_finalize(*st);
            *st = nullptr;
        }
    }

    void storeWith(const QList<order::明細Line>& lines, const order::SlipHeader& s) {
        // Converted once per store and bound with SQLITE_STATIC, so these arrays must stay alive
        // until the last step that uses them; they do, because they live until after the commit.
        const QByteArray date = s.日付.toString(Qt::ISODate).toUtf8();
        const QByteArray supplier = s.仕入先名.toUtf8();
        // BEGIN IMMEDIATE takes the write lock at once, before the deletes.
        run(m_begin);
        // Deleting slip 1's header and lines first makes each iteration replace what the previous
        // store, ours or bare, wrote, so the count stays at 99.
        for (sqlite3_stmt* st : {m_deleteHeader, m_deleteLines}) {
            sqlite3_bind_int(st, 1, s.伝票番号);
            run(st);
        }
        // Line numbers start at 0 here, so the first line is written with 行番号 0.
        int n = 0;
        for (const order::明細Line& line : lines) {
            // The first line without a 品名 ends the slip; lines after it are not written.
            if (line.品名.isNothing())
                break;
            sqlite3_stmt* st = m_line;
            sqlite3_bind_int(st, 1, s.伝票番号);
            sqlite3_bind_text(st, 2, supplier.constData(), int(supplier.size()), SQLITE_STATIC);
            sqlite3_bind_text(st, 3, date.constData(), int(date.size()), SQLITE_STATIC);
            sqlite3_bind_int(st, 4, n++);
            bindValue(st, 5, line.品名);
            bindValue(st, 6, line.数量);
            bindValue(st, 7, line.単位);
            bindValue(st, 8, line.単価);
            bindValue(st, 9, line.金額);
            bindValue(st, 10, line.備考);
            bindValue(st, 11, line.済);
            bindValue(st, 12, line.非課税);
            bindValue(st, 13, line.ふりがな);
            bindValue(st, 14, line.小計);
            run(st);
        }
        sqlite3_stmt* st = m_header;
        sqlite3_bind_int(st, 1, s.伝票番号);
        sqlite3_bind_text(st, 2, date.constData(), int(date.size()), SQLITE_STATIC);
        sqlite3_bind_text(st, 3, supplier.constData(), int(supplier.size()), SQLITE_STATIC);
        bindValue(st, 4, s.仕入先情報);
        bindValue(st, 5, s.敬称);
        // An empty memo or subject is stored as NULL rather than as an empty string.
        bindValue(st, 6, s.メモ.isEmpty() ? Value::null() : Value(s.メモ));
        bindValue(st, 7, s.件名.isEmpty() ? Value::null() : Value(s.件名));
        bindValue(st, 8, s.消費税);
        bindValue(st, 9, s.税抜計);
        bindValue(st, 10, s.合計);
        bindValue(st, 11, s.発注金額);
        run(st);
        run(m_commit);
    }

    void prepare(sqlite3_stmt*& st, const char* sql) {
        sqlite3_prepare_v2(m_h, sql, -1, &st, nullptr);
    }
    // Reset after each step so the same prepared statement can run again in the next store.
    static void run(sqlite3_stmt* st) {
        sqlite3_step(st);
        sqlite3_reset(st);
    }

    sqlite3* m_h;
    bool m_keep;
    sqlite3_stmt* m_begin = nullptr;
    sqlite3_stmt* m_commit = nullptr;
    sqlite3_stmt* m_deleteHeader = nullptr;
    sqlite3_stmt* m_deleteLines = nullptr;
    sqlite3_stmt* m_line = nullptr;
    sqlite3_stmt* m_header = nullptr;
};

// First argument 0: the program's own journal and synchronous settings (a write-ahead log synced
// at every commit); 1: both without the sync, which leaves the work of the statements. Second
// argument 0: the bare transaction prepares its statements; 1: it has them prepared beforehand.
void BM_Store99Lines(benchmark::State& state) {
    StoreFixture f;
    const order::SlipHeader header = StoreFixture::header();
    // Set on the data connection that both stores write through, so ours and the bare store run
    // with the same setting.
    if (state.range(0) == 1)
        f.data.execute(u"PRAGMA synchronous = OFF"_s);
    state.SetLabel(std::string(state.range(0) == 1 ? "synchronous=OFF" : "program's settings") +
                   (state.range(1) == 1 ? ", bare prepared beforehand" : ""));
    // Uses the handle of the same data database as Entry発注書, so both write slip 1 into the same
    // file.
    BareStore bare(f.data.handle(), state.range(1) == 1);
    bench::sideBySide(
        state,
        [&] {
            // Stores the header with the lines it finds in the work database.
            const auto result = order::Entry発注書(f.data, f.work, header);
            if (!result)
                state.SkipWithError(
                    QString(u"store failed: "_s + result.failure()->detail).toStdString().c_str());
        },
        [&] { bare.store(f.lines, header); });
    // Both really stored the slip.
    if (f.data.scalar(u"SELECT count(*) FROM 発注書 WHERE 伝票番号 = 1"_s).toInt() != 99 ||
        f.data.scalar(u"SELECT count(*) FROM 商品マスタ"_s).toInt() != 99)
        state.SkipWithError(
            QString(u"the slip or its products were not stored: %1 lines, %2 products"_s)
                .arg(f.data.scalar(u"SELECT count(*) FROM 発注書 WHERE 伝票番号 = 1"_s).toInt())
                .arg(f.data.scalar(u"SELECT count(*) FROM 商品マスタ"_s).toInt())
                .toStdString()
                .c_str());
}
// UseManualTime makes the reported time the value passed to SetIterationTime, which is our store
// alone; the bare time appears only in the counters.
BENCHMARK(BM_Store99Lines)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

} // namespace

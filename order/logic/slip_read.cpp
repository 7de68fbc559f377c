/*
 * Reads a stored slip into the screen's structures, rebuilds the w明細 work table from it, and
 * deletes slips. Read発注書 reads the header first and reads the lines only when a header exists. It
 * then always rewrites w明細 with whatever lines survived, so a failed read leaves only blank rows.
 * A caught database error is kept, a later one replacing an earlier one, and the outcome then
 * fails with that text while still handing back the partly filled LoadedSlip. Totals are
 * recomputed from the freshly written w明細 only when a header was found.
 */
#include "order/logic/slip_read.h"

#include "order/logic/line_work_table.h"
#include "order/logic/slip_failure_texts.h"
#include "platform/db/error.h"

using namespace Qt::Literals::StringLiterals;

namespace zemko::order {

using zemko::Value;
using zemko::db::Database;

namespace {

// A value that isNothing becomes Null, which the total boxes read as an empty box; any other value
// passes through unchanged.
Value amount(const Value& v) {
    return v.isNothing() ? Value::null() : v;
}

} // namespace

std::optional<LoadedHeader> Read発注書ヘッダ(Database& data, std::int32_t number) {
    // With several header rows under one number, ORDER BY rowid LIMIT 1 takes the one inserted
    // first.
    zemko::db::Query q =
        data.query(u"SELECT 日付, 仕入先名, 仕入先情報, 敬称, 消費税, 税抜計, 合計, "
                   "発注金額, メモ, 件名 FROM 発注書ヘッダ WHERE 伝票番号 = ? "
                   "ORDER BY rowid LIMIT 1"_s,
                   {number});
    if (!q.next())
        return std::nullopt;
    LoadedHeader h;
    h.日付 = q.value(0).toDate();
    // A name or details that isNothing leaves the member nullopt, so its control keeps what the
    // partial reset showed; 敬称, メモ and 件名 are always set.
    if (!q.value(1).isNothing())
        h.仕入先名 = q.value(1).toString();
    if (!q.value(2).isNothing())
        h.仕入先情報 = q.value(2).toString();
    h.敬称 = q.value(3).toString();
    h.消費税 = amount(q.value(4));
    h.税抜計 = amount(q.value(5));
    h.合計 = amount(q.value(6));
    h.発注金額 = amount(q.value(7));
    h.メモ = q.value(8).toString();
    h.件名 = q.value(9).toString();
    return h;
}

namespace {

QList<明細Line> storedLines(Database& data, std::int32_t number) {
    QList<明細Line> lines;
    zemko::db::Query q =
        data.query(u"SELECT 品名, 数量, 単位, 単価, 金額, 備考, 済, 非課税, ふりがな, 小計 "
                   "FROM 発注書 WHERE 伝票番号 = ? ORDER BY 伝票区分, 行番号, rowid"_s,
                   {number});
    // Rows past 明細行数 are dropped. Lines are renumbered in query order whatever their stored 行番号:
    // stored 行番号 0, 1, 5 become rows 1, 2, 3.
    while (q.next() && lines.size() < 明細行数) {
        // Starting from blank(n) gives the fields not copied below their blank values.
        明細Line line = 明細Line::blank(static_cast<int>(lines.size()) + 1);
        line.品名 = q.value(0);
        line.数量 = q.value(1);
        line.単位 = q.value(2);
        line.単価 = q.value(3);
        line.金額 = q.value(4);
        line.備考 = q.value(5);
        line.済 = q.value(6).toBool();
        line.非課税 = q.value(7).toBool();
        line.ふりがな = q.value(8);
        line.小計 = q.value(9).toBool();
        lines << line;
    }
    return lines;
}

// Every row is replaced: for 3 lines, rows 1 to 3 hold them and rows 4 to 明細行数 are blank; commit
// is reached only when every insert succeeded.
void rewrite明細(Database& work, const QList<明細Line>& lines) {
    zemko::db::Transaction t(work);
    work.execute(u"DELETE FROM w明細"_s);
    for (const 明細Line& line : lines)
        insert明細(work, u"w明細"_s, line);
    for (int n = static_cast<int>(lines.size()) + 1; n <= 明細行数; ++n)
        insert明細(work, u"w明細"_s, 明細Line::blank(n));
    t.commit();
}

} // namespace

zemko::Outcome<LoadedSlip> Read発注書(Database& data, Database& work, std::int32_t number,
                                      const OrderSettings& settings, QDate today) {
    LoadedSlip r;
    std::optional<QString> error;
    r.header.日付 = today;
    r.totals = Totals{Value::null(), Value::null(), Value::null(), Value::null()};
    std::optional<LoadedHeader> header;
    QList<明細Line> lines;
    try {
        header = Read発注書ヘッダ(data, number);
        if (header)
            lines = storedLines(data, number);
    } catch (const zemko::db::Error& e) {
        // Clearing both means the slip counts as not found and w明細 is rebuilt blank rather than
        // half filled.
        error = e.message();
        header.reset();
        lines.clear();
    }
    try {
        // Runs even after a read failure, so the grid never keeps the previous slip's lines.
        rewrite明細(work, lines);
    } catch (const zemko::db::Error& e) {
        error = e.message();
        lines.clear();
    }
    // A failure still returns r, so the screen gets today's date and empty totals, or the loaded
    // header.
    const auto loaded = [&]() -> zemko::Outcome<LoadedSlip> {
        if (error)
            return zemko::Outcome<LoadedSlip>::failed({{}, *error}, r);
        return r;
    };
    if (!header)
        return loaded();
    r.found = true;
    r.header = *header;
    r.lineCount = static_cast<int>(lines.size());
    // Totals come from the rewritten w明細, not from the stored amounts; linesEdited false keeps the
    // stored 発注金額.
    r.totals = Calc明細(work, settings, false, header->発注金額);
    return loaded();
}

ScreenMessage Confirm削除Message(QStringView txtNo) {
    return {u"削除"_s, u"伝票確認"_s, txtNo.toString()};
}

zemko::Outcome<> Delete発注書(Database& data, std::int32_t number) {
    try {
        zemko::db::Transaction t(data);
        // Both deletes run in one transaction, so a failure leaves neither the lines nor the
        // header half deleted.
        data.execute(u"DELETE FROM 発注書 WHERE 伝票番号 = ?"_s, {number});
        data.execute(u"DELETE FROM 発注書ヘッダ WHERE 伝票番号 = ?"_s, {number});
        t.commit();
        return {};
    } catch (const zemko::db::Error& e) {
        return zemko::Outcome<>::failed({QString::fromUtf16(DeleteFailedText), e.message()});
    }
}

} // namespace zemko::order

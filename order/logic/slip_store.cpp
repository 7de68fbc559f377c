/*
 * Checks a slip header before a store and writes the slip into the main database. Entry発注書
 * validates the date and number and reads w明細 from the work database. storeSlip then runs inside
 * one transaction: it enters the masters, deletes the number's old header and lines, inserts the
 * non-blank lines, enters their units into the code master, inserts the header and raises the
 * counter. Any zemko::db::Error, including the two validation throws, skips the commit and yields
 * the StoreFailedText failure.
 */
#include "order/logic/slip_store.h"

#include "order/logic/blanks.h"
#include "order/logic/line_work_table.h"
#include "order/logic/master_entry.h"
#include "order/logic/slip_failure_texts.h"
#include "order/logic/slip_number.h"
#include "platform/db/error.h"

using namespace Qt::Literals::StringLiterals;

namespace zemko::order {

using zemko::Value;
using zemko::db::Database;

EntryCheckResult EntryCheck(QStringView txtNo, bool hasDate, QStringView 仕入先名) {
    const ScreenMessage check{u"登録"_s, u"チェック"_s, QString()};
    EntryCheckResult r;
    // The empty box is tested before Check伝票番号 because that check gives Empty with no message for
    // "", and that would refuse with a blank message.
    if (txtNo.isEmpty())
        return {false, SlipField::txtNo, check, 0};
    const SlipNumberCheck number = Check伝票番号(txtNo);
    if (number.kind != SlipNumberCheck::Kind::Valid)
        return {false, SlipField::txtNo, number.message, 0};
    if (!hasDate)
        return {false, SlipField::dt日付, check, 0};
    if (仕入先名.isEmpty())
        return {false, SlipField::cmb仕入先名, check, 0};
    r.ok = true;
    r.number = number.number;
    return r;
}

ScreenMessage Confirm登録Message(QStringView 仕入先名) {
    // The supplier follows a single leading space.
    return {u"登録"_s, u"確認"_s, u' ' + 仕入先名.toString()};
}

namespace {

Value nullIfEmpty(const QString& s) {
    return s.isEmpty() ? Value::null() : Value(s);
}

// The stored name: without leading and trailing blanks; a line without a name keeps Null.
Value storedName(const Value& name) {
    return name.isNothing() ? Value::null() : Value(trimBlanks(name.toString()));
}

int storeSlip(Database& data, const QList<明細Line>& lines, const SlipHeader& h) {
    const Value number = h.伝票番号;
    const Value date = h.日付;

    // Master entries run inside the caller's transaction, so a later failure undoes them too.
    AutoEntry顧客マスタ(data, h.仕入先名, h.仕入先情報, h.敬称);
    AutoEntry商品(data, lines);

    // Deleting first makes a store under an existing number replace that slip whole.
    data.execute(u"DELETE FROM 発注書ヘッダ WHERE 伝票番号 = ?"_s, {number});
    data.execute(u"DELETE FROM 発注書 WHERE 伝票番号 = ?"_s, {number});

    // Every line goes through one prepared statement; the units of the stored lines are then
    // entered into the code master as one set, as one entry per line in line order would.
    zemko::db::RowInserter insertLine(data, u"発注書"_s,
                                      {u"伝票番号"_s, u"仕入先名"_s, u"日付"_s, u"行番号"_s,
                                       u"伝票区分"_s, u"品名"_s, u"数量"_s, u"単位"_s, u"単価"_s,
                                       u"金額"_s, u"備考"_s, u"済"_s, u"非課税"_s, u"ふりがな"_s,
                                       u"小計"_s});
    const Value supplier = h.仕入先名;
    QList<Value> units;
    int n = 0;
    for (const 明細Line& line : lines) {
        // Only wholly blank lines are left out, wherever they stand, so that the stored lines are
        // the ones the header's totals count.
        if (!line.holdsAnything())
            continue;
        insertLine.insert({number, supplier, date, n, 1, storedName(line.品名), line.数量,
                           line.単位, line.単価, line.金額, line.備考, line.済.toBool(),
                           line.非課税.toBool(), line.ふりがな, line.小計.toBool()});
        units << line.単位;
        ++n;
    }
    // A failure here throws, so the commit in Entry発注書 is never reached.
    AutoEntryコードマスタOrThrow(data, u"単位", units);

    zemko::db::Assignments header{
        {u"伝票番号"_s, number},         {u"日付"_s, date},   {u"仕入先名"_s, h.仕入先名},
        {u"仕入先情報"_s, h.仕入先情報}, {u"敬称"_s, h.敬称}, {u"メモ"_s, nullIfEmpty(h.メモ)},
        {u"件名"_s, nullIfEmpty(h.件名)}};
    const std::pair<const char16_t*, const Value*> amounts[] = {{u"消費税", &h.消費税},
                                                                {u"税抜計", &h.税抜計},
                                                                {u"合計", &h.合計},
                                                                {u"発注金額", &h.発注金額}};
    // An amount that isNothing is left out of the inserted columns; the others are written as
    // currency.
    for (const auto& [name, value] : amounts)
        if (!value->isNothing())
            header.append({QString::fromUtf16(name), value->toCurrency()});
    data.insertRow(u"発注書ヘッダ"_s, header);

    // Runs after the header insert; the counter only moves up to this number.
    Set最大発注書番号(data, h.伝票番号);
    return n;
}

} // namespace

zemko::Outcome<StoredSlip> Entry発注書(Database& data, Database& work, const SlipHeader& header) {
    StoredSlip r;
    try {
        // Validation throws the database's error type so the single catch below turns it into the
        // store failure.
        if (!header.日付.isValid())
            throw zemko::db::Error(u"日付が指定されていません。"_s);
        if (header.伝票番号 < 伝票番号Min)
            throw zemko::db::Error(u"伝票番号が指定範囲外です。"_s);
        // w明細 is read before the transaction on the main database starts.
        const QList<明細Line> lines = read明細(work);
        zemko::db::Transaction t(data);
        r.lineCount = storeSlip(data, lines, header);
        t.commit();
        r.completion = {u"登録"_s, u"完了"_s, u' ' + header.仕入先名};
    } catch (const zemko::db::Error& e) {
        return zemko::Outcome<StoredSlip>::failed(
            {QString::fromUtf16(StoreFailedText), e.message()});
    }
    return r;
}

} // namespace zemko::order

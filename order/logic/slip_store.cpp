#include "order/logic/slip_store.h"

#include "order/logic/blanks.h"
#include "order/logic/line_work_table.h"
#include "order/logic/master_entry.h"
#include "order/logic/slip_number.h"
#include "platform/db/error.h"

namespace zemko::order {

using zemko::Value;
using zemko::db::Database;

EntryCheckResult EntryCheck(QStringView txtNo, bool hasDate, QStringView 仕入先名) {
    const ScreenMessage check{QStringLiteral("登録"), QStringLiteral("チェック"), QString()};
    EntryCheckResult r;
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
    return {QStringLiteral("登録"), QStringLiteral("確認"), u' ' + 仕入先名.toString()};
}

namespace {

Value nullIfEmpty(const QString& s) {
    return s.isEmpty() ? Value::null() : Value(s);
}

// The stored lines end at the first line without a name. A name that is empty text (converted
// data holds such lines) is a name: the line is stored, and so are the lines after it.
bool endsSlip(const MeisaiLine& line) {
    return line.品名.isNothing();
}

int storeSlip(Database& data, const QList<MeisaiLine>& lines, const SlipHeader& h) {
    const Value number = h.伝票番号;
    const Value date = h.日付;

    AutoEntry顧客マスタ(data, h.仕入先名, h.仕入先情報, h.敬称);
    AutoEntry商品(data, lines);

    data.execute(QStringLiteral("DELETE FROM 発注書ヘッダ WHERE 伝票番号 = ?"), {number});
    data.execute(QStringLiteral("DELETE FROM 発注書 WHERE 伝票番号 = ?"), {number});

    // Every line goes through one prepared statement; the units of the stored lines are then
    // entered into the code master as one set, as one entry per line in line order would.
    zemko::db::RowInserter insertLine(
        data, QStringLiteral("発注書"),
        {QStringLiteral("伝票番号"), QStringLiteral("仕入先名"), QStringLiteral("日付"),
         QStringLiteral("行番号"), QStringLiteral("伝票区分"), QStringLiteral("品名"),
         QStringLiteral("数量"), QStringLiteral("単位"), QStringLiteral("単価"),
         QStringLiteral("金額"), QStringLiteral("備考"), QStringLiteral("済"),
         QStringLiteral("非課税"), QStringLiteral("ふりがな"), QStringLiteral("小計")});
    const Value supplier = h.仕入先名;
    QList<Value> units;
    int n = 0;
    for (const MeisaiLine& line : lines) {
        if (endsSlip(line))
            break;
        insertLine.insert({number, supplier, date, n, 1, trimBlanks(line.品名.toString()),
                           line.数量, line.単位, line.単価, line.金額, line.備考, line.済.toBool(),
                           line.非課税.toBool(), line.ふりがな, line.小計.toBool()});
        units << line.単位;
        ++n;
    }
    AutoEntryコードマスタOrThrow(data, u"単位", units);

    zemko::db::Assignments header{{QStringLiteral("伝票番号"), number},
                                  {QStringLiteral("日付"), date},
                                  {QStringLiteral("仕入先名"), h.仕入先名},
                                  {QStringLiteral("仕入先情報"), h.仕入先情報},
                                  {QStringLiteral("敬称"), h.敬称},
                                  {QStringLiteral("メモ"), nullIfEmpty(h.メモ)},
                                  {QStringLiteral("件名"), nullIfEmpty(h.件名)}};
    const std::pair<const char16_t*, const Value*> amounts[] = {{u"消費税", &h.消費税},
                                                                {u"税抜計", &h.税抜計},
                                                                {u"合計", &h.合計},
                                                                {u"発注金額", &h.発注金額}};
    for (const auto& [name, value] : amounts)
        if (!value->isNothing())
            header.append({QString::fromUtf16(name), value->toCurrency()});
    data.insertRow(QStringLiteral("発注書ヘッダ"), header);

    Set最大発注書番号(data, h.伝票番号);
    return n;
}

} // namespace

StoreResult Entry発注書(Database& data, Database& work, const SlipHeader& header) {
    StoreResult r;
    try {
        if (!header.日付.isValid())
            throw zemko::db::Error(QStringLiteral("日付が指定されていません。"));
        if (header.伝票番号 < 伝票番号Min)
            throw zemko::db::Error(QStringLiteral("伝票番号が指定範囲外です。"));
        const QList<MeisaiLine> lines = readMeisai(work);
        zemko::db::Transaction t(data);
        r.lineCount = storeSlip(data, lines, header);
        t.commit();
        r.stored = true;
        r.completion = {QStringLiteral("登録"), QStringLiteral("完了"), u' ' + header.仕入先名};
    } catch (const zemko::db::Error& e) {
        r = StoreResult{};
        r.failure = FailureNotice{QString::fromUtf16(StoreFailedText), e.message()};
    }
    return r;
}

} // namespace zemko::order

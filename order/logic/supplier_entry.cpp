/*
 * Looks suppliers up by name in 仕入先マスタ, turns the result into what the supplier combo's fill-in
 * writes, and reads the combo items. FillIn仕入先 runs Seek仕入先情報 and decides field by field what to
 * replace, passing any failure on unchanged.
 */
#include "order/logic/supplier_entry.h"

#include "platform/db/error.h"

using namespace Qt::Literals::StringLiterals;

namespace zemko::order {

using zemko::Value;

zemko::Outcome<SupplierSeekRec> Seek仕入先情報(zemko::db::Database& data, const Value& 仕入先名) {
    // Starts as the not-found values, which stay when no row matches.
    SupplierSeekRec r{仕入先名, Value::null(), Value::null()};
    try {
        zemko::db::Query q =
            data.query(u"SELECT 仕入先情報, 敬称 FROM 仕入先マスタ WHERE " +
                           zemko::db::nameEquals(u"仕入先名") + u" ORDER BY rowid LIMIT 1",
                       {仕入先名.isNothing() ? Value::null() : 仕入先名});
        if (q.next()) {
            r.仕入先情報 = q.value(0).isNothing() ? Value::null() : q.value(0);
            r.敬称 = q.value(1).isNothing() ? Value::null() : q.value(1);
        }
    } catch (const zemko::db::Error& e) {
        // Resets to the not-found values so the failure carries no half-read row.
        r.仕入先情報 = Value::null();
        r.敬称 = Value::null();
        return zemko::Outcome<SupplierSeekRec>::failed({{}, e.message()}, r);
    }
    return r;
}

zemko::Outcome<SupplierFill> FillIn仕入先(zemko::db::Database& data, const QString& comboText) {
    SupplierFill fill;
    if (comboText.isEmpty()) {
        // Empty text sets details to "" explicitly and leaves 敬称 nullopt, so the honorific box
        // keeps its text.
        fill.仕入先情報 = QString();
        return fill;
    }
    const zemko::Outcome<SupplierSeekRec> seek = Seek仕入先情報(data, comboText);
    if (!seek)
        return zemko::Outcome<SupplierFill>::failed(*seek.failure());
    const QString details = seek->仕入先情報.toString();
    // Empty stored details change nothing, so a stored honorific is not applied either.
    if (seek->仕入先情報.isNothing() || details.isEmpty())
        return fill;
    fill.仕入先情報 = details;
    if (!seek->敬称.isNothing() && !seek->敬称.toString().isEmpty())
        fill.敬称 = seek->敬称.toString();
    return fill;
}

std::optional<QStringList> AddCmb仕入先名(zemko::db::Database& data) {
    zemko::db::Query q =
        data.query(u"SELECT 仕入先名 FROM 仕入先マスタ ORDER BY ふりがな, rowid"_s);
    // anyRow tells an empty master (nullopt, items kept) from one whose names are all Null (an
    // empty list).
    bool anyRow = false;
    QStringList names;
    while (q.next()) {
        anyRow = true;
        const Value name = q.value(0);
        if (!name.isNothing())
            names << name.toString();
    }
    if (!anyRow)
        return std::nullopt;
    return names;
}

} // namespace zemko::order

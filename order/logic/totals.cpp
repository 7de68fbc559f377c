/*
 * Computes the four total boxes of the order page from two sums over w明細. Sum明細 reads the sums
 * with SQL, CalcTotals applies the tax mode, and Calc明細 joins the two, falling back to empty boxes
 * when the sums cannot be read.
 */
#include "order/logic/totals.h"

#include "platform/db/error.h"
#include "shell/shared_routines.h"

using namespace Qt::Literals::StringLiterals;

namespace zemko::order {

using zemko::Currency;
using zemko::Value;

Totals CalcTotals(Currency total, Currency htotal, const OrderSettings& settings, bool linesEdited,
                  const Value& current発注金額) {
    Totals t;
    t.税抜計 = total;
    t.消費税 = Value::null();
    t.合計 = Value::null();
    // An Empty current value is kept as Null; any other value passes through.
    t.発注金額 = current発注金額.isEmpty() ? Value::null() : current発注金額;
    // A zero total returns early: 税抜計 shows 0 while 消費税 and 合計 stay Null.
    if (total == Currency())
        return t;

    const QString mode =
        settings.税区分.kind() == Value::Kind::Text ? settings.税区分.toString() : QString();
    if (mode == u"外税") {
        // With htotal 1000 and total 1200: x = 50, the tax is 50, and 合計 is 1250.
        const double x = htotal.toDouble() * 消費税率;
        const Currency tax = zemko::shell::Calc端数(x, settings.税端数);
        t.消費税 = tax;
        t.合計 = total + tax;
    } else if (mode == u"内税") {
        // With total 1550 and htotal 1050: net is 1000, the tax is 50, 税抜計 = 1050 − 50 = 1000, and
        // 合計 stays 1550. The non-taxable 500 is counted in 合計 but not in 税抜計. A failed conversion
        // gives a net of 0.
        const Currency net =
            Currency::fromDouble(htotal.toDouble() / (1.0 + 消費税率)).value_or(Currency());
        const double x = htotal.toDouble() - net.toDouble();
        const Currency tax = zemko::shell::Calc端数(x, settings.税端数);
        t.消費税 = tax;
        t.税抜計 = htotal - tax;
        t.合計 = total;
    } else {
        t.合計 = total;
    }
    if (linesEdited)
        t.発注金額 = t.合計;
    return t;
}

namespace {

Currency sumOf(zemko::db::Database& work, const QString& where) {
    // 金額 is held in ten-thousandths, so the database's integer sum is exact.
    const Value v = work.scalar(u"SELECT SUM(金額) FROM w明細 WHERE " + where);
    // With no matching rows the sum is Null, which counts as 0.
    return v.isNothing() ? Currency() : Currency::fromUnits(v.toInt());
}

} // namespace

LineSums Sum明細(zemko::db::Database& work) {
    // total leaves out 小計 lines; htotal also leaves out 非課税 lines.
    return {sumOf(work, u"小計 = 0"_s), sumOf(work, u"非課税 = 0 AND 小計 = 0"_s)};
}

zemko::Outcome<Totals> Calc明細(zemko::db::Database& work, const OrderSettings& settings,
                                bool linesEdited, const Value& current発注金額) {
    try {
        const LineSums sums = Sum明細(work);
        return CalcTotals(sums.total, sums.htotal, settings, linesEdited, current発注金額);
    } catch (const zemko::db::Error& e) {
        // The failure still carries totals to show, keeping the current 発注金額 so the box is not
        // cleared.
        const Value kept = current発注金額.isEmpty() ? Value::null() : current発注金額;
        return zemko::Outcome<Totals>::failed(
            {{}, e.message()}, Totals{Value::null(), Value::null(), Value::null(), kept});
    }
}

} // namespace zemko::order

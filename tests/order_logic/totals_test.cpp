/*
 * Tests how Calc明細 sums the w明細 amounts into 税抜計, 消費税, 合計 and 発注金額 for each tax mode and rounding
 * mode. It also tests the pure CalcTotals underneath. Under 外税 the tax is added on top. Under 内税
 * it is taken out of the taxable amount. Under 非課税 or an empty mode, 消費税 stays null. The cases
 * imply a rate of five percent: 1000 taxable under 外税 gives 50.
 */
#include "order/logic/totals.h"
#include "tests/order_logic/order_fixture.h"

using namespace Qt::Literals::StringLiterals;

using namespace zemko::order;
using zemko::Value;
using zemko::test::money;

namespace {

// 税区分 and 税端数 are the tax mode and rounding texts. taxable and exempt are line amounts, where 0
// means no such line. The last three fields are the expected totals.
struct TaxCase {
    const char16_t* 税区分;
    const char16_t* 税端数;
    std::int64_t taxable;
    std::int64_t exempt;
    Value 税抜計;
    Value 消費税;
    Value 合計;
};

class TotalsTest : public zemko::test::OrderDatabases,
                   public ::testing::WithParamInterface<TaxCase> {};

// Each case: one taxable line and one exempt line (0 means no such line), plus a subtotal line
// whose amount must never count.
TEST_P(TotalsTest, TaxTable) {
    const TaxCase& c = GetParam();
    using C = 明細列;
    int n = 1;
    if (c.taxable != 0)
        setLine(n++, {{C::品名, u"課税品"}, {C::金額, money(c.taxable)}});
    if (c.exempt != 0)
        setLine(n++, {{C::品名, u"非課税品"}, {C::金額, money(c.exempt)}, {C::非課税, true}});
    // A large subtotal amount makes any wrong inclusion in the sums obvious.
    setLine(n, {{C::品名, u" 小 計"}, {C::金額, money(999999)}, {C::小計, true}});

    // With linesEdited set to true, 発注金額 is expected to follow 合計.
    const Totals t =
        Calc明細(work, settings(c.税区分, c.税端数), /*linesEdited=*/true, Value::null()).value();
    EXPECT_EQ(t.税抜計, c.税抜計);
    EXPECT_EQ(t.消費税, c.消費税);
    EXPECT_EQ(t.合計, c.合計);
    EXPECT_EQ(t.発注金額, c.合計) << "the order amount follows the total after an edit";
}

const Value none = Value::null();

INSTANTIATE_TEST_SUITE_P(
    Cases, TotalsTest,
    ::testing::Values(TaxCase{u"外税", u"四捨五入", 1000, 500, money(1500), money(50), money(1550)},
                      TaxCase{u"内税", u"四捨五入", 1050, 500, money(1000), money(50), money(1550)},
                      TaxCase{u"内税", u"四捨五入", 1000, 0, money(952), money(48), money(1000)},
                      TaxCase{u"内税", u"切り捨て", 1000, 0, money(953), money(47), money(1000)},
                      TaxCase{u"内税", u"切り上げ", 1000, 0, money(952), money(48), money(1000)},
                      TaxCase{u"外税", u"四捨五入", 1234, 0, money(1234), money(62), money(1296)},
                      TaxCase{u"外税", u"切り捨て", 1234, 0, money(1234), money(61), money(1295)},
                      TaxCase{u"外税", u"切り上げ", 1234, 0, money(1234), money(62), money(1296)},
                      TaxCase{u"外税", u"四捨五入", 1, 0, money(1), money(0), money(1)},
                      TaxCase{u"外税", u"切り捨て", 1, 0, money(1), money(0), money(1)},
                      TaxCase{u"外税", u"切り上げ", 1, 0, money(1), money(1), money(2)},
                      TaxCase{u"外税", u"四捨五入", -1000, 0, money(-1000), money(-50),
                              money(-1050)},
                      TaxCase{u"外税", u"四捨五入", 0, 700, money(700), money(0), money(700)},
                      TaxCase{u"非課税", u"四捨五入", 1000, 500, money(1500), none, money(1500)},
                      TaxCase{u"", u"四捨五入", 1000, 500, money(1500), none, money(1500)},
                      TaxCase{u"内税", u"四捨五入", 0, 500, money(0), money(0), money(500)}));

using TotalsEdges = zemko::test::OrderDatabases;

TEST_F(TotalsEdges, NothingToAddLeavesTaxAndTotalEmptyAndTheOrderAmountAlone) {
    using C = 明細列;
    // 発注金額 is expected to be left at this typed value whenever there is nothing to add.
    const Value typed = money(777);
    // All lines empty.
    Totals t = Calc明細(work, settings(), true, typed).value();
    // With no amounts at all, 税抜計 is 0 while tax and total are null, even though linesEdited is
    // true.
    EXPECT_EQ(t, (Totals{money(0), none, none, typed}));
    // Amounts that cancel out, and a subtotal line that does not count.
    setLine(1, {{C::品名, u"A"}, {C::金額, money(300)}});
    setLine(2, {{C::品名, u"B"}, {C::金額, money(-300)}});
    setLine(3, {{C::品名, u" 小 計"}, {C::金額, money(0)}, {C::小計, true}});
    // Amounts that cancel out to 0 are treated like no amounts at all.
    t = Calc明細(work, settings(u"内税"), true, typed).value();
    EXPECT_EQ(t, (Totals{money(0), none, none, typed}));
}

TEST_F(TotalsEdges, TheOrderAmountFollowsTheTotalOnlyAfterAnEdit) {
    using C = 明細列;
    setLine(1, {{C::品名, u"A"}, {C::金額, money(1000)}});
    const Value stored = money(900);
    // Without an edit, the stored order amount is kept. After an edit, it follows the total: 1000
    // becomes 1050 with the default settings.
    EXPECT_EQ(Calc明細(work, settings(), false, stored)->発注金額, stored);
    EXPECT_EQ(Calc明細(work, settings(), true, stored)->発注金額, money(1050));
    // An empty order amount stays empty without an edit.
    EXPECT_EQ(Calc明細(work, settings(), false, Value())->発注金額, none);
}

// Sums that cannot be read are no zero: the three totals stay empty, the order amount keeps its
// value, and the database's text comes back for the notice.
TEST_F(TotalsEdges, SumsThatCannotBeReadLeaveTheTotalsEmptyAndKeepTheOrderAmount) {
    using C = 明細列;
    setLine(1, {{C::品名, u"A"}, {C::金額, money(1000)}});
    // Renaming the amount column makes the sum query fail inside the database.
    work.execute(u"ALTER TABLE w明細 RENAME COLUMN 金額 TO 金額_away"_s);
    const zemko::Outcome<Totals> r = Calc明細(work, settings(), true, money(900));
    EXPECT_EQ(r.value(), (Totals{none, none, none, money(900)}));
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.failure()->detail.contains(u"金額")) << r.failure()->detail.toStdString();
}

TEST(TotalsPure, InclusiveTaxUsesTheCurrencyNetAmount) {
    // 1001 / 1.05 = 953.333…; the tax is 47.666… and rounds to 48.
    OrderSettings s;
    s.税区分 = u"内税";
    s.税端数 = u"四捨五入";
    // With an unset rounding mode, 47.666… rounds up to 48.
    const Totals t = CalcTotals(zemko::Currency::fromInteger(1001),
                                zemko::Currency::fromInteger(1001), s, false, Value::null());
    EXPECT_EQ(t.消費税, money(48));
    EXPECT_EQ(t.税抜計, money(953));
    // An unset rounding mode rounds up, as Calc端数 does.
    s.税端数 = Value();
    EXPECT_EQ(CalcTotals(zemko::Currency::fromInteger(1001), zemko::Currency::fromInteger(1001), s,
                         false, Value::null())
                  .消費税,
              money(48));
}

} // namespace

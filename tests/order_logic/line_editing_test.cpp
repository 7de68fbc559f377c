/*
 * Tests the line-editing rules of an order grid: Calc明細金額 rounding quantity × price, the range
 * checks for 数量, 単価 and 金額, Check明細Entry and Cut品名 on typed text, the display pattern chosen by
 * the decimal setting, and After明細Update together with Seek商品. The parameterised suites feed case
 * tables to the pure functions. The AfterUpdate fixture puts three products into the data database
 * and calls After明細Update with fixed settings, varying only the decimal setting. Each
 * After明細Update test checks the returned line, its setLinesEdited and returnToColumn flags, the
 * reload flags and any failure.
 */
#include "order/logic/line_editing.h"
#include "platform/text/cp932.h"
#include "tests/order_logic/order_fixture.h"

using namespace zemko::order;
using namespace Qt::Literals::StringLiterals;
using zemko::Value;
using zemko::test::money;
using zemko::test::moneyText;
using zemko::test::qs;

namespace {

// Null value standing for an empty cell.
const Value none = Value::null();

// One case: quantity, price, the 行端数 and 小数 setting texts passed on as given, and the amount
// expected.
struct AmountCase {
    double qty;
    Value price;
    const char16_t* 行端数;
    const char16_t* 小数;
    Value expected;
};

class LineAmountTest : public ::testing::TestWithParam<AmountCase> {};

TEST_P(LineAmountTest, RoundsByTheLineRounding) {
    const AmountCase& c = GetParam();
    const LineAmount a = Calc明細金額(c.qty, c.price, qs(c.行端数), qs(c.小数));
    // None of these cases reaches the amount limit.
    EXPECT_FALSE(a.overflow);
    EXPECT_EQ(a.金額, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineAmountTest,
    ::testing::Values(AmountCase{3, money(1000), u"切り捨て", u"使用しない", money(3000)},
                      AmountCase{3, money(1000), u"四捨五入", u"使用しない", money(3000)},
                      AmountCase{3, money(1000), u"切り上げ", u"使用しない", money(3000)},
                      AmountCase{2.5, money(3), u"切り捨て", u"数量+単価", money(7)},
                      AmountCase{2.5, money(3), u"四捨五入", u"数量+単価", money(8)},
                      AmountCase{2.5, money(3), u"切り上げ", u"数量+単価", money(8)},
                      // 1.15 × 100 is just under 115 in double precision.
                      AmountCase{100, moneyText(u"1.15"), u"切り捨て", u"数量+単価", money(115)},
                      AmountCase{100, moneyText(u"1.15"), u"四捨五入", u"数量+単価", money(115)},
                      AmountCase{100, moneyText(u"1.15"), u"切り上げ", u"数量+単価", money(115)},
                      AmountCase{1.15, money(100), u"切り捨て", u"数量", money(115)},
                      AmountCase{-2.5, money(3), u"四捨五入", u"数量+単価", money(-8)},
                      AmountCase{-2.5, money(3), u"切り捨て", u"数量+単価", money(-7)},
                      // Without decimals shown the grid shows 2.5 as 3, and the amount is the one
                      // the user can check: 3 × 3.
                      AmountCase{2.5, money(3), u"切り捨て", u"使用しない", money(9)},
                      // A price of 0 shows as an empty cell under "#,###": no amount.
                      AmountCase{3, money(0), u"四捨五入", u"使用しない", none}));

// Either operand null gives a null amount, not 0.
TEST(LineAmount, AnEmptyCellGivesNoAmount) {
    EXPECT_EQ(Calc明細金額(3.0, none, u"四捨五入", u"使用しない").金額, none);
    EXPECT_EQ(Calc明細金額(none, money(5), u"四捨五入", u"使用しない").金額, none);
}

TEST(LineAmount, AProductBeyondTheRoundingRangeIsAnOverflowNotZero) {
    // 999999 × 99999999 is about 1e14, past the amount limit, so overflow is flagged and the
    // amount is null rather than 0.
    const LineAmount a = Calc明細金額(999999.0, money(99999999), u"四捨五入", u"使用しない");
    EXPECT_TRUE(a.overflow);
    EXPECT_EQ(a.金額, none);
    // At the limit itself the product is still rounded.
    const LineAmount atLimit =
        Calc明細金額(1.0, moneyText(u"9999999999.99"), u"切り捨て", u"数量+単価");
    EXPECT_FALSE(atLimit.overflow);
    // 9999999999.99 truncates to 9999999999, the largest amount the range check accepts.
    EXPECT_EQ(atLimit.金額, money(9999999999));
}

// One bound check: the column picks which range function is called.
struct RangeCase {
    明細列 column;
    Value value;
    bool inRange;
};

class RangeTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(RangeTest, BoundsAreAccepted) {
    const RangeCase& c = GetParam();
    // Any column other than 数量 or 単価 falls through to 金額InRange, so the cases use only these
    // three.
    const bool got = c.column == 明細列::数量   ? 数量InRange(c.value)
                     : c.column == 明細列::単価 ? 単価InRange(c.value)
                                                : 金額InRange(c.value);
    EXPECT_EQ(got, c.inRange) << c.value.toString().toStdString();
}

// Bounds are inclusive: 数量 accepts ±999999.99 and null but not 999999.991; 単価 accepts
// ±99999999.99; 金額 accepts ±9999999999 and refuses 9999999999.5 and the text 10000000000.
INSTANTIATE_TEST_SUITE_P(
    Cases, RangeTest,
    ::testing::Values(
        RangeCase{明細列::数量, 999999.0, true}, RangeCase{明細列::数量, 999999.99, true},
        RangeCase{明細列::数量, -999999.99, true}, RangeCase{明細列::数量, 1000000.0, false},
        RangeCase{明細列::数量, -1000000.0, false}, RangeCase{明細列::数量, 999999.991, false},
        RangeCase{明細列::数量, none, true},
        RangeCase{明細列::単価, moneyText(u"99999999.99"), true},
        RangeCase{明細列::単価, moneyText(u"-99999999.99"), true},
        RangeCase{明細列::単価, money(100000000), false},
        RangeCase{明細列::単価, money(-100000000), false},
        RangeCase{明細列::金額, money(9999999999), true},
        RangeCase{明細列::金額, money(-9999999999), true},
        RangeCase{明細列::金額, moneyText(u"9999999999.5"), false},
        RangeCase{明細列::金額, money(10000000000), false},
        RangeCase{明細列::金額, Value(u"10000000000"), false}));

// Numeric columns accept thousands separators, surrounding blanks and a leading minus, and refuse
// empty or non-numeric text; text columns accept anything, empty included.
TEST(CellEntry, NumericColumnsRefuseTextThatIsNoNumber) {
    struct Case {
        明細列 column;
        const char16_t* typed;
        bool accept;
    } cases[] = {
        {明細列::単価, u"abc", false},  {明細列::単価, u"", false},
        {明細列::数量, u"1,000", true}, {明細列::数量, u" 12.5 ", true},
        {明細列::金額, u"-300", true},  {明細列::金額, u"3-0", false},
        {明細列::単位, u"", true},      {明細列::備考, u"abc", true},
    };
    for (const Case& c : cases) {
        const CellEntryCheck r = Check明細Entry(c.column, qs(c.typed));
        EXPECT_EQ(r.accept, c.accept) << qs(c.typed).toStdString();
        if (r.accept) {
            // Accepted text comes back exactly as typed, not normalised.
            EXPECT_EQ(r.text, qs(c.typed));
        }
    }
}

TEST(CellEntry, ProductNamesAreCutTo50Bytes) {
    // Each kanji takes 2 bytes in cp932, so 30 of them are 60 bytes and 25 fit in 50.
    const QString kanji30 = QString(30, QChar(u'漢'));
    EXPECT_EQ(Check明細Entry(明細列::品名, kanji30).text, QString(25, QChar(u'漢')));
    // 20 kanji (40 bytes) plus 10 ASCII letters is exactly 50 bytes and is kept whole.
    const QString exact50 = QString(20, QChar(u'漢')) + QString(10, QChar(u'a'));
    EXPECT_EQ(Cut品名(exact50), exact50);
    // Byte 50 is the first byte of a double-byte character: that character goes, 49 remain.
    const QString split = QString(49, QChar(u'a')) + u"漢字"_s;
    const QString cut = Cut品名(split);
    EXPECT_EQ(cut, QString(49, QChar(u'a')));
    EXPECT_EQ(zemko::text::cp932Length(cut), 49);
    // Half-width katakana are single bytes.
    const QString kana = QString(50, QChar(u'ｱ'));
    // 51 half-width characters are 51 bytes, so the last one is cut.
    EXPECT_EQ(Cut品名(QString(kana + u'ｲ')), kana);
    // A text that fits, blanks included, comes back exactly as typed.
    EXPECT_EQ(Cut品名(u"  ボルト  "), u"  ボルト  "_s);
}

// 数量+単価 gives Standard for both columns, 数量 only for quantity and 単価 only for price; 使用しない or a
// null setting gives #,###.
TEST(CellEntry, PatternsFollowTheDecimalSetting) {
    EXPECT_EQ(数量Pattern(u"数量+単価"), u"Standard"_s);
    EXPECT_EQ(単価Pattern(u"数量+単価"), u"Standard"_s);
    EXPECT_EQ(数量Pattern(u"数量"), u"Standard"_s);
    EXPECT_EQ(単価Pattern(u"数量"), u"#,###"_s);
    EXPECT_EQ(単価Pattern(u"単価"), u"Standard"_s);
    EXPECT_EQ(数量Pattern(u"使用しない"), u"#,###"_s);
    EXPECT_EQ(数量Pattern(Value()), u"#,###"_s);
}

// --- Product fill-in and the after-update step ---------------------------------------------

class AfterUpdate : public zemko::test::OrderDatabases {
protected:
    // ボルト has a unit, price 120 and ふりがな; 無料品 has price 0 and the flag the tests read back as 非課税;
    // 値なし has no price.
    void SetUp() override {
        OrderDatabases::SetUp();
        addProduct(u"ボルト"_s, u"本"_s, money(120), false, u"ぼると"_s, u"部品"_s);
        addProduct(u"無料品"_s, none, money(0), true, none);
        addProduct(u"値なし"_s, none, none, false, none);
    }
    // Settings are fixed except the decimal setting, which defaults to 使用しない.
    zemko::Outcome<LineEdit> after(明細列 column, const 明細Line& l,
                                   const char16_t* 小数 = u"使用しない") {
        return After明細Update(column, l, data, work,
                               settings(u"外税", u"四捨五入", u"四捨五入", 小数));
    }
    static 明細Line typed(const Value& name) {
        明細Line l = 明細Line::blank(4);
        l.品名 = name;
        l.数量 = 2.0;
        l.金額 = money(555);
        l.備考 = u"至急";
        l.商品区分 = u"既存";
        l.単位 = u"前の単位";
        l.単価 = money(9);
        l.ふりがな = u"まえ";
        l.非課税 = true;
        return l;
    }
};

TEST_F(AfterUpdate, AKnownProductFillsTheLine) {
    const zemko::Outcome<LineEdit> r = after(明細列::品名, typed(u"ボルト"));
    EXPECT_EQ(r->line.品名, Value(u"ボルト"));
    EXPECT_EQ(r->line.単位, Value(u"本"));
    EXPECT_EQ(r->line.単価, money(120));
    EXPECT_EQ(r->line.非課税, Value(false));
    EXPECT_EQ(r->line.ふりがな, Value(u"ぼると"));
    // Quantity, amount, remark and category stay; nothing is recomputed.
    EXPECT_EQ(r->line.数量, Value(2.0));
    EXPECT_EQ(r->line.金額, money(555));
    EXPECT_EQ(r->line.備考, Value(u"至急"));
    EXPECT_EQ(r->line.商品区分, Value(u"既存"));
    // A name edit neither marks the lines edited nor sends the cursor back.
    EXPECT_FALSE(r->setLinesEdited);
    EXPECT_FALSE(r->returnToColumn);
}

TEST_F(AfterUpdate, PriceZeroOrMissingLeavesThePriceEmptyAndNoStaleUnit) {
    for (const char16_t* name : {u"無料品", u"値なし"}) {
        const zemko::Outcome<LineEdit> r = after(明細列::品名, typed(name));
        EXPECT_EQ(r->line.単価, none) << qs(name).toStdString();
        // The unit is emptied even when the new product has none.
        EXPECT_EQ(r->line.単位, none) << "never the unit of an earlier product";
    }
    EXPECT_EQ(after(明細列::品名, typed(u"無料品"))->line.非課税, Value(true));
}

TEST_F(AfterUpdate, AnUnknownProductEmptiesTheFilledCells) {
    // An unknown name nulls unit, price and ふりがな and resets 非課税 to false, while quantity and
    // amount stay.
    const zemko::Outcome<LineEdit> r = after(明細列::品名, typed(u"新製品"));
    EXPECT_EQ(r->line.品名, Value(u"新製品"));
    EXPECT_EQ(r->line.単位, none);
    EXPECT_EQ(r->line.単価, none);
    EXPECT_EQ(r->line.ふりがな, none);
    EXPECT_EQ(r->line.非課税, Value(false));
    EXPECT_EQ(r->line.数量, Value(2.0));
    EXPECT_EQ(r->line.金額, money(555));
}

TEST_F(AfterUpdate, AProductLookUpTheDatabaseRefusesFillsTheLineAsUnknownAndSaysWhy) {
    // With 商品マスタ renamed, Seek商品 fails but still returns a record with an empty price.
    data.execute(u"ALTER TABLE 商品マスタ RENAME TO 商品マスタ_old"_s);
    const zemko::Outcome<ProductSeekRec> seek = Seek商品(data, u"ボルト");
    EXPECT_EQ(seek->単価, zemko::Currency());
    ASSERT_FALSE(seek.ok());
    EXPECT_TRUE(seek.failure()->detail.contains(u"商品マスタ"))
        << seek.failure()->detail.toStdString();
    // After明細Update treats the failed lookup like an unknown product and passes the same detail on
    // under its own message.
    const zemko::Outcome<LineEdit> r = after(明細列::品名, typed(u"ボルト"));
    EXPECT_EQ(r->line.品名, Value(u"ボルト"));
    EXPECT_EQ(r->line.単位, none);
    EXPECT_EQ(r->line.単価, none);
    EXPECT_EQ(r->line.数量, Value(2.0));
    EXPECT_EQ(r->line.金額, money(555));
    ASSERT_TRUE(r.failure());
    EXPECT_EQ(r.failure()->what, u"商品マスタを読み込めませんでした。"_s);
    EXPECT_EQ(r.failure()->detail, seek.failure()->detail);
}

TEST_F(AfterUpdate, BlanksAroundTheNameGoButAFullWidthBlankStays) {
    // Ordinary blanks are trimmed before the lookup, so the price 120 is found.
    const zemko::Outcome<LineEdit> r = after(明細列::品名, typed(u"  ボルト "));
    EXPECT_EQ(r->line.品名, Value(u"ボルト"));
    EXPECT_EQ(r->line.単価, money(120));
    // U+3000 is not trimmed, so the lookup misses and the price stays null.
    const zemko::Outcome<LineEdit> wide = after(明細列::品名, typed(u"\u3000ボルト"));
    EXPECT_EQ(wide->line.品名, Value(u"\u3000ボルト"));
    EXPECT_EQ(wide->line.単価, none) << "the full-width blank is part of the name looked up";
    // A name of blanks only leaves the cell empty.
    EXPECT_EQ(after(明細列::品名, typed(u"   "))->line.品名, none);
}

TEST_F(AfterUpdate, SeekProductRecord) {
    const zemko::Outcome<ProductSeekRec> known = Seek商品(data, u"ボルト");
    EXPECT_EQ(known->単位, u"本"_s);
    EXPECT_EQ(known->単価, zemko::Currency::fromInteger(120));
    // A missing product gives an empty unit, a default price, a false flag and null ふりがな.
    const zemko::Outcome<ProductSeekRec> missing = Seek商品(data, u"ないもの");
    EXPECT_EQ(missing->単位, QString());
    EXPECT_EQ(missing->単価, zemko::Currency());
    EXPECT_FALSE(missing->非課税);
    EXPECT_TRUE(missing->ふりがな.isNull());
    // Names with an apostrophe or a wildcard are compared as they stand.
    addProduct(u"O'Neil 50%_x"_s, u"個"_s, money(7));
    EXPECT_EQ(Seek商品(data, u"O'Neil 50%_x")->単価, zemko::Currency::fromInteger(7));
    // A prefix ending in % and _ finds nothing, so the name is not treated as a LIKE pattern.
    EXPECT_EQ(Seek商品(data, u"O'Neil 50%_")->単価, zemko::Currency());
}

TEST_F(AfterUpdate, QuantityAndPriceComputeTheAmount) {
    明細Line l = 明細Line::blank(1);
    l.数量 = 3.0;
    l.単価 = money(1000);
    // Editing the quantity recomputes 3 × 1000 = 3000 and marks the lines edited.
    zemko::Outcome<LineEdit> r = after(明細列::数量, l);
    EXPECT_EQ(r->line.金額, money(3000));
    EXPECT_TRUE(r->setLinesEdited);
    EXPECT_FALSE(r->returnToColumn);
    // With the price empty there is no amount.
    l.単価 = none;
    // A stale amount is cleared rather than kept.
    l.金額 = money(3000);
    r = after(明細列::数量, l);
    EXPECT_EQ(r->line.金額, none);
}

TEST_F(AfterUpdate, AnOutOfRangeEntryIsEmptiedAndTheCursorReturns) {
    明細Line l = 明細Line::blank(1);
    // 1000000 is past the quantity bound, so the cell is emptied, the cursor is sent back to it
    // and the amount becomes null.
    l.数量 = 1000000.0;
    l.単価 = money(10);
    zemko::Outcome<LineEdit> r = after(明細列::数量, l);
    EXPECT_EQ(r->line.数量, none);
    EXPECT_EQ(r->returnToColumn, 明細列::数量);
    EXPECT_EQ(r->line.金額, none);
    EXPECT_TRUE(r->setLinesEdited);

    l = 明細Line::blank(1);
    l.数量 = 1.0;
    // 100000000 is past the price bound, so the price cell is emptied the same way.
    l.単価 = money(100000000);
    r = after(明細列::単価, l);
    EXPECT_EQ(r->line.単価, none);
    EXPECT_EQ(r->returnToColumn, 明細列::単価);
}

TEST_F(AfterUpdate, AProductBeyondTheLimitEmptiesTheEditedCell) {
    明細Line l = 明細Line::blank(1);
    l.数量 = 999999.0;
    // Both values are in range but their product overflows; only the edited column is emptied.
    l.単価 = money(99999999);
    l.金額 = money(5);
    zemko::Outcome<LineEdit> r = after(明細列::単価, l);
    EXPECT_EQ(r->line.単価, none);
    EXPECT_EQ(r->line.数量, Value(999999.0)) << "only the edited cell is emptied";
    EXPECT_EQ(r->returnToColumn, 明細列::単価);
    EXPECT_EQ(r->line.金額, none);
    // The same line with the quantity as the edited column empties the quantity instead.
    r = after(明細列::数量, l);
    EXPECT_EQ(r->line.数量, none);
    EXPECT_EQ(r->line.単価, money(99999999));
    EXPECT_EQ(r->returnToColumn, 明細列::数量);
}

TEST_F(AfterUpdate, EditingTheAmountKeepsItAndMarksTheLinesEdited) {
    明細Line l = 明細Line::blank(1);
    l.数量 = 3.0;
    l.単価 = money(1000);
    l.金額 = money(2500);
    zemko::Outcome<LineEdit> r = after(明細列::金額, l);
    EXPECT_EQ(r->line.金額, money(2500)) << "never recomputed from quantity and price";
    EXPECT_TRUE(r->setLinesEdited);
    EXPECT_FALSE(r->returnToColumn);
    // An amount past its bound is emptied and the cursor returns to it.
    l.金額 = money(10000000000);
    r = after(明細列::金額, l);
    EXPECT_EQ(r->line.金額, none);
    EXPECT_EQ(r->returnToColumn, 明細列::金額);
}

TEST_F(AfterUpdate, ANewUnitTakesASlotAndRebuildsItsDropDown) {
    // Slot 01 of 単位 already holds 個, so typing 箱 adds a second entry and w単位参照 lists 個,箱.
    setSlot(u"単位", u"01", u"個"_s);
    明細Line l = 明細Line::blank(1);
    l.単位 = u"箱";
    zemko::Outcome<LineEdit> r = after(明細列::単位, l);
    EXPECT_TRUE(r->reload単位);
    EXPECT_FALSE(r->reload備考);
    EXPECT_EQ(work.scalar(u"SELECT group_concat(sname, ',') FROM w単位参照"_s), Value(u"個,箱"));
    // A unit that is there already changes nothing.
    r = after(明細列::単位, l);
    EXPECT_FALSE(r->reload単位);
    // A new remark goes to the remark list.
    l.備考 = u"至急";
    r = after(明細列::備考, l);
    EXPECT_TRUE(r->reload備考);
    // The new remark is listed first among the 備考 slots.
    EXPECT_EQ(slotNames(u"備考").first(), u"至急"_s);
    EXPECT_FALSE(r.failure());
}

TEST_F(AfterUpdate, ACodeEntryTheDatabaseRefusesLeavesTheListsAndSaysWhy) {
    setSlot(u"単位", u"01", u"個"_s);
    // The trigger aborts every update of コードマスタ, so 箱 cannot be stored.
    data.execute(u"CREATE TRIGGER refuse BEFORE UPDATE ON コードマスタ BEGIN "
                 u"SELECT RAISE(ABORT, 'locked'); END"_s);
    明細Line l = 明細Line::blank(1);
    l.単位 = u"箱";
    const zemko::Outcome<LineEdit> r = after(明細列::単位, l);
    // No reload is asked for, and the failure carries the database's message.
    EXPECT_FALSE(r->reload単位);
    EXPECT_EQ(r->line.単位, Value(u"箱")) << "the cell keeps what was typed";
    ASSERT_TRUE(r.failure());
    EXPECT_EQ(r.failure()->what, u"コード表を登録できませんでした。"_s);
    EXPECT_TRUE(r.failure()->detail.contains(u"locked"));
}

} // namespace

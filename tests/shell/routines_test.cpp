/*
 * Tests two shared routines. Calc端数 turns a double into a whole Currency according to a
 * rounding-mode Value, and Format郵便番号 inserts a hyphen into postal codes. The rounding cases run
 * as a value-parameterised suite, with PrintTo labelling each case by its value and mode.
 */
#include "shell/shared_routines.h"

#include <gtest/gtest.h>

using zemko::Value;
using zemko::shell::Calc端数;
using zemko::shell::Format郵便番号;

namespace {

struct RoundingCase {
    double value;
    Value mode;
    std::int64_t expected;
};

// gtest calls this to name a failing parameter; without it the struct would be printed as raw
// bytes.
void PrintTo(const RoundingCase& c, std::ostream* os) {
    *os << c.value << " " << c.mode.toString().toStdString();
}

class CalcRounding : public ::testing::TestWithParam<RoundingCase> {};

TEST_P(CalcRounding, GivesWholeNumber) {
    const RoundingCase& c = GetParam();
    // The expected amount is built with Currency::fromInteger, so the comparison is exact rather
    // than within a floating-point tolerance.
    EXPECT_EQ(Calc端数(c.value, c.mode), zemko::Currency::fromInteger(c.expected));
}

const Value Down = u"切り捨て";
const Value Half = u"四捨五入";
const Value Up = u"切り上げ";

// 1.15 × 100 as the grid computes it: just under 115 in double precision.
volatile double onePointOneFive = 1.15;
// volatile stops the compiler from folding the multiplication, so the product is computed at run
// time from the stored double.
const double product = onePointOneFive * 100;

INSTANTIATE_TEST_SUITE_P(
    Modes, CalcRounding,
    ::testing::Values(
        RoundingCase{100.99, Down, 100}, RoundingCase{-100.99, Down, -100},
        RoundingCase{product, Down, 115}, RoundingCase{0, Down, 0},
        RoundingCase{0.999999995, Down, 1}, RoundingCase{0.99999998, Down, 0},
        RoundingCase{100.5, Half, 101}, RoundingCase{100.4999, Half, 100},
        RoundingCase{-100.5, Half, -101}, RoundingCase{0.5, Half, 1}, RoundingCase{-0.5, Half, -1},
        RoundingCase{0, Half, 0}, RoundingCase{product, Half, 115}, RoundingCase{100.01, Up, 101},
        RoundingCase{100.00001, Up, 101}, RoundingCase{100.000001, Up, 100},
        RoundingCase{-100.01, Up, -101}, RoundingCase{0, Up, 0},
        // Any mode but the two exact texts rounds up: empty, unset, another text, a near miss.
        RoundingCase{100.01, Value(u""), 101}, RoundingCase{100.01, Value(), 101},
        RoundingCase{100.01, Value::null(), 101}, RoundingCase{100.01, Value(u"ceil"), 101},
        RoundingCase{100.01, Value(u"切り捨て "), 101},
        RoundingCase{-100.01, Value(u"四捨五入 "), -101},
        // The range limits are in range; beyond them every mode gives 0.
        RoundingCase{9999999999.99, Half, 10000000000},
        RoundingCase{9999999999.99, Down, 9999999999}, RoundingCase{9999999999.99, Up, 10000000000},
        RoundingCase{-9999999999.99, Half, -10000000000},
        RoundingCase{-9999999999.99, Down, -9999999999}, RoundingCase{10000000000.0, Down, 0},
        RoundingCase{10000000000.0, Half, 0}, RoundingCase{10000000000.0, Up, 0},
        RoundingCase{-10000000000.0, Down, 0}, RoundingCase{-10000000000.0, Half, 0},
        RoundingCase{-10000000000.0, Up, 0}, RoundingCase{10000000000.0, Value(), 0}));

TEST(CalcRoundingProduct, IsJustUnder115InDoublePrecision) {
    // Guards the case above: without the small addition, truncation would give 114.
    EXPECT_LT(product, 115.0);
}

struct PostalCase {
    const char16_t* code;
    const char16_t* expected;
};

// A code gets a hyphen after its third character only when it is exactly seven QString characters
// long and has no ASCII hyphen: 1234567 gives 123-4567, each full-width digit counts as one
// character, and codes of six or eight characters pass through unchanged.
TEST(Format郵便番号, HyphenatesOnlySevenCharacterCodesWithoutHyphen) {
    const PostalCase cases[] = {
        {u"1234567", u"123-4567"},
        {u"123-4567", u"123-4567"},
        {u"12345678", u"12345678"},
        {u"123456", u"123456"},
        {u"", u""},
        {u"abcdefg", u"abc-defg"},
        {u"１２３４５６７", u"１２３-４５６７"}, // seven characters, not bytes
        {u"12-4567", u"12-4567"},
        {u"123ー4567", u"123ー4567"}, // no other dash counts
        {u"123‐456", u"123-‐456"},
    };
    for (const PostalCase& c : cases) {
        EXPECT_EQ(Format郵便番号(QString::fromUtf16(c.code)), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.code).toStdString();
    }
}

} // namespace

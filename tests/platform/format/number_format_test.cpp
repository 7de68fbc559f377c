/*
 * Checks formatNumber, which turns a Value into text through a digit pattern, and parseNumber,
 * which reads such text back as an optional double. Table-driven tests pin down rounding,
 * grouping, sign placement and empty output for each kind of value. The last test feeds each
 * formatted text back to parseNumber, so the two functions must agree on where signs, commas and
 * decimal points go.
 */
#include "platform/format/number_format.h"
#include "tests/support/print_qstring.h"

#include <cmath>
#include <gtest/gtest.h>

using zemko::Currency;
using zemko::Value;
using zemko::format::formatNumber;
using zemko::format::parseNumber;

namespace {

// Builds a currency Value from decimal text, so the amounts in the currency cases come from
// written digits rather than from a double literal.
Value money(const char16_t* text) {
    return Value(*Currency::parse(QString::fromUtf16(text)));
}

} // namespace

// A "#" position prints nothing when the rounded value is zero, and a "0" position forces a digit.
// For example, -0.4 gives "" under "#,###" but "0" under "#,##0". Halves round away from zero, so
// -1234.5 becomes "-1,235". A sign goes before any leading literal: -1234 under " ###,###,###,##0"
// gives "- 1,234".
TEST(NumberFormat, PatternTable) {
    const struct {
        Value value;
        const char16_t* pattern;
        const char16_t* expected;
    } cases[] = {
        // "#,###": whole, grouped, nothing for zero
        {Value(1234567), u"#,###", u"1,234,567"},
        {Value(0), u"#,###", u""},
        {Value(-1234), u"#,###", u"-1,234"},
        {Value(999), u"#,###", u"999"},
        {Value(1234.5), u"#,###", u"1,235"},
        {Value(-1234.5), u"#,###", u"-1,235"}, // half away from zero
        {Value(0.4), u"#,###", u""},
        {Value(-0.4), u"#,###", u""}, // rounds to zero: no lone sign
        {Value::null(), u"#,###", u""},
        {Value(), u"#,###", u""},
        // "#,##0": zero as a digit
        {Value(0), u"#,##0", u"0"},
        {Value(1000), u"#,##0", u"1,000"},
        {Value(-0.4), u"#,##0", u"0"},
        {Value::null(), u"#,##0", u""},
        // two decimals
        {Value(0), u"#,##0.00", u"0.00"},
        {Value(1234.5), u"#,##0.00", u"1,234.50"},
        {Value(-1234.567), u"#,##0.00", u"-1,234.57"},
        {Value(1.005), u"#,##0.00", u"1.01"}, // as typed, not as the binary double holds it
        {Value(2.675), u"#,##0.00", u"2.68"},
        {Value(0), u"#,###.00", u".00"},
        {Value(0.5), u"#,###.00", u".50"},
        {Value(-0.5), u"#,###.00", u"-.50"},
        {Value(1234.5), u"#,###.00", u"1,234.50"},
        {Value(0), u"standard", u"0.00"},
        {Value(1234567.891), u"Standard", u"1,234,567.89"},
        {Value(-0.005), u"standard", u"-0.01"},
        {Value::null(), u"Standard", u""},
        // screen patterns
        {Value(9999999999LL), u"##,###,###,###", u"9,999,999,999"},
        {Value(-9999999999LL), u"##,###,###,###", u"-9,999,999,999"},
        {Value(0), u"##,###,###,###", u""},
        {Value(0), u" ###,###,###,##0", u" 0"},
        {Value(1234567), u" ###,###,###,##0", u" 1,234,567"},
        {Value(-1234), u" ###,###,###,##0", u"- 1,234"}, // the sign leads the whole text
        {Value::null(), u" ###,###,###,##0", u""},
        {Value(-99999), u"#,###,###", u"-99,999"},
        {Value(0), u"#,###,###", u""},
        {Value(12345), u"####0", u"12345"},
        {Value(0), u"####0", u"0"},
        {Value(-5), u"####0", u"-5"},
        {Value(16777215), u"#########", u"16777215"},
        // grouping carried past the pattern's own digit count
        {Value(1234567890123LL), u"#,###", u"1,234,567,890,123"},
        // carry into a new digit
        {Value(999.5), u"#,###", u"1,000"},
        {Value(999.995), u"#,##0.00", u"1,000.00"},
    };
    // The streamed value and pattern name the failing row, which EXPECT_EQ alone would not.
    for (const auto& c : cases)
        EXPECT_EQ(formatNumber(c.value, QString::fromUtf16(c.pattern)),
                  QString::fromUtf16(c.expected))
            << c.value.toString().toStdString() << " in "
            << QString::fromUtf16(c.pattern).toStdString();
}

TEST(NumberFormat, CurrencyAndTextAreExact) {
    const struct {
        Value value;
        const char16_t* pattern;
        const char16_t* expected;
    } cases[] = {
        {money(u"1234.5"), u"#,###", u"1,235"},
        {money(u"-1234.5"), u"#,###", u"-1,235"},
        {money(u"0.005"), u"#,##0.00", u"0.01"},
        {money(u"-0.005"), u"#,##0.00", u"-0.01"},
        {money(u"0.0049"), u"#,##0.00", u"0.00"},
        {Value(Currency::fromUnits(INT64_MAX)), u"#,##0.00", u"922,337,203,685,477.58"},
        {money(u"0"), u"#,###", u""},
        {money(u"952.381"), u"standard", u"952.38"},
        {Value(u"1,234.5"), u"#,###", u"1,235"},
        {Value(u" -12 "), u"#,##0.00", u"-12.00"},
        {Value(u""), u"#,##0", u""},
        {Value(u"abc"), u"#,##0", u"abc"}, // not a number: shown as it stands
        {Value(true), u"#,##0", u"-1"},
        {money(u"-1234.5"), u"", u"-1234.5"}, // no pattern: the plain number
        {Value(0.1 + 0.2), u"", u"0.3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatNumber(c.value, QString::fromUtf16(c.pattern)),
                  QString::fromUtf16(c.expected))
            << c.value.toString().toStdString() << " in "
            << QString::fromUtf16(c.pattern).toStdString();
}

// A comma is accepted only where formatNumber would put one, before the decimal point. The first
// group holds one to three digits and every later group exactly three, so "1234,567" and "1,2345"
// are rejected. A trailing minus sign, full-width digits and an exponent are also read.
TEST(NumberFormat, ParseReadsFormattedAndTypedNumbers) {
    const struct {
        const char16_t* text;
        std::optional<double> value;
    } cases[] = {
        {u"1,234,567", 1234567},
        {u" 1,234 ", 1234},
        {u"- 1,234", -1234},
        {u"-1,234.50", -1234.5},
        {u"1234-", -1234},
        {u"+5", 5},
        {u".50", 0.5},
        {u"5.", 5},
        {u"１，２３４．５", 1234.5},
        {u"－３", -3},
        {u"1e3", 1000},
        {u"0.1", 0.1},
        {u"", std::nullopt},
        {u" ", std::nullopt},
        {u"-", std::nullopt},
        {u"abc", std::nullopt},
        {u"12a", std::nullopt},
        {u"1,", std::nullopt},
        {u",1", std::nullopt},
        {u"1.2.3", std::nullopt},
        {u"--1", std::nullopt},
        {u"1e", std::nullopt},
        // A comma groups thousands or makes no number.
        {u"12,345,678", 12345678},
        {u"-1,234.5", -1234.5},
        {u"1,5", std::nullopt},
        {u"12,34", std::nullopt},
        {u"1,2,3", std::nullopt},
        {u"1,2345", std::nullopt},
        {u"1234,567", std::nullopt},
        {u"1,234,56", std::nullopt},
        {u"1,,234", std::nullopt},
        {u"1.234,5", std::nullopt},
    };
    // Comparing the optionals checks both that a value is present and that it equals the expected
    // double exactly.
    for (const auto& c : cases)
        EXPECT_EQ(parseNumber(QString::fromUtf16(c.text)), c.value)
            << QString::fromUtf16(c.text).toStdString();
}

// Round trip: every formatted text must parse, and patterns without decimals lose the fraction.
// For example, 1234.5 under "#,###" reads back as 1235, and std::round also rounds that half away
// from zero.
TEST(NumberFormat, FormattedTextReadsBack) {
    for (const char16_t* pattern :
         {u"#,###", u"#,##0.00", u"#,###.00", u"standard", u" ###,###,###,##0", u"####0"}) {
        for (double v : {1.0, -1.0, 1234.5, -9999999999.0, 12.25}) {
            const QString text = formatNumber(Value(v), QString::fromUtf16(pattern));
            const auto back = parseNumber(text);
            // ASSERT ends the test here so that *back is never read from an empty optional.
            ASSERT_TRUE(back.has_value()) << text.toStdString();
            // The test values have at most two decimals, so the two-decimal patterns, which
            // include "standard", reproduce them exactly.
            const bool decimals = QStringView(pattern).contains(u'.') ||
                                  QStringView(pattern).compare(u"standard") == 0;
            EXPECT_DOUBLE_EQ(*back, decimals ? v : std::round(v)) << text.toStdString();
        }
    }
}

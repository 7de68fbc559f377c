/*
 * Checks that formatValue chooses how to render a value by its kind. Numbers and numeric text use
 * the number pattern, dates use the date pattern, and an empty pattern gives each kind's default
 * text.
 */
#include "platform/format/value_format.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using zemko::Currency;
using zemko::DateTime;
using zemko::Value;
using zemko::format::formatValue;

TEST(ValueFormat, PicksTheFormatByTheValuesKind) {
    struct Case {
        Value value;
        const char16_t* pattern;
        const char16_t* expected;
    };
    // Null and Empty values give "" under any pattern. Text like "abc" that reads as no number is
    // shown unchanged even under a number pattern.
    const Case cases[] = {
        {Value::null(), u"#,###", u""},
        {Value(), u"", u""},
        {Value(1234567), u"", u"1234567"},
        {Value(1234567), u"#,###", u"1,234,567"},
        {Value(Currency::fromUnits(12345000)), u"#,##0.00", u"1,234.50"},
        {Value(2.5), u"", u"2.5"},
        {Value(u"1500"_s), u"#,###", u"1,500"}, // numeric text takes the number pattern
        {Value(u"abc"_s), u"#,###", u"abc"},
        {Value(QDate(2019, 5, 1)), u"gee/mm/dd", u"R01/05/01"},
        {Value(QDate(2019, 5, 1)), u"", u"2019/05/01"},
        {Value(DateTime(QDate(2019, 5, 1), QTime(9, 30))), u"", u"2019/05/01 09:30:00"},
        {Value(true), u"", u"True"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatValue(c.value, c.pattern), QString::fromUtf16(c.expected))
            << c.value.toString().toStdString() << " / "
            << QString::fromUtf16(c.pattern).toStdString();
}

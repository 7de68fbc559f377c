/*
 * Checks the fixed-point Currency type, the Value variant and DateTime storage text through their
 * public parsing, arithmetic, rounding and printing calls. Currency results are compared as
 * integer counts of ten-thousandths, so each expectation is exact rather than held to a floating
 * tolerance.
 */
#include "platform/db/currency.h"
#include "platform/db/value.h"

#include <gtest/gtest.h>

using zemko::Currency;
using zemko::DateTime;
using zemko::Value;

TEST(Currency, SumsStayExact) {
    // 0.1 added ten times is not 1 in binary floating point; in ten-thousandths it is.
    Currency sum;
    for (int i = 0; i < 10; ++i)
        sum += *Currency::parse(u"0.1");
    // Each parse of 0.1 is 1000 units, so ten of them make 10000, which is exactly fromInteger(1).
    EXPECT_EQ(sum, Currency::fromInteger(1));
    // The carry runs through every digit: 999999999900 plus 100 units is 1000000000000, printed
    // with no fraction.
    EXPECT_EQ((*Currency::parse(u"99999999.99") + *Currency::parse(u"0.01")).toString(),
              QStringLiteral("100000000"));
}

TEST(Currency, ParseAndPrint) {
    struct Case {
        const char16_t* text;
        std::optional<std::int64_t> units;
        const char16_t* printed;
    };
    // Rows without units must fail to parse: five decimals exceed the four-place precision, and
    // commas, letters and empty text are refused. Surrounding spaces are trimmed, a leading dot is
    // allowed, and printing drops trailing zeros.
    const Case cases[] = {
        {u"1050", 10500000, u"1050"},      {u"-0.5", -5000, u"-0.5"},
        {u"2.0001", 20001, u"2.0001"},     {u" 12.30 ", 123000, u"12.3"},
        {u".25", 2500, u"0.25"},           {u"1.23456", std::nullopt, nullptr},
        {u"abc", std::nullopt, nullptr},   {u"", std::nullopt, nullptr},
        {u"1,000", std::nullopt, nullptr},
    };
    for (const auto& c : cases) {
        const auto parsed = Currency::parse(c.text);
        ASSERT_EQ(parsed.has_value(), c.units.has_value())
            << QString::fromUtf16(c.text).toStdString();
        if (parsed) {
            EXPECT_EQ(parsed->units(), *c.units);
            EXPECT_EQ(parsed->toString(), QString::fromUtf16(c.printed));
        }
    }
}

TEST(Currency, FromDoubleRoundsToFourDecimalsTiesToEven) {
    EXPECT_EQ(Currency::fromDouble(1.15)->units(), 11500);
    EXPECT_EQ(Currency::fromDouble(0.00005)->units(), 0); // tie, 0 is even
    EXPECT_EQ(Currency::fromDouble(0.00015)->units(), 2); // tie, up to even 2
    EXPECT_EQ(Currency::fromDouble(0.00025)->units(), 2); // tie, down to even 2
    // Negative halves mirror the positive ones: -1.5 units goes to the even -2.
    EXPECT_EQ(Currency::fromDouble(-0.00015)->units(), -2);
    EXPECT_EQ(Currency::fromDouble(0.00016)->units(), 2);
    EXPECT_EQ(Currency::fromDouble(1234567.89)->units(), 12345678900);
    // A value as large as 1e300, and NaN, give no Currency at all.
    EXPECT_FALSE(Currency::fromDouble(1e300).has_value());
    EXPECT_FALSE(Currency::fromDouble(std::nan("")).has_value());
}

TEST(Value, KindsAndConversions) {
    EXPECT_TRUE(Value().isEmpty());
    EXPECT_TRUE(Value::null().isNull());
    EXPECT_EQ(Value(true).toInt(), 1);
    EXPECT_EQ(Value(u"12").toInt(), 12);
    EXPECT_EQ(Value::null().toString(), QString());
    EXPECT_EQ(Value(Currency::fromUnits(15000)).toString(), QStringLiteral("1.5"));
    EXPECT_EQ(Value(QDate(2026, 12, 16)).toString(), QStringLiteral("2026-12-16"));
    // Equality weighs the kind as well as the content, so the integer 1 differs from the text "1".
    EXPECT_NE(Value(1), Value(u"1"));
}

TEST(DateTime, StorageText) {
    // A date alone is stored as yyyy-MM-dd; a time adds a space and HH:mm:ss.
    EXPECT_EQ(DateTime(QDate(1989, 1, 8)).toStorageText(), QStringLiteral("1989-01-08"));
    EXPECT_EQ(DateTime(QDate(1989, 1, 8), QTime(13, 5, 9)).toStorageText(),
              QStringLiteral("1989-01-08 13:05:09"));
    EXPECT_EQ(DateTime::fromStorageText(u"2019-05-01"), DateTime(QDate(2019, 5, 1)));
    EXPECT_EQ(DateTime::fromStorageText(u"2019-05-01 10:00:00").time, QTime(10, 0));
    EXPECT_FALSE(DateTime::fromStorageText(u"2019-13-01").isValid());
    EXPECT_FALSE(DateTime::fromStorageText(u"2019/05/01").isValid());
    EXPECT_FALSE(DateTime::fromStorageText(u"2019-02-30").isValid());
    EXPECT_FALSE(DateTime::fromStorageText(u"2019-05-01 24:00:00").isValid());
    // A T separator is also read, and fractional seconds are dropped rather than rounded: .750
    // stays at second 59.
    EXPECT_EQ(DateTime::fromStorageText(u"2019-05-01T23:59:59.750").time, QTime(23, 59, 59));
    // Years are zero-padded to four digits.
    EXPECT_EQ(DateTime(QDate(5, 3, 4), QTime(0, 0, 1)).toStorageText(),
              QStringLiteral("0005-03-04 00:00:01"));
}

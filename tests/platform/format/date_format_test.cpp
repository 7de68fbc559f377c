/*
 * Tests era-aware date formatting and parsing against a table of patterns and era boundary dates.
 * In these patterns ggg spells the era name, g its one-letter initial, ee the two-digit era year,
 * and yyyy, mm and dd the western year, month and day. Each boundary date is formatted with every
 * pattern, both as a QDate and wrapped in a Value, then parsed back. Further tables cover stored
 * text being re-formatted, loosely typed input parseDate accepts, input it refuses, and the dates
 * where eraOf switches.
 */
#include "platform/format/date_format.h"
#include "tests/support/print_qstring.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using zemko::Value;
using zemko::format::formatDate;
using zemko::format::parseDate;

namespace {

struct Boundary {
    QDate date;
    const char16_t* texts[10]; // in the order of `patterns`
};

// Five era patterns and five western ones; four of them have no day field, and a space in a
// pattern carries into the output.
constexpr const char16_t* patterns[10] = {
    u"gggee年mm月dd日", u"ggg ee年mm月dd日", u"gee/mm/dd",  u"gggee年mm月", u"ggg ee年 mm月",
    u"yyyy/mm/dd",      u"yyyy年mm月dd日",   u"yyyy年mm月", u"yyyy年 mm月", u"yyyymmdd",
};

// The first four dates straddle two era changes, checking that the name switches and the era year
// restarts at 01; the others are an ordinary date and an era's first day.
const Boundary boundaries[] = {
    {QDate(1989, 1, 7),
     {u"昭和64年01月07日", u"昭和 64年01月07日", u"S64/01/07", u"昭和64年01月", u"昭和 64年 01月",
      u"1989/01/07", u"1989年01月07日", u"1989年01月", u"1989年 01月", u"19890107"}},
    {QDate(1989, 1, 8),
     {u"平成01年01月08日", u"平成 01年01月08日", u"H01/01/08", u"平成01年01月", u"平成 01年 01月",
      u"1989/01/08", u"1989年01月08日", u"1989年01月", u"1989年 01月", u"19890108"}},
    {QDate(2019, 4, 30),
     {u"平成31年04月30日", u"平成 31年04月30日", u"H31/04/30", u"平成31年04月", u"平成 31年 04月",
      u"2019/04/30", u"2019年04月30日", u"2019年04月", u"2019年 04月", u"20190430"}},
    {QDate(2019, 5, 1),
     {u"令和01年05月01日", u"令和 01年05月01日", u"R01/05/01", u"令和01年05月", u"令和 01年 05月",
      u"2019/05/01", u"2019年05月01日", u"2019年05月", u"2019年 05月", u"20190501"}},
    {QDate(2006, 7, 21),
     {u"平成18年07月21日", u"平成 18年07月21日", u"H18/07/21", u"平成18年07月", u"平成 18年 07月",
      u"2006/07/21", u"2006年07月21日", u"2006年07月", u"2006年 07月", u"20060721"}},
    {QDate(1926, 12, 25),
     {u"昭和01年12月25日", u"昭和 01年12月25日", u"S01/12/25", u"昭和01年12月", u"昭和 01年 12月",
      u"1926/12/25", u"1926年12月25日", u"1926年12月", u"1926年 12月", u"19261225"}},
};

// Only the dd field puts a lowercase d into these patterns.
bool hasDay(const char16_t* pattern) {
    return QStringView(pattern).contains(u'd');
}

} // namespace

TEST(DateFormat, EraBoundariesInEveryPatternAndBack) {
    for (const Boundary& b : boundaries) {
        for (std::size_t i = 0; i < std::size(patterns); ++i) {
            const QString pattern = QString::fromUtf16(patterns[i]);
            const QString expected = QString::fromUtf16(b.texts[i]);
            EXPECT_EQ(formatDate(b.date, pattern), expected);
            // A Value holding a date must format exactly as the bare QDate does.
            EXPECT_EQ(formatDate(Value(b.date), pattern), expected);
            // A pattern without a day reads back as the first day the month has in that era.
            const auto back = parseDate(expected, pattern);
            ASSERT_TRUE(back.has_value()) << expected.toStdString();
            // With a day the round trip must be exact; otherwise the parsed date can fall on
            // another day of the month, so only its re-formatted text is compared.
            if (hasDay(patterns[i]))
                EXPECT_EQ(*back, b.date) << expected.toStdString();
            else
                EXPECT_EQ(formatDate(*back, pattern), expected);
        }
    }
    // 平成 began on the 8th, so its first month reads back as 1989-01-08, 昭和's as the 1st.
    EXPECT_EQ(parseDate(u"平成01年01月", u"gggee年mm月"), QDate(1989, 1, 8));
    EXPECT_EQ(parseDate(u"昭和 64年 01月", u"ggg ee年 mm月"), QDate(1989, 1, 1));
}

TEST(DateFormat, NothingFormatsAsEmpty) {
    EXPECT_EQ(formatDate(Value::null(), u"yyyy/mm/dd"), QString());
    EXPECT_EQ(formatDate(Value(), u"gggee年mm月dd日"), QString());
    EXPECT_EQ(formatDate(QDate(), u"gggee年mm月dd日"), QString());
}

TEST(DateFormat, DateTextIsFormattedAnew) {
    // Text inside a Value is parsed first, whether storage form with or without a time, era text
    // or western 年月日 text, then written in the requested pattern; empty text stays empty.
    const struct {
        const char16_t* text;
        const char16_t* pattern;
        const char16_t* expected;
    } cases[] = {
        {u"2006-07-21", u"ggg ee年mm月dd日", u"平成 18年07月21日"},
        {u"2006-07-21 10:30:00", u"gee/mm/dd", u"H18/07/21"},
        {u"平成18年07月21日", u"yyyy/mm/dd", u"2006/07/21"},
        {u"2006年07月21日", u"ggg ee年mm月dd日", u"平成 18年07月21日"},
        {u"", u"yyyy/mm/dd", u""},
        {u"未定", u"yyyy/mm/dd", u"未定"}, // no date: shown as it stands
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatDate(Value(c.text), QString::fromUtf16(c.pattern)),
                  QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.text).toStdString();
}

TEST(DateFormat, ParseAcceptsTypedFormsAndRejectsNonDates) {
    const struct {
        const char16_t* text;
        const char16_t* pattern;
        // Accepted loosely: western input under any pattern, full-width digits and slashes, a
        // lower-case era letter, 元 for year one, a one-character era name, the ㋿ sign, and an era
        // year past the era's last day, which still yields the western date.
        std::optional<QDate> expected;
    } cases[] = {
        // plain western input in any box
        {u"2019/5/1", u"gggee年mm月dd日", QDate(2019, 5, 1)},
        {u"2019-05-01", u"gee/mm/dd", QDate(2019, 5, 1)},
        {u"20190501", u"ggg ee年mm月dd日", QDate(2019, 5, 1)},
        {u"２０１９／０５／０１", u"yyyy/mm/dd", QDate(2019, 5, 1)},
        {u"2019/05/01", u"yyyy年mm月", QDate(2019, 5, 1)},
        // era forms, typed loosely
        {u"h1/1/8", u"gee/mm/dd", QDate(1989, 1, 8)},
        {u"Ｈ０１／０１／０８", u"gee/mm/dd", QDate(1989, 1, 8)},
        {u"平成元年1月8日", u"gggee年mm月dd日", QDate(1989, 1, 8)},
        {u"平01年01月08日", u"gggee年mm月dd日", QDate(1989, 1, 8)},
        {u"㋿01/05/01", u"gee/mm/dd", QDate(2019, 5, 1)},
        {u"M45/07/29", u"gee/mm/dd", QDate(1912, 7, 29)},
        {u"T01/07/30", u"gee/mm/dd", QDate(1912, 7, 30)},
        {u"平成31年05月01日", u"gggee年mm月dd日", QDate(2019, 5, 1)}, // past the era's end
        // not dates
        {u"", u"yyyy/mm/dd", std::nullopt},
        {u"H01/01/07", u"gee/mm/dd", std::nullopt}, // before 平成 began
        {u"R01/04/30", u"gee/mm/dd", std::nullopt},
        {u"H00/01/08", u"gee/mm/dd", std::nullopt},
        {u"2019/02/29", u"yyyy/mm/dd", std::nullopt},
        {u"2019/13/01", u"yyyy/mm/dd", std::nullopt},
        {u"19/05/01", u"yyyy/mm/dd", std::nullopt},
        {u"2019/05", u"yyyy/mm/dd", std::nullopt},
        {u"X01/05/01", u"gee/mm/dd", std::nullopt},
        {u"2019/05/01/02", u"yyyy/mm/dd", std::nullopt},
        {u"H01/H01/08", u"gee/mm/dd", std::nullopt},
        {u"abc", u"yyyy/mm/dd", std::nullopt},
    };
    // Refused: days before an era began, era year 00, impossible or missing days, a two-digit year
    // under yyyy, an unknown era letter, and extra or repeated fields.
    for (const auto& c : cases)
        EXPECT_EQ(parseDate(QString::fromUtf16(c.text), QString::fromUtf16(c.pattern)), c.expected)
            << QString::fromUtf16(c.text).toStdString();
}

TEST(DateFormat, Eras) {
    using zemko::format::eraOf;
    // Dates before 1868-09-08 belong to no known era, so eraOf gives nullptr.
    EXPECT_EQ(eraOf(QDate(1868, 9, 7)), nullptr);
    EXPECT_EQ(eraOf(QDate(1868, 9, 8))->letter, u'M');
    EXPECT_EQ(eraOf(QDate(1912, 7, 29))->letter, u'M');
    EXPECT_EQ(eraOf(QDate(1912, 7, 30))->letter, u'T');
    EXPECT_EQ(eraOf(QDate(1926, 12, 24))->letter, u'T');
    EXPECT_EQ(eraOf(QDate(1926, 12, 25))->letter, u'S');
    // The earliest era formats like the rest, its first year printed as 01.
    EXPECT_EQ(formatDate(QDate(1868, 9, 8), u"gggee年mm月dd日"), u"明治01年09月08日"_s);
    EXPECT_EQ(formatDate(QDate(1912, 7, 30), u"gee/mm/dd"), u"T01/07/30"_s);
}

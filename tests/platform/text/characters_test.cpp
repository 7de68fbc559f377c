#include "platform/text/characters.h"

#include "tests/support/print_qstring.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using zemko::text::leftCharacters;
using zemko::text::quotedInput;

namespace {

TEST(LeftCharacters, CountsCharactersNotUtf16Units) {
    const struct {
        const char16_t* text;
        int count;
        const char16_t* kept;
    } cases[] = {
        {u"ケースダース", 3, u"ケース"},
        {u"ダース", 3, u"ダース"},
        {u"kg", 3, u"kg"},
        {u"", 3, u""},
        {u"ｶｰﾄﾝ", 3, u"ｶｰﾄ"},
        // 𠮷 and 𩸽 lie outside the Basic Multilingual Plane: two UTF-16 units, one character.
        {u"\U00020BB7\U00029E3Dケース", 3, u"\U00020BB7\U00029E3Dケ"},
        {u"箱\U00020BB7入り", 3, u"箱\U00020BB7入"},
        {u"\U00020BB7\U00020BB7\U00020BB7", 3, u"\U00020BB7\U00020BB7\U00020BB7"},
        {u"ケース", 0, u""},
        {u"ケース", -1, u""},
        // A lone surrogate (damaged text) counts as one character of its own.
        {u"\xD842"
         u"ab",
         2,
         u"\xD842"
         u"a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(leftCharacters(QString::fromUtf16(c.text), c.count), QString::fromUtf16(c.kept))
            << QString::fromUtf16(c.text).toStdString() << " / " << c.count;
    }
}

// A notice quotes at most a line's worth of what was typed, never splitting a character.
TEST(QuotedInput, QuotesALinesWorthAndMarksTheCut) {
    const QString thirty = QString(30, u'9');
    const struct {
        QString typed;
        QString quoted;
    } cases[] = {
        {u"12a"_s, u"「12a」"_s},
        {QString(), u"「」"_s},
        {thirty, u"「"_s + thirty + u"」"_s},
        {QString(10000, u'9'), u"「"_s + thirty + u"…」"_s},
        {u"25\n"_s, u"「25…」"_s},
        {u"1行目\r\n2行目"_s, u"「1行目…」"_s},
        {QString(29, u'9') + u"\U00020BB7\U00020BB7"_s,
         u"「"_s + QString(29, u'9') + u"\U00020BB7…」"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(quotedInput(c.typed), c.quoted) << c.typed.left(40).toStdString();
}

} // namespace

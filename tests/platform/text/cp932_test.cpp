#include "platform/text/cp932.h"
#include "tests/support/print_qstring.h"

#include <gtest/gtest.h>

using namespace zemko::text;

TEST(Cp932, Length) {
    const struct {
        const char16_t* text;
        int bytes;
    } cases[] = {
        {u"", 0},
        {u"abc123", 6},
        {u"ｱｲｳ", 3}, // half-width katakana: one byte each
        {u"ｶﾞ", 2},  // the sound mark is a character of its own
        {u"あいう", 6},
        {u"①", 2}, // NEC special character
        {u"A株式会社ｶ", 10},
        {u"\U00020B9F", 2}, // 𠮟, outside CP932 and outside the BMP: one character, two bytes
        {u"\u00E9", 2},     // é has no CP932 code
    };
    for (const auto& c : cases)
        EXPECT_EQ(cp932Length(QString::fromUtf16(c.text)), c.bytes)
            << QString::fromUtf16(c.text).toStdString();
}

TEST(Cp932, CutNeverSplitsACharacter) {
    const struct {
        const char16_t* text;
        int maxBytes;
        const char16_t* kept;
    } cases[] = {
        {u"あいう", 6, u"あいう"},
        {u"あいう", 5, u"あい"}, // a third double-byte character would need bytes 5 and 6
        {u"aあいう", 4, u"aあ"},
        {u"aあいう", 2, u"a"},
        {u"ｱｲｳあ", 4, u"ｱｲｳ"},
        {u"ab", 10, u"ab"},
        {u"あ", 1, u""},
        {u"あ", 0, u""},
        {u"a\U00020B9Fb", 2, u"a"}, // the surrogate pair is not cut in half
        {u"a\U00020B9Fb", 3, u"a\U00020B9F"},
    };
    for (const auto& c : cases) {
        const QString cut = cutToCp932Bytes(QString::fromUtf16(c.text), c.maxBytes);
        EXPECT_EQ(cut, QString::fromUtf16(c.kept))
            << QString::fromUtf16(c.text).toStdString() << " / " << c.maxBytes;
        EXPECT_LE(cp932Length(cut), std::max(0, c.maxBytes));
    }
}

// A character outside the code page (a snowman, an en dash from a web page, the wave dash that
// Linux input methods give for 〜) must not turn later answers into "not encoded". This test
// comes before the table below so that its characters are asked here for the first time.
TEST(Cp932, EachCharacterIsAnsweredAfreshAfterOneOutsideTheCodePage) {
    for (const char32_t outside : {char32_t(0x2603), char32_t(0x2013), char32_t(0x301C)})
        EXPECT_FALSE(cp932Encodes(outside)) << std::hex << uint(outside);
    // Hiragana, katakana, kanji, 髙 (IBM), 﨑 (IBM), the full-width blank, ～, 〒.
    for (const char32_t inside :
         {char32_t(u'い'), char32_t(u'カ'), char32_t(u'字'), char32_t(0x9AD9), char32_t(0xFA11),
          char32_t(0x3000), char32_t(0xFF5E), char32_t(0x3012)})
        EXPECT_TRUE(cp932Encodes(inside)) << std::hex << uint(inside);
    EXPECT_FALSE(cp932Encodes(0x2603)); // and the first answer stays
}

// What the code page has a code for, asked of the windows-31j converter: a build whose Qt lacks
// that converter fails here, instead of leaving every kanji to the fonts of the machine.
TEST(Cp932, EncodesWhatTheCodePageHas) {
    const struct {
        char32_t codePoint;
        bool encoded;
    } cases[] = {
        {u'A', true},     {0x0007, true}, // control characters pass through CP932
        {u'ｱ', true},     {u'あ', true},   {u'漢', true}, {0x3000, true}, // the full-width blank
        {0x2460, true},                                                   // ① (NEC)
        {0x9AD9, true},                                                   // 髙 (IBM)
        {0xFF5E, true},                                                   // ～
        {0x2015, true},                                                   // the horizontal bar
        {0x30FC, true},                                                   // the long vowel mark
        {0xE000, true},                                                   // the user-defined area
        {0x301C, false},                   // 〜 and − are JIS mappings, not Windows ones
        {0x2212, false},  {0x00E9, false}, // é
        {0x00A0, false},                   // the no-break space
        {0x20BB7, false},                  // 𠮷
        {0x1F363, false},                  // 🍣
        {0xD800, false},                   // a lone surrogate
    };
    for (const auto& c : cases)
        EXPECT_EQ(cp932Encodes(c.codePoint), c.encoded) << std::hex << uint(c.codePoint);
}

/*
 * Checks foldKana: texts in hiragana, katakana or half-width kana, with small kana or voicing
 * marks, fold to one writing, while other text stays as it is and distinct readings, blanks
 * included, stay distinct.
 */
#include "platform/text/kana_fold.h"
#include "tests/support/print_qstring.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using zemko::text::foldKana;

TEST(KanaFold, WritingsOfOneReadingFoldAlike) {
    // Each row: texts that must compare equal after folding.
    const std::vector<std::vector<const char16_t*>> groups = {
        {u"あいうえお", u"アイウエオ", u"ｱｲｳｴｵ"},
        {u"がっこう", u"ガッコウ", u"ｶﾞｯｺｳ", u"かつこう"},
        {u"ぱん", u"パン", u"ﾊﾟﾝ", u"ハン", u"ば\u3099ん"},
        {u"きゃべつ", u"キャベツ", u"ｷｬﾍﾞﾂ", u"キヤヘツ"},
        {u"ヴぁいおりん", u"ｳﾞｧｲｵﾘﾝ", u"ウアイオリン"},
        {u"らーめん", u"ラーメン", u"ﾗｰﾒﾝ"},
        {u"ヵヶゎ", u"カケワ"},
        {u"を", u"ヲ", u"ｦ"},
    };
    for (const auto& group : groups) {
        // Each group is checked against its first member's folding, so a group passes only if
        // every writing folds to one string.
        const QString first = foldKana(QString::fromUtf16(group.front()));
        for (const char16_t* other : group)
            EXPECT_EQ(foldKana(QString::fromUtf16(other)), first)
                << QString::fromUtf16(other).toStdString();
    }
}

TEST(KanaFold, OtherTextIsUnchanged) {
    for (const char16_t* text : {u"", u"株式会社 ABC-123", u"Ａｂｃ　１２", u"発注書"})
        EXPECT_EQ(foldKana(QString::fromUtf16(text)), QString::fromUtf16(text));
}

TEST(KanaFold, DistinctReadingsStayDistinct) {
    EXPECT_NE(foldKana(u"かき"), foldKana(u"かく"));
    EXPECT_NE(foldKana(u"あ"), foldKana(u"ア ")); // blanks are not dropped
    // Folding gives full-width katakana, drops the voicing mark and makes the small ッ full size.
    EXPECT_EQ(foldKana(u"ｶﾞｯｺｳ"), u"カツコウ"_s);
}

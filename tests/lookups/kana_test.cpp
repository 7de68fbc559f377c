/*
 * Checks the kana helpers against tables of exact input and output: GetKanaStr turns a hiragana
 * caption into full- and half-width katakana with a caller's fallback, GetKanaKey turns a JIS kana
 * keyboard key into the half-width kana it types, and the width helpers convert between hiragana,
 * katakana and half-width kana and build type-ahead keys.
 */
#include "lookups/common/kana_str.h"
#include "lookups/common/kana_width.h"
#include "lookups/yubin/kana_key.h"

#include <gtest/gtest.h>

using namespace zemko;
using namespace zemko::lookups;
using namespace Qt::Literals::StringLiterals;

// Each found case runs with both fallbacks, a space and an empty Value, so a kana in the table
// never depends on the fallback; ゑ keeps its own ヱ but shares ｴ with え.
TEST(GetKanaStr, ConvertsByTheFirstOccurrenceInTheTable) {
    struct Case {
        QString hira, kata, lokata;
    };
    const Case found[] = {
        {u"あ"_s, u"ア"_s, u"ｱ"_s},
        {u"の"_s, u"ノ"_s, u"ﾉ"_s},
        {u"ん"_s, u"ン"_s, u"ﾝ"_s},
        {u"を"_s, u"ヲ"_s, u"ｦ"_s},
        {u"い"_s, u"イ"_s, u"ｲ"_s},
        {u"う"_s, u"ウ"_s, u"ｳ"_s},
        {u"え"_s, u"エ"_s, u"ｴ"_s},
        {u"ゑ"_s, u"ヱ"_s, u"ｴ"_s},
        {u"や"_s, u"ヤ"_s, u"ﾔ"_s},
        {u"わ"_s, u"ワ"_s, u"ﾜ"_s},
        {u"ろ"_s, u"ロ"_s, u"ﾛ"_s},
        {u"も"_s, u"モ"_s, u"ﾓ"_s},
        // An empty caption stands at the first position.
        {QString(), u"ア"_s, u"ｱ"_s},
    };
    for (const Case& c : found) {
        SCOPED_TRACE(c.hira.toStdString());
        for (const Value& fallback : {Value(u" "_s), Value()}) {
            const KanaForms forms = GetKanaStr(c.hira, fallback);
            EXPECT_EQ(forms.kata, Value(c.kata));
            EXPECT_EQ(forms.lokata, Value(c.lokata));
        }
    }
    // Outside the table both outputs keep the component's fallback.
    for (const QString& hira : {u"ゐ"_s, u"　"_s, u"が"_s, u"ぱ"_s, u"ゃ"_s, u"っ"_s, u"ア"_s}) {
        SCOPED_TRACE(hira.toStdString());
        // A space fallback comes back in both outputs, and with an empty Value both stay empty.
        const KanaForms product = GetKanaStr(hira, u" "_s);
        EXPECT_EQ(product.kata, Value(u" "_s));
        EXPECT_EQ(product.lokata, Value(u" "_s));
        const KanaForms supplier = GetKanaStr(hira, Value());
        EXPECT_TRUE(supplier.kata.isEmpty());
        EXPECT_TRUE(supplier.lokata.isEmpty());
    }
}

// Letters give the same kana in either case (q and Q both ﾀ); a half-width kana typed directly
// passes through, while ｦ, the voiced marks, small ｧ and ｰ give an empty string.
TEST(GetKanaKey, GivesTheKanaOfTheJisKanaKeyboard) {
    const std::pair<QString, QString> cases[] = {
        {u"3"_s, u"ｱ"_s},
        {u"q"_s, u"ﾀ"_s},
        {u"Q"_s, u"ﾀ"_s},
        {u"\\"_s, u"ﾛ"_s},
        {u"-"_s, u"ﾎ"_s},
        {u"1"_s, u"ﾇ"_s},
        {u"0"_s, u"ﾜ"_s},
        {u"^"_s, u"ﾍ"_s},
        {u"g"_s, u"ｷ"_s},
        {u"G"_s, u"ｷ"_s},
        {u"]"_s, u"ﾑ"_s},
        {u"/"_s, u"ﾒ"_s},
        {u";"_s, u"ﾚ"_s},
        {u":"_s, u"ｹ"_s},
        {u"m"_s, u"ﾓ"_s},
        {u"y"_s, u"ﾝ"_s},
        // A kana typed in kana mode stands for itself.
        {u"ｶ"_s, u"ｶ"_s},
        {u"ﾝ"_s, u"ﾝ"_s},
        {u"ｱ"_s, u"ｱ"_s},
        // Everything else gives nothing.
        {u"ｦ"_s, QString()},
        {u"ﾞ"_s, QString()},
        {u"ﾟ"_s, QString()},
        {u"ｧ"_s, QString()},
        {u"ｰ"_s, QString()},
        {u"#"_s, QString()},
        {u"@"_s, QString()},
        {u"["_s, QString()},
        {u" "_s, QString()},
        {u"\r"_s, QString()},
        {u"あ"_s, QString()},
        {QString(), QString()},
    };
    for (const auto& [key, kana] : cases) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_EQ(GetKanaKey(key), kana);
    }
}

// A voiced kana becomes base plus mark, so ぎふけん (four characters) gives ｷﾞﾌｹﾝ (five); small kana
// stay small, ヶ becomes ｹ, and ゐ and ゑ become ｲ and ｴ.
TEST(KanaWidth, TypedReadingsBecomeTheHalfWidthKanaTheDictionaryStores) {
    const std::pair<QString, QString> cases[] = {
        {u"しぶや"_s, u"ｼﾌﾞﾔ"_s},
        {u"シブヤ"_s, u"ｼﾌﾞﾔ"_s},
        {u"ぎふけん"_s, u"ｷﾞﾌｹﾝ"_s},
        {u"ぱーく"_s, u"ﾊﾟｰｸ"_s},
        {u"きょうと"_s, u"ｷｮｳﾄ"_s},
        {u"ヴィラ・ヶ"_s, u"ｳﾞｨﾗ･ｹ"_s},
        {u"ゐゑをん"_s, u"ｲｴｦﾝ"_s},
        {u"ぁっゎ"_s, u"ｧｯﾜ"_s},
        // Half-width kana, letters, digits and kanji stay.
        {u"ｼﾌﾞﾔ1a渋谷%"_s, u"ｼﾌﾞﾔ1a渋谷%"_s},
        {QString(), QString()},
    };
    for (const auto& [typed, half] : cases) {
        SCOPED_TRACE(typed.toStdString());
        EXPECT_EQ(toHalfWidthKana(typed), half);
    }
    // Only the hiragana change: kanji and an already half-width ｶ stay.
    EXPECT_EQ(toKatakana(u"かねだ工業ｶ"_s), u"カネダ工業ｶ"_s);
}

// A half-width base and the ﾞ or ﾟ after it join into one hiragana: ﾀﾞ gives だ, ﾊﾟ gives ぱ; a mark
// with no base before it, as in ﾞｱ, stays.
TEST(KanaWidth, HiraganaOfKatakanaInEitherWidth) {
    const std::pair<QString, QString> cases[] = {
        {u"ヤマダ"_s, u"やまだ"_s},
        {u"ﾔﾏﾀﾞ"_s, u"やまだ"_s},
        {u"ﾊﾟｰｸ"_s, u"ぱーく"_s},
        {u"ｷｮｳﾄ"_s, u"きょうと"_s},
        {u"ﾜｵﾝ"_s, u"わおん"_s},
        {u"ｳﾞｨ"_s, u"ゔぃ"_s},
        {u"やまだ工業1a"_s, u"やまだ工業1a"_s},
        {u"ﾞｱ"_s, u"ﾞあ"_s},
        {QString(), QString()},
    };
    for (const auto& [typed, hiragana] : cases) {
        SCOPED_TRACE(typed.toStdString());
        EXPECT_EQ(toHiragana(typed), hiragana);
    }
}

// Marks are dropped and small kana made full size: ﾎﾟｯﾌﾟ loses both ﾟ and turns ｯ into ﾂ, giving
// ﾎﾂﾌ.
TEST(KanaWidth, TypeAheadKeysIgnoreVoicedMarksAndSmallKana) {
    const std::pair<QString, QString> cases[] = {
        {u"ｷﾞﾌｹﾝ"_s, u"ｷﾌｹﾝ"_s},  {u"ｸﾞﾝﾏｹﾝ"_s, u"ｸﾝﾏｹﾝ"_s},        {u"ﾎﾟｯﾌﾟ"_s, u"ﾎﾂﾌ"_s},
        {u"ｷｮｳﾄﾌ"_s, u"ｷﾖｳﾄﾌ"_s}, {u"ｧｨｩｪｫｬｭｮｯ"_s, u"ｱｲｳｴｵﾔﾕﾖﾂ"_s}, {u"ｱｲｳ"_s, u"ｱｲｳ"_s},
    };
    for (const auto& [reading, key] : cases) {
        SCOPED_TRACE(reading.toStdString());
        EXPECT_EQ(typeAheadKey(reading), key);
    }
}

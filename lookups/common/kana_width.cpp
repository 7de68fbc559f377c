/*
 * Converts typed kana between hiragana, full-width katakana and half-width katakana, and reduces
 * half-width readings to type-ahead keys. Hiragana and katakana differ by one fixed code offset,
 * so hiragana are shifted to katakana and back by adding or subtracting it. The halfWidthForms
 * table, indexed by a katakana's distance from ァ, maps full-width to half-width directly and is
 * searched linearly for the reverse. Each function is a single pass over its input with no shared
 * state.
 */
#include "lookups/common/kana_width.h"

#include <algorithm>
#include <array>

using namespace Qt::Literals::StringLiterals;

namespace zemko::lookups {

namespace {

constexpr char16_t FirstKatakana = u'ァ'; // U+30A1
constexpr char16_t LastKatakana = u'ヶ';  // U+30F6
constexpr char16_t FirstHiragana = u'ぁ'; // U+3041
constexpr char16_t LastHiragana = u'ゖ';  // U+3096
// Both runs keep the same order, so adding this offset to a hiragana in range gives its katakana:
// ぁ U+3041 plus 0x60 is ァ U+30A1.
constexpr char16_t HiraganaToKatakana = FirstKatakana - FirstHiragana;

// The half-width forms of ァ (U+30A1) to ヶ (U+30F6), in code order.
constexpr std::array<const char16_t*, LastKatakana - FirstKatakana + 1> halfWidthForms = {
    u"ｧ",  u"ｱ",  u"ｨ",  u"ｲ",  u"ｩ",  u"ｳ",  u"ｪ",  u"ｴ",  u"ｫ",  u"ｵ",  u"ｶ",  u"ｶﾞ", u"ｷ",
    u"ｷﾞ", u"ｸ",  u"ｸﾞ", u"ｹ",  u"ｹﾞ", u"ｺ",  u"ｺﾞ", u"ｻ",  u"ｻﾞ", u"ｼ",  u"ｼﾞ", u"ｽ",  u"ｽﾞ",
    u"ｾ",  u"ｾﾞ", u"ｿ",  u"ｿﾞ", u"ﾀ",  u"ﾀﾞ", u"ﾁ",  u"ﾁﾞ", u"ｯ",  u"ﾂ",  u"ﾂﾞ", u"ﾃ",  u"ﾃﾞ",
    u"ﾄ",  u"ﾄﾞ", u"ﾅ",  u"ﾆ",  u"ﾇ",  u"ﾈ",  u"ﾉ",  u"ﾊ",  u"ﾊﾞ", u"ﾊﾟ", u"ﾋ",  u"ﾋﾞ", u"ﾋﾟ",
    u"ﾌ",  u"ﾌﾞ", u"ﾌﾟ", u"ﾍ",  u"ﾍﾞ", u"ﾍﾟ", u"ﾎ",  u"ﾎﾞ", u"ﾎﾟ", u"ﾏ",  u"ﾐ",  u"ﾑ",  u"ﾒ",
    u"ﾓ",  u"ｬ",  u"ﾔ",  u"ｭ",  u"ﾕ",  u"ｮ",  u"ﾖ",  u"ﾗ",  u"ﾘ",  u"ﾙ",  u"ﾚ",  u"ﾛ",  u"ﾜ",
    u"ﾜ",  u"ｲ",  u"ｴ",  u"ｦ",  u"ﾝ",  u"ｳﾞ", u"ｶ",  u"ｹ",
};

// Anything outside ぁ to ゖ, katakana included, passes through unchanged, so mixed text is safe to
// feed in.
char16_t katakanaOf(char16_t c) {
    return c >= FirstHiragana && c <= LastHiragana ? char16_t(c + HiraganaToKatakana) : c;
}

} // namespace

QString toHalfWidthKana(QStringView text) {
    QString out;
    // Each input character yields at most two, a voiced kana becoming its base plus ﾞ or ﾟ, so
    // twice the size needs no regrowth.
    out.reserve(text.size() * 2);
    for (const QChar ch : text) {
        // Hiragana are shifted to katakana first so one table serves both: が becomes ガ U+30AC,
        // index 11, giving ｶﾞ.
        const char16_t c = katakanaOf(ch.unicode());
        if (c >= FirstKatakana && c <= LastKatakana)
            out += QStringView(halfWidthForms[c - FirstKatakana]);
        else if (c == u'ー')
            out += u'ｰ';
        else if (c == u'・')
            out += u'･';
        else if (c == u'゛')
            out += u'ﾞ';
        else if (c == u'゜')
            out += u'ﾟ';
        else
            out += ch;
    }
    return out;
}

QString toKatakana(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text)
        out += QChar(katakanaOf(ch.unicode()));
    return out;
}

QString toHiragana(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t c = text[i].unicode();
        // A half-width kana, with its sound mark when one follows: the full-width katakana whose
        // half-width form it is (the longer form first, so ｶﾞ is ガ and not カ).
        for (int take = i + 1 < text.size() ? 2 : 1; take >= 1; --take) {
            const QStringView half = text.mid(i, take);
            // The search returns the first matching index, so a form shared by two katakana
            // resolves to the lower code: ｶ gives カ rather than ヵ, and ﾜ gives ヮ, which the next
            // step turns into ワ.
            const auto it = std::find_if(halfWidthForms.begin(), halfWidthForms.end(),
                                         [&](const char16_t* form) { return half == form; });
            if (it != halfWidthForms.end()) {
                c = char16_t(FirstKatakana + (it - halfWidthForms.begin()));
                if (c == u'ヮ') // ﾜ is the half-width form of ヮ and of ワ; it is ワ
                    c = u'ワ';
                // Skips the sound mark just consumed: for ｶﾞ at i, take is 2, so the outer loop
                // resumes after ﾞ.
                i += take - 1;
                break;
            }
        }
        if (c == u'ｰ')
            c = u'ー';
        // Katakana, typed or found in the table, shift down by the same offset: ガ U+30AC becomes が
        // U+304C.
        if (c >= FirstKatakana && c <= LastKatakana && c - HiraganaToKatakana <= LastHiragana)
            c = char16_t(c - HiraganaToKatakana);
        out += QChar(c);
    }
    return out;
}

QString typeAheadKey(QStringView halfWidth) {
    static const QString small = u"ｧｨｩｪｫｬｭｮｯ"_s;
    static const QString large = u"ｱｲｳｴｵﾔﾕﾖﾂ"_s;
    QString out;
    out.reserve(halfWidth.size());
    for (const QChar c : halfWidth) {
        if (c == u'ﾞ' || c == u'ﾟ')
            continue;
        // small and large are parallel, so a small kana at index i becomes large[i]: ｶﾞｯｺｳ keys as
        // ｶﾂｺｳ, with ﾞ dropped and ｯ, at index 8, becoming ﾂ.
        const qsizetype i = small.indexOf(c);
        out += i < 0 ? c : large[i];
    }
    return out;
}

} // namespace zemko::lookups

#include "kana_fold.h"

#include <array>

namespace zemko::text {

namespace {

// Half-width katakana U+FF61..U+FF9D in their full-width forms; the two sound marks U+FF9E and
// U+FF9F are dropped by the fold and need no entry.
constexpr char16_t halfWidthToFull[] =
    u"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソ"
    u"タチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン";

// The fold of every character in the full-width katakana block U+30A0..U+30FF: voiced and
// semi-voiced letters to their plain letter, small letters to their full-size letter.
constexpr std::array<char16_t, 0x60> makeKatakanaTable() {
    std::array<char16_t, 0x60> table{};
    for (char16_t c = 0; c < 0x60; ++c)
        table[c] = static_cast<char16_t>(0x30A0 + c);
    const auto map = [&table](const char16_t* from, const char16_t* to) {
        for (; *from != 0; ++from, ++to)
            table[*from - 0x30A0] = *to;
    };
    map(u"ガギグゲゴザジズゼゾダヂヅデドバビブベボパピプペポヴヷヸヹヺヾ",
        u"カキクケコサシスセソタチツテトハヒフヘホハヒフヘホウワヰヱヲヽ");
    map(u"ァィゥェォッャュョヮヵヶ", u"アイウエオツヤユヨワカケ");
    return table;
}

constexpr auto katakanaTable = makeKatakanaTable();

// Small katakana for Ainu (U+31F0..U+31FF) and their full-size letters.
constexpr char16_t smallExtensionToFull[] = u"クシストヌハヒフヘホムラリルレロ";

bool isSoundMark(char16_t c) {
    return c == 0x3099 || c == 0x309A || c == 0x309B || c == 0x309C || c == 0xFF9E || c == 0xFF9F;
}

} // namespace

QString foldKana(QStringView text) {
    QString folded;
    folded.reserve(text.size());
    for (const QChar qc : text) {
        char16_t c = qc.unicode();
        if (isSoundMark(c))
            continue;
        if (c >= 0xFF61 && c <= 0xFF9D)
            c = halfWidthToFull[c - 0xFF61];
        else if ((c >= 0x3041 && c <= 0x3096) || c == 0x309D || c == 0x309E)
            c = static_cast<char16_t>(c + 0x60); // hiragana to katakana
        else if (c >= 0x31F0 && c <= 0x31FF)
            c = smallExtensionToFull[c - 0x31F0];
        if (c >= 0x30A0 && c <= 0x30FF)
            c = katakanaTable[c - 0x30A0];
        folded.append(QChar(c));
    }
    return folded;
}

} // namespace zemko::text

#pragma once

#include <QString>
#include <QStringView>

namespace zemko::text {

// Folds a text to one form for kana-insensitive comparisons (searches and lookups), so that
// がっこう, ガッコウ, ｶﾞｯｺｳ and かつこう all fold to カツコウ:
// - hiragana and half-width katakana become full-width katakana (ゔ → ヴ, ｦ → ヲ);
// - voiced and semi-voiced letters lose their mark (ガ → カ, パ → ハ, ヴ → ウ), and the sound
//   marks themselves (゛ ゜ ﾞ ﾟ and the combining U+3099/U+309A) are dropped;
// - small kana become their full-size letter (ァ → ア, ッ → ツ, ャ → ヤ, ヮ → ワ, ヵ → カ);
// - the long vowel mark (ー, ｰ) is kept as ー; ゐ/ゑ stay ヰ/ヱ.
// Everything else (kanji, Latin letters, digits, blanks) passes through unchanged. The folded
// text is for comparing only, never for showing or storing.
QString foldKana(QStringView text);

} // namespace zemko::text

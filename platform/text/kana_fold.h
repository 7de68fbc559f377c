#pragma once

#include <QString>
#include <QStringView>

namespace zemko::text {

// Folds a text to one form for kana-insensitive comparisons (searches and lookups):
// - half-width katakana become full-width, with a following half-width sound mark (ﾞ ﾟ) joined
//   to its letter first (ｶﾞ → ガ);
// - hiragana become katakana (ゔ → ヴ as well);
// - voiced and semi-voiced letters lose their mark (ガ → カ, パ → ハ, ヴ → ウ), and free-standing
//   sound marks (゛゜ﾞﾟ and the combining U+3099/U+309A) are dropped;
// - small kana become their full-size letter (ァ → ア, ッ → ツ, ャ → ヤ, ヮ → ワ, ヵ → カ, ヶ →
// ケ);
// - the long vowel mark (ー, ｰ) is kept as ー.
// Everything else (kanji, Latin letters, digits, spaces) passes through unchanged, so two texts
// that differ only in how their kana were typed fold to the same text.
QString foldKana(QStringView text);

} // namespace zemko::text

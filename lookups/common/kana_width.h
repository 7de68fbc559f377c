#pragma once

#include <QString>
#include <QStringView>

namespace zemko::lookups {

// The half-width katakana of a typed reading: hiragana and full-width katakana become the
// half-width forms the dictionary stores (voiced kana as the base kana followed by ﾞ or ﾟ, the
// long vowel mark as ｰ); every other character stays as it is.
QString toHalfWidthKana(QStringView text);

// The full-width katakana of a typed reading: hiragana become katakana; every other character
// stays as it is.
QString toKatakana(QStringView text);

// The hiragana of a typed reading: full-width and half-width katakana become hiragana (a
// half-width kana followed by ﾞ or ﾟ as one voiced letter); katakana without a hiragana form
// (ヷ, ヴ's neighbours) and every other character stay as they are.
QString toHiragana(QStringView text);

// A half-width reading as the type-ahead compares it: without ﾞ and ﾟ, and with small kana
// taken as large, so that a reading can be reached by the keys of the kana keyboard alone.
QString typeAheadKey(QStringView halfWidth);

} // namespace zemko::lookups

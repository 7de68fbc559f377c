#pragma once

#include <QString>
#include <QStringView>

namespace zemko::lookups {

// GetKanaKey: the half-width katakana that a typed key stands for on the JIS kana keyboard, for
// the type-ahead of the postal lookup's combo boxes. A half-width kana ｱ to ﾝ stands for itself
// (a key typed in kana mode); a key of the kana keyboard's layout (digits, letters of either
// case, - ^ ; : ] , . / and the backslash) gives the kana printed on it; anything else gives "".
// Only the first character of `typed` counts.
QString GetKanaKey(QStringView typed);

} // namespace zemko::lookups

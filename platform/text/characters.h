#pragma once

#include <QString>
#include <QStringView>

namespace zemko::text {

// The first `count` characters of the text. A character is a code point: one outside the Basic
// Multilingual Plane (a surrogate pair in UTF-16) counts as one and is never split. A count of 0
// or less gives an empty text.
QString leftCharacters(QStringView text, int count);

} // namespace zemko::text

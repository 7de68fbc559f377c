#pragma once

#include <QString>
#include <QStringView>

namespace zemko::text {

// The first `count` characters of the text. A character is a code point: one outside the Basic
// Multilingual Plane (a surrogate pair in UTF-16) counts as one and is never split. A count of 0
// or less gives an empty text.
QString leftCharacters(QStringView text, int count);

// What the user typed as a notice quotes it: in 「」, at most a line's worth of it. A longer text
// (a whole page pasted into one box) is cut after QuotedLength characters, and so is a text of
// several lines after its first, with "…" where it was cut; the notice stays narrower than the
// screen, its button within reach.
inline constexpr int QuotedLength = 30;
QString quotedInput(QStringView typed);

} // namespace zemko::text

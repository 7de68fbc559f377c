#pragma once

// One table for every editor with a byte limit (text boxes, combo boxes, grid cell editors, the
// multi-line box): a stored text already over the limit (from the older version's database, or
// written by another program) stays whole whatever is typed, composed or pasted into it, at its
// start, in its middle or at its end; only what is being put in is cut to the room the limit
// leaves, all of it when there is none.

#include "tests/support/user_input.h"

#include <QString>

namespace zemko::test {

using namespace Qt::Literals::StringLiterals;

// The limit of every editor of the table, in CP932 bytes.
inline constexpr int OverLimitBytes = 10;

struct OverLimitCase {
    QString stored;
    int from; // the cursor, or the start of the selection
    int to;   // the end of the selection; `from` when nothing is selected
    QString put;
    QString kept;
};

inline const OverLimitCase overLimitCases[] = {
    // 14 bytes stored: no room, whatever goes in and wherever.
    {u"ABCDEFGHIJKLMN"_s, 0, 0, u"x"_s, u"ABCDEFGHIJKLMN"_s},
    {u"ABCDEFGHIJKLMN"_s, 4, 4, u"x"_s, u"ABCDEFGHIJKLMN"_s},
    {u"ABCDEFGHIJKLMN"_s, 8, 8, u"x"_s, u"ABCDEFGHIJKLMN"_s},
    {u"ABCDEFGHIJKLMN"_s, 14, 14, u"x"_s, u"ABCDEFGHIJKLMN"_s},
    {u"ABCDEFGHIJKLMN"_s, 4, 4, u"あいう"_s, u"ABCDEFGHIJKLMN"_s},
    // Over a selection too: what was selected stays when nothing can take its place.
    {u"ABCDEFGHIJKLMN"_s, 4, 6, u"x"_s, u"ABCDEFGHIJKLMN"_s},
    // Stored in kanji, 20 bytes.
    {u"あいうえおかきくけこ"_s, 5, 5, u"x"_s, u"あいうえおかきくけこ"_s},
    // Room for part of what goes in: that part, wherever it goes.
    {u"ABCDEFGH"_s, 0, 0, u"xyz"_s, u"xyABCDEFGH"_s},
    {u"ABCDEFGH"_s, 4, 4, u"xyz"_s, u"ABCDxyEFGH"_s},
    {u"ABCDEFGH"_s, 8, 8, u"xyz"_s, u"ABCDEFGHxy"_s},
    {u"ABCDEFGHI"_s, 4, 4, u"あ"_s, u"ABCDEFGHI"_s},        // one byte left: あ needs two
    {u"ABCDEFGHIJKLMN"_s, 2, 10, u"xyz"_s, u"ABxyzKLMN"_s}, // the selection frees the room
};

} // namespace zemko::test

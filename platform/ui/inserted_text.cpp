/*
 * Finds what an edit inserted by trimming the text's common start and end, and swaps that part for
 * other text while moving the cursor with it.
 */
#include "platform/ui/inserted_text.h"

#include <algorithm>

namespace zemko::ui {

Insertion insertionBetween(QStringView before, QStringView after) {
    const qsizetype most = std::min(before.size(), after.size());
    qsizetype start = 0;
    while (start < most && before[start] == after[start])
        ++start;
    // Step back so a pair whose high halves match is not split: the whole pair counts as inserted.
    if (start > 0 && after[start - 1].isHighSurrogate())
        --start;
    qsizetype end = 0;
    // The end is capped by what the start left, so the two never overlap: "aa" to "aaa" gives
    // start 2, end 0, part [2,3), replaced 0.
    while (end < most - start && before[before.size() - 1 - end] == after[after.size() - 1 - end])
        ++end;
    if (end > 0 && after[after.size() - end].isLowSurrogate())
        --end;
    return {start, after.size() - end, before.size() - end - start};
}

void replaceInserted(QString& text, int& cursor, Insertion& insertion, const QString& kept) {
    const qsizetype removed = insertion.size() - kept.size();
    text.replace(insertion.from, insertion.size(), kept);
    // A cursor past the part shifts by the units removed.
    if (cursor >= insertion.to)
        cursor -= int(removed);
    else if (cursor > insertion.from)
        cursor = int(std::min<qsizetype>(cursor, insertion.from + kept.size()));
    insertion.to = insertion.from + kept.size();
}

bool isLineBreak(QChar c) {
    return c == u'\n' || c == u'\r';
}

void dropEndLineBreaks(QString& text, int& cursor, Insertion& insertion) {
    qsizetype first = insertion.from;
    qsizetype last = insertion.to;
    while (first < last && isLineBreak(text[first]))
        ++first;
    while (last > first && isLineBreak(text[last - 1]))
        --last;
    if (first == insertion.from && last == insertion.to)
        return;
    replaceInserted(text, cursor, insertion, text.sliced(first, last - first));
}

} // namespace zemko::ui

/*
 * Quotes typed text for notices: leftCharacters counts code points without splitting a surrogate
 * pair, and quotedInput applies it to the first line only, inside 「」.
 */
#include "platform/text/characters.h"

namespace zemko::text {

QString leftCharacters(QStringView text, int count) {
    qsizetype end = 0;
    for (int n = 0; n < count && end < text.size(); ++n) {
        // A high surrogate not followed by a low one counts as a character of its own.
        const bool pair =
            text[end].isHighSurrogate() && end + 1 < text.size() && text[end + 1].isLowSurrogate();
        end += pair ? 2 : 1;
    }
    return text.first(end).toString();
}

QString quotedInput(QStringView typed) {
    qsizetype lineEnd = 0;
    while (lineEnd < typed.size() && typed[lineEnd] != u'\n' && typed[lineEnd] != u'\r')
        ++lineEnd;
    const QStringView line = typed.first(lineEnd);
    QString shown = leftCharacters(line, QuotedLength);
    // Compared in UTF-16 units with the whole input, so any dropped line or character adds "…":
    // "abc\ndef" gives 「abc…」.
    if (shown.size() < typed.size())
        shown += u'…';
    return u'「' + shown + u'」';
}

} // namespace zemko::text

#pragma once

#include <QString>
#include <QStringView>

namespace zemko::order {

// The text without the half-width blanks (U+0020) at either end. A full-width blank (U+3000)
// or a tab is not such a blank and stays.
inline QString trimBlanks(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    return text.sliced(begin, end - begin).toString();
}

} // namespace zemko::order

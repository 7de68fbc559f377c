/*
 * Builds LIKE patterns, SQL condition texts and name keys, folding only ASCII letter case.
 */
#include "text_match.h"

using namespace Qt::Literals::StringLiterals;

namespace zemko::db {

QString escapeLike(QStringView text) {
    QString out;
    out.reserve(text.size() + 4);
    for (QChar c : text) {
        if (c == u'%' || c == u'_' || c == u'\\')
            out += u'\\';
        out += c;
    }
    return out;
}

QString containsPattern(QStringView text) {
    return u'%' + escapeLike(text) + u'%';
}
QString beginsWithPattern(QStringView text) {
    return escapeLike(text) + u'%';
}

QString containsCondition(QStringView column) {
    return u"instr(lower("_s + column.toString() + u"), lower(?)) > 0"_s;
}

QString nameEquals(QStringView column) {
    return column.toString() + u" = ? COLLATE " + QString::fromUtf16(NameCollation);
}

QString nameKey(QStringView name) {
    QString key = name.toString();
    for (QChar& c : key) {
        // Only A to Z are lowered: "Bolt" gives "bolt", while a full-width letter stays as it is.
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return key;
}

} // namespace zemko::db

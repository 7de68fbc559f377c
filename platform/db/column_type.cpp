/*
 * Maps a column's declared SQL type text to a ColumnType by prefix and substring tests, and gives
 * back the declaration text that addColumn writes for a given type.
 */
#include "column_type.h"

using namespace Qt::Literals::StringLiterals;

namespace zemko::db {

ColumnType columnTypeFromDeclared(QStringView declared) {
    // Case and surrounding spaces are ignored, so " varchar(20) " becomes "VARCHAR(20)" and is
    // Text through the CHAR test.
    const QString t = declared.trimmed().toString().toUpper();
    if (t.startsWith(u"CURRENCY") || t.startsWith(u"MONEY"))
        return ColumnType::Currency;
    if (t.startsWith(u"DATE"))
        return ColumnType::DateTime;
    if (t.startsWith(u"BOOL") || t == u"BIT" || t == u"YESNO")
        return ColumnType::Boolean;
    if (t.startsWith(u"DOUBLE") || t.startsWith(u"REAL") || t.startsWith(u"FLOAT") ||
        t.startsWith(u"SINGLE"))
        return ColumnType::Double;
    // A substring test, so BIGINT and SMALLINT are Integer too.
    if (t.contains(u"INT") || t == u"BYTE" || t == u"LONG" || t == u"COUNTER")
        return ColumnType::Integer;
    if (t.startsWith(u"TEXT") || t.contains(u"CHAR") || t.startsWith(u"MEMO") ||
        t.startsWith(u"CLOB"))
        return ColumnType::Text;
    return ColumnType::Other;
}

QString declaredName(ColumnType type) {
    switch (type) {
    case ColumnType::Text:
        return u"TEXT"_s;
    case ColumnType::Integer:
        return u"INTEGER"_s;
    case ColumnType::Double:
        return u"DOUBLE"_s;
    case ColumnType::Currency:
        return u"CURRENCY"_s;
    case ColumnType::DateTime:
        return u"DATETIME"_s;
    case ColumnType::Boolean:
        return u"BOOLEAN"_s;
    case ColumnType::Other:
        break;
    }
    // Other has no declaration, and the empty text makes addColumn refuse the type.
    return {};
}

} // namespace zemko::db

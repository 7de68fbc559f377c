/*
 * Copies the rows of an old table into the current one, field by field. columnsOf and readable
 * decide whether the old table can be read at all. copiedFields then keeps only the fields that
 * both the old query and the current table have, each with the current column's null rule and
 * type. Each old row is written either by writeRow, which builds assignments per row, or by a
 * RowWriter, which prepares one insert and one update once and hands a row holding a refused Null
 * to writeRow. A database error turns into Refused while a transaction is open, and is thrown on
 * otherwise.
 */
#include "settings/logic/old_row_copy.h"

#include "platform/db/error.h"

#include <algorithm>

namespace zemko::settings::conversion {

using namespace Qt::Literals::StringLiterals;
using zemko::Value;
using zemko::db::Database;

QHash<QString, zemko::db::ColumnInfo> columnsOf(Database& db, const QString& table) {
    QHash<QString, zemko::db::ColumnInfo> result;
    if (!db.hasTable(table))
        return result;
    for (const zemko::db::ColumnInfo& c : db.columns(table))
        result.insert(c.name.toLower(), c);
    return result;
}

bool readable(const QHash<QString, zemko::db::ColumnInfo>& oldColumns, const QStringList& order) {
    // A missing table gives an empty map, and that counts as unreadable even for an empty order,
    // which all_of alone would accept.
    if (oldColumns.isEmpty())
        return false;
    return std::all_of(order.begin(), order.end(),
                       [&](const QString& f) { return oldColumns.contains(f.toLower()); });
}

QList<CopiedField> copiedFields(const QStringList& fields, const zemko::db::Query& oldRows,
                                const QHash<QString, zemko::db::ColumnInfo>& current) {
    QList<CopiedField> result;
    for (const QString& f : fields) {
        const int index = oldRows.columnIndex(f);
        const auto it = current.find(f.toLower());
        // A field is copied only when the old query has a column of that name and the current
        // table has one too; a field dropped from the current table is passed over.
        if (index >= 0 && it != current.end())
            result.append({f, index, it->notNull, it->type});
    }
    return result;
}

zemko::db::Assignments assignmentsOf(const zemko::db::Query& oldRow,
                                     const QList<CopiedField>& fields) {
    zemko::db::Assignments values;
    for (const CopiedField& f : fields) {
        Value v = oldRow.value(f.oldIndex);
        // Leaving the field out keeps a Null from reaching a column that refuses it: an insert
        // then gives the column its default, and an update leaves its current value.
        if (v.isNothing() && f.notNull)
            continue;
        values.append({f.name, v});
    }
    return values;
}

Written writeRow(Database& data, const QString& table, const Value& rowId,
                 const zemko::db::Assignments& values) {
    if (values.isEmpty())
        return Written::Nothing;
    try {
        if (rowId.isNothing()) {
            data.insertRow(table, values);
            return Written::Added;
        }
        data.updateRows(table, values, u"rowid = ?"_s, {rowId});
        return Written::Changed;
    } catch (const zemko::db::Error&) {
        // inTransaction is false when no transaction was open or the error ended it, and then the
        // error is passed on; otherwise only this row is refused.
        if (!data.inTransaction())
            throw;
        return Written::Refused;
    }
}

RowWriter::RowWriter(Database& data, const QString& table, const QList<CopiedField>& fields)
    : m_data(data), m_table(table), m_fields(fields) {
    // No statements are prepared for an empty field list, and write returns Nothing before it uses
    // m_insert or m_update.
    if (fields.isEmpty())
        return;
    QStringList names;
    QStringList marks;
    QStringList sets;
    for (const CopiedField& f : fields) {
        names << Database::quoteIdentifier(f.name);
        marks << u"?"_s;
        sets << Database::quoteIdentifier(f.name) + u" = ?"_s;
    }
    const QString t = Database::quoteIdentifier(table);
    m_insert.emplace(data.prepare(u"INSERT INTO "_s + t + u" ("_s + names.join(u", "_s) +
                                  u") VALUES ("_s + marks.join(u", "_s) + u')'));
    // The rowid parameter comes last, after one value per field, which is the order write appends
    // them in.
    m_update.emplace(
        data.prepare(u"UPDATE "_s + t + u" SET "_s + sets.join(u", "_s) + u" WHERE rowid = ?"_s));
}

Written RowWriter::write(const Value& rowId, const zemko::db::Query& oldRow) {
    if (m_fields.isEmpty())
        return Written::Nothing;
    zemko::db::Params values;
    values.reserve(m_fields.size() + 1);
    for (const CopiedField& f : m_fields) {
        const Value v = oldRow.value(f.oldIndex);
        // One refused Null sends the whole row to writeRow, whose statement leaves out only the
        // fields whose value is missing.
        if (v.isNothing() && f.notNull)
            return writeRow(m_data, m_table, rowId, assignmentsOf(oldRow, m_fields));
        values << Database::toColumnType(v, f.type);
    }
    try {
        if (rowId.isNothing())
            return m_insert->execute(values) > 0 ? Written::Added : Written::Refused;
        values << rowId;
        m_update->execute(values);
        return Written::Changed;
    } catch (const zemko::db::Error&) {
        if (!m_data.inTransaction())
            throw;
        return Written::Refused;
    }
}

} // namespace zemko::settings::conversion

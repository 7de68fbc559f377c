#pragma once

// Copying the rows of an old table into the current one: which fields pass, and writing a row
// over a current row or as a new one.

#include "platform/db/database.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace zemko::settings::conversion {

// The columns of a table by lower-case name; empty when the table does not exist.
QHash<QString, zemko::db::ColumnInfo> columnsOf(zemko::db::Database& db, const QString& table);

// An old table can be read when it exists with every field of its reading order.
bool readable(const QHash<QString, zemko::db::ColumnInfo>& oldColumns, const QStringList& order);

// A field copied from the old row: the old table has it and the current table takes it.
struct CopiedField {
    QString name;
    int oldIndex;
    bool notNull; // the current column refuses Null: a Null old value is passed over
    zemko::db::ColumnType type;
};

QList<CopiedField> copiedFields(const QStringList& fields, const zemko::db::Query& oldRows,
                                const QHash<QString, zemko::db::ColumnInfo>& current);

zemko::db::Assignments assignmentsOf(const zemko::db::Query& oldRow,
                                     const QList<CopiedField>& fields);

// What became of one old row.
enum class Written { Nothing, Added, Changed, Refused };

// Writes one row over the current row (or adds it when rowId is Empty). A row the database
// refuses is not written; a failure that ended the run's transaction is passed on.
Written writeRow(zemko::db::Database& data, const QString& table, const zemko::Value& rowId,
                 const zemko::db::Assignments& values);

// Writes the rows of one keyed step with statements prepared once: a bulk copy spends most of
// its time preparing statements otherwise. A row that holds Null for a column refusing Null
// takes the general way, which leaves that field out.
class RowWriter {
public:
    RowWriter(zemko::db::Database& data, const QString& table, const QList<CopiedField>& fields);

    // Added is decided by the insert's own change count, never by the connection's last rowid:
    // a new row may get the rowid of the connection's previous insert into another table.
    Written write(const zemko::Value& rowId, const zemko::db::Query& oldRow);

private:
    zemko::db::Database& m_data;
    QString m_table;
    QList<CopiedField> m_fields;
    std::optional<zemko::db::Statement> m_insert;
    std::optional<zemko::db::Statement> m_update;
};

} // namespace zemko::settings::conversion

#pragma once

#include "platform/db/database.h"
#include "platform/db/value.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace zemko::report {

// The rows that a report prints: every row of one table, in the table's own (rowid) order.
// The report opens it when its run starts, after the report-start event, so that event may
// still choose the database and the table.
class DataSource {
public:
    // Either an open database (copies share the connection) or the path of one, which is
    // opened read-only for the run.
    void setDatabase(const zemko::db::Database& database);
    void setDatabasePath(const QString& path);
    void setTable(const QString& table) { m_table = table; }
    QString table() const { return m_table; }
    QString databasePath() const;
    // Without a table the report has no rows.
    bool hasTable() const { return !m_table.isEmpty(); }

    // Reads the rows; a missing database, table or column is an Error (zemko::db::Error
    // passes through as it is).
    void open();
    bool isOpen() const { return m_open; }
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    // The current row, from 0; rowCount() once it has gone past the last row.
    int position() const { return m_position; }
    // True once the data source has gone past its last row (at once for an empty table).
    bool eof() const { return m_position >= rowCount(); }
    void moveNext();

    QStringList columns() const { return m_columns; }
    bool hasColumn(QStringView column) const { return columnIndex(column) >= 0; }
    // The current row's value of a column (letter case ignored); Empty past the last row. An
    // unknown column is an Error.
    zemko::Value value(QStringView column) const;

private:
    int columnIndex(QStringView column) const;

    std::optional<zemko::db::Database> m_database;
    QString m_path;
    QString m_table;
    bool m_open = false;
    QStringList m_columns;
    QList<QList<zemko::Value>> m_rows;
    int m_position = 0;
};

} // namespace zemko::report

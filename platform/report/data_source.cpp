/*
 * Copies one whole table into memory at open(), then walks that copy row by row. setDatabase and
 * setDatabasePath each clear what the other set, so open() uses the last one chosen. moveNext and
 * value read only from m_rows at m_position, never from the database again.
 */
#include "platform/report/data_source.h"

#include "platform/report/error.h"

namespace zemko::report {

void DataSource::setDatabase(const zemko::db::Database& database) {
    m_database = database;
    m_path.clear();
}

void DataSource::setDatabasePath(const QString& path) {
    m_database.reset();
    m_path = path;
}

QString DataSource::databasePath() const {
    return m_database ? m_database->path() : m_path;
}

void DataSource::open() {
    // Everything is reset first, so an open that throws leaves isOpen() false and no rows or
    // columns from an earlier run.
    m_open = false;
    m_columns.clear();
    m_rows.clear();
    m_position = 0;
    // No table still counts as open, with zero rows, so eof() is true at once.
    if (m_table.isEmpty()) {
        m_open = true;
        return;
    }
    zemko::db::Database db;
    if (m_database) {
        db = *m_database;
    } else {
        if (m_path.isEmpty())
            throw Error(u"データソースのデータベースが指定されていません: " + m_table);
        db = zemko::db::Database::openReadOnly(m_path);
    }
    if (!db.isOpen())
        throw Error(u"データソースのデータベースが開かれていません: " + m_table);
    if (!db.hasTable(m_table))
        throw Error(db.path() + u": テーブル " + m_table + u" がありません。");

    // The quoted name stays one identifier even with blanks or quotes in it; ordering by rowid
    // gives the table's own rowid order.
    zemko::db::Query q = db.query(
        u"SELECT * FROM " + zemko::db::Database::quoteIdentifier(m_table) + u" ORDER BY rowid");
    for (int i = 0; i < q.columnCount(); ++i)
        m_columns.append(q.columnName(i));
    while (q.next()) {
        QList<zemko::Value> row;
        row.reserve(m_columns.size());
        for (int i = 0; i < m_columns.size(); ++i)
            row.append(q.value(i));
        m_rows.append(std::move(row));
    }
    m_open = true;
}

void DataSource::moveNext() {
    if (!eof())
        ++m_position;
}

int DataSource::columnIndex(QStringView column) const {
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].compare(column, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

zemko::Value DataSource::value(QStringView column) const {
    const int index = columnIndex(column);
    if (index < 0)
        throw Error(m_table + u": 列 " + column.toString() + u" がありません。");
    // The column check comes before the eof check, so an unknown column is an Error even past the
    // last row.
    if (eof())
        return {};
    return m_rows[m_position][index];
}

} // namespace zemko::report

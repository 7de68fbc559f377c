/*
 * Builds one INSERT statement for a fixed table and column list, looks up each column's declared
 * type and prepares the statement once; insert then coerces each row's values to those types and
 * runs that same statement.
 */
#include "row_inserter.h"

#include "sqlite_support.h"

using namespace Qt::Literals::StringLiterals;

namespace zemko::db {

RowInserter::RowInserter(Database& db, const QString& table, const QStringList& columns) {
    if (columns.isEmpty())
        throw Error(u"列が指定されていません: "_s + table);
    m_sql = u"INSERT INTO " + Database::quoteIdentifier(table) + u" (";
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (i)
            m_sql += u", ";
        m_sql += Database::quoteIdentifier(columns[i]);
        m_types << db.columnType(table, columns[i]);
    }
    m_sql += u") VALUES (?";
    // For three columns the text ends "VALUES (?, ?, ?)": the first placeholder is written above,
    // and this loop adds the other two.
    for (qsizetype i = 1; i < columns.size(); ++i)
        m_sql += u", ?";
    m_sql += u')';
    m_statement = std::make_unique<Statement>(db.prepare(m_sql));
}

RowInserter::~RowInserter() = default;

void RowInserter::insert(const Params& values) {
    if (values.size() != m_types.size())
        throw Error(u"パラメーターの数が合いません: "_s + m_sql);
    Params params;
    params.reserve(values.size());
    for (qsizetype i = 0; i < values.size(); ++i)
        params << detail::coerceToColumn(values[i], m_types[i]);
    m_statement->execute(params);
}

} // namespace zemko::db

#pragma once

#include "database.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace zemko::db {

// Adds many rows with the same columns, as a store of many lines does: the statement's text and
// the columns' declared types are worked out once, and every row goes through one prepared
// statement.
class RowInserter {
public:
    RowInserter(Database& db, const QString& table, const QStringList& columns);
    ~RowInserter();
    // One row; the values in the order of the columns, each stored as its column's declared
    // type (as insertRow stores it).
    void insert(const Params& values);

private:
    QString m_sql;
    QList<ColumnType> m_types;
    std::unique_ptr<Statement> m_statement;
};

} // namespace zemko::db

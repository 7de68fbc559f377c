#pragma once

#include "column_type.h"
#include "value.h"

#include <QList>
#include <QString>
#include <memory>

namespace zemko::db {

class Database;

// A result set walked forward in order. Values are typed by the declared type of the column they
// come from; an expression column (count(*), max(x)) is typed by what SQLite stored.
class Query {
public:
    Query(Query&&) noexcept;
    Query& operator=(Query&&) noexcept;
    ~Query();

    // Advances to the next row; false when the rows are exhausted.
    bool next();
    int columnCount() const;
    QString columnName(int index) const;
    // -1 when no column has that name (case-insensitive, like the database's own names).
    int columnIndex(QStringView name) const;
    Value value(int index) const;
    // Throws Error when the column does not exist.
    Value value(QStringView name) const;

private:
    friend class Database;
    struct Impl;
    explicit Query(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

} // namespace zemko::db

#pragma once

#include "database.h"

#include <QString>

namespace zemko::db {

// All-or-nothing: begins a transaction; commit() makes it stand; leaving the scope without
// commit() rolls everything back. Nested guards on one connection use savepoints.
class Transaction {
public:
    explicit Transaction(Database& db);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();
    void commit();

private:
    Database m_db;
    QString m_savepoint;
    bool m_done = false;
};

} // namespace zemko::db

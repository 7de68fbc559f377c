#pragma once

#include "database.h"

#include <cstdint>

namespace zemko::db {

// For writes of scratch tables that nothing needs after a power loss (a search result copied into
// a work table): while it lives, commits on the connection do not wait for the disk. The
// database stays consistent (a lost commit is rolled back as a whole); the connection's own
// setting comes back when it ends. Make it before the transactions it covers; inside a
// transaction it changes nothing.
class UnsyncedWrites {
public:
    explicit UnsyncedWrites(Database& db);
    UnsyncedWrites(const UnsyncedWrites&) = delete;
    UnsyncedWrites& operator=(const UnsyncedWrites&) = delete;
    ~UnsyncedWrites();

private:
    Database m_db;
    std::int64_t m_previous = -1;
};

} // namespace zemko::db

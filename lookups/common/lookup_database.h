#pragma once

#include "platform/db/database.h"

#include <QString>

namespace zemko::lookups {

// Opens a database that a lookup only reads: read-only, so another program's file or our own
// main database is never changed through the lookup, and never created when the path names no
// file. An Access file (a linked product master of another program) is read through the Access
// reader; anything else must be one of our SQLite files. Throws db::Error with the reason.
db::Database openForReading(const QString& path);

} // namespace zemko::lookups

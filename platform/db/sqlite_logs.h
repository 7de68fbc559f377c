#pragma once

#include "platform/error/outcome.h"

#include <QString>
#include <QStringList>

namespace zemko::db {

// What SQLite keeps beside a database, named by adding to the database's own name. Each name is
// written here and nowhere else.
// The write-ahead log (WAL mode): changes not yet written into the file.
inline constexpr char16_t WriteAheadLogSuffix[] = u"-wal";
// The log's shared-memory index, which every connection to a file in WAL mode maps and locks.
inline constexpr char16_t SharedMemoryIndexSuffix[] = u"-shm";
// The rollback journal (the other modes): what a change overwrote, until it is committed.
inline constexpr char16_t RollbackJournalSuffix[] = u"-journal";

QString writeAheadLogOf(const QString& database);
QString sharedMemoryIndexOf(const QString& database);
QString rollbackJournalOf(const QString& database);

// The three suffixes, in the order above.
QStringList sqliteLogSuffixes();

// The paths of those logs beside the database at path, in the order of sqliteLogSuffixes().
QStringList sqliteLogsOf(const QString& database);

// Whether SQLite reads the file at path through a write-ahead log: its header's read version
// (byte 19; byte 18 is the write version) is 2. SQLite switches both together, and opens the log
// by the read version alone. False for a file shorter than the header (an empty database); fails
// with the path and the reason when the head cannot be read.
zemko::Outcome<bool> keepsWriteAheadLog(const QString& path);

} // namespace zemko::db

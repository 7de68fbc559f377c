#pragma once

#include <QString>
#include <QStringList>

namespace zemko::tools {

// What SQLite keeps beside a database file while a connection has it open: the write-ahead log,
// its shared memory and the rollback journal. A connection that is cut off (a killed program) or
// that may not remove them (a read-only one) leaves them behind; SQLite's next ordinary open of
// the file recovers them.

// The names of those files beside the database at path that are there.
QStringList leftoversOf(const QString& path);

// Refuses, with a zemko::db::Error naming it, a -wal, -shm or -journal beside path that is not a
// regular file of its own (a pipe, a device, a folder, a link): SQLite would open it as the file's
// log or journal, and a pipe would keep it waiting for a writer for ever. Reads only the names'
// status, never opens them.
void requireRegularLeftovers(const QString& path);

// Whether a connection of any program, this one included, still has the database at path: it
// holds one of SQLite's locks on the file or on its shared memory (in write-ahead-log mode every
// open connection holds one for as long as it is open), or any other lock on the file (a maker
// holds one on the file it is making). This is how another program's SQLite
// meets a live connection: its recovery needs those bytes, and a lock there keeps it waiting.
// Holds no lock itself. A file that is not there holds nothing. Throws zemko::db::Error naming
// the file when one that is there cannot be examined.
// Call it while this process has no connection of its own to the file with SQLite's ordinary
// locks (the maker has none then): closing the descriptor it opens to look would release them.
bool heldByAConnection(const QString& path);

// Lets SQLite recover what a connection that is gone left beside the database: an ordinary
// read-write open, a read and a close. The read replays the log (or rolls back a journal), and
// the close, being the last, writes the log into the file and removes it and the shared memory.
// Call it only when no connection holds the file (heldByAConnection). Throws zemko::db::Error.
void recoverLeftovers(const QString& path);

// Removes the -wal, -shm and -journal beside path; throws zemko::db::Error naming one that stays.
void removeLeftovers(const QString& path);

} // namespace zemko::tools

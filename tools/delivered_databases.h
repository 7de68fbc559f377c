#pragma once

#include "tools/makers_lock.h"

#include <QString>
#include <QStringList>

namespace zemko::tools {

// File names of the delivered databases in the data folder.
inline constexpr char16_t MainDatabaseName[] = u"ZemkoData2K.db";
inline constexpr char16_t WorkDatabaseName[] = u"ZemkoWork2K.db";
inline constexpr char16_t DictionaryDatabaseName[] = u"yubin2000.db";

// What one run of the maker did.
struct MakeReport {
    QStringList made;    // paths of the databases created
    QStringList skipped; // paths that already existed and were left untouched
    QStringList notes;   // lines for the person running the build
    // Why a database is not there after the build, or cannot be read and the build could not make
    // it readable, each with what to do: the build has failed when this is not empty.
    QStringList failures;
    int postalRows = 0; // rows written into the dictionary's 郵便番号
};

// Makes ZemkoData2K.db, ZemkoWork2K.db and yubin2000.db in dataDir (created when missing) from
// the schema and seed files compiled into this library. The main and work databases are made in
// write-ahead-log mode, the dictionary, which the program only reads, in rollback-journal mode, so
// that a reader makes nothing beside it. A main or work database that exists is never opened or
// changed: it is skipped and the report says so, so a rebuild cannot destroy a user's data. The
// dictionary holds no data of the user's: one that this maker made with an older cleaning of
// KEN_ALL's notes (its stamp differs from KenAllCleaningVersion) or in write-ahead-log mode, as
// older builds did, is made again and replaced, with the old file's permission bits; any other
// yubin2000.db that exists is left untouched like the other two. The maker tells which it is
// without opening the file for writing, and leaves one that a connection holds open for a later
// build. What a connection that is gone left beside the file (its -wal, -shm or -journal) is
// recovered first, as SQLite's next open would; anything under those names that is not a regular
// file (a pipe) leaves the dictionary untouched, and the report names it. The new dictionary
// never takes the name while a connection holds the old file, and never with the old file's -wal
// beside it.
// The dictionary is filled from Japan Post's ken_all.zip at kenAllZip; when that is empty the
// dictionary gets its tables but no rows (tests that need no postal data), and when it names no
// readable file the maker throws before the dictionary is made.
// Each file is made under a temporary name and moved into place only when it is complete. What a
// maker killed meanwhile left under such a name is removed by the next run that is alone at work
// on the folder, unless a live process has it open; a run beside another maker leaves it for a
// later one, on any file system: the makers of a folder share its lock (MakersLock, the file
// zemko-makedb.lock, which stays in the folder). Of two makers at work on one folder at once, the
// one that moves its file into place first keeps it; the other drops its own, and its report says
// the file was left untouched.
// Something that is no database at a database's name (a link leading nowhere, a folder, a file
// that is no SQLite database, however it got there) is left as it is and named in the report's
// failures, as is a dictionary holding a change left unfinished that this user may not undo, or
// that lies where the maker does not write: a dictionary whose name is a link, or whose file lies
// outside dataDir, is only read, never recovered; the build makes what it can beside them. A build
// ends with each database there, or with a failure saying why it is not. A maker that has to wait
// for the folder's lock is told so by `say`, at once, with the holder. Throws zemko::db::Error when
// a database cannot be made; nothing half-made is left behind.
MakeReport makeDeliveredDatabases(const QString& dataDir, const QString& kenAllZip,
                                  const MakersLock::Say& say = {});

// The single makers. Each creates a new file (refusing a path that exists) and throws
// zemko::db::Error on failure.
void makeMainDatabase(const QString& path);
void makeWorkDatabase(const QString& path);
// Returns the number of dictionary rows written; an empty kenAllZip makes the tables only. The
// dictionary is in rollback-journal mode and stamped with KenAllCleaningVersion in SQLite's
// user_version.
int makeDictionaryDatabase(const QString& path, const QString& kenAllZip);

// The text of a schema or seed file of data/ ("main_schema.sql", ...), as compiled in.
QString dataFile(const QString& name);

} // namespace zemko::tools

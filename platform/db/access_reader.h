#pragma once

#include "database.h"

#include <QString>

namespace zemko::db {

enum class JetVersion {
    None, // not an Access file (or not readable)
    Jet3, // Access 97
    Jet4, // Access 2000 – 2003
};

// Tells from the file's first bytes whether it is an Access database of a version we read, so a
// caller can choose between Database::open and openAccess. Reads 21 bytes through readFileHead,
// so asking about one of our own open databases is safe; says nothing about whether the rest of
// the file is sound.
JetVersion jetVersion(const QString& path);

struct AccessReadOptions {
    // The helper program that runs libmdb (zemko-mdb-export). Empty: the one beside the running
    // executable, else the one the build made.
    QString exportProgram;
    // How long reading may take before the file counts as damaged; 0 scales it with the file.
    int timeoutMs = 0;
};

// Reads every user table of an Access (Jet 3 or Jet 4) file into a private in-memory database,
// under the same table and column names, with the declared types of our schemas: TEXT, INTEGER,
// DOUBLE, CURRENCY (exact), DATETIME, BOOLEAN, and BLOB for OLE and binary columns. The result
// refuses writes. Jet 3 text of a Japanese file (code page 932) is read as CP932.
//
// The reading runs in a child process with a time limit, because a damaged file can make libmdb
// loop or crash; a damaged file, a table that yields fewer rows than its header counts, or a file
// that is not an Access database gives an Error naming the path, never a partial table.
//
// The child writes its copy of the whole file into a folder of its own in the system's temp
// folder, removed when the reading ends. A process killed while reading leaves that folder
// behind; the next reading (and the program's start) removes it.
Database openAccess(const QString& path, const AccessReadOptions& options = {});

// Removes the reading folders that processes now dead left in `tempFolder` (the system's temp
// folder by default); the folders of running processes stay, and so does a folder whose owner's
// lock is not a plain file (not one we made), which is never opened. Returns how many were
// removed.
int removeLeftoverReadCopies(const QString& tempFolder = {});

} // namespace zemko::db

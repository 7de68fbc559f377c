#pragma once

#include "platform/error/outcome.h"

#include <QString>

namespace zemko::shell {

// Fails when this user cannot write the database at path the way SQLite writes it, checked
// before anything opens it: SQLite opens a file it may only read without a word, read-only, and
// every store fails later; and the logs it makes beside the file on the first read would stay
// there, this user's, beside another user's file. Checked as SQLite meets them, with the
// process's effective user and following the path's links: the file itself (opened for reading
// and writing), the logs already beside it (-wal, -shm, -journal) and the folder it makes them
// in. The notice is DatabaseOpenFailedText with the file (or log, or folder), why it cannot be
// written (read-only, another user's and whose, on a read-only disk) and what to do. A path
// where no file is passes: opening it says what is missing. Writes nothing.
zemko::Outcome<> requireWritableDatabase(const QString& path);

// Fails when the database at path (the file its links lead to) has names besides this one, as a
// copy of the data folder made with hard links (cp -al) gives it: the data folder's lock keeps a
// second copy of the program off this folder, not off the other names, and a copy started there
// would write the same file. A path where no file is passes. Writes nothing.
zemko::Outcome<> requireDatabaseOfOneName(const QString& path);

// The way out for a user who may not make the data folder writable: a copy of the program's
// folder where this user may write, said with what it costs (its data goes its own way).
QString copyTheProgramFolderText();

} // namespace zemko::shell

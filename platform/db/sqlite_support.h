#pragma once

// What the database layer's own files share about SQLite's C interface: its error texts and the
// conversion of values between our typed Value and SQLite's storage classes. Not for callers
// outside platform/db.

#include "column_type.h"
#include "value.h"

#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace zemko::db::detail {

// Why an operation failed, in the user's words, for an SQLite result code (extended or primary):
// a damaged file, a full disk, a read-only file and so on; a general reason for the rest.
QString reasonOf(int code);
// The connection's last error as the user reads it: the reason of its result code, then SQLite's
// own text in parentheses for support ("out of memory" without a connection). Taken right where
// the error occurs, before a reset or another call replaces the connection's error. A change left
// unfinished is told with the journal it waits in and what undoes it (`undoing` where it is the
// main file's and the caller said, see Database::openReadOnly), without SQLite's text, which
// calls the read a write to a read-only file.
// Where the system said why (a full disk, a quota, an I/O error of the disk), that reason and its
// remedy take the place of the general one, and the system's own text follows SQLite's.
QString sqliteMessage(sqlite3* h, const QString& undoing = {});
// The system's error (errno) behind the connection's last I/O failure (SQLITE_IOERR,
// SQLITE_CANTOPEN), 0 where none is known.
int systemErrorOf(sqlite3* h);
// The reason and remedy of a system error (errno) that a write of a database meets, in the user's
// words: a full disk, a quota used up, an I/O error of the disk, a disk mounted read-only; empty
// for any other error.
QString reasonOfSystemError(int error);
// Why a read of the file at path failed that another program's change of the file explains (a
// file read as it is, see Database::openReadOnly), where reading it afresh did not help.
QString changedWhileRead(const QString& path);

ColumnType typeOfDeclared(const char* decl);
// The value of result column i, typed by the column's declared type.
Value readColumn(sqlite3_stmt* stmt, int i, ColumnType declared);
// Binds v to the placeholder at index (1-based); SQLite's result code.
int bindValue(sqlite3_stmt* stmt, int index, const Value& v);
// A value written into a column takes the column's declared type.
Value coerceToColumn(const Value& v, ColumnType type);

} // namespace zemko::db::detail

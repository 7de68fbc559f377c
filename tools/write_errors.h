#pragma once

namespace zemko::tools {

// The system's error of the last write of SQLite's in this process that failed (pwrite, write,
// ftruncate: a full disk, a quota reached, a disk that fails), kept from when SQLite met it. SQLite
// reports a full disk without the system's error, and by the time a statement fails the error
// number it asks the system for may be that of a later call: so the maker notes it as it happens,
// through SQLite's own table of the system calls its files use.
// Starts noting, once per process; false where SQLite's table cannot be changed (then nothing is
// noted, and lastWriteError stays 0).
bool noteWriteErrors();
// The error noted since the last forgetWriteErrors; 0 when none.
int lastWriteError();
void forgetWriteErrors();

} // namespace zemko::tools

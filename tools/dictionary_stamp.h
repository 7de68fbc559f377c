#pragma once

#include <QString>

namespace zemko::tools {

// What an existing yubin2000.db says about itself.
struct DictionaryStamp {
    bool hasPostalTable = false; // it has the table 郵便番号: a dictionary, not some other file
    int cleaningVersion = 0;     // SQLite's user_version: the KEN_ALL cleaning it was made with
    // In write-ahead-log mode (db::keepsWriteAheadLog), in which every reader makes a -wal and a
    // -shm beside it, even one that may only read it.
    bool writeAheadLog = false;
};

// Reads the stamp of the database file at path without ever opening it for writing and without
// making anything beside it: only the file itself is read, read-only, as a file that does not
// change. Call it only while no connection has the file open (no -wal, -shm or -journal beside
// it): what such a connection has not yet written back into the file is not seen.
// Throws zemko::db::Error naming the path for anything but a regular file that is a database.
DictionaryStamp readDictionaryStamp(const QString& path);

} // namespace zemko::tools

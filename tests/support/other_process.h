#pragma once

#include <QByteArray>
#include <QString>

class QProcess;

namespace zemko::test {

// Reads a child's output until the line `marker` comes, for up to a minute; false when the child
// ended or the minute passed first. What was read is appended to `seen`, for the failure message.
bool waitForLine(QProcess& child, const QByteArray& marker, QByteArray& seen);

// What a backup tool, a viewer or the sqlite3 shell does with the database: open it read-write
// with SQLite's C interface alone, run `sql`, close it. SQLite's result code.
int readAndClose(const QString& path, const char* sql);

} // namespace zemko::test

#pragma once

#include "platform/error/outcome.h"

#include <QByteArray>
#include <QString>

namespace zemko::db {

// The first `size` bytes of a file (fewer when the file is shorter), for telling a file's kind by
// its header. Every look into a file by its path goes through here, never through QFile or
// open() of its own.
//
// SQLite's locks on a database are the process's POSIX locks, and closing any descriptor of a
// file drops every such lock the process holds on it. A file this process already has open (our
// own databases, whatever path names them) is therefore read through the descriptor it has,
// without opening or closing one; had its locks gone, another program reading the database
// would delete the write-ahead log under our connections. Any other file is opened, read and
// closed. What is not a regular file (a pipe, a device, a folder) is refused without being opened.
// Fails with the path and the reason; `what` stays empty.
zemko::Outcome<QByteArray> readFileHead(const QString& path, qint64 size);

} // namespace zemko::db

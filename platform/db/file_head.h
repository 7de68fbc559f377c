#pragma once

#include "platform/error/outcome.h"

#include <QByteArray>
#include <QString>

namespace zemko::db {

// The first `size` bytes of a file (fewer when the file is shorter), for telling a file's kind by
// its header. Every look into a file by its path goes through here, never through QFile or
// open() of its own.
//
// A file this process already has open (our own databases, whatever path names them) is read
// through the descriptor it has, without opening or closing one, so that nothing here can touch
// what the database layer holds on it. Any other file is opened, read and closed. What is not a
// regular file (a pipe, a device, a folder) is refused without being opened.
// Fails with the path and the reason; `what` stays empty.
zemko::Outcome<QByteArray> readFileHead(const QString& path, qint64 size);

// Whether this process has the file open (by device and inode, whatever path names it): a
// database, its log, the data folder's lock. Such a file is never to be written over, as a print
// to a file could. False when the file does not exist or the process's files cannot be listed.
bool isOpenInThisProcess(const QString& path);

} // namespace zemko::db

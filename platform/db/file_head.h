#pragma once

#include "platform/error/outcome.h"

#include <QByteArray>
#include <QString>
#include <optional>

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

// Another program's write lock (a POSIX record lock or a lock of an open file description) on the
// bytes [start, start + length) of the file at path, found with the system's test of a lock, which
// takes no lock and changes nothing: the holder's process number where the system names one (a
// POSIX lock), 0 where it names none (a lock of an open file description). nullopt where nobody
// else holds such a lock, or where the file cannot be looked at. The locks this process's database
// connections hold are not another program's and are not found. Looks through a descriptor the
// process has on the file where it has one, as readFileHead does.
std::optional<qint64> writeLockHolder(const QString& path, qint64 start, qint64 length);

// Whether two paths name one file, as a write through either would reach it. Where the file is
// there: the same device and inode, whatever leads to it (a link to the file, a link to a folder
// on the way, a hard link). Where it is not there yet (a log SQLite makes only while it writes):
// the same folder, by device and inode, and the same name, after following the links a path ends
// in, since a write through a link that leads nowhere makes the file it names.
bool namesSameFile(const QString& path, const QString& other);

// The path a write through `path` reaches once the links it ends in are followed as the system
// follows them (at most 40, the system's own limit against a loop): each link's target read as it
// is, a relative one taken from the real folder of its link, .. never tidied away as text. For a
// link that leads nowhere yet, the file such a write would make. `path` itself when it is no link.
// The one follower of links for the whole program.
QString linkEnd(const QString& path);

} // namespace zemko::db

#pragma once

#include <QString>
#include <QStringList>

namespace zemko::test {

// Whether a lock held elsewhere (another process, or another open file description) keeps a
// writer out of some byte of the file, as another program's fcntl(F_GETLK) sees it. Holds no
// lock itself.
bool lockedAgainstOthers(const QString& path);

// The names of the files SQLite keeps beside a database while a connection has it (-wal, -shm,
// -journal) that are there: what a connection that is gone, or closed without cleaning up, left.
QStringList filesBesideDatabase(const QString& path);

} // namespace zemko::test

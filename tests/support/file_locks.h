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

// Another program that takes and releases exclusive flocks on `count` files of `folder` over and
// over until the object goes, so that the system's lock table is many pages long and changes all
// the time.
class LockChurn {
public:
    LockChurn(const QString& folder, int count);
    ~LockChurn();
    LockChurn(const LockChurn&) = delete;
    LockChurn& operator=(const LockChurn&) = delete;
    // Whether it runs.
    bool running() const { return m_child > 0; }

private:
    int m_child = -1;
};

} // namespace zemko::test

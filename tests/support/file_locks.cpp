/*
 * Helpers for locking tests. One asks the kernel whether a lock held elsewhere would block a
 * writer. One lists the SQLite files left beside a database. One forks a child that takes and
 * drops flocks until the object is destroyed.
 */
#include "file_locks.h"

#include "platform/db/sqlite_logs.h"

#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace zemko::test {

bool lockedAgainstOthers(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0; // to the end of the file, however far it grows
    // F_GETLK takes no lock; it sets l_type to F_UNLCK when nothing would block a write lock on
    // the whole file.
    const bool locked = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return locked;
}

QStringList filesBesideDatabase(const QString& path) {
    QStringList found;
    for (const QString& log : zemko::db::sqliteLogsOf(path))
        if (QFileInfo::exists(log))
            found << QFileInfo(log).fileName();
    return found;
}

LockChurn::LockChurn(const QString& folder, int count) {
    std::vector<int> files;
    for (int i = 0; i < count; ++i) {
        const QByteArray name = QFile::encodeName(folder + u"/churn-"_s + QString::number(i));
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0)
            files.push_back(fd);
    }
    // The files are opened before the fork so that the child inherits them. The child then never
    // returns from the loop and runs until it is killed.
    m_child = ::fork();
    if (m_child == 0) {
        // Only system calls from here on: the child of a process that may run threads.
        for (;;) {
            for (const int fd : files)
                ::flock(fd, LOCK_EX);
            for (const int fd : files)
                ::flock(fd, LOCK_UN);
        }
    }
    // Only the parent gets here; closing its descriptors leaves the files open in the child.
    for (const int fd : files)
        ::close(fd);
}

LockChurn::~LockChurn() {
    // m_child is -1 when fork failed, so there is nothing to kill. waitpid reaps the killed child.
    if (m_child <= 0)
        return;
    ::kill(m_child, SIGKILL);
    ::waitpid(m_child, nullptr, 0);
}

} // namespace zemko::test

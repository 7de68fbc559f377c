#include "file_locks.h"

#include "platform/db/sqlite_logs.h"

#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <unistd.h>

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

} // namespace zemko::test

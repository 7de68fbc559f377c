#include "tools/makers_lock.h"

#include "platform/db/error.h"
#include "tools/folder_refusal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace zemko::tools {

namespace {

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// flock() that waits (`how` without LOCK_NB) again when a signal cuts the wait short; 0 or the
// error.
int lockAs(int fd, int how) {
    while (::flock(fd, how) != 0) {
        if (errno != EINTR || (how & LOCK_NB))
            return errno;
    }
    return 0;
}

} // namespace

MakersLock::MakersLock(const QString& folder)
    : m_path(QDir(folder).filePath(QString::fromUtf16(FileName))) {
    const QByteArray path = QFile::encodeName(m_path);
    // Not blocking: something else put under the name (a pipe) must not keep the build waiting.
    // Read-write, as NFS takes a lock alone only on a file open for writing; read-only where this
    // user may not write it (another user's lock file, a read-only file system).
    m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if (m_fd < 0) {
        m_error = errno;
        if (refusedByFolder(m_error))
            m_fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (m_fd < 0)
            return;
        m_error = 0;
    }
    m_aloneError = lockAs(m_fd, LOCK_EX | LOCK_NB);
    m_alone = m_aloneError == 0;
    if (!m_alone)
        m_error = lockAs(m_fd, LOCK_SH);
    if (m_error != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

MakersLock::~MakersLock() {
    if (m_fd >= 0)
        ::close(m_fd);
}

QString MakersLock::whyNotAlone() const {
    if (m_alone)
        return {};
    if (m_aloneError == EWOULDBLOCK)
        return u"another build is at work on this folder"_s;
    return m_path + u" cannot be locked alone: "_s +
           systemError(m_aloneError ? m_aloneError : m_error);
}

void MakersLock::share() {
    if (!m_alone)
        return;
    m_alone = false;
    m_error = lockAs(m_fd, LOCK_SH);
    if (m_error != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

void MakersLock::requireHeld() const {
    if (m_fd >= 0)
        return;
    if (refusedByFolder(m_error))
        throw folderRefusal(QFileInfo(m_path).absolutePath(), m_error);
    throw db::Error(
        m_path + u": このフォルダーで作成中のファイルを守るロックを取れません ("_s +
        systemError(m_error) +
        u")。ファイルのロックが使えるフォルダーを指定して、もう一度実行してください。"_s);
}

} // namespace zemko::tools

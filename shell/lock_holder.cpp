#include "shell/lock_holder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace zemko::shell {

namespace {

// A note is a few dozen bytes; more is no note of ours.
constexpr qsizetype MaxNoteBytes = 4096;

} // namespace

LockNote LockNote::ofThisProcess() {
    // The program as it runs, whatever link it was started by.
    return {QCoreApplication::applicationPid(),
            QFileInfo(QFile::symLinkTarget(u"/proc/self/exe"_s)).fileName(),
            QSysInfo::machineHostName()};
}

QByteArray LockNote::text() const {
    return QByteArray::number(pid) + '\n' + program.toUtf8() + '\n' + host.toUtf8() + '\n';
}

std::optional<LockNote> LockNote::parse(const QByteArray& content) {
    const QList<QByteArray> lines = content.split('\n');
    bool isNumber = false;
    const qint64 pid = lines.value(0).trimmed().toLongLong(&isNumber);
    if (!isNumber || pid <= 0)
        return std::nullopt;
    return LockNote{pid, QString::fromUtf8(lines.value(1).trimmed()),
                    QString::fromUtf8(lines.value(2).trimmed())};
}

std::optional<LockHolder> flockHolderOf(const FileId& file) {
    QFile table(u"/proc/locks"_s);
    if (!table.open(QIODevice::ReadOnly))
        return std::nullopt;
    // "1: FLOCK  ADVISORY  WRITE 1234 fe:00:10952979 0 EOF": the device as major:minor in hex,
    // then the inode. A waiter's line has "->" after the number: it holds nothing. The device is
    // the file system's own, which on some (btrfs) is not the one a file's status gives: a lock
    // on the same inode of another device counts where no lock of this device is listed.
    const QByteArray device = QByteArray::number(major(file.device), 16).rightJustified(2, '0') +
                              ':' +
                              QByteArray::number(minor(file.device), 16).rightJustified(2, '0');
    const QByteArray inode = QByteArray::number(quint64(file.inode));
    std::optional<LockHolder> sameInode;
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 6 || fields.at(1) != "FLOCK")
            continue;
        const QList<QByteArray> id = fields.at(5).split(':');
        if (id.size() != 3 || id.at(2) != inode)
            continue;
        LockHolder holder;
        holder.pid = fields.at(4).toLongLong();
        struct stat process {};
        if (holder.pid > 0 &&
            ::stat(QByteArray("/proc/" + QByteArray::number(holder.pid)).constData(), &process) ==
                0)
            holder.user = process.st_uid;
        if (id.at(0) + ':' + id.at(1) == device)
            return holder;
        if (!sameInode)
            sameInode = holder;
    }
    return sameInode;
}

std::optional<LockNote> readLockNote(const QString& path) {
    // Never waits for a writer of a pipe put in the lock's place, nor reads a device.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    std::optional<LockNote> note;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        note = readLockNote(fd);
    ::close(fd);
    return note;
}

std::optional<LockNote> readLockNote(int fd) {
    QByteArray content(MaxNoteBytes, Qt::Uninitialized);
    const ssize_t read = ::pread(fd, content.data(), size_t(content.size()), 0);
    if (read <= 0)
        return std::nullopt;
    content.truncate(read);
    return LockNote::parse(content);
}

} // namespace zemko::shell

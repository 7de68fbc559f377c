#include "shell/lock_holder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace zemko::shell {

namespace {

// A note is a few dozen bytes; more is no note of ours.
constexpr qsizetype MaxNoteBytes = 4096;

// The lock table is handed out a page at a time, each page as the table is at that moment: a lock
// taken or released between two pages moves the lines after it, so that one line can be skipped
// or read twice. A whole read that shows no holder is therefore read again, until two whole reads
// agree (the table stood still meanwhile) or this many have been read.
constexpr int MaxTableReads = 20;

// A file of /proc whole, in one piece as far as the system gives it; empty where it cannot be
// read.
QByteArray readProcFile(const char* path) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray content;
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (;;) {
        const ssize_t read = ::read(fd, buffer.data(), size_t(buffer.size()));
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0) {
            if (read < 0)
                content.clear();
            break;
        }
        content.append(buffer.constData(), read);
    }
    ::close(fd);
    return content;
}

// "fe:00" as the lock table writes a device: major and minor in hex, at least two digits each.
QByteArray tableDevice(dev_t device) {
    return QByteArray::number(major(device), 16).rightJustified(2, '0') + ':' +
           QByteArray::number(minor(device), 16).rightJustified(2, '0');
}

std::optional<LockTableId> idOf(int dirfd, const char* path, int flags) {
    struct statx status {};
    if (::statx(dirfd, path, flags, STATX_INO | STATX_MNT_ID, &status) != 0)
        return std::nullopt;
    LockTableId id;
    id.inode = status.stx_ino;
    id.devices << makedev(status.stx_dev_major, status.stx_dev_minor);
    // The device of the mount that holds the file, where the system says which mount that is.
    if (status.stx_mask & STATX_MNT_ID) {
        if (const std::optional<dev_t> mounted =
                mountDeviceIn(readProcFile("/proc/self/mountinfo"), status.stx_mnt_id);
            mounted && *mounted != id.devices.first())
            id.devices << *mounted;
    }
    return id;
}

} // namespace

QByteArray LockNote::ofThisProcess() {
    // The program as it runs, whatever link it was started by.
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
           QFileInfo(QFile::symLinkTarget(u"/proc/self/exe"_s)).fileName().toUtf8() + '\n' +
           QSysInfo::machineHostName().toUtf8() + '\n';
}

std::optional<LockNote> LockNote::parse(const QByteArray& content) {
    const QList<QByteArray> lines = content.split('\n');
    bool isNumber = false;
    const qint64 pid = lines.value(0).trimmed().toLongLong(&isNumber);
    if (!isNumber || pid <= 0)
        return std::nullopt;
    return LockNote{pid, QString::fromUtf8(lines.value(2).trimmed())};
}

std::optional<LockTableId> lockTableIdOf(int fd) {
    return idOf(fd, "", AT_EMPTY_PATH);
}

std::optional<LockTableId> lockTableIdOf(const QByteArray& path) {
    return idOf(AT_FDCWD, path.constData(), AT_SYMLINK_NOFOLLOW);
}

std::optional<dev_t> mountDeviceIn(const QByteArray& mountInfo, quint64 mountId) {
    // "36 35 98:0 /mnt1 /mnt/parent rw,noatime master:1 - ext3 /dev/root rw": the mount's number,
    // its parent's, then the device as major:minor in decimal.
    const QByteArray wanted = QByteArray::number(mountId);
    for (const QByteArray& line : mountInfo.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 3 || fields.at(0) != wanted)
            continue;
        const QList<QByteArray> device = fields.at(2).split(':');
        bool majorRead = false;
        bool minorRead = false;
        const uint majorNumber = device.value(0).toUInt(&majorRead);
        const uint minorNumber = device.value(1).toUInt(&minorRead);
        if (device.size() != 2 || !majorRead || !minorRead)
            return std::nullopt;
        return makedev(majorNumber, minorNumber);
    }
    return std::nullopt;
}

std::optional<qint64> flockHolderIn(const QByteArray& table, const LockTableId& file) {
    // "1: FLOCK  ADVISORY  WRITE 1234 fe:00:10952979 0 EOF": the device as major:minor in hex,
    // then the inode. A waiter's line has "->" after the number: it holds nothing. A holder's lock
    // is exclusive (WRITE); a shared one (READ) is only a look at whether the file is held.
    QList<QByteArray> names;
    for (const dev_t device : file.devices)
        names << tableDevice(device) + ':' + QByteArray::number(quint64(file.inode));
    for (const QByteArray& line : table.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 6 || fields.at(1) != "FLOCK" || fields.at(3) != "WRITE" ||
            !names.contains(fields.at(5)))
            continue;
        // A holder in another process namespace (a container) is listed as process 0: held all
        // the same, by a process that cannot be looked at from here.
        bool isNumber = false;
        const qint64 pid = fields.at(4).toLongLong(&isNumber);
        if (isNumber && pid >= 0)
            return pid;
    }
    return std::nullopt;
}

std::optional<LockHolder> flockHolderOf(const LockTableId& file) {
    QByteArray previous;
    for (int read = 0; read < MaxTableReads; ++read) {
        const QByteArray table = readProcFile("/proc/locks");
        if (const std::optional<qint64> pid = flockHolderIn(table, file)) {
            LockHolder holder{*pid, std::nullopt};
            struct stat process {};
            if (*pid > 0 &&
                ::stat(QByteArray("/proc/" + QByteArray::number(*pid)).constData(), &process) == 0)
                holder.user = process.st_uid;
            return holder;
        }
        if (read > 0 && table == previous)
            return std::nullopt;
        previous = table;
    }
    return std::nullopt;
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

#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <sys/types.h>

namespace zemko::shell {

// What a lock file says of the copy that holds it, for the notices alone: the lock itself is the
// system's flock() on the file, never its content. Written as "<pid>\n<program>\n<computer>\n".
struct LockNote {
    qint64 pid = 0;
    QString program;
    QString host;

    // The note of this process.
    static LockNote ofThisProcess();
    QByteArray text() const;
    // What `content` says; nullopt for an empty or damaged note.
    static std::optional<LockNote> parse(const QByteArray& content);
};

// A file as the system knows it: what a path names now, what a descriptor has open.
struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileId&) const = default;
};

// The process of this computer that holds a file locked with flock(), read from the system's lock
// table (/proc/locks), which every user may read, whatever the file's permissions. Reading it takes
// no lock and changes nothing, so looking never stands between a starting copy and its own lock.
struct LockHolder {
    qint64 pid = 0;
    // The user the process runs as (the owner of /proc/<pid>); nullopt where it cannot be read.
    std::optional<uint> user;
};

// The holder of `file`'s flock() lock; nullopt when no process of this computer holds it, or the
// lock table cannot be read.
std::optional<LockHolder> flockHolderOf(const FileId& file);

// The note of the lock file at `path` or open at `fd`; nullopt where it is empty, damaged or
// cannot be read.
std::optional<LockNote> readLockNote(const QString& path);
std::optional<LockNote> readLockNote(int fd);

} // namespace zemko::shell

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <sys/types.h>

namespace zemko::shell {

// What a lock file says of the copy that holds it, for the notices alone: the lock itself is the
// system's flock() on the file, never its content. Written as "<pid>\n<program>\n<computer>\n";
// the program's name is for whoever reads the file, and no copy reads it, but the computer stays on
// the third line, where every copy, older ones too, looks for it.
struct LockNote {
    qint64 pid = 0;
    QString host;

    // The note of this process, as written into the file it holds.
    static QByteArray ofThisProcess();
    // What `content` says; nullopt for an empty or damaged note.
    static std::optional<LockNote> parse(const QByteArray& content);
};

// A file as the system knows it: what a path names now, what a descriptor has open.
struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileId&) const = default;
};

// A file as the system's lock table (/proc/locks) names it: the inode, with the device of the file
// system's own record. That is the device a file's status gives on most file systems, but not on
// all: btrfs gives each subvolume a device of its own in the status, and lists the locks under the
// device of the whole file system, which is the one its mount shows. An inode number alone names
// nothing: each device, and each subvolume, counts its inodes from the start.
struct LockTableId {
    QList<dev_t> devices; // any of them, with the inode, names the file
    ino_t inode = 0;
};

// The lock table's name for the file open at fd, or at path (never through a link there); nullopt
// where its status cannot be read.
std::optional<LockTableId> lockTableIdOf(int fd);
std::optional<LockTableId> lockTableIdOf(const QByteArray& path);

// The device that the line of mount `mountId` in `mountInfo` (/proc/self/mountinfo's text) names;
// nullopt where there is no such line.
std::optional<dev_t> mountDeviceIn(const QByteArray& mountInfo, quint64 mountId);

// The process of this computer that holds a file locked with flock(), read from the system's lock
// table (/proc/locks), which every user may read, whatever the file's permissions. Reading it takes
// no lock and changes nothing, so looking never stands between a starting copy and its own lock.
struct LockHolder {
    qint64 pid = 0; // 0: a process of another process namespace (a container)
    // The user the process runs as (the owner of /proc/<pid>); nullopt where it cannot be read.
    std::optional<uint> user;
};

// The process that holds `file` with flock() (not one that waits for it) in `table`, a text of
// the system's lock table (0 for one the table does not number); nullopt where it lists none.
std::optional<qint64> flockHolderIn(const QByteArray& table, const LockTableId& file);

// The holder of `file`'s flock() lock; nullopt when no process of this computer holds it, or the
// lock table cannot be read.
std::optional<LockHolder> flockHolderOf(const LockTableId& file);

// The note of the lock file at `path` or open at `fd`; nullopt where it is empty, damaged or
// cannot be read.
std::optional<LockNote> readLockNote(const QString& path);
std::optional<LockNote> readLockNote(int fd);

} // namespace zemko::shell

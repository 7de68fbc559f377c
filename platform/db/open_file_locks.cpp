#include "open_file_locks.h"

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zemko::db::detail {

namespace {

using OpenCall = int (*)(const char*, int, int);
using CloseCall = int (*)(int);
using FcntlCall = int (*)(int, int, ...);

// SQLite's calls as they were before ours took their place.
OpenCall sqliteOpen = nullptr;
CloseCall sqliteClose = nullptr;
FcntlCall sqliteFcntl = nullptr;

using FileId = std::pair<dev_t, ino_t>;

// The descriptors SQLite has open, by file. Descriptors of one file are duplicates of each other,
// so they share one open file description and with it its locks; the first that can write is
// the one new connections duplicate. The lock guards against SQLite's own threads.
std::mutex tableLock;
std::map<FileId, std::vector<int>> descriptorsByFile;
std::unordered_map<int, FileId> fileByDescriptor;

bool canWrite(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && (flags & O_ACCMODE) != O_RDONLY;
}

bool wantsWrite(int flags) {
    return (flags & O_ACCMODE) != O_RDONLY;
}

// The descriptor of the file to duplicate for an open with `flags`: one that can write, or, for
// a read-only open, any. -1 when there is none.
int shareableDescriptor(const std::vector<int>& open, int flags) {
    for (const int fd : open)
        if (canWrite(fd))
            return fd;
    if (!wantsWrite(flags) && !open.empty())
        return open.front();
    return -1;
}

int sharedOpen(const char* path, int flags, int mode) {
    const int opened = sqliteOpen(path, flags, mode);
    if (opened < 0)
        return opened;
    struct stat st {};
    if (::fstat(opened, &st) != 0)
        return opened;
    const FileId file{st.st_dev, st.st_ino};

    const std::lock_guard<std::mutex> guard(tableLock);
    int fd = opened;
    if (auto it = descriptorsByFile.find(file); it != descriptorsByFile.end()) {
        const int existing = shareableDescriptor(it->second, flags);
        if (existing >= 0) {
            // Not below 3, as SQLite keeps its files off standard input, output and error; closed
            // in the programs this process starts.
            const int duplicate = ::fcntl(existing, F_DUPFD_CLOEXEC, 3);
            if (duplicate >= 0) {
                // Closing the fresh descriptor releases nothing: it holds no lock of its own.
                sqliteClose(opened);
                fd = duplicate;
            }
        }
    }
    descriptorsByFile[file].push_back(fd);
    fileByDescriptor[fd] = file;
    return fd;
}

int sharedClose(int fd) {
    {
        const std::lock_guard<std::mutex> guard(tableLock);
        if (auto it = fileByDescriptor.find(fd); it != fileByDescriptor.end()) {
            auto open = descriptorsByFile.find(it->second);
            if (open != descriptorsByFile.end()) {
                std::erase(open->second, fd);
                if (open->second.empty())
                    descriptorsByFile.erase(open);
            }
            fileByDescriptor.erase(it);
        }
    }
    return sqliteClose(fd);
}

int asOpenFileDescriptionLock(int cmd) {
    switch (cmd) {
    case F_SETLK:
        return F_OFD_SETLK;
    case F_SETLKW:
        return F_OFD_SETLKW;
    case F_GETLK:
        return F_OFD_GETLK;
    default:
        return 0;
    }
}

// What the third argument of an fcntl command is, as the command defines it.
enum class Argument { None, Integer, Pointer };

Argument argumentOf(int cmd) {
    switch (cmd) {
    case F_GETFD:
    case F_GETFL:
    case F_GETOWN:
    case F_GETSIG:
    case F_GETLEASE:
    case F_GETPIPE_SZ:
    case F_GET_SEALS:
        return Argument::None;
    case F_DUPFD:
    case F_DUPFD_CLOEXEC:
    case F_SETFD:
    case F_SETFL:
    case F_SETOWN:
    case F_SETSIG:
    case F_SETLEASE:
    case F_NOTIFY:
    case F_SETPIPE_SZ:
    case F_ADD_SEALS:
        return Argument::Integer;
    default:
        // The lock commands, and the others that take a structure (F_GETOWN_EX and the like).
        return Argument::Pointer;
    }
}

int ofdFcntl(int fd, int cmd, ...) {
    va_list args;
    va_start(args, cmd);
    const Argument kind = argumentOf(cmd);
    int number = 0;
    void* pointer = nullptr;
    if (kind == Argument::Integer)
        number = va_arg(args, int);
    else if (kind == Argument::Pointer)
        pointer = va_arg(args, void*);
    va_end(args);

    switch (kind) {
    case Argument::None:
        return sqliteFcntl(fd, cmd);
    case Argument::Integer:
        return sqliteFcntl(fd, cmd, number);
    case Argument::Pointer:
        break;
    }
    const int ofd = asOpenFileDescriptionLock(cmd);
    if (ofd == 0 || pointer == nullptr)
        return sqliteFcntl(fd, cmd, pointer);
    auto* lock = static_cast<struct flock*>(pointer);
    // An open-file-description lock names no process; the kernel refuses any other value.
    lock->l_pid = 0;
    return sqliteFcntl(fd, ofd, lock);
}

// Whether this kernel takes open-file-description locks (Linux 3.15 and later).
bool kernelHasOpenFileDescriptionLocks() {
    int fds[2];
    if (::pipe(fds) != 0)
        return false;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    // A pipe takes no lock at all, but the command itself is known when the answer is not EINVAL.
    const int rc = ::fcntl(fds[0], F_OFD_GETLK, &lock);
    const bool known = rc == 0 || errno != EINVAL;
    ::close(fds[0]);
    ::close(fds[1]);
    return known;
}

// Every copy of the database layer in the process (each component library links its own) asks;
// SQLite is one shared library, so the first does it for all. The marker is a file system layer
// registered under our name, never used to open anything.
constexpr char MarkerName[] = "zemko-open-file-description-locks";
sqlite3_vfs marker;

bool replaceSystemCalls() {
    if (sqlite3_initialize() != SQLITE_OK)
        return false;
    sqlite3_mutex* mutex = sqlite3_mutex_alloc(SQLITE_MUTEX_STATIC_APP1);
    sqlite3_mutex_enter(mutex);
    bool done = sqlite3_vfs_find(MarkerName) != nullptr;
    sqlite3_vfs* posix = sqlite3_vfs_find("unix");
    if (!done && posix != nullptr && posix->iVersion >= 3 && kernelHasOpenFileDescriptionLocks()) {
        sqliteOpen = reinterpret_cast<OpenCall>(posix->xGetSystemCall(posix, "open"));
        sqliteClose = reinterpret_cast<CloseCall>(posix->xGetSystemCall(posix, "close"));
        sqliteFcntl = reinterpret_cast<FcntlCall>(posix->xGetSystemCall(posix, "fcntl"));
        const auto replace = [posix](const char* name, auto* call) {
            return posix->xSetSystemCall(posix, name,
                                         reinterpret_cast<sqlite3_syscall_ptr>(call)) == SQLITE_OK;
        };
        if (sqliteOpen && sqliteClose && sqliteFcntl && replace("open", &sharedOpen) &&
            replace("close", &sharedClose) && replace("fcntl", &ofdFcntl)) {
            marker = *posix;
            marker.zName = MarkerName;
            done = sqlite3_vfs_register(&marker, 0) == SQLITE_OK;
        }
        if (!done) // all of SQLite's own calls back, never half of them replaced
            posix->xSetSystemCall(posix, nullptr, nullptr);
    }
    sqlite3_mutex_leave(mutex);
    return done;
}

} // namespace

void keepLocksAcrossForeignCloses() {
    static const bool replaced = replaceSystemCalls();
    (void)replaced;
}

bool locksAreKeptAcrossForeignCloses() {
    return sqlite3_vfs_find(MarkerName) != nullptr;
}

} // namespace zemko::db::detail

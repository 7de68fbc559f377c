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
#include <unordered_set>
#include <utility>
#include <vector>

namespace zemko::db::detail {

namespace {

using OpenCall = int (*)(const char*, int, int);
using CloseCall = int (*)(int);
using FcntlCall = int (*)(int, int, ...);
using WriteCall = ssize_t (*)(int, const void*, size_t);
using PwriteCall = ssize_t (*)(int, const void*, size_t, off_t);
using Pwrite64Call = ssize_t (*)(int, const void*, size_t, off64_t);
using TruncateCall = int (*)(int, off_t);
using AllocateCall = int (*)(int, off_t, off_t);

// SQLite's calls as they were before ours took their place; a write call this SQLite does not
// use stays null.
OpenCall sqliteOpen = nullptr;
CloseCall sqliteClose = nullptr;
FcntlCall sqliteFcntl = nullptr;
WriteCall sqliteWrite = nullptr;
PwriteCall sqlitePwrite = nullptr;
Pwrite64Call sqlitePwrite64 = nullptr;
TruncateCall sqliteTruncate = nullptr;
AllocateCall sqliteAllocate = nullptr;

using FileId = std::pair<dev_t, ino_t>;

// The descriptors SQLite has open, by file. Descriptors of one file are duplicates of each other,
// so they share one open file description and with it its locks; the first that can write is
// the one new connections duplicate. The lock guards against SQLite's own threads.
std::mutex tableLock;
std::map<FileId, std::vector<int>> descriptorsByFile;
std::unordered_map<int, FileId> fileByDescriptor;
// The descriptors handed out for an open that asked to read alone. Such a descriptor may share a
// description that can write (the file's first, or a read-write connection's); through it
// nothing is written and no write lock is taken, as through a descriptor opened for reading.
std::unordered_set<int> readingDescriptors;

// Set while the file system layer of Database's connections opens a database file, on the thread
// that opens it (SQLite opens a file on the thread that asks for it, within the call).
thread_local bool openingDatabaseFile = false;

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

// A descriptor of the same file that can also write, in place of the read-only `readOnly`; the
// read-only one where the file cannot be written (its permissions, a read-only disk).
int readWriteInstead(const char* path, int flags, int mode, int readOnly, const FileId& file) {
    const int savedErrno = errno;
    const int writable = sqliteOpen(path, (flags & ~O_ACCMODE) | O_RDWR, mode);
    errno = savedErrno;
    if (writable < 0)
        return readOnly;
    struct stat st {};
    if (::fstat(writable, &st) == 0 && FileId{st.st_dev, st.st_ino} == file) {
        sqliteClose(readOnly);
        return writable;
    }
    sqliteClose(writable); // the name was given to another file meanwhile
    return readOnly;
}

int sharedOpen(const char* path, int flags, int mode) {
    const bool databaseFile = openingDatabaseFile;
    int opened = sqliteOpen(path, flags, mode);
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
        } else if (databaseFile) {
            // The database file is open read-only only (it could not be written then, or a plain
            // SQLite open made it): it is opened read-only again, sharing that description, as
            // SQLite opens a file it cannot write (it asks again for reading alone), and never
            // with a description of its own, whose locks SQLite would count as the other's.
            sqliteClose(opened);
            errno = EACCES;
            return -1;
        }
    } else if (databaseFile && !wantsWrite(flags) && S_ISREG(st.st_mode)) {
        // The first description of a database file can write where the file allows it, so that
        // a read-write connection opened after this read-only one shares it. SQLite itself only
        // reads through it: it asked for reading, and keeps the connection read-only.
        opened = readWriteInstead(path, flags, mode, opened, file);
        fd = opened;
    }
    descriptorsByFile[file].push_back(fd);
    fileByDescriptor[fd] = file;
    if (!wantsWrite(flags))
        readingDescriptors.insert(fd);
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
        readingDescriptors.erase(fd);
    }
    return sqliteClose(fd);
}

// Whether fd was opened to read alone; a write through it then fails as it would through a
// descriptor opened so (EBADF), whatever its description allows.
bool writeRefused(int fd) {
    const std::lock_guard<std::mutex> guard(tableLock);
    if (!readingDescriptors.contains(fd))
        return false;
    errno = EBADF;
    return true;
}

ssize_t guardedWrite(int fd, const void* data, size_t size) {
    return writeRefused(fd) ? -1 : sqliteWrite(fd, data, size);
}

ssize_t guardedPwrite(int fd, const void* data, size_t size, off_t offset) {
    return writeRefused(fd) ? -1 : sqlitePwrite(fd, data, size, offset);
}

ssize_t guardedPwrite64(int fd, const void* data, size_t size, off64_t offset) {
    return writeRefused(fd) ? -1 : sqlitePwrite64(fd, data, size, offset);
}

int guardedTruncate(int fd, off_t size) {
    return writeRefused(fd) ? -1 : sqliteTruncate(fd, size);
}

// posix_fallocate's way: the error number itself, not -1.
int guardedAllocate(int fd, off_t offset, off_t size) {
    return writeRefused(fd) ? EBADF : sqliteAllocate(fd, offset, size);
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
    // A descriptor opened to read alone takes no write lock (the exclusive lock SQLite tries when
    // a connection closes, to write the log into the file), as the kernel refuses one to a
    // descriptor opened for reading.
    if (ofd != F_OFD_GETLK && lock->l_type == F_WRLCK && writeRefused(fd))
        return -1;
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

using LayerOpen = int (*)(sqlite3_vfs*, const char*, sqlite3_file*, int, int*);

// The unix layer's own opening of a file.
LayerOpen posixOpen = nullptr;

// The file system layer of Database's connections: SQLite's unix layer, which tells the calls
// above when what it opens is a database file.
int databaseLayerOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags,
                      int* outFlags) {
    const bool before = openingDatabaseFile;
    openingDatabaseFile = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    const int rc = posixOpen(vfs, name, file, flags, outFlags);
    openingDatabaseFile = before;
    return rc;
}

// Every copy of the database layer in the process (each component library links its own) asks;
// SQLite is one shared library, so the first does it for all, and registers the file system layer
// under our name, which the other copies find.
constexpr char LayerName[] = "zemko-open-file-description-locks";
sqlite3_vfs layer;

bool replaceSystemCalls() {
    if (sqlite3_initialize() != SQLITE_OK)
        return false;
    sqlite3_mutex* mutex = sqlite3_mutex_alloc(SQLITE_MUTEX_STATIC_APP1);
    sqlite3_mutex_enter(mutex);
    bool done = sqlite3_vfs_find(LayerName) != nullptr;
    sqlite3_vfs* posix = sqlite3_vfs_find("unix");
    if (!done && posix != nullptr && posix->iVersion >= 3 && kernelHasOpenFileDescriptionLocks()) {
        sqliteOpen = reinterpret_cast<OpenCall>(posix->xGetSystemCall(posix, "open"));
        sqliteClose = reinterpret_cast<CloseCall>(posix->xGetSystemCall(posix, "close"));
        sqliteFcntl = reinterpret_cast<FcntlCall>(posix->xGetSystemCall(posix, "fcntl"));
        sqliteWrite = reinterpret_cast<WriteCall>(posix->xGetSystemCall(posix, "write"));
        sqlitePwrite = reinterpret_cast<PwriteCall>(posix->xGetSystemCall(posix, "pwrite"));
        sqlitePwrite64 = reinterpret_cast<Pwrite64Call>(posix->xGetSystemCall(posix, "pwrite64"));
        sqliteTruncate = reinterpret_cast<TruncateCall>(posix->xGetSystemCall(posix, "ftruncate"));
        sqliteAllocate = reinterpret_cast<AllocateCall>(posix->xGetSystemCall(posix, "fallocate"));
        const auto replace = [posix](const char* name, auto* call) {
            return posix->xSetSystemCall(posix, name,
                                         reinterpret_cast<sqlite3_syscall_ptr>(call)) == SQLITE_OK;
        };
        // A write call this SQLite does not have stays as it is: nothing calls it.
        const auto guard = [&replace](const char* name, auto original, auto* call) {
            return original == nullptr || replace(name, call);
        };
        if (sqliteOpen && sqliteClose && sqliteFcntl && replace("open", &sharedOpen) &&
            replace("close", &sharedClose) && replace("fcntl", &ofdFcntl) &&
            guard("write", sqliteWrite, &guardedWrite) &&
            guard("pwrite", sqlitePwrite, &guardedPwrite) &&
            guard("pwrite64", sqlitePwrite64, &guardedPwrite64) &&
            guard("ftruncate", sqliteTruncate, &guardedTruncate) &&
            guard("fallocate", sqliteAllocate, &guardedAllocate)) {
            posixOpen = posix->xOpen;
            layer = *posix;
            layer.zName = LayerName;
            layer.xOpen = &databaseLayerOpen;
            done = sqlite3_vfs_register(&layer, 0) == SQLITE_OK;
        }
        if (!done) // all of SQLite's own calls back, never half of them replaced
            posix->xSetSystemCall(posix, nullptr, nullptr);
    }
    sqlite3_mutex_leave(mutex);
    return done;
}

} // namespace

const char* keepLocksAcrossForeignCloses() {
    static const bool replaced = replaceSystemCalls();
    return replaced ? LayerName : nullptr;
}

bool locksAreKeptAcrossForeignCloses() {
    return sqlite3_vfs_find(LayerName) != nullptr;
}

} // namespace zemko::db::detail

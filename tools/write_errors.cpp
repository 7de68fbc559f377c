/*
 * Puts wrappers into the table of system calls that SQLite's "unix" file layer uses, so that a
 * failing pwrite, pwrite64, write or ftruncate stores its errno in one process-wide atomic before
 * returning. replace runs once, under SQLite's static app mutex. It saves each call it finds
 * before putting its wrapper in, since the wrappers forward through those saved pointers.
 * lastWriteError reads the latest stored error, and forgetWriteErrors sets it back to 0.
 */
#include "tools/write_errors.h"

#include <atomic>
#include <cerrno>
#include <sqlite3.h>
#include <sys/types.h>

namespace zemko::tools {

namespace {

using Pwrite = ssize_t (*)(int, const void*, size_t, off_t);
using Pwrite64 = ssize_t (*)(int, const void*, size_t, off64_t);
using Write = ssize_t (*)(int, const void*, size_t);
using Truncate = int (*)(int, off_t);

// What the table held before: the system's calls, or another layer's that calls them.
Pwrite nextPwrite = nullptr;
Pwrite64 nextPwrite64 = nullptr;
Write nextWrite = nullptr;
Truncate nextTruncate = nullptr;

// Latest errno from a failed wrapped call, 0 when none; atomic since the wrappers and the readers
// may run on different threads.
std::atomic<int> noted{0};

// A negative result is a failure for all four calls; errno is saved first and set again after the
// store, so SQLite reads the value the failed call left.
template <typename Result> Result note(Result result) {
    if (result < 0) {
        const int error = errno;
        noted = error;
        errno = error;
    }
    return result;
}

ssize_t notedPwrite(int fd, const void* data, size_t size, off_t at) {
    return note(nextPwrite(fd, data, size, at));
}
ssize_t notedPwrite64(int fd, const void* data, size_t size, off64_t at) {
    return note(nextPwrite64(fd, data, size, at));
}
ssize_t notedWrite(int fd, const void* data, size_t size) {
    return note(nextWrite(fd, data, size));
}
int notedTruncate(int fd, off_t size) {
    return note(nextTruncate(fd, size));
}

bool replace() {
    if (sqlite3_initialize() != SQLITE_OK)
        return false;
    sqlite3_vfs* posix = sqlite3_vfs_find("unix");
    // Version 3 of the VFS is the first with xGetSystemCall and xSetSystemCall.
    if (posix == nullptr || posix->iVersion < 3)
        return false;
    sqlite3_mutex* mutex = sqlite3_mutex_alloc(SQLITE_MUTEX_STATIC_APP2);
    sqlite3_mutex_enter(mutex);
    // Copies the table's current entry into the saved pointer, cast to that pointer's type; false
    // where SQLite has no call of that name.
    const auto next = [posix](const char* name, auto& call) {
        call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(
            posix->xGetSystemCall(posix, name));
        return call != nullptr;
    };
    const auto put = [posix](const char* name, auto* call) {
        return posix->xSetSystemCall(posix, name, reinterpret_cast<sqlite3_syscall_ptr>(call)) ==
               SQLITE_OK;
    };
    // Each call that is there is replaced, or none: a call this SQLite lacks is never made.
    bool done = true;
    if (next("pwrite", nextPwrite))
        done = done && put("pwrite", &notedPwrite);
    if (next("pwrite64", nextPwrite64))
        done = done && put("pwrite64", &notedPwrite64);
    if (next("write", nextWrite))
        done = done && put("write", &notedWrite);
    if (next("ftruncate", nextTruncate))
        done = done && put("ftruncate", &notedTruncate);
    // After the first failed put, && skips the later puts, and every saved call is put back,
    // including those never replaced.
    if (!done) {
        // Back to what was there before, each call as it was.
        if (nextPwrite)
            put("pwrite", nextPwrite);
        if (nextPwrite64)
            put("pwrite64", nextPwrite64);
        if (nextWrite)
            put("write", nextWrite);
        if (nextTruncate)
            put("ftruncate", nextTruncate);
    }
    sqlite3_mutex_leave(mutex);
    return done;
}

} // namespace

bool noteWriteErrors() {
    // A function-local static runs replace once, even with concurrent first callers; every later
    // call returns that first result.
    static const bool replaced = replace();
    return replaced;
}

int lastWriteError() {
    return noted;
}

void forgetWriteErrors() {
    noted = 0;
}

} // namespace zemko::tools

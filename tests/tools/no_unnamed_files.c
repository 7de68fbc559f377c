// Loaded into a maker (LD_PRELOAD) to make this machine's file system behave like NFS, CIFS, vfat
// or an overlayfs before Linux 6.6: open(O_TMPFILE) fails with EOPNOTSUPP, so the maker makes its
// temporary file by name and only then locks it. The environment widens the timing and refuses
// more, for the tests of the makers at work together:
//   ZEMKO_TEST_MAKING_PAUSE_US   after making a file under a temporary name (".making-"), the
//                                maker pauses this many microseconds before it goes on to lock it;
//   ZEMKO_TEST_NO_RENAME_NOREPLACE  renameat2 with RENAME_NOREPLACE fails with EINVAL, as on a
//                                file system that cannot refuse a taken name in the move itself;
//   ZEMKO_TEST_NO_LINKS          link and linkat fail with EPERM, as on vfat, which makes no
//                                second name of a file;
//   ZEMKO_TEST_REFUSED_NAME, ZEMKO_TEST_REFUSED_ERRNO  a file whose name starts with the first
//                                (and is no temporary one) is never made, linked or renamed to:
//                                the call fails with the second (an errno number).
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>

#include "../support/interposed_open.h"

static const char* baseName(const char* path) {
    const char* slash = strrchr(path, '/');
    return slash ? slash + 1 : path;
}

static int endsWith(const char* text, const char* end) {
    const size_t n = strlen(text), m = strlen(end);
    return n >= m && strcmp(text + n - m, end) == 0;
}

// A maker's temporary file itself, not SQLite's log or journal beside it.
static int temporaryDatabase(const char* path) {
    const char* name = baseName(path);
    return strstr(name, ".making-") != NULL && !endsWith(name, "-wal") && !endsWith(name, "-shm") &&
           !endsWith(name, "-journal");
}

// The errno with which a new name `path` is refused; 0: not refused.
static int refusal(const char* path) {
    const char* refused = getenv("ZEMKO_TEST_REFUSED_NAME");
    const char* error = getenv("ZEMKO_TEST_REFUSED_ERRNO");
    if (path == NULL || refused == NULL || error == NULL || *refused == '\0')
        return 0;
    const char* name = baseName(path);
    if (strncmp(name, refused, strlen(refused)) != 0 || strstr(name, ".making-") != NULL)
        return 0;
    return atoi(error);
}

static void pauseAfterMaking(const char* path, int flags, int fd) {
    const char* pause = getenv("ZEMKO_TEST_MAKING_PAUSE_US");
    if (fd < 0 || pause == NULL || (flags & (O_CREAT | O_EXCL)) != (O_CREAT | O_EXCL) ||
        !temporaryDatabase(path))
        return;
    const long us = atol(pause);
    struct timespec t = {us / 1000000, (us % 1000000) * 1000};
    while (nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

static int openAt(const char* symbol, int dirfd, const char* path, int flags, mode_t mode) {
    if ((flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    const int refused = (flags & O_CREAT) ? refusal(path) : 0;
    if (refused != 0) {
        errno = refused;
        return -1;
    }
    OpenAt real;
    findNext(symbol, &real, sizeof real);
    const int fd = real(dirfd, path, flags, mode);
    const int error = errno;
    pauseAfterMaking(path, flags, fd);
    errno = error;
    return fd;
}

typedef int (*RenameAt2)(int, const char*, int, const char*, unsigned int);

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) {
    if ((flags & RENAME_NOREPLACE) && getenv("ZEMKO_TEST_NO_RENAME_NOREPLACE") != NULL) {
        errno = EINVAL;
        return -1;
    }
    const int refused = refusal(to);
    if (refused != 0) {
        errno = refused;
        return -1;
    }
    RenameAt2 real;
    findNext("renameat2", &real, sizeof real);
    return real(fromDir, from, toDir, to, flags);
}

typedef int (*RenameAt)(int, const char*, int, const char*);

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    const int refused = refusal(to);
    if (refused != 0) {
        errno = refused;
        return -1;
    }
    RenameAt real;
    findNext("renameat", &real, sizeof real);
    return real(fromDir, from, toDir, to);
}

typedef int (*Rename)(const char*, const char*);

int rename(const char* from, const char* to) {
    const int refused = refusal(to);
    if (refused != 0) {
        errno = refused;
        return -1;
    }
    Rename real;
    findNext("rename", &real, sizeof real);
    return real(from, to);
}

typedef int (*Link)(const char*, const char*);

int link(const char* from, const char* to) {
    if (getenv("ZEMKO_TEST_NO_LINKS") != NULL) {
        errno = EPERM;
        return -1;
    }
    const int refused = refusal(to);
    if (refused != 0) {
        errno = refused;
        return -1;
    }
    Link real;
    findNext("link", &real, sizeof real);
    return real(from, to);
}

typedef int (*LinkAt)(int, const char*, int, const char*, int);

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
    if (getenv("ZEMKO_TEST_NO_LINKS") != NULL) {
        errno = EPERM;
        return -1;
    }
    const int refused = refusal(to);
    if (refused != 0) {
        errno = refused;
        return -1;
    }
    LinkAt real;
    findNext("linkat", &real, sizeof real);
    return real(fromDir, from, toDir, to, flags);
}

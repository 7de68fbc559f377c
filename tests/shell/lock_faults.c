// Loaded into a copy that takes the data folder's lock (LD_PRELOAD), to make this machine's file
// system and kernel behave as others do, each where the environment asks for it:
//   ZEMKO_TEST_NO_TMPFILE            open(O_TMPFILE) fails with EOPNOTSUPP, as on NFS, CIFS, vfat
//                                    or an overlayfs before Linux 6.6;
//   ZEMKO_TEST_FCHMOD_PAUSE_US       fchmod waits this many microseconds first, as a copy that the
//                                    system holds up between making its file and making it
//                                    readable;
//   ZEMKO_TEST_FLOCK_FAILS           the process's first exclusive flock fails with this errno
//                                    number (ENOLCK: the system's lock table is full);
//   ZEMKO_TEST_NO_EXCLUSIVE_READ_LOCK  an exclusive flock on a descriptor open for reading alone
//                                    fails with EBADF, as on NFS, which locks through the server
//                                    as a write lock.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>

#include "../support/interposed_open.h"

static int openAt(const char* symbol, int dirfd, const char* path, int flags, mode_t mode) {
    if ((flags & O_TMPFILE) == O_TMPFILE && getenv("ZEMKO_TEST_NO_TMPFILE") != NULL) {
        errno = EOPNOTSUPP;
        return -1;
    }
    OpenAt real;
    findNext(symbol, &real, sizeof real);
    return real(dirfd, path, flags, mode);
}

typedef int (*FChmod)(int, mode_t);

int fchmod(int fd, mode_t mode) {
    const char* pause = getenv("ZEMKO_TEST_FCHMOD_PAUSE_US");
    if (pause != NULL) {
        const long us = atol(pause);
        struct timespec t = {us / 1000000, (us % 1000000) * 1000};
        while (nanosleep(&t, &t) != 0 && errno == EINTR) {
        }
    }
    FChmod real;
    findNext("fchmod", &real, sizeof real);
    return real(fd, mode);
}

typedef int (*Flock)(int, int);

static int flockFailed = 0;

int flock(int fd, int operation) {
    if (operation & LOCK_EX) {
        const char* fails = getenv("ZEMKO_TEST_FLOCK_FAILS");
        if (fails != NULL && !flockFailed) {
            flockFailed = 1;
            errno = atoi(fails);
            return -1;
        }
        if (getenv("ZEMKO_TEST_NO_EXCLUSIVE_READ_LOCK") != NULL) {
            const int status = fcntl(fd, F_GETFL);
            if (status >= 0 && (status & O_ACCMODE) == O_RDONLY) {
                errno = EBADF;
                return -1;
            }
        }
    }
    Flock real;
    findNext("flock", &real, sizeof real);
    return real(fd, operation);
}

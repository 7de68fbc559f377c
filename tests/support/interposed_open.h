// For a library loaded into a program under test (LD_PRELOAD) that decides what the program's
// opens by path do: every entry point by which glibc opens a file by its path, each handing its
// call to openAt(symbol, dirfd, path, flags, mode), which the including file defines and which
// calls the next definition of `symbol` (libc's) through findNext where it lets the call through.
// C, included once by that file after `#define _GNU_SOURCE`.
#pragma once

#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <string.h>
#include <sys/stat.h>

// The next definition of `symbol` (libc's): ISO C has no cast from dlsym's object pointer to a
// function pointer, so its bytes are copied.
static void findNext(const char* symbol, void* function, size_t size) {
    void* found = dlsym(RTLD_NEXT, symbol);
    memcpy(function, &found, size);
}

typedef int (*OpenAt)(int, const char*, int, ...);

static int openAt(const char* symbol, int dirfd, const char* path, int flags, mode_t mode);

static mode_t modeOf(int flags, va_list args) {
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(args, mode_t) : 0;
}

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    return openAt("openat", AT_FDCWD, path, flags, mode); // as glibc opens by a path
}

int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    return openAt("openat", AT_FDCWD, path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    return openAt("openat", dirfd, path, flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    return openAt("openat64", dirfd, path, flags, mode);
}

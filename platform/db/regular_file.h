#pragma once

#include <QString>
#include <sys/types.h>

namespace zemko::db {

// Refuses, with an Error naming the path, anything but an existing regular file (or a link to
// one): a missing path, a folder, a pipe or a device. Every file opened by a path that comes from
// the settings or the data folder goes through it before it is opened, because opening a pipe
// waits for a writer for ever and a device never ends. Reads only the file's status.
void requireRegularFile(const QString& path);

// Why a file of this type (st_mode) at path cannot be opened as a file, as requireRegularFile
// says it; empty for a regular file. For a caller that has read the status itself, once, so that
// a file that goes or comes meanwhile cannot make it report what is no longer there.
QString notARegularFile(const QString& path, mode_t mode);

} // namespace zemko::db

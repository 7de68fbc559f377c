#pragma once

#include <QString>

namespace zemko::db {

// Refuses, with an Error naming the path, anything but an existing regular file (or a link to
// one): a missing path, a folder, a pipe or a device. Every file opened by a path that comes from
// the settings or the data folder goes through it before it is opened, because opening a pipe
// waits for a writer for ever and a device never ends. Reads only the file's status.
void requireRegularFile(const QString& path);

} // namespace zemko::db

#pragma once

#include "platform/db/error.h"

#include <QString>

namespace zemko::tools {

// Whether the system refused a new file because of its folder (the user may not write there, or
// the file system is read-only): the folder is then what the user is to change, not the file
// that was to be made in it, whose name is the build's own.
bool refusedByFolder(int error);

// What the person running the build reads then: the folder, the system's reason and what to do.
db::Error folderRefusal(const QString& folder, int error);

} // namespace zemko::tools

#pragma once

#include <QString>

namespace zemko::test {

// Whether a lock held elsewhere (another process, or another open file description) keeps a
// writer out of some byte of the file, as another program's fcntl(F_GETLK) sees it. Holds no
// lock itself.
bool lockedAgainstOthers(const QString& path);

} // namespace zemko::test

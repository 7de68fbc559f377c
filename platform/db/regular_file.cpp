/*
 * Checks a path's status with stat and turns anything but a regular file into an Error whose text
 * names the path and the kind found.
 */
#include "regular_file.h"

#include "error.h"

#include <QFile>
#include <cerrno>
#include <sys/stat.h>

namespace zemko::db {

void requireRegularFile(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        throw Error(path + u": ファイルが見つかりません。");
    // stat follows links, so a link to a regular file passes.
    if (const QString why = notARegularFile(path, st.st_mode); !why.isEmpty())
        throw Error(why);
}

QString notARegularFile(const QString& path, mode_t mode) {
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return path + u": ファイルではなくフォルダーです。";
    return path + u": 通常のファイルではありません（パイプや装置は開けません）。";
}

} // namespace zemko::db

#include "regular_file.h"

#include "error.h"

#include <QFileInfo>

namespace zemko::db {

void requireRegularFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        throw Error(path + u": ファイルが見つかりません。");
    if (info.isDir())
        throw Error(path + u": ファイルではなくフォルダーです。");
    // QFileInfo counts only regular files (and links to them) as files.
    if (!info.isFile())
        throw Error(path + u": 通常のファイルではありません（パイプや装置は開けません）。");
}

} // namespace zemko::db

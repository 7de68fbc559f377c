/*
 * Tells whether an errno value blames the folder a new file was to go in, and builds the error
 * naming that folder, strerror's reason and what to do.
 */
#include "tools/folder_refusal.h"

#include <cerrno>
#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace zemko::tools {

bool refusedByFolder(int error) {
    // Any other errno, such as ENOSPC or EEXIST, gives false.
    return error == EACCES || error == EPERM || error == EROFS;
}

db::Error folderRefusal(const QString& folder, int error) {
    return db::Error(folder + u": このフォルダーにファイルを作れません ("_s +
                     QString::fromLocal8Bit(std::strerror(error)) +
                     u")。このユーザーが書き込めるフォルダーを指定するか、このフォルダーに書き込"
                     u"めるようにしてから、もう一度実行してください。"_s);
}

} // namespace zemko::tools

#include "tools/connection_leftovers.h"

#include "platform/db/error.h"
#include "platform/db/sqlite_logs.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sqlite3.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace zemko::tools {

namespace {

using db::Error;

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Whether anything but this look holds a lock on some byte of the file: asked for a write lock
// over the whole file, the kernel names the first lock in the way. Asked as a lock of the open
// file description, the answer counts the locks of every other description and process,
// including the ordinary locks of this process, which an ordinary ask would not see.
bool lockedByOthers(const QString& file) {
    // Not blocking: a pipe put under the name would wait for a writer for ever.
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT)
            return false;
        throw Error(file + u": ロックを調べられません (" + systemError(errno) + u")。");
    }
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0; // to the end, however far the file grows
    lock.l_pid = 0;
    int rc = ::fcntl(fd, F_OFD_GETLK, &lock);
    if (rc != 0 && errno == EINVAL) { // a kernel without locks of the open file description
        lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        rc = ::fcntl(fd, F_GETLK, &lock);
    }
    const int error = errno;
    ::close(fd);
    if (rc != 0)
        throw Error(file + u": ロックを調べられません (" + systemError(error) + u")。");
    return lock.l_type != F_UNLCK;
}

// A dangling link counts too: whatever has the name is in the way of a new file's log.
bool present(const QString& file) {
    const QFileInfo info(file);
    return info.exists() || info.isSymLink();
}

// Removes the file at path (a link itself, never where it leads); one gone meanwhile is gone.
// Throws Error with the system's reason where it stays.
void removeOne(const QString& file) {
    if (::unlink(QFile::encodeName(file).constData()) == 0 || errno == ENOENT)
        return;
    throw Error(file + u": 古いファイルを削除できません ("_s + systemError(errno) +
                u")。その所有者か管理者に削除してもらってから、もう一度実行してください。"_s);
}

} // namespace

QStringList leftoversOf(const QString& path) {
    QStringList found;
    for (const QString& suffix : db::sqliteLogSuffixes()) {
        if (present(path + suffix))
            found << path + suffix;
    }
    return found;
}

void requireRegularLeftovers(const QString& path) {
    for (const QString& file : leftoversOf(path)) {
        const QFileInfo info(file);
        // QFileInfo counts a link to a regular file as a file: the link itself is not one.
        if (info.isSymLink() || !info.isFile())
            throw Error(file + u": SQLite のログの名前ですが、通常のファイルではありません"
                               u"（パイプ、装置、フォルダー、リンク）。取り除いてから、もう一度"
                               u"ビルドしてください。");
    }
}

bool heldByAConnection(const QString& path) {
    // The database's own locks (a reader's shared lock, a writer's reserved and exclusive ones),
    // and in write-ahead-log mode the shared memory's, which every open connection holds.
    return lockedByOthers(path) || lockedByOthers(db::sharedMemoryIndexOf(path));
}

void recoverLeftovers(const QString& path) {
    {
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw,
                                       SQLITE_OPEN_READWRITE, nullptr);
        const std::unique_ptr<sqlite3, int (*)(sqlite3*)> connection(raw, sqlite3_close_v2);
        const auto fail = [&] {
            return Error(path + u": 残っていたログを回復できません (" +
                         QString::fromUtf8(raw ? sqlite3_errmsg(raw) : "out of memory") + u")。");
        };
        if (rc != SQLITE_OK)
            throw fail();
        // A connection starting meanwhile may be recovering too; it is done in a moment.
        sqlite3_busy_timeout(raw, 5000);
        if (sqlite3_exec(raw, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) !=
            SQLITE_OK)
            throw fail();
    }
    // A journal that SQLite leaves after that read was not needed: it rolls a journal whose
    // writer got as far as the file back before it reads, and leaves one whose writer was cut
    // off before that (its header still blank) for the next writer to overwrite.
    const QString journal = db::rollbackJournalOf(path);
    if (present(journal) && !heldByAConnection(path))
        removeOne(journal);
}

void removeLeftovers(const QString& path) {
    for (const QString& file : leftoversOf(path))
        removeOne(file);
}

} // namespace zemko::tools

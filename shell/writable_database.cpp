#include "shell/writable_database.h"

#include "platform/db/sqlite_logs.h"
#include "shell/start_up.h"
#include "shell/user_name.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace zemko::shell {

namespace {

// What SQLite writes for a database, each named as the notice names it.
enum class Part { Database, Log, Folder };

// Why this user may not write path as SQLite does (an errno value), or 0 when it may. The
// process's effective user is the one SQLite opens files as.
int writeRefusal(const QString& path, Part part) {
    const QByteArray name = QFile::encodeName(path);
    // A folder is written by making and deleting the logs in it, which needs passing through it.
    const int mode = part == Part::Folder ? W_OK | X_OK : W_OK;
    if (::faccessat(AT_FDCWD, name.constData(), mode, AT_EACCESS) != 0)
        return errno;
    if (part == Part::Folder)
        return 0;
    // The permission bits and access lists are not all: a security policy can refuse the open
    // itself. Opened as SQLite opens it (for reading and writing, nothing made, nothing cut) and
    // closed again, the file is not written.
    const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return errno;
    ::close(fd);
    return 0;
}

// The notice's text for path, which this user cannot write for error: the path, why, and what
// to do. A database path that is a link is named as the data folder holds it, with the file it
// leads to, whose owner and permissions are the ones that count.
QString refusalText(const QString& path, const QString& file, Part part, int error) {
    const QString subject = part == Part::Database ? u"データベース"_s
                            : part == Part::Log    ? u"データベースのログ"_s
                                                   : u"データベースのフォルダー"_s;
    const QString kind = part == Part::Folder ? u"フォルダー"_s : u"ファイル"_s;
    const QFileInfo info(path);
    QString why;
    QString remedy;
    if (error == EROFS) {
        why = u"読み取り専用のディスクにあります"_s;
        // Nothing on a read-only disk can be moved away from it: only copied.
        remedy =
            u"管理者に、このディスクを書き込めるようにしてもらってから起動し直してください。"_s +
            copyTheProgramFolderText();
    } else if ((error == EACCES || error == EPERM) && info.ownerId() != ::geteuid()) {
        why = ownedByAnotherText(info.ownerId(), kind);
        remedy = u"この"_s + kind +
                 u"の所有者か管理者に、このユーザーが書き込めるようにして"_s
                 u"もらってから起動し直してください。"_s;
    } else if (error == EACCES || error == EPERM) {
        why = u"読み取り専用です"_s;
        remedy = u"この"_s + kind + u"の読み取り専用を解除してから起動し直してください。"_s;
    } else {
        why = QString::fromLocal8Bit(std::strerror(error));
        remedy = u"この"_s + kind + u"に書き込めるようにしてから起動し直してください。"_s;
    }
    QString named = QDir::toNativeSeparators(path);
    if (part == Part::Database && QFileInfo(path).isSymLink())
        named += u"（リンク先: "_s + QDir::toNativeSeparators(file) + u"）"_s;
    return named + u": "_s + subject + u"に書き込めません（"_s + why + u"）。\n\n"_s + remedy;
}

} // namespace

QString copyTheProgramFolderText() {
    return u"または、Zemkoのフォルダーを、このユーザーが書き込める場所へコピーして、コピーしたほうを"_s
           u"起動してください。ただし、コピーしたデータは元のデータとは別のものになり、一方で"_s
           u"入力した内容はもう一方には入りません。"_s;
}

zemko::Outcome<> requireDatabaseOfOneName(const QString& path) {
    struct stat file {};
    if (::stat(QFile::encodeName(path).constData(), &file) != 0 || file.st_nlink <= 1)
        return {};
    return zemko::Outcome<>::failed(
        {QString::fromUtf16(DatabaseOpenFailedText),
         QDir::toNativeSeparators(path) +
             u": このデータベースのファイルは、ほかの名前も持っています（ハードリンク。"
             u"ハードリンクで作ったデータフォルダーのコピーなど）。ほかの名前から開いたZemkoが"
             u"書き込むと、このデータも同じように変わるため、二つのZemkoが同じデータに同時に"
             u"書き込むおそれがあります。\n\nほかの名前のフォルダーで動いているZemkoをすべて"
             u"終了してから、ほかの名前のほうを削除して、起動し直してください。データフォルダーの"
             u"控えは、Zemkoを終了してからファイルをコピーして作ってください（ハードリンクでは"
             u"なく）。"_s});
}

zemko::Outcome<> requireWritableDatabase(const QString& path) {
    // SQLite follows every link of the path and keeps its logs beside the file it comes to.
    const QString file = QFileInfo(path).canonicalFilePath();
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return {};
    QList<std::pair<QString, Part>> written = {{path, Part::Database}};
    for (const QString& log : zemko::db::sqliteLogsOf(file)) {
        if (QFileInfo(log).isFile())
            written.append({log, Part::Log});
    }
    written.append({QFileInfo(file).absolutePath(), Part::Folder});
    for (const auto& [what, part] : written) {
        if (const int error = writeRefusal(what, part); error != 0) {
            return zemko::Outcome<>::failed(
                {QString::fromUtf16(DatabaseOpenFailedText), refusalText(what, file, part, error)});
        }
    }
    return {};
}

} // namespace zemko::shell

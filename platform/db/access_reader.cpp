#include "access_reader.h"

#include "file_head.h"
#include "sqlite_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace zemko::db {

namespace {

constexpr int JetHeaderSize = 0x15;
constexpr int JetVersionOffset = 0x14;
// libmdb reads nwind.mdb (3 MB) in well under a second here; a file that takes longer than this
// (a few seconds, plus one second per 4 MB for big files) is looping on damaged pages.
constexpr qint64 BaseTimeoutMs = 4000;
constexpr qint64 BytesPerTimeoutSecond = 4 * 1024 * 1024;
// Only the child's one line of explanation is of interest.
constexpr qint64 MessageLimit = 2000;

QString programBesideExecutable(const QString& name) {
    QString dir;
    if (QCoreApplication::instance())
        dir = QCoreApplication::applicationDirPath();
    else
        dir = QFileInfo(QFileInfo(u"/proc/self/exe"_s).canonicalFilePath()).path();
    return QDir(dir).filePath(name);
}

QString exportProgram(const AccessReadOptions& options) {
    if (!options.exportProgram.isEmpty())
        return options.exportProgram;
    const QString beside = programBesideExecutable(u"zemko-mdb-export"_s);
    if (QFileInfo(beside).isExecutable())
        return beside;
#ifdef ZEMKO_MDB_EXPORT_BUILD_PATH
    // Tests and tools run from the build tree, away from bin/.
    const QString built = QString::fromUtf8(ZEMKO_MDB_EXPORT_BUILD_PATH);
    if (QFileInfo(built).isExecutable())
        return built;
#endif
    return beside;
}

int pageSize(JetVersion version) {
    return version == JetVersion::Jet3 ? 2048 : 4096;
}

[[noreturn]] void refuse(const QString& path, const QString& why) {
    throw Error(path + u": " + why);
}

// Copies the child's SQLite file into the in-memory database.
void copyInto(Database& target, const QString& file, const QString& path) {
    sqlite3* source = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &source, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        const QString why = detail::sqliteMessage(source);
        sqlite3_close(source);
        refuse(path, u"読み込んだ内容を開けません: " + why);
    }
    sqlite3_backup* backup = sqlite3_backup_init(target.handle(), "main", source, "main");
    int rc = SQLITE_ERROR;
    if (backup) {
        rc = sqlite3_backup_step(backup, -1);
        sqlite3_backup_finish(backup);
    }
    const QString why = detail::sqliteMessage(target.handle());
    sqlite3_close(source);
    if (rc != SQLITE_DONE)
        refuse(path, u"読み込んだ内容を写せません: " + why);
}

// The reading folders: "zemko-read-<pid>-XXXXXX" in the temp folder, each holding the lock file
// of the process that reads into it for as long as it reads.
const QString ReadFolderPrefix = u"zemko-read-"_s;
const QString OwnerLockName = u"owner.lock"_s;

bool processGone(qint64 pid) {
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == -1 && errno == ESRCH;
}

// A reading folder whose process is dead. The owner's lock names its holder; a folder without
// one, or with a lock file its process died before writing its holder into (QLockFile creates the
// file first and fills it after), is judged by the pid in its name. The holder's pid decides, not
// whether the lock is still held: a reader killed while starting its export program leaves the
// lock held for a moment by the child it was forking.
bool leftBehind(const QFileInfo& folder) {
    const QString lockPath = QDir(folder.absoluteFilePath()).filePath(OwnerLockName);
    // We make the owner's lock as a plain file. Anything else in its place (a pipe, whose open
    // would wait for ever, a link to a device, which never ends) is not our folder: left alone,
    // unopened.
    const QFileInfo lock(lockPath);
    if (lock.isSymLink() || (lock.exists() && !lock.isFile()))
        return false;
    qint64 holder = 0;
    if (lock.exists()) {
        QString host;
        QString application;
        if (QLockFile(lockPath).getLockInfo(&holder, &host, &application) && !host.isEmpty() &&
            host != QSysInfo::machineHostName())
            return false; // another computer's, which this one cannot see
    }
    if (holder <= 0) {
        const QString pid = folder.fileName().mid(ReadFolderPrefix.size()).section(u'-', 0, 0);
        bool ok = false;
        holder = pid.toLongLong(&ok);
        if (!ok)
            return false;
    }
    return holder != QCoreApplication::applicationPid() && processGone(holder);
}

} // namespace

int removeLeftoverReadCopies(const QString& tempFolder) {
    const QDir temp(tempFolder.isEmpty() ? QDir::tempPath() : tempFolder);
    int removed = 0;
    const QFileInfoList folders =
        temp.entryInfoList({ReadFolderPrefix + u'*'}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo& folder : folders) {
        // Only our own: another user's folders in a shared temp folder are theirs to clean.
        if (folder.isSymLink() || folder.ownerId() != ::getuid() || !leftBehind(folder))
            continue;
        if (QDir(folder.absoluteFilePath()).removeRecursively())
            ++removed;
    }
    return removed;
}

JetVersion jetVersion(const QString& path) {
    // Not opened here: our own database may be asked about (a lookup over the main database),
    // and closing a descriptor of it would drop the locks of our connections.
    const zemko::Outcome<QByteArray> read = readFileHead(path, JetHeaderSize);
    if (!read)
        return JetVersion::None;
    const QByteArray& head = *read;
    static const QByteArray signature("Standard Jet DB\0", 16);
    if (head.size() < JetHeaderSize || head.mid(4, signature.size()) != signature)
        return JetVersion::None;
    switch (head[JetVersionOffset]) {
    case 0:
        return JetVersion::Jet3;
    case 1:
        return JetVersion::Jet4;
    default:
        return JetVersion::None;
    }
}

Database openAccess(const QString& path, const AccessReadOptions& options) {
    requireRegularFile(path);
    const QFileInfo info(path);
    if (!info.isReadable())
        refuse(path, u"ファイルを読めません。"_s);
    const JetVersion version = jetVersion(path);
    if (version == JetVersion::None)
        refuse(path, u"Access のデータベースではありません。"_s);
    const qint64 size = info.size();
    if (size % pageSize(version) != 0)
        refuse(path, u"ファイルが壊れています（大きさがページの大きさの倍数では"
                     "ありません）。"_s);

    const QString program = exportProgram(options);
    removeLeftoverReadCopies();
    QTemporaryDir work(QDir(QDir::tempPath())
                           .filePath(ReadFolderPrefix +
                                     QString::number(QCoreApplication::applicationPid()) +
                                     u"-XXXXXX"_s));
    if (!work.isValid())
        refuse(path, u"一時フォルダーを作れません: " + work.errorString());
    // Held while the copy exists, so that the next start can tell a folder left by a killed
    // process from one that is being read into.
    QLockFile owner(work.filePath(OwnerLockName));
    owner.setStaleLockTime(0);
    if (!owner.tryLock(0))
        refuse(path, u"一時フォルダーを使えません: " + work.path());
    const QString output = work.filePath(u"tables.db"_s);

    QProcess child;
    child.setProgram(program);
    // The child goes with us: killed, we leave no reader running on into the folder. Killed
    // before the child asked for that, we are already gone when it looks: it ends at once.
    const pid_t parent = ::getpid();
    child.setChildProcessModifier([parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
    });
    child.setArguments({info.absoluteFilePath(), output});
    child.setStandardInputFile(QProcess::nullDevice());
    child.setStandardErrorFile(QProcess::nullDevice());
    child.start(QIODevice::ReadOnly);
    if (!child.waitForStarted())
        refuse(path,
               u"読み込み用のプログラム " + program + u" を起動できません: " + child.errorString());
    const qint64 timeout = options.timeoutMs > 0
                               ? options.timeoutMs
                               : BaseTimeoutMs + size * 1000 / BytesPerTimeoutSecond;
    if (!child.waitForFinished(static_cast<int>(timeout))) {
        child.kill();
        child.waitForFinished(5000);
        refuse(path, u"ファイルが壊れています（%1 秒以内に読み終わりませんでした）。"_s.arg(
                         (timeout + 999) / 1000));
    }
    if (child.exitStatus() != QProcess::NormalExit)
        refuse(path, u"ファイルが壊れています（読み込みが異常終了しました）。"_s);
    if (child.exitCode() != 0) {
        const QString message = QString::fromUtf8(child.readAllStandardOutput().left(MessageLimit))
                                    .section(u'\n', 0, 0)
                                    .trimmed();
        refuse(path, message.isEmpty()
                         ? u"Access のデータベースを読めません。"_s
                         : u"Access のデータベースを読めません（" + message + u"）。");
    }

    Database db = Database::openMemory();
    copyInto(db, output, path);
    // The copy stands for a file we only read: nothing may be written to it by mistake.
    db.executeScript(u"PRAGMA query_only = 1;"_s);
    return db;
}

} // namespace zemko::db

#include "tools/delivered_databases.h"

#include "platform/db/database.h"
#include "platform/db/sqlite_logs.h"
#include "platform/db/sqlite_support.h"
#include "tools/connection_leftovers.h"
#include "tools/dictionary_stamp.h"
#include "tools/folder_refusal.h"
#include "tools/ken_all.h"
#include "tools/makers_lock.h"
#include "tools/write_errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace zemko::tools {

namespace {

using db::Database;
using db::Error;

// Removes a database file and the journal files SQLite keeps beside it.
void removeDatabaseFiles(const QString& path) {
    QFile::remove(path);
    for (const QString& log : db::sqliteLogsOf(path))
        QFile::remove(log);
}

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// The system's error behind SQLite's last failure on h ("disk I/O error" says nothing of a full
// disk), with what to do; empty where SQLite's failure had none.
QString systemCauseOf(sqlite3* h) {
    // The maker's own note of the write that failed (noteWriteErrors); else what SQLite noted of
    // an I/O failure, on the connection or on the file; it notes nothing for a full disk, which
    // alone it calls "full".
    int error = lastWriteError();
    if (error == 0 && h != nullptr)
        error = db::detail::systemErrorOf(h);
    if (error == 0 && h != nullptr && sqlite3_errcode(h) == SQLITE_FULL)
        error = ENOSPC;
    if (error == 0)
        return {};
    return u"原因: "_s + systemError(error) + u"。"_s + db::detail::reasonOfSystemError(error);
}

// The system's error `error` as the build says it: the error, and what to do where it is known.
QString systemFailure(int error) {
    return u" ("_s + systemError(error) + u")。"_s + db::detail::reasonOfSystemError(error);
}

// What a file is named while it is made: the final name and this.
const QString MakingInfix = u".making-"_s;

QString temporaryPathFor(const QString& finalPath) {
    return finalPath + MakingInfix + QString::number(QRandomGenerator::global()->generate64(), 36);
}

// The maker's hold on a file it is making, from the moment the file has its name until it has its
// final name. What keeps another maker of this build from removing it is the folder's lock
// (MakersLock), which this maker holds all the while; this hold shows the file to be live to
// anything that knows no such lock and looks at the file's own locks (heldByAConnection), as a
// maker of an earlier build does: between its transactions a connection in rollback-journal mode
// holds no lock at all. A read lock of an open file description of its own on the file's first
// byte, which SQLite never locks (its locks lie a gigabyte in), so it is never in SQLite's way;
// SQLite's connection has a description of its own, whose closes leave this lock, and whose locks
// this one's close leaves.
// The hold makes the file, empty, for SQLite to set up (setUpWithoutSync). Where the
// folder's file system makes files without a name (O_TMPFILE), the file is made and held so, and
// only then given its name; where it does not (NFS, CIFS, vfat, overlayfs before Linux 6.6), the
// file has its name a moment before it is held, a moment in which only the folder's lock tells
// that its maker is alive.
class HeldWhileMade {
public:
    // Makes the file at path; throws Error naming it when it cannot.
    explicit HeldWhileMade(const QString& path) {
        const QByteArray file = QFile::encodeName(path);
        const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
        m_fd = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, NewFileMode);
        const bool unnamed = m_fd >= 0;
        if (!unnamed) {
            if (errno != EOPNOTSUPP && errno != EISDIR) // EISDIR: a kernel without O_TMPFILE
                throw failure(path, u"作成中のファイルを作れません"_s);
            m_fd = ::open(file.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, NewFileMode);
            if (m_fd < 0)
                throw failure(path, u"作成中のファイルを作れません"_s);
        }
        struct flock lock {};
        lock.l_type = F_RDLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = 0;
        lock.l_len = 1;
        int rc = ::fcntl(m_fd, F_OFD_SETLK, &lock);
        if (rc != 0 && errno == EINVAL) { // a kernel without such locks
            lock.l_pid = 0;
            rc = ::fcntl(m_fd, F_SETLK, &lock);
        }
        if (rc != 0) {
            const Error error = failure(path, u"作成中のファイルをロックできません"_s);
            if (!unnamed)
                ::unlink(file.constData()); // made here a moment ago, and empty
            throw error;
        }
        // The file itself, by its descriptor, takes the name; never a file made meanwhile.
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd);
        if (unnamed && ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, file.constData(),
                                AT_SYMLINK_FOLLOW) != 0)
            throw failure(path, u"作成中のファイルに名前を付けられません"_s);
    }
    HeldWhileMade(const HeldWhileMade&) = delete;
    HeldWhileMade& operator=(const HeldWhileMade&) = delete;
    ~HeldWhileMade() { ::close(m_fd); }

    // Writes what SQLite wrote into the file onto the disk. SQLite makes it without a sync of its
    // own (the file is nobody's until it has its final name, and a killed build's is removed), and
    // SQLite leaves the errors of some syncs of its own unsaid (those of the folder): this one is
    // the file's, before it takes its name, and its failure is the build's. The descriptor was
    // opened before SQLite wrote anything, so the kernel reports to it any write that failed since.
    zemko::Outcome<> sync() const {
        while (::fdatasync(m_fd) != 0) {
            if (errno != EINTR)
                return zemko::Outcome<>::failed(
                    {{}, u"ディスクに書き込めません"_s + systemFailure(errno)});
        }
        return {};
    }

private:
    // As SQLite makes a database file.
    static constexpr mode_t NewFileMode = 0644;

    // The error of the last call, with what failed; closes the file made so far.
    Error failure(const QString& path, const QString& what) {
        const int error = errno;
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        if (refusedByFolder(error))
            return folderRefusal(QFileInfo(path).absolutePath(), error);
        return Error(path + u": " + what + systemFailure(error));
    }

    int m_fd = -1;
};

// A file made again keeps the permission bits of the one it replaces: a dictionary that its user
// made read-only (0444) stays read-only.
void takePermissionsOf(const QString& replaced, const QString& made) {
    struct stat st {};
    if (::stat(QFile::encodeName(replaced).constData(), &st) != 0) {
        if (errno == ENOENT) // gone meanwhile: nothing to keep
            return;
        throw Error(replaced + u": 権限を読めません (" + systemError(errno) + u")。");
    }
    if (::chmod(QFile::encodeName(made).constData(), st.st_mode & 07777) != 0)
        throw Error(made + u": 権限を設定できません (" + systemError(errno) + u")。");
}

// Whether a file made may take the place of one that is there.
enum class Placing { New, Replacing };

// How makeAtomically ended.
enum class Made {
    Placed,    // the file has its final name
    Dropped,   // readyToPlace said no
    NameTaken, // a new file's name was given to another file meanwhile (another build's)
};

// Whether anything has the name, a link leading nowhere too. A status that cannot be read counts as
// taken: nothing is put where it cannot be seen what stands.
bool nameTaken(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 || errno != ENOENT;
}

// Writes the folder's names onto the disk, so that a name given stays given. Its failure is the
// build's: the file has its name, but a crash may yet take it.
zemko::Outcome<> syncFolderOf(const QString& path) {
    const int fd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return zemko::Outcome<>::failed(
            {{},
             u"フォルダーを開けないため、置いた名前をディスクに書き込めません"_s +
                 systemFailure(errno)});
    int rc;
    while ((rc = ::fsync(fd)) != 0 && errno == EINTR) {
    }
    const int error = errno;
    ::close(fd);
    // A file system that keeps no folder of its own to sync (some network ones) says EINVAL: its
    // names are written by the server.
    if (rc != 0 && error != EINVAL)
        return zemko::Outcome<>::failed(
            {{}, u"置いた名前をディスクに書き込めません"_s + systemFailure(error)});
    return {};
}

// Gives a new file its final name unless another file has it: false then. Nothing here can
// replace a file that has the name, however long any step takes: a file placed there by another
// build a moment ago may be in use already. Throws Error naming the file when it cannot be moved.
//  - renameat2(RENAME_NOREPLACE) refuses a taken name in the move itself;
//  - where the file system cannot (NFS, CIFS, older overlayfs: EINVAL), link(2) gives
//    the file its final name, refusing a taken one, and the temporary name goes;
//  - where it makes no links either (vfat: EPERM), the file is renamed only while this build holds
//    the makers' lock alone, after it saw the name free: every build places its files so, under
//    that lock, on such a folder, and nothing else gives a database its name.
bool moveUnlessTaken(MakersLock& lock, const QString& made, const QString& finalPath,
                     QStringList& notes) {
    const QByteArray from = QFile::encodeName(made);
    const QByteArray to = QFile::encodeName(finalPath);
    const auto cannotPlace = [&](int error) {
        return Error(finalPath + u": ファイルを置けません"_s + systemFailure(error));
    };
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    if (errno != EINVAL && errno != ENOSYS)
        throw cannotPlace(errno);
    if (::link(from.constData(), to.constData()) == 0) {
        // The database has its name; the temporary one is only a second name of it, which the
        // next build alone on the folder removes.
        if (::unlink(from.constData()) != 0)
            notes << made + u": 一時的な名前を削除できません ("_s + systemError(errno) +
                         u")。この名前は置いたデータベースのもう一つの名前で、次のビルドが削除"
                         u"します。"_s;
        return true;
    }
    if (errno == EEXIST)
        return false;
    if (errno != EPERM && errno != EOPNOTSUPP)
        throw cannotPlace(errno);
    if (const zemko::Outcome<> alone = lock.holdAlone(); !alone)
        throw Error(finalPath + u": ファイルを置けません。"_s + alone.failure()->detail);
    const auto shared = qScopeGuard([&] { lock.share(); });
    if (nameTaken(finalPath))
        return false;
    if (::rename(from.constData(), to.constData()) != 0)
        throw cannotPlace(errno);
    return true;
}

// Sets up the empty file at path as a database in write-ahead-log mode, as Database::create makes
// one, with no sync of SQLite's own, here and in what the maker writes after (each connection of
// the maker turns SQLite's syncs off): the file is synced once, whole, by the maker before it takes
// its name (HeldWhileMade::sync), and a killed build's is removed. SQLite says nothing of a failed
// sync of the folder that it makes after it first makes a journal or log, which would let a disk
// that fails pass for one that works.
void setUpWithoutSync(const QString& path) {
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> connection(raw, sqlite3_close_v2);
    if (rc != SQLITE_OK || sqlite3_exec(raw,
                                        "PRAGMA synchronous = OFF; PRAGMA journal_mode = WAL;"
                                        "PRAGMA user_version = 0;",
                                        nullptr, nullptr, nullptr) != SQLITE_OK)
        throw Error(path + u": 新しいデータベースを作れません ("_s +
                    QString::fromUtf8(raw ? sqlite3_errmsg(raw) : "out of memory") + u")。"_s +
                    systemCauseOf(raw));
}

// Makes the file under a temporary name, filled by `fill`, and moves it into place only when it is
// complete and on the disk, so an interrupted build leaves no half-made database that a later
// build would keep (what a killed build left is removed by the next: removeWhatKilledMakersLeft).
// A new file's move never replaces a file that appeared meanwhile (another build's, made at the
// same time): the made file is dropped and that one stays. A replacing move swaps the files in one
// step, so a reader finds the old file or the new one, never none, and the new one has the old
// one's permission bits. readyToPlace, when given, has the last word just before the move: false
// drops the made file. An error names the file it concerns, and the system's cause where SQLite
// met one (a full disk). Nothing is made without the folder's lock. Notes that do not stop the
// build go to `notes`.
template <typename Fill>
Made makeAtomically(MakersLock& lock, const QString& finalPath, QStringList& notes, Fill fill,
                    Placing placing = Placing::New,
                    const std::function<bool()>& readyToPlace = {}) {
    lock.requireHeld();
    noteWriteErrors();
    forgetWriteErrors();
    const QString temporary = temporaryPathFor(finalPath);
    const HeldWhileMade held(temporary);
    try {
        setUpWithoutSync(temporary);
        Database db;
        try {
            db = Database::open(temporary);
            db.executeScript(u"PRAGMA synchronous = OFF;"_s);
            fill(db);
            // The log goes into the file here, where a failure can still be asked for its cause:
            // the close that would do it says nothing, and leaves the log beside the file.
            if (sqlite3_wal_checkpoint_v2(db.handle(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr,
                                          nullptr) != SQLITE_OK)
                throw Error(temporary + u": データベースをログから書き上げられません ("_s +
                            QString::fromUtf8(sqlite3_errmsg(db.handle())) + u")。"_s);
        } catch (const Error& e) {
            // The database layer's own message already names a cause it could learn.
            const QString cause = systemCauseOf(db.handle());
            const QString reasonAndRemedy = cause.mid(cause.indexOf(u'。') + 1);
            if (cause.isEmpty() ||
                (!reasonAndRemedy.isEmpty() && e.message().contains(reasonAndRemedy)))
                throw;
            throw Error(e.message() + cause);
        }
        db.close();
        // What the close wrote (the log's last pages, when the checkpoint left any) failed too.
        if (lastWriteError() != 0)
            throw Error(temporary + u": データベースを閉じられませんでした。"_s +
                        systemCauseOf(nullptr));
        for (const QString& log : db::sqliteLogsOf(temporary)) {
            if (QFileInfo::exists(log))
                throw Error(temporary + u": データベースを閉じられませんでした。");
        }
        if (const zemko::Outcome<> synced = held.sync(); !synced)
            throw Error(synced.failure()->detail);
        if (placing == Placing::Replacing)
            takePermissionsOf(finalPath, temporary);
        if (placing == Placing::New && nameTaken(finalPath)) {
            removeDatabaseFiles(temporary);
            return Made::NameTaken;
        }
        if (readyToPlace && !readyToPlace()) {
            removeDatabaseFiles(temporary);
            return Made::Dropped;
        }
    } catch (const Error& e) {
        removeDatabaseFiles(temporary);
        // What SQLite reports (a disk error) names no file, or the temporary one, which is gone
        // now: the build says which it was making.
        QString why = e.message();
        if (why.startsWith(finalPath + u": "))
            throw;
        if (const QString temporaryOwn = temporary + u": "; why.startsWith(temporaryOwn))
            why = why.mid(temporaryOwn.size());
        throw Error(finalPath + u": 作れませんでした。" + why);
    } catch (...) {
        removeDatabaseFiles(temporary);
        throw;
    }
    auto dropped = qScopeGuard([&] { removeDatabaseFiles(temporary); });
    if (placing == Placing::Replacing) {
        // The one move that replaces: an outdated dictionary, which holds nothing of the user's,
        // by the one made to take its place.
        if (std::rename(QFile::encodeName(temporary).constData(),
                        QFile::encodeName(finalPath).constData()) != 0) {
            const int error = errno;
            throw Error(finalPath + u": ファイルを置き換えられません" + systemFailure(error));
        }
    } else if (!moveUnlessTaken(lock, temporary, finalPath, notes)) {
        return Made::NameTaken;
    }
    dropped.dismiss();
    if (const zemko::Outcome<> synced = syncFolderOf(finalPath); !synced)
        throw Error(finalPath + u": 置きましたが、"_s + synced.failure()->detail);
    return Made::Placed;
}

// What the maker makes of a yubin2000.db that is there.
struct ExistingDictionary {
    bool outdated = false; // made by the maker with an older cleaning or in the old mode: again
    int stamp = 0;         // the cleaning version it was made with; 0 before dictionaries had one
    bool writeAheadLog = false; // made in write-ahead-log mode, as older builds made it
    QString why;                // why it is left as it is, when it is not current
    QStringList recovered;      // what a connection that is gone had left beside it, now recovered
    // Why the dictionary there cannot be read and this build cannot make it readable (a change
    // left unfinished that this user may not undo), with what to do; the build fails with it.
    QString failure;
};

const QString InUse = u"in use; examined again by the next build"_s;

QString fileNames(const QStringList& paths) {
    QStringList names;
    for (const QString& path : paths)
        names << QFileInfo(path).fileName();
    return names.join(u", "_s);
}

// Whether the maker may write into the file to recover it: it may, and the file's permissions let
// someone write it. A write-protected file (0444) is not written into, not even by root, whom the
// permission does not stop.
bool mayWriteInto(const QString& path) {
    const QFileInfo info(path);
    return info.isWritable() &&
           (info.permissions() &
            (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther)) != 0;
}

// Whether the rollback journal beside the database at path holds a change left unfinished, as
// SQLite would undo it before any read: a journal of some length whose header a writer completed
// (its first bytes are SQLite's mark; a blank header is left by a writer cut off before it
// changed the file). One that cannot be read counts: nobody can tell that it holds nothing.
bool holdsAnUnfinishedChange(const QString& path) {
    static constexpr unsigned char Mark[] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    // Not blocking, never through a link: a pipe under the name would wait for a writer for ever,
    // and anything but a regular file of its own is no journal (requireRegularLeftovers names it).
    const int fd = ::open(QFile::encodeName(db::rollbackJournalOf(path)).constData(),
                          O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno != ENOENT && errno != ELOOP;
    struct stat st {};
    unsigned char header[sizeof Mark] = {};
    const bool hot = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                     ::pread(fd, header, sizeof header, 0) == sizeof header &&
                     std::memcmp(header, Mark, sizeof Mark) == 0;
    ::close(fd);
    return hot;
}

// What the person running the build is told of a dictionary whose unfinished change this user
// may not undo: why, and the two ways that make it readable.
QString unfinishedChangeNotUndone(const QString& path) {
    const QString journal = db::rollbackJournalOf(path);
    return path + u": 変更の途中で止まったプログラムの変更が「"_s + journal +
           u"」に残っていて、取り消されるまで郵便番号辞書は読めません。このユーザーは辞書かそ"
           u"のジャーナルに書き込めない（書き込み禁止）ため、取り消せません。辞書とそのフォル"
           u"ダーに書き込めるユーザーが zemko-makedb にデータフォルダー（"_s +
           QFileInfo(path).absolutePath() +
           u"）を指定して実行すると取り消されます。辞書が書き込み禁止のときは、このファイルと"
           u"「"_s +
           journal +
           u"」を削除してから、zemko-makedb にデータフォルダーと日本郵便の ken_all.zip を指定し"
           u"て実行すると、辞書が作り直されます。"_s;
}

// Where the file at path really lies when that is not the folder path names it in: it is a link
// (to a database kept elsewhere), or the real file lies outside the folder; empty where it is a
// file of the folder's own. The maker opens no such file for writing: that would write outside
// the folder it was told to make, into a file the folder only points at.
QString fileOutsideTheFolder(const QString& path) {
    const QFileInfo info(path);
    const QString real = info.canonicalFilePath();
    if (real.isEmpty()) // gone meanwhile, or a link that leads nowhere: nothing there to write
        return {};
    if (info.isSymLink() ||
        QFileInfo(real).absolutePath() != QFileInfo(info.absolutePath()).canonicalFilePath())
        return real;
    return {};
}

// What the person running the build is told of a dictionary named by a link (or lying outside
// the folder) whose unfinished change the maker will not undo: undoing it writes where it lies.
QString unfinishedChangeElsewhere(const QString& path, const QString& real) {
    const QString journal = db::rollbackJournalOf(real);
    return path + u": 変更の途中で止まったプログラムの変更が「"_s + journal +
           u"」に残っていて、取り消されるまで郵便番号辞書は読めません。この辞書はデータフォルダー"
           u"（"_s +
           QFileInfo(path).absolutePath() + u"）の外のファイル（"_s + real +
           u"）で、zemko-makedb はデータフォルダーの外には書き込まないため、取り消しません。"
           u"このリンクを削除して、そのファイルを「"_s +
           path + u"」に、「"_s + journal + u"」を「"_s + db::rollbackJournalOf(path) +
           u"」に移してから、もう一度実行すると取り消されます。または、このリンクを削除してから、ze"
           u"mko-makedb にデータフォルダーと"
           u"日本郵便の ken_all.zip を指定して実行すると、辞書がデータフォルダーに作り直されま"
           u"す。"_s;
}

// The stamp of a write-protected file beside which a connection that is gone left its log or
// journal: the file, its log and its journal are copied under a temporary name, the copy is
// recovered and read, and removed. The file and what is beside it stay as they were; its stamp is
// read as SQLite would read the file, with the log's last changes.
DictionaryStamp readStampOfRecoveredCopy(const QString& path) {
    const QString copy = temporaryPathFor(path);
    const auto removeCopy = qScopeGuard([&] { removeDatabaseFiles(copy); });
    // The index of a log (-shm) is remade by whoever opens the copy; the log itself is copied.
    for (const QString& suffix : QStringList{QString()} + db::sqliteLogSuffixes()) {
        if (suffix == QStringView(db::SharedMemoryIndexSuffix))
            continue;
        if (!QFileInfo::exists(path + suffix))
            continue;
        if (!QFile::copy(path + suffix, copy + suffix) ||
            !QFile::setPermissions(copy + suffix, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            throw Error(path + suffix + u": 調べるための写しを作れません。");
    }
    recoverLeftovers(copy);
    return readDictionaryStamp(copy);
}

// Looks at the file without opening it for writing while nothing but the file is there, so that a
// file the maker leaves alone stays exactly as it was. Only a dictionary (a database with the
// table 郵便番号) stamped with another cleaning version, or made in write-ahead-log mode (in which
// every reader makes a -wal and a -shm beside it, and one that may not write the folder cannot
// read it at all), is outdated; anything else is not the maker's to replace.
// A -wal, -shm or -journal beside it comes from a connection. Anything under such a name that is
// not a regular file (a pipe, whose open would wait for ever) keeps the file as it is, named in
// the reason. One that still has the file (a postal lookup showing, another program reading)
// keeps it as it is, not read at all, for a later build: a new file under the same name would
// share that connection's log. What a connection that is gone left (a killed program, a read-only
// look that could not remove them) is recovered first, as SQLite's next open would, so that the
// stamp read is the file's latest; a write-protected file, or one whose log or journal is
// write-protected (a reader of a 0444 file makes them 0444 too), is recovered in a copy instead.
ExistingDictionary examineDictionary(const QString& path) {
    ExistingDictionary existing;
    DictionaryStamp stamp;
    // What the stamp read of the file tells: a dictionary of which cleaning, outdated or not.
    const auto stamped = [&existing](const DictionaryStamp& read) {
        if (!read.hasPostalTable) {
            existing.why = u"no table 郵便番号"_s;
            return existing;
        }
        existing.stamp = read.cleaningVersion;
        existing.writeAheadLog = read.writeAheadLog;
        existing.outdated = existing.stamp != KenAllCleaningVersion || existing.writeAheadLog;
        return existing;
    };
    try {
        db::requireRegularFile(path);
        if (const QString real = fileOutsideTheFolder(path); !real.isEmpty()) {
            // SQLite follows the link, and recovers with the journal beside the real file: the
            // maker writes nothing there, it only reads the file as it stands.
            if (holdsAnUnfinishedChange(real)) {
                existing.failure = unfinishedChangeElsewhere(path, real);
                return existing;
            }
            if (!leftoversOf(real).isEmpty() && heldByAConnection(real)) {
                existing.why = InUse;
                return existing;
            }
            return stamped(readDictionaryStamp(path));
        }
        requireRegularLeftovers(path);
        const QStringList leftovers = leftoversOf(path);
        if (leftovers.isEmpty()) {
            stamp = readDictionaryStamp(path);
        } else if (heldByAConnection(path)) {
            existing.why = InUse;
            return existing;
        } else if (mayWriteInto(path) && std::ranges::all_of(leftovers, mayWriteInto)) {
            recoverLeftovers(path);
            if (const QStringList stayed = leftoversOf(path); !stayed.isEmpty()) {
                // A connection opened the file meanwhile, or SQLite could not remove them.
                existing.why = heldByAConnection(path)
                                   ? InUse
                                   : fileNames(stayed) + u" stayed after recovery"_s;
                return existing;
            }
            existing.recovered = leftovers;
            stamp = readDictionaryStamp(path);
        } else if (holdsAnUnfinishedChange(path)) {
            // A copy would be recovered, but the file itself stays unreadable for every reader.
            existing.failure = unfinishedChangeNotUndone(path);
            return existing;
        } else {
            stamp = readStampOfRecoveredCopy(path);
        }
    } catch (const Error& e) {
        // A recovery that failed leaves the change unfinished: the dictionary cannot be read.
        if (!leftoversOf(path).isEmpty() && holdsAnUnfinishedChange(path))
            existing.failure = e.message();
        else
            existing.why = e.message();
        return existing;
    }
    return stamped(stamp);
}

QString ownerName(uid_t uid) {
    if (const passwd* user = ::getpwuid(uid))
        return QString::fromLocal8Bit(user->pw_name);
    return QString::number(uid);
}

// What a maker that was killed while it made a file left in the data folder for good: the file
// under its temporary name, with the -wal, -shm or -journal beside it. Removed only by a maker
// that holds the folder's lock alone, when no other maker is at work (MakersLock); another leaves
// it for a later build, with a note. What a connection still has open, or a maker of an earlier
// build holds (HeldWhileMade), stays too. Only regular files are removed; anything else under such
// a name is no maker's, and is named in a note.
void removeWhatKilledMakersLeft(const QString& finalPath, const MakersLock& lock,
                                MakeReport& report) {
    const QFileInfo finalFile(finalPath);
    const QDir dir = finalFile.dir();
    QStringList made; // the temporary names, each once
    for (QString name : dir.entryList({finalFile.fileName() + MakingInfix + u'*'},
                                      QDir::Files | QDir::System | QDir::Hidden, QDir::Name)) {
        for (const QString& suffix : db::sqliteLogSuffixes()) {
            if (name.endsWith(suffix)) {
                name.chop(suffix.size());
                break;
            }
        }
        if (!made.contains(name))
            made << name;
    }
    for (const QString& name : made) {
        const QString path = dir.filePath(name);
        QStringList files;
        QStringList strange;
        for (const QString& file : QStringList{path} + db::sqliteLogsOf(path)) {
            const QFileInfo info(file);
            if (info.isSymLink() || (info.exists() && !info.isFile()))
                strange << file;
            else if (info.exists())
                files << file;
        }
        if (!strange.isEmpty()) {
            report.notes
                << strange.join(u", "_s) +
                       u": not a file a build makes; left untouched with what is beside it.";
            continue;
        }
        if (!lock.alone()) {
            report.notes << path + u" left for a later build (" + lock.whyNotAlone() + u").";
            continue;
        }
        if (heldByAConnection(path)) {
            report.notes << path + u" is being made by a build that is running, or is open; left.";
            continue;
        }
        // A file gone meanwhile was a live build's, which gave it its final name.
        QStringList removed;
        for (const QString& file : files) {
            if (::unlink(QFile::encodeName(file).constData()) == 0) {
                removed << file;
            } else if (errno != ENOENT) {
                // Another user's, in a folder that lets each user remove only their own (the
                // sticky bit): it takes nobody's name, and the build goes on without it.
                const int error = errno;
                struct stat st {};
                const QString owner = ::lstat(QFile::encodeName(file).constData(), &st) == 0
                                          ? ownerName(st.st_uid)
                                          : QString();
                report.notes << file +
                                    u": 中断されたビルドが残したファイルですが、削除できませ"
                                    u"ん ("_s +
                                    systemError(error) + u")。"_s +
                                    (owner.isEmpty() ? QString()
                                                     : u"その所有者（"_s + owner + u"）か"_s) +
                                    u"管理者に削除してもらってください。このビルドは、ほかの名前"
                                    u"で作ります。"_s;
            }
        }
        if (!removed.isEmpty())
            report.notes << u"Removed what an interrupted build left: "_s + removed.join(u", "_s) +
                                u'.';
    }
}

void fillFromScripts(Database& db, const QStringList& scripts) {
    db::Transaction transaction(db);
    for (const QString& script : scripts)
        db.executeScript(dataFile(script));
    transaction.commit();
}

void fillMainDatabase(Database& db) {
    fillFromScripts(db, {u"main_schema.sql"_s, u"main_seed.sql"_s});
}

void fillWorkDatabase(Database& db) {
    fillFromScripts(db, {u"work_schema.sql"_s, u"work_seed.sql"_s});
}

// The dictionary is only ever read. In rollback-journal mode a reader makes nothing beside it,
// and so reads it where it may not write: a file made read-only, a folder of another user's.
void fillDictionary(Database& db, const QList<PostalRecord>& records) {
    if (db.scalar(u"PRAGMA journal_mode = DELETE"_s).toString() != u"delete")
        throw Error(db.path() + u": ロールバックジャーナルに切り替えられません。");
    db.executeScript(dataFile(u"yubin_schema.sql"_s));
    insertPostalRecords(db, records);
    db.executeScript(dataFile(u"yubin_index.sql"_s));
    db.executeScript(u"ANALYZE;"_s);
    // The stamp that tells a later build whether the town names were cleaned as it cleans them.
    db.executeScript(u"PRAGMA user_version = "_s + QString::number(KenAllCleaningVersion));
}

QList<PostalRecord> readPostalRecords(const QString& kenAllZip) {
    return kenAllZip.isEmpty() ? QList<PostalRecord>() : parseKenAll(readKenAllCsv(kenAllZip));
}

template <typename Fill> void makeDirectly(const QString& path, Fill fill) {
    Database db = Database::create(path);
    fill(db);
    db.close();
}

} // namespace

QString dataFile(const QString& name) {
    QFile file(u":/zemko/data/" + name);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(name + u": 組み込みのデータファイルがありません。");
    return QString::fromUtf8(file.readAll());
}

void makeMainDatabase(const QString& path) {
    makeDirectly(path, fillMainDatabase);
}

void makeWorkDatabase(const QString& path) {
    makeDirectly(path, fillWorkDatabase);
}

int makeDictionaryDatabase(const QString& path, const QString& kenAllZip) {
    // Read and check the source before anything is created.
    const QList<PostalRecord> records = readPostalRecords(kenAllZip);
    makeDirectly(path, [&](Database& db) { fillDictionary(db, records); });
    return static_cast<int>(records.size());
}

namespace {

// Why the regular file at path (reached through the link at that name, when `target` names where
// it leads) is no SQLite database, with what to do; empty where it is one. A file of the user's
// under a database's name (a text file, a copy cut short, an empty file) would otherwise count as
// the database made, and the program would meet it only when it runs. It is read only, never
// locked and never recovered: SQLite's mark in the first bytes, a length that holds every page
// the header counts, and a schema SQLite reads. What stands beside it (a log, a journal) may hold
// pages the file itself does not have yet: the length and the schema are then for SQLite to judge
// when it recovers the file, and only the mark is asked of it.
QString notADatabaseFile(const QString& path, const QString& target = {}) {
    const auto why = [&](const QString& cause) {
        const QString what = target.isEmpty()
                                 ? QString(path + u": "_s)
                                 : QString(path + u": リンクの行き先（"_s + target + u"）は"_s);
        return QString(
            what + u"データベースのファイルではありません（"_s + cause +
            u"）。データベースはありません。ユーザーのファイルかもしれないため、上書きも削除も"
            u"しません。"_s +
            (target.isEmpty() ? u"このファイル"_s : u"このリンク"_s) +
            u"を別の場所に移してから、もう一度実行してください。"_s);
    };
    // A file that a connection has open, its log beside it, is that connection's: the maker does
    // not read it at all (it examines it again in a later build).
    const QString real = target.isEmpty() ? path : QFileInfo(path).canonicalFilePath();
    if (!leftoversOf(real).isEmpty() && heldByAConnection(real))
        return {};
    static constexpr char Mark[] = "SQLite format 3"; // with its terminating zero: 16 bytes
    static constexpr qsizetype HeaderSize = 100;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return path + u": 読めません"_s + systemFailure(errno) +
               u"このユーザーが読めるようにしてから、もう一度実行してください。"_s;
    unsigned char header[HeaderSize] = {};
    struct stat st {};
    ssize_t got = 0;
    int error = 0;
    if (::fstat(fd, &st) != 0) {
        error = errno;
    } else {
        while ((got = ::pread(fd, header, sizeof header, 0)) < 0 && errno == EINTR) {
        }
        if (got < 0)
            error = errno;
    }
    ::close(fd);
    if (error != 0)
        return path + u": 読めません"_s + systemFailure(error) +
               u"このユーザーが読めるようにしてから、もう一度実行してください。"_s;
    if (st.st_size == 0)
        return why(u"空のファイルです"_s);
    if (got < HeaderSize || std::memcmp(header, Mark, sizeof Mark) != 0)
        return why(u"先頭に SQLite のデータベースの印「SQLite format 3」がありません"_s);
    if (!leftoversOf(real).isEmpty())
        return {};
    const auto be32 = [&](int at) {
        return (quint32(header[at]) << 24) | (quint32(header[at + 1]) << 16) |
               (quint32(header[at + 2]) << 8) | quint32(header[at + 3]);
    };
    const quint32 pageSize =
        header[16] == 0 && header[17] == 1 ? 65536u : (quint32(header[16]) << 8) | header[17];
    // The page count in the header is SQLite's only where the change counter beside it matches
    // (written by SQLite 3.7.0 and later); else SQLite counts the pages from the length.
    const quint32 pages = be32(28);
    if (pages != 0 && be32(24) == be32(92) &&
        static_cast<quint64>(st.st_size) < quint64(pages) * pageSize)
        return why(u"途中で切れています。ヘッダーでは "_s + QString::number(pages) +
                   u" ページ（"_s + QString::number(quint64(pages) * pageSize) +
                   u" バイト）ですが、ファイルは "_s + QString::number(st.st_size) +
                   u" バイトです"_s);
    try {
        (void)readDictionaryStamp(path);
    } catch (const Error& e) {
        QString message = e.message();
        if (message.startsWith(path + u": "_s))
            message = message.mid(path.size() + 2);
        return why(u"SQLite がスキーマを読めません: "_s + message);
    }
    return {};
}

// Why the name holds no database the program can open, with what to do; empty where it holds a
// database (or a link to one: a database kept elsewhere, which the program opens through the
// link).
QString noDatabaseAt(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0) {
        if (errno == ENOENT)
            return path + u": データベースがありません。"_s;
        return path + u": 状態を読めません"_s + systemFailure(errno);
    }
    if (S_ISREG(st.st_mode))
        return notADatabaseFile(path);
    if (S_ISLNK(st.st_mode)) {
        const QString target = QFile::symLinkTarget(path);
        struct stat led {};
        if (::stat(name.constData(), &led) == 0) {
            if (S_ISREG(led.st_mode))
                return notADatabaseFile(path, target);
            return path + u": リンクの行き先（"_s + target +
                   u"）がデータベースのファイルではありません。データベースはありません。この"
                   u"リンクを削除してから、もう一度実行してください。"_s;
        }
        if (errno != ENOENT)
            return path + u": リンクの行き先（"_s + target + u"）を調べられません"_s +
                   systemFailure(errno) +
                   u"このユーザーが行き先を読めるようにするか、このリンクを削除してから、もう一度"
                   u"実行してください。"_s;
        return path + u": 行き先のないリンクです（行き先: "_s + target +
               u"）。データベースはありません。このリンクを削除するか、行き先にデータベースを"
               u"戻してから、もう一度実行してください。"_s;
    }
    if (S_ISDIR(st.st_mode))
        return path + u": データベースの名前ですが、フォルダーです。データベースはありません。この"
                      u"フォルダーを別の名前に変えるか削除してから、もう一度実行してください。"_s;
    return db::notARegularFile(path, st.st_mode) +
           u"データベースはありません。取り除いてから、もう一度実行してください。"_s;
}

// The build on the folder, with the lock taken; what stops a database alone goes into
// report.failures, what stops the whole build is thrown.
void makeInto(const QDir& dir, const QString& kenAllZip, MakersLock& lock, MakeReport& report) {
    // Whether the name is taken: a file (a database, left untouched), or something that is none,
    // which the build cannot make a database of and says why.
    auto existing = [&](const QString& path) {
        if (!nameTaken(path))
            return false;
        if (const QString why = noDatabaseAt(path); !why.isEmpty()) {
            report.failures << why;
            return true;
        }
        report.skipped << path;
        report.notes << path + u" exists; left untouched.";
        return true;
    };
    // Another build at work on the same folder gave the name to its file first: that one stays,
    // as a file that was there would. Whatever else took the name is said as it is.
    auto takenMeanwhile = [&](const QString& path) {
        if (const QString why = noDatabaseAt(path); !why.isEmpty()) {
            report.failures << why;
            return;
        }
        report.skipped << path;
        report.notes << path + u" appeared while this build made it (another build's, made at the "
                               u"same time); left untouched.";
    };

    for (const auto& [name, fill] : {std::pair{MainDatabaseName, &fillMainDatabase},
                                     std::pair{WorkDatabaseName, &fillWorkDatabase}}) {
        const QString path = dir.filePath(QString::fromUtf16(name));
        if (existing(path))
            continue;
        if (makeAtomically(lock, path, report.notes, fill) == Made::NameTaken) {
            takenMeanwhile(path);
        } else {
            report.made << path;
            report.notes << path + u" made.";
        }
    }
    const QString yubinPath = dir.filePath(QString::fromUtf16(DictionaryDatabaseName));
    ExistingDictionary existingDictionary;
    if (nameTaken(yubinPath)) {
        if (const QString why = noDatabaseAt(yubinPath); !why.isEmpty()) {
            report.failures << why;
            return;
        }
        existingDictionary = examineDictionary(yubinPath);
        if (!existingDictionary.recovered.isEmpty())
            report.notes << yubinPath + u" had the " + fileNames(existingDictionary.recovered) +
                                u" of a connection that is gone; recovered.";
        if (!existingDictionary.failure.isEmpty()) {
            report.failures << existingDictionary.failure;
            return;
        }
        if (!existingDictionary.outdated) {
            report.skipped << yubinPath;
            report.notes << yubinPath + u" exists; left untouched" +
                                (existingDictionary.why.isEmpty()
                                     ? QString()
                                     : u" (" + existingDictionary.why + u')') +
                                u'.';
            return;
        }
    }
    // A build that names a source it cannot read stops here: an empty dictionary would only show
    // up later as a postal lookup that never finds anything.
    if (!kenAllZip.isEmpty() && !QFileInfo(kenAllZip).isFile())
        throw Error(kenAllZip + u": ken_all.zip がありません。郵便番号辞書を作れません。");
    // What stands under a log's name beside a dictionary not there yet is removed before the new
    // file takes the name; something that is no file there (a pipe, a folder) is someone's own,
    // and stops the build with its name instead of being removed.
    requireRegularLeftovers(yubinPath);
    const QList<PostalRecord> records = readPostalRecords(kenAllZip);
    // Nobody may have the old file, or what is left of one, open when the new one takes its name,
    // and the old one's log, shared memory and journal go first: a connection that met the new
    // file with them would replay the old file's pages into it.
    QStringList removed;
    const auto readyToPlace = [&] {
        if (heldByAConnection(yubinPath))
            return false;
        removed = leftoversOf(yubinPath);
        removeLeftovers(yubinPath);
        return true;
    };
    const Made made = makeAtomically(
        lock, yubinPath, report.notes, [&](Database& db) { fillDictionary(db, records); },
        existingDictionary.outdated ? Placing::Replacing : Placing::New, readyToPlace);
    if (made == Made::NameTaken) {
        takenMeanwhile(yubinPath);
        return;
    }
    if (made == Made::Dropped) {
        if (existingDictionary.outdated) {
            report.skipped << yubinPath;
            report.notes << yubinPath +
                                u" exists; left untouched (outdated but in use; made again by "
                                u"the next build).";
        } else {
            report.notes << yubinPath + u" not made (the " + fileNames(leftoversOf(yubinPath)) +
                                u" of an earlier file is in use; made by the next build).";
        }
        return;
    }
    report.made << yubinPath;
    report.postalRows = static_cast<int>(records.size());
    if (!removed.isEmpty())
        report.notes << yubinPath + u": removed the earlier file's " + fileNames(removed) + u'.';
    if (existingDictionary.writeAheadLog)
        report.notes << yubinPath +
                            u" was in write-ahead-log mode, in which every reader makes its log "
                            u"and shared memory beside it; made again in rollback-journal mode.";
    if (existingDictionary.outdated && existingDictionary.stamp != KenAllCleaningVersion)
        report.notes << yubinPath + u" holds town names of KEN_ALL cleaning " +
                            QString::number(existingDictionary.stamp) + u"; made again with " +
                            QString::number(KenAllCleaningVersion) + u'.';
    if (kenAllZip.isEmpty())
        report.notes << yubinPath + u" made without postal-code rows (no ken_all.zip given).";
    else
        report.notes << yubinPath + u" made with " + QString::number(report.postalRows) +
                            u" postal-code rows from " + kenAllZip + u".";
    return;
}

} // namespace

MakeReport makeDeliveredDatabases(const QString& dataDir, const QString& kenAllZip,
                                  const MakersLock::Say& say) {
    MakeReport report;
    QDir dir(dataDir);
    if (!dir.mkpath(u"."_s))
        throw Error(dataDir + u": フォルダーを作れません。");
    MakersLock lock(dir.path(), say);
    for (const char16_t* name : {MainDatabaseName, WorkDatabaseName, DictionaryDatabaseName})
        removeWhatKilledMakersLeft(dir.filePath(QString::fromUtf16(name)), lock, report);
    lock.share();
    makeInto(dir, kenAllZip, lock, report);
    // Whatever happened on the way, a build ends well only where each database is there.
    for (const char16_t* name : {MainDatabaseName, WorkDatabaseName, DictionaryDatabaseName}) {
        const QString path = dir.filePath(QString::fromUtf16(name));
        const QString why = noDatabaseAt(path);
        if (!why.isEmpty() && !std::ranges::any_of(report.failures, [&](const QString& failure) {
                return failure.startsWith(path + u": "_s);
            }))
            report.failures << why;
    }
    return report;
}

} // namespace zemko::tools

// How a connection reads another user's file in a folder this user cannot write
// (Database::openReadOnly), and follows what its owner does to it: which way of reading it takes
// each time it opens the file, when it opens the file again, and what it tells when a read meets a
// change.
//
// Each open chooses:
//  - The owner's write-ahead log (or a rollback journal) is beside the file: a plain read-only
//    open, through the log and its index, with SQLite's own locks, which order the read with the
//    owner's writes. A log there without its index is waited for (the owner makes the index just
//    after the log), then refused with the true reason: the index would have to be made in the
//    folder; or, where another program holds the file alone (its exclusive lock), that.
//  - The file is in rollback-journal mode (its header's byte 19 is 1): the same plain open.
//    SQLite's locks are taken on the database file itself, whatever journal the owner keeps
//    (none with journal_mode MEMORY or OFF), and such a read needs nothing in the folder.
//  - The file is in write-ahead-log mode with no log beside it: the one case SQLite's locks
//    cannot serve here, since SQLite would make the log and its index. It is read as it is, with
//    SQLite's immutable read, and what proves each read is in file_read_as_it_is.cpp.
// Before each statement the connection opens the file again where the way it reads no longer
// fits: the file read as it is changed; a log came, went or was replaced; a file read with
// SQLite's locks went back into write-ahead logging with no log beside it; or the path names
// another file now (the file was replaced by a rename). A failure that such a change explains
// runs the statement again on a fresh handle where it handed out no row, and is otherwise told as
// a change met, never as damage or as a change left unfinished.

#include "database_impl.h"
#include "file_head.h"
#include "sqlite_logs.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <chrono>
#include <pwd.h>
#include <sys/stat.h>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace zemko::db {

using detail::changedWhileRead;

namespace {

// How long a connection waits for the file to settle (its last write a step behind the clock,
// the files of its owner's log in place) before it refuses as having met a change; more than
// FAT's two-second step.
constexpr int SettlingMs = 2500;

// SQLite's lock bytes: its exclusive lock, with which a connection holds the file alone, is a
// write lock on the range of shared locks.
constexpr qint64 SharedLocksStart = 0x40000002;
constexpr qint64 SharedLocksLength = 510;

// The file read as it is, taking no lock and making nothing beside it (SQLite's immutable read).
QByteArray immutableName(const QString& file) {
    return "file:" + QUrl::toPercentEncoding(file, "/") + "?immutable=1";
}

// Failures of a read with SQLite's locks that the owner's log and its index coming and going
// explain: the log gone as it was opened, the index being made or removed, a recovery under way.
bool fromTheOwnersLog(int code) {
    switch (code) {
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY_CANTINIT:
    case SQLITE_READONLY_RECOVERY:
    case SQLITE_READONLY_CANTLOCK:
    case SQLITE_READONLY_DIRECTORY: // the file taken into write-ahead logging meanwhile
    case SQLITE_BUSY_RECOVERY:
    case SQLITE_PROTOCOL:
        return true;
    default:
        return false;
    }
}

// Failures that a file read while it is written shows: pages of the file from before the change
// beside pages after it, the same of the file's first page, the file shorter than it was.
bool mayBeDamage(int code) {
    switch (code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_IOERR:
        return true;
    default:
        return false;
    }
}

void pause() {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The user a process runs as, by the owner of its entry in /proc; empty where it cannot be seen.
QString userOfProcess(qint64 pid) {
    struct stat st {};
    if (::stat(QByteArray("/proc/" + QByteArray::number(pid)).constData(), &st) != 0)
        return {};
    passwd entry{};
    passwd* found = nullptr;
    char buffer[1024];
    if (::getpwuid_r(st.st_uid, &entry, buffer, sizeof buffer, &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(st.st_uid);
}

// Another program, named by its process and user where the system names them.
QString anotherProgram(qint64 holder) {
    QString who = u"ほかのプログラム"_s;
    if (holder > 0) {
        const QString user = userOfProcess(holder);
        who += u"（プロセス番号 "_s + QString::number(holder) +
               (user.isEmpty() ? QString() : u"、ユーザー "_s + user) + u"）"_s;
    }
    return who;
}

// Why the file cannot be read: another program (holder) opened it to use it alone, as SQLite's
// exclusive locking mode does, and keeps others from reading it until it closes the file.
QString heldAlone(const QString& path, qint64 holder) {
    return path + u": "_s + anotherProgram(holder) +
           u"がこのファイルをほかのプログラムには読ませずに使っているため、読めません。"
           u"そのプログラムがこのファイルを閉じるか終了してから、もう一度お試しください。"_s;
}

// Why the file could not be read within the busy timeout: another program (holder) holds SQLite's
// exclusive lock to write it. A long change holds it until it ends; a program in exclusive
// locking mode until it closes the file.
QString heldWhileWritten(const QString& path, qint64 holder) {
    return path + u": "_s + anotherProgram(holder) +
           u"がこのファイルを書き換えていて、その間はほかのプログラムには読ませないため、"
           u"読めません。その書き換えが終わるか、そのプログラムがこのファイルを閉じてから、"
           u"もう一度お試しください。"_s;
}

} // namespace

std::optional<qint64> FileReadAsItIs::heldAloneBy() const {
    return writeLockHolder(m_file, SharedLocksStart, SharedLocksLength);
}

sqlite3* Database::Impl::connectAsItIs() {
    const QDeadlineTimer settling(SettlingMs);
    for (;;) {
        const bool late = settling.hasExpired();
        const bool logBeside = asItIs->logBeside();
        bool rollbackMode = false;
        if (!logBeside) {
            const zemko::Outcome<bool> writeAhead = keepsWriteAheadLog(asItIs->file());
            if (!writeAhead)
                throw Error(writeAhead.failure()->detail);
            rollbackMode = !*writeAhead;
        }
        if (logBeside || rollbackMode) {
            if (sqlite3* h = connectWithLocks(late))
                return h;
            continue;
        }
        if (late)
            throw Error(changedWhileRead(path)); // the file kept changing
        const std::optional<FileStamp> settled = asItIs->settledStamp(settling);
        if (!settled)
            continue; // a log came beside the file, or the file kept changing
        Opened opened = openAndRead(immutableName(asItIs->file()), flags | SQLITE_OPEN_URI);
        // A page read through a mapping of the file would be read afresh at each use: never.
        if (opened.handle && sqlite3_exec(opened.handle.get(), "PRAGMA mmap_size = 0", nullptr,
                                          nullptr, nullptr) != SQLITE_OK)
            throw Error(path + u": "_s + messageOf(opened.handle.get()));
        // The owner may have taken the file out of write-ahead logging just before the stamp, a
        // write whose times the stamp already has: then it is read with SQLite's locks.
        const zemko::Outcome<bool> stillWriteAhead = keepsWriteAheadLog(asItIs->file());
        if (asItIs->unchangedSince(*settled, true) && stillWriteAhead && *stillWriteAhead) {
            // A failure of a file that no program changed is the file's own.
            if (!opened.handle)
                throw Error(opened.why);
            immutable = true;
            stamp = *settled;
            handleFile = *settled;
            ownersLog = {};
            return opened.handle.release();
        }
    }
}

sqlite3* Database::Impl::connectWithLocks(bool late) {
    const FileStamp log = asItIs->writeAheadLog();
    const FileStamp before = stampOf(asItIs->file());
    const bool withoutIndex = log.inode != 0 && !QFileInfo::exists(asItIs->sharedMemoryIndex());
    // A program holding the file alone keeps its log without an index (its index is in its own
    // memory) and makes every other reader wait: say so at once rather than wait on its lock.
    if (withoutIndex) {
        if (const std::optional<qint64> holder = asItIs->heldAloneBy()) {
            if (late)
                throw Error(heldAlone(path, *holder));
            pause();
            return nullptr;
        }
    }
    // As SQLite's own read-only connection reads. A handle through the owner's log holds a lock
    // on the file for its life, so that the owner leaves its log where it is.
    Opened opened = openAndRead(asItIs->file().toUtf8(), flags);
    // SQLite reads an empty file as an empty database: a file emptied by a copy over it.
    if (opened.handle && before.size == 0) {
        opened.handle.reset();
        opened.code = SQLITE_NOTADB;
        opened.why = path + u": "_s + detail::reasonOf(SQLITE_NOTADB);
    }
    if (opened.handle) {
        // The handle is known to be of the file the path names only where the path named the
        // same file before and after it was opened.
        if (!stampOf(asItIs->file()).sameFileAs(before)) {
            pause();
            return nullptr;
        }
        immutable = false;
        ownersLog = log;
        handleFile = before;
        return opened.handle.release();
    }
    // The owner makes its log before the log's index and removes the index first; the log may
    // have gone with the owner as it was opened. A rollback journal has no index.
    const bool logGone = log.inode != 0 && !asItIs->writeAheadLog().sameFileAs(log);
    const FileStamp after = stampOf(asItIs->file());
    const bool replaced = !after.sameFileAs(before);
    // A program that writes the file without SQLite's locks (a copy over it) leaves it damaged,
    // or empty, while it writes: a failure of a file that was written meanwhile is no damage.
    const bool written = mayBeDamage(opened.code) && asItIs->writtenSince(before);
    if (!late &&
        (logGone || replaced || written || withoutIndex || fromTheOwnersLog(opened.code))) {
        pause();
        return nullptr;
    }
    if ((opened.code & 0xff) == SQLITE_BUSY) {
        if (const std::optional<qint64> holder = asItIs->heldAloneBy())
            throw Error(heldWhileWritten(path, *holder));
    }
    if (logGone || replaced || written)
        throw Error(changedWhileRead(path));
    if (withoutIndex)
        throw Error(folderNeededForReading(path, asItIs->folder()));
    throw Error(opened.why);
}

std::optional<ReadBasis> Database::Impl::basis() const {
    if (!asItIs)
        return std::nullopt;
    if (immutable)
        return ReadBasis{stamp, -1, false, {}};
    // Through the owner's write-ahead log, its checkpoints write the file under the read, as
    // SQLite's locks allow: the file's stamp tells nothing there.
    if (ownersLog.inode == 0) {
        const FileStamp now = stampOf(asItIs->file());
        return ReadBasis{now, -1, true, now};
    }
    return std::nullopt;
}

bool Database::Impl::changedSince(std::optional<ReadBasis>& seen, sqlite3* h, bool end) const {
    if (!asItIs || !seen)
        return false;
    // The pages the handle read from the file, not from its cache (the handle never maps the
    // file, so that a page it read stays as it was read).
    int reads = 0;
    int highest = 0;
    sqlite3_db_status(h, SQLITE_DBSTATUS_CACHE_MISS, &reads, &highest, 0);
    if (seen->underLocks && seen->checkedReads < 0) {
        // A writer that takes SQLite's locks may have written between the statement's start and
        // its lock; from here on none can.
        seen->stamp = stampOf(asItIs->file());
        seen->checkedReads = reads;
        return false;
    }
    if (!end && reads == seen->checkedReads)
        return false;
    // Under SQLite's locks a journal beside the file at the end is another program's change
    // waiting for the read to end.
    if (!asItIs->unchangedSince(seen->stamp, end && !seen->underLocks))
        return true;
    seen->checkedReads = reads;
    return false;
}

bool Database::Impl::replaced() const {
    return asItIs && handle && !stampOf(asItIs->file()).sameFileAs(handleFile);
}

bool Database::Impl::beingChanged(const std::optional<ReadBasis>& seen) const {
    if (!asItIs)
        return false;
    if (replaced())
        return true;
    if (!seen)
        return asItIs->logBeside();
    // Under SQLite's locks a log beside the file is another program's waiting change; a write
    // since the statement began is one that took no lock.
    if (seen->underLocks)
        return asItIs->writtenSince(seen->started);
    return stampOf(asItIs->file()) != seen->stamp || asItIs->logBeside();
}

bool Database::Impl::mayComeFromAChange(int code) const {
    if (!asItIs)
        return false;
    // A file put in the place of the one the handle reads has logs of its own beside it: a
    // journal of its owner's live change looks to the old handle like a change left unfinished.
    if (replaced())
        return true;
    if (fromTheOwnersLog(code))
        return true;
    // SQLITE_ERROR: a schema read again under a statement that lacks what it names.
    return mayBeDamage(code) || (code & 0xff) == SQLITE_SCHEMA || (code & 0xff) == SQLITE_ERROR;
}

bool Database::Impl::mayOpenAgain() const {
    return handle && savepointDepth == 0 && sqlite3_get_autocommit(handle) != 0 &&
           !holdsMoreThanTheFile;
}

void Database::Impl::openAgain() {
    sqlite3* fresh = connect();
    dropStatements();
    columnTypes.clear();
    sqlite3_close_v2(handle);
    handle = fresh;
}

bool Database::Impl::waysOfReadingFit() const {
    if (immutable)
        return asItIs->unchangedSince(stamp, true);
    if (replaced())
        return false;
    // A handle with SQLite's locks keeps the owner's log where it is; one that went, came or was
    // made anew all the same is no longer the log the handle reads through.
    if (!asItIs->writeAheadLog().sameFileAs(ownersLog))
        return false;
    if (ownersLog.inode != 0 || asItIs->logBeside())
        return true;
    // With no log, SQLite's locks serve only a file in rollback-journal mode: the owner may have
    // taken the file back into write-ahead logging and closed it, whose log SQLite cannot make
    // here.
    const zemko::Outcome<bool> writeAhead = keepsWriteAheadLog(asItIs->file());
    return writeAhead && !*writeAhead;
}

void Database::Impl::followChanges() {
    if (!asItIs || !mayOpenAgain())
        return;
    if (!waysOfReadingFit())
        openAgain();
}

void Database::Impl::openAgainAfter(int code, const QString& why,
                                    const std::optional<ReadBasis>& seen) {
    if (code != SQLITE_DONE && !mayComeFromAChange(code))
        throw Error(why);
    if (!mayOpenAgain())
        refuse(code, why, seen);
    openAgain();
}

void Database::Impl::refuse(int code, const QString& why,
                            const std::optional<ReadBasis>& seen) const {
    if (code == SQLITE_DONE || (mayComeFromAChange(code) && beingChanged(seen)))
        throw Error(changedWhileRead(path));
    throw Error(why);
}

} // namespace zemko::db

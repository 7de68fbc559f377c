#pragma once

// A file that a connection follows as it reads it (Database::openReadOnly): another user's file in
// a folder this user cannot write, where SQLite can make neither a write-ahead log nor its index.
// Where SQLite's own locks can order the read (a file in rollback-journal mode, or one with its
// owner's log and the log's index beside it), they do. A file in write-ahead-log mode with no log
// beside it is read with SQLite's immutable read, which takes no lock and never learns of a
// change; what proves that such a read gave one state of the file is here (see
// file_read_as_it_is.cpp). How a connection chooses and follows the file is in
// following_changes.cpp. Not for callers outside platform/db.

#include <QDeadlineTimer>
#include <QString>
#include <cstdint>
#include <optional>

namespace zemko::db {

// What the status of a file tells of its content: a write changes its size or its times, another
// file put in its place its identity. Zero where the file cannot be reached.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    // The time of the last change of the file or its status, which no program can set back (a
    // copy that keeps the modification time of its source, as cp -p and rsync do, still moves it).
    std::int64_t changedNs = 0;
    bool operator==(const FileStamp&) const = default;
    bool sameFileAs(const FileStamp& other) const {
        return device == other.device && inode == other.inode;
    }
};

FileStamp stampOf(const QString& path);

// The coarsest step of time to which the file system can be keeping the stamp's times: the
// coarsest power of ten that divides both times' nanoseconds, two seconds where both are whole
// seconds.
std::int64_t timeStepOf(const FileStamp& stamp);
// Whether a stamp taken right after the coarse clock that the kernel stamps files with read
// `coarseClockNs` changes with every later write of the file: its later time lies a whole step
// before that reading, or, on a file system whose server stamps the files (`stampedHere` false),
// more than a minute before, since the client may show times as they were a while ago.
bool stampSettledBy(const FileStamp& stamp, std::int64_t coarseClockNs, bool stampedHere);

// What the reads of one statement on SQLite's immutable read are checked against: the file's stamp
// when the handle was opened, and how many pages the handle had read from the file when the
// statement last found the file unchanged, so that rows made of pages read before that need no
// new look at the file. The same for a statement under SQLite's locks on a file in rollback-journal
// mode, against the stamp of the file as its read began.
struct ReadBasis {
    FileStamp stamp;
    int checkedReads = -1; // not checked yet
    // The statement reads a file in rollback-journal mode with SQLite's locks, which order it with
    // every writer that takes them: from its first step to its end, no such writer changes the
    // file. The stamp only catches one that writes without them (a copy over the file), and is
    // taken again at the first look, once SQLite holds its lock.
    bool underLocks = false;
    // Under SQLite's locks, the file as the statement began, for what a failure is told as.
    FileStamp started;
};

// One file read as it is, named by its real path (its logs are beside the real file, whatever
// links lead to it).
class FileReadAsItIs {
public:
    explicit FileReadAsItIs(const QString& file);

    const QString& file() const { return m_file; }
    QString folder() const;

    // Whether the log of a program that writes the file is beside it: the write-ahead log, or a
    // rollback journal. While one is there, the file may be being written, and a read as it is
    // proves nothing.
    bool logBeside() const;
    // The write-ahead log beside the file, as it is now (zero where there is none).
    FileStamp writeAheadLog() const;
    QString sharedMemoryIndex() const;
    // Another program that holds the file alone (SQLite's exclusive lock, as its exclusive locking
    // mode keeps it): its process number, 0 where the system names none; nullopt where none does.
    // Takes no lock and changes nothing.
    std::optional<qint64> heldAloneBy() const;

    // A stamp of the file that every later write of it changes, taken with no log beside the file:
    // at once where the file was last written before the present tick of the clock it is stamped
    // by, else once the tick has passed. nullopt where a log is beside the file, or where the file
    // keeps being written until `deadline`.
    std::optional<FileStamp> settledStamp(const QDeadlineTimer& deadline) const;
    // Whether the file is as it was when stamped `seen` by settledStamp: the same stamp, and, with
    // `noLog`, no log beside it.
    bool unchangedSince(const FileStamp& seen, bool noLog) const;
    // Whether a program wrote the file since it was stamped `before`, or writes it within a few
    // milliseconds: asked only where a read failed, to tell a file being written without SQLite's
    // locks (a copy over it) from a damaged one.
    bool writtenSince(const FileStamp& before) const;

private:
    QString m_file;
    QString m_writeAheadLog;
    QString m_rollbackJournal;
    // The file system stamps the file with this machine's clock (not a network file system, whose
    // server stamps it with its own).
    bool m_stampedHere = true;
};

// Why a file read as it is cannot be read: its log is beside it without the log's index, which
// SQLite would have to make in the folder, which this user cannot write.
QString folderNeededForReading(const QString& path, const QString& folder);

} // namespace zemko::db

#pragma once

// The following of a file that a connection reads as it is (Database::openReadOnly): another
// user's file in write-ahead-log mode in a folder this user cannot write, where SQLite can make
// neither the log nor its index. With no log beside the file, it is read with SQLite's immutable
// read, which takes no lock and never learns of a change; what proves that such a read gave one
// state of the file is here (see file_read_as_it_is.cpp). With its owner's log and the log's
// index beside it, it is read with SQLite's own locks, which order the read with the owner's
// writes. Not for callers outside platform/db.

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

// What the reads of one statement on SQLite's immutable read are checked against: the file's stamp
// when the handle was opened, and how many pages the handle had read from the file when the
// statement last found the file unchanged, so that rows made of pages read before that need no
// new look at the file.
struct ReadBasis {
    FileStamp stamp;
    int checkedReads = -1; // not checked yet
};

// One file read as it is, named by its real path (its logs are beside the real file, whatever
// links lead to it).
class FileReadAsItIs {
public:
    explicit FileReadAsItIs(const QString& file);

    const QString& file() const { return m_file; }
    QString folder() const;

    // Whether the log of a program that writes the file is beside it: the write-ahead log, or the
    // rollback journal of a program that took the file out of write-ahead logging. While one is
    // there, the file may be being written, and a read as it is proves nothing.
    bool logBeside() const;
    // The write-ahead log beside the file, as it is now (zero where there is none).
    FileStamp writeAheadLog() const;
    QString sharedMemoryIndex() const;

    // A stamp of the file that every later write of it changes, taken with no log beside the file:
    // at once where the file was last written before the present tick of the clock it is stamped
    // by, else once the tick has passed. nullopt where a log is beside the file, or where the file
    // keeps being written until `deadline`.
    std::optional<FileStamp> settledStamp(const QDeadlineTimer& deadline) const;
    // Whether the file is as it was when stamped `seen` by settledStamp: the same stamp, and, with
    // `noLog`, no log beside it.
    bool unchangedSince(const FileStamp& seen, bool noLog) const;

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

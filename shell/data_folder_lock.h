#pragma once

#include "platform/error/outcome.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <sys/stat.h>

namespace zemko::shell {

// One program per data folder. The work database holds one set of work tables (the order's
// lines, the history list, the masters' lists); a second copy started on the same folder would
// work on the same rows under the first copy's screens. The program therefore holds the data
// folder from before it opens the databases until it ends.
//
// The lock is the system's flock() on the file Zemko.lock in the data folder, as package managers
// lock their databases. The system drops it when its holder ends, however it ends, so no lock is
// ever stale and nobody has to judge whether a holder still runs: no name, clock or process number
// decides anything. The file's content only names the holder for the notices.
// - A copy opens the file, for writing where it may, else for reading (another user's file), and
//   takes the lock on that descriptor without waiting.
// - Where there is none, a copy makes it, readies it (readable by every user, locked, noted) and
//   only then gives it the name, by a call that refuses a taken name: made without a name, or,
//   where the file system makes none such, under a name of its own beside it ("Zemko.lock.new-"),
//   which the next holder removes should the copy be killed on the way.
// - Having it, the copy checks that the path still names the file it locked; where the file was
//   removed or replaced meanwhile it tries again. So whoever removes or replaces the file, two
//   copies never both hold the file the path names.
// - A file that a copy holds is held, whatever other names it has (a backup made with hard links).
// - Only a copy that holds the lock removes or replaces the file: at its end, and when it takes
//   over another user's file it may not write (it puts a file of its own in its place). A file that
//   this user cannot lock is never removed by the program, since that could race with a copy that
//   can lock it; nor does a notice say to remove a file before it is seen that nobody holds it.
// A copy on another computer (a shared folder) holds the lock where the file system passes flock()
// on; where its note names another computer, the lock stands even where it can be taken here,
// since that copy cannot be seen from here. Tools and tests that open the databases directly do
// not take the lock and are not kept out by it.
class DataFolderLock {
public:
    static constexpr char16_t FileName[] = u"Zemko.lock";
    // The notice when the lock cannot be taken, with the reason.
    static constexpr char16_t NotLockedText[] = u"データフォルダーをロックできませんでした。";

    explicit DataFolderLock(const QString& dataFolder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    enum class Hold {
        Taken,         // this process holds the folder until the object goes
        HeldByAnother, // a running copy holds it
        NoFolder,      // there is no data folder: nothing to share, nothing locked
    };
    // HeldByAnother when a copy holds the lock (any user's copy on this computer, or one on
    // another computer that the file system shows or the note names), whatever other names the
    // file has. Fails, with NotLockedText and the reason: when the lock file is there but is not a
    // plain file (a pipe, a link, a device, a folder), or is a file of other names that nobody
    // holds, saying that it is to be deleted; when the data folder cannot be written and no copy
    // holds it; when the lock file is another user's that this user may not read, or may not
    // lock on this file system, and no copy holds it; and when the file cannot be made or locked,
    // with the system's reason.
    zemko::Outcome<Hold> take();

    // For HeldByAnother: the computer whose copy holds the folder, when its note names another
    // computer than this one and no copy of this computer holds it; empty otherwise.
    QString otherHost() const;
    // For HeldByAnother with otherHost(): the lock file's path, the computer that holds it, the
    // user whose copy it is when that is another user, and what the user can do; empty otherwise.
    QString otherHostText() const;
    // For HeldByAnother: what the notice adds to "Zemkoは既に起動しています。". otherHostText() for
    // another computer's copy; for another user's copy on this computer, the lock's path, that user
    // and that the user's copy is to end first; where this user may not write the data folder, also
    // that, and what this user can do; empty when this user's copy holds it and nothing else
    // stands in the way.
    QString heldText() const;
    QString path() const { return m_path; }

private:
    enum class Try;
    Try tryOnce(int& error);
    // Makes the lock file where there is none, held.
    Try makeLocked(int& error);
    // Puts our note in the lock file this process holds; where the file is another user's and
    // cannot be written, a file of our own takes its place.
    void writeNote(bool writable);
    // The files of the folder that a copy makes its file under before it has the lock's name.
    QStringList leftovers() const;
    // Removes the files a killed copy left while it made its file or put it in another's place.
    void removeLeftovers() const;
    // Removes the names of those files that name `file`; false where none does.
    bool removeLeftoverNamesOf(const struct stat& file) const;
    // Why the lock's path names something that is not to be opened (a link, a pipe, a device, a
    // folder); empty for a plain file, and where there is none.
    QString notOurKindOfFile() const;
    // Makes a lock file of this user's own that this user may not read readable; false where it
    // is not such a file.
    bool letMeRead() const;
    // Notes who holds the lock file (open at fd, or at the path where fd is -1), for the notices:
    // a process of this computer that the system's lock table shows, or another computer that the
    // file's note names, which every copy writes before its file has the lock's name. False when
    // neither is seen. Takes no lock: even a shared lock held for a moment would make a copy that
    // takes the folder at that moment say that another runs.
    bool noteHolder(int fd);
    void release();

    // The notices' texts (data_folder_lock_notices.cpp).
    QString readOnlyText() const;
    QString notPlainFileText(const QString& reason) const;
    QString linkText() const;
    QString otherNamesText() const;
    QString unreadableText() const;
    QString unlockableText() const;
    QString systemErrorText(const QString& what, int error) const;
    // "\nロックしているユーザー: " and the holder's user when that is not this user; empty
    // otherwise.
    QString holderText() const;

    bool folderWritable() const;
    // Why this user may not write the data folder, and what the user can do, for the notices;
    // after names what the user is to wait for before starting again, if anything.
    struct FolderRefusal {
        QString why;
        QString remedy;
    };
    FolderRefusal folderRefusal(const QString& after = {}) const;

    QString m_folder;
    QString m_path;
    // The descriptor that holds the lock; -1 while none is held.
    int m_fd = -1;
    // Whose the lock is, as take() found it held: the holding process's user (or the file's owner
    // where no process of this computer is seen), and the other computer its note names.
    std::optional<uint> m_holderUser;
    QString m_otherHost;
    // Whether this user may not write the data folder, as take() last found it.
    bool m_folderUnwritable = false;
};

} // namespace zemko::shell

#pragma once

#include "platform/error/outcome.h"

#include <QLockFile>
#include <QString>

namespace zemko::shell {

// One program per data folder. The work database holds one set of work tables (the order's
// lines, the history list, the masters' lists); a second copy started on the same folder would
// work on the same rows under the first copy's screens. The program therefore holds an
// exclusive lock file in the data folder from before it opens the databases until it ends.
//
// The lock is released when the object goes. A lock left by a copy of this computer that has
// ended (killed, crashed, or the computer restarted) is stale, whoever's copy it was: the next
// start takes it over wherever the folder lets its user remove the file, whoever owns it (in a
// folder with the sticky bit only the file's owner may). Whether that copy has ended is judged
// from what any user can see: that no process holds the lock file locked, and that no process
// has the number the lock names, or the one that has it started after the lock was written.
// A copy on another computer cannot be seen from here: its lock stands. Tools and tests that
// open the databases directly do not take the lock and are not kept out by it.
class DataFolderLock {
public:
    static constexpr char16_t FileName[] = u"Zemko.lock";
    // The notice when the lock cannot be taken, with errorText() or the reason the lock file is
    // refused.
    static constexpr char16_t NotLockedText[] = u"データフォルダをロックできませんでした。";

    explicit DataFolderLock(const QString& dataFolder);

    enum class Hold {
        Taken,         // this process holds the folder until the object goes
        HeldByAnother, // a running copy holds it
        NoFolder,      // there is no data folder: nothing to share, nothing locked
    };
    // HeldByAnother only when a copy runs on the folder (any user's copy on this computer, or a
    // copy on another computer) or the lock names no holder that can be read; a stale lock is
    // taken over first. Fails when the lock file cannot be made; before anything opens it, when
    // the lock file is there but is not a plain file (a pipe, a link to a device, a folder): the
    // notice NotLockedText with the path, the reason and that it is to be deleted; and when a
    // stale lock cannot be removed by this user (another user's file in a sticky folder): the
    // path, that the copy that made it has ended, why it cannot be removed and who can remove
    // it. In a folder this user cannot write only a running copy's lock is HeldByAnother; with
    // none, or a stale one, the folder fails as one that cannot be written.
    zemko::Outcome<Hold> take();

    // When take() failed: the lock file's path and why it cannot be made; for a data folder that
    // cannot be written (read-only), the folder, that it is read-only and what to do.
    QString errorText() const;
    // For HeldByAnother: the computer whose copy holds the folder, when that is another computer
    // than this one (a folder shared between computers); empty when it is this computer or the
    // lock names none. A copy on another computer cannot be seen from here, so a lock left by a
    // crash there is never taken over by itself.
    QString otherHost() const;
    // For HeldByAnother with otherHost(): the lock file's path, the computer that holds it, the
    // user whose copy it is when that is another user (the lock file's owner) and what the user
    // can do; empty otherwise.
    QString otherHostText() const;
    // For HeldByAnother: what the notice adds to "Zemkoは既に起動しています。". otherHostText() for
    // another computer's lock; for a lock whose holder cannot be read from it (empty, all zeros,
    // unreadable), its path and that it may be deleted when Zemko is not running; for another
    // user's copy on this computer, the lock's path, that user (the lock file's owner) and that
    // the user's copy is to end first; empty when this user's copy on this computer holds it. A
    // stale lock never gets here: take() takes it over, or fails.
    QString heldText() const;
    QString path() const { return m_path; }

private:
    bool folderWritable() const;
    QString readOnlyText() const;
    // For a stale lock that could not be removed (`error`, an errno): the lock's path, that the
    // copy that made it has ended, why the file cannot be removed and who can remove it.
    QString endedText(int error) const;
    // "\nロックしているユーザー: " and the lock file's owner when that is not this user; empty
    // otherwise.
    QString holderText() const;

    QString m_folder;
    QString m_path;
    QLockFile m_file;
};

} // namespace zemko::shell

#pragma once

#include "platform/error/outcome.h"

#include <QString>
#include <functional>
#include <sys/types.h>

namespace zemko::tools {

// The lock that every maker at work on a data folder holds, so that no maker ever takes a live
// maker's file for what a killed one left. A maker makes its files under temporary names, and
// removes what killed makers left under such names; where the file system makes no files without
// a name (NFS, CIFS, vfat, overlayfs before Linux 6.6), a file has its name a moment before its
// maker can lock it, and a look at the file's own locks cannot tell a live maker's from a dead
// one's in that moment. So the makers of a folder share one lock of the folder instead, an
// flock() lock on FileName in it:
//  - a maker holds it, alone or shared, from before it makes its first file until it ends; the
//    system lets go of it when the maker ends in any way, killed too;
//  - a maker removes files left under temporary names only while it holds it alone, which it gets
//    only while no other maker holds it at all, so while no other maker is at work: every such file
//    is then a dead maker's. (A file that another program has open, or that a maker of an earlier
//    build, which knew no such lock, holds, is still known by its own locks and left.)
//  - a maker that finds the lock held by another takes it shared and removes nothing.
// A maker alone lets the others in (share) once it has removed what was left, before it makes
// anything: flock() may let go of the lock for a moment while it turns a lock alone into a
// shared one, but a maker that gets it alone in that moment finds no file of this one yet.
// The file is never removed: a maker that removed it could leave another maker holding a lock on
// a file that no later maker opens. It holds nothing; its bytes mean nothing, and nothing is ever
// written into it. It is opened only as a plain file of one name in the folder, never through a
// link: a link put at its name by another user would have the maker make, or lock, a file
// anywhere. A lock counts only while the name still names the file locked: a lock file removed by
// hand and made again is locked again.
class MakersLock {
public:
    static constexpr char16_t FileName[] = u"zemko-makedb.lock";

    // What a maker that has to wait is told at once, before it waits: the lock, and its holder as
    // the system's lock table shows it.
    using Say = std::function<void(const QString&)>;

    // Takes the lock of `folder`: alone when no other maker holds it, else shared, waiting only
    // while another program holds it alone (a maker removing what was left, or another program
    // that took it), which `say` is told first. A lock that cannot be taken at all (a folder this
    // user may not write, a file system without locks, something other than a plain file at the
    // name) throws nothing here: a build that makes nothing needs none, and requireHeld says why.
    explicit MakersLock(const QString& folder, const Say& say = {});
    MakersLock(const MakersLock&) = delete;
    MakersLock& operator=(const MakersLock&) = delete;
    ~MakersLock();

    // Whether this maker holds the lock alone: no other maker is at work on the folder.
    bool alone() const { return m_alone; }
    // Why it does not, for the build's notes; empty when it does.
    QString whyNotAlone() const;

    // Holds the lock shared from now on, so that other makers may work beside this one. Nothing
    // when it is not held.
    void share();

    // Holds the lock alone, waiting until every other maker has let go of it or shares it no more
    // (for a move that cannot refuse a taken name by itself), and checks that the name still
    // names the file locked. The lock is not held at all while the wait lasts (flock() lets go of
    // a shared lock before it takes it alone): the files this maker is making stay known as live
    // by their own locks meanwhile. A failure says why, with the lock's path.
    zemko::Outcome<> holdAlone();

    // Throws zemko::db::Error saying why, with what to do, unless the lock is held: no file is
    // made in the folder without it.
    void requireHeld() const;

    // Who holds the flock() lock on the file (device, inode) as the system's lock table lists it:
    // "pid 1234, zemko-makedb, user root"; empty where no holder of that very device and inode is
    // listed (a file system whose lock table names another device, btrfs, or a holder on another
    // computer).
    static QString holderOf(dev_t device, ino_t inode);

private:
    enum class Try { Taken, Changed, Failed };
    Try tryOnce(const Say& say, bool& toldOfTheWait);
    void fail(const QString& why, int error = 0);

    QString m_path;
    Say m_say;
    int m_fd = -1;
    bool m_alone = false;
    int m_aloneError = 0; // why the lock is not held alone, when it is not
    int m_error = 0;      // the system's error where the lock is not held at all, when it had one
    QString m_failure;    // why the lock is not held at all, with what to do
};

} // namespace zemko::tools

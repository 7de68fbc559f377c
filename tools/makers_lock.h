#pragma once

#include <QString>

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
// a file that no later maker opens. It holds nothing; its bytes mean nothing.
class MakersLock {
public:
    static constexpr char16_t FileName[] = u"zemko-makedb.lock";

    // Takes the lock of `folder`: alone when no other maker holds it, else shared, waiting only
    // while another maker holds it alone (the moment that maker removes what was left). A lock
    // that cannot be taken at all (a folder this user may not write, a file system without locks)
    // throws nothing here: a build that makes nothing needs none, and requireHeld says why.
    explicit MakersLock(const QString& folder);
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

    // Throws zemko::db::Error saying why, with what to do, unless the lock is held: no file is
    // made in the folder without it.
    void requireHeld() const;

private:
    QString m_path;
    int m_fd = -1;
    bool m_alone = false;
    int m_aloneError = 0; // why the lock is not held alone, when it is not
    int m_error = 0;      // why the lock is not held at all, when it is not
};

} // namespace zemko::tools

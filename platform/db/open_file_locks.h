#pragma once

// SQLite's locks as locks of the open file description, so that nothing else in the process can
// release them. Not for callers outside platform/db.
//
// SQLite takes its byte-range locks as POSIX record locks, which belong to the process: closing
// any descriptor of a locked file releases them all, whoever opened that descriptor. Qt's file
// dialog does exactly that (it reads the head of every file it lists to name its type), and so
// may any library. Another program that then reads the database finds it unused and deletes the
// write-ahead log under the running program, and what is stored afterwards is lost at the next
// crash; two programs could even write at once.
//
// The locks are therefore taken as Linux open-file-description locks (F_OFD_SETLK and friends),
// which a close elsewhere does not release and which still exclude other programs' ordinary
// locks. Such a lock belongs to one open file description, while SQLite's own bookkeeping counts
// the locks of all its connections to a file together, as the process's. So every connection of
// the process to one file shares one description: opening a file the process already has open
// through SQLite hands out a duplicate of the descriptor it has.

namespace zemko::db::detail {

// Replaces the open, close and fcntl of SQLite's unix file system layer, once for the process
// (SQLite is one shared library, whichever copy of this layer asks first). Must run before the
// process's first connection opens a file; Database does it before every open. Where the kernel
// lacks such locks, SQLite's locks stay as they are.
void keepLocksAcrossForeignCloses();

// Whether SQLite's locks are taken as open-file-description locks in this process (for tests).
bool locksAreKeptAcrossForeignCloses();

} // namespace zemko::db::detail

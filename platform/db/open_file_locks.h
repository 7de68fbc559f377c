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
// through SQLite hands out a duplicate of the descriptor it has, one that can write where there is
// one.
//
// That holds whatever opens first. Database's connections open their files through a file system
// layer of ours (SQLite's unix layer, naming to the calls below the database files it opens): a
// read-only connection's database file is opened for reading and writing where the file allows
// it, so that a read-write connection opened later shares its description. Where the file cannot
// be written, the read-only description is the only one, and a read-write connection opened after
// it is read-only too, as SQLite makes any connection to a file it cannot write. A plain SQLite
// open elsewhere in the process (a tool that must never open a file for writing) keeps SQLite's
// own layer: its file is opened as it asks, and shared only when the process has it open already.
//
// A descriptor handed out for an open that asked to read alone (a read-only connection's, shared
// or not) still behaves as one opened for reading, whatever its description allows: every write
// and truncation through it fails (EBADF), and so does every write lock. So such a connection
// never writes the file, even as root or on a file anyone may write; in particular it never takes
// the exclusive lock with which the last connection to close writes the write-ahead log into the
// file and removes it, and leaves the log as SQLite's own read-only connection leaves it. What
// SQLite opens for writing beside the file itself (the log, its shared-memory index) is opened as
// SQLite asks, as for its own read-only connections.

namespace zemko::db::detail {

// Replaces the open, close and fcntl of SQLite's unix file system layer, once for the process
// (SQLite is one shared library, whichever copy of this layer asks first). Must run before the
// process's first connection opens a file; Database does it before every open. Returns the name
// of the file system layer Database's connections open with, or nullptr where the kernel lacks
// such locks: SQLite's locks and layer then stay as they are.
const char* keepLocksAcrossForeignCloses();

// Whether SQLite's locks are taken as open-file-description locks in this process (for tests).
bool locksAreKeptAcrossForeignCloses();

} // namespace zemko::db::detail

#pragma once

// The connection behind Database, shared by the files of the database layer (the connection
// itself, its queries, statements and transactions). Not for callers outside platform/db.

#include "database.h"
#include "file_read_as_it_is.h"
#include "sqlite_support.h"

#include <QHash>
#include <memory>
#include <optional>
#include <sqlite3.h>

namespace zemko::db {

// Statements are kept prepared per connection, keyed by their SQL text: preparing costs more
// than running a small statement, and a store runs the same few statements hundreds of times.
// A kept statement is idle (reset, bindings cleared); one in use by a Query is taken out of the
// cache, so a second use of the same text while the first is open gets a statement of its own.
// The cache is emptied when the connection closes and whenever a statement of this connection
// changes the schema; a statement still in use then is finalized when it is released.
struct Database::Impl {
    struct Kept {
        sqlite3_stmt* stmt = nullptr;
        std::uint64_t lastUse = 0;
    };
    static constexpr int MaxKept = 100;

    sqlite3* handle = nullptr;
    QString path;
    // How the handle was opened, so that it can be opened again (see openAgain).
    int flags = 0;
    // What undoes a change another program left unfinished in the file, as the caller words it
    // (openReadOnly); empty for the ways that fit any file.
    QString undoing;
    // The file is followed as it is read (openReadOnly, following_changes.cpp): another user's
    // file in a folder this user cannot write. Where SQLite's locks can order the read (a log
    // beside the file, or a file in rollback-journal mode), the handle is an ordinary read-only
    // one; a file in write-ahead-log mode with no log beside it is read with SQLite's immutable
    // read (`immutable`), which takes no lock, keeps the pages it read for the handle's life and
    // never learns that another program changed the file. A read on the immutable handle counts
    // only where the file provably did not change from before the handle was opened until after
    // the read (`stamp`): a statement begun after the file changed, or once a log came beside it,
    // runs on a fresh handle; a row is handed out only while the file is unchanged; a statement
    // that a change meets runs once more on a fresh handle where it has handed out no row, and is
    // otherwise refused as having met the change (changedWhileRead), never taken for damage of the
    // file, which only a failure on a fresh handle of a file that no program changes is.
    std::optional<FileReadAsItIs> asItIs;
    bool immutable = false;
    // The file as it was when the immutable handle was opened (settledStamp).
    FileStamp stamp;
    // The file the handle reads (its identity), which a rename may take the path from.
    FileStamp handleFile;
    // The owner's write-ahead log that the handle with SQLite's locks reads through; zero where
    // there was none.
    FileStamp ownersLog;
    // Set by the authorizer once a statement made something that the file does not hold and a
    // fresh handle would lack: a temporary table, an attached file.
    bool holdsMoreThanTheFile = false;
    int savepointDepth = 0;
    // Declared column types per table, for insertRow/updateRows; dropped whenever the schema may
    // have changed through this connection.
    QHash<QString, QHash<QString, ColumnType>> columnTypes;
    QHash<QString, Kept> kept;
    std::uint64_t useCounter = 0;
    // Raised at every schema change and at close: a statement prepared under an older generation
    // is never kept again.
    std::uint64_t generation = 0;
    // Set by the authorizer while a statement that changes the schema is being prepared.
    bool preparedSchemaChange = false;

    ~Impl() {
        dropStatements();
        if (handle)
            sqlite3_close_v2(handle);
    }

    sqlite3* live() const;

    // The last error of h, a handle of this connection, as the user reads it.
    QString messageOf(sqlite3* h) const { return detail::sqliteMessage(h, undoing); }

    void dropStatements() {
        for (const Kept& k : std::as_const(kept))
            sqlite3_finalize(k.stmt);
        kept.clear();
        ++generation;
    }

    void schemaChanged() {
        dropStatements();
        columnTypes.clear();
    }

    static int authorize(void* self, int action, const char*, const char*, const char*,
                         const char*) {
        switch (action) {
        case SQLITE_CREATE_INDEX:
        case SQLITE_CREATE_TABLE:
        case SQLITE_CREATE_TEMP_INDEX:
        case SQLITE_CREATE_TEMP_TABLE:
        case SQLITE_CREATE_TEMP_TRIGGER:
        case SQLITE_CREATE_TEMP_VIEW:
        case SQLITE_CREATE_TRIGGER:
        case SQLITE_CREATE_VIEW:
        case SQLITE_DROP_INDEX:
        case SQLITE_DROP_TABLE:
        case SQLITE_DROP_TEMP_INDEX:
        case SQLITE_DROP_TEMP_TABLE:
        case SQLITE_DROP_TEMP_TRIGGER:
        case SQLITE_DROP_TEMP_VIEW:
        case SQLITE_DROP_TRIGGER:
        case SQLITE_DROP_VIEW:
        case SQLITE_ALTER_TABLE:
        case SQLITE_ATTACH:
        case SQLITE_DETACH:
        case SQLITE_CREATE_VTABLE:
        case SQLITE_DROP_VTABLE:
        case SQLITE_REINDEX:
        case SQLITE_ANALYZE:
            static_cast<Impl*>(self)->preparedSchemaChange = true;
            break;
        default:
            break;
        }
        switch (action) {
        case SQLITE_CREATE_TEMP_INDEX:
        case SQLITE_CREATE_TEMP_TABLE:
        case SQLITE_CREATE_TEMP_TRIGGER:
        case SQLITE_CREATE_TEMP_VIEW:
        case SQLITE_ATTACH:
            static_cast<Impl*>(self)->holdsMoreThanTheFile = true;
            break;
        default:
            break;
        }
        return SQLITE_OK;
    }

    // A handle to `name` (the path, or the URI of SQLite's immutable read) opened as `flags` say,
    // ready for use: its schema read once, as a damaged file is only noticed on the first read.
    // Null where that failed, with the result code and the reason after the path.
    struct Opened {
        std::unique_ptr<sqlite3, int (*)(sqlite3*)> handle{nullptr, &sqlite3_close_v2};
        int code = SQLITE_OK;
        QString why;
    };
    Opened openAndRead(const QByteArray& name, int openFlags);
    // A handle to path opened as `flags` and asItIs say, ready for use. Throws the reason, after
    // the path.
    sqlite3* connect();

    // The following of a file read as it is (following_changes.cpp).
    // A handle to the file followed, chosen as following_changes.cpp says. Throws the reason;
    // one that only a change of the file explains as changedWhileRead.
    sqlite3* connectAsItIs();
    // A handle with SQLite's locks to the file followed, or null where the caller is to look again
    // (the log coming or going, the file replaced meanwhile); throws the reason once `late`.
    sqlite3* connectWithLocks(bool late);
    // What the reads of a statement on the present handle are checked against where the handle is
    // SQLite's immutable read; nothing where SQLite's locks order them.
    std::optional<ReadBasis> basis() const;
    // Whether the file read as it is changed since `seen` (the basis of a statement on handle
    // `h`, updated as it is checked): what the statement read may mix the file before and after
    // the change. At the `end` of a statement, a log beside the file counts as a change too.
    bool changedSince(std::optional<ReadBasis>& seen, sqlite3* h, bool end) const;
    // Whether the path of the file followed names another file than the handle reads.
    bool replaced() const;
    // Whether another program changes the file read as it is: it changed since `seen`, a log is
    // beside it, or another file took its name.
    bool beingChanged(const std::optional<ReadBasis>& seen) const;
    // Whether a failure of a read (an extended result code) may come from a change of the file
    // followed.
    bool mayComeFromAChange(int code) const;
    // Whether a fresh handle could take this one's place: no transaction is open and nothing lives
    // in the connection beyond the file.
    bool mayOpenAgain() const;
    // Puts a fresh handle in the place of this one, for every copy of the Database. Statements
    // kept are dropped; one still in use runs on to its end on the old handle, which closes
    // after it.
    void openAgain();
    // Whether the present handle still reads the file followed as it is now: an immutable handle
    // of an unchanged file with no log beside it; a handle with SQLite's locks of the file the
    // path names, through the log that is beside it now, or, with none, of a file in
    // rollback-journal mode.
    bool waysOfReadingFit() const;
    // At the start of a statement: a file followed whose present handle no longer fits
    // (waysOfReadingFit) is opened again, so that the statement reads the file as it is now.
    void followChanges();
    // After a statement that handed out no row failed with `code` (`why` as the user reads it),
    // or met a change of the file read as it is (SQLITE_DONE; `seen` when the statement began):
    // opens a fresh handle and returns, for the statement to run again, where a change may
    // explain it; otherwise throws the reason.
    void openAgainAfter(int code, const QString& why, const std::optional<ReadBasis>& seen);
    // The reason a statement failed with (SQLITE_DONE: met a change) where it ran again on a
    // fresh handle, or had handed out rows: the file being changed where a change since `seen`
    // explains it, else `why`, the failure itself.
    [[noreturn]] void refuse(int code, const QString& why,
                             const std::optional<ReadBasis>& seen) const;

    // Prepares exactly one statement, not from the cache. Sets `schema` when running it changes
    // the schema.
    sqlite3_stmt* prepareNew(const QString& sql, bool& schema);

    // A statement ready to bind: the kept one for this text, else a new one. Sets `schema` when
    // running it changes the schema (such a statement is never kept).
    sqlite3_stmt* acquire(const QString& sql, bool& schema);

    // Hands a statement back after use. It is kept for its text when it ran without error under
    // the current generation; otherwise it is finalized.
    void release(const QString& sql, sqlite3_stmt* stmt, std::uint64_t preparedIn, bool reusable);

    void evictOldest();

    // Prepares (or takes from the cache) exactly one statement and binds its parameters.
    sqlite3_stmt* prepare(const QString& sql, const Params& params, bool& schema);

    // Binds the parameters of a prepared statement.
    void bind(sqlite3_stmt* stmt, const Params& params) const;
};

} // namespace zemko::db

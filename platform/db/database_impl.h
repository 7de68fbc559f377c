#pragma once

// The connection behind Database, shared by the files of the database layer (the connection
// itself, its queries, statements and transactions). Not for callers outside platform/db.

#include "database.h"
#include "sqlite_support.h"

#include <QHash>
#include <sqlite3.h>

namespace zemko::db {

// What the status of a file tells of its content: a write changes its size or modification time,
// another file put in its place its identity. Zero where the file cannot be reached.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const QString& path);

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
    // The file is read as it is (SQLite's immutable read, see openReadOnly): SQLite takes no lock,
    // keeps the pages it read for the connection's life and never learns that another program
    // changed the file, so that a read may meet pages from before a change beside pages after it.
    // Such a connection follows the file itself. A statement begun after the file changed runs on
    // a fresh handle. A statement that fails where a change explains the failure, or ends after
    // the file changed under it, runs once more on a fresh handle where it has handed out no row;
    // otherwise, and where it fails again, it is refused as having met the change
    // (changedWhileRead), never as damage of the file, which only a failure on a fresh handle of a
    // file that no program changes is taken for.
    bool asItIs = false;
    // The write-ahead log beside the file (asItIs alone): while it is there, another program has
    // the file open and may be writing its log into the file.
    QString log;
    // The file as it was right before the handle was opened (asItIs alone).
    FileStamp stamp;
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

    // A handle to path opened as `flags` and asItIs say, ready for use: its schema read once, as a
    // damaged file is only noticed on the first read. Throws the reason, after the path; for a file
    // read as it is, a first read that fails while another program changes the file is tried once
    // more, and then refused as having met the change.
    sqlite3* connect();

    // Whether the file read as it is changed since it was `seen` (its stamp when a handle was
    // opened): what was read since may mix the file before and after the change.
    bool changedSince(const FileStamp& seen) const;
    // The same since this handle was opened.
    bool changedUnder() const { return changedSince(stamp); }
    // Whether another program changes the file read as it is: it changed since it was `seen`, or
    // its log is beside it.
    bool beingChanged(const FileStamp& seen) const;
    // Whether a failure of a read (an extended result code) may come from a change of the file
    // read as it is.
    bool mayComeFromAChange(int code) const;
    // Whether a fresh handle could take this one's place: no transaction is open and nothing lives
    // in the connection beyond the file.
    bool mayOpenAgain() const;
    // Puts a fresh handle in the place of this one, for every copy of the Database. Statements
    // kept are dropped; one still in use runs on to its end on the old handle, which closes
    // after it.
    void openAgain();
    // At the start of a statement: a file read as it is that changed since its handle was opened
    // is opened again, so that the statement reads the file as it is now.
    void followChanges();
    // After a statement that handed out no row failed with `code` (`why` as the user reads it),
    // or ended (SQLITE_DONE) after the file read as it is changed under it (`seen` when the
    // statement began): opens a fresh handle and returns, for the statement to run again, where
    // a change may explain it; otherwise throws the reason.
    void openAgainAfter(int code, const QString& why, const FileStamp& seen);
    // The reason a statement failed with (SQLITE_DONE: ended after a change under it) where it ran
    // again on a fresh handle, or had handed out rows: the file being changed where a change
    // since `seen` explains it, else `why`, the failure itself.
    [[noreturn]] void refuse(int code, const QString& why, const FileStamp& seen) const;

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

#pragma once

// The connection behind Database, shared by the files of the database layer (the connection
// itself, its queries, statements and transactions). Not for callers outside platform/db.

#include "database.h"
#include "sqlite_support.h"

#include <QHash>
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
        return SQLITE_OK;
    }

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

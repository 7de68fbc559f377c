#pragma once

#include "column_type.h"
#include "error.h"
#include "params.h"
#include "query.h"
#include "regular_file.h"
#include "statement.h"
#include "value.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

struct sqlite3;

namespace zemko::db {

// One connection to a SQLite file. Copies share the connection; close() closes it for all. A
// connection is used by one thread at a time.
// Statements are prepared once per SQL text and kept for the next use: build SQL from fixed text
// and ? placeholders, never from values, so that repeated work hits the same statement.
class Database {
public:
    Database();
    // Opens an existing database read-write, shared. A missing file, a folder, a pipe or a device
    // (requireRegularFile) or a file that is not a database is refused with an Error naming the
    // path; nothing is ever created.
    static Database open(const QString& path);
    // Opens an existing database that must not be written (a lookup's, another program's).
    // Nothing of the file changes through the connection, whatever the file's permissions and the
    // process's rights (root's too): not its content, not its modification time, not a log beside
    // it. A write-ahead log that another program left (one killed while it wrote) is read and left
    // where it is, never written into the file, as SQLite's own read-only open leaves it. As that
    // open does, SQLite rebuilds the log's shared-memory index where it may, and where a file in
    // write-ahead-log mode has no log, makes an empty one and its index and leaves them. In a
    // folder this user cannot write, such a file with no log is read as it is, with nothing made,
    // one with its owner's log and the log's index beside it is read through them with SQLite's
    // locks, as is a file in rollback-journal mode, and one whose log is there without its index
    // is refused with an Error naming the file and the folder, or the program that holds the file
    // alone (following_changes.cpp). What another program writes into a file read so, the
    // connection reads from its next statement on, and a prepared statement from its next run.
    // Every read gives rows of one state of the file: a statement that such a change meets reads
    // the file again, afresh, or is refused as having met the change (once it handed out rows, or
    // where the file keeps changing), never as damage of the file, and never with rows from before
    // the change beside rows from after it. Where the file allows it, it is opened for writing
    // underneath, so that a read-write connection of the process opened later shares its locks
    // (open_file_locks.h), but nothing is written and no write lock is taken through this
    // connection's descriptor. A change that another program left unfinished in the file (its
    // rollback journal beside it) must be undone before the file can be read, which this connection
    // may not do: the read is refused with that reason and the ways of undoing it that fit any
    // file.
    static Database openReadOnly(const QString& path);
    // The same, for a file whose maker the caller knows (a file of the program's own, made by its
    // tool): a change left unfinished in it is told with `undoing`, what undoes it for this file.
    static Database openReadOnly(const QString& path, const QString& undoing);
    // Creates a new database file in write-ahead-log mode; refuses a path that exists. For the
    // tools that make the delivered databases and for tests.
    static Database create(const QString& path);
    // A private in-memory database (the Access reader fills one).
    static Database openMemory();

    bool isOpen() const;
    void close();
    QString path() const;
    sqlite3* handle() const;

    // Runs one statement with bound parameters; returns the number of rows it changed.
    int execute(const QString& sql, const Params& params = {});
    // Runs several statements without parameters (schema scripts).
    void executeScript(const QString& sql);
    Query query(const QString& sql, const Params& params = {});
    // The first column of the first row; Empty when there is no row.
    Value scalar(const QString& sql, const Params& params = {});
    std::int64_t lastInsertRowId() const;
    // Prepares one statement to be run many times (a bulk copy): preparing costs more than
    // running a small statement.
    Statement prepare(const QString& sql);
    // A value as insertRow and updateRows store it into a column of the declared type.
    static Value toColumnType(const Value& value, ColumnType type);

    // Adds a row with the given column values; columns left out get their defaults. Each value is
    // stored as its column's declared type (a number into a CURRENCY column becomes Currency).
    void insertRow(const QString& table, const Assignments& values);
    // Sets values on the rows that `where` selects (SQL with ? placeholders bound to whereParams).
    int updateRows(const QString& table, const Assignments& values, const QString& where,
                   const Params& whereParams = {});

    // The declared type of a column; Other when the table or column does not exist.
    ColumnType columnType(const QString& table, const QString& column);

    QStringList tables();
    bool hasTable(const QString& table);
    // The table's columns in their order; empty when the table does not exist.
    QList<ColumnInfo> columns(const QString& table);
    // Appends a column. Text columns accept the empty string; a new boolean column reads False
    // on existing rows, any other new column reads Null. `size` is kept in the declaration for
    // text columns (SQLite does not enforce it).
    void addColumn(const QString& table, const QString& name, ColumnType type, int size = 0);

    // Makes another database file reachable as alias.table in this connection's statements.
    // AttachedDatabase (attached_database.h) does both for one scope.
    void attach(const QString& path, const QString& alias);
    void detach(const QString& alias);

    bool inTransaction() const;

    // Statements this connection keeps prepared (idle, ready for reuse). Statements are kept per
    // SQL text, dropped at close and whenever a statement of this connection changes the schema.
    int cachedStatementCount() const;

    static QString quoteIdentifier(QStringView name);

private:
    friend class Transaction;
    friend class Query;
    friend class Statement;
    struct Impl;
    explicit Database(std::shared_ptr<Impl> impl);
    // Opens path; `asItIs` reads the file as it is, `undoing` undoes an unfinished change of it
    // (see openReadOnly). Errors name path.
    static std::shared_ptr<Impl> openHandle(const QString& path, int flags, bool asItIs = false,
                                            const QString& undoing = {});
    std::shared_ptr<Impl> d;
};

} // namespace zemko::db

// The rest of the database layer, for the many callers that include only this header.
#include "attached_database.h"
#include "row_inserter.h"
#include "text_match.h"
#include "transaction.h"
#include "unsynced_writes.h"

#pragma once

#include "error.h"
#include "value.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;

namespace zemko::db {

// Column types as declared in our SQLite schemas; the declared type decides the Value kind a
// column hands out (see ARCHITECTURE.md, "Data types in SQLite").
enum class ColumnType { Text, Integer, Double, Currency, DateTime, Boolean, Other };

ColumnType columnTypeFromDeclared(QStringView declared);
QString declaredName(ColumnType type);

struct ColumnInfo {
    QString name;
    QString declaredType;
    ColumnType type = ColumnType::Other;
    bool notNull = false;
};

using Params = QList<Value>;
using Assignments = QList<std::pair<QString, Value>>;

class Database;
class Statement;

// Refuses, with an Error naming the path, anything but an existing regular file (or a link to
// one): a missing path, a folder, a pipe or a device. Every file opened by a path that comes from
// the settings or the data folder goes through it before it is opened, because opening a pipe
// waits for a writer for ever and a device never ends. Reads only the file's status.
void requireRegularFile(const QString& path);

// A result set walked forward in order. Values are typed by the declared type of the column they
// come from; an expression column (count(*), max(x)) is typed by what SQLite stored.
class Query {
public:
    Query(Query&&) noexcept;
    Query& operator=(Query&&) noexcept;
    ~Query();

    // Advances to the next row; false when the rows are exhausted.
    bool next();
    int columnCount() const;
    QString columnName(int index) const;
    // -1 when no column has that name (case-insensitive, like the database's own names).
    int columnIndex(QStringView name) const;
    Value value(int index) const;
    // Throws Error when the column does not exist.
    Value value(QStringView name) const;

private:
    friend class Database;
    struct Impl;
    explicit Query(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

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
    // Opens an existing database that must not be written.
    static Database openReadOnly(const QString& path);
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
    static std::shared_ptr<Impl> openHandle(const QString& path, int flags);
    std::shared_ptr<Impl> d;
};

// Adds many rows with the same columns, as a store of many lines does: the statement's text and
// the columns' declared types are worked out once, and every row goes through one prepared
// statement.
class RowInserter {
public:
    RowInserter(Database& db, const QString& table, const QStringList& columns);
    ~RowInserter();
    // One row; the values in the order of the columns, each stored as its column's declared
    // type (as insertRow stores it).
    void insert(const Params& values);

private:
    QString m_sql;
    QList<ColumnType> m_types;
    std::unique_ptr<Statement> m_statement;
};

// A statement prepared once and run with new parameters each time. Values are bound as they are
// (see Database::toColumnType).
class Statement {
public:
    Statement(Statement&&) noexcept;
    Statement& operator=(Statement&&) noexcept;
    ~Statement();
    // Runs it; returns the number of rows it changed.
    int execute(const Params& params = {});
    // The first column of the first row; Empty when there is no row.
    Value scalar(const Params& params = {});

private:
    friend class Database;
    struct Impl;
    explicit Statement(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

// For writes of scratch tables that nothing needs after a power loss (a search result copied into
// a work table): while it lives, commits on the connection do not wait for the disk. The
// database stays consistent (a lost commit is rolled back as a whole); the connection's own
// setting comes back when it ends. Make it before the transactions it covers; inside a
// transaction it changes nothing.
class UnsyncedWrites {
public:
    explicit UnsyncedWrites(Database& db);
    UnsyncedWrites(const UnsyncedWrites&) = delete;
    UnsyncedWrites& operator=(const UnsyncedWrites&) = delete;
    ~UnsyncedWrites();

private:
    Database m_db;
    std::int64_t m_previous = -1;
};

// All-or-nothing: begins a transaction; commit() makes it stand; leaving the scope without
// commit() rolls everything back. Nested guards on one connection use savepoints.
class Transaction {
public:
    explicit Transaction(Database& db);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();
    void commit();

private:
    Database m_db;
    QString m_savepoint;
    bool m_done = false;
};

// Patterns for `column LIKE ? ESCAPE '\'` in which every character of the text stands for
// itself (%, _ and \ included). LIKE folds ASCII letter case, as the old engine's LIKE did.
QString escapeLike(QStringView text);
QString containsPattern(QStringView text);
QString beginsWithPattern(QStringView text);
inline constexpr char16_t LikeEscapeClause[] = u" ESCAPE '\\'";

// Name equality of master rows (suppliers, products, code names): a row is found or matched by
// its name without regard to the case of ASCII letters, as the old engine compared texts
// ("bolt" finds "Bolt"); every other character, full-width letters included, must be the same.
// SQLite's NOCASE collation does exactly this. Every query that finds or matches a master row by
// its name uses it, so that no two places disagree about which row a name means.
inline constexpr char16_t NameCollation[] = u"NOCASE";
// "column = ? COLLATE NOCASE": the condition that finds a master row by its name, the name bound
// to the one placeholder. The column is written as given (a fixed name of ours, never user text).
QString nameEquals(QStringView column);

} // namespace zemko::db

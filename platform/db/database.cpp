#include "database.h"

#include <QFileInfo>
#include <QHash>
#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace zemko::db {

void requireRegularFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        throw Error(path + u": ファイルが見つかりません。");
    if (info.isDir())
        throw Error(path + u": ファイルではなくフォルダーです。");
    // QFileInfo counts only regular files (and links to them) as files.
    if (!info.isFile())
        throw Error(path + u": 通常のファイルではありません（パイプや装置は開けません）。");
}

namespace {

constexpr int BusyTimeoutMs = 5000;

QString sqliteMessage(sqlite3* h) {
    return h ? QString::fromUtf8(sqlite3_errmsg(h)) : u"out of memory"_s;
}

[[noreturn]] void fail(sqlite3* h, const QString& context = {}) {
    const QString text = sqliteMessage(h);
    throw Error(context.isEmpty() ? text : context + u": " + text);
}

QString notADatabase(const QString& path) {
    return path + u": データベースのファイルではありません。";
}

// Refuses what cannot be an existing SQLite file before SQLite gets a chance to create it or to
// accept an empty file as an empty database. Only the file's status is read here: opening and
// closing the file would drop every POSIX lock this process holds on it through its SQLite
// connections (closing any descriptor of a file releases them all), and another program could
// then checkpoint and delete the write-ahead log under our open connections. What is not a
// database is refused by SQLite's own first read (SQLITE_NOTADB).
void checkDatabaseFile(const QString& path) {
    requireRegularFile(path);
    if (QFileInfo(path).size() == 0)
        throw Error(notADatabase(path));
}

ColumnType typeOfDeclared(const char* decl) {
    return decl ? columnTypeFromDeclared(QString::fromUtf8(decl)) : ColumnType::Other;
}

Value readColumn(sqlite3_stmt* stmt, int i, ColumnType declared) {
    const int storage = sqlite3_column_type(stmt, i);
    if (storage == SQLITE_NULL)
        return Value::null();
    switch (declared) {
    case ColumnType::Currency:
        if (storage == SQLITE_INTEGER)
            return Currency::fromUnits(sqlite3_column_int64(stmt, i));
        if (storage == SQLITE_FLOAT)
            return Currency::fromDouble(sqlite3_column_double(stmt, i)).value_or(Currency());
        return Currency::parse(
                   QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i))))
            .value_or(Currency());
    case ColumnType::Boolean:
        return sqlite3_column_int64(stmt, i) != 0;
    case ColumnType::DateTime: {
        const QString text =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)));
        const DateTime dt = DateTime::fromStorageText(text);
        return dt.isValid() ? Value(dt) : Value(text);
    }
    case ColumnType::Double:
        return sqlite3_column_double(stmt, i);
    case ColumnType::Integer:
        if (storage == SQLITE_INTEGER)
            return static_cast<std::int64_t>(sqlite3_column_int64(stmt, i));
        break;
    case ColumnType::Text:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                 sqlite3_column_bytes(stmt, i));
    case ColumnType::Other:
        break;
    }
    switch (storage) {
    case SQLITE_INTEGER:
        return static_cast<std::int64_t>(sqlite3_column_int64(stmt, i));
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt, i);
    default:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                 sqlite3_column_bytes(stmt, i));
    }
}

int bindValue(sqlite3_stmt* stmt, int index, const Value& v) {
    switch (v.kind()) {
    case Value::Kind::Empty:
    case Value::Kind::Null:
        return sqlite3_bind_null(stmt, index);
    case Value::Kind::Bool:
        return sqlite3_bind_int(stmt, index, v.toBool() ? 1 : 0);
    case Value::Kind::Int:
        return sqlite3_bind_int64(stmt, index, v.toInt());
    case Value::Kind::Double:
        return sqlite3_bind_double(stmt, index, v.toDouble());
    case Value::Kind::Currency:
        return sqlite3_bind_int64(stmt, index, v.toCurrency().units());
    case Value::Kind::Date:
    case Value::Kind::Text: {
        const QByteArray utf8 = v.toString().toUtf8();
        return sqlite3_bind_text64(stmt, index, utf8.constData(),
                                   static_cast<sqlite3_uint64>(utf8.size()), SQLITE_TRANSIENT,
                                   SQLITE_UTF8);
    }
    }
    return SQLITE_MISUSE;
}

// A value written into a column takes the column's declared type, so that a plain number written
// into a CURRENCY column is stored as ten-thousandths rather than read back 10000 times smaller,
// and a number written into a BOOLEAN column is stored as 0 or 1.
Value coerceToColumn(const Value& v, ColumnType type) {
    if (v.isNothing())
        return v;
    switch (type) {
    case ColumnType::Currency:
        switch (v.kind()) {
        case Value::Kind::Int:
        case Value::Kind::Double:
        case Value::Kind::Bool:
            return v.toCurrency();
        case Value::Kind::Text:
            if (const auto c = Currency::parse(v.toString()))
                return *c;
            return v;
        default:
            return v;
        }
    case ColumnType::Boolean:
        if (v.kind() == Value::Kind::Int || v.kind() == Value::Kind::Double ||
            v.kind() == Value::Kind::Currency)
            return v.toBool();
        return v;
    case ColumnType::Double:
        if (v.kind() == Value::Kind::Currency || v.kind() == Value::Kind::Int)
            return v.toDouble();
        return v;
    default:
        return v;
    }
}

} // namespace

ColumnType columnTypeFromDeclared(QStringView declared) {
    const QString t = declared.trimmed().toString().toUpper();
    if (t.startsWith(u"CURRENCY") || t.startsWith(u"MONEY"))
        return ColumnType::Currency;
    if (t.startsWith(u"DATE"))
        return ColumnType::DateTime;
    if (t.startsWith(u"BOOL") || t == u"BIT" || t == u"YESNO")
        return ColumnType::Boolean;
    if (t.startsWith(u"DOUBLE") || t.startsWith(u"REAL") || t.startsWith(u"FLOAT") ||
        t.startsWith(u"SINGLE"))
        return ColumnType::Double;
    if (t.contains(u"INT") || t == u"BYTE" || t == u"LONG" || t == u"COUNTER")
        return ColumnType::Integer;
    if (t.startsWith(u"TEXT") || t.contains(u"CHAR") || t.startsWith(u"MEMO") ||
        t.startsWith(u"CLOB"))
        return ColumnType::Text;
    return ColumnType::Other;
}

QString declaredName(ColumnType type) {
    switch (type) {
    case ColumnType::Text:
        return u"TEXT"_s;
    case ColumnType::Integer:
        return u"INTEGER"_s;
    case ColumnType::Double:
        return u"DOUBLE"_s;
    case ColumnType::Currency:
        return u"CURRENCY"_s;
    case ColumnType::DateTime:
        return u"DATETIME"_s;
    case ColumnType::Boolean:
        return u"BOOLEAN"_s;
    case ColumnType::Other:
        break;
    }
    return {};
}

// ---------------------------------------------------------------------------------------------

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

    sqlite3* live() const {
        if (!handle)
            throw Error(u"データベースは閉じられています。"_s);
        return handle;
    }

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
    sqlite3_stmt* prepareNew(const QString& sql, bool& schema) {
        sqlite3* h = live();
        const QByteArray utf8 = sql.toUtf8();
        sqlite3_stmt* stmt = nullptr;
        const char* tail = nullptr;
        preparedSchemaChange = false;
        const int rc =
            sqlite3_prepare_v2(h, utf8.constData(), static_cast<int>(utf8.size()), &stmt, &tail);
        schema = preparedSchemaChange;
        preparedSchemaChange = false;
        if (rc != SQLITE_OK)
            fail(h);
        if (!stmt)
            throw Error(u"空の SQL 文です。"_s);
        if (tail && QByteArrayView(tail).trimmed().size() > 0 &&
            QByteArrayView(tail).trimmed() != ";") {
            sqlite3_finalize(stmt);
            throw Error(u"SQL 文は一度に一つだけ実行できます。"_s);
        }
        return stmt;
    }

    // A statement ready to bind: the kept one for this text, else a new one. Sets `schema` when
    // running it changes the schema (such a statement is never kept).
    sqlite3_stmt* acquire(const QString& sql, bool& schema) {
        live();
        schema = false;
        if (auto it = kept.find(sql); it != kept.end()) {
            sqlite3_stmt* stmt = it->stmt;
            kept.erase(it);
            return stmt;
        }
        return prepareNew(sql, schema);
    }

    // Hands a statement back after use. It is kept for its text when it ran without error under
    // the current generation; otherwise it is finalized.
    void release(const QString& sql, sqlite3_stmt* stmt, std::uint64_t preparedIn, bool reusable) {
        if (!stmt)
            return;
        if (!reusable || !handle || preparedIn != generation) {
            sqlite3_finalize(stmt);
            return;
        }
        if (kept.size() >= MaxKept && !kept.contains(sql))
            evictOldest();
        Kept& slot = kept[sql];
        if (slot.stmt) { // another statement of the same text came back first
            sqlite3_finalize(stmt);
            return;
        }
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        slot = Kept{stmt, ++useCounter};
    }

    void evictOldest() {
        auto oldest = kept.begin();
        for (auto it = kept.begin(); it != kept.end(); ++it)
            if (it->lastUse < oldest->lastUse)
                oldest = it;
        if (oldest != kept.end()) {
            sqlite3_finalize(oldest->stmt);
            kept.erase(oldest);
        }
    }

    // Prepares (or takes from the cache) exactly one statement and binds its parameters.
    sqlite3_stmt* prepare(const QString& sql, const Params& params, bool& schema) {
        const std::uint64_t preparedIn = generation;
        sqlite3_stmt* stmt = acquire(sql, schema);
        try {
            bind(stmt, params);
        } catch (const Error&) {
            release(sql, stmt, preparedIn, false);
            throw;
        }
        return stmt;
    }

    // Binds the parameters of a prepared statement.
    void bind(sqlite3_stmt* stmt, const Params& params) const {
        if (sqlite3_bind_parameter_count(stmt) != params.size())
            throw Error(u"パラメーターの数が合いません: "_s + QString::fromUtf8(sqlite3_sql(stmt)));
        for (int i = 0; i < params.size(); ++i) {
            if (bindValue(stmt, i + 1, params[i]) != SQLITE_OK)
                fail(handle);
        }
    }
};

Database::Database() = default;
Database::Database(std::shared_ptr<Impl> impl) : d(std::move(impl)) {}

std::shared_ptr<Database::Impl> Database::openHandle(const QString& path, int flags) {
    auto impl = std::make_shared<Database::Impl>();
    impl->path = path;
    const QByteArray name = path.toUtf8();
    // A connection is used by one thread at a time (the program's user-interface thread), so
    // SQLite need not lock it on every call.
    flags |= SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(name.constData(), &impl->handle, flags, nullptr) != SQLITE_OK)
        fail(impl->handle, path);
    sqlite3_extended_result_codes(impl->handle, 1);
    sqlite3_busy_timeout(impl->handle, BusyTimeoutMs);
    sqlite3_set_authorizer(impl->handle, &Impl::authorize, impl.get());
    // A damaged file is only noticed on the first read, so read the schema once now.
    if (sqlite3_exec(impl->handle, "SELECT count(*) FROM sqlite_master", nullptr, nullptr,
                     nullptr) != SQLITE_OK) {
        if ((sqlite3_extended_errcode(impl->handle) & 0xff) == SQLITE_NOTADB)
            throw Error(notADatabase(path));
        fail(impl->handle, path);
    }
    return impl;
}

Database Database::open(const QString& path) {
    checkDatabaseFile(path);
    return Database(openHandle(path, SQLITE_OPEN_READWRITE));
}

Database Database::openReadOnly(const QString& path) {
    checkDatabaseFile(path);
    return Database(openHandle(path, SQLITE_OPEN_READONLY));
}

Database Database::create(const QString& path) {
    if (QFileInfo::exists(path))
        throw Error(path + u": ファイルが既にあります。");
    Database db(openHandle(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE));
    // Write-ahead logging is a property of the file: readers of the grids and lookups never block
    // a store on another connection, and a store never blocks them.
    db.executeScript(u"PRAGMA journal_mode = WAL;"_s);
    return db;
}

Database Database::openMemory() {
    return Database(
        openHandle(u":memory:"_s, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY));
}

bool Database::isOpen() const {
    return d && d->handle;
}

void Database::close() {
    if (d && d->handle) {
        d->schemaChanged();
        sqlite3_close_v2(d->handle);
        d->handle = nullptr;
    }
}

QString Database::path() const {
    return d ? d->path : QString();
}
sqlite3* Database::handle() const {
    return d ? d->handle : nullptr;
}

int Database::execute(const QString& sql, const Params& params) {
    if (!d)
        throw Error(u"データベースが開かれていません。"_s);
    const std::uint64_t preparedIn = d->generation;
    bool schema = false;
    sqlite3_stmt* stmt = d->prepare(sql, params, schema);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        const QString text = sqliteMessage(d->handle);
        d->release(sql, stmt, preparedIn, false);
        if (schema)
            d->schemaChanged();
        throw Error(text);
    }
    const int changed = sqlite3_changes(d->handle);
    d->release(sql, stmt, preparedIn, !schema);
    if (schema)
        d->schemaChanged();
    return changed;
}

void Database::executeScript(const QString& sql) {
    if (!d)
        throw Error(u"データベースが開かれていません。"_s);
    sqlite3* h = d->live();
    const int rc = sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    // A script may change the schema whether or not it ran to its end.
    d->schemaChanged();
    if (rc != SQLITE_OK)
        fail(h);
}

Value Database::scalar(const QString& sql, const Params& params) {
    Query q = query(sql, params);
    return q.next() ? q.value(0) : Value();
}

std::int64_t Database::lastInsertRowId() const {
    return d && d->handle ? sqlite3_last_insert_rowid(d->handle) : 0;
}

void Database::insertRow(const QString& table, const Assignments& values) {
    if (values.isEmpty()) {
        execute(u"INSERT INTO " + quoteIdentifier(table) + u" DEFAULT VALUES");
        return;
    }
    // The same columns in the same order give the same text, and so the same kept statement.
    QString sql;
    sql.reserve(32 + 24 * values.size());
    sql += u"INSERT INTO " + quoteIdentifier(table) + u" (";
    Params params;
    params.reserve(values.size());
    for (qsizetype i = 0; i < values.size(); ++i) {
        const auto& [name, value] = values[i];
        if (i)
            sql += u", ";
        sql += quoteIdentifier(name);
        params << coerceToColumn(value, columnType(table, name));
    }
    sql += u") VALUES (?";
    for (qsizetype i = 1; i < values.size(); ++i)
        sql += u", ?";
    sql += u')';
    execute(sql, params);
}

int Database::updateRows(const QString& table, const Assignments& values, const QString& where,
                         const Params& whereParams) {
    if (values.isEmpty())
        return 0;
    QString sql;
    sql.reserve(32 + 24 * values.size() + where.size());
    sql += u"UPDATE " + quoteIdentifier(table) + u" SET ";
    Params params;
    params.reserve(values.size() + whereParams.size());
    for (qsizetype i = 0; i < values.size(); ++i) {
        const auto& [name, value] = values[i];
        if (i)
            sql += u", ";
        sql += quoteIdentifier(name) + u" = ?";
        params << coerceToColumn(value, columnType(table, name));
    }
    params += whereParams;
    if (!where.trimmed().isEmpty())
        sql += u" WHERE " + where;
    return execute(sql, params);
}

ColumnType Database::columnType(const QString& table, const QString& column) {
    // Names are found as written first, and only then without regard to case, as the database
    // finds them; the store asks this for every value it writes.
    auto it = d->columnTypes.find(table);
    if (it == d->columnTypes.end()) {
        const QString tableKey = table.toLower();
        it = d->columnTypes.find(tableKey);
        if (it == d->columnTypes.end()) {
            QHash<QString, ColumnType> types;
            for (const ColumnInfo& c : columns(table)) {
                types.insert(c.name, c.type);
                types.insert(c.name.toLower(), c.type);
            }
            it = d->columnTypes.insert(tableKey, types);
        }
        if (tableKey != table)
            it = d->columnTypes.insert(table, *it);
    }
    if (auto found = it->constFind(column); found != it->constEnd())
        return *found;
    return it->value(column.toLower(), ColumnType::Other);
}

QStringList Database::tables() {
    QStringList result;
    Query q = query(u"SELECT name FROM sqlite_master WHERE type = 'table' AND name "
                    "NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"_s);
    while (q.next())
        result << q.value(0).toString();
    return result;
}

bool Database::hasTable(const QString& table) {
    return scalar(u"SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                  "name = ? COLLATE NOCASE"_s,
                  {table})
               .toInt() > 0;
}

QList<ColumnInfo> Database::columns(const QString& table) {
    QList<ColumnInfo> result;
    Query q = query(u"SELECT name, type, \"notnull\" FROM pragma_table_info(?) "
                    "ORDER BY cid"_s,
                    {table});
    while (q.next()) {
        ColumnInfo c;
        c.name = q.value(0).toString();
        c.declaredType = q.value(1).toString();
        c.type = columnTypeFromDeclared(c.declaredType);
        c.notNull = q.value(2).toInt() != 0;
        result << c;
    }
    return result;
}

void Database::addColumn(const QString& table, const QString& name, ColumnType type, int size) {
    QString decl = declaredName(type);
    if (decl.isEmpty())
        throw Error(u"追加できない型です: "_s + name);
    if (type == ColumnType::Text && size > 0)
        decl += u'(' + QString::number(size) + u')';
    if (type == ColumnType::Boolean)
        decl += u" DEFAULT 0"_s;
    execute(u"ALTER TABLE " + quoteIdentifier(table) + u" ADD COLUMN " + quoteIdentifier(name) +
            u' ' + decl);
}

void Database::attach(const QString& path, const QString& alias) {
    checkDatabaseFile(path);
    try {
        execute(u"ATTACH DATABASE ? AS " + quoteIdentifier(alias), {path});
    } catch (const Error&) {
        if ((sqlite3_extended_errcode(d->handle) & 0xff) == SQLITE_NOTADB)
            throw Error(notADatabase(path));
        throw;
    }
}

void Database::detach(const QString& alias) {
    execute(u"DETACH DATABASE " + quoteIdentifier(alias));
}

int Database::cachedStatementCount() const {
    return d ? static_cast<int>(d->kept.size()) : 0;
}

bool Database::inTransaction() const {
    return d && d->handle && sqlite3_get_autocommit(d->handle) == 0;
}

QString Database::quoteIdentifier(QStringView name) {
    if (!name.contains(u'"'))
        return u'"' + name + u'"';
    QString quoted = name.toString();
    quoted.replace(u'"', u"\"\""_s);
    return u'"' + quoted + u'"';
}

// ---------------------------------------------------------------------------------------------

struct Query::Impl {
    std::shared_ptr<Database::Impl> db;
    QString sql;
    sqlite3_stmt* stmt = nullptr;
    std::uint64_t preparedIn = 0;
    bool schema = false; // running it changed the schema
    bool onRow = false;
    // The declared type of each result column, read once per walk.
    QList<ColumnType> types;
    ~Impl() { finish(true); }

    void finish(bool ok) {
        if (!stmt)
            return;
        db->release(sql, stmt, preparedIn, ok && !schema);
        stmt = nullptr;
        if (schema)
            db->schemaChanged();
    }
};

Query Database::query(const QString& sql, const Params& params) {
    if (!d)
        throw Error(u"データベースが開かれていません。"_s);
    auto impl = std::make_unique<Query::Impl>();
    impl->db = d;
    impl->sql = sql;
    impl->preparedIn = d->generation;
    impl->stmt = d->prepare(sql, params, impl->schema);
    return Query(std::move(impl));
}

Query::Query(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
Query::Query(Query&&) noexcept = default;
Query& Query::operator=(Query&&) noexcept = default;
Query::~Query() = default;

bool Query::next() {
    if (!d || !d->stmt)
        return false;
    const int rc = sqlite3_step(d->stmt);
    if (rc == SQLITE_ROW) {
        d->onRow = true;
        return true;
    }
    d->onRow = false;
    if (rc != SQLITE_DONE) {
        const QString text = sqliteMessage(d->db->handle);
        d->finish(false);
        throw Error(text);
    }
    d->finish(true);
    return false;
}

int Query::columnCount() const {
    return d && d->stmt ? sqlite3_column_count(d->stmt) : 0;
}

QString Query::columnName(int index) const {
    return d && d->stmt ? QString::fromUtf8(sqlite3_column_name(d->stmt, index)) : QString();
}

int Query::columnIndex(QStringView name) const {
    for (int i = 0; i < columnCount(); ++i)
        if (columnName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Value Query::value(int index) const {
    if (!d || !d->onRow || index < 0 || index >= columnCount())
        throw Error(u"列 %1 は読めません。"_s.arg(index));
    if (d->types.isEmpty()) {
        const int count = columnCount();
        d->types.reserve(count);
        for (int i = 0; i < count; ++i)
            d->types << typeOfDeclared(sqlite3_column_decltype(d->stmt, i));
    }
    return readColumn(d->stmt, index, d->types[index]);
}

Value Query::value(QStringView name) const {
    const int index = columnIndex(name);
    if (index < 0)
        throw Error(u"列がありません: " + name.toString());
    return value(index);
}

// ---------------------------------------------------------------------------------------------

RowInserter::RowInserter(Database& db, const QString& table, const QStringList& columns) {
    if (columns.isEmpty())
        throw Error(u"列が指定されていません: "_s + table);
    m_sql = u"INSERT INTO " + Database::quoteIdentifier(table) + u" (";
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (i)
            m_sql += u", ";
        m_sql += Database::quoteIdentifier(columns[i]);
        m_types << db.columnType(table, columns[i]);
    }
    m_sql += u") VALUES (?";
    for (qsizetype i = 1; i < columns.size(); ++i)
        m_sql += u", ?";
    m_sql += u')';
    m_statement = std::make_unique<Statement>(db.prepare(m_sql));
}

RowInserter::~RowInserter() = default;

void RowInserter::insert(const Params& values) {
    if (values.size() != m_types.size())
        throw Error(u"パラメーターの数が合いません: "_s + m_sql);
    Params params;
    params.reserve(values.size());
    for (qsizetype i = 0; i < values.size(); ++i)
        params << coerceToColumn(values[i], m_types[i]);
    m_statement->execute(params);
}

// ---------------------------------------------------------------------------------------------

struct Statement::Impl {
    std::shared_ptr<Database::Impl> db;
    sqlite3_stmt* stmt = nullptr;
    bool schema = false; // running it changes the schema
    ~Impl() {
        if (stmt)
            sqlite3_finalize(stmt);
    }
    // Binds afresh and steps to the first row; true when there is one.
    bool start(const Params& params) {
        sqlite3* h = db->live();
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        db->bind(stmt, params);
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE) {
            sqlite3_reset(stmt);
            fail(h);
        }
        return false;
    }
};

Statement Database::prepare(const QString& sql) {
    if (!d)
        throw Error(u"データベースが開かれていません。"_s);
    auto impl = std::make_unique<Statement::Impl>();
    impl->db = d;
    impl->stmt = d->prepareNew(sql, impl->schema);
    return Statement(std::move(impl));
}

Value Database::toColumnType(const Value& value, ColumnType type) {
    return coerceToColumn(value, type);
}

Statement::Statement(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
Statement::Statement(Statement&&) noexcept = default;
Statement& Statement::operator=(Statement&&) noexcept = default;
Statement::~Statement() = default;

int Statement::execute(const Params& params) {
    if (d->start(params)) {
        int rc;
        while ((rc = sqlite3_step(d->stmt)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) {
            sqlite3_reset(d->stmt);
            fail(d->db->handle);
        }
    }
    sqlite3_reset(d->stmt);
    if (d->schema)
        d->db->schemaChanged();
    return sqlite3_changes(d->db->handle);
}

Value Statement::scalar(const Params& params) {
    const Value v =
        d->start(params)
            ? readColumn(d->stmt, 0, typeOfDeclared(sqlite3_column_decltype(d->stmt, 0)))
            : Value();
    sqlite3_reset(d->stmt);
    return v;
}

// ---------------------------------------------------------------------------------------------

UnsyncedWrites::UnsyncedWrites(Database& db) : m_db(db) {
    // SQLite refuses the change inside a transaction: an enclosing one keeps its setting.
    if (m_db.inTransaction())
        return;
    const std::int64_t previous = m_db.scalar(u"PRAGMA synchronous"_s).toInt();
    m_db.execute(u"PRAGMA synchronous = OFF"_s);
    m_previous = previous;
}

UnsyncedWrites::~UnsyncedWrites() {
    if (m_previous < 0 || !m_db.isOpen())
        return;
    // Made outside a transaction (the guard outlives the ones it encloses), this cannot fail.
    const QByteArray sql = "PRAGMA synchronous = " + QByteArray::number(m_previous);
    sqlite3_exec(m_db.handle(), sql.constData(), nullptr, nullptr, nullptr);
}

// ---------------------------------------------------------------------------------------------

Transaction::Transaction(Database& db) : m_db(db) {
    if (!m_db.d)
        throw Error(u"データベースが開かれていません。"_s);
    if (m_db.inTransaction()) {
        m_savepoint = u"zemko_sp%1"_s.arg(++m_db.d->savepointDepth);
        m_db.execute(u"SAVEPOINT " + m_savepoint);
    } else {
        m_db.execute(u"BEGIN IMMEDIATE"_s);
    }
}

Transaction::~Transaction() {
    if (m_done || !m_db.isOpen())
        return;
    if (m_savepoint.isEmpty()) {
        sqlite3_exec(m_db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    } else {
        const QByteArray sp = m_savepoint.toUtf8();
        const QByteArray sql = "ROLLBACK TO " + sp + "; RELEASE " + sp;
        sqlite3_exec(m_db.handle(), sql.constData(), nullptr, nullptr, nullptr);
        --m_db.d->savepointDepth;
    }
}

void Transaction::commit() {
    if (m_done)
        return;
    if (m_savepoint.isEmpty()) {
        m_db.execute(u"COMMIT"_s);
    } else {
        m_db.execute(u"RELEASE " + m_savepoint);
        --m_db.d->savepointDepth;
    }
    m_done = true;
}

// ---------------------------------------------------------------------------------------------

QString escapeLike(QStringView text) {
    QString out;
    out.reserve(text.size() + 4);
    for (QChar c : text) {
        if (c == u'%' || c == u'_' || c == u'\\')
            out += u'\\';
        out += c;
    }
    return out;
}

QString containsPattern(QStringView text) {
    return u'%' + escapeLike(text) + u'%';
}
QString beginsWithPattern(QStringView text) {
    return escapeLike(text) + u'%';
}

QString nameEquals(QStringView column) {
    return column.toString() + u" = ? COLLATE " + QString::fromUtf16(NameCollation);
}

} // namespace zemko::db

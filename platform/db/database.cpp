#include "database.h"

#include "database_impl.h"
#include "file_head.h"
#include "open_file_locks.h"
#include "sqlite_logs.h"

#include <QFile>
#include <QFileInfo>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace zemko::db {

using detail::bindValue;
using detail::coerceToColumn;

namespace {

constexpr int BusyTimeoutMs = 5000;

QString notADatabase(const QString& path) {
    return path + u": " + detail::reasonOf(SQLITE_NOTADB);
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

// Whether this user may make files in the folder; false on a disk mounted read-only too.
bool canMakeFilesIn(const QString& folder) {
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

} // namespace

Database::Impl::Opened Database::Impl::openAndRead(const QByteArray& name, int openFlags) {
    // Before the process's first file is opened: its locks must never be of two kinds.
    const char* fileLayer = detail::keepLocksAcrossForeignCloses();
    Opened opened;
    sqlite3* h = nullptr;
    // SQLite hands out a handle even where it fails to open, to tell why.
    int rc = sqlite3_open_v2(name.constData(), &h, openFlags, fileLayer);
    opened.handle.reset(h);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(h, 1);
        // The last connection to a file in write-ahead-log mode to close writes the log into the
        // file and removes it; one that only reads leaves both as they are, as SQLite's own
        // read-only connection does (its descriptor cannot write).
        if ((openFlags & SQLITE_OPEN_READONLY) != 0)
            rc = sqlite3_db_config(h, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(h, BusyTimeoutMs);
        sqlite3_set_authorizer(h, &Impl::authorize, this);
        // A damaged file is only noticed on the first read, so read the schema once now.
        rc = sqlite3_exec(h, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK)
        return opened;
    opened.code = h ? sqlite3_extended_errcode(h) : SQLITE_NOMEM;
    opened.why =
        (opened.code & 0xff) == SQLITE_NOTADB ? notADatabase(path) : path + u": " + messageOf(h);
    opened.handle.reset();
    return opened;
}

sqlite3* Database::Impl::connect() {
    if (asItIs)
        return connectAsItIs();
    Opened opened = openAndRead(path.toUtf8(), flags);
    if (!opened.handle)
        throw Error(opened.why);
    return opened.handle.release();
}

sqlite3* Database::Impl::live() const {
    if (!handle)
        throw Error(u"データベースは閉じられています。"_s);
    return handle;
}

sqlite3_stmt* Database::Impl::prepareNew(const QString& sql, bool& schema) {
    sqlite3* h = live();
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    preparedSchemaChange = false;
    // Preparing reads the schema of a file followed afresh where it changed.
    const FileStamp before = asItIs ? stampOf(asItIs->file()) : FileStamp{};
    const int rc =
        sqlite3_prepare_v2(h, utf8.constData(), static_cast<int>(utf8.size()), &stmt, &tail);
    schema = preparedSchemaChange;
    preparedSchemaChange = false;
    if (rc != SQLITE_OK) {
        // A schema read while another program wrote the file without SQLite's locks (a copy over
        // it, which empties it first) may lack what the file holds: no fault of the statement.
        const QString why = messageOf(h);
        if (asItIs && (replaced() || asItIs->writtenSince(before)))
            throw Error(detail::changedWhileRead(path));
        if (asItIs && before.size == 0)
            throw Error(notADatabase(path));
        throw Error(why);
    }
    if (!stmt)
        throw Error(u"空の SQL 文です。"_s);
    if (tail && QByteArrayView(tail).trimmed().size() > 0 &&
        QByteArrayView(tail).trimmed() != ";") {
        sqlite3_finalize(stmt);
        throw Error(u"SQL 文は一度に一つだけ実行できます。"_s);
    }
    return stmt;
}

sqlite3_stmt* Database::Impl::acquire(const QString& sql, bool& schema) {
    live();
    schema = false;
    if (auto it = kept.find(sql); it != kept.end()) {
        sqlite3_stmt* stmt = it->stmt;
        kept.erase(it);
        return stmt;
    }
    return prepareNew(sql, schema);
}

void Database::Impl::release(const QString& sql, sqlite3_stmt* stmt, std::uint64_t preparedIn,
                             bool reusable) {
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

void Database::Impl::evictOldest() {
    auto oldest = kept.begin();
    for (auto it = kept.begin(); it != kept.end(); ++it)
        if (it->lastUse < oldest->lastUse)
            oldest = it;
    if (oldest != kept.end()) {
        sqlite3_finalize(oldest->stmt);
        kept.erase(oldest);
    }
}

sqlite3_stmt* Database::Impl::prepare(const QString& sql, const Params& params, bool& schema) {
    followChanges();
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

void Database::Impl::bind(sqlite3_stmt* stmt, const Params& params) const {
    if (sqlite3_bind_parameter_count(stmt) != params.size())
        throw Error(u"パラメーターの数が合いません: "_s + QString::fromUtf8(sqlite3_sql(stmt)));
    for (int i = 0; i < params.size(); ++i) {
        if (bindValue(stmt, i + 1, params[i]) != SQLITE_OK)
            throw Error(messageOf(sqlite3_db_handle(stmt)));
    }
}

Database::Database() = default;
Database::Database(std::shared_ptr<Impl> impl) : d(std::move(impl)) {}

std::shared_ptr<Database::Impl> Database::openHandle(const QString& path, int flags, bool asItIs,
                                                     const QString& undoing) {
    auto impl = std::make_shared<Database::Impl>();
    impl->path = path;
    impl->undoing = undoing;
    // A connection is used by one thread at a time (the program's user-interface thread), so
    // SQLite need not lock it on every call.
    impl->flags = flags | SQLITE_OPEN_NOMUTEX;
    if (asItIs)
        impl->asItIs.emplace(QFileInfo(path).canonicalFilePath());
    impl->handle = impl->connect();
    return impl;
}

Database Database::open(const QString& path) {
    checkDatabaseFile(path);
    return Database(openHandle(path, SQLITE_OPEN_READWRITE));
}

Database Database::openReadOnly(const QString& path) {
    return openReadOnly(path, QString());
}

Database Database::openReadOnly(const QString& path, const QString& undoing) {
    requireRegularFile(path);
    if (const FileStamp stamp = stampOf(path); stamp.size == 0) {
        // Another program copying over the file empties it first.
        if (FileReadAsItIs(QFileInfo(path).canonicalFilePath()).writtenSince(stamp))
            throw Error(detail::changedWhileRead(path));
        throw Error(notADatabase(path));
    }
    // SQLite keeps a database's logs beside the real file, whatever links lead to it.
    const QString file = QFileInfo(path).canonicalFilePath();
    const QString folder = QFileInfo(file).absolutePath();
    if (canMakeFilesIn(folder))
        return Database(openHandle(path, SQLITE_OPEN_READONLY, false, undoing));
    // SQLite reads a file in write-ahead-log mode through its log and the log's shared-memory
    // index, and makes them where they are missing, which it cannot do here. The connection
    // therefore follows the file (following_changes.cpp): with SQLite's locks wherever they can
    // order the read (the owner's log and its index beside the file, or a file in rollback-journal
    // mode), and as it is where no log is beside a file in write-ahead-log mode, which is then the
    // whole database; it chooses again whenever the owner changes how it keeps the file. A
    // program that opens the file while it is read as it is (another user's, who may write there)
    // takes no notice of the connection, which takes no lock: the connection follows the file
    // itself (file_read_as_it_is.h), so that a read gives one state of the file or says that the
    // file was being changed.
    return Database(openHandle(path, SQLITE_OPEN_READONLY, true, undoing));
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
    // Hands out no rows, so a read that met a change of the file read as it is simply runs again.
    for (bool again = false;; again = true) {
        bool schema = false;
        sqlite3_stmt* stmt = d->prepare(sql, params, schema);
        const std::uint64_t preparedIn = d->generation;
        std::optional<ReadBasis> seen = d->basis();
        sqlite3* h = sqlite3_db_handle(stmt);
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        }
        const bool ended = rc == SQLITE_DONE;
        if (ended && !d->changedSince(seen, h, true)) {
            const int changed = sqlite3_changes(h);
            d->release(sql, stmt, preparedIn, !schema);
            if (schema)
                d->schemaChanged();
            return changed;
        }
        const int code = ended ? SQLITE_DONE : sqlite3_extended_errcode(h);
        const QString text = ended ? QString() : d->messageOf(h);
        d->release(sql, stmt, preparedIn, ended && !schema);
        if (schema)
            d->schemaChanged();
        if (again)
            d->refuse(code, text, seen);
        d->openAgainAfter(code, text, seen);
    }
}

void Database::executeScript(const QString& sql) {
    if (!d)
        throw Error(u"データベースが開かれていません。"_s);
    d->followChanges();
    std::optional<ReadBasis> seen = d->basis();
    sqlite3* h = d->live();
    const int rc = sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    const int code = rc == SQLITE_OK ? SQLITE_OK : sqlite3_extended_errcode(h);
    const QString why = rc == SQLITE_OK ? QString() : d->messageOf(h);
    // A script may change the schema whether or not it ran to its end.
    d->schemaChanged();
    // It is not run again: what it made of a file read as it is that changed under it (a
    // temporary table filled from the file) stays.
    if (rc != SQLITE_OK)
        d->refuse(code, why, seen);
    if (d->changedSince(seen, h, true))
        d->refuse(SQLITE_DONE, {}, seen);
}

Value Database::scalar(const QString& sql, const Params& params) {
    // The query hands out its first row only where a file read as it is did not change under it.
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

Value Database::toColumnType(const Value& value, ColumnType type) {
    return coerceToColumn(value, type);
}

} // namespace zemko::db

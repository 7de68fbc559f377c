#include "statement.h"

#include "database_impl.h"

using namespace Qt::Literals::StringLiterals;

namespace zemko::db {

using detail::readColumn;
using detail::typeOfDeclared;

struct Statement::Impl {
    std::shared_ptr<Database::Impl> db;
    QString sql;
    sqlite3_stmt* stmt = nullptr;
    bool schema = false; // running it changes the schema
    // What its reads are checked against (Database::Impl::basis).
    std::optional<ReadBasis> seen;
    ~Impl() {
        if (stmt)
            sqlite3_finalize(stmt);
    }
    // Binds afresh and steps to the first row; true when there is one. Each run reads a file
    // followed as it is now: on a fresh handle where the file changed since the last run (the
    // statement is prepared again on it), and checked against the file as it is at this run.
    bool start(const Params& params) {
        db->live();
        db->followChanges();
        if (sqlite3_db_handle(stmt) != db->handle) {
            sqlite3_finalize(stmt);
            stmt = nullptr;
            stmt = db->prepareNew(sql, schema);
        }
        seen = db->basis();
        sqlite3* h = sqlite3_db_handle(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        db->bind(stmt, params);
        const int rc = step();
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE) {
            const QString text = db->messageOf(h);
            sqlite3_reset(stmt);
            throw Error(text);
        }
        return false;
    }
    // One step. A row or the end read from a file read as it is that changed since this run began
    // is refused as having met the change: the statement's handle read the file before it, and
    // only its caller may run it again.
    int step() {
        const int rc = sqlite3_step(stmt);
        if ((rc == SQLITE_ROW || rc == SQLITE_DONE) &&
            db->changedSince(seen, sqlite3_db_handle(stmt), rc == SQLITE_DONE)) {
            sqlite3_reset(stmt);
            throw Error(detail::changedWhileRead(db->path));
        }
        return rc;
    }
};

Statement Database::prepare(const QString& sql) {
    if (!d)
        throw Error(u"データベースが開かれていません。"_s);
    auto impl = std::make_unique<Statement::Impl>();
    impl->db = d;
    impl->sql = sql;
    d->followChanges();
    impl->stmt = d->prepareNew(sql, impl->schema);
    return Statement(std::move(impl));
}

Statement::Statement(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
Statement::Statement(Statement&&) noexcept = default;
Statement& Statement::operator=(Statement&&) noexcept = default;
Statement::~Statement() = default;

int Statement::execute(const Params& params) {
    if (d->start(params)) {
        int rc;
        while ((rc = d->step()) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) {
            const QString text = d->db->messageOf(sqlite3_db_handle(d->stmt));
            sqlite3_reset(d->stmt);
            throw Error(text);
        }
    }
    sqlite3_reset(d->stmt);
    if (d->schema)
        d->db->schemaChanged();
    return sqlite3_changes(sqlite3_db_handle(d->stmt));
}

Value Statement::scalar(const Params& params) {
    const Value v =
        d->start(params)
            ? readColumn(d->stmt, 0, typeOfDeclared(sqlite3_column_decltype(d->stmt, 0)))
            : Value();
    sqlite3_reset(d->stmt);
    return v;
}

} // namespace zemko::db

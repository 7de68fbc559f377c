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
    // Runs the statement afresh with params: to its first row, or with `toEnd` to its end; true
    // where it stands on a row. Each run reads a file followed as it is now
    // (following_changes.cpp): on a fresh handle where the file changed since the last run, the
    // statement prepared again on it, and checked against the file as it is at this run. Nothing is
    // handed out before the run is checked, so a run that a change of the file meets, or whose
    // failure a change explains, runs once more on a fresh handle, as a query that handed out no
    // row does.
    bool run(const Params& params, bool toEnd) {
        db->live();
        for (bool again = false;; again = true) {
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
            int rc = sqlite3_step(stmt);
            while (toEnd && rc == SQLITE_ROW)
                rc = sqlite3_step(stmt);
            const bool read = rc == SQLITE_ROW || rc == SQLITE_DONE;
            if (read && !db->changedSince(seen, h, rc == SQLITE_DONE))
                return rc == SQLITE_ROW;
            const int code = read ? SQLITE_DONE : sqlite3_extended_errcode(h);
            const QString why = read ? QString() : db->messageOf(h);
            sqlite3_reset(stmt);
            if (again)
                db->refuse(code, why, seen);
            db->openAgainAfter(code, why, seen);
        }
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
    d->run(params, true);
    sqlite3_reset(d->stmt);
    if (d->schema)
        d->db->schemaChanged();
    return sqlite3_changes(sqlite3_db_handle(d->stmt));
}

Value Statement::scalar(const Params& params) {
    const Value v =
        d->run(params, false)
            ? readColumn(d->stmt, 0, typeOfDeclared(sqlite3_column_decltype(d->stmt, 0)))
            : Value();
    sqlite3_reset(d->stmt);
    return v;
}

} // namespace zemko::db

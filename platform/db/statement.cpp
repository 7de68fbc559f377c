#include "statement.h"

#include "database_impl.h"

using namespace Qt::Literals::StringLiterals;

namespace zemko::db {

using detail::readColumn;
using detail::sqliteMessage;
using detail::typeOfDeclared;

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
        db->live();
        // The statement's own handle: that of a file read as it is may have been replaced since.
        sqlite3* h = sqlite3_db_handle(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        db->bind(stmt, params);
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE) {
            const QString text = sqliteMessage(h);
            sqlite3_reset(stmt);
            throw Error(text);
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
            const QString text = sqliteMessage(sqlite3_db_handle(d->stmt));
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

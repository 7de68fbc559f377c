#include "query.h"

#include "database_impl.h"

using namespace Qt::Literals::StringLiterals;

namespace zemko::db {

using detail::readColumn;
using detail::typeOfDeclared;

struct Query::Impl {
    std::shared_ptr<Database::Impl> db;
    QString sql;
    Params params; // to run it again on a fresh handle
    sqlite3_stmt* stmt = nullptr;
    std::uint64_t preparedIn = 0;
    bool schema = false; // running it changed the schema
    bool onRow = false;
    bool rowsHandedOut = false;
    bool ranAgain = false; // on a fresh handle, after a failure or a change under it
    // What its reads are checked against (Database::Impl::basis).
    std::optional<ReadBasis> seen;
    // The declared type of each result column, read once per walk.
    QList<ColumnType> types;
    ~Impl() { finish(true); }

    void start() {
        stmt = db->prepare(sql, params, schema);
        preparedIn = db->generation;
        seen = db->basis();
    }

    void finish(bool ok) {
        if (!stmt)
            return;
        db->release(sql, stmt, preparedIn, ok && !schema);
        stmt = nullptr;
        if (schema)
            db->schemaChanged();
    }

    // A row is handed out, and the end told, only where the file read as it is did not change
    // since the statement's handle was opened.
    bool step() {
        const int rc = sqlite3_step(stmt);
        const bool read = rc == SQLITE_ROW || rc == SQLITE_DONE;
        onRow = false;
        if (read && db->changedSince(seen, sqlite3_db_handle(stmt), rc == SQLITE_DONE))
            return readAgain(SQLITE_DONE);
        if (rc == SQLITE_ROW) {
            onRow = rowsHandedOut = true;
            return true;
        }
        if (rc == SQLITE_DONE) {
            finish(true);
            return false;
        }
        return readAgain(rc);
    }

    // The statement failed a step (rc), or met a change of the file read as it is (SQLITE_DONE,
    // see Database::Impl): throws the reason, or runs the statement again on a fresh handle where
    // a change may explain it; true when the fresh run stands on a row. Rows already handed out
    // are never handed out again: where a failure after them has no evident cause, the fresh
    // handle reads the statement to its end only to tell a change of the file from damage.
    bool readAgain(int rc) {
        sqlite3* h = sqlite3_db_handle(stmt);
        const bool ended = rc == SQLITE_DONE;
        const int code = ended ? SQLITE_DONE : sqlite3_extended_errcode(h);
        const QString why = ended ? QString() : db->messageOf(h);
        finish(ended);
        if (ranAgain || (rowsHandedOut && (ended || db->beingChanged(seen))))
            db->refuse(code, why, seen);
        db->openAgainAfter(code, why, seen);
        ranAgain = true;
        start();
        if (!rowsHandedOut)
            return step();
        int again;
        while ((again = sqlite3_step(stmt)) == SQLITE_ROW) {
        }
        if (again != SQLITE_DONE || db->changedSince(seen, sqlite3_db_handle(stmt), true))
            return readAgain(again);
        finish(true);
        db->refuse(SQLITE_DONE, {}, seen);
    }
};

Query Database::query(const QString& sql, const Params& params) {
    if (!d)
        throw Error(u"データベースが開かれていません。"_s);
    auto impl = std::make_unique<Query::Impl>();
    impl->db = d;
    impl->sql = sql;
    impl->params = params;
    impl->start();
    return Query(std::move(impl));
}

Query::Query(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
Query::Query(Query&&) noexcept = default;
Query& Query::operator=(Query&&) noexcept = default;
Query::~Query() = default;

bool Query::next() {
    if (!d || !d->stmt)
        return false;
    return d->step();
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

} // namespace zemko::db

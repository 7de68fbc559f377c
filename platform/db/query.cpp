#include "query.h"

#include "database_impl.h"

using namespace Qt::Literals::StringLiterals;

namespace zemko::db {

using detail::readColumn;
using detail::sqliteMessage;
using detail::typeOfDeclared;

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

} // namespace zemko::db

#include "unsynced_writes.h"

#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace zemko::db {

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

} // namespace zemko::db

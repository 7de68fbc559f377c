#include "transaction.h"

#include "database_impl.h"

using namespace Qt::Literals::StringLiterals;

namespace zemko::db {

Transaction::Transaction(Database& db) : m_db(db) {
    if (!m_db.d)
        throw Error(u"データベースが開かれていません。"_s);
    if (m_db.inTransaction()) {
        m_savepoint = u"zemko_sp%1"_s.arg(++m_db.d->savepointDepth);
        m_db.execute(u"SAVEPOINT " + m_savepoint);
    } else if (sqlite3_db_readonly(m_db.handle(), "main") == 1) {
        // A read-only connection writes only its temporary tables; an immediate transaction
        // would ask for the write lock of a file it may never write, and be refused.
        m_db.execute(u"BEGIN"_s);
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

} // namespace zemko::db

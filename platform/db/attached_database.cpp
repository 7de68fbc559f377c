#include "attached_database.h"

namespace zemko::db {

AttachedDatabase::AttachedDatabase(Database& db, const QString& path, const QString& alias,
                                   QString& detachError)
    : m_db(db), m_alias(alias), m_detachError(detachError) {
    m_db.attach(path, m_alias);
    m_attached = true;
}

AttachedDatabase::~AttachedDatabase() {
    if (!m_attached)
        return;
    try {
        m_db.detach(m_alias);
    } catch (const Error& e) {
        m_detachError = e.message();
    }
}

void AttachedDatabase::detach() {
    // A detach that fails here is the error itself: the destructor does not try again.
    m_attached = false;
    m_db.detach(m_alias);
}

} // namespace zemko::db

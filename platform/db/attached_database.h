#pragma once

#include "database.h"

#include <QString>

namespace zemko::db {

// Another database file made reachable as alias.table in one connection's statements while the
// guard lives. ATTACH cannot run inside a transaction: make the guard first, then the
// Transaction. The normal path ends with detach(), which throws like any statement. When an error
// leaves the scope first, the destructor detaches; should that detach fail too, its text never
// replaces the error on its way: it goes to `detachError`, for the caller to add after that first
// error.
class AttachedDatabase {
public:
    AttachedDatabase(Database& db, const QString& path, const QString& alias, QString& detachError);
    AttachedDatabase(const AttachedDatabase&) = delete;
    AttachedDatabase& operator=(const AttachedDatabase&) = delete;
    ~AttachedDatabase();
    void detach();

private:
    Database m_db;
    QString m_alias;
    QString& m_detachError;
    bool m_attached = false;
};

} // namespace zemko::db

#pragma once

#include <QString>
#include <QStringList>

namespace zemko::db {

// What SQLite keeps beside a database, named by adding to the database's own name: the
// write-ahead log and its shared-memory index (WAL mode) and the rollback journal (other modes).
QStringList sqliteLogSuffixes();

// The paths of those logs beside the database at path, in the order of sqliteLogSuffixes().
QStringList sqliteLogsOf(const QString& database);

} // namespace zemko::db

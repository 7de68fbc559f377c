#include "platform/db/sqlite_logs.h"

using namespace Qt::Literals::StringLiterals;

namespace zemko::db {

QStringList sqliteLogSuffixes() {
    return {u"-wal"_s, u"-shm"_s, u"-journal"_s};
}

QStringList sqliteLogsOf(const QString& database) {
    QStringList logs;
    for (const QString& suffix : sqliteLogSuffixes())
        logs << database + suffix;
    return logs;
}

} // namespace zemko::db

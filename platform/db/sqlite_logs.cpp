/*
 * Names the files SQLite keeps beside a database by appending fixed suffixes, and tells from the
 * database header whether the file is in write-ahead-log mode.
 */
#include "platform/db/sqlite_logs.h"

#include "platform/db/file_head.h"

using namespace Qt::Literals::StringLiterals;

namespace zemko::db {

QString writeAheadLogOf(const QString& database) {
    return database + QStringView(WriteAheadLogSuffix);
}

QString sharedMemoryIndexOf(const QString& database) {
    return database + QStringView(SharedMemoryIndexSuffix);
}

QString rollbackJournalOf(const QString& database) {
    return database + QStringView(RollbackJournalSuffix);
}

QStringList sqliteLogSuffixes() {
    return {QString::fromUtf16(WriteAheadLogSuffix), QString::fromUtf16(SharedMemoryIndexSuffix),
            QString::fromUtf16(RollbackJournalSuffix)};
}

QStringList sqliteLogsOf(const QString& database) {
    QStringList logs;
    for (const QString& suffix : sqliteLogSuffixes())
        logs << database + suffix;
    return logs;
}

zemko::Outcome<bool> keepsWriteAheadLog(const QString& path) {
    constexpr qsizetype ReadVersion = 19;
    // Reads twenty bytes (indexes 0 to 19), so byte 19 is the last one read; a shorter head, as
    // from an empty file, makes the check below false instead of reading past the end.
    const zemko::Outcome<QByteArray> head = readFileHead(path, ReadVersion + 1);
    if (!head)
        return zemko::Outcome<bool>::failed(*head.failure());
    return head->size() > ReadVersion && head->at(ReadVersion) == 2;
}

} // namespace zemko::db

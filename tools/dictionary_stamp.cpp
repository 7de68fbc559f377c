#include "tools/dictionary_stamp.h"

#include "platform/db/error.h"
#include "platform/db/regular_file.h"
#include "platform/db/sqlite_logs.h"

#include <QFileInfo>
#include <QUrl>
#include <memory>
#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace zemko::tools {

namespace {

using db::Error;

using Connection = std::unique_ptr<sqlite3, int (*)(sqlite3*)>;
using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

[[noreturn]] void fail(sqlite3* h, const QString& path) {
    throw Error(path + u": " + QString::fromUtf8(h ? sqlite3_errmsg(h) : "out of memory"));
}

// The first column of the one row the statement gives, Null as 0.
qint64 single(sqlite3* h, const QString& path, const char* sql, const QByteArray& parameter = {}) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(h, sql, -1, &raw, nullptr) != SQLITE_OK)
        fail(h, path);
    const Statement stmt(raw, sqlite3_finalize);
    if (!parameter.isNull() &&
        sqlite3_bind_text(raw, 1, parameter.constData(), static_cast<int>(parameter.size()),
                          SQLITE_STATIC) != SQLITE_OK)
        fail(h, path);
    if (sqlite3_step(raw) != SQLITE_ROW)
        fail(h, path);
    return sqlite3_column_int64(raw, 0);
}

} // namespace

DictionaryStamp readDictionaryStamp(const QString& path) {
    db::requireRegularFile(path);
    // "immutable": SQLite opens the file read-only, takes no lock and makes no -wal or -shm. An
    // ordinary read-only connection to a file in write-ahead-log mode would open both of them for
    // writing, and, unable to remove them when it closes, leave them behind, so that the file
    // looked in use from then on.
    const QByteArray uri =
        "file:" + QUrl::toPercentEncoding(QFileInfo(path).absoluteFilePath(), "/") + "?immutable=1";
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(uri.constData(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    const Connection connection(raw, sqlite3_close_v2);
    if (rc != SQLITE_OK)
        fail(raw, path);
    DictionaryStamp stamp;
    stamp.hasPostalTable =
        single(raw, path, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?",
               u"郵便番号"_s.toUtf8()) > 0;
    stamp.cleaningVersion = static_cast<int>(single(raw, path, "PRAGMA user_version"));
    const zemko::Outcome<bool> writeAheadLog = db::keepsWriteAheadLog(path);
    if (!writeAheadLog)
        throw Error(writeAheadLog.failure()->detail);
    stamp.writeAheadLog = *writeAheadLog;
    return stamp;
}

} // namespace zemko::tools

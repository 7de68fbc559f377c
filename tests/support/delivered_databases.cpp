/*
 * Makes the delivered databases for a test with the build's own maker, and can leave the
 * dictionary as an interrupted write leaves it, with a hot journal beside it.
 */
#include "tests/support/delivered_databases.h"

#include "platform/db/error.h"
#include "platform/db/sqlite_logs.h"
#include "tests/support/shared_data.h"
#include "tools/delivered_databases.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace zemko::test {

DatabasePaths makeDatabases(const TempDir& dir, Dictionary dictionary) {
    // With no zip the maker gets an empty path, which gives the dictionary's tables without rows.
    const QString zip = dictionary == Dictionary::FromKenAll ? kenAllZip() : QString();
    try {
        const tools::MakeReport report = tools::makeDeliveredDatabases(dir.path(), zip);
        EXPECT_EQ(report.made.size(), 3) << report.notes.join(u'\n').toStdString();
    } catch (const db::Error& e) {
        ADD_FAILURE() << "delivered databases not made: " << e.message().toStdString();
    }
    // Returned even after a failure, so the test still gets the three paths.
    return {dir.file(QString::fromUtf16(tools::MainDatabaseName)),
            dir.file(QString::fromUtf16(tools::WorkDatabaseName)),
            dir.file(QString::fromUtf16(tools::DictionaryDatabaseName))};
}

void leaveAnUnfinishedChange(const QString& path) {
    const QString copy = path + u".copy"_s;
    ASSERT_TRUE(QFile::copy(path, copy));
    sqlite3* h = nullptr;
    ASSERT_EQ(
        sqlite3_open_v2(QFile::encodeName(copy).constData(), &h, SQLITE_OPEN_READWRITE, nullptr),
        SQLITE_OK);
    const auto closed = qScopeGuard([&] { sqlite3_close(h); });
    // DELETE mode keeps a -journal file beside the copy. With a cache of two pages, updating 2000
    // rows of 200 characters cannot stay in memory, so SQLite writes changed pages into the copy
    // while the transaction is still open.
    ASSERT_EQ(sqlite3_exec(h,
                           "PRAGMA journal_mode = DELETE;"
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                           "WHERE i < 2000) INSERT INTO 郵便番号 (番号, 町名漢字) "
                           "SELECT printf('%07d', i), printf('%.200c', 'a') FROM n;"
                           "PRAGMA cache_size = 2; BEGIN; UPDATE 郵便番号 SET 町名漢字 = 'x';",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(h);
    const QString journal = db::rollbackJournalOf(path);
    // While the copy's transaction is open, its half-written file and its journal become the
    // dictionary and the dictionary's journal.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::copy(copy, path));
    ASSERT_TRUE(QFile::copy(db::rollbackJournalOf(copy), journal));
    // Rolled back only after its journal was copied, so the copied journal still holds the pages
    // the update overwrote.
    sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    ASSERT_TRUE(QFile::remove(copy));
    ASSERT_GT(QFileInfo(journal).size(), 0);
}

} // namespace zemko::test

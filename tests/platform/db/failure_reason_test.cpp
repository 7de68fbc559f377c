#include "platform/db/database.h"
#include "platform/db/sqlite_support.h"
#include "tests/support/failure_of.h"
#include "tests/support/temp_dir.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace zemko;
using namespace zemko::db;
using zemko::test::failureOf;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int PageSize = 4096;

// A table of some hundred pages, so that damage in the middle of the file hits its rows and not
// the schema on the first page.
QString makeFilledDatabase(const test::TempDir& dir) {
    const QString path = dir.file(u"t.db"_s);
    Database db = Database::create(path);
    db.executeScript(u"CREATE TABLE t (id INTEGER, name TEXT);"_s);
    for (int i = 0; i < 3000; ++i)
        db.execute(u"INSERT INTO t VALUES (?, ?)"_s, {i, QString(100, u'あ')});
    db.close();
    return path;
}

} // namespace

// Each failure the user can meet says why in Japanese; SQLite's own text follows in parentheses.
TEST(FailureReason, SaysWhyInJapaneseWithTheDatabasesOwnTextInParentheses) {
    test::TempDir dir;
    const QString path = makeFilledDatabase(dir);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        for (int page = 20; page < 30; ++page) {
            file.seek(qint64(page) * PageSize);
            file.write(QByteArray(PageSize, '\x5a'));
        }
    }
    Database damaged = Database::open(path);

    const QString fullPath = dir.file(u"full.db"_s);
    Database full = Database::create(fullPath);
    full.executeScript(u"CREATE TABLE t (data TEXT);"_s);
    full.executeScript(u"PRAGMA max_page_count = "_s +
                       full.scalar(u"PRAGMA page_count"_s).toString());

    Database readOnly = Database::openReadOnly(fullPath);

    Database locked = Database::create(dir.file(u"locked.db"_s));
    locked.executeScript(u"CREATE TABLE t (id INTEGER); INSERT INTO t VALUES (1), (2);"_s);
    Query reading = locked.query(u"SELECT id FROM t"_s);
    ASSERT_TRUE(reading.next());

    const struct {
        const char* name;
        std::function<void()> operation;
        QString reason;
    } cases[] = {
        {"damaged file", [&] { damaged.scalar(u"SELECT sum(length(name)) FROM t"_s); },
         u"データベースが壊れています。"_s},
        {"full disk", [&] { full.execute(u"INSERT INTO t VALUES (?)"_s, {QString(20000, u'x')}); },
         u"ディスクがいっぱいです。"_s},
        {"read-only file", [&] { readOnly.execute(u"INSERT INTO t VALUES ('x')"_s); },
         u"書き込みできません（読み取り専用です）。"_s},
        // Our own unfinished read, not another program.
        {"table in use", [&] { locked.execute(u"DROP TABLE t"_s); },
         u"このプログラムのほかの処理が同じ表を使用中です。"_s},
        {"too complex search pattern",
         [&] { full.scalar(u"SELECT 'a' LIKE ?"_s, {QString(60000, u'%')}); },
         u"データベースの処理に失敗しました。"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString message = failureOf(c.operation);
        EXPECT_TRUE(message.startsWith(c.reason + u"（")) << message.toStdString();
        EXPECT_TRUE(message.endsWith(u"）"_s)) << message.toStdString();
    }
    EXPECT_EQ(
        failureOf([&] { full.execute(u"INSERT INTO t VALUES (?)"_s, {QString(20000, u'x')}); }),
        u"ディスクがいっぱいです。（database or disk is full）"_s);
}

// A failure to open keeps the file's path in front of the reason.
TEST(FailureReason, OpeningKeepsThePathInFront) {
    test::TempDir dir;
    const QString path = dir.file(u"no-such-folder/t.db"_s);
    EXPECT_EQ(failureOf([&] { Database::create(path); }),
              path + u": データベースファイルを開けません。（unable to open database file: "
                     u"No such file or directory）");
}

namespace {

int injectedError = 0;
ssize_t failingWrite(int, const void*, size_t, off_t) {
    errno = injectedError;
    return -1;
}

} // namespace

// A write the system refuses says the system's reason and its remedy, not a bare "disk I/O
// error": a quota used up and a failing disk come out of SQLite as the same code.
TEST(FailureReason, AWriteTheSystemRefusesSaysTheSystemsReason) {
    const struct {
        int error;
        QString reason;
        QString systemText;
    } cases[] = {
        {EDQUOT, detail::reasonOfSystemError(EDQUOT), u"Disk quota exceeded"_s},
        {EIO, detail::reasonOfSystemError(EIO), u"Input/output error"_s},
        {ENOSPC, u"ディスクがいっぱいです。"_s, u"database or disk is full"_s},
        {EPERM, u"ディスクの読み書きに失敗しました。"_s, u"Operation not permitted"_s},
    };
    sqlite3_vfs* files = sqlite3_vfs_find(nullptr);
    ASSERT_NE(files, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        test::TempDir dir;
        Database db = Database::create(dir.file(u"t.db"_s));
        db.executeScript(u"CREATE TABLE t (data TEXT);"_s);
        sqlite3_syscall_ptr write = files->xGetSystemCall(files, "pwrite64");
        ASSERT_NE(write, nullptr);
        injectedError = c.error;
        ASSERT_EQ(files->xSetSystemCall(files, "pwrite64",
                                        reinterpret_cast<sqlite3_syscall_ptr>(&failingWrite)),
                  SQLITE_OK);
        const QString message =
            failureOf([&] { db.execute(u"INSERT INTO t VALUES (?)"_s, {QString(100, u'x')}); });
        files->xSetSystemCall(files, "pwrite64", write);
        EXPECT_TRUE(message.startsWith(c.reason + u"（")) << message.toStdString();
        EXPECT_TRUE(message.contains(c.systemText)) << message.toStdString();
    }
}

// The extended result code decides only where it tells more than the primary one.
TEST(FailureReason, ExtendedCodesFallUnderTheirPrimaryReason) {
    const std::pair<int, QString> cases[] = {
        {SQLITE_BUSY, u"ほかのプログラムが使用中です。"_s},
        {SQLITE_BUSY_SNAPSHOT, u"ほかのプログラムが使用中です。"_s},
        {SQLITE_LOCKED_SHAREDCACHE, u"このプログラムのほかの処理が同じ表を使用中です。"_s},
        {SQLITE_IOERR_WRITE, u"ディスクの読み書きに失敗しました。"_s},
        {SQLITE_IOERR_FSYNC, u"ディスクの読み書きに失敗しました。"_s},
        {SQLITE_IOERR_CORRUPTFS, u"データベースが壊れています。"_s},
        {SQLITE_CORRUPT_INDEX, u"データベースが壊れています。"_s},
        {SQLITE_READONLY_DIRECTORY, u"書き込みできません（読み取り専用です）。"_s},
        {SQLITE_CANTOPEN_ISDIR, u"データベースファイルを開けません。"_s},
        {SQLITE_NOTADB, u"データベースのファイルではありません。"_s},
        // With no journal to name: the notice says where it is without a name of its own.
        {SQLITE_READONLY_ROLLBACK,
         u"ほかのプログラムがこのファイルを変更している途中で止まりました。途中までの変更が"
         u"このファイルと同じフォルダーの、このファイルの名前の後ろに「-journal」が付いたファイル"
         u"に残っていて、取り消されるまでこのファイルは読めません。このファイルとそのフォルダーに"
         u"書き込めるユーザーが、このファイルを書き換えるプログラム（このファイルを作ったプログラム"
         u"など）で一度開くと取り消され、読めるようになります。作り直せるファイルなら、このファイル"
         u"とその「-journal」のファイルを削除してから作り直しても読めるようになります。"_s},
        {SQLITE_CONSTRAINT_UNIQUE, u"データベースの処理に失敗しました。"_s},
        {SQLITE_NOMEM, u"データベースの処理に失敗しました。"_s},
    };
    for (const auto& [code, reason] : cases)
        EXPECT_EQ(detail::reasonOf(code), reason) << code;
}

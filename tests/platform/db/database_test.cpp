#include "platform/db/access_reader.h"
#include "platform/db/database.h"
#include "platform/db/file_head.h"
#include "tests/support/other_process.h"
#include "tests/support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sqlite3.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

using namespace zemko;
using namespace zemko::db;
using namespace Qt::Literals::StringLiterals;

namespace {

Database makeDb(const test::TempDir& dir, const QString& name = u"t.db"_s) {
    Database db = Database::create(dir.file(name));
    db.executeScript(
        u"CREATE TABLE t (id INTEGER, name TEXT, qty DOUBLE, price CURRENCY, day DATETIME, "
        "done BOOLEAN DEFAULT 0, memo TEXT);"_s);
    return db;
}

} // namespace

TEST(Database, RefusesWhatIsNotAnExistingDatabase) {
    test::TempDir dir;
    QFile text(dir.file(u"notes.txt"_s));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("this is not a database, just some text that is long enough");
    text.close();
    QFile empty(dir.file(u"empty.db"_s));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    QDir(dir.path()).mkdir(u"folder.db"_s);

    for (const char16_t* name : {u"missing.db", u"notes.txt", u"empty.db", u"folder.db"}) {
        const QString path = dir.file(QString::fromUtf16(name));
        try {
            Database::open(path);
            ADD_FAILURE() << "opened " << path.toStdString();
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
        }
    }
    EXPECT_FALSE(QFile::exists(dir.file(u"missing.db"_s)));
}

// A pipe would make open() wait for a writer for ever and a device never ends: what is not a
// regular file is refused before anything opens it, by every way a path is opened for reading.
TEST(Database, RefusesPipesDevicesAndFoldersBeforeOpeningThem) {
    test::TempDir dir;
    const QString fifo = dir.file(u"master.mdb"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = dir.file(u"folder.mdb"_s);
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"folder.mdb"_s));
    const std::pair<QString, QString> cases[] = {
        {fifo, u"通常のファイルではありません"_s},
        {u"/dev/zero"_s, u"通常のファイルではありません"_s},
        {folder, u"フォルダー"_s},
        {dir.file(u"missing.mdb"_s), u"見つかりません"_s},
    };
    const std::pair<const char*, std::function<void(const QString&)>> opens[] = {
        {"requireRegularFile",
         [](const QString& p) {
             requireRegularFile(p);
         }},
        {"open",
         [](const QString& p) {
             (void)Database::open(p);
         }},
        {"openReadOnly",
         [](const QString& p) {
             (void)Database::openReadOnly(p);
         }},
        {"openAccess",
         [](const QString& p) {
             (void)openAccess(p);
         }},
        {"readFileHead",
         [](const QString& p) {
             if (const zemko::Outcome<QByteArray> head = readFileHead(p, 16); !head)
                 throw db::Error(head.failure()->detail);
         }},
    };
    for (const auto& [path, reason] : cases) {
        EXPECT_EQ(jetVersion(path), JetVersion::None) << path.toStdString();
        for (const auto& [name, open] : opens) {
            SCOPED_TRACE(std::string(name) + " " + path.toStdString());
            try {
                open(path);
                ADD_FAILURE() << "opened";
            } catch (const db::Error& e) {
                EXPECT_TRUE(e.message().startsWith(path)) << e.message().toStdString();
                EXPECT_TRUE(e.message().contains(reason)) << e.message().toStdString();
            }
        }
    }
    // A regular file passes the check (whatever it holds), and its head is read as far as it goes.
    QFile text(dir.file(u"notes.txt"_s));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("short");
    text.close();
    EXPECT_NO_THROW(requireRegularFile(text.fileName()));
    EXPECT_EQ(readFileHead(text.fileName(), 16).value(), QByteArray("short"));
}

TEST(Database, TypedRoundTripOfEveryType) {
    test::TempDir dir;
    Database db = makeDb(dir);
    const DateTime stamp(QDate(2019, 4, 30), QTime(23, 59, 58));
    db.insertRow(u"t"_s, {{u"id"_s, 7},
                          {u"name"_s, u"髙橋's 100% _x_"_s},
                          {u"qty"_s, 2.5},
                          {u"price"_s, *Currency::parse(u"1234.5678")},
                          {u"day"_s, QDate(1989, 1, 8)},
                          {u"done"_s, true},
                          {u"memo"_s, Value::null()}});
    db.insertRow(u"t"_s, {{u"id"_s, 8}, {u"day"_s, stamp}, {u"memo"_s, QString(u""_s)}});

    Query q = db.query(u"SELECT * FROM t ORDER BY id"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(u"id").kind(), Value::Kind::Int);
    EXPECT_EQ(q.value(u"name"), Value(u"髙橋's 100% _x_"_s));
    EXPECT_EQ(q.value(u"qty"), Value(2.5));
    EXPECT_EQ(q.value(u"price"), Value(Currency::fromUnits(12345678)));
    EXPECT_EQ(q.value(u"day"), Value(QDate(1989, 1, 8)));
    EXPECT_EQ(q.value(u"done"), Value(true));
    EXPECT_TRUE(q.value(u"memo").isNull());
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(u"day").toDateTime(), stamp);
    EXPECT_EQ(q.value(u"done"), Value(false)); // default
    EXPECT_TRUE(q.value(u"price").isNull());
    EXPECT_EQ(q.value(u"memo"), Value(QString(u""_s)));
    EXPECT_FALSE(q.next());
}

TEST(Database, CurrencySumIsExact) {
    test::TempDir dir;
    Database db = makeDb(dir);
    {
        Transaction tx(db);
        for (int i = 0; i < 1000; ++i)
            db.insertRow(u"t"_s, {{u"price"_s, *Currency::parse(u"0.01")}});
        tx.commit();
    }
    EXPECT_EQ(db.scalar(u"SELECT sum(price) FROM t"_s).toInt(), 100000); // ten-thousandths
}

TEST(Database, ColumnsAndAddColumn) {
    test::TempDir dir;
    Database db = makeDb(dir);
    db.insertRow(u"t"_s, {{u"id"_s, 1}});
    db.addColumn(u"t"_s, u"flag"_s, ColumnType::Boolean);
    db.addColumn(u"t"_s, u"印刷用紙"_s, ColumnType::Text, 30);
    db.addColumn(u"t"_s, u"amount"_s, ColumnType::Currency);
    const auto cols = db.columns(u"t"_s);
    ASSERT_EQ(cols.size(), 10);
    EXPECT_EQ(cols[0].name, u"id"_s);
    EXPECT_EQ(cols[7].type, ColumnType::Boolean);
    EXPECT_EQ(cols[8].name, u"印刷用紙"_s);
    EXPECT_EQ(cols[8].type, ColumnType::Text);
    EXPECT_EQ(cols[9].type, ColumnType::Currency);
    EXPECT_TRUE(db.columns(u"nothing"_s).isEmpty());

    Query q = db.query(u"SELECT flag, 印刷用紙, amount FROM t"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0), Value(false));
    EXPECT_TRUE(q.value(1).isNull());
    EXPECT_TRUE(q.value(2).isNull());
    db.updateRows(u"t"_s, {{u"印刷用紙"_s, QString(u""_s)}}, u"id = ?"_s, {1});
    EXPECT_EQ(db.scalar(u"SELECT 印刷用紙 FROM t"_s), Value(QString(u""_s)));
}

TEST(Database, TransactionRollsBackUnlessCommitted) {
    test::TempDir dir;
    Database db = makeDb(dir);
    try {
        Transaction tx(db);
        db.insertRow(u"t"_s, {{u"id"_s, 1}});
        db.execute(u"INSERT INTO no_such_table VALUES (1)"_s);
        tx.commit();
    } catch (const db::Error&) {
    }
    EXPECT_EQ(db.scalar(u"SELECT count(*) FROM t"_s).toInt(), 0);
    EXPECT_FALSE(db.inTransaction());
    {
        Transaction outer(db);
        db.insertRow(u"t"_s, {{u"id"_s, 1}});
        {
            Transaction inner(db);
            db.insertRow(u"t"_s, {{u"id"_s, 2}});
        } // inner rolled back alone
        outer.commit();
    }
    EXPECT_EQ(db.scalar(u"SELECT group_concat(id) FROM t"_s).toString(), u"1"_s);
}

TEST(Database, LiteralLikePatterns) {
    test::TempDir dir;
    Database db = makeDb(dir);
    for (const char16_t* name : {u"100%", u"100 yen", u"a_b", u"axb", u"c\\d", u"O'Brien", u"ab"})
        db.insertRow(u"t"_s, {{u"name"_s, Value(name)}});
    const auto match = [&](const QString& pattern) {
        QStringList found;
        Query q = db.query(u"SELECT name FROM t WHERE name LIKE ?"_s +
                               QString::fromUtf16(LikeEscapeClause) + u" ORDER BY rowid"_s,
                           {pattern});
        while (q.next())
            found << q.value(0).toString();
        return found.join(u'|');
    };
    EXPECT_EQ(match(containsPattern(u"0%")), u"100%"_s);
    EXPECT_EQ(match(containsPattern(u"_")), u"a_b"_s);
    EXPECT_EQ(match(containsPattern(u"\\")), u"c\\d"_s);
    EXPECT_EQ(match(containsPattern(u"'")), u"O'Brien"_s);
    EXPECT_EQ(match(beginsWithPattern(u"a")), u"a_b|axb|ab"_s);
    EXPECT_EQ(match(beginsWithPattern(u"a_")), u"a_b"_s);

    // The contains condition for fields of no size matches as the contains pattern does, and
    // takes a text of any length, where LIKE refuses a pattern past SQLite's limit.
    const auto contains = [&](const QString& text) {
        QStringList found;
        Query q = db.query(u"SELECT name FROM t WHERE "_s + containsCondition(u"name") +
                               u" ORDER BY rowid"_s,
                           {text});
        while (q.next())
            found << q.value(0).toString();
        return found.join(u'|');
    };
    for (const QString& text : {u"0%"_s, u"_"_s, u"\\"_s, u"'"_s, u"B"_s, u"o'b"_s, u"100 Y"_s})
        EXPECT_EQ(contains(text), match(containsPattern(text))) << text.toStdString();
    EXPECT_EQ(contains(u"B"_s), u"a_b|axb|O'Brien|ab"_s);
    const QString huge(60000, u'%');
    EXPECT_THROW(match(containsPattern(huge)), db::Error);
    EXPECT_EQ(contains(huge), QString());
    EXPECT_EQ(contains(u"0"_s + huge.left(1)), u"100%"_s);
}

TEST(Database, NamesMatchWithoutRegardToTheCaseOfAsciiLettersOnly) {
    test::TempDir dir;
    Database db = makeDb(dir);
    for (const char16_t* name : {u"Bolt", u"ＢＯＬＴ", u"ボルト", u"Straße", u"Ä"})
        db.insertRow(u"t"_s, {{u"name"_s, Value(name)}});
    const auto found = [&](const char16_t* name) {
        QStringList rows;
        Query q =
            db.query(u"SELECT name FROM t WHERE "_s + nameEquals(u"name") + u" ORDER BY rowid"_s,
                     {Value(name)});
        while (q.next())
            rows << q.value(0).toString();
        return rows.join(u'|');
    };
    const struct {
        const char16_t* typed;
        const char16_t* found;
    } cases[] = {
        {u"bolt", u"Bolt"}, {u"BOLT", u"Bolt"},         {u"Bolt", u"Bolt"},
        {u"ｂｏｌｔ", u""}, {u"ＢＯＬＴ", u"ＢＯＬＴ"}, // full-width letters keep their case
        {u"ﾎﾞﾙﾄ", u""},     {u"ボルト", u"ボルト"},     // width is never folded
        {u"STRASSE", u""},  {u"sTRAße", u"Straße"},     {u"ä", u""},
        {u"Bolt ", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(found(c.typed), QString::fromUtf16(c.found))
            << QString::fromUtf16(c.typed).toStdString();
}

// Names matched outside SQL under nameKey() are the same exactly when NOCASE says so.
TEST(Database, NameKeyAgreesWithTheNameCollation) {
    test::TempDir dir;
    Database db = makeDb(dir);
    const char16_t* const names[] = {u"Bolt",   u"bolt", u"BOLT",   u"ＢＯＬＴ", u"ｂｏｌｔ",
                                     u"ボルト", u"ﾎﾞﾙﾄ", u"Straße", u"STRASSE",  u"sTRAße",
                                     u"Ä",      u"ä",    u"Bolt ",  u"[z]",      u"{Z}",
                                     u"@`",     u"a_b",  u"A_B",    u"",         u"Ǆ"};
    for (const char16_t* a : names) {
        for (const char16_t* b : names) {
            const bool same =
                db.scalar(u"SELECT ? = ? COLLATE "_s + QString::fromUtf16(NameCollation),
                          {Value(a), Value(b)})
                    .toInt() != 0;
            EXPECT_EQ(nameKey(a) == nameKey(b), same)
                << QString::fromUtf16(a).toStdString() << " / "
                << QString::fromUtf16(b).toStdString();
        }
    }
    EXPECT_EQ(nameKey(u"Bolt ＢＯＬＴ"), u"bolt ＢＯＬＴ"_s);
}

TEST(Database, AttachAndSeveralConnections) {
    test::TempDir dir;
    Database main = makeDb(dir, u"main.db"_s);
    main.insertRow(u"t"_s, {{u"id"_s, 5}, {u"name"_s, u"x"_s}});
    Database work = Database::create(dir.file(u"work.db"_s));
    work.executeScript(u"CREATE TABLE w (id INTEGER, name TEXT);"_s);
    work.attach(main.path(), u"maindb"_s);
    work.execute(u"INSERT INTO w SELECT id, name FROM maindb.t"_s);
    EXPECT_EQ(work.scalar(u"SELECT id FROM w"_s).toInt(), 5);
    EXPECT_THROW(work.attach(dir.file(u"absent.db"_s), u"x"_s), db::Error);
    EXPECT_FALSE(QFile::exists(dir.file(u"absent.db"_s)));

    // A second connection sees committed rows and can write while the first holds a reader open.
    Database again = Database::open(main.path());
    {
        Query reading = main.query(u"SELECT id FROM t"_s);
        ASSERT_TRUE(reading.next());
        again.insertRow(u"t"_s, {{u"id"_s, 6}});
    }
    EXPECT_EQ(main.scalar(u"SELECT count(*) FROM t"_s).toInt(), 2);
}

namespace {

bool isAttached(Database& db, const QString& alias) {
    return db.scalar(u"SELECT count(*) FROM pragma_database_list WHERE name = ?"_s, {alias})
               .toInt() > 0;
}

} // namespace

// The guard detaches on every way out of its scope; a detach that fails after an earlier error
// leaves that error as the one thrown and hands its own text over beside it.
TEST(AttachedDatabase, DetachesOnEveryWayOutAndKeepsTheFirstError) {
    test::TempDir dir;
    Database main = makeDb(dir, u"main.db"_s);
    main.insertRow(u"t"_s, {{u"id"_s, 5}});
    Database work = Database::create(dir.file(u"work.db"_s));
    work.executeScript(u"CREATE TABLE w (id INTEGER);"_s);

    // The normal path: detach() ends it, nothing is left for the destructor.
    {
        QString detachError;
        AttachedDatabase attached(work, main.path(), u"m"_s, detachError);
        EXPECT_TRUE(isAttached(work, u"m"_s));
        work.execute(u"INSERT INTO w SELECT id FROM m.t"_s);
        attached.detach();
        EXPECT_FALSE(isAttached(work, u"m"_s));
        EXPECT_TRUE(detachError.isEmpty());
    }
    EXPECT_EQ(work.scalar(u"SELECT id FROM w"_s).toInt(), 5);

    // An error leaves the scope: the destructor detaches.
    QString detachError;
    try {
        AttachedDatabase attached(work, main.path(), u"m"_s, detachError);
        work.execute(u"INSERT INTO w SELECT nothing FROM m.t"_s);
        ADD_FAILURE() << "the statement should have failed";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().contains(u"nothing"_s)) << e.message().toStdString();
    }
    EXPECT_FALSE(isAttached(work, u"m"_s));
    EXPECT_TRUE(detachError.isEmpty());

    // The detach fails too (a statement still reads the attached file): the first error is the
    // one thrown, the detach's text comes beside it.
    std::optional<Query> reading;
    try {
        AttachedDatabase attached(work, main.path(), u"m"_s, detachError);
        reading.emplace(work.query(u"SELECT id FROM m.t"_s));
        ASSERT_TRUE(reading->next());
        work.execute(u"INSERT INTO w SELECT nothing FROM m.t"_s);
        ADD_FAILURE() << "the statement should have failed";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().contains(u"nothing"_s)) << e.message().toStdString();
    }
    EXPECT_FALSE(detachError.isEmpty());
    EXPECT_FALSE(detachError.contains(u"nothing"_s)) << detachError.toStdString();
    reading.reset();
    work.detach(u"m"_s);
    EXPECT_FALSE(isAttached(work, u"m"_s));
}

// The other program of the next test: this test program run again, reading the database whose
// path it is given and closing it, as a backup tool or the sqlite3 shell would.
TEST(OtherProgram, ReadsTheDatabaseAndClosesIt) {
    const QByteArray path = qgetenv("ZEMKO_OTHER_PROGRAM_DB");
    if (path.isEmpty())
        GTEST_SKIP() << "run only as the other program of OpeningTheFileAgainKeepsItsLocks";
    EXPECT_EQ(test::readAndClose(QString::fromLocal8Bit(path), "SELECT count(*) FROM t"),
              SQLITE_OK);
}

// Another program that opens and closes the database while ours holds it must find it in use:
// had this process dropped its locks, that program would checkpoint and delete the write-ahead
// log under our open connection, and what we write next would be lost.
TEST(Database, OpeningTheFileAgainKeepsItsLocksAgainstOtherPrograms) {
    test::TempDir dir;
    Database held = makeDb(dir);
    held.insertRow(u"t"_s, {{u"id"_s, 1}});
    const QString wal = held.path() + u"-wal"_s;
    ASSERT_TRUE(QFile::exists(wal));

    // Every way this program reaches the file again: a second connection, a read-only one, an
    // attach, and every look at a file by its path (the Access probe of a lookup's or a linked
    // master's database, the conversion's old file), also by another name of the same file.
    Database again = Database::open(held.path());
    Database reader = Database::openReadOnly(held.path());
    Database other = Database::create(dir.file(u"other.db"_s));
    other.executeScript(u"CREATE TABLE w (id INTEGER);"_s);
    {
        QString detachError;
        AttachedDatabase attached(other, held.path(), u"m"_s, detachError);
        other.execute(u"INSERT INTO w SELECT id FROM m.t"_s);
        attached.detach();
    }
    const QString linked = dir.file(u"linked.mdb"_s);
    ASSERT_TRUE(QFile::link(held.path(), linked));
    const QString hardLinked = dir.file(u"ZemkoData.mdb"_s);
    ASSERT_EQ(::link(QFile::encodeName(held.path()).constData(),
                     QFile::encodeName(hardLinked).constData()),
              0);
    for (const QString& path : {held.path(), linked, hardLinked}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(jetVersion(path), JetVersion::None);
        EXPECT_THROW((void)openAccess(path), db::Error);
        // Read through the connection's own descriptor.
        EXPECT_EQ(readFileHead(path, 16).value(), QByteArray("SQLite format 3\0", 16));
    }

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"ZEMKO_OTHER_PROGRAM_DB"_s, held.path());
    program.setProcessEnvironment(env);
    program.start(QFileInfo(u"/proc/self/exe"_s).canonicalFilePath(),
                  {u"--gtest_filter=OtherProgram.ReadsTheDatabaseAndClosesIt"_s});
    ASSERT_TRUE(program.waitForFinished(30000));
    ASSERT_EQ(program.exitCode(), 0) << program.readAllStandardOutput().toStdString();
    EXPECT_TRUE(QFile::exists(wal)) << "the other program deleted the log under our connection";

    held.insertRow(u"t"_s, {{u"id"_s, 2}});
    held.close();
    again.close();
    reader.close();
    other.close();
    EXPECT_EQ(Database::open(dir.file(u"t.db"_s)).scalar(u"SELECT count(*) FROM t"_s).toInt(), 2);
}

TEST(Database, RefusesSeveralStatementsAndWrongParameterCount) {
    test::TempDir dir;
    Database db = makeDb(dir);
    EXPECT_THROW(db.execute(u"DELETE FROM t; DROP TABLE t"_s), db::Error);
    EXPECT_TRUE(db.hasTable(u"t"_s));
    EXPECT_THROW(db.execute(u"DELETE FROM t WHERE id = ?"_s), db::Error);
}

TEST(Database, WrittenValuesTakeTheColumnsDeclaredType) {
    // SQLite stores a whole double in a CURRENCY column as an integer, which would read back as
    // ten-thousandths: 1000.0 would become 0.1. Writing through insertRow/updateRows converts.
    test::TempDir dir;
    Database db = makeDb(dir);
    db.insertRow(u"t"_s, {{u"id"_s, 1}, {u"price"_s, 1000.0}, {u"done"_s, 5}, {u"qty"_s, 3}});
    db.insertRow(u"t"_s, {{u"id"_s, 2}, {u"price"_s, 12}, {u"qty"_s, Currency::fromUnits(25000)}});
    db.insertRow(u"t"_s, {{u"id"_s, 3}, {u"price"_s, u"12.5"_s}});
    Query q = db.query(u"SELECT price, done, qty FROM t ORDER BY id"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0), Value(Currency::fromInteger(1000)));
    EXPECT_EQ(q.value(1), Value(true));
    EXPECT_EQ(q.value(2), Value(3.0));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0), Value(Currency::fromInteger(12)));
    EXPECT_EQ(q.value(2), Value(2.5));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0), Value(Currency::fromUnits(125000)));

    db.updateRows(u"t"_s, {{u"price"_s, 7.25}}, u"id = ?"_s, {1});
    EXPECT_EQ(db.scalar(u"SELECT price FROM t WHERE id = 1"_s), Value(Currency::fromUnits(72500)));
    // A column added later is known at once.
    db.addColumn(u"t"_s, u"extra"_s, ColumnType::Currency);
    db.updateRows(u"t"_s, {{u"extra"_s, 2.0}}, u"id = ?"_s, {1});
    EXPECT_EQ(db.scalar(u"SELECT extra FROM t WHERE id = 1"_s), Value(Currency::fromInteger(2)));
}

namespace {

QList<std::int64_t> ids(Database& db, const QString& sql, const Params& params = {}) {
    QList<std::int64_t> out;
    Query q = db.query(sql, params);
    while (q.next())
        out << q.value(0).toInt();
    return out;
}

} // namespace

TEST(StatementCache, KeptStatementsGiveTheSameResultsAlsoWhenUsedTwiceAtOnce) {
    test::TempDir dir;
    Database db = makeDb(dir);
    for (int i = 1; i <= 5; ++i)
        db.insertRow(u"t"_s, {{u"id"_s, i}, {u"name"_s, QString(u"n"_s + QString::number(i))}});
    const QString sql = u"SELECT id FROM t WHERE id >= ? ORDER BY id"_s;
    EXPECT_EQ(ids(db, sql, {2}), (QList<std::int64_t>{2, 3, 4, 5}));
    // The kept statement starts afresh with new parameters, not where the last run stopped.
    EXPECT_EQ(ids(db, sql, {4}), (QList<std::int64_t>{4, 5}));
    EXPECT_EQ(db.scalar(sql, {1}).toInt(), 1);
    EXPECT_EQ(db.scalar(sql, {3}).toInt(), 3);

    // The same text while a first walk is still open: each walk has its own statement.
    Query outer = db.query(sql, {1});
    ASSERT_TRUE(outer.next());
    EXPECT_EQ(outer.value(0).toInt(), 1);
    EXPECT_EQ(ids(db, sql, {3}), (QList<std::int64_t>{3, 4, 5}));
    QList<std::int64_t> rest;
    while (outer.next())
        rest << outer.value(0).toInt();
    EXPECT_EQ(rest, (QList<std::int64_t>{2, 3, 4, 5}));

    // A statement that failed is usable again with good values.
    db.executeScript(u"CREATE TABLE strict (v TEXT NOT NULL);"_s);
    const QString insert = u"INSERT INTO strict (v) VALUES (?)"_s;
    EXPECT_THROW(db.execute(insert, {Value::null()}), db::Error);
    EXPECT_EQ(db.execute(insert, {u"ok"_s}), 1);
    EXPECT_EQ(db.scalar(u"SELECT count(*) FROM strict"_s).toInt(), 1);
}

TEST(StatementCache, EmptiedOnSchemaChangeAndClose) {
    test::TempDir dir;
    Database db = makeDb(dir);
    db.insertRow(u"t"_s, {{u"id"_s, 1}});
    const QString all = u"SELECT * FROM t"_s;
    auto columnCount = [&] {
        Query q = db.query(all);
        EXPECT_TRUE(q.next());
        return q.columnCount();
    };
    const int before = columnCount();
    EXPECT_GT(db.cachedStatementCount(), 0);

    // A schema change through any of the ways in: a statement, addColumn, a script.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"execute",
         [&] {
             db.execute(u"ALTER TABLE t ADD COLUMN a1 TEXT"_s);
         }},
        {"addColumn",
         [&] {
             db.addColumn(u"t"_s, u"a2"_s, ColumnType::Integer);
         }},
        {"script",
         [&] {
             db.executeScript(u"ALTER TABLE t ADD COLUMN a3 TEXT;"_s);
         }},
        {"index",
         [&] {
             db.execute(u"CREATE INDEX t_name ON t (name)"_s);
         }},
    };
    int expected = before;
    for (const auto& [how, change] : changes) {
        EXPECT_EQ(columnCount(), expected) << how;
        EXPECT_GT(db.cachedStatementCount(), 0) << how;
        change();
        EXPECT_EQ(db.cachedStatementCount(), 0) << how;
        if (std::string_view(how) != "index")
            ++expected;
        EXPECT_EQ(columnCount(), expected) << how;
    }

    // A walk still open when the schema changes ends normally and is not kept.
    {
        Query open = db.query(u"SELECT id FROM t"_s);
        ASSERT_TRUE(open.next());
        db.execute(u"CREATE TABLE v (x INTEGER)"_s);
        EXPECT_FALSE(open.next());
    }
    EXPECT_EQ(db.cachedStatementCount(), 0);

    // A table dropped under a kept statement: its next use fails with the database's text.
    const QString insert = u"INSERT INTO t (id) VALUES (?)"_s;
    db.execute(insert, {2});
    Database other = Database::open(db.path());
    other.execute(u"DROP TABLE t"_s);
    EXPECT_THROW(db.execute(insert, {3}), db::Error);

    // Close drops everything, also with a walk still open.
    db.executeScript(u"CREATE TABLE u (x INTEGER); INSERT INTO u VALUES (1), (2);"_s);
    Query pending = db.query(u"SELECT x FROM u"_s);
    ASSERT_TRUE(pending.next());
    EXPECT_GT(db.scalar(u"SELECT count(*) FROM u"_s).toInt(), 0);
    EXPECT_GT(db.cachedStatementCount(), 0);
    db.close();
    EXPECT_EQ(db.cachedStatementCount(), 0);
    EXPECT_THROW(db.scalar(u"SELECT count(*) FROM u"_s), db::Error);
}

TEST(StatementCache, AKeptStatementHoldsNoSnapshot) {
    // A walk left half-way must not keep its read snapshot: another connection's write is seen
    // by the next run of the same statement.
    test::TempDir dir;
    Database db = makeDb(dir);
    Database other = Database::open(db.path());
    db.insertRow(u"t"_s, {{u"id"_s, 1}});
    db.insertRow(u"t"_s, {{u"id"_s, 2}});
    const QString sql = u"SELECT id FROM t ORDER BY id"_s;
    {
        Query q = db.query(sql);
        ASSERT_TRUE(q.next());
    }
    other.insertRow(u"t"_s, {{u"id"_s, 3}});
    EXPECT_EQ(ids(db, sql), (QList<std::int64_t>{1, 2, 3}));
    other.execute(u"DELETE FROM t WHERE id = 1"_s);
    EXPECT_EQ(db.scalar(u"SELECT count(*) FROM t"_s).toInt(), 2);
    EXPECT_EQ(ids(db, sql), (QList<std::int64_t>{2, 3}));
}

TEST(StatementCache, RowInserterStoresWhatInsertRowStores) {
    test::TempDir dir;
    Database db = makeDb(dir);
    db.executeScript(u"CREATE TABLE t2 (id INTEGER, name TEXT, qty DOUBLE, price CURRENCY, "
                     u"day DATETIME, done BOOLEAN DEFAULT 0, memo TEXT);"_s);
    const QStringList columns{u"id"_s, u"name"_s, u"qty"_s, u"price"_s, u"day"_s, u"done"_s};
    const QList<Params> rows{
        {1, u"鉛筆"_s, 3, 1000.0, QDate(2026, 12, 16), 5},
        {2, Value::null(), Currency::fromUnits(25000), u"12.5"_s, Value::null(), false},
        {3, u""_s, 2.5, 12, QDate(1989, 1, 8), true},
    };
    RowInserter inserter(db, u"t2"_s, columns);
    for (const Params& row : rows) {
        Assignments values;
        for (qsizetype i = 0; i < columns.size(); ++i)
            values.append({columns[i], row[i]});
        db.insertRow(u"t"_s, values);
        inserter.insert(row);
    }
    const QString select = u"SELECT id, name, qty, price, day, done FROM %1 ORDER BY id"_s;
    Query a = db.query(select.arg(u"t"_s));
    Query b = db.query(select.arg(u"t2"_s));
    int count = 0;
    while (a.next()) {
        ASSERT_TRUE(b.next());
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(a.value(i), b.value(i)) << "row " << count << " column " << i;
        ++count;
    }
    EXPECT_FALSE(b.next());
    EXPECT_EQ(count, 3);
    EXPECT_THROW(inserter.insert({4}), db::Error);
}

TEST(Database, PreparedStatementRunsAgainWithNewParameters) {
    test::TempDir dir;
    Database db = makeDb(dir);
    Statement insert = db.prepare(u"INSERT INTO t (id, name, price) VALUES (?, ?, ?)"_s);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(insert.execute({i, u"n%1"_s.arg(i),
                                  Database::toColumnType(Value(1.5), ColumnType::Currency)}),
                  1);
    Statement find = db.prepare(u"SELECT name FROM t WHERE id = ?"_s);
    EXPECT_EQ(find.scalar({2}), Value(u"n2"_s));
    EXPECT_TRUE(find.scalar({9}).isEmpty());
    EXPECT_EQ(find.scalar({3}), Value(u"n3"_s));
    EXPECT_EQ(db.scalar(u"SELECT price FROM t WHERE id = 1"_s), Value(Currency::fromUnits(15000)));
    // A wrong parameter count or a refused row throws, and the statement still runs afterwards.
    EXPECT_THROW(find.scalar({}), db::Error);
    db.execute(u"CREATE TRIGGER no4 BEFORE INSERT ON t WHEN NEW.id = 4 BEGIN "
               u"SELECT RAISE(ABORT, 'no'); END"_s);
    Statement again = db.prepare(u"INSERT INTO t (id) VALUES (?)"_s);
    EXPECT_THROW(again.execute({4}), db::Error);
    EXPECT_EQ(again.execute({5}), 1);
    EXPECT_EQ(db.scalar(u"SELECT count(*) FROM t"_s).toInt(), 4);
}

TEST(Database, UnsyncedWritesLastAsLongAsTheGuard) {
    test::TempDir dir;
    Database db = makeDb(dir);
    auto level = [&] {
        return db.scalar(u"PRAGMA synchronous"_s).toInt();
    };
    const auto before = level();
    ASSERT_NE(before, 0);
    {
        const UnsyncedWrites scratch(db);
        EXPECT_EQ(level(), 0);
        Transaction t(db);
        db.insertRow(u"t"_s, {{u"id"_s, 1}});
        t.commit();
    }
    EXPECT_EQ(level(), before);
    EXPECT_EQ(db.scalar(u"SELECT count(*) FROM t"_s).toInt(), 1);
    // Inside a transaction the setting cannot change, and the guard leaves it.
    Transaction outer(db);
    {
        const UnsyncedWrites scratch(db);
        EXPECT_EQ(level(), before);
    }
    EXPECT_EQ(level(), before);
}

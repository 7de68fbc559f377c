#include "platform/db/database.h"
#include "tests/support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

using namespace zemko;
using namespace zemko::db;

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
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
        }
    }
    EXPECT_FALSE(QFile::exists(dir.file(u"missing.db"_s)));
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
    } catch (const Error&) {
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

TEST(Database, AttachAndSeveralConnections) {
    test::TempDir dir;
    Database main = makeDb(dir, u"main.db"_s);
    main.insertRow(u"t"_s, {{u"id"_s, 5}, {u"name"_s, u"x"_s}});
    Database work = Database::create(dir.file(u"work.db"_s));
    work.executeScript(u"CREATE TABLE w (id INTEGER, name TEXT);"_s);
    work.attach(main.path(), u"maindb"_s);
    work.execute(u"INSERT INTO w SELECT id, name FROM maindb.t"_s);
    EXPECT_EQ(work.scalar(u"SELECT id FROM w"_s).toInt(), 5);
    EXPECT_THROW(work.attach(dir.file(u"absent.db"_s), u"x"_s), Error);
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

// The other program of the next test: this test program run again, reading the database whose
// path it is given and closing it, as a backup tool or the sqlite3 shell would.
TEST(OtherProgram, ReadsTheDatabaseAndClosesIt) {
    const QByteArray path = qgetenv("ZEMKO_OTHER_PROGRAM_DB");
    if (path.isEmpty())
        GTEST_SKIP() << "run only as the other program of OpeningTheFileAgainKeepsItsLocks";
    sqlite3* h = nullptr;
    int rc = sqlite3_open_v2(path.constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(h, "SELECT count(*) FROM t", nullptr, nullptr, nullptr);
    sqlite3_close(h);
    EXPECT_EQ(rc, SQLITE_OK);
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
    // attach.
    Database again = Database::open(held.path());
    Database reader = Database::openReadOnly(held.path());
    Database other = Database::create(dir.file(u"other.db"_s));
    other.executeScript(u"CREATE TABLE w (id INTEGER);"_s);
    other.attach(held.path(), u"m"_s);
    other.execute(u"INSERT INTO w SELECT id FROM m.t"_s);
    other.detach(u"m"_s);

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
    EXPECT_THROW(db.execute(u"DELETE FROM t; DROP TABLE t"_s), Error);
    EXPECT_TRUE(db.hasTable(u"t"_s));
    EXPECT_THROW(db.execute(u"DELETE FROM t WHERE id = ?"_s), Error);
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
    EXPECT_THROW(find.scalar({}), Error);
    db.execute(u"CREATE TRIGGER no4 BEFORE INSERT ON t WHEN NEW.id = 4 BEGIN "
               u"SELECT RAISE(ABORT, 'no'); END"_s);
    Statement again = db.prepare(u"INSERT INTO t (id) VALUES (?)"_s);
    EXPECT_THROW(again.execute({4}), Error);
    EXPECT_EQ(again.execute({5}), 1);
    EXPECT_EQ(db.scalar(u"SELECT count(*) FROM t"_s).toInt(), 4);
}

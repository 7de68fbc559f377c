#include "platform/db/access_reader.h"
#include "tests/support/shared_data.h"
#include "tests/support/temp_dir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

using namespace zemko;
using namespace zemko::db;

namespace {

// A process that has ended and waits for its parent (or for init, in a container whose first
// process does not collect its orphans) to collect it.
bool isZombie(pid_t pid) {
    QFile stat(u"/proc/%1/stat"_s.arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype end = line.lastIndexOf(')');
    return end >= 0 && line.mid(end + 2, 1) == "Z";
}

// A damaged file must be refused well within this (the reader's own limit is a few seconds).
constexpr qint64 QuickMs = 15000;

Value lookup(Database& db, const QString& sql, const Params& params = {}) {
    return db.scalar(sql, params);
}

// Expects openAccess to refuse the file quickly with a message that names it.
void expectRefused(const QString& path) {
    SCOPED_TRACE(path.toStdString());
    QElapsedTimer clock;
    clock.start();
    try {
        openAccess(path);
        ADD_FAILURE() << "read " << path.toStdString();
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().startsWith(path)) << e.message().toStdString();
    }
    EXPECT_LT(clock.elapsed(), QuickMs);
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

QString writeFile(const test::TempDir& dir, const QString& name, const QByteArray& bytes) {
    QFile file(dir.file(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
}

} // namespace

TEST(AccessReader, TellsJetFilesByTheirHeader) {
    ZEMKO_REQUIRE_SHARED(jet, "jet");
    test::TempDir dir;
    const QString text = writeFile(dir, u"notes.mdb"_s, "not an Access file at all");
    const struct {
        QString path;
        JetVersion version;
    } cases[] = {
        {jet + u"/nwind.mdb", JetVersion::Jet3},
        {jet + u"/DateTestDatabase.mdb", JetVersion::Jet4},
        {jet + u"/damaged/empty.mdb", JetVersion::None},
        {text, JetVersion::None},
        {dir.file(u"missing.mdb"_s), JetVersion::None},
        {dir.path(), JetVersion::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(jetVersion(c.path), c.version) << c.path.toStdString();
}

TEST(AccessReader, ReadsEveryTableOfNwindWithTypedValues) {
    ZEMKO_REQUIRE_SHARED(path, "jet/nwind.mdb");
    Database db = openAccess(path);

    const std::pair<const char16_t*, int> counts[] = {
        {u"Categories", 8},       {u"Customers", 91}, {u"Employees", 9},
        {u"Order Details", 2155}, {u"Orders", 830},   {u"Products", 77},
        {u"Shippers", 3},         {u"Suppliers", 29}, {u"Umsätze", 830},
    };
    QStringList expected;
    for (const auto& [table, rows] : counts) {
        const QString name = QString::fromUtf16(table);
        expected << name;
        EXPECT_EQ(lookup(db, u"SELECT count(*) FROM " + Database::quoteIdentifier(name)).toInt(),
                  rows)
            << name.toStdString();
    }
    QStringList tables = db.tables();
    tables.sort();
    EXPECT_EQ(tables, expected);

    Query order = db.query(u"SELECT * FROM Orders WHERE OrderID = ?"_s, {10248});
    ASSERT_TRUE(order.next());
    EXPECT_EQ(order.value(u"Freight"), Value(Currency::fromUnits(323800))); // 32.38 exactly
    EXPECT_EQ(order.value(u"OrderDate"), Value(QDate(1994, 8, 4)));
    EXPECT_EQ(order.value(u"ShipName"), Value(u"Vins et alcools Chevalier"));
    EXPECT_TRUE(order.value(u"ShipRegion").isNull());

    EXPECT_EQ(lookup(db, u"SELECT Discontinued FROM Products WHERE ProductID = 5"_s), Value(true));
    EXPECT_EQ(lookup(db, u"SELECT Discontinued FROM Products WHERE ProductID = 1"_s), Value(false));
    // A single (Discount) keeps its decimal value.
    EXPECT_EQ(lookup(db, u"SELECT max(Discount) FROM \"Order Details\""_s), Value(0.25));

    QStringList types;
    for (const ColumnInfo& column : db.columns(u"Products"_s))
        types << column.name + u' ' + column.declaredType;
    EXPECT_EQ(types.join(u", "),
              u"ProductID INTEGER, ProductName TEXT, SupplierID INTEGER, CategoryID INTEGER, "
              u"QuantityPerUnit TEXT, UnitPrice CURRENCY, UnitsInStock INTEGER, "
              u"UnitsOnOrder INTEGER, ReorderLevel INTEGER, Discontinued BOOLEAN"_s);

    EXPECT_THROW(db.execute(u"DELETE FROM Orders"_s), db::Error);
}

TEST(AccessReader, ReadsDatesOutsideTheRangeLibmdbFormats) {
    ZEMKO_REQUIRE_SHARED(path, "jet/DateTestDatabase.mdb");
    Database db = openAccess(path);
    const std::pair<int, QDate> cases[] = {
        {2, QDate(9999, 1, 1)},
        {3, QDate(1898, 1, 1)},
        {4, QDate(632, 1, 1)},
    };
    for (const auto& [id, date] : cases)
        EXPECT_EQ(lookup(db, u"SELECT DateTimeCol FROM DateTest WHERE IDCol = ?"_s, {id}),
                  Value(date))
            << id;
}

TEST(AccessReader, ReadsTimesOfDayFromTheRawValue) {
    ZEMKO_REQUIRE_SHARED(path, "jet/DateTestDatabase.mdb");
    // Row 2 holds 9999-01-01 (day 2958101) in its three date columns, one after the other;
    // put other raw values in their place.
    QByteArray bytes = readAll(path);
    const auto raw = [](double v) {
        return QByteArray(reinterpret_cast<const char*>(&v), 8);
    };
    const qsizetype at = bytes.indexOf(raw(2958101.0).repeated(3));
    ASSERT_GE(at, 0);
    bytes.replace(at, 24, QByteArray(raw(36526.5) + raw(-1.25) + raw(0.9999999)));
    test::TempDir dir;
    Database db = openAccess(writeFile(dir, u"times.mdb"_s, bytes));

    Query row = db.query(u"SELECT DateTimeCol, DateCol, TimeCol FROM DateTest "
                         "WHERE IDCol = 2"_s);
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0), Value(DateTime(QDate(2000, 1, 1), QTime(12, 0))));
    // Before day 0 the fraction still counts forwards from midnight.
    EXPECT_EQ(row.value(1), Value(DateTime(QDate(1899, 12, 29), QTime(6, 0))));
    // Rounded to the second, a moment before midnight is the next day.
    EXPECT_EQ(row.value(2), Value(QDate(1899, 12, 31)));
}

TEST(AccessReader, ReadsJapaneseJet3TextAsCp932) {
    ZEMKO_REQUIRE_SHARED(path, "jet/nwind-cp932.mdb");
    Database db = openAccess(path);
    const auto name = [&](int id) {
        return lookup(db, u"SELECT ProductName FROM Products WHERE ProductID = ?"_s, {id})
            .toString();
    };
    EXPECT_EQ(name(1), u"緑茶"_s);
    EXPECT_EQ(name(3), u"①～ｱｲｳ髙あい"_s);
}

TEST(AccessReader, RefusesDamagedFilesQuickly) {
    ZEMKO_REQUIRE_SHARED(damaged, "jet/damaged");
    const QStringList files = QDir(damaged).entryList(QDir::Files, QDir::Name);
    EXPECT_FALSE(files.isEmpty());
    for (const QString& name : files)
        expectRefused(QDir(damaged).filePath(name));

    test::TempDir dir;
    expectRefused(dir.file(u"missing.mdb"_s));
    expectRefused(dir.path());
    expectRefused(writeFile(dir, u"notes.mdb"_s, "not an Access file at all"));

    // Padded to whole pages, the truncated file gets past the size check, and libmdb loops on
    // it: only the time limit ends the reading.
    QByteArray padded = readAll(damaged + u"/truncated-1500000.mdb");
    padded.append(QByteArray((2048 - padded.size() % 2048) % 2048, '\0'));
    expectRefused(writeFile(dir, u"padded.mdb"_s, padded));
}

TEST(AccessReader, RefusesTableWithFewerRowsThanItsHeaderCounts) {
    ZEMKO_REQUIRE_SHARED(path, "jet/nwind.mdb");
    // Empty the first data page of Orders (its definition is page 449): libmdb then skips the
    // page's rows without a word.
    QByteArray bytes = readAll(path);
    constexpr int PageSize = 2048;
    constexpr int RowCountOffset = 8;
    bool emptied = false;
    for (qsizetype page = 0; page + PageSize <= bytes.size() && !emptied; page += PageSize) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData() + page);
        const quint32 owner = p[4] | p[5] << 8 | p[6] << 16 | quint32(p[7]) << 24;
        if (p[0] == 1 && owner == 449 && (p[RowCountOffset] || p[RowCountOffset + 1])) {
            bytes[page + RowCountOffset] = 0;
            bytes[page + RowCountOffset + 1] = 0;
            emptied = true;
        }
    }
    ASSERT_TRUE(emptied);
    test::TempDir dir;
    const QString damaged = writeFile(dir, u"short.mdb"_s, bytes);
    try {
        openAccess(damaged);
        ADD_FAILURE() << "read a table partly";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().startsWith(damaged)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(u"\"Orders\"")) << e.message().toStdString();
    }
}

namespace {

// A process that runs until it is killed, and its pid.
class Sleeper {
public:
    Sleeper() {
        m_process.start(u"sleep"_s, {u"600"_s});
        EXPECT_TRUE(m_process.waitForStarted());
    }
    ~Sleeper() { stop(); }
    qint64 pid() const { return m_process.processId(); }
    void stop() {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
};

// A reading folder as a process with this pid leaves it, with or without its owner's lock.
QString readFolder(const test::TempDir& temp, qint64 pid, bool withLock) {
    const QString folder = temp.file(u"zemko-read-"_s + QString::number(pid) +
                                     (withLock ? u"-aB3dE9"_s : u"-xY7zQ1"_s));
    EXPECT_TRUE(QDir().mkpath(folder));
    QFile copy(QDir(folder).filePath(u"tables.db"_s));
    EXPECT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(QByteArray(4096, 'x'));
    if (withLock) {
        // As QLockFile writes it: pid, application (the program's name), host.
        QFile lock(QDir(folder).filePath(u"owner.lock"_s));
        EXPECT_TRUE(lock.open(QIODevice::WriteOnly));
        lock.write(QByteArray::number(pid) + "\nsleep\n" + QSysInfo::machineHostName().toUtf8() +
                   "\n");
    }
    return folder;
}

} // namespace

TEST(AccessReader, LeftoverCopiesOfDeadProcessesAreRemoved) {
    test::TempDir temp;
    Sleeper running;
    Sleeper dead;
    const qint64 deadPid = dead.pid();
    dead.stop();

    const QString deadLocked = readFolder(temp, deadPid, true);
    const QString deadBare = readFolder(temp, deadPid, false);
    const QString liveLocked = readFolder(temp, running.pid(), true);
    const QString liveBare = readFolder(temp, running.pid(), false);
    const QString other = temp.file(u"zemko-other"_s);
    ASSERT_TRUE(QDir().mkpath(other));
    // A process killed while taking its lock leaves the lock file empty: judged by the pid in the
    // folder's name.
    const auto emptyLock = [&](qint64 pid) {
        const QString folder = temp.file(u"zemko-read-"_s + QString::number(pid) + u"-eM9tY0"_s);
        EXPECT_TRUE(QDir().mkpath(folder));
        QFile lock(QDir(folder).filePath(u"owner.lock"_s));
        EXPECT_TRUE(lock.open(QIODevice::WriteOnly));
        return folder;
    };
    const QString deadEmpty = emptyLock(deadPid);
    const QString liveEmpty = emptyLock(running.pid());
    // A lock that is no file we make (reading a pipe waits for ever, a device never ends): the
    // folder is not ours and stays, its lock never opened.
    const QString pipeLock = temp.file(u"zemko-read-"_s + QString::number(deadPid) + u"-p1peXX"_s);
    ASSERT_TRUE(QDir().mkpath(pipeLock));
    ASSERT_EQ(
        ::mkfifo(QFile::encodeName(QDir(pipeLock).filePath(u"owner.lock"_s)).constData(), 0600), 0);
    const QString deviceLock =
        temp.file(u"zemko-read-"_s + QString::number(deadPid) + u"-devXXX"_s);
    ASSERT_TRUE(QDir().mkpath(deviceLock));
    ASSERT_TRUE(QFile::link(u"/dev/zero"_s, QDir(deviceLock).filePath(u"owner.lock"_s)));

    EXPECT_EQ(removeLeftoverReadCopies(temp.path()), 3);
    EXPECT_FALSE(QFileInfo::exists(deadLocked));
    EXPECT_FALSE(QFileInfo::exists(deadBare));
    EXPECT_FALSE(QFileInfo::exists(deadEmpty));
    EXPECT_TRUE(QFileInfo::exists(liveLocked));
    EXPECT_TRUE(QFileInfo::exists(liveBare));
    EXPECT_TRUE(QFileInfo::exists(liveEmpty));
    EXPECT_TRUE(QFileInfo::exists(other));
    EXPECT_TRUE(QFileInfo::exists(pipeLock));
    EXPECT_TRUE(QFileInfo::exists(deviceLock));

    running.stop();
    EXPECT_EQ(removeLeftoverReadCopies(temp.path()), 3);
    EXPECT_FALSE(QFileInfo::exists(liveLocked));
    EXPECT_FALSE(QFileInfo::exists(liveEmpty));
    EXPECT_TRUE(QFileInfo::exists(pipeLock));
}

TEST(AccessReader, AKillDuringAReadLeavesACopyThatTheNextReadRemoves) {
    ZEMKO_REQUIRE_SHARED(nwind, "jet/nwind.mdb");
    test::TempDir temp;
    const QByteArray previousTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toUtf8());
    // A reader that never finishes: the reading process is killed while it waits.
    const QString hanging = temp.file(u"hanging-export"_s);
    {
        QFile script(hanging);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\necho $$ > \"$0.pid\"\nexec sleep 600\n");
    }
    QFile::setPermissions(hanging, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const pid_t reader = fork();
    ASSERT_GE(reader, 0);
    if (reader == 0) {
        try {
            openAccess(nwind, {hanging, 600000});
        } catch (...) {
            _exit(1); // the parent kills this reader before it could fail
        }
        _exit(0);
    }
    // Wait for the reading folder, its owner's lock and the running export program, then kill the
    // reader as a user would.
    const QString folder = temp.file(u"zemko-read-"_s + QString::number(reader) + u"-"_s);
    QString lock;
    const QString exporterPid = hanging + u".pid"_s;
    const auto exporterRuns = [&] {
        QFile f(exporterPid);
        return f.open(QIODevice::ReadOnly) && f.readAll().endsWith('\n');
    };
    for (int tries = 0; tries < 3000 && (lock.isEmpty() || !exporterRuns()); ++tries) {
        for (const QFileInfo& f :
             QDir(temp.path()).entryInfoList({u"zemko-read-*"_s}, QDir::Dirs)) {
            if (f.absoluteFilePath().startsWith(folder) &&
                QFileInfo::exists(QDir(f.absoluteFilePath()).filePath(u"owner.lock"_s)))
                lock = QDir(f.absoluteFilePath()).filePath(u"owner.lock"_s);
        }
        if (lock.isEmpty() || !exporterRuns())
            usleep(10000);
    }
    ASSERT_FALSE(lock.isEmpty()) << "the reader never made its folder";
    ASSERT_TRUE(exporterRuns()) << "the reader never started its export program";
    ::kill(reader, SIGKILL);
    int status = 0;
    waitpid(reader, &status, 0);
    const QString left = QFileInfo(lock).absolutePath();
    EXPECT_TRUE(QFileInfo::exists(left)) << "a kill leaves the folder behind";
    // ...but no reader running on into it: the export program goes with the killed process.
    QFile started(exporterPid);
    ASSERT_TRUE(started.open(QIODevice::ReadOnly));
    const pid_t exporter = started.readAll().trimmed().toInt();
    ASSERT_GT(exporter, 0);
    bool gone = false;
    for (int tries = 0; tries < 500 && !gone; ++tries) {
        gone = (::kill(exporter, 0) == -1 && errno == ESRCH) || isZombie(exporter);
        if (!gone)
            usleep(10000);
    }
    EXPECT_TRUE(gone) << "the export program still runs after its reader was killed";

    // The next read first removes it, and leaves nothing of its own.
    const Database db = openAccess(nwind);
    EXPECT_FALSE(QFileInfo::exists(left));
    EXPECT_TRUE(QDir(temp.path()).entryList({u"zemko-read-*"_s}, QDir::Dirs).isEmpty());
    if (previousTemp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", previousTemp);
}

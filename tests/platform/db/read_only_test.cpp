// A read-only connection (a lookup's, a linked master of another program) changes nothing of its
// file: not the file's bytes, not its modification time, not the logs beside it, whatever the
// file's mode and whoever runs the program, root included. It reads a write-ahead log that a
// killed program left and leaves it there, as SQLite's own read-only open does. A read it cannot
// do without writing (a change that a killed program left unfinished), or that another program's
// change of the file meets, says so, never that the file is read-only or damaged.
//
// The killed writers and the ordinary user are this test program run again as a child: the
// writers store through SQLite's C interface alone; the ordinary user reads as user nobody when
// the tests run as root.
#include "platform/db/database.h"
#include "platform/db/sqlite_logs.h"
#include "tests/platform/db/child_talk.h"
#include "tests/support/failure_of.h"
#include "tests/support/file_locks.h"
#include "tests/support/ordinary_user.h"
#include "tests/support/print_qstring.h"
#include "tests/support/temp_dir.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace zemko;
using namespace zemko::db;
using zemko::test::failureOf;
using namespace Qt::Literals::StringLiterals;
using test::changedWhileRead;
using test::say;
using test::startOrdinaryUser;
using test::toldToGoOn;

namespace {

constexpr char WriterVariable[] = "ZEMKO_KILLED_WRITER_DB";
constexpr char ReaderVariable[] = "ZEMKO_ORDINARY_READER_DB";

// What can be seen of a file from outside: whether it is there, its bytes, its modification time
// to the nanosecond.
struct FileState {
    bool exists = false;
    QByteArray digest;
    qint64 seconds = 0;
    long nanoseconds = 0;
    bool operator==(const FileState&) const = default;
};

FileState stateOf(const QString& path) {
    FileState state;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return state;
    state.exists = true;
    state.seconds = st.st_mtim.tv_sec;
    state.nanoseconds = st.st_mtim.tv_nsec;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        state.digest = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex();
    return state;
}

void PrintTo(const FileState& state, std::ostream* out) {
    if (!state.exists)
        *out << "absent";
    else
        *out << state.digest.constData() << " at " << state.seconds << "." << state.nanoseconds;
}

// The database file and the write-ahead log beside it, where there is one.
std::map<QString, FileState> fileAndLogOf(const QString& path) {
    std::map<QString, FileState> states{{path, stateOf(path)}};
    if (const FileState log = stateOf(path + u"-wal"_s); log.exists)
        states[path + u"-wal"_s] = log;
    return states;
}

// The same files as `before` names, as they are now.
std::map<QString, FileState> nowOf(const std::map<QString, FileState>& before) {
    std::map<QString, FileState> now;
    for (const auto& [path, state] : before)
        now[path] = stateOf(path);
    return now;
}

QProcess* startSelf(const QString& filter, const char* variable, const QString& path) {
    auto* child = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(variable), path);
    child->setProcessEnvironment(env);
    child->setProcessChannelMode(QProcess::SeparateChannels);
    child->setProgram(QFileInfo(u"/proc/self/exe"_s).canonicalFilePath());
    child->setArguments({u"--gtest_filter="_s + filter});
    return child;
}

// A database in write-ahead-log mode holding the row 1.
void makeDatabase(const QString& path) {
    Database made = Database::create(path);
    made.executeScript(u"CREATE TABLE t (id INTEGER); INSERT INTO t VALUES (1);"_s);
}

// Another program stores the row 2 into the log and is killed before it writes the log into the
// file: the log stays, with its shared-memory index.
void storeAndBeKilled(const QString& path) {
    std::unique_ptr<QProcess> writer(startSelf(u"KilledWriter.*"_s, WriterVariable, path));
    writer->start();
    ASSERT_TRUE(writer->waitForFinished(30000));
    ASSERT_EQ(writer->exitStatus(), QProcess::CrashExit)
        << writer->readAllStandardOutput().toStdString();
    ASSERT_EQ(test::filesBesideDatabase(path), (QStringList{u"t.db-wal"_s, u"t.db-shm"_s}));
}

QList<int> idsThrough(Database& db) {
    QList<int> ids;
    Query q = db.query(u"SELECT id FROM t ORDER BY id"_s);
    while (q.next())
        ids << static_cast<int>(q.value(0).toInt());
    return ids;
}

// SQLite's own read-only open, read and close: what the file and its logs must look like after.
QList<int> idsThroughPlainSqlite(const QString& path) {
    QList<int> ids;
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(h, "SELECT id FROM t ORDER BY id", -1, &stmt, nullptr) == SQLITE_OK)
            while (sqlite3_step(stmt) == SQLITE_ROW)
                ids << sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(h);
    return ids;
}

} // namespace

// The killed writer of the tests below; skipped when run on its own.
TEST(KilledWriter, StoresIntoTheLogAndIsKilled) {
    const QByteArray path = qgetenv(WriterVariable);
    if (path.isEmpty())
        GTEST_SKIP() << "run only as the other program of the read-only tests";
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.constData(), &h, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(h, "PRAGMA wal_autocheckpoint = 0; INSERT INTO t VALUES (2);", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    ::kill(::getpid(), SIGKILL);
}

// The file and its log stay as they were, with the file's mode 0644 or 0444 and the program run as
// root or not; what stays beside the file is what SQLite's own read-only open leaves. Also when
// the connection is asked to write the log into the file, which only a connection that can write
// may do.
TEST(ReadOnlyConnection, ChangesNothingOfItsFileOrTheLogsBesideIt) {
    const struct {
        const char* name;
        QFile::Permissions mode;
        bool killedWritersLog;
        bool askedToCheckpoint;
    } cases[] = {
        {"0644, a killed writer's log",
         QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther, true, false},
        {"0444, a killed writer's log", QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther,
         true, false},
        {"0644, a killed writer's log, asked to checkpoint",
         QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther, true, true},
        {"0444, no log", QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const QString ours = dir.file(u"ours/t.db"_s);
        const QString plain = dir.file(u"plain/t.db"_s);
        ASSERT_TRUE(QDir().mkpath(dir.file(u"ours"_s)) && QDir().mkpath(dir.file(u"plain"_s)));
        for (const QString& path : {ours, plain}) {
            makeDatabase(path);
            if (c.killedWritersLog)
                storeAndBeKilled(path);
            if (::testing::Test::HasFatalFailure())
                return;
            ASSERT_TRUE(QFile::setPermissions(path, c.mode));
        }
        const QList<int> expected = c.killedWritersLog ? QList<int>{1, 2} : QList<int>{1};
        const std::map<QString, FileState> before = fileAndLogOf(ours);
        const std::map<QString, FileState> plainBefore = fileAndLogOf(plain);
        // Time enough for a write to show in the modification time.
        ::usleep(20000);

        Database reader = Database::openReadOnly(ours);
        EXPECT_EQ(idsThrough(reader), expected);
        if (c.askedToCheckpoint) {
            // Refused or not, it writes nothing: what is checked is the file afterwards.
            (void)sqlite3_wal_checkpoint_v2(reader.handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                            nullptr, nullptr);
        }
        reader.close();
        EXPECT_EQ(idsThroughPlainSqlite(plain), expected);

        EXPECT_EQ(nowOf(before), before);
        EXPECT_EQ(nowOf(plainBefore), plainBefore) << "SQLite's own read-only open changed them";
        for (const QString& left : test::filesBesideDatabase(ours))
            EXPECT_TRUE(test::filesBesideDatabase(plain).contains(left))
                << left.toStdString() << " is left where SQLite's own open leaves none";
        // The log is still there for the next connection that writes.
        Database next = Database::open(ours);
        EXPECT_EQ(idsThrough(next), expected);
    }
}

// The ordinary user of the next test: reads the file it is given and says what it read, or why it
// could not; skipped when run on its own.
TEST(OrdinaryUserReader, ReadsAndSays) {
    const QString path = qEnvironmentVariable(ReaderVariable);
    if (path.isEmpty())
        GTEST_SKIP() << "run only as the ordinary user of ReadOnlyConnection";
    QString said;
    try {
        Database reader = Database::openReadOnly(path);
        QStringList ids;
        for (const int id : idsThrough(reader))
            ids << QString::number(id);
        said = u"read "_s + ids.join(u',');
    } catch (const db::Error& e) {
        said = u"refused "_s + e.message();
    }
    std::printf("%s\n", said.toUtf8().constData());
    std::fflush(stdout);
}

// Another user's file in write-ahead-log mode, in a folder this user cannot write (a linked master
// of another program): with no log it is read as it is; with the log a killed writer left, it is
// read with the log's rows; with a log but no index, which SQLite would have to make there, it is
// refused with the true reason. The file and its folder stay as they were.
TEST(ReadOnlyConnection, ReadsAFileInAFolderTheUserCannotWrite) {
    if (const QString why = test::whyNoOrdinaryUserChild(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    const struct {
        const char* name;
        QString folderName;
        bool killedWritersLog;
        bool indexRemoved;
        QString said; // "refused " then the reason, after the path
    } cases[] = {
        {"no log", u"other"_s, false, false, u"read 1"_s},
        // Read by a name SQLite is given as a URI.
        {"no log, a folder named with a URI's signs", u"他社 ?#%20"_s, false, false, u"read 1"_s},
        {"a killed writer's log", u"other"_s, true, false, u"read 1,2"_s},
        {"a killed writer's log without its index", u"other"_s, true, true,
         u"refused : このファイルを読むには、ファイルのあるフォルダー（%1）に書き込める必要があり"
         u"ますが、このユーザーは書き込めません。このフォルダーに書き込めるユーザー（所有者か管理者"
         u"）"
         u"に、このファイルを一度開いて閉じてもらうか、このユーザーが書き込めるようにしてもらって"
         u"から、もう一度お試しください。"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const QString folder = dir.file(c.folderName);
        const QString path = folder + u"/t.db"_s;
        ASSERT_TRUE(QDir().mkpath(folder));
        makeDatabase(path);
        if (c.killedWritersLog)
            storeAndBeKilled(path);
        if (::testing::Test::HasFatalFailure())
            return;
        if (c.indexRemoved) {
            ASSERT_TRUE(QFile::remove(path + u"-shm"_s));
        }
        // The ordinary user passes through the test's folder and may read, not write, the other.
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
        const QStringList filesBefore = QDir(folder).entryList(QDir::Files);
        const std::map<QString, FileState> before = fileAndLogOf(path);
        ::usleep(20000);

        std::unique_ptr<QProcess> reader(
            startSelf(u"OrdinaryUserReader.*"_s, ReaderVariable, path));
        reader->setProgram(test::thisProgramForOrdinaryUser());
        test::runAsOrdinaryUser(*reader);
        reader->start();
        ASSERT_TRUE(reader->waitForFinished(30000) &&
                    reader->exitStatus() == QProcess::NormalExit && reader->exitCode() == 0)
            << test::howTheChildEnded(*reader).toStdString();
        const QString said = QString::fromUtf8(reader->readAllStandardOutput())
                                 .split(u'\n')
                                 .filter(QRegularExpression(u"^(read|refused) "_s))
                                 .value(0);
        const QString expected = c.said.startsWith(u"refused"_s)
                                     ? u"refused "_s + path + c.said.mid(8).arg(folder)
                                     : c.said;
        EXPECT_EQ(said.toStdString(), expected.toStdString());
        EXPECT_FALSE(said.contains(u"読み取り専用"_s)) << "a read refused as a write";

        EXPECT_EQ(QDir(folder).entryList(QDir::Files), filesBefore);
        EXPECT_EQ(nowOf(before), before);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    }
}

// Another program holds the file alone (SQLite's exclusive locking mode): in write-ahead-log mode
// its log is beside the file without an index, which it keeps in its own memory; in
// rollback-journal mode it keeps the exclusive lock of its write, which a long change of an
// ordinary program holds too, until it ends. The ordinary user is told so within a few seconds,
// naming the program, never that the folder must be writable.
TEST(ReadOnlyConnection, SaysThatAnotherProgramHoldsTheFileAlone) {
    if (const QString why = test::whyNoOrdinaryUserChild(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    const struct {
        const char* journalMode;
        int withinMs;
        QString told; // after the program that holds the file
    } cases[] = {
        {"WAL", 4000,
         u"がこのファイルをほかのプログラムには読ませずに使っているため、読めません。そのプログラム"
         u"がこのファイルを閉じるか終了してから、もう一度お試しください。"_s},
        {"DELETE", 8000,
         u"がこのファイルを書き換えていて、その間はほかのプログラムには読ませないため、読めません。"
         u"その書き換えが終わるか、そのプログラムがこのファイルを閉じてから、もう一度お試しください。"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.journalMode);
        test::TempDir dir;
        const QString folder = dir.file(u"other"_s);
        const QString path = folder + u"/t.db"_s;
        ASSERT_TRUE(QDir().mkpath(folder));
        makeDatabase(path);
        Database::open(path).executeScript(u"PRAGMA journal_mode = "_s +
                                           QString::fromLatin1(c.journalMode));
        sqlite3* owner = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &owner,
                                  SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        const auto closeOwner = qScopeGuard([&] { sqlite3_close(owner); });
        ASSERT_EQ(sqlite3_exec(owner, "PRAGMA locking_mode = EXCLUSIVE; INSERT INTO t VALUES (2);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        ASSERT_FALSE(QFileInfo::exists(path + u"-shm"_s));
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);

        std::unique_ptr<QProcess> reader(
            startSelf(u"OrdinaryUserReader.*"_s, ReaderVariable, path));
        reader->setProgram(test::thisProgramForOrdinaryUser());
        test::runAsOrdinaryUser(*reader);
        QElapsedTimer waited;
        waited.start();
        reader->start();
        ASSERT_TRUE(reader->waitForFinished(30000) &&
                    reader->exitStatus() == QProcess::NormalExit && reader->exitCode() == 0)
            << test::howTheChildEnded(*reader).toStdString();
        EXPECT_LT(waited.elapsed(), c.withinMs);
        const QString said = QString::fromUtf8(reader->readAllStandardOutput())
                                 .split(u'\n')
                                 .filter(QRegularExpression(u"^(read|refused) "_s))
                                 .value(0);
        EXPECT_TRUE(said.startsWith(u"refused "_s + path + u": ほかのプログラム"_s) &&
                    said.endsWith(c.told))
            << said.toStdString();
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    }
}

namespace {

constexpr char PreparedReaderVariable[] = "ZEMKO_PREPARED_READER_DB";

} // namespace

// The ordinary user of the next test: prepares one statement, runs it, says what it gave, and once
// told to go on runs it again 20 times over two seconds, saying each result; skipped when run on
// its own.
TEST(PreparedReader, RunsOneStatementAgainAndSays) {
    const QString path = qEnvironmentVariable(PreparedReaderVariable);
    if (path.isEmpty())
        GTEST_SKIP() << "run only as the ordinary user of ReadOnlyConnection";
    const auto run = [](Statement& statement) -> QString {
        try {
            return u"gave "_s + statement.scalar().toString();
        } catch (const db::Error& e) {
            return u"refused "_s + e.message();
        }
    };
    try {
        Database reader = Database::openReadOnly(path);
        Statement highest = reader.prepare(u"SELECT max(id) FROM t"_s);
        say(u"first "_s + run(highest));
        if (!toldToGoOn())
            return;
        for (int i = 0; i < 20; ++i) {
            say(run(highest));
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    } catch (const db::Error& e) {
        say(u"first refused "_s + e.message());
    }
    say(u"done"_s);
}

// A statement prepared once follows the file as queries do: after the owner changed the file and
// closed it, each run gives the new state (or says that the file was changed), never the state of
// the first run, whatever the file's journal mode.
TEST(ReadOnlyConnection, APreparedStatementReadsTheFileAsItIsAtEachRun) {
    if (const QString why = test::whyNoOrdinaryUserChild(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    for (const char* journalMode : {"WAL", "DELETE"}) {
        SCOPED_TRACE(journalMode);
        test::TempDir dir;
        const QString folder = dir.file(u"other"_s);
        const QString path = folder + u"/t.db"_s;
        ASSERT_TRUE(QDir().mkpath(folder));
        makeDatabase(path);
        Database::open(path).executeScript(u"PRAGMA journal_mode = "_s +
                                           QString::fromLatin1(journalMode));
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
        QProcess reader;
        QString said = startOrdinaryUser(reader, u"PreparedReader.*"_s, PreparedReaderVariable,
                                         path, u"first gave 1"_s);
        ASSERT_TRUE(said.contains(u"first gave 1\n"_s))
            << said.toStdString() << test::howTheChildEnded(reader).toStdString();

        sqlite3* owner = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &owner,
                                  SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(owner, "UPDATE t SET id = 7", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(owner);
        ASSERT_TRUE(test::filesBesideDatabase(path).isEmpty());

        reader.write("go\n");
        ASSERT_TRUE(reader.waitForFinished(30000) && reader.exitStatus() == QProcess::NormalExit &&
                    reader.exitCode() == 0)
            << test::howTheChildEnded(reader).toStdString();
        said += QString::fromUtf8(reader.readAllStandardOutput());
        const QStringList runs =
            said.split(u'\n').filter(QRegularExpression(u"^(gave|refused) "_s));
        EXPECT_EQ(runs.size(), 20) << said.toStdString();
        EXPECT_TRUE(runs.contains(u"gave 7"_s)) << said.toStdString();
        for (const QString& run : runs)
            EXPECT_TRUE(run == u"gave 7"_s || run == u"refused "_s + changedWhileRead(path))
                << run.toStdString();
    }
}

namespace {

constexpr char UnfinishedChangeVariable[] = "ZEMKO_UNFINISHED_CHANGE_DB";
constexpr char RepeatedReaderVariable[] = "ZEMKO_REPEATED_READER_DB";
constexpr char SteppedReaderVariable[] = "ZEMKO_STEPPED_READER_DB";
constexpr char SteppedReadVariable[] = "ZEMKO_STEPPED_READ";

// Rows enough to fill more than SQLite's page cache of a connection (2 MB), so that reading them
// all reads the file itself again.
constexpr int RowCount = 2000;
constexpr int NameLength = 1500;

QList<int> allIds() {
    QList<int> ids;
    for (int id = 1; id <= RowCount; ++id)
        ids << id;
    return ids;
}

// A database of RowCount rows of names NameLength long, in the given journal mode.
void makeFilledDatabase(const QString& path, const QString& journalMode) {
    Database made = Database::create(path);
    made.executeScript(u"PRAGMA journal_mode = "_s + journalMode +
                       u"; CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT);"
                       u"WITH RECURSIVE n(id) AS (SELECT 1 UNION ALL SELECT id + 1 FROM n "
                       u"WHERE id < "_s +
                       QString::number(RowCount) + u") INSERT INTO t SELECT id, printf('%.*c', "_s +
                       QString::number(NameLength) + u", 'a') FROM n;"_s);
}

// Another program changes every row in rollback-journal mode and is killed in the middle: with a
// page cache of two pages its change has reached the file itself, and what it overwrote waits in
// the journal.
void changeAndBeKilled(const QString& path) {
    const FileState before = stateOf(path);
    std::unique_ptr<QProcess> writer(
        startSelf(u"UnfinishedChange.*"_s, UnfinishedChangeVariable, path));
    writer->start();
    ASSERT_TRUE(writer->waitForFinished(30000));
    ASSERT_EQ(writer->exitStatus(), QProcess::CrashExit)
        << writer->readAllStandardOutput().toStdString();
    ASSERT_EQ(test::filesBesideDatabase(path), QStringList{u"t.db-journal"_s});
    ASSERT_NE(stateOf(path).digest, before.digest) << "the change did not reach the file";
}

// The notice of such a change of a file whose caller gave no way of its own to undo it.
QString unfinishedChange(const QString& journal) {
    return u"ほかのプログラムがこのファイルを変更している途中で止まりました。途中までの変更が「"_s +
           journal +
           u"」に残っていて、取り消されるまでこのファイルは読めません。このファイルとそのフォルダー"
           u"に書き込めるユーザーが、このファイルを書き換えるプログラム（このファイルを作った"
           u"プログラムなど）で一度開くと取り消され、読めるようになります。作り直せるファイルなら、"
           u"このファイルと「"_s +
           journal + u"」を削除してから作り直しても読めるようになります。"_s;
}

// A folder of another user in the test's folder, which this user may read and not write, holding
// t.db, a database in write-ahead-log mode with no log beside it. The ordinary user may pass
// through the test's folder.
QString fileInAFolderTheUserCannotWrite(const test::TempDir& dir) {
    const QString folder = dir.file(u"other"_s);
    const QString path = folder + u"/t.db"_s;
    if (!QDir().mkpath(folder))
        return {};
    makeFilledDatabase(path, u"WAL"_s);
    if (!test::filesBesideDatabase(path).isEmpty() ||
        ::chmod(QFile::encodeName(dir.path()).constData(), 0755) != 0 ||
        ::chmod(QFile::encodeName(folder).constData(), 0555) != 0)
        return {};
    return path;
}

} // namespace

// The killed writer of the next test; skipped when run on its own.
TEST(UnfinishedChange, ChangesEveryRowAndIsKilled) {
    const QByteArray path = qgetenv(UnfinishedChangeVariable);
    if (path.isEmpty())
        GTEST_SKIP() << "run only as the other program of the read-only tests";
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.constData(), &h, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(h,
                           "PRAGMA cache_size = 2; BEGIN; "
                           "UPDATE t SET name = upper(name);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    ::kill(::getpid(), SIGKILL);
}

// A change another program left unfinished must be undone before the file can be read, and a
// connection that only reads may not undo it: the read is refused with that reason, never as a
// write to a read-only file, whether the change is met at the open or at a later read, and nothing
// of the file or the journal changes. Opening the file once for writing undoes the change.
TEST(ReadOnlyConnection, SaysThatAnUnfinishedChangeWaitsToBeUndone) {
    const struct {
        const char* name;
        QFile::Permissions mode;
        bool leftWhileOpen;
    } cases[] = {
        {"0644", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther, false},
        {"0444", QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther, false},
        {"0644, left while the connection is open",
         QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const QString path = dir.file(u"t.db"_s);
        makeFilledDatabase(path, u"DELETE"_s);
        ASSERT_TRUE(QFile::setPermissions(path, c.mode));
        std::optional<Database> open;
        if (c.leftWhileOpen) {
            open = Database::openReadOnly(path);
            ASSERT_EQ(idsThrough(*open), allIds());
        }
        changeAndBeKilled(path);
        if (::testing::Test::HasFatalFailure())
            return;
        const QString journal = rollbackJournalOf(QFileInfo(path).canonicalFilePath());
        const std::map<QString, FileState> before{{path, stateOf(path)},
                                                  {journal, stateOf(journal)}};
        ::usleep(20000);

        const QString failure = failureOf([&] {
            Database reader = open ? *open : Database::openReadOnly(path);
            idsThrough(reader);
        });
        const QString where = open ? QString() : path + u": "_s;
        EXPECT_EQ(failure.toStdString(), QString(where + unfinishedChange(journal)).toStdString());
        open.reset();
        EXPECT_EQ(nowOf(before), before);

        Database writer = Database::open(path);
        EXPECT_EQ(idsThrough(writer), allIds());
        EXPECT_EQ(writer.scalar(u"SELECT count(*) FROM t WHERE name = lower(name)"_s).toInt(),
                  RowCount)
            << "the change was not undone";
        EXPECT_FALSE(QFileInfo::exists(journal));
    }
}

// The ordinary user of the next test: opens the file and reads it in steps, as told: the rows of
// a statement begun, and some handed out, before another program changed the file; skipped when
// run on its own.
TEST(SteppedReader, ReadsInStepsAndSays) {
    const QString path = qEnvironmentVariable(SteppedReaderVariable);
    if (path.isEmpty())
        GTEST_SKIP() << "run only as the ordinary user of ReadOnlyConnection";
    const bool walk = qEnvironmentVariable(SteppedReadVariable) == u"walk"_s;
    QStringList gave;
    try {
        Database reader = Database::openReadOnly(path);
        // The first rows, as a search shows them, into the connection's page cache.
        reader.scalar(u"SELECT name FROM t WHERE id = 1"_s);
        Query q =
            reader.query(walk ? u"SELECT id FROM t ORDER BY id"_s : u"SELECT count(*) FROM t"_s);
        if (walk && q.next())
            gave << q.value(0).toString();
        say(u"ready"_s);
        if (!toldToGoOn())
            return;
        while (q.next())
            gave << q.value(0).toString();
        say(u"gave "_s + gave.join(u','));
        say(u"ended"_s);
    } catch (const db::Error& e) {
        say(u"gave "_s + gave.join(u','));
        say(u"refused "_s + e.message());
    }
}

// Another user's file in write-ahead-log mode with no log, in a folder this user cannot write,
// is read as it is, taking no lock (see ReadsAFileInAFolderTheUserCannotWrite), so that nothing
// stops its owner from rewriting it under the open connection. A statement that the change meets
// before it handed out a row reads the file again, afresh; one that handed out rows says that the
// file was being changed and hands out none again. Only a file that also fails to be read afresh,
// with no program changing it, is said to be damaged.
TEST(ReadOnlyConnection, ReadsAgainAFileChangedUnderAStatement) {
    if (const QString why = test::whyNoOrdinaryUserChild(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    const struct {
        const char* name;
        const char* read;
        bool damaged; // pages in the middle of the table overwritten before the reader starts
        bool shrunk;  // by its owner, to ten rows, once the reader's statement has begun
        QString gave; // empty: the rows handed out before the change, in their order, once each
        QString end;  // "refused " and the reason, or "ended"
    } cases[] = {
        {"a statement begun before the change", "count", false, true, u"gave 10"_s, u"ended"_s},
        {"rows handed out before the change", "walk", false, true, {}, u"refused %1"_s},
        {"a damaged file no program changes", "count", true, false, u"gave "_s,
         u"refused データベースが壊れています。（database disk image is malformed）"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const QString path = fileInAFolderTheUserCannotWrite(dir);
        ASSERT_FALSE(path.isEmpty());
        if (c.damaged) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            for (int page = 100; page < 110; ++page) {
                file.seek(qint64(page) * 4096);
                file.write(QByteArray(4096, '\x5a'));
            }
        }
        QProcess reader;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(SteppedReadVariable), QString::fromLatin1(c.read));
        reader.setProcessEnvironment(env);
        QString said = startOrdinaryUser(reader, u"SteppedReader.*"_s, SteppedReaderVariable, path,
                                         u"ready"_s);
        ASSERT_TRUE(said.contains(u"ready\n"_s)) << test::howTheChildEnded(reader).toStdString();
        if (c.shrunk) {
            Database owner = Database::open(path);
            owner.executeScript(u"DELETE FROM t WHERE id > 10; VACUUM;"_s);
            owner.close();
            ASSERT_EQ(test::filesBesideDatabase(path), QStringList());
            ASSERT_LT(QFileInfo(path).size(), 20 * 4096) << "the file did not shrink";
        }
        reader.write("go\n");
        ASSERT_TRUE(reader.waitForFinished(30000) && reader.exitStatus() == QProcess::NormalExit &&
                    reader.exitCode() == 0)
            << test::howTheChildEnded(reader).toStdString();
        said += QString::fromUtf8(reader.readAllStandardOutput());
        const QStringList lines =
            said.split(u'\n').filter(QRegularExpression(u"^(gave|ended|refused)"_s));
        ASSERT_EQ(lines.size(), 2) << said.toStdString();
        if (c.gave.isEmpty()) {
            QList<int> gave;
            for (const QString& id : lines[0].mid(5).split(u',', Qt::SkipEmptyParts))
                gave << id.toInt();
            EXPECT_FALSE(gave.isEmpty());
            EXPECT_EQ(gave, allIds().first(gave.size()));
        } else {
            EXPECT_EQ(lines[0].toStdString(), c.gave.toStdString());
        }
        EXPECT_EQ(lines[1].toStdString(),
                  QString(c.end).replace(u"%1"_s, changedWhileRead(path)).toStdString());
        ASSERT_EQ(::chmod(QFile::encodeName(QFileInfo(path).path()).constData(), 0755), 0);
    }
}

// The ordinary user of the next test: opens the file, says so, and once told to go on, reads it
// again and again and says what each read gave; skipped when run on its own.
TEST(RepeatedReader, ReadsAgainAndAgainAndSays) {
    const QString path = qEnvironmentVariable(RepeatedReaderVariable);
    if (path.isEmpty())
        GTEST_SKIP() << "run only as the ordinary user of ReadOnlyConnection";
    std::optional<Database> reader;
    try {
        reader = Database::openReadOnly(path);
    } catch (const db::Error& e) {
        say(u"refused "_s + e.message());
        return;
    }
    say(u"opened"_s);
    if (!toldToGoOn())
        return;
    QElapsedTimer reading;
    reading.start();
    while (reading.elapsed() < 2500) {
        // A walk over the rows, and a single value.
        const std::pair<const char*, std::function<bool()>> reads[] = {
            {"rows",
             [&] {
                 return idsThrough(*reader) == allIds();
             }},
            {"count",
             [&] {
                 return reader->scalar(u"SELECT count(*) FROM t WHERE name <> ''"_s).toInt() ==
                        RowCount;
             }},
            // Opened afresh, while the owner's log comes and goes.
            {"open",
             [&] {
                 Database fresh = Database::openReadOnly(path);
                 return fresh.scalar(u"SELECT count(*) FROM t"_s).toInt() == RowCount;
             }},
        };
        for (const auto& [name, read] : reads) {
            try {
                say(read() ? u"read"_s : u"wrong "_s + QString::fromLatin1(name));
            } catch (const db::Error& e) {
                say(u"refused "_s + e.message());
            }
        }
    }
}

// The same, while the owner rewrites the file again and again for a few seconds: each read, and
// each open, gives the rows, or says that the file was being changed, and none says that the file
// is damaged or that its folder must be written.
TEST(ReadOnlyConnection, ReadsAFileItsOwnerRewritesAgainAndAgain) {
    if (const QString why = test::whyNoOrdinaryUserChild(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    test::TempDir dir;
    const QString path = fileInAFolderTheUserCannotWrite(dir);
    ASSERT_FALSE(path.isEmpty());
    QProcess reader;
    QString said =
        startOrdinaryUser(reader, u"RepeatedReader.*"_s, RepeatedReaderVariable, path, u"opened"_s);
    ASSERT_TRUE(said.contains(u"opened\n"_s)) << test::howTheChildEnded(reader).toStdString();

    // The owner (this process, which may write the folder) rewrites every row, each time with a
    // new length so that rows move between pages, and writes the log into the file, until the
    // reader is done; every other round it opens the file for that round alone, so that its log
    // is made and removed under the reader's opens.
    std::atomic<bool> done = false;
    std::thread owner([&] {
        sqlite3* h = nullptr;
        for (int round = 0; !done; ++round) {
            if (!h && sqlite3_open_v2(QFile::encodeName(path).constData(), &h,
                                      SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
                break;
            const QByteArray sql = "UPDATE t SET name = printf('%." +
                                   QByteArray::number(NameLength / 2 + round % 5 * NameLength / 4) +
                                   "c', 'x'); PRAGMA wal_checkpoint(TRUNCATE);";
            sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr);
            if (round % 2 == 1) {
                sqlite3_close(h);
                h = nullptr;
            }
        }
        sqlite3_close(h);
    });
    reader.write("go\n");
    const bool ended = reader.waitForFinished(60000);
    done = true;
    owner.join();
    ASSERT_TRUE(ended && reader.exitStatus() == QProcess::NormalExit && reader.exitCode() == 0)
        << test::howTheChildEnded(reader).toStdString();
    said += QString::fromUtf8(reader.readAllStandardOutput());

    std::map<QString, int> unexpected;
    bool anyRead = false;
    for (const QString& line :
         said.split(u'\n').filter(QRegularExpression(u"^(read|refused |wrong )"_s))) {
        anyRead = anyRead || line == u"read"_s;
        if (line != u"read"_s && line != u"refused "_s + changedWhileRead(path))
            ++unexpected[line];
    }
    EXPECT_TRUE(anyRead) << said.toStdString();
    for (const auto& [line, times] : unexpected)
        ADD_FAILURE() << times << " times: " << line.toStdString();
    ASSERT_EQ(::chmod(QFile::encodeName(QFileInfo(path).path()).constData(), 0755), 0);
}

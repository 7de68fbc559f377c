// Whatever else in the process opens and closes the database's files (Qt's file dialog naming
// each file's type, a plain read, any library), the database keeps its locks: another program
// that reads it meanwhile finds it in use and leaves the write-ahead log alone, and what is stored
// afterwards survives a kill.
//
// The holding program is this test program run again as a child, so that its locks are another
// process's locks, as they are for a backup tool or the sqlite3 shell.
#include "platform/db/database.h"
#include "platform/db/open_file_locks.h"
#include "tests/support/file_locks.h"
#include "tests/support/other_process.h"
#include "tests/support/print_qstring.h"
#include "tests/support/temp_dir.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMimeDatabase>
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <unistd.h>

using namespace zemko;
using namespace zemko::db;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr char DatabaseVariable[] = "ZEMKO_FOREIGN_CLOSE_DB";
constexpr char ActionVariable[] = "ZEMKO_FOREIGN_CLOSE_ACTION";

QString walOf(const QString& path) {
    return path + u"-wal"_s;
}
QString shmOf(const QString& path) {
    return path + u"-shm"_s;
}

void showFolderInFileDialog(const QString& folder) {
    QFileDialog dialog(nullptr, u"開く"_s, folder);
    // Qt's own dialog, as on a desktop without a platform dialog; the detail view names each
    // file's type.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.show();
    auto* model = dialog.findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    QTest::qWait(300);
    const QModelIndex root = model->index(folder);
    QElapsedTimer clock;
    clock.start();
    while (model->rowCount(root) < 3 && clock.elapsed() < 10000)
        QTest::qWait(50);
    ASSERT_GE(model->rowCount(root), 3) << "the dialog did not list the data folder";
    // Ask for each file's type as the dialog's type column does.
    for (int row = 0; row < model->rowCount(root); ++row)
        (void)model->data(model->index(row, 2, root)).toString();
    QTest::qWait(300);
    dialog.close();
}

void readWithQFile(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    EXPECT_FALSE(file.read(64).isEmpty());
    file.close();
}

// What else in the process reaches the files, by the names the parent passes.
const std::map<std::string, std::function<void(const QString&)>>& foreignActions() {
    static const std::map<std::string, std::function<void(const QString&)>> actions{
        {"mime-database",
         [](const QString& db) {
             (void)QMimeDatabase().mimeTypeForFile(db).name();
         }},
        {"mime-wal",
         [](const QString& db) {
             (void)QMimeDatabase().mimeTypeForFile(walOf(db)).name();
         }},
        {"mime-shm",
         [](const QString& db) {
             (void)QMimeDatabase().mimeTypeForFile(shmOf(db)).name();
         }},
        {"qfile-database",
         [](const QString& db) {
             readWithQFile(db);
         }},
        {"qfile-wal",
         [](const QString& db) {
             readWithQFile(walOf(db));
         }},
        {"qfile-shm",
         [](const QString& db) {
             readWithQFile(shmOf(db));
         }},
        {"file-dialog",
         [](const QString& db) {
             showFolderInFileDialog(QFileInfo(db).absolutePath());
         }},
    };
    return actions;
}

void say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

QProcess* startSelf(const QString& filter, const QProcessEnvironment& env) {
    auto* child = new QProcess;
    child->setProcessEnvironment(env);
    child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child->start(QFileInfo(u"/proc/self/exe"_s).canonicalFilePath(),
                 {u"--gtest_filter="_s + filter});
    return child;
}

} // namespace

// The holding program: stores, lets the named action reach the files, and stores again when told.
TEST(HoldingProgram, StoresAroundAForeignOpenAndClose) {
    const QString path = qEnvironmentVariable(DatabaseVariable);
    if (path.isEmpty())
        GTEST_SKIP() << "run only as the program of DatabaseKeepsItsLocks";
    const auto action = foreignActions().find(qEnvironmentVariable(ActionVariable).toStdString());
    ASSERT_NE(action, foreignActions().end());
    Database db = Database::open(path);
    db.insertRow(u"t"_s, {{u"id"_s, 1}});
    action->second(path);
    if (::testing::Test::HasFailure())
        return;
    say("ready");
    std::string go;
    std::getline(std::cin, go);
    db.insertRow(u"t"_s, {{u"id"_s, 2}});
    say("stored");
    std::getline(std::cin, go); // killed while it waits
}

// The other program: a plain SQLite read of the file, opened and closed, as a backup or a viewer.
TEST(ReadingProgram, OpensReadsAndCloses) {
    const QByteArray path = qgetenv(DatabaseVariable);
    if (path.isEmpty() || !qEnvironmentVariableIsEmpty(ActionVariable))
        GTEST_SKIP() << "run only as the other program of DatabaseKeepsItsLocks";
    EXPECT_EQ(test::readAndClose(QString::fromLocal8Bit(path), "SELECT count(*) FROM t"),
              SQLITE_OK);
}

class DatabaseKeepsItsLocks : public ::testing::TestWithParam<std::string> {};

TEST_P(DatabaseKeepsItsLocks, WhenSomethingElseOpensAndClosesItsFiles) {
    test::TempDir dir;
    const QString path = dir.file(u"ZemkoData2K.db"_s);
    {
        Database made = Database::create(path);
        made.executeScript(u"CREATE TABLE t (id INTEGER);"_s);
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(DatabaseVariable), path);
    env.insert(QString::fromLatin1(ActionVariable), QString::fromStdString(GetParam()));
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    std::unique_ptr<QProcess> holder(startSelf(u"HoldingProgram.*"_s, env));
    ASSERT_TRUE(holder->waitForStarted(10000));
    QByteArray seen;
    ASSERT_TRUE(test::waitForLine(*holder, "ready", seen)) << seen.toStdString();

    EXPECT_TRUE(test::lockedAgainstOthers(path)) << "the holder's lock on the database is gone";
    EXPECT_TRUE(test::lockedAgainstOthers(shmOf(path)))
        << "the holder's lock on the shared-memory file is gone";

    env.remove(QString::fromLatin1(ActionVariable));
    std::unique_ptr<QProcess> reader(startSelf(u"ReadingProgram.*"_s, env));
    ASSERT_TRUE(reader->waitForFinished(30000));
    ASSERT_EQ(reader->exitCode(), 0) << reader->readAllStandardOutput().toStdString();
    EXPECT_TRUE(QFile::exists(walOf(path)))
        << "the other program deleted the write-ahead log under the holder";

    holder->write("store\n");
    ASSERT_TRUE(test::waitForLine(*holder, "stored", seen)) << seen.toStdString();
    holder->kill();
    ASSERT_TRUE(holder->waitForFinished(10000));

    Database afresh = Database::open(path);
    EXPECT_EQ(afresh.scalar(u"SELECT count(*) FROM t"_s).toInt(), 2);
}

INSTANTIATE_TEST_SUITE_P(Actions, DatabaseKeepsItsLocks,
                         ::testing::Values("mime-database", "mime-wal", "mime-shm",
                                           "qfile-database", "qfile-wal", "qfile-shm",
                                           "file-dialog"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// Within the process, connections to one file share what they hold: a reader and a writer work
// side by side, a second writer waits its turn instead of being shut out for good, and the last
// one closed takes the log with it.
TEST(OpenFileDescriptionLocks, ConnectionsOfOneProcessWorkSideBySide) {
    test::TempDir dir;
    const QString path = dir.file(u"t.db"_s);
    Database writer = Database::create(path);
    writer.executeScript(u"CREATE TABLE t (id INTEGER);"_s);
    Database reader = Database::openReadOnly(path);
    Database second = Database::open(path);
    {
        Transaction tx(writer);
        writer.insertRow(u"t"_s, {{u"id"_s, 1}});
        Query reading = reader.query(u"SELECT count(*) FROM t"_s);
        ASSERT_TRUE(reading.next());
        EXPECT_EQ(reading.value(0).toInt(), 0); // the reader sees what was committed
        tx.commit();
    }
    second.insertRow(u"t"_s, {{u"id"_s, 2}});
    EXPECT_EQ(reader.scalar(u"SELECT count(*) FROM t"_s).toInt(), 2);

    reader.close();
    second.close();
    writer.close();
    EXPECT_FALSE(QFile::exists(walOf(path))) << "the last connection closed keeps its log";
}

namespace {

// The writer's store, or the reason it was refused.
QString storeRefused(Database& writer, int id) {
    try {
        writer.insertRow(u"t"_s, {{u"id"_s, id}});
        return {};
    } catch (const db::Error& e) {
        return e.message();
    }
}

} // namespace

// A file opened read-only first and read-write after (a lookup still open when a store comes)
// has one open file description all the same. The two connections read at once and the reader
// finishes first: had the writer a description of its own, the reader's lock would stay behind on
// the other one, in the writer's way until the reader read again or closed, and in write-ahead-log
// mode the writer closed last could not take the log and the shared memory with it. The reader
// closed last leaves them, as SQLite's own read-only connection does, for the next open to read.
TEST(OpenFileDescriptionLocks, AFileOpenedReadOnlyFirstHasOneDescriptionForItsWriterToo) {
    const struct {
        const char* name;
        const char16_t* journalMode;
        bool readerClosesLast;
        QStringList left; // beside the file once both are closed
    } cases[] = {
        {"rollback journal", u"DELETE", true, {}},
        {"write-ahead log, the writer closed last", u"WAL", false, {}},
        {"write-ahead log, the reader closed last", u"WAL", true, {u"t.db-wal"_s, u"t.db-shm"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const QString path = dir.file(u"t.db"_s);
        {
            Database made = Database::create(path);
            made.executeScript(u"PRAGMA journal_mode = "_s + QString::fromUtf16(c.journalMode) +
                               u"; CREATE TABLE t (id INTEGER); INSERT INTO t VALUES (1);"_s);
        }
        Database reader = Database::openReadOnly(path);
        Database writer = Database::open(path);
        {
            std::optional<Query> reading = reader.query(u"SELECT id FROM t"_s);
            ASSERT_TRUE(reading->next());
            Query writerReading = writer.query(u"SELECT id FROM t"_s);
            ASSERT_TRUE(writerReading.next());
            EXPECT_TRUE(test::lockedAgainstOthers(path)) << "another program sees no reader";
            reading.reset();
        }
        EXPECT_EQ(storeRefused(writer, 2), QString()) << "refused while nothing reads";
        EXPECT_EQ(storeRefused(writer, 3), QString()) << "refused again";
        EXPECT_EQ(reader.scalar(u"SELECT count(*) FROM t"_s).toInt(), 3);
        // The reader shares a description that can write, and still only reads.
        const QString readerRefused = storeRefused(reader, 4);
        EXPECT_TRUE(readerRefused.startsWith(u"書き込みできません（読み取り専用です）。"_s))
            << readerRefused.toStdString();

        (c.readerClosesLast ? writer : reader).close();
        (c.readerClosesLast ? reader : writer).close();
        EXPECT_EQ(zemko::test::filesBesideDatabase(path), c.left) << "beside the closed file";
        EXPECT_EQ(Database::open(path).scalar(u"SELECT count(*) FROM t"_s).toInt(), 3);
    }
}

namespace {

// A folder seen a second time through a read-only bind mount: its files can be read there and
// not written, whoever asks (root writes whatever the permissions say).
class ReadOnlyView {
public:
    ReadOnlyView(const QString& folder, const QString& view) : m_view(view) {
        m_mounted =
            QDir().mkpath(view) && QProcess::execute(u"mount"_s, {u"--bind"_s, folder, view}) == 0;
        m_readOnly =
            m_mounted && QProcess::execute(u"mount"_s, {u"-o"_s, u"remount,ro,bind"_s, view}) == 0;
    }
    ReadOnlyView(const ReadOnlyView&) = delete;
    ReadOnlyView& operator=(const ReadOnlyView&) = delete;
    ~ReadOnlyView() {
        if (m_mounted)
            QProcess::execute(u"umount"_s, {m_view});
    }
    bool made() const { return m_readOnly; }

private:
    QString m_view;
    bool m_mounted = false;
    bool m_readOnly = false;
};

} // namespace

// Where the file cannot be written (a read-only disk), a read-only description is the only one
// there can be. A read-write open after a read-only one then reads beside it, read-only, and a
// store is refused as read-only, never as in use; so too when the read-only connection reached the
// file by a path that cannot write and the other comes by one that can.
TEST(OpenFileDescriptionLocks, AFileOpenedFirstWhereItCannotBeWrittenIsSharedReadOnly) {
    const struct {
        const char* name;
        bool writerByWritablePath;
    } cases[] = {
        {"a read-only disk", false},
        {"a read-only path first, a writable one after", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const QString folder = dir.file(u"data"_s);
        ASSERT_TRUE(QDir().mkpath(folder));
        {
            Database made = Database::create(folder + u"/t.db"_s);
            made.executeScript(
                u"PRAGMA journal_mode = DELETE; CREATE TABLE t (id INTEGER); INSERT INTO t VALUES (1);"_s);
        }
        const QString view = dir.file(u"view"_s);
        const ReadOnlyView readOnly(folder, view);
        if (!readOnly.made())
            GTEST_SKIP() << "this machine cannot show a folder read-only (a bind mount, as root)";

        Database reader = Database::openReadOnly(view + u"/t.db"_s);
        Database writer = Database::open((c.writerByWritablePath ? folder : view) + u"/t.db"_s);
        EXPECT_EQ(sqlite3_db_readonly(writer.handle(), "main"), 1);
        {
            std::optional<Query> reading = reader.query(u"SELECT id FROM t"_s);
            ASSERT_TRUE(reading->next());
            Query writerReading = writer.query(u"SELECT id FROM t"_s);
            ASSERT_TRUE(writerReading.next());
            EXPECT_TRUE(test::lockedAgainstOthers(folder + u"/t.db"_s));
            reading.reset();
        }
        const QString refused = storeRefused(writer, 2);
        EXPECT_TRUE(refused.startsWith(u"書き込みできません（読み取り専用です）。"_s))
            << refused.toStdString();
        EXPECT_EQ(reader.scalar(u"SELECT count(*) FROM t"_s).toInt(), 1);
        writer.close();
        reader.close();
    }
}

// SQLite's fcntl, as this process replaced it, gives each command the argument the command
// takes: none, a number, or a lock, which becomes a lock of the open file description.
TEST(OpenFileDescriptionLocks, SqlitesFcntlGivesEachCommandItsOwnArgument) {
    test::TempDir dir;
    const QString path = dir.file(u"t.db"_s);
    Database::create(path).close(); // in place from the process's first open on
    if (!detail::locksAreKeptAcrossForeignCloses())
        GTEST_SKIP() << "this kernel has no open-file-description locks";
    sqlite3_vfs* posix = sqlite3_vfs_find("unix");
    ASSERT_NE(posix, nullptr);
    const auto sqliteFcntl =
        reinterpret_cast<int (*)(int, int, ...)>(posix->xGetSystemCall(posix, "fcntl"));
    ASSERT_NE(sqliteFcntl, nullptr);
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);

    EXPECT_EQ(sqliteFcntl(fd, F_GETFD), FD_CLOEXEC);
    EXPECT_EQ(sqliteFcntl(fd, F_SETFD, 0), 0);
    EXPECT_EQ(sqliteFcntl(fd, F_GETFD), 0);
    EXPECT_EQ(sqliteFcntl(fd, F_GETFL) & O_ACCMODE, O_RDWR);
    const int duplicate = sqliteFcntl(fd, F_DUPFD_CLOEXEC, 100);
    EXPECT_GE(duplicate, 100);
    EXPECT_EQ(::fcntl(duplicate, F_GETFD), FD_CLOEXEC);
    ::close(duplicate);

    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 1;
    lock.l_pid = ::getpid(); // as for a process's lock; a description's names no process
    EXPECT_EQ(sqliteFcntl(fd, F_SETLK, &lock), 0) << std::strerror(errno);
    ::close(::open(name.constData(), O_RDONLY | O_CLOEXEC));
    EXPECT_TRUE(test::lockedAgainstOthers(path)) << "a close elsewhere released the lock";
    ::close(fd);
    EXPECT_FALSE(test::lockedAgainstOthers(path));
}

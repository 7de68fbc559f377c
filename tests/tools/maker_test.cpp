// The maker makes what is missing and never touches a database that exists.
#include "lookups/yubin/postal_dictionary.h"
#include "platform/db/database.h"
#include "platform/db/sqlite_logs.h"
#include "tests/support/file_locks.h"
#include "tests/support/ordinary_user.h"
#include "tests/support/print_qstring.h"
#include "tests/support/temp_dir.h"
#include "tools/delivered_databases.h"
#include "tools/ken_all.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sqlite3.h>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace Qt::Literals::StringLiterals;

using namespace zemko;

namespace {

QString name(const char16_t* fileName) {
    return QString::fromUtf16(fileName);
}

QByteArray digest(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QStringList leftovers(const QString& dir) {
    return QDir(dir).entryList(QDir::Files | QDir::Hidden).filter(u".making-"_s);
}

QStringList filesIn(const QString& dir) {
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// How one file is opened while it is watched. The kernel reports the close of a descriptor that
// was opened for writing even when nothing was written, so this sees what permissions cannot
// show to root, for whom a write-protected file opens for writing all the same.
class FileWatch {
public:
    struct Seen {
        int opened = 0;
        int read = 0;
        int closedAfterOpeningForWriting = 0;
        int written = 0;
    };

    explicit FileWatch(const QString& path) : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (m_fd < 0 || inotify_add_watch(m_fd, QFile::encodeName(path).constData(),
                                          IN_OPEN | IN_ACCESS | IN_CLOSE_WRITE | IN_MODIFY) < 0)
            m_error = QString::fromLocal8Bit(std::strerror(errno));
    }
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;
    ~FileWatch() {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    // Empty when the file is watched; else why not.
    QString error() const { return m_error; }

    // What happened to the file since the last call.
    Seen seen() {
        Seen seen;
        alignas(inotify_event) char buffer[4096];
        ssize_t n;
        while ((n = ::read(m_fd, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < n;) {
                inotify_event event;
                std::memcpy(&event, buffer + at, sizeof event);
                seen.opened += (event.mask & IN_OPEN) != 0;
                seen.read += (event.mask & IN_ACCESS) != 0;
                seen.closedAfterOpeningForWriting += (event.mask & IN_CLOSE_WRITE) != 0;
                seen.written += (event.mask & IN_MODIFY) != 0;
                at += static_cast<ssize_t>(sizeof event + event.len);
            }
        }
        return seen;
    }

private:
    int m_fd;
    QString m_error;
};

// How another process has the dictionary open.
constexpr char ReaderPathVariable[] = "ZEMKO_MAKER_READER_DB";
constexpr char ReaderWayVariable[] = "ZEMKO_MAKER_READER_WAY";
constexpr char ReaderStampVariable[] = "ZEMKO_MAKER_READER_STAMP";
constexpr char ReaderReadyVariable[] = "ZEMKO_MAKER_READER_READY_FD";

// Another process that has the dictionary open, in the middle of a transaction, until it is
// killed: so that its locks are another process's, as they are for the postal lookup of a running
// program or for another program's look. The ways (see DictionaryReader below):
//   "lookup"          the running program's postal lookup, through its own database layer;
//   "viewer"          another program's read-only look (SQLite alone, its ordinary locks);
//   "log-writer"      another program that wrote `stamp` as the cleaning version into the log;
//   "journal-writer"  another program writing in a rollback journal, its change not committed.
class Reader {
public:
    Reader(const QString& path, const char* way, int stamp = 0) {
        int ready[2];
        if (::pipe(ready) != 0) {
            m_failure = u"pipe: "_s + QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        ::fcntl(ready[0], F_SETFD, FD_CLOEXEC);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            env.emplace_back(*e);
        env.push_back(std::string(ReaderPathVariable) + '=' +
                      QFile::encodeName(path).toStdString());
        env.push_back(std::string(ReaderWayVariable) + '=' + way);
        env.push_back(std::string(ReaderStampVariable) + '=' + std::to_string(stamp));
        env.push_back(std::string(ReaderReadyVariable) + '=' + std::to_string(ready[1]));
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string program = "/proc/self/exe";
        std::string filter = "--gtest_filter=DictionaryReader.HoldsTheDictionaryUntilKilled";
        char* argv[] = {program.data(), filter.data(), nullptr};
        const int rc = ::posix_spawn(&m_pid, program.c_str(), nullptr, nullptr, argv, envp.data());
        ::close(ready[1]);
        if (rc != 0) {
            m_pid = -1;
            m_failure = u"posix_spawn: "_s + QString::fromLocal8Bit(std::strerror(rc));
        } else {
            pollfd p{ready[0], POLLIN, 0};
            char c = 0;
            if (::poll(&p, 1, 60000) != 1 || ::read(ready[0], &c, 1) != 1)
                m_failure = u"the reader ("_s + QString::fromLatin1(way) +
                            u") never had the dictionary open"_s;
        }
        ::close(ready[0]);
    }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    ~Reader() { kill(); }

    // Empty when the reader has the dictionary open; else why not.
    QString failure() const { return m_failure; }

    // As a crash or kill -9 ends it: SQLite closes nothing, and what it had beside the file stays.
    void kill() {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    QString m_failure;
};

// Sets the cleaning version in the file itself; the connection, closing last, leaves nothing.
void stampFile(const QString& path, int stamp) {
    db::Database::open(path).executeScript(u"PRAGMA user_version = "_s + QString::number(stamp));
}

QString integrity(const QString& path) {
    return db::Database::open(path).scalar(u"PRAGMA integrity_check"_s).toString();
}

int stampOf(const QString& path) {
    return db::Database::open(path).scalar(u"PRAGMA user_version"_s).toInt();
}

// Puts the database into a journal mode; the connection, closing last, leaves nothing beside it.
void setJournalMode(const QString& path, const QString& mode) {
    db::Database::open(path).executeScript(u"PRAGMA journal_mode = "_s + mode);
}

// Puts the dictionary into write-ahead-log mode, as the builds before this one made it.
void asAnOlderBuildMadeIt(const QString& path) {
    setJournalMode(path, u"WAL"_s);
}

// Bytes 18 and 19 of a database's header, the file format's write and read versions: 1 and 1 in
// rollback-journal mode, 2 and 2 in write-ahead-log mode.
std::pair<int, int> formatVersions(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(18))
        return {};
    const QByteArray bytes = f.read(2);
    return bytes.size() == 2 ? std::pair<int, int>{bytes[0], bytes[1]} : std::pair<int, int>{};
}

unsigned permissionBits(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

void setPermissionBits(const QString& path, unsigned mode) {
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
}

// How a run of this test program as a child of the test ended.
struct ChildRun {
    bool finished = false; // false: still running after the time given, and killed
    int exitCode = -1;
    QString output;
};

// Starts this test program again, running only `test` (one that skips unless the environment
// says what to do), with `environment` added to this process's; as an ordinary user when
// `ordinaryUser` (test::runAsOrdinaryUser).
void startThisProgram(QProcess& child, const char* test, const QStringList& environment,
                      bool ordinaryUser = false) {
    child.setProgram(QFileInfo(u"/proc/self/exe"_s).symLinkTarget());
    child.setArguments({u"--gtest_filter="_s + QString::fromLatin1(test)});
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& variable : environment)
        env.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    if (ordinaryUser) {
        child.setProgram(test::thisProgramForOrdinaryUser());
        test::runAsOrdinaryUser(child);
    }
    child.start();
}

// Waits at most `timeoutMs` for a child startThisProgram started to end, and kills it after.
ChildRun waitForThisProgram(QProcess& child, int timeoutMs = 60000) {
    ChildRun run;
    run.finished = child.waitForFinished(timeoutMs);
    if (!run.finished) {
        child.kill();
        child.waitForFinished();
    }
    if (child.exitStatus() == QProcess::NormalExit)
        run.exitCode = child.exitCode();
    run.output = QString::fromLocal8Bit(child.readAll());
    if (child.error() == QProcess::FailedToStart || run.exitCode != 0)
        run.output = test::howTheChildEnded(child) + u'\n' + run.output;
    return run;
}

// Runs this test program again as startThisProgram does, for at most `timeoutMs`.
ChildRun runThisProgram(const char* test, const QStringList& environment, bool ordinaryUser = false,
                        int timeoutMs = 60000) {
    QProcess child;
    startThisProgram(child, test, environment, ordinaryUser);
    return waitForThisProgram(child, timeoutMs);
}

// What the child runs of this program are told.
constexpr char MakerDataVariable[] = "ZEMKO_MAKER_CHILD_DATA";
constexpr char MakerStartVariable[] = "ZEMKO_MAKER_CHILD_START_US";
constexpr char MakerWarmVariable[] = "ZEMKO_MAKER_CHILD_WARM";
constexpr char OrdinaryReaderVariable[] = "ZEMKO_MAKER_ORDINARY_READER_DB";

// What a maker child told to wait prints once it watches the folder.
constexpr char16_t MakerWatching[] = u"watching";

// A watch on a folder, for a child that is to start as another process first looks into it. It
// keeps asking rather than sleeping until the kernel wakes it, and is closed only when it is
// dropped (a close waits for the kernel): either takes longer than the moment a test is to meet.
class FolderWatch {
public:
    // Says when it watches.
    explicit FolderWatch(const QString& folder)
        : m_folder(folder), m_fd(inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {
        if (m_fd < 0 || inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_OPEN) < 0)
            std::printf("error: cannot watch %s: %s\n", folder.toLocal8Bit().constData(),
                        std::strerror(errno));
        std::printf("%s\n", QString::fromUtf16(MakerWatching).toLocal8Bit().constData());
        std::fflush(stdout);
    }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;
    ~FolderWatch() {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    // Returns as soon as the folder itself is opened (its files listed), or after ten seconds;
    // says when nobody opened it.
    void waitForALook() {
        alignas(inotify_event) char buffer[4096];
        QElapsedTimer waited;
        waited.start();
        while (m_fd >= 0 && !waited.hasExpired(10000)) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            for (ssize_t at = 0; at < n;) {
                inotify_event event;
                std::memcpy(&event, buffer + at, sizeof event);
                if (event.len == 0) // the folder, not a file in it
                    return;
                at += static_cast<ssize_t>(sizeof event + event.len);
            }
        }
        std::printf("error: nobody looked into %s\n", m_folder.toLocal8Bit().constData());
    }

private:
    QString m_folder;
    int m_fd;
};

// A build in a child process of its own (MakerProcess), on the folder `data`. With `startUs` of 0
// or more, it first runs a build on `warm`, a folder whose databases are all there, then starts
// its build `startUs` microseconds after another process (another build) first looks into
// `data`: the constructor returns once the child watches.
class MakerChild {
public:
    explicit MakerChild(const QString& data, int startUs = -1, const QString& warm = {}) {
        QStringList environment{QString::fromLatin1(MakerDataVariable) + u'=' + data};
        if (startUs >= 0)
            environment << QString::fromLatin1(MakerStartVariable) + u'=' + QString::number(startUs)
                        << QString::fromLatin1(MakerWarmVariable) + u'=' + warm;
        startThisProgram(m_process, "MakerProcess.MakesTheDatabasesOfTheFolderItIsTold",
                         environment);
        while (startUs >= 0 && !m_output.contains(QStringView(MakerWatching)) &&
               m_process.waitForReadyRead(30000))
            m_output += QString::fromLocal8Bit(m_process.readAll());
    }
    MakerChild(const MakerChild&) = delete;
    MakerChild& operator=(const MakerChild&) = delete;

    // How the child ended, with all it printed.
    ChildRun finish() {
        ChildRun run = waitForThisProgram(m_process);
        run.output = m_output + run.output;
        return run;
    }

private:
    QProcess m_process;
    QString m_output; // printed before finish()
};

} // namespace

// The reader process of the tests below: has the dictionary open the way it is told, tells the
// test so, and waits to be killed.
TEST(DictionaryReader, HoldsTheDictionaryUntilKilled) {
    const QByteArray path = qgetenv(ReaderPathVariable);
    if (path.isEmpty())
        GTEST_SKIP() << "run only as the reader of the DatabaseMaker tests";
    const QByteArray way = qgetenv(ReaderWayVariable);
    const int readyFd = qEnvironmentVariableIntValue(ReaderReadyVariable);
    const auto holdUntilKilled = [readyFd] {
        const char ready = 'r';
        if (::write(readyFd, &ready, 1) != 1)
            std::abort();
        for (;;)
            ::pause();
    };
    if (way == "lookup") {
        db::Database lookup = db::Database::open(QFile::decodeName(path));
        lookup.executeScript(u"BEGIN"_s);
        (void)lookup.scalar(u"SELECT count(*) FROM 郵便番号"_s);
        holdUntilKilled();
    }
    const QByteArray sql =
        way == "viewer"       ? "BEGIN; SELECT count(*) FROM 郵便番号;"
        : way == "log-writer" ? "PRAGMA user_version = " + qgetenv(ReaderStampVariable) +
                                    "; BEGIN; SELECT count(*) FROM 郵便番号;"
        : way == "journal-writer"
            ? "PRAGMA journal_mode = DELETE; BEGIN IMMEDIATE; PRAGMA user_version = 99;"
            : QByteArray();
    ASSERT_FALSE(sql.isEmpty()) << "no such way: " << way.constData();
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.constData(), &h,
                              way == "viewer" ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE,
                              nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(h);
    holdUntilKilled();
}

// The build's maker in a process of its own, so that a test can tell a maker that hangs: runs
// the maker on the folder it is told and prints its notes, or its error.
TEST(MakerProcess, MakesTheDatabasesOfTheFolderItIsTold) {
    const QString data = qEnvironmentVariable(MakerDataVariable);
    if (data.isEmpty())
        GTEST_SKIP() << "run only as the maker of the DatabaseMaker tests";
    // Told to start after another build: waits for its first look into the folder.
    std::optional<FolderWatch> watch;
    if (const QString startUs = qEnvironmentVariable(MakerStartVariable); !startUs.isEmpty()) {
        // A process's first build spends a millisecond or two setting itself up (the first use of
        // Qt's file lists and of SQLite), longer than the moment it is to meet: a build on a
        // folder whose databases are all there, which makes nothing, sets it up beforehand.
        if (const QString warm = qEnvironmentVariable(MakerWarmVariable); !warm.isEmpty()) {
            try {
                tools::makeDeliveredDatabases(warm, QString());
            } catch (const db::Error& e) {
                std::printf("error: %s\n", e.message().toLocal8Bit().constData());
            }
        }
        watch.emplace(data);
        watch->waitForALook();
        if (startUs.toInt() > 0)
            ::usleep(static_cast<useconds_t>(startUs.toInt()));
    }
    try {
        // What the maker says at once (that it waits) comes out at once.
        const auto say = [](const QString& text) {
            std::printf("note: %s\n", text.toLocal8Bit().constData());
            std::fflush(stdout);
        };
        const tools::MakeReport report = tools::makeDeliveredDatabases(data, QString(), say);
        for (const QString& note : report.notes)
            std::printf("note: %s\n", note.toLocal8Bit().constData());
        for (const QString& failure : report.failures)
            std::printf("error: %s\n", failure.toLocal8Bit().constData());
    } catch (const db::Error& e) {
        std::printf("error: %s\n", e.message().toLocal8Bit().constData());
    }
}

// A user of the program who may read the dictionary but not write it or its folder: looks a code
// up as the postal lookup does (the dictionary opened read-write, which SQLite makes read-only for
// a file it cannot write) and through a read-only connection.
TEST(OrdinaryUserReader, FindsACodeInTheDictionary) {
    const QString path = qEnvironmentVariable(OrdinaryReaderVariable);
    if (path.isEmpty())
        GTEST_SKIP() << "run only as the reader of the DatabaseMaker tests";
    std::printf("uid: %u\n", static_cast<unsigned>(::geteuid()));
    const struct {
        const char* name;
        db::Database (*open)(const QString&);
    } opens[] = {{"read-only, as the postal lookup opens it", &db::Database::openReadOnly},
                 {"for writing, which the file and its folder refuse", &db::Database::open}};
    for (const auto& open : opens) {
        SCOPED_TRACE(open.name);
        try {
            lookups::PostalDictionary dictionary(db::Database::openMemory(), open.open(path));
            const zemko::Outcome<lookups::CodeListing> found =
                dictionary.Seek郵便番号(u"8572427"_s);
            ASSERT_TRUE(found.ok()) << found.failure()->detail.toStdString();
            ASSERT_TRUE(found->preset.has_value());
            EXPECT_EQ(found->preset->town, u"大島町");
            // The lists of a prefecture's cities and a city's towns, kept in work tables that
            // the type-ahead then searches.
            const zemko::Outcome<lookups::NameListing> cities = dictionary.read市町村(u"長崎県"_s);
            ASSERT_TRUE(cities.ok()) << cities.failure()->detail.toStdString();
            EXPECT_EQ(cities->names, QStringList{u"西海市"_s});
            const zemko::Outcome<lookups::NameListing> towns =
                dictionary.read町名(u"長崎県"_s, u"西海市"_s);
            ASSERT_TRUE(towns.ok()) << towns.failure()->detail.toStdString();
            EXPECT_EQ(towns->names, QStringList{u"大島町"_s});
        } catch (const db::Error& e) {
            ADD_FAILURE() << e.message().toStdString();
        }
    }
}

TEST(DatabaseMaker, NeverReplacesAnExistingFile) {
    const char16_t* files[] = {tools::MainDatabaseName, tools::WorkDatabaseName,
                               tools::DictionaryDatabaseName};
    for (const char16_t* existing : files) {
        test::TempDir dir;
        // A user's database with data of its own.
        const QString userPath = dir.file(name(existing));
        {
            db::Database user = db::Database::create(userPath);
            user.executeScript(u"CREATE TABLE mine (x TEXT); INSERT INTO mine VALUES ('keep');"_s);
        }
        const QByteArray before = digest(userPath);

        const tools::MakeReport report = tools::makeDeliveredDatabases(dir.path(), QString());
        EXPECT_EQ(report.skipped, QStringList{userPath});
        EXPECT_EQ(report.made.size(), 2);
        EXPECT_TRUE(report.notes.join(u'\n').contains(userPath));
        EXPECT_EQ(digest(userPath), before);
        for (const char16_t* other : files)
            EXPECT_TRUE(QFile::exists(dir.file(name(other))));
        EXPECT_EQ(db::Database::open(userPath).scalar(u"SELECT x FROM mine"_s).toString(), u"keep");
    }
}

TEST(DatabaseMaker, SecondRunChangesNothing) {
    test::TempDir dir;
    const QString data = dir.file(u"data"_s); // the folder is made when missing
    const tools::MakeReport first = tools::makeDeliveredDatabases(data, QString());
    ASSERT_EQ(first.made.size(), 3);

    // The user stores something; a rebuild runs the maker again.
    const QString mainPath = QDir(data).filePath(name(tools::MainDatabaseName));
    db::Database::open(mainPath).insertRow(u"仕入先マスタ"_s, {{u"仕入先名"_s, u"山田商店"_s}});
    QByteArray before[3];
    for (int i = 0; i < 3; ++i)
        before[i] = digest(first.made[i]);

    const tools::MakeReport second = tools::makeDeliveredDatabases(data, QString());
    EXPECT_TRUE(second.made.isEmpty());
    EXPECT_EQ(second.skipped, first.made);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(digest(first.made[i]), before[i]) << first.made[i].toStdString();
    EXPECT_EQ(db::Database::open(mainPath).scalar(u"SELECT count(*) FROM 仕入先マスタ"_s).toInt(),
              1);
}

TEST(DatabaseMaker, WithoutAZipTheDictionaryHasItsTablesOnly) {
    test::TempDir dir;
    const tools::MakeReport report = tools::makeDeliveredDatabases(dir.path(), QString());
    EXPECT_EQ(report.made.size(), 3);
    EXPECT_EQ(report.postalRows, 0);
    EXPECT_TRUE(report.notes.join(u'\n').contains(u"without postal-code rows"))
        << report.notes.join(u'\n').toStdString();
    db::Database yubin = db::Database::open(dir.file(name(tools::DictionaryDatabaseName)));
    for (const QString& table : {u"郵便番号"_s, u"市町村名"_s, u"町名"_s})
        EXPECT_TRUE(yubin.hasTable(table)) << table.toStdString();
    EXPECT_EQ(yubin.scalar(u"SELECT count(*) FROM 郵便番号"_s).toInt(), 0);
    EXPECT_TRUE(leftovers(dir.path()).isEmpty());
}

// A named source that is not there stops the maker instead of making an empty dictionary; the
// other two databases are made, so a run with the zip in place makes only the dictionary.
TEST(DatabaseMaker, AMissingZipStopsWithoutADictionary) {
    test::TempDir dir;
    const QString zip = dir.file(u"nonexistent/ken_all.zip"_s);
    const QString data = dir.file(u"data"_s);
    try {
        tools::makeDeliveredDatabases(data, zip);
        ADD_FAILURE() << "a missing zip was accepted";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().contains(zip)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(u"ken_all.zip がありません")) << e.message().toStdString();
    }
    EXPECT_FALSE(QFile::exists(QDir(data).filePath(name(tools::DictionaryDatabaseName))));
    EXPECT_TRUE(leftovers(data).isEmpty()) << leftovers(data).join(u' ').toStdString();
}

TEST(DatabaseMaker, ABrokenZipFailsAndLeavesNoDictionaryBehind) {
    test::TempDir dir;
    const QString zip = dir.file(u"ken_all.zip"_s);
    writeFile(zip, "PK\x03\x04 this is not really a zip archive");
    const QString data = dir.file(u"data"_s);
    try {
        tools::makeDeliveredDatabases(data, zip);
        ADD_FAILURE() << "a broken zip was accepted";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().contains(zip)) << e.message().toStdString();
    }
    EXPECT_FALSE(QFile::exists(QDir(data).filePath(name(tools::DictionaryDatabaseName))));
    EXPECT_TRUE(leftovers(data).isEmpty()) << leftovers(data).join(u' ').toStdString();
    // The next run, with the zip fixed or gone, makes what is missing.
    const tools::MakeReport again = tools::makeDeliveredDatabases(data, QString());
    EXPECT_EQ(again.made.size(), 1);
}

// The main and work databases, which the program writes, keep readers and a store out of each
// other's way in write-ahead-log mode; the dictionary, which it only reads, is in rollback-journal
// mode, so that a reader makes nothing beside it.
TEST(DatabaseMaker, MadeDatabasesUseTheirJournalModes) {
    test::TempDir dir;
    tools::makeDeliveredDatabases(dir.path(), QString());
    const struct {
        const char16_t* file;
        const char16_t* mode;
        int formatVersion;
    } databases[] = {{tools::MainDatabaseName, u"wal", 2},
                     {tools::WorkDatabaseName, u"wal", 2},
                     {tools::DictionaryDatabaseName, u"delete", 1}};
    for (const auto& made : databases) {
        const QString path = dir.file(name(made.file));
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(formatVersions(path), std::pair(made.formatVersion, made.formatVersion));
        db::Database db = db::Database::open(path);
        EXPECT_EQ(db.scalar(u"PRAGMA journal_mode"_s).toString(), QString::fromUtf16(made.mode));
    }
}

// A dictionary an older build made keeps the town names of the cleaning it was made with, or is in
// write-ahead-log mode, in which every reader makes files beside it; the build makes it again,
// and only it: the user's main and work databases stay as they are. The new file has the old
// one's permission bits, a write-protected one among them.
TEST(DatabaseMaker, RemakesADictionaryOfAnotherCleaningOrMode) {
    const int current = tools::KenAllCleaningVersion;
    const struct {
        int stamp;
        bool writeAheadLog;
        unsigned mode;
    } cases[] = {
        {0, false, 0644},
        {current - 1, false, 0444},
        {current + 1, false, 0640},
        {current, true, 0444},
        {1, true, 0600},
    };
    for (const auto& c : cases) {
        const int stamp = c.stamp;
        SCOPED_TRACE(testing::Message() << "stamp " << stamp << (c.writeAheadLog ? ", wal" : "")
                                        << ", mode " << std::oct << c.mode);
        test::TempDir dir;
        const tools::MakeReport first = tools::makeDeliveredDatabases(dir.path(), QString());
        ASSERT_EQ(first.made.size(), 3);
        const QString yubinPath = dir.file(name(tools::DictionaryDatabaseName));
        EXPECT_EQ(db::Database::open(yubinPath).scalar(u"PRAGMA user_version"_s).toInt(),
                  tools::KenAllCleaningVersion);
        {
            db::Database old = db::Database::open(yubinPath);
            old.executeScript(u"PRAGMA user_version = "_s + QString::number(stamp));
            old.insertRow(u"郵便番号"_s, {{u"番号"_s, u"0030022"_s}, {u"町名漢字"_s, u"南郷通"_s}});
        }
        if (c.writeAheadLog)
            asAnOlderBuildMadeIt(yubinPath);
        setPermissionBits(yubinPath, c.mode);
        const QString mainPath = dir.file(name(tools::MainDatabaseName));
        const QString workPath = dir.file(name(tools::WorkDatabaseName));
        db::Database::open(mainPath).insertRow(u"仕入先マスタ"_s, {{u"仕入先名"_s, u"山田商店"_s}});
        const QByteArray mainBefore = digest(mainPath), workBefore = digest(workPath);
        const QByteArray yubinBefore = digest(yubinPath);

        // A source that cannot be read leaves the old dictionary in place.
        EXPECT_THROW(tools::makeDeliveredDatabases(dir.path(), dir.file(u"none/ken_all.zip"_s)),
                     db::Error);
        EXPECT_EQ(digest(yubinPath), yubinBefore);

        const tools::MakeReport again = tools::makeDeliveredDatabases(dir.path(), QString());
        EXPECT_EQ(again.made, QStringList{yubinPath});
        EXPECT_EQ(again.skipped, (QStringList{mainPath, workPath}));
        EXPECT_TRUE(again.notes.join(u'\n').contains(u"made again"))
            << again.notes.join(u'\n').toStdString();
        db::Database yubin = db::Database::open(yubinPath);
        EXPECT_EQ(yubin.scalar(u"PRAGMA user_version"_s).toInt(), tools::KenAllCleaningVersion);
        EXPECT_EQ(yubin.scalar(u"SELECT count(*) FROM 郵便番号"_s).toInt(), 0);
        EXPECT_EQ(formatVersions(yubinPath), std::pair(1, 1));
        EXPECT_EQ(permissionBits(yubinPath), c.mode);
        EXPECT_EQ(digest(mainPath), mainBefore);
        EXPECT_EQ(digest(workPath), workBefore);
        EXPECT_TRUE(leftovers(dir.path()).isEmpty())
            << leftovers(dir.path()).join(u' ').toStdString();
    }
}

// A dictionary that is open elsewhere (a postal lookup showing, another program's look or write)
// is made again by a later build, not under the reader: a new file under its name would share the
// open one's log. Once the reader is gone, killed with the file open, what it left beside the file
// is recovered and the outdated dictionary is made again, whole. An older build's dictionary is in
// write-ahead-log mode, where every reader keeps a log beside it; in rollback-journal mode only a
// writer does, and a reader is known by its lock alone: the new dictionary is made, and left
// unplaced.
TEST(DatabaseMaker, LeavesAnOutdatedDictionaryInUseForTheNextBuild) {
    const char16_t* const examinedLater = u"in use; examined again by the next build";
    const char16_t* const madeLater = u"outdated but in use; made again by the next build";
    const struct {
        const char* way;
        bool writeAheadLog;
        bool leavesFiles; // beside the dictionary, while it reads and once killed
        const char16_t* note;
    } cases[] = {
        {"lookup", true, true, examinedLater},
        {"viewer", true, true, examinedLater},
        {"journal-writer", true, true, examinedLater},
        {"lookup", false, false, madeLater},
        {"viewer", false, false, madeLater},
        {"journal-writer", false, true, examinedLater},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.way << (c.writeAheadLog ? ", wal" : ""));
        test::TempDir dir;
        tools::makeDeliveredDatabases(dir.path(), QString());
        const QString yubinPath = dir.file(name(tools::DictionaryDatabaseName));
        stampFile(yubinPath, 1);
        if (c.writeAheadLog)
            asAnOlderBuildMadeIt(yubinPath);
        Reader reader(yubinPath, c.way);
        ASSERT_TRUE(reader.failure().isEmpty()) << reader.failure().toStdString();
        ASSERT_EQ(zemko::test::filesBesideDatabase(yubinPath).isEmpty(), !c.leavesFiles);
        const QStringList files = filesIn(dir.path());
        const QByteArray bytes = digest(yubinPath);

        const tools::MakeReport report = tools::makeDeliveredDatabases(dir.path(), QString());
        EXPECT_TRUE(report.made.isEmpty());
        EXPECT_TRUE(report.notes.join(u'\n').contains(QString::fromUtf16(c.note)))
            << report.notes.join(u'\n').toStdString();
        EXPECT_EQ(filesIn(dir.path()), files); // the reader's files are still there
        EXPECT_EQ(digest(yubinPath), bytes);

        reader.kill();
        ASSERT_EQ(zemko::test::filesBesideDatabase(yubinPath).isEmpty(), !c.leavesFiles);
        const tools::MakeReport later = tools::makeDeliveredDatabases(dir.path(), QString());
        EXPECT_EQ(later.made, QStringList{yubinPath});
        const QString notes = later.notes.join(u'\n');
        EXPECT_EQ(notes.contains(u"of a connection that is gone; recovered"), c.leavesFiles)
            << notes.toStdString();
        EXPECT_TRUE(notes.contains(u"cleaning 1; made again")) << notes.toStdString();
        EXPECT_EQ(zemko::test::filesBesideDatabase(yubinPath), QStringList());
        EXPECT_EQ(integrity(yubinPath), u"ok");
        EXPECT_EQ(stampOf(yubinPath), tools::KenAllCleaningVersion);
        EXPECT_TRUE(leftovers(dir.path()).isEmpty())
            << leftovers(dir.path()).join(u' ').toStdString();
    }
}

// What a killed connection left is recovered before the stamp and the mode are read, so they are
// the ones SQLite gives the postal lookup: a log whose last change is not yet in the file
// decides. A dictionary kept stays whole and has nothing left beside it. Only an older build's
// dictionary, in write-ahead-log mode, has a log; it is made again for its mode, and its stamp
// only decides what the notes say.
TEST(DatabaseMaker, ReadsTheStampOfADictionaryAfterRecoveringWhatAKilledConnectionLeft) {
    const int current = tools::KenAllCleaningVersion;
    const struct {
        const char* name;
        int fileStamp;      // in the file itself
        bool writeAheadLog; // the file's mode: made by an older build
        const char* way;    // of the killed connection
        int logStamp;       // written into the log by it, if it writes
        bool remade;
        bool olderCleaning; // the stamp read is another cleaning's
    } cases[] = {
        {"a current file whose log holds an older stamp", current, true, "log-writer", 1, true,
         true},
        {"an outdated file whose log holds the current stamp", 1, true, "log-writer", current, true,
         false},
        {"a current file beside a killed read-only look", current, true, "viewer", 0, true, false},
        {"a current file beside a killed journal writer", current, false, "journal-writer", 0,
         false, false},
        // The writer put the file into rollback-journal mode before it began its change.
        {"an older build's current file beside a killed journal writer", current, true,
         "journal-writer", 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        tools::makeDeliveredDatabases(dir.path(), QString());
        const QString yubinPath = dir.file(name(tools::DictionaryDatabaseName));
        stampFile(yubinPath, c.fileStamp);
        if (c.writeAheadLog)
            asAnOlderBuildMadeIt(yubinPath);
        {
            Reader killed(yubinPath, c.way, c.logStamp);
            ASSERT_TRUE(killed.failure().isEmpty()) << killed.failure().toStdString();
        }
        const QStringList left = zemko::test::filesBesideDatabase(yubinPath);
        ASSERT_FALSE(left.isEmpty());

        const tools::MakeReport report = tools::makeDeliveredDatabases(dir.path(), QString());
        const QString notes = report.notes.join(u'\n');
        EXPECT_TRUE(notes.contains(u"of a connection that is gone; recovered"))
            << notes.toStdString();
        EXPECT_TRUE(notes.contains(c.remade ? u"made again"_s : u"exists; left untouched."_s))
            << notes.toStdString();
        EXPECT_EQ(notes.contains(u"cleaning 1; made again"), c.olderCleaning)
            << notes.toStdString();
        EXPECT_EQ(notes.contains(u"made again in rollback-journal mode"),
                  c.remade && c.writeAheadLog)
            << notes.toStdString();
        EXPECT_EQ(report.made, c.remade ? QStringList{yubinPath} : QStringList());
        EXPECT_EQ(zemko::test::filesBesideDatabase(yubinPath), QStringList());
        EXPECT_EQ(integrity(yubinPath), u"ok");
        EXPECT_EQ(stampOf(yubinPath), current);
        EXPECT_EQ(formatVersions(yubinPath), std::pair(1, 1));
    }
}

// The maker examines a yubin2000.db that is there without opening it for writing, whether it
// keeps it or replaces it, and makes nothing beside it. The file is write-protected (0444), as a
// user's copy may be; since that does not stop root, the test watches how the file is opened,
// and compares its bytes, its time and the folder's files. What a killed connection left beside
// such a file is recovered in a copy, so its latest stamp decides; a replaced file's -wal, -shm
// and -journal go with it, and the new file is write-protected too. Only an older build's
// dictionary, in write-ahead-log mode, has a reader's files beside it; a reader of a
// write-protected file makes them write-protected too.
TEST(DatabaseMaker, ExaminesAnExistingDictionaryWithoutOpeningItForWriting) {
    enum class Existing { Current, Outdated, NotADictionary };
    enum class Reading { None, Live, Killed };
    const int current = tools::KenAllCleaningVersion;
    const struct {
        const char* name;
        Existing existing;
        Reading reading = Reading::None;
        const char* way = nullptr; // of the reading connection
        int logStamp = 0;          // written into the log by it, if it writes
        bool replaced;
        const char16_t* note;
        bool writeAheadLog = false;           // made by an older build
        bool writeProtectedLeftovers = false; // what the killed reader left is 0444 too
    } cases[] = {
        {"a current dictionary", Existing::Current, Reading::None, nullptr, 0, false,
         u"exists; left untouched."},
        {"an outdated dictionary", Existing::Outdated, Reading::None, nullptr, 0, true,
         u"made again"},
        {"a database of the user's", Existing::NotADictionary, Reading::None, nullptr, 0, false,
         u"no table 郵便番号"},
        {"an outdated dictionary open elsewhere", Existing::Outdated, Reading::Live, "lookup", 0,
         false, u"in use", true},
        {"an outdated dictionary beside a killed reader's files", Existing::Outdated,
         Reading::Killed, "lookup", 0, true, u"made again", true},
        {"a current dictionary whose killed writer's log holds an older stamp", Existing::Current,
         Reading::Killed, "log-writer", 1, true, u"cleaning 1; made again", true},
        {"an outdated dictionary whose killed writer's log holds the current stamp",
         Existing::Outdated, Reading::Killed, "log-writer", current, true,
         u"made again in rollback-journal mode", true},
        {"an older build's current dictionary", Existing::Current, Reading::None, nullptr, 0, true,
         u"made again in rollback-journal mode", true},
        {"an older build's current dictionary beside a killed reader's write-protected files",
         Existing::Current, Reading::Killed, "lookup", 0, true,
         u"made again in rollback-journal mode", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        ASSERT_EQ(tools::makeDeliveredDatabases(dir.path(), QString()).made.size(), 3);
        const QString yubinPath = dir.file(name(tools::DictionaryDatabaseName));
        if (c.existing == Existing::Outdated)
            stampFile(yubinPath, 1);
        if (c.existing == Existing::NotADictionary) {
            ASSERT_TRUE(QFile::remove(yubinPath));
            db::Database::create(yubinPath).executeScript(u"CREATE TABLE mine (x TEXT)"_s);
        }
        if (c.writeAheadLog)
            asAnOlderBuildMadeIt(yubinPath);
        std::unique_ptr<Reader> reader;
        if (c.reading != Reading::None) {
            reader = std::make_unique<Reader>(yubinPath, c.way, c.logStamp);
            ASSERT_TRUE(reader->failure().isEmpty()) << reader->failure().toStdString();
            if (c.reading == Reading::Killed)
                reader->kill();
            ASSERT_FALSE(zemko::test::filesBesideDatabase(yubinPath).isEmpty());
        }
        if (c.writeProtectedLeftovers) {
            for (const QString& log : db::sqliteLogsOf(yubinPath)) {
                if (QFileInfo::exists(log))
                    setPermissionBits(log, 0444);
            }
        }
        ASSERT_TRUE(QFile::setPermissions(
            yubinPath, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        const QByteArray bytes = digest(yubinPath);
        const QDateTime modified = QFileInfo(yubinPath).lastModified();
        const QStringList files = filesIn(dir.path());

        FileWatch watch(yubinPath);
        ASSERT_TRUE(watch.error().isEmpty()) << watch.error().toStdString();
        const tools::MakeReport report = tools::makeDeliveredDatabases(dir.path(), QString());
        const FileWatch::Seen seen = watch.seen();

        EXPECT_EQ(seen.closedAfterOpeningForWriting, 0);
        EXPECT_EQ(seen.written, 0);
        // A file in use is not read at all (only its locks are looked at); any other is read to
        // tell what it is.
        EXPECT_EQ(seen.read > 0, c.reading != Reading::Live) << seen.read;
        const QString note = report.notes.filter(yubinPath).join(u'\n');
        EXPECT_TRUE(note.contains(QString::fromUtf16(c.note))) << note.toStdString();
        QStringList expectedFiles = files;
        if (c.replaced) {
            for (const QString& left : {u"-wal"_s, u"-shm"_s, u"-journal"_s})
                expectedFiles.removeAll(QFileInfo(yubinPath).fileName() + left);
        }
        EXPECT_EQ(filesIn(dir.path()), expectedFiles);
        if (c.replaced) {
            EXPECT_EQ(report.made, QStringList{yubinPath});
            EXPECT_EQ(permissionBits(yubinPath), 0444u);
            EXPECT_EQ(formatVersions(yubinPath), std::pair(1, 1));
            EXPECT_EQ(integrity(yubinPath), u"ok");
            EXPECT_EQ(stampOf(yubinPath), current);
        } else {
            EXPECT_TRUE(report.made.isEmpty());
            EXPECT_EQ(digest(yubinPath), bytes);
            EXPECT_EQ(QFileInfo(yubinPath).lastModified(), modified);
        }
    }
}

// A new dictionary never meets the log of the file that had its name before, whether that file
// was replaced or deleted by hand: a connection would replay the old file's pages into the new
// one. Nor does it take the name while a connection still has the deleted file open.
TEST(DatabaseMaker, NeverPutsANewDictionaryBesideAnEarlierFilesLog) {
    test::TempDir dir;
    tools::makeDeliveredDatabases(dir.path(), QString());
    const QString yubinPath = dir.file(name(tools::DictionaryDatabaseName));
    asAnOlderBuildMadeIt(yubinPath);
    {
        // Its log holds a change (page 1) not yet in the file.
        Reader killed(yubinPath, "log-writer", 1);
        ASSERT_TRUE(killed.failure().isEmpty()) << killed.failure().toStdString();
    }
    ASSERT_GT(QFileInfo(yubinPath + u"-wal"_s).size(), 0);
    ASSERT_TRUE(QFile::remove(yubinPath)); // deleted by hand, its log left

    const tools::MakeReport report = tools::makeDeliveredDatabases(dir.path(), QString());
    EXPECT_EQ(report.made, QStringList{yubinPath});
    EXPECT_TRUE(report.notes.join(u'\n').contains(u"removed the earlier file's"))
        << report.notes.join(u'\n').toStdString();
    EXPECT_EQ(zemko::test::filesBesideDatabase(yubinPath), QStringList());
    EXPECT_EQ(integrity(yubinPath), u"ok");
    EXPECT_EQ(stampOf(yubinPath), tools::KenAllCleaningVersion);

    // An older build's file deleted while a postal lookup still has it open: the new one waits
    // for a later build.
    asAnOlderBuildMadeIt(yubinPath);
    Reader live(yubinPath, "lookup");
    ASSERT_TRUE(live.failure().isEmpty()) << live.failure().toStdString();
    ASSERT_TRUE(QFile::remove(yubinPath));
    const QStringList files = filesIn(dir.path());
    const tools::MakeReport whileOpen = tools::makeDeliveredDatabases(dir.path(), QString());
    EXPECT_TRUE(whileOpen.made.isEmpty());
    EXPECT_TRUE(whileOpen.notes.join(u'\n').contains(u"in use; made by the next build"))
        << whileOpen.notes.join(u'\n').toStdString();
    EXPECT_EQ(filesIn(dir.path()), files);
    live.kill();
    const tools::MakeReport later = tools::makeDeliveredDatabases(dir.path(), QString());
    EXPECT_EQ(later.made, QStringList{yubinPath});
    EXPECT_EQ(integrity(yubinPath), u"ok");
    EXPECT_TRUE(leftovers(dir.path()).isEmpty()) << leftovers(dir.path()).join(u' ').toStdString();
}

// Beside a dictionary not there yet, what stands under a log's name is removed before the new
// file takes the name; one that is no file (a pipe, a folder) is not removed: the build stops and
// names it, and makes no dictionary.
TEST(DatabaseMaker, StopsAtALogNameThatIsNoFileBesideAMissingDictionary) {
    for (const char* log : {"-journal", "-wal"}) {
        for (const bool pipe : {true, false}) {
            SCOPED_TRACE(std::string(log) + (pipe ? " pipe" : " folder"));
            test::TempDir dir;
            const QString yubinPath = dir.file(name(tools::DictionaryDatabaseName));
            const QString odd = yubinPath + QString::fromLatin1(log);
            if (pipe)
                ASSERT_EQ(::mkfifo(QFile::encodeName(odd).constData(), 0600), 0);
            else
                ASSERT_TRUE(QDir(dir.path()).mkdir(QFileInfo(odd).fileName()));
            try {
                tools::makeDeliveredDatabases(dir.path(), QString());
                ADD_FAILURE() << "made beside what is no file";
            } catch (const db::Error& e) {
                EXPECT_TRUE(e.message().startsWith(odd + u": "_s)) << e.message().toStdString();
            }
            EXPECT_FALSE(QFileInfo::exists(yubinPath));
            const QFileInfo left(odd);
            EXPECT_TRUE(pipe ? !left.isFile() && left.exists() : left.isDir());
        }
    }
}

// Anything under the name of the dictionary's log or journal that is not a regular file of its
// own leaves the dictionary as it is, even an outdated one, and the build names it. SQLite would
// open it as the dictionary's log: a pipe opened as a journal keeps the build waiting for ever, so
// the maker runs in a process of its own that must end within a minute.
TEST(DatabaseMaker, LeavesTheDictionaryAloneBesideLogsThatAreNoFiles) {
    enum class Kind { Pipe, Folder, Link };
    const struct {
        const char* name;
        const char16_t* suffix;
        Kind kind;
    } cases[] = {
        {"a pipe as the journal", u"-journal", Kind::Pipe},
        {"a pipe as the log", u"-wal", Kind::Pipe},
        {"a pipe as the shared memory", u"-shm", Kind::Pipe},
        {"a folder as the journal", u"-journal", Kind::Folder},
        {"a link to a file as the log", u"-wal", Kind::Link},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const QString data = dir.file(u"data"_s);
        tools::makeDeliveredDatabases(data, QString());
        const QString yubinPath = QDir(data).filePath(name(tools::DictionaryDatabaseName));
        stampFile(yubinPath, 1); // outdated: only the odd file beside it keeps it
        const QString odd = yubinPath + QString::fromUtf16(c.suffix);
        const QByteArray encoded = QFile::encodeName(odd);
        switch (c.kind) {
        case Kind::Pipe:
            ASSERT_EQ(::mkfifo(encoded.constData(), 0644), 0);
            break;
        case Kind::Folder:
            ASSERT_TRUE(QDir().mkdir(odd));
            break;
        case Kind::Link:
            writeFile(dir.file(u"elsewhere"_s), QByteArray());
            ASSERT_TRUE(QFile::link(dir.file(u"elsewhere"_s), odd));
            break;
        }
        const QByteArray bytes = digest(yubinPath);
        const QStringList files = QDir(data).entryList(
            QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);

        const ChildRun run =
            runThisProgram("MakerProcess.MakesTheDatabasesOfTheFolderItIsTold",
                           {QString::fromLatin1(MakerDataVariable) + u'=' + data}, false, 30000);
        EXPECT_TRUE(run.finished) << "the maker hung: " << run.output.toStdString();
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(yubinPath + u" exists; left untouched (" + odd + u": "))
            << run.output.toStdString();
        EXPECT_EQ(digest(yubinPath), bytes);
        EXPECT_EQ(QDir(data).entryList(QDir::AllEntries | QDir::System | QDir::Hidden |
                                           QDir::NoDotAndDotDot,
                                       QDir::Name),
                  files);
    }
}

// A build killed while it made a file leaves it in the data folder under its temporary name, with
// what SQLite kept beside it; the next build removes that, and only that. What a live process
// holds (a build at work) stays for a later build, and so does anything under such a name that
// no build makes.
TEST(DatabaseMaker, RemovesWhatAnInterruptedBuildLeft) {
    test::TempDir dir;
    tools::makeDeliveredDatabases(dir.path(), QString());
    const QString yubinPath = dir.file(name(tools::DictionaryDatabaseName));
    const struct {
        const char* name;
        const char16_t* madeAs;
        const char* way;    // of the connection to the file under its temporary name; none: empty
        bool writeAheadLog; // the file's mode while it was made
        bool live;
    } cases[] = {
        {"a dictionary killed in write-ahead-log mode", tools::DictionaryDatabaseName, "log-writer",
         true, false},
        {"a dictionary killed while it wrote with a journal", tools::DictionaryDatabaseName,
         "journal-writer", false, false},
        {"a main database killed in write-ahead-log mode", tools::MainDatabaseName, "log-writer",
         true, false},
        {"a work database killed before SQLite wrote to it", tools::WorkDatabaseName, nullptr,
         false, false},
        {"a dictionary in the making in write-ahead-log mode", tools::DictionaryDatabaseName,
         "lookup", true, true},
        {"a dictionary in the making in rollback-journal mode", tools::DictionaryDatabaseName,
         "viewer", false, true},
    };
    std::vector<std::unique_ptr<Reader>> live;
    QStringList dead;
    QStringList held;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString making = dir.file(name(c.madeAs)) + u".making-" +
                               QString::number(&c - cases) + (c.live ? u"live"_s : u"dead"_s);
        if (c.way == nullptr) {
            writeFile(making, QByteArray());
        } else {
            ASSERT_TRUE(QFile::copy(yubinPath, making));
            setJournalMode(making, c.writeAheadLog ? u"WAL"_s : u"DELETE"_s);
            auto reader = std::make_unique<Reader>(making, c.way, 1);
            ASSERT_TRUE(reader->failure().isEmpty()) << reader->failure().toStdString();
            if (c.live)
                live.push_back(std::move(reader));
            else
                reader->kill();
        }
        ASSERT_EQ(zemko::test::filesBesideDatabase(making).isEmpty(),
                  c.way == nullptr || (c.live && !c.writeAheadLog));
        (c.live ? held : dead) << making;
    }
    // Not a file a build makes.
    const QString pipe = yubinPath + u".making-pipe";
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    const QByteArray bytes = digest(yubinPath);
    const auto besides = [](const QStringList& paths) {
        QStringList found;
        for (const QString& path : paths) {
            for (const QString& file : QStringList{path} + db::sqliteLogsOf(path)) {
                if (QFileInfo::exists(file))
                    found << file;
            }
        }
        return found;
    };
    const QStringList heldFiles = besides(held);

    const tools::MakeReport report = tools::makeDeliveredDatabases(dir.path(), QString());
    const QString notes = report.notes.join(u'\n');
    EXPECT_TRUE(report.made.isEmpty());
    EXPECT_EQ(besides(dead), QStringList());
    for (const QString& making : dead)
        EXPECT_TRUE(notes.contains(making)) << notes.toStdString();
    EXPECT_EQ(besides(held), heldFiles);
    EXPECT_TRUE(notes.contains(pipe)) << notes.toStdString();
    EXPECT_TRUE(QFileInfo::exists(pipe));
    EXPECT_EQ(digest(yubinPath), bytes);

    // Once the build at work is gone (killed), what it left goes too.
    live.clear();
    const tools::MakeReport later = tools::makeDeliveredDatabases(dir.path(), QString());
    EXPECT_EQ(besides(held), QStringList()) << later.notes.join(u'\n').toStdString();
    EXPECT_TRUE(QFileInfo::exists(pipe));
    EXPECT_EQ(digest(yubinPath), bytes);
}

// Two builds at once on one new folder: neither takes the other's file under its temporary name
// for what a killed build left, and neither fails because the other made a file first; each ends
// with every database made or left untouched, and the folder holds the three, whole. The second
// build starts a moment after the first one looks into the folder: densely from the first to the
// third millisecond, in which the first, which starts cold, makes its main database's file and
// SQLite sets it up, then over the rest of its run; or both start together and race to the final
// names.
TEST(DatabaseMaker, TwoBuildsAtOnceNeverTakeEachOthersFiles) {
    std::vector<int> startsUs; // after the first build's look; -1: both start together
    for (int us = 0; us < 5000; us += us < 1000 ? 250 : us < 3000 ? 50 : 500)
        startsUs.push_back(us);
    startsUs.insert(startsUs.end(), {8000, 15000, 30000, -1, -1, -1});
    test::TempDir warm;
    ASSERT_EQ(tools::makeDeliveredDatabases(warm.path(), QString()).made.size(), 3);
    for (const int startUs : startsUs) {
        SCOPED_TRACE(startUs < 0 ? std::string("both start together")
                                 : "the second starts " + std::to_string(startUs) +
                                       " µs after the first looks into the folder");
        test::TempDir dir;
        const QString data = dir.file(u"data"_s);
        ASSERT_TRUE(QDir().mkdir(data)); // there already, for the second build to watch
        MakerChild second(data, startUs, warm.path());
        MakerChild first(data);
        for (const ChildRun& run : {first.finish(), second.finish()}) {
            EXPECT_TRUE(run.finished) << "a build hung: " << run.output.toStdString();
            EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
            EXPECT_FALSE(run.output.contains(u"error: ")) << run.output.toStdString();
            EXPECT_FALSE(run.output.contains(u"Removed what an interrupted build left"))
                << run.output.toStdString();
        }
        for (const char16_t* made :
             {tools::MainDatabaseName, tools::WorkDatabaseName, tools::DictionaryDatabaseName})
            EXPECT_EQ(integrity(QDir(data).filePath(name(made))), u"ok")
                << name(made).toStdString();
        EXPECT_TRUE(leftovers(data).isEmpty()) << leftovers(data).join(u' ').toStdString();
    }
}

// The made dictionary is read by a user who may neither write it (0444) nor its folder: the
// lookup finds a code in it, and nothing is made beside it, nor anything changed.
TEST(DatabaseMaker, AnOrdinaryUserReadsAWriteProtectedDictionaryInAFolderItCannotWrite) {
    if (const QString why = test::whyNoOrdinaryUserChild(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    test::TempDir dir;
    const QString data = dir.file(u"data"_s);
    tools::makeDeliveredDatabases(data, QString());
    const QString yubinPath = QDir(data).filePath(name(tools::DictionaryDatabaseName));
    db::Database::open(yubinPath).insertRow(u"郵便番号"_s, {{u"番号"_s, u"8572427"_s},
                                                            {u"県漢字"_s, u"長崎県"_s},
                                                            {u"市町村漢字"_s, u"西海市"_s},
                                                            {u"町名漢字"_s, u"大島町"_s}});
    setPermissionBits(dir.path(), 0755);
    setPermissionBits(yubinPath, 0444);
    setPermissionBits(data, 0555);
    const auto writable = qScopeGuard([&] { setPermissionBits(data, 0755); });
    const QByteArray bytes = digest(yubinPath);
    const QDateTime modified = QFileInfo(yubinPath).lastModified();
    const QStringList files = filesIn(data);

    const ChildRun run =
        runThisProgram("OrdinaryUserReader.FindsACodeInTheDictionary",
                       {QString::fromLatin1(OrdinaryReaderVariable) + u'=' + yubinPath}, true);
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(u"[  PASSED  ] 1 test")) << run.output.toStdString();
    if (test::passesPermissionBits()) {
        EXPECT_TRUE(run.output.contains(u"uid: " + QString::number(test::OrdinaryUserId)))
            << run.output.toStdString();
    }
    EXPECT_EQ(filesIn(data), files);
    EXPECT_EQ(digest(yubinPath), bytes);
    EXPECT_EQ(QFileInfo(yubinPath).lastModified(), modified);
}

// A user who may not write the folder: the build names the folder, why and what to do, not a
// file of its own making, and leaves the folder as it was.
TEST(DatabaseMaker, AFolderTheUserCannotWriteIsNamed) {
    if (const QString why = test::whyNoOrdinaryUserChild(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    test::TempDir dir;
    const QString data = dir.file(u"data"_s);
    ASSERT_TRUE(QDir().mkpath(data));
    setPermissionBits(dir.path(), 0755);
    setPermissionBits(data, 0555);
    const auto writable = qScopeGuard([&] { setPermissionBits(data, 0755); });

    const ChildRun run =
        runThisProgram("MakerProcess.MakesTheDatabasesOfTheFolderItIsTold",
                       {QString::fromLatin1(MakerDataVariable) + u'=' + data}, true, 30000);
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_TRUE(
        run.output.contains(u"error: "_s + data + u": このフォルダーにファイルを作れません ("_s))
        << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(u"このユーザーが書き込めるフォルダーを指定するか"_s))
        << run.output.toStdString();
    EXPECT_FALSE(run.output.contains(u".making-"_s)) << run.output.toStdString();
    EXPECT_EQ(filesIn(data), QStringList());
}

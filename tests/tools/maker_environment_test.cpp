// The maker where the folder is not as a build leaves it: something other than a database at a
// database's name, a link or a second name at its lock's name, a lock held by another program, a
// dictionary with a change this user may not undo, another user's files, and a disk whose writes
// and syncs fail. It never writes outside its folder, never ends well where a database is not
// there, and says the true cause.
#include "platform/db/database.h"
#include "platform/db/sqlite_logs.h"
#include "tests/support/delivered_databases.h"
#include "tests/support/ordinary_user.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/made_files.h"
#include "tools/delivered_databases.h"
#include "tools/makers_lock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace zemko::test {
namespace {

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

QByteArray digest(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

void setMode(const QString& path, mode_t mode) {
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0)
        << path.toStdString() << ": " << std::strerror(errno);
}

// A folder that an ordinary user's child may reach: the test's own is 0700.
QString reachableFolder(const TempDir& dir, mode_t mode) {
    setMode(dir.path(), 0755);
    const QString folder = dir.file(u"data"_s);
    EXPECT_TRUE(QDir().mkdir(folder));
    setMode(folder, mode);
    return folder;
}

// How a run of the maker ended, with all it said.
struct MakerRun {
    bool finished = false;
    int exitCode = -1;
    QString output;
};

MakerRun finish(QProcess& process, int timeoutMs = 60000) {
    MakerRun run;
    // One that ended while it was read (waitForText) has finished: a wait would say it had not.
    run.finished = process.state() == QProcess::NotRunning || process.waitForFinished(timeoutMs);
    if (!run.finished) {
        process.kill();
        process.waitForFinished();
    }
    if (process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    run.output = QString::fromLocal8Bit(process.readAll());
    return run;
}

// The build's tool on `folder`, under strace with `strace` (its -e options) when given.
void startTool(QProcess& process, const QString& folder, const QStringList& strace = {}) {
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (strace.isEmpty()) {
        process.start(QStringLiteral(ZEMKO_MAKEDB), {folder});
        return;
    }
    process.start(QStandardPaths::findExecutable(u"strace"_s),
                  QStringList{u"-f"_s} + strace +
                      QStringList{QStringLiteral(ZEMKO_MAKEDB), folder});
}

// The maker of this test program (MakerProcess in maker_test.cpp) as an ordinary user: it prints
// "note: " and "error: " lines.
void startAsOrdinaryUser(QProcess& process, const QString& folder) {
    process.setProgram(thisProgramForOrdinaryUser());
    process.setArguments({u"--gtest_filter=MakerProcess.MakesTheDatabasesOfTheFolderItIsTold"_s});
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"ZEMKO_MAKER_CHILD_DATA"_s, folder);
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    runAsOrdinaryUser(process);
    process.start();
}

// Reads what the process says until `text` comes (true), it ends or `ms` pass (false).
bool waitForText(QProcess& process, const QString& text, QString& said, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!said.contains(text) && !clock.hasExpired(ms)) {
        if (process.state() == QProcess::NotRunning && process.bytesAvailable() == 0)
            break;
        process.waitForReadyRead(100);
        said += QString::fromLocal8Bit(process.readAll());
    }
    return said.contains(text);
}

} // namespace

// Whatever stands at a database's name that is no database (a link leading nowhere, a folder, a
// link to a folder) stays as it is, and the build names each with its cause and fails; the others
// are made beside it, and nothing is made where a link leads. A link to a database kept elsewhere
// is a database there.
TEST(MakerEnvironment, NamesThatHoldNoDatabaseFailTheBuild) {
    enum class Kind { LinkToNothing, Folder, LinkToAFolder, LinkToADatabase };
    const struct {
        const char* name;
        Kind kind;
        const char16_t* why; // what the failure says; null: no failure
    } cases[] = {
        {"a link leading nowhere", Kind::LinkToNothing, u"行き先のないリンクです"},
        {"a folder", Kind::Folder, u"データベースの名前ですが、フォルダーです"},
        {"a link to a folder", Kind::LinkToAFolder, u"がデータベースのファイルではありません"},
        {"a link to a database kept elsewhere", Kind::LinkToADatabase, nullptr},
    };
    TempDir elsewhere;
    ASSERT_EQ(tools::makeDeliveredDatabases(elsewhere.path(), QString()).made.size(), 3);
    for (const auto& c : cases) {
        for (const char16_t* odd : Databases) {
            SCOPED_TRACE(testing::Message() << c.name << " at " << name(odd).toStdString());
            TempDir dir;
            const QString path = dir.file(name(odd));
            const QString target = elsewhere.file(u"target-of-"_s + name(odd));
            switch (c.kind) {
            case Kind::LinkToNothing:
                ASSERT_TRUE(QFile::link(target, path));
                break;
            case Kind::Folder:
                ASSERT_TRUE(QDir().mkdir(path));
                break;
            case Kind::LinkToAFolder:
                ASSERT_TRUE(QDir().mkdir(target));
                ASSERT_TRUE(QFile::link(target, path));
                break;
            case Kind::LinkToADatabase:
                ASSERT_TRUE(QFile::link(elsewhere.file(name(odd)), path));
                break;
            }
            QProcess tool;
            startTool(tool, dir.path());
            const MakerRun run = finish(tool);
            ASSERT_TRUE(run.finished) << run.output.toStdString();
            if (c.why == nullptr) {
                EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
                EXPECT_TRUE(run.output.contains(path + u" exists; left untouched."_s))
                    << run.output.toStdString();
            } else {
                EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
                EXPECT_TRUE(run.output.contains(u"zemko-makedb: "_s + path + u": "_s))
                    << run.output.toStdString();
                EXPECT_TRUE(run.output.contains(QString::fromUtf16(c.why)))
                    << run.output.toStdString();
                EXPECT_TRUE(run.output.contains(u"もう一度実行してください"_s))
                    << run.output.toStdString();
                EXPECT_FALSE(run.output.contains(u"left untouched"_s)) << run.output.toStdString();
            }
            // Nothing made where the link leads, and the thing at the name as it was.
            if (c.kind == Kind::LinkToNothing) {
                EXPECT_FALSE(QFileInfo(target).exists());
            }
            EXPECT_EQ(QFileInfo(path).isSymLink(), c.kind != Kind::Folder);
            expectTheOthersMade(dir, odd);
        }
    }
}

// The lock's name is opened only as a plain file of one name in the folder. A link there, made by
// another user in a folder every user may write (sticky), never has the maker make or lock a file
// where it leads; a file with a second name (a backup made with hard links) is not used either.
// Each says why and what to do, and nothing is made.
TEST(MakerEnvironment, TheLockIsAPlainFileOfOneNameInTheFolder) {
    enum class Kind { LinkToNothing, LinkToAFile, SecondName };
    const struct {
        const char* name;
        Kind kind;
        const char16_t* why;
    } cases[] = {
        {"a link leading nowhere", Kind::LinkToNothing, u": リンクです。"},
        {"a link to another file", Kind::LinkToAFile, u": リンクです。"},
        {"a file with a second name", Kind::SecondName,
         u": ほかの名前も持つファイル（ハードリンク）"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const QString folder = reachableFolder(dir, 01777);
        const QString lockPath = QDir(folder).filePath(name(tools::MakersLock::FileName));
        const QString outside = dir.file(u"outside"_s);
        if (c.kind != Kind::LinkToNothing) {
            QFile file(outside);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("someone's own");
        }
        if (c.kind == Kind::SecondName)
            ASSERT_EQ(::link(QFile::encodeName(outside).constData(),
                             QFile::encodeName(lockPath).constData()),
                      0);
        else
            ASSERT_TRUE(QFile::link(outside, lockPath));
        // Held by nobody: a lock the maker took through the link would show in the table.
        const QByteArray before = digest(outside);

        QProcess tool;
        startTool(tool, folder);
        const MakerRun run = finish(tool);
        ASSERT_TRUE(run.finished) << run.output.toStdString();
        EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(lockPath + QString::fromUtf16(c.why)))
            << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(u"削除してから、もう一度実行してください"_s))
            << run.output.toStdString();
        EXPECT_EQ(QFileInfo::exists(outside), c.kind != Kind::LinkToNothing);
        EXPECT_EQ(digest(outside), before);
        for (const char16_t* database : Databases)
            EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(name(database))));
    }
}

// A lock file removed and made again while a maker is between opening and locking it: the maker's
// lock on the old file keeps nobody out, so it locks the file the name names now. Here the new file
// is held alone by another maker (the test), at work on a file under a temporary name: the maker
// says that it waits and leaves that file, and once the other lets go, makes the databases. strace
// holds the maker's first flock() up for two seconds, in which the test replaces the file.
TEST(MakerEnvironment, ALockFileReplacedWhileItIsTakenIsTakenAgain) {
    if (QStandardPaths::findExecutable(u"strace"_s).isEmpty())
        FAIL() << "strace is missing (scripts/apt-packages.txt installs it)";
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round + 1);
        TempDir dir;
        const QString lockPath = dir.file(name(tools::MakersLock::FileName));
        {
            QFile file(lockPath);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        const int watch = inotify_init1(IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        const auto closeWatch = qScopeGuard([&] { ::close(watch); });
        ASSERT_GE(inotify_add_watch(watch, QFile::encodeName(lockPath).constData(), IN_OPEN), 0);

        QProcess tool;
        startTool(tool, dir.path(),
                  {u"-o"_s, u"/dev/null"_s, u"-e"_s, u"inject=flock:delay_enter=2000000:when=1"_s});
        pollfd opened{watch, POLLIN, 0};
        ASSERT_EQ(::poll(&opened, 1, 30000), 1) << "the maker never opened the lock file";
        ASSERT_TRUE(QFile::remove(lockPath));
        const int other =
            ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(other, 0);
        ASSERT_EQ(::flock(other, LOCK_EX), 0);
        const QString live = dir.file(name(tools::MainDatabaseName) + u".making-live"_s);
        {
            QFile file(live);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }

        QString said;
        EXPECT_TRUE(waitForText(tool, u"waiting for "_s + lockPath, said, 15000))
            << said.toStdString();
        EXPECT_TRUE(QFileInfo::exists(live)) << "a live maker's file was removed";
        ::close(other);
        MakerRun run = finish(tool);
        run.output = said + run.output;
        ASSERT_TRUE(run.finished) << run.output.toStdString();
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
        for (const char16_t* database : Databases)
            EXPECT_EQ(integrity(dir.file(name(database))), u"ok"_s);
    }
}

// Another program holds the folder's lock alone (flock(1) here): the maker says at once that it
// waits, for which file and for whom, as the system's lock table shows the holder, and waits on;
// once the holder lets go, it makes the databases. As this user and as an ordinary user, who may
// not write the lock file.
TEST(MakerEnvironment, SaysAtOnceWhatItWaitsFor) {
    const QString flockProgram = QStandardPaths::findExecutable(u"flock"_s);
    if (flockProgram.isEmpty())
        GTEST_SKIP() << "flock(1) is missing (util-linux)";
    for (const bool ordinaryUser : {false, true}) {
        SCOPED_TRACE(ordinaryUser ? "an ordinary user's maker" : "this user's maker");
        if (ordinaryUser) {
            if (const QString why = whyNoOrdinaryUserChild(); !why.isEmpty()) {
                std::printf("skipped: %s\n", why.toLocal8Bit().constData());
                continue;
            }
        }
        TempDir dir;
        const QString folder = reachableFolder(dir, 0777);
        const QString lockPath = QDir(folder).filePath(name(tools::MakersLock::FileName));
        {
            QFile file(lockPath);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        setMode(lockPath, 0644);
        // Holds the lock until its input ends; its own descriptor only (-o), not cat's.
        QProcess holder;
        holder.start(flockProgram, {u"-x"_s, u"-o"_s, lockPath, u"cat"_s});
        ASSERT_TRUE(holder.waitForStarted());
        const auto released = qScopeGuard([&] {
            holder.closeWriteChannel();
            holder.waitForFinished();
        });
        for (int tries = 0; tries < 500; ++tries) {
            const int probe = ::open(QFile::encodeName(lockPath).constData(), O_RDONLY | O_CLOEXEC);
            const bool held = ::flock(probe, LOCK_SH | LOCK_NB) != 0;
            ::close(probe);
            if (held)
                break;
            ::usleep(10000);
        }

        QProcess maker;
        if (ordinaryUser)
            startAsOrdinaryUser(maker, folder);
        else
            startTool(maker, folder);
        const QString expected = u"waiting for "_s + lockPath +
                                 u", which another program holds alone (pid "_s +
                                 QString::number(holder.processId()) + u", flock, user "_s;
        QString said;
        QElapsedTimer clock;
        clock.start();
        EXPECT_TRUE(waitForText(maker, expected, said, 10000)) << said.toStdString();
        EXPECT_LT(clock.elapsed(), 5000) << "said late";
        EXPECT_TRUE(said.contains(u"this build goes on once it lets go."_s)) << said.toStdString();
        ::usleep(300000);
        EXPECT_EQ(maker.state(), QProcess::Running) << "did not wait";
        holder.closeWriteChannel();
        ASSERT_TRUE(holder.waitForFinished());
        MakerRun run = finish(maker);
        run.output = said + run.output;
        ASSERT_TRUE(run.finished) << run.output.toStdString();
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
        EXPECT_FALSE(run.output.contains(u"error: "_s)) << run.output.toStdString();
        for (const char16_t* database : Databases)
            EXPECT_EQ(integrity(QDir(folder).filePath(name(database))), u"ok"_s);
    }
}

// A write-protected dictionary with a change left unfinished in its journal: a user who may not
// write it cannot undo the change, and the dictionary cannot be read until someone does. The build
// says so, with what to do, and fails; the dictionary and its journal stay as they were. Root
// does not write a write-protected file either.
TEST(MakerEnvironment, ADictionaryWithAChangeThisUserCannotUndoFailsTheBuild) {
    for (const bool ordinaryUser : {false, true}) {
        SCOPED_TRACE(ordinaryUser ? "an ordinary user's maker" : "this user's maker");
        if (ordinaryUser) {
            if (const QString why = whyNoOrdinaryUserChild(); !why.isEmpty()) {
                std::printf("skipped: %s\n", why.toLocal8Bit().constData());
                continue;
            }
        }
        TempDir dir;
        const QString folder = reachableFolder(dir, 0777);
        ASSERT_EQ(tools::makeDeliveredDatabases(folder, QString()).made.size(), 3);
        const QString yubin = QDir(folder).filePath(name(tools::DictionaryDatabaseName));
        leaveAnUnfinishedChange(yubin);
        if (testing::Test::HasFatalFailure())
            return;
        const QString journal = db::rollbackJournalOf(yubin);
        setMode(yubin, 0444);
        setMode(journal, 0644);
        const QByteArray bytes = digest(yubin);
        const QByteArray journalBytes = digest(journal);

        QProcess maker;
        if (ordinaryUser)
            startAsOrdinaryUser(maker, folder);
        else
            startTool(maker, folder);
        const MakerRun run = finish(maker);
        ASSERT_TRUE(run.finished) << run.output.toStdString();
        if (ordinaryUser)
            EXPECT_TRUE(run.output.contains(u"error: "_s + yubin)) << run.output.toStdString();
        else
            EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(yubin + u": 変更の途中で止まったプログラムの変更が「"_s +
                                        journal + u"」に残っていて"_s))
            << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(u"取り消せません"_s)) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(u"を削除してから、zemko-makedb にデータフォルダーと日本"_s
                                        u"郵便の ken_all.zip を指定して実行すると、辞書が作り直"_s
                                        u"されます。"_s))
            << run.output.toStdString();
        EXPECT_FALSE(run.output.contains(yubin + u" exists; left untouched"_s))
            << run.output.toStdString();
        EXPECT_EQ(digest(yubin), bytes);
        EXPECT_EQ(digest(journal), journalBytes);

        // Done as it says (removed, made again), the build ends well.
        ASSERT_TRUE(QFile::remove(yubin));
        ASSERT_TRUE(QFile::remove(journal));
        const tools::MakeReport again = tools::makeDeliveredDatabases(folder, QString());
        EXPECT_TRUE(again.failures.isEmpty()) << again.failures.join(u'\n').toStdString();
        EXPECT_EQ(integrity(yubin), u"ok"_s);
    }
}

// Another user's files in the folder, as an ordinary user meets them: root's lock file that only
// root may read stops the build with its name and the real reason (the folder itself is
// writable); root's file left by a killed build in a folder where each user removes only their own
// (sticky) stays, with the system's reason, and the databases are made beside it.
TEST(MakerEnvironment, AnotherUsersFilesAreNamedWithTheSystemsReason) {
    if (!passesPermissionBits())
        GTEST_SKIP() << "only root makes files of another user than the ordinary one";
    if (const QString why = whyNoOrdinaryUserChild(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    {
        SCOPED_TRACE("root's lock file that only root may read");
        TempDir dir;
        const QString folder = reachableFolder(dir, 0777);
        const QString lockPath = QDir(folder).filePath(name(tools::MakersLock::FileName));
        {
            QFile file(lockPath);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        setMode(lockPath, 0600);
        QProcess maker;
        startAsOrdinaryUser(maker, folder);
        const MakerRun run = finish(maker);
        ASSERT_TRUE(run.finished) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(u"error: "_s + lockPath +
                                        u": ほかのユーザー（root）のロックファイルで"_s))
            << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(u"("_s + systemError(EACCES) + u")"_s))
            << run.output.toStdString();
        EXPECT_FALSE(run.output.contains(u"このフォルダーにファイルを作れません"_s))
            << run.output.toStdString();
        for (const char16_t* database : Databases)
            EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(name(database))));
    }
    {
        SCOPED_TRACE("root's file of a killed build in a sticky folder");
        TempDir dir;
        const QString folder = reachableFolder(dir, 01777);
        const QString left = QDir(folder).filePath(name(tools::WorkDatabaseName) + u".making-x"_s);
        {
            QFile file(left);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        QProcess maker;
        startAsOrdinaryUser(maker, folder);
        const MakerRun run = finish(maker);
        ASSERT_TRUE(run.finished) << run.output.toStdString();
        EXPECT_FALSE(run.output.contains(u"error: "_s)) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(left +
                                        u": 中断されたビルドが残したファイルですが、削除で"_s
                                        u"きません ("_s +
                                        systemError(EPERM) + u")。その所有者（root）か"_s))
            << run.output.toStdString();
        EXPECT_TRUE(QFileInfo::exists(left));
        for (const char16_t* database : Databases)
            EXPECT_EQ(integrity(QDir(folder).filePath(name(database))), u"ok"_s);
    }
}

// Every write and sync of the build that fails, one at a time (strace injects the error into the
// n-th call): the build fails and names the system's cause, leaves no file under a temporary name
// and no damaged database; a run in which no call failed ends well. The syncs are the maker's
// own: a sync whose failure nobody hears of would let a failing disk pass.
TEST(MakerEnvironment, EveryFailedWriteOrSyncFailsTheBuildWithItsCause) {
    if (QStandardPaths::findExecutable(u"strace"_s).isEmpty())
        FAIL() << "strace is missing (scripts/apt-packages.txt installs it)";
    const struct {
        const char* call;
        const char* error;
        int errorNumber;
        int upTo; // the calls tried: 1 to upTo, every `step`th
        int step;
    } cases[] = {
        {"fdatasync", "EIO", EIO, 8, 1},         {"fsync", "EIO", EIO, 8, 1},
        {"pwrite64", "ENOSPC", ENOSPC, 240, 11}, {"pwrite64", "EDQUOT", EDQUOT, 240, 13},
        {"pwrite64", "EIO", EIO, 240, 9},        {"ftruncate", "EIO", EIO, 6, 1},
    };
    for (const auto& c : cases) {
        int failed = 0;
        for (int n = 1; n <= c.upTo; n += c.step) {
            SCOPED_TRACE(testing::Message()
                         << c.call << " fails with " << c.error << " at call " << n);
            TempDir dir;
            const QString folder = dir.file(u"data"_s);
            const QString log = dir.file(u"strace.log"_s);
            QProcess tool;
            startTool(tool, folder,
                      {u"-o"_s, log, u"-e"_s, u"trace="_s + QString::fromLatin1(c.call), u"-e"_s,
                       u"inject="_s + QString::fromLatin1(c.call) + u":error="_s +
                           QString::fromLatin1(c.error) + u":when="_s + QString::number(n)});
            const MakerRun run = finish(tool);
            ASSERT_TRUE(run.finished) << run.output.toStdString();
            QFile traced(log);
            ASSERT_TRUE(traced.open(QIODevice::ReadOnly));
            const bool injected = traced.readAll().contains("(INJECTED)");
            if (injected) {
                ++failed;
                EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
                EXPECT_TRUE(run.output.contains(systemError(c.errorNumber)))
                    << run.output.toStdString();
            } else {
                EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
            }
            EXPECT_EQ(temporaryFiles(folder).join(u' ').toStdString(), "");
            for (const char16_t* database : Databases) {
                const QString path = QDir(folder).filePath(name(database));
                if (QFileInfo::exists(path))
                    EXPECT_EQ(integrity(path), u"ok"_s) << path.toStdString();
                else
                    EXPECT_TRUE(injected) << path.toStdString() << " missing after exit 0";
            }
        }
        EXPECT_GT(failed, 0) << c.call << ": no call was made to fail";
    }
}

// A file of the user's at a database's name that is no SQLite database (text, a database cut
// short, an empty file, SQLite's mark over nothing, a link to a text file) is never counted as
// made: it stays exactly as it was, the build names it with its cause and what to do, and fails;
// the others are made beside it.
TEST(MakerEnvironment, FilesThatAreNoDatabaseAreLeftAndFailTheBuild) {
    TempDir elsewhere;
    ASSERT_EQ(tools::makeDeliveredDatabases(elsewhere.path(), QString()).made.size(), 3);
    QFile made(elsewhere.file(name(tools::MainDatabaseName)));
    ASSERT_TRUE(made.open(QIODevice::ReadOnly));
    const QByteArray database = made.readAll();
    ASSERT_GT(database.size(), 4096);
    const struct {
        const char* name;
        QByteArray bytes;
        bool throughALink; // the name is a link to a file of these bytes elsewhere
        const char16_t* cause;
    } cases[] = {
        {"text", "garbage\n", false, u"先頭に SQLite のデータベースの印"},
        {"a database cut short", database.left(4096), false, u"途中で切れています"},
        {"an empty file", {}, false, u"空のファイルです"},
        {"SQLite's mark over nothing", QByteArray("SQLite format 3", 16) + QByteArray(4080, '\0'),
         false, u"SQLite がスキーマを読めません"},
        {"a link to a text file", "garbage\n", true, u"先頭に SQLite のデータベースの印"},
    };
    for (const auto& c : cases) {
        for (const char16_t* odd : Databases) {
            SCOPED_TRACE(testing::Message() << c.name << " at " << name(odd).toStdString());
            TempDir dir;
            const QString path = dir.file(name(odd));
            const QString file = c.throughALink ? elsewhere.file(u"text-for-"_s + name(odd)) : path;
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(c.bytes), c.bytes.size());
            f.close();
            if (c.throughALink) {
                ASSERT_TRUE(QFile::link(file, path));
            }
            const QByteArray bytes = digest(file);

            QProcess tool;
            startTool(tool, dir.path());
            const MakerRun run = finish(tool);
            ASSERT_TRUE(run.finished) << run.output.toStdString();
            EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
            EXPECT_TRUE(run.output.contains(u"zemko-makedb: "_s + path + u": "_s))
                << run.output.toStdString();
            EXPECT_TRUE(run.output.contains(u"データベースのファイルではありません（"_s +
                                            QString::fromUtf16(c.cause)))
                << run.output.toStdString();
            EXPECT_TRUE(
                run.output.contains(u"を別の場所に移してから、もう一度実行してください。"_s))
                << run.output.toStdString();
            EXPECT_FALSE(run.output.contains(path + u" exists"_s)) << run.output.toStdString();
            EXPECT_EQ(QFileInfo(path).isSymLink(), c.throughALink);
            EXPECT_EQ(digest(file), bytes);
            expectTheOthersMade(dir, odd);
        }
    }
}

// A dictionary whose name in the folder is a link, with a change left unfinished beside the file
// it leads to, is never recovered, even by root, whom no permission stops: SQLite would undo the
// change where the file lies, writing outside the folder. The build says so with what to do, and
// fails; the file and its journal stay as they were. A link within the folder is not followed
// either: the name the program opens is the link.
TEST(MakerEnvironment, ALinkedDictionaryWithAnUnfinishedChangeIsNotUndone) {
    for (const bool outside : {true, false}) {
        SCOPED_TRACE(outside ? "a file outside the folder" : "a file of the folder");
        TempDir dir;
        const QString folder = dir.file(u"data"_s);
        const QString out = dir.file(u"out"_s);
        ASSERT_TRUE(QDir().mkdir(out));
        ASSERT_EQ(tools::makeDeliveredDatabases(out, QString()).made.size(), 3);
        const QString real =
            outside ? QDir(out).filePath(u"dict.db"_s) : QDir(folder).filePath(u"dict.db"_s);
        ASSERT_TRUE(QDir().mkdir(folder));
        ASSERT_TRUE(QFile::rename(QDir(out).filePath(name(tools::DictionaryDatabaseName)), real));
        leaveAnUnfinishedChange(real);
        if (testing::Test::HasFatalFailure())
            return;
        const QString journal = db::rollbackJournalOf(real);
        const QString yubin = QDir(folder).filePath(name(tools::DictionaryDatabaseName));
        ASSERT_TRUE(QFile::link(outside ? u"../out/dict.db"_s : u"dict.db"_s, yubin));
        const QByteArray bytes = digest(real);
        const QByteArray journalBytes = digest(journal);

        QProcess tool;
        startTool(tool, folder);
        const MakerRun run = finish(tool);
        ASSERT_TRUE(run.finished) << run.output.toStdString();
        EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(yubin + u": 変更の途中で止まったプログラムの変更が「"_s +
                                        QFileInfo(journal).absoluteFilePath() +
                                        u"」に残っていて"_s))
            << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(u"データフォルダーの外には書き込まないため、取り消しませ"
                                        u"ん。"_s))
            << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(u"もう一度実行すると取り消されます"_s))
            << run.output.toStdString();
        EXPECT_FALSE(run.output.contains(yubin + u" exists"_s)) << run.output.toStdString();
        EXPECT_TRUE(QFileInfo(yubin).isSymLink());
        EXPECT_EQ(digest(real), bytes);
        EXPECT_EQ(digest(journal), journalBytes);
        EXPECT_FALSE(QFileInfo::exists(db::rollbackJournalOf(yubin)));

        // Done as it says (the file and its journal in the link's place), the build undoes the
        // change in the folder and ends well.
        ASSERT_TRUE(QFile::remove(yubin));
        ASSERT_TRUE(QFile::rename(real, yubin));
        ASSERT_TRUE(QFile::rename(journal, db::rollbackJournalOf(yubin)));
        const tools::MakeReport again = tools::makeDeliveredDatabases(folder, QString());
        EXPECT_TRUE(again.failures.isEmpty()) << again.failures.join(u'\n').toStdString();
        EXPECT_EQ(integrity(yubin), u"ok"_s);
    }
}

// unzip ends with 0 where its own write of KEN_ALL.CSV fails; such a write failing at any point
// (strace injects a full disk into the n-th write of unzip and the maker) never gives a
// dictionary cut short: the build fails, saying how much of the member came, and no dictionary is
// made.
TEST(MakerEnvironment, KenAllCutShortByAFailedWriteFailsTheBuild) {
    if (QStandardPaths::findExecutable(u"strace"_s).isEmpty())
        FAIL() << "strace is missing (scripts/apt-packages.txt installs it)";
    const QString zip = QDir(QStringLiteral(ZEMKO_PROGRAM_FOLDER)).filePath(u"ken_all.zip"_s);
    ASSERT_TRUE(QFileInfo(zip).isFile()) << zip.toStdString();
    for (const int n : {1, 3, 10, 100, 150}) {
        SCOPED_TRACE(testing::Message() << "write " << n << " fails with ENOSPC");
        TempDir dir;
        const QString folder = dir.file(u"data"_s);
        QProcess tool;
        tool.setProcessChannelMode(QProcess::MergedChannels);
        tool.start(QStandardPaths::findExecutable(u"strace"_s),
                   {u"-f"_s, u"-o"_s, dir.file(u"strace.log"_s), u"-e"_s, u"trace=write"_s, u"-e"_s,
                    u"inject=write:error=ENOSPC:when="_s + QString::number(n),
                    QStringLiteral(ZEMKO_MAKEDB), folder, zip});
        const MakerRun run = finish(tool, 120000);
        ASSERT_TRUE(run.finished) << run.output.toStdString();
        EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(zip + u": KEN_ALL.CSV を最後まで取り出せませんでした"_s))
            << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(u"もう一度実行してください"_s)) << run.output.toStdString();
        EXPECT_FALSE(run.output.contains(u"postal-code rows"_s)) << run.output.toStdString();
        EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(name(tools::DictionaryDatabaseName))));
    }
}

// The postal lookup's notice sends the user to the maker and to Japan Post's file beside the
// program: the build puts both there, the file as the build used it.
TEST(MakerEnvironment, TheMakerAndJapanPostsFileLieBesideTheProgram) {
    const QString folder = QStringLiteral(ZEMKO_PROGRAM_FOLDER);
    EXPECT_EQ(QFileInfo(QStringLiteral(ZEMKO_MAKEDB)).absolutePath(),
              QFileInfo(folder).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(QDir(folder).filePath(u"zemko-makedb"_s)).isExecutable());
    const QString zip = QDir(folder).filePath(u"ken_all.zip"_s);
    ASSERT_TRUE(QFileInfo(zip).isFile()) << zip.toStdString();
    TempDir built;
    const tools::MakeReport report = tools::makeDeliveredDatabases(built.path(), zip);
    EXPECT_TRUE(report.failures.isEmpty()) << report.failures.join(u'\n').toStdString();
    EXPECT_GT(report.postalRows, 100000);
}

} // namespace zemko::test

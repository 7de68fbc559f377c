// The data folder's lock where the environment is not this machine's own: a file system that makes
// no unnamed files, a flock that fails, one that locks a file exclusively only for its writers, a
// lock table that other programs change while it is read, and what killed copies leave. Each is
// made by a shim loaded into copies of this test program (lock_faults.c), which take the lock as
// root and as an ordinary user side by side.
#include "shell/data_folder_lock.h"
#include "shell/lock_holder.h"
#include "tests/support/file_locks.h"
#include "tests/support/ordinary_user.h"
#include "tests/support/temp_dir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>
#include <QThread>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace zemko::shell;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr char FolderVariable[] = "ZEMKO_LOCK_ENV_FOLDER";
constexpr char TakesVariable[] = "ZEMKO_LOCK_ENV_TAKES";
constexpr char HoldVariable[] = "ZEMKO_LOCK_ENV_HOLD_MS";
constexpr char ResultMarker[] = "result: ";

// What a copy's try came to, on one line.
QByteArray resultOf(DataFolderLock& lock, const zemko::Outcome<DataFolderLock::Hold>& taken,
                    const QByteArray& folder) {
    if (!taken)
        return "failed " + (taken.failure()->what + u" / "_s + taken.failure()->detail).toUtf8();
    switch (*taken) {
    case DataFolderLock::Hold::Taken: {
        // Held with the system's lock on the file the path names, or not held at all.
        const std::optional<LockTableId> named = lockTableIdOf(folder + "/Zemko.lock");
        const bool systemLock =
            named && flockHolderOf(*named).value_or(LockHolder{}).pid == ::getpid();
        return systemLock ? "taken" : "taken without the system's lock";
    }
    case DataFolderLock::Hold::HeldByAnother:
        return "held " + lock.heldText().toUtf8();
    case DataFolderLock::Hold::NoFolder:
        return "no folder";
    }
    return {};
}

} // namespace

// A copy of the tests below: runs only as their child.
TEST(DataFolderLockEnvironmentChild, TakesTheLockAndSaysHow) {
    const QByteArray folder = qgetenv(FolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "run only as the child of the data folder lock's environment tests";
    const int takes = qEnvironmentVariableIntValue(TakesVariable);
    const int holdMs = qEnvironmentVariableIntValue(HoldVariable);
    for (int take = 0; take < std::max(takes, 1); ++take) {
        DataFolderLock lock(QString::fromLocal8Bit(folder));
        const zemko::Outcome<DataFolderLock::Hold> taken = lock.take();
        const QByteArray line = resultOf(lock, taken, folder).replace('\n', ' ');
        std::printf("%s%s\n", ResultMarker, line.constData());
        std::fflush(stdout);
        if (taken && *taken == DataFolderLock::Hold::Taken)
            QThread::msleep(holdMs);
    }
}

namespace {

// How a copy is started.
struct CopyOptions {
    bool ordinary = false;    // as the ordinary user (else as this process's user)
    bool strictUmask = false; // under umask 077
    QStringList faults;       // the shim's settings, "NAME=value"
    int takes = 1;            // tries in a row
    int holdMs = 0;           // how long a copy that took the lock holds it
};

class LockEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
        // Every user may pass through to the data folder and load the shim.
        ASSERT_EQ(::chmod(QFile::encodeName(top.path()).constData(), 0755), 0);
        folder = top.file(u"data"_s);
        ASSERT_TRUE(QDir().mkdir(folder));
        shim = top.file(u"lock_faults.so"_s);
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(ZEMKO_LOCK_FAULTS), shim));
        ASSERT_EQ(::chmod(QFile::encodeName(shim).constData(), 0755), 0);
    }

    // Where root and the ordinary user are needed side by side, why they cannot be; empty where
    // they can.
    static QString whyNoTwoUsers() {
        if (!zemko::test::passesPermissionBits())
            return u"only root can run copies as root and as another user side by side"_s;
        return zemko::test::whyNoOrdinaryUserChild();
    }

    std::unique_ptr<QProcess> start(const CopyOptions& options) const {
        auto copy = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(FolderVariable), folder);
        env.insert(QString::fromLatin1(TakesVariable), QString::number(options.takes));
        env.insert(QString::fromLatin1(HoldVariable), QString::number(options.holdMs));
        if (!options.faults.isEmpty())
            env.insert(u"LD_PRELOAD"_s, shim);
        for (const QString& fault : options.faults)
            env.insert(fault.section(u'=', 0, 0), fault.section(u'=', 1));
        copy->setProcessEnvironment(env);
        if (options.ordinary)
            zemko::test::runAsOrdinaryUser(*copy);
        const QString umask = options.strictUmask ? u"umask 077; "_s : u"umask 022; "_s;
        copy->start(u"/bin/sh"_s, {u"-c"_s, umask + u"exec \"$0\" \"$1\""_s,
                                   zemko::test::thisProgramForOrdinaryUser(),
                                   u"--gtest_filter=DataFolderLockEnvironmentChild.*"_s});
        return copy;
    }

    // The next result a running copy says, waiting up to a minute; empty where it ended first.
    static QString nextResult(QProcess& copy, QByteArray& seen) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 60000) {
            while (copy.canReadLine()) {
                const QByteArray line = copy.readLine();
                seen += line;
                if (line.startsWith(ResultMarker))
                    return QString::fromUtf8(line.mid(qsizetype(std::strlen(ResultMarker))))
                        .trimmed();
            }
            if (copy.state() == QProcess::NotRunning && !copy.canReadLine())
                return {};
            copy.waitForReadyRead(100);
        }
        return {};
    }

    // Every result of a copy, once it has ended.
    static QStringList resultsOf(QProcess& copy) {
        QStringList results;
        QByteArray seen;
        for (QString result = nextResult(copy, seen); !result.isEmpty();
             result = nextResult(copy, seen))
            results << result;
        EXPECT_TRUE(copy.state() == QProcess::NotRunning || copy.waitForFinished(60000));
        EXPECT_EQ(copy.exitCode(), 0)
            << zemko::test::howTheChildEnded(copy).toStdString() << seen.constData();
        return results;
    }

    QStringList leftovers() const {
        return QDir(folder).entryList({u"Zemko.lock.new-*"_s}, QDir::Files | QDir::Hidden);
    }

    QString lockPath() const { return folder + u"/Zemko.lock"_s; }

    // Root's lock file, noted as root's ended copy of this computer would note it, readable by all.
    void makeRootsLockFile() const {
        QFile lock(lockPath());
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        lock.write("4242\nzemko\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        lock.close();
        ASSERT_EQ(::chmod(QFile::encodeName(lockPath()).constData(), 0644), 0);
    }

    zemko::test::TempDir top;
    QString folder;
    QString shim;
};

const QString RootHolds = u"ロックしているユーザー: root"_s;

} // namespace

// Where the file system makes no unnamed file, a copy makes the file under a name of its own and
// gives it the lock's name only once it is readable, locked and noted. Root's copy under umask 077
// is held up for 1.5 s before it makes its file readable; the ordinary user's copy starts 0.3 s
// later. One of them holds the folder, and the other says so, naming it: no notice that nobody
// holds an unreadable file, whose following would run two copies.
TEST_F(LockEnvironment, WithoutUnnamedFilesTheFileHasItsNameOnlyOnceItIsReady) {
    if (const QString why = whyNoTwoUsers(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    const struct {
        const char* name;
        mode_t folderMode;
    } cases[] = {
        {"a folder every user may write", 0777},
        {"a sticky folder", 01777},
    };
    constexpr int Rounds = 4;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.folderMode), 0);
        for (int round = 0; round < Rounds; ++round) {
            SCOPED_TRACE(round);
            auto root =
                start({false,
                       true,
                       {u"ZEMKO_TEST_NO_TMPFILE=1"_s, u"ZEMKO_TEST_FCHMOD_PAUSE_US=1500000"_s},
                       1,
                       2500});
            QThread::msleep(300);
            auto ordinary = start({true, true, {u"ZEMKO_TEST_NO_TMPFILE=1"_s}, 1, 2500});
            const QStringList byRoot = resultsOf(*root);
            const QStringList byUser = resultsOf(*ordinary);
            ASSERT_EQ(byRoot.size(), 1);
            ASSERT_EQ(byUser.size(), 1);
            // Exactly one holds the folder, with the system's lock; the other says who does.
            const QString& taker = byRoot.first() == u"taken"_s ? byRoot.first() : byUser.first();
            const QString& other = byRoot.first() == u"taken"_s ? byUser.first() : byRoot.first();
            EXPECT_EQ(taker, u"taken"_s)
                << byRoot.first().toStdString() << " / " << byUser.first().toStdString();
            EXPECT_TRUE(other.startsWith(u"held "_s)) << other.toStdString();
            if (byRoot.first() == u"taken"_s)
                EXPECT_TRUE(other.contains(RootHolds)) << other.toStdString();
            else
                EXPECT_FALSE(other.contains(RootHolds)) << other.toStdString();
            EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
            EXPECT_FALSE(QFile::exists(lockPath())) << "the holder removes its file at its end";
        }
    }
}

// A flock that fails (the system's lock table full: ENOLCK) leaves the file unlocked: the copy
// never says it holds the folder, and another copy takes it. One interrupted (EINTR) is tried
// again. Whether the file is there, made without a name or made under a name of its own.
TEST_F(LockEnvironment, AFailedFlockNeverHoldsTheFolder) {
    const struct {
        const char* name;
        bool fileThere;
        bool unnamedFiles;
        int error;
    } cases[] = {
        {"a file nobody holds, ENOLCK", true, true, ENOLCK},
        {"no file, made without a name, ENOLCK", false, true, ENOLCK},
        {"no file, made under a name of its own, ENOLCK", false, false, ENOLCK},
        {"a file nobody holds, EINTR", true, true, EINTR},
        {"no file, made without a name, EINTR", false, true, EINTR},
        {"no file, made under a name of its own, EINTR", false, false, EINTR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fileThere)
            makeRootsLockFile();
        QStringList faults = {u"ZEMKO_TEST_FLOCK_FAILS="_s + QString::number(c.error)};
        if (!c.unnamedFiles)
            faults << u"ZEMKO_TEST_NO_TMPFILE=1"_s;
        auto copy = start({false, false, faults, 1, 1500});
        QByteArray seen;
        const QString result = nextResult(*copy, seen);
        // Meanwhile, in this process: the folder is free exactly where the copy does not hold it.
        DataFolderLock here(folder);
        const zemko::Outcome<DataFolderLock::Hold> taken = here.take();
        ASSERT_TRUE(taken) << taken.failure()->detail.toStdString();
        if (c.error == EINTR) {
            EXPECT_EQ(result, u"taken"_s) << seen.constData();
            EXPECT_EQ(*taken, DataFolderLock::Hold::HeldByAnother);
        } else {
            EXPECT_TRUE(result.startsWith(u"failed データフォルダーをロックできませんでした。"_s))
                << result.toStdString();
            EXPECT_TRUE(result.contains(QString::fromLocal8Bit(std::strerror(c.error))))
                << result.toStdString();
            EXPECT_EQ(*taken, DataFolderLock::Hold::Taken);
        }
        EXPECT_TRUE(copy->waitForFinished(60000));
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
        QFile::remove(lockPath());
    }
}

// On a file system that locks a file exclusively only for a descriptor open for writing (NFS), the
// ordinary user cannot lock root's file, which it may only read. Where root's process holds it,
// the notice says that root's copy runs; where nobody holds it, that nobody does and why this user
// cannot lock it, and the file stays.
TEST_F(LockEnvironment, WhereReadersCannotLockExclusivelyTheNoticeIsTrue) {
    if (const QString why = whyNoTwoUsers(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    const struct {
        const char* name;
        mode_t folderMode;
        bool held;
    } cases[] = {
        {"held, a folder every user may write", 0777, true},
        {"held, a sticky folder", 01777, true},
        {"held by nobody, a folder every user may write", 0777, false},
        {"held by nobody, a sticky folder", 01777, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.folderMode), 0);
        makeRootsLockFile();
        QProcess holder;
        if (c.held) {
            holder.start(u"flock"_s,
                         {u"--exclusive"_s, u"--no-fork"_s, lockPath(), u"sleep"_s, u"60"_s});
            ASSERT_TRUE(holder.waitForStarted(10000));
            QElapsedTimer clock;
            clock.start();
            while (QProcess::execute(u"flock"_s, {u"--nonblock"_s, lockPath(), u"true"_s}) == 0 &&
                   clock.elapsed() < 10000)
                QThread::msleep(20);
        }
        auto copy = start({true, false, {u"ZEMKO_TEST_NO_EXCLUSIVE_READ_LOCK=1"_s}, 3, 0});
        const QStringList results = resultsOf(*copy);
        ASSERT_EQ(results.size(), 3);
        for (const QString& result : results) {
            if (c.held) {
                EXPECT_TRUE(result.startsWith(u"held "_s) && result.contains(RootHolds))
                    << result.toStdString();
            } else {
                EXPECT_TRUE(
                    result.startsWith(u"failed データフォルダーをロックできませんでした。"_s))
                    << result.toStdString();
                EXPECT_TRUE(result.contains(
                    u"このロックファイルを使っているZemkoはありませんが、所有者 root のファイルで"_s))
                    << result.toStdString();
                EXPECT_TRUE(result.contains(u"書き込めないファイルをロックできません"_s))
                    << result.toStdString();
            }
        }
        EXPECT_TRUE(QFile::exists(lockPath())) << "a file this user cannot lock is never removed";
        if (c.held) {
            holder.kill();
            holder.waitForFinished();
        }
        QFile::remove(lockPath());
    }
}

// While another program takes and releases 150 flocks, root's copy holds the folder, and the
// ordinary user starts 200 times: each start says that root's copy runs. In a folder the user may
// not write, a table read in part said the folder cannot be written instead; in a sticky folder,
// it named the file's owner instead of its holder.
TEST_F(LockEnvironment, TheHolderIsNamedWhileAnotherProgramChangesTheLockTable) {
    if (const QString why = whyNoTwoUsers(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    const struct {
        const char* name;
        mode_t folderMode;
        bool usersFile; // the lock file is the ordinary user's, held by root
    } cases[] = {
        {"a folder the user may not write", 0755, false},
        {"a sticky folder, the user's lock file held by root", 01777, true},
    };
    constexpr int Starts = 200;
    const QString churnFolder = top.file(u"churn"_s);
    ASSERT_TRUE(QDir().mkdir(churnFolder));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.folderMode), 0);
        if (c.usersFile) {
            makeRootsLockFile();
            ASSERT_EQ(::chown(QFile::encodeName(lockPath()).constData(),
                              zemko::test::OrdinaryUserId, zemko::test::OrdinaryUserId),
                      0);
        }
        DataFolderLock roots(folder);
        ASSERT_EQ(roots.take(), DataFolderLock::Hold::Taken);
        zemko::test::LockChurn churn(churnFolder, 150);
        ASSERT_TRUE(churn.running());
        auto copy = start({true, false, {}, Starts, 0});
        const QStringList results = resultsOf(*copy);
        ASSERT_EQ(results.size(), Starts);
        const QStringList wrong =
            results.filter(QRegularExpression(u"^(?!held .*"_s + RootHolds + u")"_s));
        EXPECT_TRUE(wrong.isEmpty())
            << wrong.size() << " of " << Starts << " did not name root's copy, e.g. "
            << wrong.value(0).toStdString();
    }
}

// What a copy killed while it made its file under a name of its own left: that file, or that file
// with the lock's name too (killed between the two). Nobody holds either: the next copy takes the
// folder, removes the leftover, and says nothing.
TEST_F(LockEnvironment, WhatAKilledCopyLeftWhileMakingItsFileIsRemoved) {
    const struct {
        const char* name;
        bool alsoTheLocksName;
    } cases[] = {
        {"a file under a name of its own", false},
        {"a file under a name of its own and the lock's name", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString left = folder + u"/Zemko.lock.new-Ab12Cd"_s;
        {
            QFile made(left);
            ASSERT_TRUE(made.open(QIODevice::WriteOnly));
            made.write("4242\nzemko\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        }
        if (c.alsoTheLocksName) {
            ASSERT_EQ(::link(QFile::encodeName(left).constData(),
                             QFile::encodeName(lockPath()).constData()),
                      0);
        }
        {
            DataFolderLock lock(folder);
            const zemko::Outcome<DataFolderLock::Hold> taken = lock.take();
            ASSERT_TRUE(taken) << taken.failure()->detail.toStdString();
            EXPECT_EQ(*taken, DataFolderLock::Hold::Taken);
            EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
            struct stat named {};
            ASSERT_EQ(::stat(QFile::encodeName(lockPath()).constData(), &named), 0);
            EXPECT_EQ(named.st_nlink, 1u);
        }
        EXPECT_FALSE(QFile::exists(lockPath()));
    }
}

// Copies that start together on what a killed copy left with two names (the lock's and the one it
// made its file under), root's and the ordinary user's: one of them removes the second name and
// holds the folder, and every other says that it runs. None calls the file one of other names,
// whose deletion would run a second copy beside the first.
TEST_F(LockEnvironment, CopiesTogetherOnAKilledCopysFileOfTwoNamesNeverCallItOneOfOtherNames) {
    if (const QString why = whyNoTwoUsers(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    int otherNames = 0;
    int rounds = 0;
    for (int round = 0; round < 25; ++round) {
        const QString left = folder + u"/Zemko.lock.new-Ab12Cd"_s;
        {
            QFile made(left);
            ASSERT_TRUE(made.open(QIODevice::WriteOnly));
            made.write("4242\nzemko\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        }
        ASSERT_EQ(::chmod(QFile::encodeName(left).constData(), 0666), 0);
        ASSERT_EQ(
            ::link(QFile::encodeName(left).constData(), QFile::encodeName(lockPath()).constData()),
            0);
        std::vector<std::unique_ptr<QProcess>> copies;
        for (const bool ordinary : {false, false, true})
            copies.push_back(start({ordinary, false, {}, 1, 700}));
        int taken = 0;
        for (auto& copy : copies) {
            for (const QString& result : resultsOf(*copy)) {
                if (result == u"taken"_s)
                    ++taken;
                else if (result.contains(u"ほかの名前も持つファイル"_s))
                    ++otherNames;
                else
                    EXPECT_TRUE(result.startsWith(u"held"_s)) << result.toStdString();
            }
        }
        EXPECT_EQ(taken, 1) << "round " << round;
        ++rounds;
        QFile::remove(lockPath());
        QFile::remove(left);
    }
    EXPECT_EQ(otherNames, 0) << "in " << rounds << " rounds";
}

// In a sticky folder, root's copy killed between naming its file and removing the name it made it
// under left both names: the ordinary user may delete neither, and is told whose they are to
// delete; root's copy, which may, takes the folder and removes the leftover.
TEST_F(LockEnvironment, AFileOfTwoNamesTheUserMayNotDeleteIsForItsOwnerToDelete) {
    if (const QString why = whyNoTwoUsers(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 01777), 0);
    const QString left = folder + u"/Zemko.lock.new-Ab12Cd"_s;
    {
        QFile made(left);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
        made.write("4242\nzemko\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(left).constData(), 0644), 0);
    ASSERT_EQ(
        ::link(QFile::encodeName(left).constData(), QFile::encodeName(lockPath()).constData()), 0);

    std::unique_ptr<QProcess> ordinary = start({true, false, {}, 1, 0});
    const QStringList said = resultsOf(*ordinary);
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].contains(u"ほかの名前も持つファイル（ハードリンク）"_s) &&
                said[0].endsWith(u"この「Zemko.lock」の所有者（root）か管理者に削除してもらって"
                                 u"から起動し直してください。"_s))
        << said[0].toStdString();
    EXPECT_TRUE(QFile::exists(left));

    std::unique_ptr<QProcess> roots = start({});
    EXPECT_EQ(resultsOf(*roots), QStringList{u"taken"_s});
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
}

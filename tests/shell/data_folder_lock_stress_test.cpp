// Many copies, root's and an ordinary user's, started under another name, take and release one
// data folder's lock in a loop, and some end while they hold it: never do two hold it at once,
// never does a holder hold it without the system's lock, and no try ends in a notice.
#include "shell/data_folder_lock.h"
#include "shell/lock_holder.h"
#include "tests/support/ordinary_user.h"
#include "tests/support/temp_dir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QThread>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace zemko::shell;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr char FolderVariable[] = "ZEMKO_LOCK_STRESS_FOLDER";
constexpr char LogVariable[] = "ZEMKO_LOCK_STRESS_LOG";
// Each copy tries until it has held the lock this often, or has tried for this long.
constexpr int TakesPerCopy = 30;
constexpr int TryForMs = 30000;
// One take in this many ends the copy while it holds the lock.
constexpr int EndWhileHoldingOneIn = 40;

// One line per event, written whole in one call to a file opened for appending, so the lines of
// all copies stand in the order the events happened: "T" once a copy holds the lock, "R" just
// before it releases it, "E" just before it ends holding it, "N" when it holds it without the
// system's lock on the file the path names, "F" with the notice when a try failed.
void logLine(int log, const QByteArray& line) {
    const QByteArray whole = line + '\n';
    ASSERT_EQ(::write(log, whole.constData(), size_t(whole.size())), whole.size());
}

} // namespace

// A copy of the stress test: runs only as the child that the test starts.
TEST(DataFolderLockStressChild, TakesAndReleasesTheLockInALoop) {
    const QByteArray folder = qgetenv(FolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "run only as the child of the data folder lock's stress test";
    const int log = ::open(qgetenv(LogVariable).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(log, 0);
    const QByteArray me = QByteArray::number(::getpid());
    QRandomGenerator random(quint32(::getpid()));
    QElapsedTimer clock;
    clock.start();
    for (int takes = 0; takes < TakesPerCopy && clock.elapsed() < TryForMs;) {
        DataFolderLock lock(QString::fromLocal8Bit(folder));
        const zemko::Outcome<DataFolderLock::Hold> taken = lock.take();
        if (!taken) {
            logLine(log, "F " + me + ' ' +
                             (taken.failure()->what + u" / "_s + taken.failure()->detail)
                                 .toUtf8()
                                 .replace('\n', ' '));
            continue;
        }
        if (*taken != DataFolderLock::Hold::Taken)
            continue;
        ++takes;
        logLine(log, "T " + me);
        const std::optional<LockTableId> named = lockTableIdOf(QByteArray(folder + "/Zemko.lock"));
        const bool systemLock =
            named && flockHolderOf(*named).value_or(LockHolder{}).pid == ::getpid();
        if (!systemLock)
            logLine(log, "N " + me);
        QThread::usleep(random.bounded(300));
        if (random.bounded(EndWhileHoldingOneIn) == 0) {
            logLine(log, "E " + me);
            ::_exit(0); // the system drops the lock; nothing of ours runs
        }
        logLine(log, "R " + me);
    }
}

namespace {

struct Round {
    const char* name;
    bool sticky;        // the folder lets each user remove only files of their own
    bool widened;       // strace holds up the calls between which another copy may act
    bool named = false; // a file system without unnamed files: each copy makes its file by a name
};

// What the log of a round shows.
struct Seen {
    int takes = 0;
    int endedHolding = 0;
    QStringList faults;
};

Seen readLog(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    Seen seen;
    QByteArray holder;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        const QByteArray who = line.mid(2);
        switch (line.at(0)) {
        case 'T':
            ++seen.takes;
            if (!holder.isEmpty())
                seen.faults << u"%1 took the lock while %2 held it"_s.arg(
                    QString::fromLatin1(who), QString::fromLatin1(holder));
            holder = who;
            break;
        case 'R':
        case 'E':
            if (line.at(0) == 'E')
                ++seen.endedHolding;
            if (holder != who)
                seen.faults << u"%1 released a lock it did not hold alone"_s.arg(
                    QString::fromLatin1(who));
            holder.clear();
            break;
        case 'N':
            seen.faults << u"%1 held the lock without the system's lock"_s.arg(
                QString::fromLatin1(who));
            break;
        default:
            seen.faults << QString::fromUtf8(line);
        }
    }
    return seen;
}

} // namespace

TEST(DataFolderLockStress, NeverTwoHoldersAndNoNotice) {
    if (!zemko::test::passesPermissionBits())
        GTEST_SKIP() << "only root can run copies as root and as another user side by side";
    if (const QString why = zemko::test::whyNoOrdinaryUserChild(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    const QString strace = QStandardPaths::findExecutable(u"strace"_s);
    const Round rounds[] = {
        {"a folder every user may write", false, false},
        {"a folder every user may write, calls held up", false, true},
        {"a sticky folder, calls held up", true, true},
        {"no unnamed files, a folder every user may write, calls held up", false, true, true},
        {"no unnamed files, a sticky folder, calls held up", true, true, true},
    };
    constexpr int CopiesPerUser = 8;
    for (const Round& round : rounds) {
        SCOPED_TRACE(round.name);
        if (round.widened && strace.isEmpty()) {
            ADD_FAILURE() << "strace is missing (scripts/apt-packages.txt installs it)";
            continue;
        }
        zemko::test::TempDir top;
        ASSERT_TRUE(QFile::setPermissions(
            top.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                            QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
        const QString folder = top.file(u"data"_s);
        ASSERT_TRUE(QDir().mkdir(folder));
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), round.sticky ? 01777 : 0777), 0);
        const QString log = top.file(u"log"_s);
        {
            QFile made(log);
            ASSERT_TRUE(made.open(QIODevice::WriteOnly));
        }
        ASSERT_EQ(::chmod(QFile::encodeName(log).constData(), 0666), 0);
        // The shim that refuses unnamed files, where every user may load it.
        const QString shim = top.file(u"lock_faults.so"_s);
        if (round.named) {
            ASSERT_TRUE(QFile::copy(QString::fromUtf8(ZEMKO_LOCK_FAULTS), shim));
            ASSERT_EQ(::chmod(QFile::encodeName(shim).constData(), 0755), 0);
        }
        // Started by a link of another name, as a desktop launcher starts the program.
        const QString link = top.file(u"run-zemko"_s);
        ASSERT_TRUE(QFile::link(zemko::test::thisProgramForOrdinaryUser(), link));

        std::vector<std::unique_ptr<QProcess>> copies;
        for (int i = 0; i < 2 * CopiesPerUser; ++i) {
            const bool ordinary = i % 2 == 1;
            auto copy = std::make_unique<QProcess>();
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QString::fromLatin1(FolderVariable), folder);
            env.insert(QString::fromLatin1(LogVariable), log);
            if (round.named) {
                env.insert(u"LD_PRELOAD"_s, shim);
                env.insert(u"ZEMKO_TEST_NO_TMPFILE"_s, u"1"_s);
            }
            copy->setProcessEnvironment(env);
            copy->setProcessChannelMode(QProcess::MergedChannels);
            if (ordinary)
                zemko::test::runAsOrdinaryUser(*copy);
            // The ordinary user's copies, and some of root's, make their files under the strictest
            // umask, so that what they make is unreadable to the others until it is made readable.
            QString command = ordinary || i % 4 == 0 ? u"umask 077; "_s : u"umask 022; "_s;
            if (round.widened) {
                // Between making and making readable, opening and locking, locking and checking
                // the name, checking and removing, and making and placing or replacing: each held
                // up, in different copies by different times.
                const QString delay = QString::number(500 + 400 * (i % 5));
                command += u"exec \"$1\" -f -qq -o /dev/null --seccomp-bpf "_s
                           u"-e trace=flock,unlink,rename,openat,newfstatat,fchmod,linkat,link "_s
                           u"-e inject=flock:delay_enter="_s +
                           delay + u" -e inject=fchmod:delay_enter="_s + delay +
                           u" -e inject=linkat:delay_enter="_s + delay +
                           u" -e inject=link:delay_enter="_s + delay +
                           u" -e inject=unlink:delay_enter="_s + delay +
                           u" -e inject=rename:delay_enter="_s + delay +
                           u" -e inject=newfstatat:delay_exit="_s + delay + u" \"$0\" \"$2\""_s;
            } else {
                command += u"exec \"$0\" \"$2\""_s;
            }
            copy->start(u"/bin/sh"_s, {u"-c"_s, command, link, strace,
                                       u"--gtest_filter=DataFolderLockStressChild.*"_s});
            copies.push_back(std::move(copy));
        }
        for (auto& copy : copies) {
            ASSERT_TRUE(copy->waitForFinished(120000))
                << zemko::test::howTheChildEnded(*copy).toStdString();
            EXPECT_EQ(copy->exitStatus(), QProcess::NormalExit)
                << zemko::test::howTheChildEnded(*copy).toStdString();
            EXPECT_EQ(copy->exitCode(), 0) << zemko::test::howTheChildEnded(*copy).toStdString();
        }

        const Seen seen = readLog(log);
        EXPECT_TRUE(seen.faults.isEmpty()) << seen.faults.join(u"\n"_s).toStdString();
        // Whatever a copy made under a name of its own has the lock's name or is gone.
        EXPECT_EQ(QDir(folder).entryList({u"Zemko.lock.new-*"_s}, QDir::Files | QDir::Hidden),
                  QStringList());
        // The round did what it is for: many takes, and copies ending while they held the lock.
        EXPECT_GE(seen.takes, 2 * CopiesPerUser);
        EXPECT_GE(seen.endedHolding, 2);
        std::printf("%s: %d takes, %d ended holding the lock\n", round.name, seen.takes,
                    seen.endedHolding);
    }
}

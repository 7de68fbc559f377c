// Makers at work on one data folder at the same time never take each other's files for what a
// killed maker left, also where the file system makes no files without a name and a maker's file
// has its name a moment before the maker locks it. The makers here are the build's own tool,
// zemko-makedb, run with no_unnamed_files.c loaded into it, which refuses open(O_TMPFILE) as NFS,
// CIFS, vfat and older overlayfs do and widens that moment.
#include "platform/db/database.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/made_files.h"
#include "tools/delivered_databases.h"
#include "tools/makers_lock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace zemko::test {
namespace {

// The setting of the loaded file system (see no_unnamed_files.c).
struct FileSystem {
    int pauseUs = 0;           // between making a file by name and locking it
    bool noReplaceMove = true; // whether renameat2 can refuse a name that is taken
    bool links = true;         // whether the file system makes links (vfat makes none)
    QString refusedName;       // a name that is never made, linked or renamed to
    int refusedErrno = 0;
    QStringList strace; // the maker runs under strace with these options (-e inject=...)
};

// Locks every file it makes by name `pauseUs` late; with a move that refuses a taken name or not,
// and with links or without.
FileSystem lockingLate(int pauseUs, bool noReplaceMove, bool links = true) {
    FileSystem fs;
    fs.pauseUs = pauseUs;
    fs.noReplaceMove = noReplaceMove;
    fs.links = links;
    return fs;
}

// Without a move that refuses a taken name; every move to `refusedName` fails with `error`.
FileSystem refusingMovesTo(const QString& refusedName, int error) {
    FileSystem fs;
    fs.noReplaceMove = false;
    fs.refusedName = refusedName;
    fs.refusedErrno = error;
    return fs;
}

// One run of zemko-makedb on a folder, on the file system `fs`.
class Maker {
public:
    Maker(const QString& folder, const FileSystem& fs) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"LD_PRELOAD"_s, QStringLiteral(ZEMKO_NO_UNNAMED_FILES));
        if (fs.pauseUs > 0)
            env.insert(u"ZEMKO_TEST_MAKING_PAUSE_US"_s, QString::number(fs.pauseUs));
        if (!fs.noReplaceMove)
            env.insert(u"ZEMKO_TEST_NO_RENAME_NOREPLACE"_s, u"1"_s);
        if (!fs.links)
            env.insert(u"ZEMKO_TEST_NO_LINKS"_s, u"1"_s);
        if (!fs.refusedName.isEmpty()) {
            env.insert(u"ZEMKO_TEST_REFUSED_NAME"_s, fs.refusedName);
            env.insert(u"ZEMKO_TEST_REFUSED_ERRNO"_s, QString::number(fs.refusedErrno));
        }
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        if (fs.strace.isEmpty())
            m_process.start(QStringLiteral(ZEMKO_MAKEDB), {folder});
        else
            m_process.start(QStandardPaths::findExecutable(u"strace"_s),
                            QStringList{u"-f"_s, u"-o"_s, u"/dev/null"_s} + fs.strace +
                                QStringList{QStringLiteral(ZEMKO_MAKEDB), folder});
    }
    Maker(const Maker&) = delete;
    Maker& operator=(const Maker&) = delete;
    ~Maker() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // Waits for it to end (a minute at most); "" when it ended with 0, else how it ended and what
    // it said.
    QString failure() {
        if (!m_process.waitForFinished(60000))
            return u"still running after a minute: "_s + output();
        if (m_process.exitStatus() != QProcess::NormalExit)
            return u"crashed: "_s + output();
        if (m_process.exitCode() != 0)
            return u"exit "_s + QString::number(m_process.exitCode()) + u": "_s + output();
        return {};
    }
    QString output() {
        m_said += QString::fromLocal8Bit(m_process.readAll());
        return m_said;
    }
    int exitCode() const { return m_process.exitCode(); }
    // As kill -9 ends it: what it made under temporary names stays.
    void kill() {
        m_process.kill();
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
    QString m_said;
};

// Makers started one after the other on one new folder, on a file system without unnamed files
// where each maker locks every file it makes `pauseUs` late; the first one locks its first file
// `firstPauseUs` late. With `firstKilled`, the first is killed once the others have ended, while
// it still waits to lock its first file (a pause longer than any round): what it left must still
// be there, as nobody may take a live maker's file for a killed one's, and a build alone on the
// folder afterwards removes it. Every other maker ends with 0 and never removes a file; the
// folder ends with the three databases, whole.
TEST(MakersTogether, NoneRemovesALiveMakersFileWhereFilesHaveNoUnnamedStart) {
    const struct {
        const char* name;
        int makers;
        int firstPauseUs;
        int pauseUs;
        int startEveryMs;
        bool firstKilled;
        bool noReplaceMove;
        bool links;
        int rounds;
    } cases[] = {
        {"the first locks 2 s late, the second starts 0.7 s after it", 2, 2000000, 0, 700, false,
         true, true, 1},
        {"eight makers, every lock late, the first killed while it waits", 8, 60000000, 150000, 40,
         true, true, true, 3},
        {"eight makers where the move cannot refuse a taken name", 8, 60000000, 150000, 40, true,
         false, true, 3},
        {"eight makers, every lock late, all live", 8, 400000, 150000, 40, false, false, true, 2},
        // A maker places its files only while it holds the folder's lock alone: one that waits
        // to lock its first file keeps the others from placing theirs, so all of them live.
        {"eight makers where the file system makes no links (vfat), all live", 8, 400000, 150000,
         40, false, false, false, 3},
    };
    for (const auto& c : cases) {
        for (int round = 0; round < c.rounds; ++round) {
            SCOPED_TRACE(testing::Message() << c.name << ", round " << round + 1);
            TempDir dir;
            const QString data = dir.file(u"data"_s);
            ASSERT_TRUE(QDir().mkdir(data));
            std::vector<std::unique_ptr<Maker>> makers;
            for (int i = 0; i < c.makers; ++i) {
                // The first one to be killed has made its file (and waits to lock it) before the
                // others start, however slowly it started.
                for (int waited = 0;
                     i == 1 && c.firstKilled && waited < 10000 && temporaryFiles(data).isEmpty();
                     waited += 10)
                    ::usleep(10000);
                if (i > 0)
                    ::usleep(static_cast<useconds_t>(c.startEveryMs) * 1000);
                makers.push_back(
                    std::make_unique<Maker>(data, lockingLate(i == 0 ? c.firstPauseUs : c.pauseUs,
                                                              c.noReplaceMove, c.links)));
            }
            for (size_t i = c.firstKilled ? 1 : 0; i < makers.size(); ++i) {
                SCOPED_TRACE(testing::Message() << "maker " << i + 1);
                EXPECT_EQ(makers[i]->failure().toStdString(), "");
                EXPECT_FALSE(
                    makers[i]->output().contains(u"Removed what an interrupted build left"))
                    << makers[i]->output().toStdString();
            }
            if (c.firstKilled) {
                // Still waiting to lock the first file it made: nobody removed it.
                EXPECT_EQ(temporaryFiles(data).size(), 1) << makers[0]->output().toStdString();
                makers[0]->kill();
                Maker alone(data, FileSystem{});
                EXPECT_EQ(alone.failure().toStdString(), "");
                EXPECT_TRUE(alone.output().contains(u"Removed what an interrupted build left"))
                    << alone.output().toStdString();
            }
            EXPECT_EQ(temporaryFiles(data).join(u' ').toStdString(), "");
            for (const char16_t* made : Databases)
                EXPECT_EQ(integrity(QDir(data).filePath(name(made))).toStdString(), "ok");
        }
    }
}

// Where the file system cannot refuse a taken name in the move itself (renameat2 refuses
// RENAME_NOREPLACE with EINVAL, as on NFS and CIFS) the maker gives its file the name with a link;
// when that fails for a reason of its own, the build says that reason, and leaves nothing behind.
TEST(MakersTogether, AMoveThatFailsSaysWhyItFailed) {
    const int errors[] = {EDQUOT, EIO};
    for (const int error : errors) {
        SCOPED_TRACE(std::strerror(error));
        TempDir dir;
        const QString data = dir.file(u"data"_s);
        const QString mainPath = QDir(data).filePath(name(tools::MainDatabaseName));
        Maker maker(data, refusingMovesTo(name(tools::MainDatabaseName), error));
        const QString failure = maker.failure();
        EXPECT_EQ(maker.exitCode(), 1) << failure.toStdString();
        EXPECT_TRUE(failure.contains(u"zemko-makedb: "_s + mainPath + u": ファイルを置けません ("))
            << failure.toStdString();
        EXPECT_TRUE(failure.contains(QString::fromLocal8Bit(std::strerror(error))))
            << failure.toStdString();
        EXPECT_FALSE(failure.contains(QString::fromLocal8Bit(std::strerror(EINVAL))))
            << failure.toStdString();
        EXPECT_FALSE(QFileInfo::exists(mainPath));
        EXPECT_EQ(temporaryFiles(data).join(u' ').toStdString(), "");
    }
}

// The folder's lock held by another maker (here, the test), the build leaves what a killed maker
// left for a later one and says so, and makes what is missing beside it; alone, it removes it.
TEST(MakersTogether, WhatAKilledMakerLeftWaitsWhileAnotherMakerIsAtWork) {
    TempDir dir;
    const QString left = dir.file(name(tools::WorkDatabaseName) + u".making-killed"_s);
    {
        QFile file(left);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString lockPath = dir.file(name(tools::MakersLock::FileName));
    const int other =
        ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(other, 0) << std::strerror(errno);
    ASSERT_EQ(::flock(other, LOCK_SH), 0) << std::strerror(errno);

    const tools::MakeReport beside = tools::makeDeliveredDatabases(dir.path(), QString());
    const QString notes = beside.notes.join(u'\n');
    EXPECT_EQ(beside.made.size(), 3) << notes.toStdString();
    EXPECT_TRUE(QFileInfo::exists(left));
    EXPECT_TRUE(notes.contains(left + u" left for a later build (another build is at work on this "
                                      u"folder)."))
        << notes.toStdString();
    EXPECT_FALSE(notes.contains(u"Removed")) << notes.toStdString();

    ::close(other);
    const tools::MakeReport alone = tools::makeDeliveredDatabases(dir.path(), QString());
    EXPECT_FALSE(QFileInfo::exists(left));
    EXPECT_TRUE(
        alone.notes.join(u'\n').contains(u"Removed what an interrupted build left: " + left))
        << alone.notes.join(u'\n').toStdString();
    EXPECT_TRUE(QFileInfo::exists(lockPath)); // never removed
}

// A maker whose last step, the one that gives its main database its name, is held up three
// seconds (strace), while another maker places its own files and the user writes a row into the
// main database: the held-up maker's step then finds the name taken and drops its file, and the
// row stays. Where the file system cannot refuse a taken name in a move (NFS, CIFS: the link is
// held up), and where it makes no links either (vfat: the rename is held up, while the held-up
// maker holds the folder's lock alone, which the other waits for, saying so).
TEST(MakersTogether, NoMoveReplacesADatabasePlacedMeanwhile) {
    if (QStandardPaths::findExecutable(u"strace"_s).isEmpty())
        FAIL() << "strace is missing (scripts/apt-packages.txt installs it)";
    const struct {
        const char* name;
        bool links;
        const char16_t* heldUp;
    } cases[] = {
        {"the move cannot refuse a taken name; the link is held up", true,
         u"inject=link,linkat:delay_enter=3000000"},
        {"no links either; the rename is held up", false,
         u"inject=rename,renameat,renameat2:delay_enter=3000000"},
    };
    for (const auto& c : cases) {
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(testing::Message() << c.name << ", round " << round + 1);
            TempDir dir;
            const QString data = dir.file(u"data"_s);
            ASSERT_TRUE(QDir().mkdir(data));
            const QString mainPath = QDir(data).filePath(name(tools::MainDatabaseName));
            FileSystem heldUp = lockingLate(0, false, c.links);
            heldUp.strace = {u"-e"_s, QString::fromUtf16(c.heldUp)};
            Maker first(data, heldUp);
            // Its main database made and about to take its name: the file under its temporary
            // name is there, and filling it takes a few milliseconds.
            for (int waited = 0; waited < 20000 && temporaryFiles(data).isEmpty(); waited += 5)
                ::usleep(5000);
            ASSERT_FALSE(temporaryFiles(data).isEmpty()) << first.output().toStdString();
            ::usleep(500000);
            Maker second(data, lockingLate(0, false, c.links));
            EXPECT_EQ(second.failure().toStdString(), "");
            if (!c.links) {
                EXPECT_TRUE(second.output().contains(u"waiting for "_s))
                    << second.output().toStdString();
            }
            db::Database::open(mainPath).executeScript(
                u"CREATE TABLE mine (x); INSERT INTO mine VALUES (42);"_s);
            EXPECT_EQ(first.failure().toStdString(), "");
            const bool firstPlacedIt = first.output().contains(mainPath + u" made."_s);
            EXPECT_NE(firstPlacedIt, second.output().contains(mainPath + u" made."_s))
                << first.output().toStdString() << second.output().toStdString();
            EXPECT_EQ(db::Database::open(mainPath).scalar(u"SELECT count(*) FROM mine"_s).toInt(),
                      1);
            EXPECT_EQ(integrity(mainPath).toStdString(), "ok");
            EXPECT_EQ(temporaryFiles(data).join(u' ').toStdString(), "");
        }
    }
}

// A build that cannot take the folder's lock (here, a folder stands under its name) makes no file
// and says why; one that has nothing to make needs no lock and leaves the folder as it is.
TEST(MakersTogether, WithoutTheFoldersLockNothingIsMade) {
    for (const bool allThere : {false, true}) {
        SCOPED_TRACE(allThere ? "every database there" : "nothing there");
        TempDir dir;
        if (allThere) {
            ASSERT_EQ(tools::makeDeliveredDatabases(dir.path(), QString()).made.size(), 3);
        }
        const QString lockPath = dir.file(name(tools::MakersLock::FileName));
        QFile::remove(lockPath);
        ASSERT_TRUE(QDir().mkdir(lockPath));
        const QStringList before =
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        try {
            const tools::MakeReport report = tools::makeDeliveredDatabases(dir.path(), QString());
            EXPECT_TRUE(allThere) << "made without the lock";
            EXPECT_EQ(report.skipped.size(), 3);
        } catch (const db::Error& e) {
            EXPECT_FALSE(allThere) << e.message().toStdString();
            EXPECT_TRUE(e.message().startsWith(lockPath + u": "_s)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromLocal8Bit(std::strerror(EISDIR))))
                << e.message().toStdString();
        }
        EXPECT_EQ(
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            before);
    }
}

} // namespace
} // namespace zemko::test

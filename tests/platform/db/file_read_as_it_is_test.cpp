// Another user's file in write-ahead-log mode, with no log beside it, in a folder this user cannot
// write, is read as it is (SQLite's immutable read, which takes no lock): nothing stops its owner
// from rewriting it while the ordinary user reads. Every read still gives rows of one state of
// the file, or says that the file was rewritten while it was read; never some rows from before a
// change beside rows from after it.
//
// The ordinary user and the owner are this test program run again as children: the reader as
// user nobody when the tests run as root, the owner as the test's own user (root), through
// SQLite's C interface alone, as another program would. strace slows the owner's writes, or the
// reader's reads, to widen the moments in which the two meet. What the proof rests on, that a
// stamp of the file taken once it settled changes with any later write, is tried on its own.
#include "platform/db/database.h"
#include "platform/db/file_read_as_it_is.h"
#include "tests/platform/db/child_talk.h"
#include "tests/support/ordinary_user.h"
#include "tests/support/temp_dir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace zemko;
using namespace Qt::Literals::StringLiterals;
using test::say;

namespace {

constexpr char ScanningReaderVariable[] = "ZEMKO_SCANNING_READER_DB";
// Set: the reader opens the file afresh for each scan, after a pause of this many milliseconds with
// no connection, in which the owner's close may write its log into the file and remove it (a
// reader with SQLite's locks holds that off), so that the next open reads the file as it is.
constexpr char ReadersPauseVariable[] = "ZEMKO_SCANNING_READER_PAUSE_MS";
// Set: the reader through one connection pauses this many milliseconds between two scans, holding
// no lock, as a person's lookups do.
constexpr char ReadersBreathVariable[] = "ZEMKO_SCANNING_READER_BREATH_MS";
constexpr char RewritingOwnerVariable[] = "ZEMKO_REWRITING_OWNER_DB";
// The owner's pause between two rounds, in milliseconds.
constexpr char OwnersPauseVariable[] = "ZEMKO_REWRITING_OWNER_PAUSE_MS";
// How the owner writes, where it does not simply open the file, update it and close it, with the
// file in write-ahead-log mode: "switches" takes the file out of write-ahead logging for each
// round, and back; "MEMORY" and "OFF" keep one connection to a file in rollback-journal mode with
// that journal mode (no journal file beside the file); "replaces" puts a copy made with VACUUM
// INTO in the file's place with a rename, then updates the copy in rollback-journal mode; "copies"
// copies two states of the file over it in turn, as cp does, taking no lock.
constexpr char OwnersWayVariable[] = "ZEMKO_REWRITING_OWNER_WAY";

// Rows of one commit: each round of the owner adds one to every v. A scan reads about 450 pages,
// more than a write of the owner's can cover in one go.
constexpr int RowCount = 2000;
constexpr int PadLength = 900;
// How long the reader scans, in each case.
constexpr int ScanningMs = 3000;
constexpr char Strace[] = "/usr/bin/strace";

// What one run of the reader found, by the lines it said.
struct Tally {
    int oneState = 0;             // every row of the scan had the same v
    int mixed = 0;                // rows of two commits or more
    int short_ = 0;               // fewer or more rows than the file holds
    int refused = 0;              // said that the file was being rewritten
    int waited = 0;               // waited longer than the busy timeout for the owner's write
    std::map<QString, int> other; // any other failure, by its text
};

// A database in write-ahead-log mode, with no log beside it, of RowCount rows whose v is 0.
void makeDatabase(const QString& path) {
    db::Database made = db::Database::create(path);
    made.executeScript(
        u"CREATE TABLE t (id INTEGER PRIMARY KEY, v INTEGER, pad TEXT);"
        u"WITH RECURSIVE n(id) AS (SELECT 1 UNION ALL SELECT id + 1 FROM n WHERE id < "_s +
        QString::number(RowCount) + u") INSERT INTO t SELECT id, 0, printf('%.*c', "_s +
        QString::number(PadLength) + u", 'p') FROM n;"_s);
}

// A program and its arguments that run `program` with each call `call` slowed by `delayUs`
// microseconds; the program alone where nothing is slowed.
QStringList slowed(const QString& program, const char* call, int delayUs) {
    if (!call)
        return {program};
    return {QString::fromLatin1(Strace),
            u"-f"_s,
            u"-qq"_s,
            u"-o"_s,
            u"/dev/null"_s,
            u"-e"_s,
            u"trace="_s + QString::fromLatin1(call),
            u"-e"_s,
            u"inject="_s + QString::fromLatin1(call) + u":delay_enter="_s +
                QString::number(delayUs),
            program};
}

} // namespace

// The ordinary user of the test below: opens the file, says so, and once told to go on scans the
// table again and again for ScanningMs, through that connection or through one opened afresh for
// each scan; then says how many scans gave what. Skipped when run on its own.
TEST(ScanningReader, ScansAgainAndAgainAndCounts) {
    const QString path = qEnvironmentVariable(ScanningReaderVariable);
    if (path.isEmpty())
        GTEST_SKIP() << "run only as the ordinary user of FileReadAsItIs";
    const bool afresh = qEnvironmentVariableIsSet(ReadersPauseVariable);
    const int pauseMs = qEnvironmentVariableIntValue(ReadersPauseVariable);
    const int breathMs = qEnvironmentVariableIntValue(ReadersBreathVariable);
    std::optional<db::Database> reader;
    try {
        reader = db::Database::openReadOnly(path);
    } catch (const db::Error& e) {
        say(u"other 1 "_s + e.message());
        say(u"done"_s);
        return;
    }
    say(u"opened"_s);
    if (!test::toldToGoOn())
        return;
    Tally tally;
    QElapsedTimer scanning;
    scanning.start();
    while (scanning.elapsed() < ScanningMs) {
        try {
            if (!afresh && breathMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(breathMs));
            if (afresh) {
                reader.reset();
                std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
                reader = db::Database::openReadOnly(path);
            }
            db::Query q = reader->query(u"SELECT v FROM t ORDER BY id"_s);
            int rows = 0;
            std::int64_t lowest = 0;
            std::int64_t highest = 0;
            while (q.next()) {
                const std::int64_t v = q.value(0).toInt();
                lowest = rows == 0 ? v : std::min(lowest, v);
                highest = rows == 0 ? v : std::max(highest, v);
                ++rows;
            }
            if (rows != RowCount)
                ++tally.short_;
            else if (lowest != highest)
                ++tally.mixed;
            else
                ++tally.oneState;
        } catch (const db::Error& e) {
            if (e.message() == test::changedWhileRead(path))
                ++tally.refused;
            else if (e.message().startsWith(u"ほかのプログラムが使用中です。"_s))
                ++tally.waited;
            else
                ++tally.other[e.message()];
        }
    }
    say(u"one "_s + QString::number(tally.oneState));
    say(u"mixed "_s + QString::number(tally.mixed));
    say(u"short "_s + QString::number(tally.short_));
    say(u"refused "_s + QString::number(tally.refused));
    say(u"waited "_s + QString::number(tally.waited));
    for (const auto& [text, times] : tally.other)
        say(u"other "_s + QString::number(times) + u' ' + text);
    say(u"done"_s);
}

// The owner of the test below: adds one to every v and closes the file, which writes its log into
// the file and removes the log, again and again until its input closes, pausing between two rounds
// where told to; then says how many rounds it made. Skipped when run on its own.
TEST(RewritingOwner, RewritesEveryRowAndClosesAgainAndAgain) {
    const QByteArray path = qgetenv(RewritingOwnerVariable);
    if (path.isEmpty())
        GTEST_SKIP() << "run only as the owner of FileReadAsItIs";
    const int pauseMs = qEnvironmentVariableIntValue(OwnersPauseVariable);
    const QByteArray way = qgetenv(OwnersWayVariable);
    const QByteArray copy = path + ".copy";
    std::atomic<bool> stop = false;
    std::thread listening([&] {
        while (test::toldToGoOn()) {
        }
        stop = true;
    });
    const auto open = [&](sqlite3** h) {
        return sqlite3_open_v2(path.constData(), h, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
               sqlite3_busy_timeout(*h, 5000) == SQLITE_OK;
    };
    // Each statement in turn. A switch of the journal mode waits for no reader, as a write does:
    // one that readers keep from the file is tried again, for up to a few seconds.
    const auto run = [](sqlite3* h, const QByteArray& sql) {
        for (const QByteArray& statement : sql.split(';')) {
            if (statement.trimmed().isEmpty())
                continue;
            int rc = SQLITE_BUSY;
            for (int tries = 0; tries < 5000 && (rc & 0xff) == SQLITE_BUSY; ++tries) {
                if (tries > 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                rc = sqlite3_exec(h, statement.constData(), nullptr, nullptr, nullptr);
            }
            if (rc != SQLITE_OK)
                return false;
        }
        return true;
    };
    // One round: true where it changed the file.
    std::function<bool()> round;
    sqlite3* kept = nullptr;
    QByteArray states[2];
    if (way == "copies") {
        // The file as it is and as it is once every v went up by one, copied over the file in
        // turn in pieces of 64 KiB, with no lock, as cp copies.
        QFile file(QString::fromUtf8(path));
        sqlite3* h = nullptr;
        if (!file.open(QIODevice::ReadOnly) || (states[0] = file.readAll()).isEmpty() ||
            !open(&h) || !run(h, "UPDATE t SET v = v + 1")) {
            say(u"cannot make the states"_s);
            return;
        }
        sqlite3_close(h);
        file.close();
        if (!file.open(QIODevice::ReadOnly) || (states[1] = file.readAll()).isEmpty()) {
            say(u"cannot make the states"_s);
            return;
        }
        round = [&, next = 0]() mutable {
            const QByteArray& bytes = states[next];
            next = 1 - next;
            const int fd = ::open(path.constData(), O_WRONLY | O_TRUNC);
            if (fd < 0)
                return false;
            bool done = true;
            for (qsizetype at = 0; done && at < bytes.size(); at += 65536) {
                const qsizetype size = std::min<qsizetype>(65536, bytes.size() - at);
                done = ::write(fd, bytes.constData() + at, size_t(size)) == size;
            }
            return ::close(fd) == 0 && done;
        };
    } else if (way == "MEMORY" || way == "OFF") {
        if (!open(&kept) || !run(kept, "PRAGMA journal_mode = " + way)) {
            say(u"cannot open "_s + QString::fromUtf8(sqlite3_errmsg(kept)));
            return;
        }
        round = [&] {
            return run(kept, "UPDATE t SET v = v + 1");
        };
    } else {
        const QByteArray sql =
            way == "switches"   ? "PRAGMA journal_mode = DELETE; UPDATE t SET v = v + 1; "
                                  "PRAGMA journal_mode = WAL"
            : way == "replaces" ? "PRAGMA journal_mode = DELETE; UPDATE t SET v = v + 1"
                                : "UPDATE t SET v = v + 1";
        round = [&, sql] {
            sqlite3* h = nullptr;
            bool done = true;
            if (way == "replaces") {
                ::unlink(copy.constData());
                done = open(&h) && run(h, "VACUUM INTO '" + copy + "'");
                sqlite3_close(h);
                h = nullptr;
                done = done && ::rename(copy.constData(), path.constData()) == 0;
            }
            done = done && open(&h) && run(h, sql);
            sqlite3_close(h);
            return done;
        };
    }
    say(u"writing"_s);
    int rounds = 0;
    int failed = 0;
    while (!stop) {
        if (round())
            ++rounds;
        else
            ++failed;
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    }
    sqlite3_close(kept);
    listening.join();
    say(u"rounds "_s + QString::number(rounds) + u" failed "_s + QString::number(failed));
}

// The repro of a read that handed out rows of two commits: the ordinary user scans the 2000 rows
// again and again while their owner rewrites them in a loop: at full speed, with the owner's
// writes slowed (so that its writing of the log into the file spans many of the reader's scans),
// and with the reader's reads slowed (so that a scan spans many of the owner's writes); through
// one connection, which reads with the owner's locks once the owner's log is there for good, and
// through a connection opened afresh for each scan, which reads the file as it is whenever the
// owner is between two rounds. Every scan gives the rows of one commit, or says that the file was
// being rewritten; the reader must also succeed, and the owner must have rewritten the file while
// it read.
TEST(FileReadAsItIs, GivesRowsOfOneStateOfAFileItsOwnerRewrites) {
    if (const QString why = test::whyNoOrdinaryUserChild(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    if (!test::passesPermissionBits())
        GTEST_SKIP() << "needs root, to own a file that an ordinary user reads and cannot write "
                        "beside";
    // The pauses of a reader with a connection for each scan are longer than the owner's close,
    // and with slowed reads longer than its rounds, so that the owner closes while the reader has
    // no connection that holds its log beside the file, and reads as it is follow.
    const struct {
        const char* name;
        int readersPauseMs;    // before each scan's connection; -1: one connection for them all
        int ownersPauseMs;     // between two of the owner's rounds, with no log beside the file
        const char* ownerCall; // the owner's call slowed, or none
        const char* readerCall;
        int delayUs;
        const char* way = nullptr; // how the owner writes (OwnersWayVariable), or plainly
        int readersBreathMs = 0;   // between two scans through one connection
    } cases[] = {
        {"one connection, both at full speed", -1, 0, nullptr, nullptr, 0},
        {"one connection, the owner's writes slowed", -1, 0, "pwrite64", nullptr, 300},
        {"one connection, the reader's reads slowed", -1, 0, nullptr, "pread64", 100},
        {"a connection for each scan, both at full speed", 25, 20, nullptr, nullptr, 0},
        {"a connection for each scan, the owner's writes slowed", 25, 20, "pwrite64", nullptr, 300},
        {"a connection for each scan, the reader's reads slowed", 300, 1200, nullptr, "pread64",
         100},
        // Read with SQLite's locks beside the rollback journal, then as it is, then through the
        // log again: never "read-only" for a log that SQLite cannot make in the folder.
        {"one connection, the owner switching its journal", -1, 20, nullptr, nullptr, 0, "switches",
         2},
        {"a connection for each scan, the owner switching its journal", 25, 20, nullptr, nullptr, 0,
         "switches"},
        // A file in rollback-journal mode whose owner keeps no journal file: read with SQLite's
        // locks on the file itself, never as it is. Readers wait for each of the owner's writes;
        // a pause of the owner between two lets them in also on a loaded machine.
        {"one connection, the owner's journal in memory", -1, 2, nullptr, nullptr, 0, "MEMORY"},
        {"a connection for each scan, the owner's journal in memory", 25, 2, nullptr, nullptr, 0,
         "MEMORY"},
        {"one connection, the owner's journal in memory, its writes slowed", -1, 0, "pwrite64",
         nullptr, 300, "MEMORY"},
        {"one connection, the owner with no journal", -1, 2, nullptr, nullptr, 0, "OFF"},
        {"a connection for each scan, the owner with no journal", 25, 2, nullptr, nullptr, 0,
         "OFF"},
        // The file the path names is replaced under the connection, and the new one written with
        // a journal beside it, which is no change left unfinished of the file the handle reads.
        {"one connection, the file replaced by a rename", -1, 5, nullptr, nullptr, 0, "replaces"},
        {"one connection, the file replaced by a rename, the reader's reads slowed", -1, 5, nullptr,
         "pread64", 100, "replaces"},
        // Another program copies over the file, taking no lock: what is read while it writes is
        // said to have met a change, never to be damaged, and no scan mixes two states.
        {"one connection, the file copied over", -1, 60, nullptr, nullptr, 0, "copies"},
        {"a connection for each scan, the file copied over", 5, 60, nullptr, nullptr, 0, "copies"},
        {"one connection, the file copied over, the reader's reads slowed", -1, 300, nullptr,
         "pread64", 100, "copies"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if ((c.ownerCall || c.readerCall) && !QFileInfo(QString::fromLatin1(Strace)).isExecutable())
            GTEST_SKIP() << Strace << " is not installed";
        test::TempDir dir;
        const QString folder = dir.file(u"owner"_s);
        const QString path = folder + u"/t.db"_s;
        ASSERT_TRUE(QDir().mkpath(folder));
        makeDatabase(path);
        const QByteArray way = c.way ? QByteArray(c.way) : QByteArray();
        const bool rollbackMode =
            way == "MEMORY" || way == "OFF" || way == "replaces" || way == "copies";
        if (rollbackMode)
            db::Database::open(path).executeScript(u"PRAGMA journal_mode = DELETE"_s);
        ASSERT_FALSE(QFileInfo::exists(path + u"-wal"_s));
        // The ordinary user passes through the test's folder and reads the owner's, which only
        // the owner may write.
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);

        QProcess reader;
        QProcessEnvironment readerEnv = QProcessEnvironment::systemEnvironment();
        if (c.readersBreathMs > 0)
            readerEnv.insert(QString::fromLatin1(ReadersBreathVariable),
                             QString::number(c.readersBreathMs));
        if (c.readersPauseMs >= 0)
            readerEnv.insert(QString::fromLatin1(ReadersPauseVariable),
                             QString::number(c.readersPauseMs));
        reader.setProcessEnvironment(readerEnv);
        const QStringList readerCommand =
            slowed(test::thisProgramForOrdinaryUser(), c.readerCall, c.delayUs);
        QString said =
            test::startOrdinaryUser(reader, u"ScanningReader.*"_s, ScanningReaderVariable, path,
                                    u"opened"_s, readerCommand);
        ASSERT_TRUE(said.contains(u"opened\n"_s))
            << said.toStdString() << test::howTheChildEnded(reader).toStdString();

        QProcess owner;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(RewritingOwnerVariable), path);
        env.insert(QString::fromLatin1(OwnersPauseVariable), QString::number(c.ownersPauseMs));
        if (c.way)
            env.insert(QString::fromLatin1(OwnersWayVariable), QString::fromLatin1(c.way));
        owner.setProcessEnvironment(env);
        const QStringList ownerCommand =
            slowed(QFileInfo(u"/proc/self/exe"_s).canonicalFilePath(), c.ownerCall, c.delayUs);
        owner.setProgram(ownerCommand.first());
        owner.setArguments(ownerCommand.mid(1) << u"--gtest_filter=RewritingOwner.*"_s);
        owner.start();
        QString ownerSaid;
        while (!ownerSaid.contains(u"writing\n"_s) && owner.waitForReadyRead(30000))
            ownerSaid += QString::fromUtf8(owner.readAllStandardOutput());
        ASSERT_TRUE(ownerSaid.contains(u"writing\n"_s))
            << test::howTheChildEnded(owner).toStdString();

        reader.write("go\n");
        const bool readerEnded = reader.waitForFinished(ScanningMs + 60000);
        owner.closeWriteChannel();
        const bool ownerEnded = owner.waitForFinished(60000);
        ASSERT_TRUE(readerEnded && reader.exitStatus() == QProcess::NormalExit &&
                    reader.exitCode() == 0)
            << test::howTheChildEnded(reader).toStdString();
        ASSERT_TRUE(ownerEnded && owner.exitStatus() == QProcess::NormalExit &&
                    owner.exitCode() == 0)
            << test::howTheChildEnded(owner).toStdString();
        said += QString::fromUtf8(reader.readAllStandardOutput());
        ownerSaid += QString::fromUtf8(owner.readAllStandardOutput());

        Tally tally;
        for (const QString& line : said.split(u'\n')) {
            const QString count = line.section(u' ', 1, 1);
            if (line.startsWith(u"one "_s))
                tally.oneState = count.toInt();
            else if (line.startsWith(u"mixed "_s))
                tally.mixed = count.toInt();
            else if (line.startsWith(u"short "_s))
                tally.short_ = count.toInt();
            else if (line.startsWith(u"refused "_s))
                tally.refused = count.toInt();
            else if (line.startsWith(u"waited "_s))
                tally.waited = count.toInt();
            else if (line.startsWith(u"other "_s))
                tally.other[line.section(u' ', 2)] = count.toInt();
        }
        const QString rounds = ownerSaid.section(u"rounds "_s, 1).section(u' ', 0, 0);
        const QString failed = ownerSaid.section(u" failed "_s, 1).section(u'\n', 0, 0);
        std::printf("%s: %d scans of one state, %d mixed, %d short, %d refused as rewritten, "
                    "%d waited too long; the owner's rounds %s, failed %s\n",
                    c.name, tally.oneState, tally.mixed, tally.short_, tally.refused, tally.waited,
                    rounds.toUtf8().constData(), failed.toUtf8().constData());
        ASSERT_TRUE(said.contains(u"done\n"_s)) << said.toStdString();
        EXPECT_EQ(tally.mixed, 0) << "scans of rows of two commits or more";
        EXPECT_EQ(tally.short_, 0) << "scans of a wrong number of rows";
        // In rollback-journal mode a reader waits for the writer's lock, as SQLite's locks make
        // every reader wait; an owner that writes without a pause can keep it waiting beyond the
        // busy timeout, which is told as the file being in use. Through a write-ahead log nobody
        // waits.
        if (!rollbackMode) {
            EXPECT_EQ(tally.waited, 0) << "reads that waited for the owner";
        }
        for (const auto& [text, times] : tally.other)
            ADD_FAILURE() << times << " times: " << text.toStdString();
        EXPECT_GT(tally.oneState, 0) << "no scan succeeded";
        EXPECT_GE(rounds.toInt(), 2) << "the owner did not rewrite the file while it was read";
    }
}

// The rule that a settled stamp rests on: a stamp counts at once only where its later time lies a
// whole step of the file system's times before the coarse clock that the kernel stamps with, and,
// on a file system whose server stamps the files, more than a minute before. The step is learnt
// from the times themselves. A table of stamps and clock readings, since this kernel may stamp
// finely once times were read (from 6.13), and no file system here keeps whole seconds.
TEST(FileReadAsItIs, AStampSettlesOnlyOnceTheClockPassedItsStep) {
    constexpr std::int64_t Second = 1'000'000'000;
    constexpr std::int64_t T = 1'800'000'000 * Second; // a whole second
    const auto stamp = [](std::int64_t modified, std::int64_t changed) {
        db::FileStamp s;
        s.modifiedNs = modified;
        s.changedNs = changed;
        return s;
    };
    const struct {
        const char* name;
        db::FileStamp stamp;
        std::int64_t step;
        std::int64_t clock;
        bool here;
        bool settled;
    } cases[] = {
        {"nanosecond times, written in the present tick", stamp(T + 123'456'789, T + 123'456'789),
         1, T + 123'456'789, true, false},
        {"nanosecond times, the tick passed", stamp(T + 123'456'789, T + 123'456'789), 1,
         T + 127'456'789, true, true},
        {"the change time later than the modification", stamp(T + 100'000'001, T + 200'000'001), 1,
         T + 150'000'000, true, false},
        {"millisecond times, within the millisecond", stamp(T + 5'000'000, T + 7'000'000),
         1'000'000, T + 7'500'000, true, false},
        {"millisecond times, a millisecond later", stamp(T + 5'000'000, T + 7'000'000), 1'000'000,
         T + 8'000'000, true, true},
        {"whole seconds (ext3, FAT), a second later", stamp(T, T), 2 * Second, T + Second, true,
         false},
        {"whole seconds, almost two seconds later", stamp(T, T), 2 * Second, T + 2 * Second - 1,
         true, false},
        {"whole seconds, two seconds later", stamp(T, T), 2 * Second, T + 2 * Second, true, true},
        {"stamped ahead of our clock", stamp(T + 3 * Second + 1, T + 3 * Second + 1), 1, T, true,
         false},
        {"a server's stamp, ten seconds old", stamp(T + 1, T + 1), 1, T + 10 * Second, false,
         false},
        {"a server's stamp, over a minute old", stamp(T + 1, T + 1), 1, T + 61 * Second, false,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(db::timeStepOf(c.stamp), c.step);
        EXPECT_EQ(db::stampSettledBy(c.stamp, c.clock, c.here), c.settled);
    }
}

// Times beyond 2262, which 64 bits of nanoseconds cannot hold (touch -d can set them), read as
// the farthest time: never settled by the clock, and no overflow on the way.
TEST(FileReadAsItIs, AFileStampedFarInTheFutureNeverSettlesByTheClock) {
    test::TempDir dir;
    const QString path = dir.file(u"t.db"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("x") == 1);
    file.close();
    const timespec farAway[2] = {{300'000'000'000, 0}, {300'000'000'000, 0}}; // year 11476
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), farAway, 0), 0);
    const db::FileStamp stamp = db::stampOf(path);
    EXPECT_EQ(stamp.modifiedNs, std::numeric_limits<std::int64_t>::max());
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    EXPECT_FALSE(db::stampSettledBy(stamp, std::int64_t(now.tv_sec) * 1'000'000'000, true));
}

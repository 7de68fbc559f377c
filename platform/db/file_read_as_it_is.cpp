#include "file_read_as_it_is.h"

#include "sqlite_logs.h"

#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <ctime>
#include <limits>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <thread>

using namespace Qt::Literals::StringLiterals;

// Why a read as it is gives one state of the file, or says that the file was being changed.
//
// A file is read as it is only where SQLite's own locks cannot order the read: the file is in
// write-ahead-log mode (its header says so) and no log is beside it, so that SQLite would have to
// make the log and its index in a folder this user cannot write. A file in rollback-journal mode
// is read with SQLite's locks, which need nothing in the folder, whatever journal its owner keeps
// (none at all with journal_mode MEMORY or OFF).
//
// SQLite's immutable read takes no lock and keeps every page it read for the handle's life: it
// never learns that another program wrote the file. What a handle read is of one state of the
// file where no byte of the file was written from before the handle was opened until after its
// last read. The owner of a file in write-ahead-log mode writes the file through SQLite only while
// it writes its log into the file (a checkpoint), and the log is beside the file from before the
// checkpoint's first write until after its last; or, once the log is gone, as it takes the file
// out of write-ahead logging, which writes the two bytes of the header that tell the mode, and no
// row. A file whose header no longer says write-ahead logging is read with SQLite's locks again.
//
// Every write (write(2), a truncation) sets the file's modification and change times as it
// begins, before its bytes land; SQLite never writes a database through a mapping, only maps it to
// read. A file put in the file's place has another identity. Those times come from the kernel's
// coarse clock, which moves once a tick (1 to 10 ms), cut to the step the file system keeps (a
// nanosecond on ext4, xfs, btrfs and tmpfs, a second on ext3, two seconds on FAT): two writes in
// one tick give the same times, so a stamp (identity, size, times) taken before a read and again
// after it says nothing of a write in the tick of the file's own last write. Hence:
//  1. The clock the kernel stamps with (CLOCK_REALTIME_COARSE) is read first, then the stamp.
//     Where the stamp's later time lies a whole step before that reading, every write from then on
//     is stamped later, and so changes the stamp (stampSettledBy). Otherwise the file was written
//     in the present tick: the stamp is taken again once the tick has passed. Newer kernels stamp
//     a file whose times were looked at with the fine clock, never earlier than the coarse one:
//     the rule holds.
//  2. After the stamp, no log may be beside the file: a write that began before the stamp may
//     still be landing, with its times already set, and such a write is a checkpoint's, whose log
//     is beside the file until it has landed. The handle is then opened and its first read (the
//     schema) done, and the stamp, taken again, must be the same, with still no log beside the
//     file and the header still saying write-ahead logging.
//  3. A row is handed out only while the stamp is the same: it is taken again at a statement's
//     first row and after every step that read a page of the file (SQLite counts the pages it
//     reads from the file rather than from its cache; a row made of pages read before the last
//     look needs no new one, and the handle never maps the file, so a page stays as it was read).
//     At a statement's end, no log may be beside the file either: a program that opened the file
//     meanwhile may be about to write it, and the next statement reads with SQLite's locks,
//     through that program's log and its index. A statement prepared once and run many times
//     takes the stamp afresh at each run, on a fresh handle where the file changed since.
// The step is learnt from the stamp: a file system that keeps times to a coarser step leaves both
// times whole multiples of it, so the coarsest power of ten that divides both times' nanoseconds
// (two seconds where both are whole seconds) is never finer than the true step (timeStepOf).
// Where the rule of the clock fails (the file is stamped by the server of a network file system
// with its own clock, or our clock was set back after the write), a stamp counts once it stayed
// the same, with no log beside the file, for longer than its step and a tick: the writer's clock
// has then passed the stamp's step, ahead or behind ours. On a network file system the client may
// also show the file's times as they were a while ago (its attribute cache, a minute at most by
// default): a stamp counts there at once where it is more than a minute old by our clock (the
// clocks of one network are set within seconds of each other), else once it stayed the same for
// a second. That narrows the gap of the cache and cannot close it.
// A program that writes the file with no log (a copy over it, a rewrite in place) is seen by the
// stamp only where it wrote after the stamp was taken. Its writes before the stamp (a rewrite in
// place that stopped for a moment halfway, a copy that truncated the file and has not yet written
// it again) leave a file of no state or of two, which no look from outside can tell from a file
// at rest: such a read can fail, or mix, and only a program that writes through SQLite is
// followed.

namespace zemko::db {

namespace {

// How long a stamp stays the same, beyond its step, before it counts without the rule of the
// clock: more than a tick of the coarse clock here, a second on a network file system.
constexpr std::int64_t NsPerSecond = 1'000'000'000;
constexpr std::int64_t SettledHereNs = 20'000'000;
constexpr std::int64_t SettledElsewhereNs = NsPerSecond;
// How old a stamp of a network file system must be to count at once.
constexpr std::int64_t OldElsewhereNs = 60 * NsPerSecond;

// A time in nanoseconds since 1970; times beyond what 64 bits hold (after 2262, as `touch -d` can
// set) are held at the farthest, which still compares as later than any clock reading.
std::int64_t nanoseconds(const timespec& t) {
    constexpr std::int64_t Highest = std::numeric_limits<std::int64_t>::max() / NsPerSecond - 1;
    if (t.tv_sec > Highest)
        return std::numeric_limits<std::int64_t>::max();
    if (t.tv_sec < -Highest)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(t.tv_sec) * NsPerSecond + t.tv_nsec;
}

std::int64_t clockNs(clockid_t clock) {
    timespec now{};
    ::clock_gettime(clock, &now);
    return nanoseconds(now);
}

// File systems whose server stamps the files with its own clock.
bool stampedByAServer(const QString& file) {
    struct statfs fs {};
    if (::statfs(QFile::encodeName(file).constData(), &fs) != 0)
        return true; // nothing known: the careful way
    switch (static_cast<std::uint32_t>(fs.f_type)) {
    case 0x6969:     // NFS
    case 0x517B:     // SMB
    case 0xFF534D42: // CIFS
    case 0xFE534D42: // SMB2
    case 0x65735546: // FUSE (sshfs, virtiofs and the like)
    case 0x01021997: // 9P
    case 0x00C36400: // Ceph
    case 0x5346414F: // AFS
    case 0x6B414653: // kAFS
    case 0x73757245: // Coda
    case 0x564C:     // NCP
    case 0x7461636F: // OCFS2
    case 0x01161970: // GFS2
    case 0x0BD00BD0: // Lustre
    case 0x47504653: // GPFS
        return true;
    default:
        return false;
    }
}

// The program that writes the file writes its log into the file, and removes the log, when it
// closes the file; or the user may be let write the folder.
constexpr char16_t FolderOwnersRemedy[] =
    u"このフォルダーに書き込めるユーザー（所有者か管理者）に、このファイルを一度開いて閉じて"
    u"もらうか、このユーザーが書き込めるようにしてもらってから、もう一度お試しください。";

void pause() {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace

std::int64_t timeStepOf(const FileStamp& s) {
    const std::int64_t modified = s.modifiedNs % NsPerSecond;
    const std::int64_t changed = s.changedNs % NsPerSecond;
    if (modified == 0 && changed == 0)
        return 2 * NsPerSecond;
    std::int64_t step = 1;
    while (modified % (step * 10) == 0 && changed % (step * 10) == 0)
        step *= 10;
    return step;
}

bool stampSettledBy(const FileStamp& stamp, std::int64_t coarseClockNs, bool stampedHere) {
    const std::int64_t latest = std::max(stamp.modifiedNs, stamp.changedNs);
    if (latest > coarseClockNs)
        return false; // stamped ahead of our clock: no rule of the clock holds
    const std::int64_t step = timeStepOf(stamp);
    return coarseClockNs - latest >= (stampedHere ? step : std::max(step, OldElsewhereNs));
}

FileStamp stampOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::int64_t>(st.st_size), nanoseconds(st.st_mtim),
            nanoseconds(st.st_ctim)};
}

FileReadAsItIs::FileReadAsItIs(const QString& file)
    : m_file(file), m_writeAheadLog(writeAheadLogOf(file)),
      m_rollbackJournal(rollbackJournalOf(file)), m_stampedHere(!stampedByAServer(file)) {}

QString FileReadAsItIs::folder() const {
    return QFileInfo(m_file).absolutePath();
}

bool FileReadAsItIs::logBeside() const {
    return QFileInfo::exists(m_writeAheadLog) || QFileInfo::exists(m_rollbackJournal);
}

FileStamp FileReadAsItIs::writeAheadLog() const {
    return stampOf(m_writeAheadLog);
}

QString FileReadAsItIs::sharedMemoryIndex() const {
    return sharedMemoryIndexOf(m_file);
}

std::optional<FileStamp> FileReadAsItIs::settledStamp(const QDeadlineTimer& deadline) const {
    std::optional<FileStamp> first;
    std::int64_t firstSeenNs = 0;
    for (;;) {
        const std::int64_t clock = clockNs(CLOCK_REALTIME_COARSE);
        const FileStamp stamp = stampOf(m_file);
        if (logBeside())
            return std::nullopt;
        if (stampSettledBy(stamp, clock, m_stampedHere))
            return stamp;
        const std::int64_t step = timeStepOf(stamp);
        const std::int64_t seenNs = clockNs(CLOCK_MONOTONIC);
        if (first == stamp &&
            seenNs - firstSeenNs >= step + (m_stampedHere ? SettledHereNs : SettledElsewhereNs))
            return stamp;
        if (first != stamp) {
            first = stamp;
            firstSeenNs = seenNs;
        }
        if (deadline.hasExpired())
            return std::nullopt;
        pause();
    }
}

bool FileReadAsItIs::unchangedSince(const FileStamp& seen, bool noLog) const {
    return stampOf(m_file) == seen && !(noLog && logBeside());
}

bool FileReadAsItIs::writtenSince(const FileStamp& before) const {
    // A copy over the file empties it and writes it again in pieces: a moment after a failure,
    // it is still being written, or has been.
    for (int look = 0; look < 10; ++look) {
        if (stampOf(m_file) != before)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

QString folderNeededForReading(const QString& path, const QString& folder) {
    return path + u": このファイルを読むには、ファイルのあるフォルダー（"_s + folder +
           u"）に書き込める必要がありますが、このユーザーは書き込めません。"_s + FolderOwnersRemedy;
}

} // namespace zemko::db

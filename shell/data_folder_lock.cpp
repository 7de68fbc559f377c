#include "shell/data_folder_lock.h"

#include "platform/db/regular_file.h"
#include "shell/lock_holder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace zemko::shell {

namespace {

// Every user may read the file, so that every user's copy can lock it and name its holder.
constexpr mode_t NoteMode = 0644;

// How long take() keeps trying while other copies remove and make the file under it: they run.
constexpr qint64 TryForMs = 10000;
// How long a file this user cannot open is tried again before it is reported: a starting copy
// makes its file readable a moment after it made it.
constexpr qint64 UnreadableForMs = 1000;

// What a file that takes another user's lock file's place is named until it has its place.
constexpr char LeftoverInfix[] = ".new-";

// Never through a link: a link put in the lock's place by another user would have the note
// written into, and made readable, whatever file it leads to.
constexpr int OpenFlags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW;

std::optional<struct stat> statusOf(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return std::nullopt;
    return st;
}

// What the path itself names, never what a link there leads to.
std::optional<struct stat> statusOf(const QByteArray& path) {
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        return std::nullopt;
    return st;
}

FileId idOf(const struct stat& st) {
    return {st.st_dev, st.st_ino};
}

// Whether the path names the file open at fd.
bool stillNames(const QByteArray& path, int fd) {
    const std::optional<struct stat> opened = statusOf(fd);
    const std::optional<struct stat> named = statusOf(path);
    return opened && named && idOf(*opened) == idOf(*named);
}

bool writeWhole(int fd, const QByteArray& data) {
    return ::pwrite(fd, data.constData(), size_t(data.size()), 0) == data.size() &&
           ::ftruncate(fd, data.size()) == 0;
}

// Readies a file of our own that nobody else can reach yet as a held lock file: readable by every
// user whatever the umask, locked (nobody else holds it) and noted. False where a step failed.
bool readyAsHeld(int fd) {
    return ::fchmod(fd, NoteMode) == 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
           writeWhole(fd, LockNote::ofThisProcess().text());
}

// The file open at fd by a name of its own, for calls that take a name.
QByteArray nameOf(int fd) {
    return "/proc/self/fd/" + QByteArray::number(fd);
}

// Lets the other copies that make and remove the file go on, more patiently the longer it lasts.
void pause(int round) {
    if (round > 3)
        QThread::usleep(std::min(round, 50) * 100);
}

} // namespace

// One try at the lock.
enum class DataFolderLock::Try {
    Taken,      // held, and the path names the file locked
    Busy,       // another holds the file the path names
    Changed,    // the file went, or another took its place, between two steps: try again
    Unreadable, // another user's file that this user may not open
    Failed,     // the system refused (error)
};

DataFolderLock::DataFolderLock(const QString& dataFolder)
    : m_folder(dataFolder), m_path(QDir(dataFolder).filePath(QString::fromUtf16(FileName))) {}

DataFolderLock::~DataFolderLock() {
    release();
}

zemko::Outcome<DataFolderLock::Hold> DataFolderLock::take() {
    if (m_fd >= 0)
        return Hold::Taken;
    if (!QFileInfo(m_folder).isDir())
        return Hold::NoFolder;
    const QByteArray path = QFile::encodeName(m_path);
    const auto failed = [](const QString& why) {
        return zemko::Outcome<Hold>::failed({QString::fromUtf16(NotLockedText), why});
    };
    QElapsedTimer clock;
    clock.start();
    std::optional<qint64> unreadableSince;
    for (int round = 0;; ++round) {
        pause(round);
        m_holderUser.reset();
        m_otherHost.clear();
        // Only a plain file of one name is opened: a pipe in the lock's place would keep the start
        // waiting for ever, a device would be opened, and the note would be written into the file
        // that a link, or another name of the same file, leads to. One that goes meanwhile is
        // tried again.
        if (const QString why = notOurKindOfFile(); !why.isEmpty())
            return failed(notPlainFileText(why));
        // Nothing can be locked in a folder that cannot be written, nor could the program store
        // anything there. But where a copy runs on the folder (another user's, who may write it),
        // that is what the user is to hear first, as anyone starting a second copy does.
        if (!folderWritable()) {
            if (noteHolder(-1))
                return Hold::HeldByAnother;
            return failed(readOnlyText());
        }
        if (clock.elapsed() > TryForMs) {
            // Others made and removed the file each time this copy tried: they run. The file's
            // owner is the best guess of whose.
            if (const std::optional<struct stat> file = statusOf(path))
                m_holderUser = file->st_uid;
            return Hold::HeldByAnother;
        }
        int error = 0;
        switch (tryOnce(error)) {
        case Try::Taken:
            return Hold::Taken;
        case Try::Busy:
            return Hold::HeldByAnother;
        case Try::Changed:
            continue;
        case Try::Unreadable: {
            if (noteHolder(-1))
                return Hold::HeldByAnother;
            if (letMeRead())
                continue;
            if (!unreadableSince)
                unreadableSince = clock.elapsed();
            if (clock.elapsed() - *unreadableSince < UnreadableForMs)
                continue;
            return failed(unreadableText());
        }
        case Try::Failed:
            return failed(systemErrorText(u"ロックできません"_s, error));
        }
    }
}

DataFolderLock::Try DataFolderLock::tryOnce(int& error) {
    const QByteArray path = QFile::encodeName(m_path);
    bool writable = true;
    int fd = ::open(path.constData(), O_RDWR | OpenFlags);
    if (fd < 0 && (errno == EACCES || errno == EPERM)) { // another user's file
        writable = false;
        fd = ::open(path.constData(), O_RDONLY | OpenFlags);
        if (fd < 0 && errno == EACCES)
            return Try::Unreadable;
    }
    if (fd < 0 && errno == ENOENT) {
        writable = true;
        if (const std::optional<Try> made = makeLocked(error))
            return *made;
        // Where the file system makes no unnamed files, the file is made by its name, and locked
        // a moment later: another copy may lock it first (and hold the folder), or, under a strict
        // umask, find it unreadable for that moment (and try again).
        fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | OpenFlags, NoteMode);
        if (fd < 0 && errno == EEXIST)
            return Try::Changed;
        if (fd >= 0)
            ::fchmod(fd, NoteMode); // see makeLocked
    }
    if (fd < 0) {
        // Not a plain file in the lock's place (a folder, a socket, a link) put there a moment
        // ago: the check before the next try names it.
        error = errno;
        return error == EISDIR || error == ENXIO || error == ELOOP ? Try::Changed : Try::Failed;
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_nlink != 1) {
        ::close(fd); // put in the place of the plain file checked a moment ago: checked again
        return Try::Changed;
    }
    // A file of our own that others may not read (an older copy's, made under a strict umask).
    if (opened.st_uid == ::geteuid() && (opened.st_mode & 0444) != 0444)
        ::fchmod(fd, (opened.st_mode & 07777) | 0444);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        error = errno;
        // Held by another: by the copy whose file the path still names, or by one that removed it
        // a moment ago (then the path names a new file, or none).
        const bool held = error == EWOULDBLOCK && stillNames(path, fd);
        if (held && !noteHolder(fd))
            m_holderUser = opened.st_uid; // the file's owner is the best guess of whose
        ::close(fd);
        if (error != EWOULDBLOCK && error != EINTR)
            return Try::Failed;
        return held ? Try::Busy : Try::Changed;
    }
    if (!stillNames(path, fd)) {
        ::close(fd);
        return Try::Changed;
    }
    // Held. A note of another computer's copy stands: that copy cannot be seen from here.
    if (const std::optional<LockNote> note = readLockNote(fd);
        note && !note->host.isEmpty() && note->host != QSysInfo::machineHostName()) {
        m_otherHost = note->host;
        m_holderUser = opened.st_uid;
        ::close(fd);
        return Try::Busy;
    }
    m_fd = fd;
    writeNote(writable);
    removeLeftovers();
    return Try::Taken;
}

std::optional<DataFolderLock::Try> DataFolderLock::makeLocked(int& error) {
    // Made without a name, readable by every user whatever the umask, locked and noted, and only
    // then given its name, where no file has it: whoever opens it by its name finds it locked,
    // readable and noted, and a copy killed on the way leaves nothing behind.
    const int fd =
        ::open(QFile::encodeName(m_folder).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, NoteMode);
    if (fd < 0)
        return std::nullopt;
    // A step that fails keeps nobody out: a file system that keeps no permissions (vfat) lets
    // every user open the file, a file nobody else can reach is held, and the note only names the
    // holder (see writeNote).
    readyAsHeld(fd);
    if (::linkat(AT_FDCWD, nameOf(fd).constData(), AT_FDCWD, QFile::encodeName(m_path).constData(),
                 AT_SYMLINK_FOLLOW) != 0) {
        error = errno;
        ::close(fd);
        if (error == EEXIST) // another copy's file came first
            return Try::Changed;
        if (error == ENOENT) // no /proc: made by its name instead
            return std::nullopt;
        return Try::Failed;
    }
    m_fd = fd;
    removeLeftovers();
    return Try::Taken;
}

void DataFolderLock::writeNote(bool writable) {
    // The note only names the holder for the notices, which the system's lock table names too: a
    // note that cannot be written (a full disk) keeps nobody from holding the folder.
    if (writable) {
        writeWhole(m_fd, LockNote::ofThisProcess().text());
        return;
    }
    // Another user's file: a file of our own, locked and written before it has the name, takes its
    // place while we hold it. A copy that opened the old file finds, once it has locked it, that
    // the path no longer names it, and tries again. Where the file cannot be replaced (another
    // user's file in a folder with the sticky bit), we hold it as it is: its holder is then named
    // from the system's lock table.
    QByteArray name = QFile::encodeName(m_path) + LeftoverInfix + "XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return;
    if (readyAsHeld(fd) && ::rename(name.constData(), QFile::encodeName(m_path).constData()) == 0) {
        ::close(m_fd);
        m_fd = fd;
        return;
    }
    ::unlink(name.constData());
    ::close(fd);
}

void DataFolderLock::removeLeftovers() const {
    // Only the holder of the lock makes such a file, while it holds it, and there is one holder at
    // a time: whatever is left now is a killed holder's. Another user's in a sticky folder stays.
    const QDir folder(m_folder);
    const QStringList left =
        folder.entryList({QString::fromUtf16(FileName) + QString::fromLatin1(LeftoverInfix) + u'*'},
                         QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : left)
        ::unlink(QFile::encodeName(folder.filePath(name)).constData());
}

QString DataFolderLock::notOurKindOfFile() const {
    struct stat st {};
    if (::lstat(QFile::encodeName(m_path).constData(), &st) != 0)
        return {};
    if (S_ISLNK(st.st_mode))
        return linkText();
    if (const QString why = zemko::db::notARegularFile(m_path, st.st_mode); !why.isEmpty())
        return why;
    if (st.st_nlink > 1)
        return otherNamesText();
    return {};
}

bool DataFolderLock::letMeRead() const {
    // A file of this user's own that this user may not read (made so by hand): readable again,
    // without following a link put in its place.
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    bool made = false;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) {
        made = ::chmod(nameOf(fd).constData(), (st.st_mode & 07777) | 0644) == 0;
    }
    ::close(fd);
    return made;
}

bool DataFolderLock::noteHolder(int fd) {
    const std::optional<struct stat> file =
        fd >= 0 ? statusOf(fd) : statusOf(QFile::encodeName(m_path));
    if (!file || !S_ISREG(file->st_mode))
        return false;
    if (const std::optional<LockHolder> holder = flockHolderOf(idOf(*file))) {
        // A copy of this computer: the system says whose, whatever the file says.
        m_holderUser = holder->user.value_or(file->st_uid);
        return true;
    }
    const std::optional<LockNote> note = fd >= 0 ? readLockNote(fd) : readLockNote(m_path);
    if (note && !note->host.isEmpty() && note->host != QSysInfo::machineHostName()) {
        m_otherHost = note->host;
        m_holderUser = file->st_uid;
        return true;
    }
    return false;
}

void DataFolderLock::release() {
    if (m_fd < 0)
        return;
    // Removed while it is held, so that a copy waiting for this very file finds it gone once it
    // has the lock, and makes a new one. Another user's file in a sticky folder stays: the next
    // copy takes it over as it is.
    const QByteArray path = QFile::encodeName(m_path);
    if (stillNames(path, m_fd))
        ::unlink(path.constData());
    ::close(m_fd);
    m_fd = -1;
}

bool DataFolderLock::folderWritable() const {
    // Also false on a disk mounted read-only (EROFS), where the folder's own permissions allow
    // writing.
    return ::access(QFile::encodeName(m_folder).constData(), W_OK) == 0;
}

QString DataFolderLock::otherHost() const {
    return m_otherHost;
}

} // namespace zemko::shell

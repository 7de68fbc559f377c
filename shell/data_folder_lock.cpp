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
// user whatever the umask, locked (nobody else holds it) and noted. False, with the system's reason
// in `error`, where it could not be locked: a file that is not locked is never given the lock's
// name, nor held. The other steps keep nobody out where they fail: a file system that keeps no
// permissions (vfat) lets every user open the file, and the note only names the holder (see
// writeNote).
bool readyAsHeld(int fd, int& error) {
    ::fchmod(fd, NoteMode);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        error = errno;
        return false;
    }
    writeWhole(fd, LockNote::ofThisProcess());
    return true;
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
    Unlockable, // another user's file that nobody holds, which this file system locks only for
                // its writers (a network folder refuses an exclusive lock on a file open for
                // reading)
    OtherNames, // a file that nobody holds with names besides the lock's (a hard link)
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
        // Only a plain file is opened: a pipe in the lock's place would keep the start waiting for
        // ever, a device would be opened, and the note would be written into the file that a link
        // leads to. One that goes meanwhile is tried again.
        if (const QString why = notOurKindOfFile(); !why.isEmpty())
            return failed(notPlainFileText(why));
        // Nothing can be locked in a folder that cannot be written, nor could the program store
        // anything there. But where a copy runs on the folder (another user's, who may write it),
        // that is what the user is to hear first, as anyone starting a second copy does; the
        // notice then also says that the folder stays closed to this user after that copy ends.
        m_folderUnwritable = !folderWritable();
        if (m_folderUnwritable) {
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
        case Try::Unlockable:
            return failed(unlockableText());
        case Try::OtherNames:
            return failed(notPlainFileText(otherNamesText()));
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
    if (fd < 0 && errno == ENOENT)
        return makeLocked(error);
    if (fd < 0) {
        // Not a plain file in the lock's place (a folder, a socket, a link) put there a moment
        // ago: the check before the next try names it.
        error = errno;
        return error == EISDIR || error == ENXIO || error == ELOOP ? Try::Changed : Try::Failed;
    }
    struct stat opened {};
    // Not a plain file, put in the place of the plain file checked a moment ago (checked again),
    // or one that its holder removed since (no name left).
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_nlink == 0) {
        ::close(fd);
        return Try::Changed;
    }
    if (opened.st_nlink > 1) {
        // A file of more names than the lock's: a copy that holds it holds the folder, whatever
        // its other names (a backup made with hard links gives it one, and a copy names its own
        // file for a moment while it makes it). One that nobody holds is not taken: the note
        // would be written into whatever file the other name is.
        // The names may change meanwhile: a copy that made its file under a name of its own
        // removes that name a moment after, and the holder removes the lock's name at its end.
        // Another copy may remove the second name a killed copy left, between this copy's look
        // and its own removal, and take the file: the file is called one of other names only
        // where, after that, it still has them and still nobody holds it.
        Try seen = Try::Changed;
        if (noteHolder(fd)) {
            if (stillNames(path, fd))
                seen = Try::Busy;
        } else if (const std::optional<struct stat> now = statusOf(fd);
                   now && now->st_nlink > 1 && stillNames(path, fd) &&
                   !removeLeftoverNamesOf(*now)) {
            const std::optional<struct stat> after = statusOf(fd);
            if (noteHolder(fd))
                seen = stillNames(path, fd) ? Try::Busy : Try::Changed;
            else if (after && after->st_nlink > 1 && stillNames(path, fd))
                seen = Try::OtherNames;
        }
        ::close(fd);
        return seen;
    }
    // A file of our own that others may not read (an older copy's, made under a strict umask).
    if (opened.st_uid == ::geteuid() && (opened.st_mode & 0444) != 0444)
        ::fchmod(fd, (opened.st_mode & 07777) | 0444);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        error = errno;
        Try seen = Try::Failed;
        if (error == EWOULDBLOCK) {
            // Held by another: by the copy whose file the path still names, or by one that
            // removed it a moment ago (then the path names a new file, or none).
            seen = stillNames(path, fd) ? Try::Busy : Try::Changed;
            if (seen == Try::Busy && !noteHolder(fd))
                m_holderUser = opened.st_uid; // the file's owner is the best guess of whose
        } else if (error == EINTR) {
            seen = Try::Changed;
        } else if (error == EBADF && !writable) {
            // A file system that locks a file exclusively only for its writers (NFS): whether
            // another holds it is still seen, as a shared lock that cannot be had.
            seen = !stillNames(path, fd) ? Try::Changed
                   : noteHolder(fd)      ? Try::Busy
                                         : Try::Unlockable;
        }
        ::close(fd);
        return seen;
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

DataFolderLock::Try DataFolderLock::makeLocked(int& error) {
    // Made without a name, or under a name of its own, readable by every user whatever the umask,
    // locked and noted, and only then given the lock's name, by a call that refuses a taken name:
    // whoever opens it by that name finds it locked, readable and noted.
    const QByteArray path = QFile::encodeName(m_path);
    if (const int fd = ::open(QFile::encodeName(m_folder).constData(),
                              O_TMPFILE | O_RDWR | O_CLOEXEC, NoteMode);
        fd >= 0) {
        // Without a name, a copy killed on the way leaves nothing behind.
        if (!readyAsHeld(fd, error)) {
            ::close(fd);
            return error == EINTR ? Try::Changed : Try::Failed;
        }
        if (::linkat(AT_FDCWD, nameOf(fd).constData(), AT_FDCWD, path.constData(),
                     AT_SYMLINK_FOLLOW) == 0) {
            m_fd = fd;
            removeLeftovers();
            return Try::Taken;
        }
        error = errno;
        ::close(fd);
        if (error == EEXIST) // another copy's file came first
            return Try::Changed;
        if (error != ENOENT) // ENOENT: no /proc, made under a name of its own instead
            return Try::Failed;
    }
    // A file system that makes no file without a name (NFS, CIFS, vfat, an older overlayfs): made
    // under a name of its own beside the lock. A copy killed before it gave the file the lock's
    // name leaves it there; the next holder removes it (removeLeftovers).
    QByteArray made = path + LeftoverInfix + "XXXXXX";
    const int fd = ::mkostemp(made.data(), O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return Try::Failed;
    }
    const auto dropMade = [&] {
        ::unlink(made.constData());
        ::close(fd);
    };
    if (!readyAsHeld(fd, error)) {
        dropMade();
        return error == EINTR ? Try::Changed : Try::Failed;
    }
    int named = ::link(made.constData(), path.constData());
    if (named != 0 && (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS)) {
        // No second names on this file system (vfat): a move that refuses a taken name.
        named =
            ::renameat2(AT_FDCWD, made.constData(), AT_FDCWD, path.constData(), RENAME_NOREPLACE);
    }
    if (named != 0) {
        error = errno;
        dropMade();
        // EEXIST: another copy's file came first. ENOENT: the holder of the moment removed the
        // file made here as a killed copy's.
        return error == EEXIST || error == ENOENT ? Try::Changed : Try::Failed;
    }
    ::unlink(made.constData()); // gone already where it was moved
    if (!stillNames(path, fd)) {
        ::close(fd);
        return Try::Changed;
    }
    m_fd = fd;
    removeLeftovers();
    return Try::Taken;
}

void DataFolderLock::writeNote(bool writable) {
    // The note only names the holder for the notices, which the system's lock table names too: a
    // note that cannot be written (a full disk) keeps nobody from holding the folder.
    if (writable) {
        writeWhole(m_fd, LockNote::ofThisProcess());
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
    int error = 0;
    if (readyAsHeld(fd, error) &&
        ::rename(name.constData(), QFile::encodeName(m_path).constData()) == 0) {
        ::close(m_fd);
        m_fd = fd;
        return;
    }
    ::unlink(name.constData());
    ::close(fd);
}

QStringList DataFolderLock::leftovers() const {
    const QDir folder(m_folder);
    const QStringList names =
        folder.entryList({QString::fromUtf16(FileName) + QString::fromLatin1(LeftoverInfix) + u'*'},
                         QDir::Files | QDir::Hidden | QDir::System);
    QStringList paths;
    for (const QString& name : names)
        paths << folder.filePath(name);
    return paths;
}

void DataFolderLock::removeLeftovers() const {
    // Such a file is made by the holder while it puts a file of its own in place of another
    // user's, and by a copy that makes the lock file where the file system makes no file without a
    // name, until it has given it the lock's name. Whatever is left now is a killed copy's, or one
    // that a copy is still readying: that copy then finds it gone and tries again, and finds this
    // holder's file. Another user's in a sticky folder stays.
    for (const QString& left : leftovers())
        ::unlink(QFile::encodeName(left).constData());
}

bool DataFolderLock::removeLeftoverNamesOf(const struct stat& file) const {
    // A copy killed between giving its file the lock's name and removing the name it made it
    // under left the lock's file with that second name too. Nobody holds it: the second name goes.
    bool removed = false;
    for (const QString& left : leftovers()) {
        const QByteArray name = QFile::encodeName(left);
        if (const std::optional<struct stat> st = statusOf(name);
            st && idOf(*st) == idOf(file) && ::unlink(name.constData()) == 0)
            removed = true;
    }
    return removed;
}

QString DataFolderLock::notOurKindOfFile() const {
    struct stat st {};
    if (::lstat(QFile::encodeName(m_path).constData(), &st) != 0)
        return {};
    if (S_ISLNK(st.st_mode))
        return linkText();
    return zemko::db::notARegularFile(m_path, st.st_mode);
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
    const std::optional<LockTableId> id =
        fd >= 0 ? lockTableIdOf(fd) : lockTableIdOf(QFile::encodeName(m_path));
    if (const std::optional<LockHolder> holder = id ? flockHolderOf(*id) : std::nullopt) {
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

#include "file_head.h"

#include "error.h"
#include "regular_file.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace zemko::db {

namespace {

using Head = zemko::Outcome<QByteArray>;

Head refused(const QString& path, const QString& why) {
    return Head::failed({QString(), path + u": " + why});
}

QString systemText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Reads from the start of the file without moving the descriptor's offset, which a SQLite
// connection may be using.
std::optional<QByteArray> readAt(int fd, qint64 size) {
    QByteArray head(size, Qt::Uninitialized);
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, head.data() + done, static_cast<size_t>(size - done), done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        done += n;
    }
    head.truncate(done);
    return head;
}

// The descriptors this process has open on the file (device and inode); nullopt when the
// process's descriptors cannot be listed. Only looks at the descriptors' status.
std::optional<QList<int>> descriptorsOn(const struct stat& file) {
    DIR* fds = ::opendir("/proc/self/fd");
    if (fds == nullptr)
        return std::nullopt;
    QList<int> found;
    const int own = ::dirfd(fds);
    while (const dirent* entry = ::readdir(fds)) {
        bool number = false;
        const int fd = QByteArray(entry->d_name).toInt(&number);
        struct stat st {};
        if (!number || fd == own || ::fstat(fd, &st) != 0)
            continue;
        if (st.st_dev == file.st_dev && st.st_ino == file.st_ino)
            found << fd;
    }
    ::closedir(fds);
    return found;
}

// Where a write to a path lands: the file, when it is there; otherwise the folder it would be
// made in and its name.
struct Place {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    bool folderExists = false;
    dev_t folderDevice = 0;
    ino_t folderInode = 0;
    QByteArray folder; // as written, for a folder that is not there either
    QByteArray name;
};

QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

Place placeOf(const QString& path) {
    Place place;
    struct stat st {};
    // The system follows every link on the way, and takes each .. from where the links led.
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        place.exists = true;
        place.device = st.st_dev;
        place.inode = st.st_ino;
        return place;
    }
    const QByteArray end = QFile::encodeName(linkEnd(path));
    place.folder = folderOf(end);
    place.name = end.mid(end.lastIndexOf('/') + 1);
    if (::stat(place.folder.constData(), &st) == 0) {
        place.folderExists = true;
        place.folderDevice = st.st_dev;
        place.folderInode = st.st_ino;
    }
    return place;
}

// What the link at path holds; nullopt when path is no link.
std::optional<QByteArray> linkTarget(const QByteArray& path) {
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
        return std::nullopt;
    QByteArray target(PATH_MAX, Qt::Uninitialized);
    const ssize_t size = ::readlink(path.constData(), target.data(), target.size());
    if (size < 0 || size >= target.size())
        return std::nullopt;
    target.truncate(size);
    return target;
}

// The folder a path's last name is in, as the system finds it: with the links on the way
// followed and each .. taken from where they led. As written when it cannot be resolved.
QByteArray realFolderOf(const QByteArray& path) {
    const QByteArray folder = folderOf(path);
    char* real = ::realpath(folder.constData(), nullptr);
    if (real == nullptr)
        return folder;
    QByteArray resolved(real);
    std::free(real);
    return resolved;
}

} // namespace

zemko::Outcome<QByteArray> readFileHead(const QString& path, qint64 size) {
    try {
        requireRegularFile(path);
    } catch (const Error& e) {
        return Head::failed({QString(), e.message()});
    }
    const QByteArray name = QFile::encodeName(path);
    struct stat file {};
    if (::stat(name.constData(), &file) != 0)
        return refused(path, u"ファイルを読めません（"_s + systemText(errno) + u"）。"_s);

    const std::optional<QList<int>> open = descriptorsOn(file);
    if (!open)
        return refused(path, u"このプログラムが開いているファイルを確かめられません。"_s);
    if (!open->isEmpty()) {
        // Ours already: read through a descriptor we have, never opening or closing one.
        for (const int fd : *open) {
            if (std::optional<QByteArray> head = readAt(fd, size))
                return *head;
        }
        return refused(path, u"このプログラムが開いているファイルを読めません。"_s);
    }

    // O_NONBLOCK: should a pipe have taken the file's place since the check, the open still
    // returns at once.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return refused(path, u"ファイルを読めません（"_s + systemText(errno) + u"）。"_s);
    const std::optional<QByteArray> head = readAt(fd, size);
    const int readError = errno;
    ::close(fd);
    if (!head)
        return refused(path, u"ファイルを読めません（"_s + systemText(readError) + u"）。"_s);
    return *head;
}

std::optional<qint64> writeLockHolder(const QString& path, qint64 start, qint64 length) {
    const QByteArray name = QFile::encodeName(path);
    struct stat file {};
    if (::stat(name.constData(), &file) != 0 || !S_ISREG(file.st_mode))
        return std::nullopt;
    const std::optional<QList<int>> open = descriptorsOn(file);
    if (!open)
        return std::nullopt;
    // The database layer's locks are of its one open file description of the file: tested
    // through that description, they are its own and no conflict.
    const bool ours = !open->isEmpty();
    const int fd = ours ? open->first()
                        : ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct flock test {};
    test.l_type = F_RDLCK; // what a write lock alone conflicts with
    test.l_whence = SEEK_SET;
    test.l_start = start;
    test.l_len = length;
    int rc = ::fcntl(fd, F_OFD_GETLK, &test);
    if (rc != 0 && errno == EINVAL) { // a kernel without locks of open file descriptions
        test = {};
        test.l_type = F_RDLCK;
        test.l_whence = SEEK_SET;
        test.l_start = start;
        test.l_len = length;
        rc = ::fcntl(fd, F_GETLK, &test);
    }
    if (!ours)
        ::close(fd);
    if (rc != 0 || test.l_type == F_UNLCK)
        return std::nullopt;
    return test.l_pid > 0 ? qint64(test.l_pid) : 0;
}

bool isOpenInThisProcess(const QString& path) {
    struct stat file {};
    if (::stat(QFile::encodeName(path).constData(), &file) != 0)
        return false;
    const std::optional<QList<int>> open = descriptorsOn(file);
    return open && !open->isEmpty();
}

bool namesSameFile(const QString& path, const QString& other) {
    const Place a = placeOf(path);
    const Place b = placeOf(other);
    if (a.exists || b.exists)
        return a.exists && b.exists && a.device == b.device && a.inode == b.inode;
    if (a.name != b.name)
        return false;
    if (a.folderExists || b.folderExists)
        return a.folderExists && b.folderExists && a.folderDevice == b.folderDevice &&
               a.folderInode == b.folderInode;
    const auto absolute = [](const QByteArray& folder) {
        return QDir::cleanPath(QDir::current().absoluteFilePath(QFile::decodeName(folder)));
    };
    return absolute(a.folder) == absolute(b.folder);
}

QString linkEnd(const QString& path) {
    // Each link is read as it is; a relative target leads on from the real folder of its link.
    // Never tidied as text: a .. after a link to a folder climbs from where that link led, not
    // from where it stands.
    QByteArray current = QFile::encodeName(path);
    for (int hops = 0; hops < 40; ++hops) {
        const std::optional<QByteArray> target = linkTarget(current);
        if (!target || target->isEmpty())
            break;
        if (target->startsWith('/')) {
            current = *target;
            continue;
        }
        const QByteArray folder = realFolderOf(current);
        current = (folder.endsWith('/') ? folder : folder + '/') + *target;
    }
    return QFile::decodeName(current);
}

} // namespace zemko::db

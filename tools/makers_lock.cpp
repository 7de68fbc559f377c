#include "tools/makers_lock.h"

#include "platform/db/error.h"
#include "platform/db/regular_file.h"
#include "tools/folder_refusal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace zemko::tools {

namespace {

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Never through a link, never a pipe's wait for a writer, never a terminal taken over.
constexpr int OpenFlags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW;

// How often the lock file may go or be replaced between two steps before the build gives up: only
// someone removing and making it again all the while does that.
constexpr int MaxChanges = 1000;

// flock() that waits (`how` without LOCK_NB) again when a signal cuts the wait short; 0 or the
// error.
int lockAs(int fd, int how) {
    while (::flock(fd, how) != 0) {
        if (errno != EINTR || (how & LOCK_NB))
            return errno;
    }
    return 0;
}

// Whether the path, not following a link, names the file open at fd.
bool stillNames(const QByteArray& path, int fd) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.constData(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

QString userName(uid_t uid) {
    if (const passwd* user = ::getpwuid(uid))
        return QString::fromLocal8Bit(user->pw_name);
    return QString::number(uid);
}

} // namespace

QString MakersLock::holderOf(dev_t device, ino_t inode) {
    // "1: FLOCK  ADVISORY  WRITE 1234 fe:00:10952979 0 EOF": the device as major:minor in hex,
    // then the inode; a waiter's line has "->" after the number and holds nothing. The inode alone
    // names no file: another device may have one of the same number.
    const QByteArray file = QByteArray::number(major(device), 16).rightJustified(2, '0') + ':' +
                            QByteArray::number(minor(device), 16).rightJustified(2, '0') + ':' +
                            QByteArray::number(quint64(inode));
    // The table is read in pieces, and a program taking or letting go of a lock meanwhile shifts
    // its lines: a holder missed in one reading is looked for in a second.
    for (int reading = 0; reading < 2; ++reading) {
        QFile table(u"/proc/locks"_s);
        if (!table.open(QIODevice::ReadOnly))
            return {};
        for (const QByteArray& line : table.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() < 6 || fields.at(1) != "FLOCK" || fields.at(5) != file)
                continue;
            const QByteArray pid = fields.at(4);
            QFile comm(u"/proc/"_s + QString::fromLatin1(pid) + u"/comm"_s);
            const QString program = comm.open(QIODevice::ReadOnly)
                                        ? QString::fromLocal8Bit(comm.readAll().trimmed())
                                        : QString();
            struct stat process {};
            const QByteArray folder = "/proc/" + pid;
            const bool seen = ::stat(folder.constData(), &process) == 0;
            return u"pid "_s + QString::fromLatin1(pid) +
                   (program.isEmpty() ? QString() : u", "_s + program) +
                   (seen ? u", user "_s + userName(process.st_uid) : QString());
        }
    }
    return {};
}

MakersLock::MakersLock(const QString& folder, const Say& say)
    : m_path(QDir(folder).filePath(QString::fromUtf16(FileName))), m_say(say) {
    bool toldOfTheWait = false;
    for (int changes = 0; changes < MaxChanges; ++changes) {
        if (tryOnce(say, toldOfTheWait) != Try::Changed)
            return;
    }
    fail(m_path +
         u": このファイルは、ロックしようとするたびに削除されるか、置き換えられました。このフォル"
         u"ダーでほかのプログラムがこのファイルを作り直していないか確かめてから、もう一度実行して"
         u"ください。"_s);
}

void MakersLock::fail(const QString& why, int error) {
    m_failure = why;
    m_error = error;
    m_alone = false;
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

MakersLock::Try MakersLock::tryOnce(const Say& say, bool& toldOfTheWait) {
    const QByteArray path = QFile::encodeName(m_path);
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_alone = false;
    // Read-write, as NFS takes a lock alone only on a file open for writing; read-only where this
    // user may not write it (another user's lock file, a read-only file system). Made only where
    // no file has the name.
    int fd = ::open(path.constData(), O_RDWR | OpenFlags);
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | OpenFlags, 0644);
        if (fd < 0 && errno == EEXIST)
            return Try::Changed; // another maker made it a moment ago
        if (fd < 0) {
            const int error = errno;
            if (refusedByFolder(error))
                fail(folderRefusal(QFileInfo(m_path).absolutePath(), error).message(), error);
            else
                fail(m_path + u": 作成中のファイルを守るロックファイルを作れません ("_s +
                         systemError(error) + u")。"_s,
                     error);
            return Try::Failed;
        }
    }
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
        fd = ::open(path.constData(), O_RDONLY | OpenFlags);
    if (fd < 0) {
        const int error = errno;
        struct stat named {};
        const bool there = ::lstat(path.constData(), &named) == 0;
        if (!there && error == ENOENT)
            return Try::Changed; // removed a moment ago
        if (there && S_ISLNK(named.st_mode)) {
            fail(m_path +
                     u": リンクです。作成中のファイルを守るロックファイルは、このフォルダーにある"
                     u"通常のファイルでなければならず、リンクの先は開きません。このリンクを削除"
                     u"してから、もう一度実行してください。"_s,
                 error);
        } else if (there && S_ISDIR(named.st_mode)) {
            fail(m_path +
                     u": 作成中のファイルを守るロックファイルの名前ですが、フォルダーです ("_s +
                     systemError(error) + u")。取り除いてから、もう一度実行してください。"_s,
                 error);
        } else if (there && error == EACCES) {
            fail(m_path + u": ほかのユーザー（"_s + userName(named.st_uid) +
                     u"）のロックファイルで、このユーザーには読めないため、ロックできません ("_s +
                     systemError(error) +
                     u")。その所有者か管理者に、このファイルをだれでも読めるようにしてもらって"
                     u"（chmod 644）から、もう一度実行してください。"_s,
                 error);
        } else {
            fail(m_path + u": 作成中のファイルを守るロックファイルを開けません ("_s +
                     systemError(error) + u")。"_s,
                 error);
        }
        return Try::Failed;
    }
    m_fd = fd;
    struct stat opened {};
    if (::fstat(fd, &opened) != 0) {
        const int error = errno;
        fail(m_path + u": ロックファイルの状態を読めません ("_s + systemError(error) + u")。"_s,
             error);
        return Try::Failed;
    }
    if (const QString why = db::notARegularFile(m_path, opened.st_mode); !why.isEmpty()) {
        fail(why + u"作成中のファイルを守るロックファイルの名前です。取り除いてから、もう一度実行"
                   u"してください。"_s);
        return Try::Failed;
    }
    if (opened.st_nlink == 0)
        return Try::Changed; // removed since it was opened: the name names another file, or none
    if (opened.st_nlink != 1) {
        // Locked, it would be a lock of each of its names' folders at once; and a name of it that
        // a maker removes leaves the lock on a file the others do not open.
        fail(m_path +
             u": ほかの名前も持つファイル（ハードリンク）で、作成中のファイルを守るロックファイル"
             u"には使えません。ほかの名前（ハードリンクで作ったバックアップなど）を削除してから、"
             u"もう一度実行してください。"_s);
        return Try::Failed;
    }
    m_aloneError = lockAs(fd, LOCK_EX | LOCK_NB);
    m_alone = m_aloneError == 0;
    if (!m_alone) {
        int error = lockAs(fd, LOCK_SH | LOCK_NB);
        if (error == EWOULDBLOCK) {
            // Held alone by another: a maker removing what was left takes a moment, but another
            // program may hold it for as long as it likes. Whoever runs the build hears at once
            // what it waits for.
            if (say && !toldOfTheWait) {
                const QString holder = holderOf(opened.st_dev, opened.st_ino);
                say(u"waiting for "_s + m_path + u", which another program holds alone ("_s +
                    (holder.isEmpty() ? u"the system's lock table does not show which one"_s
                                      : holder) +
                    u"); this build goes on once it lets go."_s);
                toldOfTheWait = true;
            }
            error = lockAs(fd, LOCK_SH);
        }
        if (error != 0) {
            fail(m_path + u": このフォルダーで作成中のファイルを守るロックを取れません ("_s +
                     systemError(error) +
                     u")。ファイルのロックが使えるフォルダーを指定して、もう一度実行してくださ"
                     u"い。"_s,
                 error);
            return Try::Failed;
        }
    }
    // A lock on a file that the name no longer names (removed by hand, made again by another
    // maker) keeps no other maker out.
    if (!stillNames(path, fd))
        return Try::Changed;
    return Try::Taken;
}

MakersLock::~MakersLock() {
    if (m_fd >= 0)
        ::close(m_fd);
}

QString MakersLock::whyNotAlone() const {
    if (m_alone)
        return {};
    if (m_fd >= 0 && m_aloneError == EWOULDBLOCK)
        return u"another build is at work on this folder"_s;
    if (m_fd >= 0)
        return m_path + u" cannot be locked alone: "_s + systemError(m_aloneError);
    return m_failure;
}

void MakersLock::share() {
    if (!m_alone || m_fd < 0)
        return;
    m_alone = false;
    if (const int error = lockAs(m_fd, LOCK_SH); error != 0)
        fail(m_path + u": ロックを共有に切り替えられません ("_s + systemError(error) + u")。"_s,
             error);
}

zemko::Outcome<> MakersLock::holdAlone() {
    if (m_fd < 0)
        return zemko::Outcome<>::failed({{}, m_failure});
    if (m_alone)
        return {};
    int error = lockAs(m_fd, LOCK_EX | LOCK_NB);
    if (error == EWOULDBLOCK) {
        if (m_say)
            m_say(u"waiting for the other builds at work on this folder to let go of "_s + m_path +
                  u": where the file system makes no links, a build gives a database its name only "
                  u"while it holds that lock alone."_s);
        error = lockAs(m_fd, LOCK_EX);
    }
    if (error != 0) {
        fail(m_path + u": このフォルダーで作成中のファイルを守るロックを一人で取れません ("_s +
                 systemError(error) + u")。"_s,
             error);
        return zemko::Outcome<>::failed({{}, m_failure});
    }
    if (!stillNames(QFile::encodeName(m_path), m_fd)) {
        fail(m_path +
             u": このビルドがロックを待つ間に、ロックファイルが削除されるか置き換えられました。"
             u"このフォルダーで動いている zemko-makedb がないときに、もう一度実行してください。"_s);
        return zemko::Outcome<>::failed({{}, m_failure});
    }
    m_alone = true;
    return {};
}

void MakersLock::requireHeld() const {
    if (m_fd >= 0)
        return;
    throw db::Error(m_failure);
}

} // namespace zemko::tools

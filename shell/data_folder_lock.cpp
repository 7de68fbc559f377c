#include "shell/data_folder_lock.h"

#include "platform/db/error.h"
#include "platform/db/regular_file.h"
#include "shell/user_name.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace zemko::shell {

namespace {

// How the copy that made a lock file stands.
enum class Maker {
    None,    // there is no lock file
    Unknown, // the file names no holder that can be read (empty, damaged, unreadable)
    Running, // a copy holds it, or may: it cannot be shown to have ended
    Ended,   // a copy on this computer made it and has ended: the lock is stale
};

// Allowance for the clocks the judgement compares: the boot time is kept in whole seconds.
constexpr qint64 ClockSlackSeconds = 2;

// What any user may read of any process of this computer, from its public status.
struct ProcessStatus {
    bool read = false;
    QByteArray name; // the program's name as the system keeps it: at most 15 bytes
    char state = 0;  // 'Z' (ended, not yet collected by its parent), 'X' (dead), or running
    bool startRead = false;
    qint64 start = 0; // when it started, in seconds since the epoch
};

// The longest program name the system keeps in a process's status.
constexpr qsizetype ProcessNameBytes = 15;

ProcessStatus processStatus(qint64 pid) {
    ProcessStatus status;
    QFile stat(u"/proc/"_s + QString::number(pid) + u"/stat"_s);
    if (!stat.open(QIODevice::ReadOnly))
        return status;
    // "pid (name) state …": the name, in brackets, may hold spaces and brackets, so the fields are
    // counted after the last closing bracket. The start, the 22nd field, is in clock ticks since
    // the computer started.
    const QByteArray line = stat.readAll();
    const qsizetype open = line.indexOf('(');
    const qsizetype close = line.lastIndexOf(')');
    if (open < 0 || close < open)
        return status;
    status.read = true;
    status.name = line.mid(open + 1, close - open - 1);
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    if (const QByteArray state = fields.value(0); !state.isEmpty())
        status.state = state.at(0);
    bool ticksRead = false;
    const qint64 ticks = fields.value(22 - 3).toLongLong(&ticksRead);
    const long perSecond = ::sysconf(_SC_CLK_TCK);
    QFile system(u"/proc/stat"_s);
    if (!ticksRead || perSecond <= 0 || !system.open(QIODevice::ReadOnly))
        return status;
    for (const QByteArray& entry : system.readAll().split('\n')) {
        if (entry.startsWith("btime ")) {
            bool bootRead = false;
            const qint64 boot = entry.mid(6).trimmed().toLongLong(&bootRead);
            status.startRead = bootRead;
            status.start = boot + ticks / perSecond;
        }
    }
    return status;
}

// The lock file, opened read-only for as long as the object lives, and how its maker stands,
// judged without looking into another user's process (the system shows a user neither another
// user's program nor lets the user signal it). A copy that holds the lock keeps an flock() lock
// on the file (LOCK_EX, taken by QLockFile before it writes who it is) for as long as it holds
// it; this descriptor takes only flock() locks of its own, which belong to it alone: closing it
// leaves any lock this process holds on the file through another object as it was. (No
// fcntl() lock is taken on it: closing any descriptor of a file drops all of those the process
// holds on that file.)
class LockFile {
public:
    LockFile(const QString& path, const QLockFile& lock) : m_path(QFile::encodeName(path)) {
        m_fd = ::open(m_path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (m_fd < 0)
            m_maker = errno == ENOENT ? Maker::None : Maker::Unknown;
        else
            m_maker = judge(lock);
    }
    ~LockFile() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    Maker maker() const { return m_maker; }

    // Removes the lock file of a maker that has ended, unless another copy has taken the lock,
    // or removed or replaced the file, since it was judged (the lock is then to be tried again).
    // 0 when the file is gone or changed; otherwise why it could not be removed (errno).
    int removeIfStill() {
        // Held exclusively from here on, nobody takes over the same file meanwhile: QLockFile
        // removes a stale lock only while it holds it so too.
        if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0)
            return 0;
        struct stat opened {};
        struct stat named {};
        if (::fstat(m_fd, &opened) != 0 || ::stat(m_path.constData(), &named) != 0 ||
            opened.st_dev != named.st_dev || opened.st_ino != named.st_ino)
            return 0;
        if (::unlink(m_path.constData()) != 0 && errno != ENOENT)
            return errno;
        return 0;
    }

private:
    Maker judge(const QLockFile& lock) const {
        struct stat opened {};
        if (::fstat(m_fd, &opened) != 0 || !S_ISREG(opened.st_mode))
            return Maker::Unknown;
        // Locked: a copy holds it now, on this computer (or, on a shared disk that passes such
        // locks on, on another). Nor is a lock that cannot be tried on its disk taken over.
        if (::flock(m_fd, LOCK_SH | LOCK_NB) != 0)
            return Maker::Running;
        qint64 pid = 0;
        QString host;
        QString application;
        if (!lock.getLockInfo(&pid, &host, &application))
            return Maker::Unknown;
        // What was read is this file's: not another lock made at the path meanwhile.
        struct stat named {};
        if (::stat(m_path.constData(), &named) != 0 || named.st_dev != opened.st_dev ||
            named.st_ino != opened.st_ino)
            return Maker::Running;
        // A copy on another computer cannot be looked at from here: its lock stands.
        if (!host.isEmpty() && host != QSysInfo::machineHostName())
            return Maker::Running;
        if (pid <= 0)
            return Maker::Unknown;
        // Nobody holds the lock now. Its maker has ended when no process has its number, when the
        // one that has it has ended too and waits only to be collected by its parent, runs
        // another program, or started after the lock was written (the number came round again,
        // or the computer restarted since): a maker writes its lock while it runs. A process of
        // that program that started before and runs on may still be the maker, releasing the
        // lock: QLockFile closes the file before it removes it.
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            return Maker::Ended;
        const ProcessStatus status = processStatus(pid);
        if (status.read &&
            (status.state == 'Z' || status.state == 'X' ||
             status.name !=
                 QFile::encodeName(QFileInfo(application).fileName()).left(ProcessNameBytes)))
            return Maker::Ended;
        if (status.startRead && status.start > qint64(opened.st_mtim.tv_sec) + ClockSlackSeconds)
            return Maker::Ended;
        // Where its program can be seen (this user's own process), another program is no maker.
        QString program = QFileInfo(u"/proc/"_s + QString::number(pid) + u"/exe"_s).symLinkTarget();
        // A program replaced on disk while it runs (an update) is still that program.
        if (const QString deleted = u" (deleted)"_s; program.endsWith(deleted))
            program.chop(deleted.size());
        if (!program.isEmpty() &&
            QFileInfo(program).fileName() != QFileInfo(application).fileName())
            return Maker::Ended;
        return Maker::Running;
    }

    QByteArray m_path;
    int m_fd = -1;
    Maker m_maker = Maker::Unknown;
};

} // namespace

DataFolderLock::DataFolderLock(const QString& dataFolder)
    : m_folder(dataFolder), m_path(QDir(dataFolder).filePath(QString::fromUtf16(FileName))),
      m_file(m_path) {
    // A lock is stale only when its process is gone, never merely because it is old: the
    // program holds it for as long as it runs.
    m_file.setStaleLockTime(0);
}

zemko::Outcome<DataFolderLock::Hold> DataFolderLock::take() {
    if (!QFileInfo(m_folder).isDir())
        return Hold::NoFolder;
    // Taking the lock reads an existing lock file (and, while it removes a stale one, Qt's
    // ".rmlock" beside it) to learn its holder: a pipe there would keep the start waiting for
    // ever, a link to a device would read without end. Only plain files are read.
    for (const QString& path : {m_path, QString(m_path + u".rmlock"_s)}) {
        if (!QFileInfo::exists(path))
            continue;
        try {
            zemko::db::requireRegularFile(path);
        } catch (const zemko::db::Error& e) {
            // Nothing of ours is in it: the way out is to delete it.
            return zemko::Outcome<Hold>::failed({QString::fromUtf16(NotLockedText),
                                                 e.message() + u"\n\nこの「"_s +
                                                     QFileInfo(path).fileName() +
                                                     u"」を削除してから起動し直してください。"_s});
        }
    }
    // Nothing can be locked in a folder that cannot be written, nor could the program store
    // anything there. But where a copy runs on the folder (another user's, who may write it), that
    // is what the user is to hear first, as anyone starting a second copy does. Where the copy
    // that made the lock has ended, the folder is still what keeps the program out: removing the
    // lock would not let it work there.
    if (!folderWritable()) {
        if (LockFile(m_path, m_file).maker() == Maker::Running)
            return Hold::HeldByAnother;
        return zemko::Outcome<Hold>::failed({QString::fromUtf16(NotLockedText), readOnlyText()});
    }
    // QLockFile takes a lock over itself only when it finds its maker gone and may write the
    // file; it counts another user's process as the maker whatever program it runs, and another
    // user's lock file refuses it. The lock is judged here again, and a stale one removed
    // wherever the folder lets this user remove it, whoever's the file is.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (m_file.tryLock(0))
            return Hold::Taken;
        if (m_file.error() != QLockFile::LockFailedError)
            return zemko::Outcome<Hold>::failed({QString::fromUtf16(NotLockedText), errorText()});
        LockFile lock(m_path, m_file);
        switch (lock.maker()) {
        case Maker::None: // removed meanwhile
            continue;
        case Maker::Unknown:
        case Maker::Running:
            return Hold::HeldByAnother;
        case Maker::Ended:
            break;
        }
        if (const int refused = lock.removeIfStill(); refused != 0)
            return zemko::Outcome<Hold>::failed(
                {QString::fromUtf16(NotLockedText), endedText(refused)});
    }
    // Taken, or made anew, by other copies each time this one tried: they run.
    return Hold::HeldByAnother;
}

QString DataFolderLock::errorText() const {
    switch (m_file.error()) {
    case QLockFile::NoError:
        return {};
    case QLockFile::LockFailedError:
        return m_path + u": 他のプロセスが使用中です。"_s;
    case QLockFile::PermissionError:
        if (!folderWritable())
            return readOnlyText();
        return m_path + u": 作成する権限がありません。"_s;
    case QLockFile::UnknownError:
        break;
    }
    return m_path + u": 作成できませんでした。"_s;
}

QString DataFolderLock::readOnlyText() const {
    // A folder of another user that this user may not write is no read-only folder: the notice
    // says whose it is, and who can let this user write it.
    const QFileInfo folder(m_folder);
    if (::access(QFile::encodeName(m_folder).constData(), W_OK) != 0 && errno == EACCES &&
        folder.exists() && folder.ownerId() != ::geteuid()) {
        return QDir::toNativeSeparators(m_folder) + u": データフォルダに書き込めません（"_s +
               ownedByAnotherText(folder.ownerId(), u"フォルダー"_s) +
               u"）。"_s
               u"\n\nこのフォルダーの所有者か管理者に、このユーザーが書き込めるようにしてもらう"_s
               u"か、Zemkoのフォルダーを書き込める場所へ移してから起動し直してください。"_s;
    }
    return QDir::toNativeSeparators(m_folder) +
           u": データフォルダに書き込めません（読み取り専用です）。"_s
           u"\n\nデータフォルダの読み取り専用を解除するか、Zemkoのフォルダーを書き込める場所へ"
           u"移してから起動し直してください。"_s;
}

bool DataFolderLock::folderWritable() const {
    // Also false on a disk mounted read-only (EROFS), where the folder's own permissions allow
    // writing.
    return ::access(QFile::encodeName(m_folder).constData(), W_OK) == 0;
}

QString DataFolderLock::endedText(int error) const {
    const QFileInfo lock(m_path);
    QString why;
    QString remedy;
    if ((error == EPERM || error == EACCES) && lock.ownerId() != ::geteuid()) {
        // Another user's file in a folder where only a file's owner may remove it (a folder
        // every user may write, with the sticky bit).
        why = u"所有者 "_s + userName(lock.ownerId()) + u" のファイルで、このユーザー（"_s +
              userName(::geteuid()) + u"）には削除する権限がありません"_s;
        remedy =
            u"このロックファイルの所有者か管理者に削除してもらってから起動し直してください。"_s;
    } else {
        why = QString::fromLocal8Bit(std::strerror(error));
        remedy = u"このロックファイルを削除してから起動し直してください。"_s;
    }
    return QDir::toNativeSeparators(m_path) +
           u": このロックファイルを作ったZemkoは既に終了していますが、ロックファイルを削除できま"_s
           u"せん（"_s +
           why + u"）。\n\n"_s + remedy;
}

QString DataFolderLock::holderText() const {
    const QFileInfo lock(m_path);
    if (!lock.exists() || lock.ownerId() == ::geteuid())
        return {};
    return u"\nロックしているユーザー: "_s + userName(lock.ownerId());
}

QString DataFolderLock::otherHost() const {
    qint64 pid = 0;
    QString host;
    QString application;
    if (!m_file.getLockInfo(&pid, &host, &application) || host.isEmpty())
        return {};
    return host == QSysInfo::machineHostName() ? QString() : host;
}

QString DataFolderLock::heldText() const {
    qint64 pid = 0;
    QString host;
    QString application;
    if (!m_file.getLockInfo(&pid, &host, &application)) {
        // Emptied or damaged (a power cut, a disk fault), or one this user may not read: no holder
        // to look for, so the lock never goes stale by itself and would keep every start out.
        const bool readable =
            ::access(QFile::encodeName(m_path).constData(), R_OK) == 0 || errno != EACCES;
        return u"ロックファイル: "_s + QDir::toNativeSeparators(m_path) +
               u"\nロックしているプログラムをロックファイルから読み取れません（"_s +
               (readable ? u"空か壊れています"_s : u"このユーザーには読む権限がありません"_s) +
               u"）。\n\nZemkoが動いていなければ、このロックファイルを削除してから起動し直して"_s
               u"ください。"_s;
    }
    if (!otherHost().isEmpty())
        return otherHostText();
    // Another user's copy on this computer: whose it is, and that it is to end first.
    if (const QString holder = holderText(); !holder.isEmpty()) {
        return u"ロックファイル: "_s + QDir::toNativeSeparators(m_path) + holder +
               u"\n\nそのユーザーがZemkoを終了してから起動し直してください。"_s;
    }
    return {};
}

QString DataFolderLock::otherHostText() const {
    const QString host = otherHost();
    if (host.isEmpty())
        return {};
    return u"ロックファイル: "_s + QDir::toNativeSeparators(m_path) +
           u"\nロックしているコンピュータ: "_s + host + holderText() +
           u"\n\nそのコンピュータでZemkoが動いていなければ、このロックファイルを削除してから"
           u"起動し直してください。"_s;
}

} // namespace zemko::shell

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
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace zemko::shell {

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
    // Nothing can be locked, or taken over from a crashed copy, in a folder that cannot be
    // written; nor could the program store anything there. But where a copy runs on the folder
    // (another user's, who may write it), that is what the user is to hear first, as anyone
    // starting a second copy does.
    if (!folderWritable()) {
        if (heldByARunningCopy())
            return Hold::HeldByAnother;
        return zemko::Outcome<Hold>::failed({QString::fromUtf16(NotLockedText), readOnlyText()});
    }
    if (m_file.tryLock(0))
        return Hold::Taken;
    if (m_file.error() == QLockFile::LockFailedError)
        return Hold::HeldByAnother;
    return zemko::Outcome<Hold>::failed({QString::fromUtf16(NotLockedText), errorText()});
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

bool DataFolderLock::heldByARunningCopy() const {
    qint64 pid = 0;
    QString host;
    QString application;
    if (!m_file.getLockInfo(&pid, &host, &application))
        return false; // no lock, or none whose holder can be read
    // A copy on another computer cannot be looked at from here: its lock stands, as in take().
    if (!host.isEmpty() && host != QSysInfo::machineHostName())
        return true;
    // Judged as the lock itself judges its holder when it could take a stale lock over: gone
    // when no such process is, or when its number now belongs to another program. Another
    // user's process can be signalled by no one but root (EPERM), and its program may not be
    // readable: it still runs.
    if (pid <= 0 || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH))
        return false;
    QString program = QFileInfo(u"/proc/"_s + QString::number(pid) + u"/exe"_s).symLinkTarget();
    // A program replaced on disk while it runs (an update) is still that program.
    if (const QString deleted = u" (deleted)"_s; program.endsWith(deleted))
        program.chop(deleted.size());
    return program.isEmpty() || QFileInfo(program).fileName() == QFileInfo(application).fileName();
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
        // Emptied or damaged (a power cut, a disk fault): no holder to look for, so the lock
        // never goes stale by itself and would keep every start out.
        return u"ロックファイル: "_s + QDir::toNativeSeparators(m_path) +
               u"\nロックしているプログラムをロックファイルから読み取れません（空か壊れています）。"_s
               u"\n\nZemkoが動いていなければ、このロックファイルを削除してから起動し直してください。"_s;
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

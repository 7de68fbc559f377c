// What the notices of the data folder's lock say: who holds it, and why it cannot be taken.
#include "shell/data_folder_lock.h"
#include "shell/user_name.h"
#include "shell/writable_database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace zemko::shell {

DataFolderLock::FolderRefusal DataFolderLock::folderRefusal(const QString& after) const {
    // A copy of the folder elsewhere is a way out for a user who can do nothing else, but its data
    // goes its own way from then on: the notice says so, lest orders be looked for in the wrong
    // copy.
    const QString copy = copyTheProgramFolderText();
    const QFileInfo folder(m_folder);
    const int refused = ::access(QFile::encodeName(m_folder).constData(), W_OK) == 0 ? 0 : errno;
    if (refused == EROFS) {
        // Nothing this user can change: the disk itself is read-only.
        return {u"読み取り専用のディスクにあります"_s,
                u"管理者に、このディスクを書き込めるようにしてもらって"_s + after +
                    u"から起動し直してください。"_s + copy};
    }
    if (folder.exists() && folder.ownerId() != ::geteuid()) {
        // A folder of another user that this user may not write is no read-only folder: its owner
        // can let this user write it; this user cannot move it, nor make it writable.
        return {ownedByAnotherText(folder.ownerId(), u"フォルダー"_s),
                u"このフォルダーの所有者か管理者に、このユーザーが書き込めるようにしてもらって"_s +
                    after + u"から起動し直してください。"_s + copy};
    }
    return {u"読み取り専用です"_s, u"データフォルダーの読み取り専用を解除して"_s + after +
                                       u"から起動し直してください。"_s};
}

QString DataFolderLock::readOnlyText() const {
    const FolderRefusal refusal = folderRefusal();
    return QDir::toNativeSeparators(m_folder) + u": データフォルダーに書き込めません（"_s +
           refusal.why + u"）。\n\n"_s + refusal.remedy;
}

QString DataFolderLock::notPlainFileText(const QString& reason) const {
    // Nothing of ours is in it: the way out is to delete it. In a sticky folder (/tmp-like) only
    // the name's owner, the folder's owner or an administrator may: another user's name there is
    // for them to delete.
    const QString name = u"この「"_s + QFileInfo(m_path).fileName() + u"」"_s;
    struct stat folder {};
    struct stat file {};
    const uid_t me = ::geteuid();
    if (::stat(QFile::encodeName(m_folder).constData(), &folder) == 0 &&
        (folder.st_mode & S_ISVTX) != 0 &&
        ::lstat(QFile::encodeName(m_path).constData(), &file) == 0 && me != 0 &&
        file.st_uid != me && folder.st_uid != me) {
        return reason + u"\n\n"_s + name + u"の所有者（"_s + userName(file.st_uid) +
               u"）か管理者に削除してもらってから起動し直してください。"_s;
    }
    return reason + u"\n\n"_s + name + u"を削除してから起動し直してください。"_s;
}

QString DataFolderLock::linkText() const {
    return QDir::toNativeSeparators(m_path) +
           u": ロックファイルではなく、ほかのファイルへのリンク（シンボリックリンク）です。"_s;
}

QString DataFolderLock::otherNamesText() const {
    return QDir::toNativeSeparators(m_path) +
           u": ほかの名前も持つファイル（ハードリンク）で、ロックファイルには使えません。"_s;
}

QString DataFolderLock::unreadableText() const {
    // No copy holds it, but this user's copy cannot lock it either; nor does the program remove a
    // file it cannot lock, since a copy that can lock it may be taking it at that moment.
    const uint owner = QFileInfo(m_path).ownerId();
    return QDir::toNativeSeparators(m_path) +
           u": このロックファイルを使っているZemkoはありませんが、所有者 "_s + userName(owner) +
           u" のファイルで、このユーザー（"_s + userName(::geteuid()) +
           u"）には読む権限がないため、ロックできません。\n\nこのロックファイルの所有者か管理者に"
           u"削除してもらってから起動し直してください。"_s;
}

QString DataFolderLock::unlockableText() const {
    // Nobody holds it, but this file system lets only a writer of a file lock it for itself (a
    // network folder's), and this user may not write another user's file; nor does the program
    // remove a file it cannot lock, since a copy that can lock it may be taking it at that moment.
    const uint owner = QFileInfo(m_path).ownerId();
    return QDir::toNativeSeparators(m_path) +
           u": このロックファイルを使っているZemkoはありませんが、所有者 "_s + userName(owner) +
           u" のファイルで、このユーザー（"_s + userName(::geteuid()) +
           u"）には書き込む権限がなく、このデータフォルダーのあるファイルシステムでは書き込めない"_s
           u"ファイルをロックできません。\n\nこのロックファイルの所有者か管理者に削除してもらって"_s
           u"から起動し直してください。"_s;
}

QString DataFolderLock::systemErrorText(const QString& what, int error) const {
    const QString remedy = error == ENOSPC || error == EDQUOT
                               ? u"ディスクに空きを作ってから起動し直してください。"_s
                               : u"データフォルダー（"_s + QDir::toNativeSeparators(m_folder) +
                                     u"）とそのディスクを確かめてから起動し直してください。"_s;
    return QDir::toNativeSeparators(m_path) + u": "_s + what + u"（"_s +
           QString::fromLocal8Bit(std::strerror(error)) + u"）。\n\n"_s + remedy;
}

QString DataFolderLock::holderText() const {
    if (!m_holderUser || *m_holderUser == ::geteuid())
        return {};
    return u"\nロックしているユーザー: "_s + userName(*m_holderUser);
}

QString DataFolderLock::heldText() const {
    if (!m_otherHost.isEmpty())
        return otherHostText();
    const QString holder = holderText();
    // A folder this user may not write stays closed to this user once that copy ends: both are
    // said at once, so that the user does not wait for the end of a copy only to be refused then.
    if (m_folderUnwritable) {
        const FolderRefusal refusal =
            folderRefusal(holder.isEmpty() ? QString() : u"、そのユーザーがZemkoを終了して"_s);
        return u"ロックファイル: "_s + QDir::toNativeSeparators(m_path) + holder +
               u"\n\nまた、データフォルダー（"_s + QDir::toNativeSeparators(m_folder) +
               u"）に書き込めないため（"_s + refusal.why +
               u"）、そのZemkoが終了しても、このユーザーでは起動できません。\n\n"_s +
               refusal.remedy;
    }
    // Another user's copy on this computer: whose it is, and that it is to end first.
    if (!holder.isEmpty()) {
        return u"ロックファイル: "_s + QDir::toNativeSeparators(m_path) + holder +
               u"\n\nそのユーザーがZemkoを終了してから起動し直してください。"_s;
    }
    return {};
}

QString DataFolderLock::otherHostText() const {
    if (m_otherHost.isEmpty())
        return {};
    return u"ロックファイル: "_s + QDir::toNativeSeparators(m_path) +
           u"\nロックしているコンピュータ: "_s + m_otherHost + holderText() +
           u"\n\nそのコンピュータでZemkoが動いていなければ、このロックファイルを削除してから"
           u"起動し直してください。"_s;
}

} // namespace zemko::shell

// What the notices of the data folder's lock say: who holds it, and why it cannot be taken.
#include "shell/data_folder_lock.h"
#include "shell/user_name.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace zemko::shell {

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

QString DataFolderLock::notPlainFileText(const QString& reason) const {
    // Nothing of ours is in it: the way out is to delete it.
    return reason + u"\n\nこの「"_s + QFileInfo(m_path).fileName() +
           u"」を削除してから起動し直してください。"_s;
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

QString DataFolderLock::systemErrorText(const QString& what, int error) const {
    const QString remedy = error == ENOSPC || error == EDQUOT
                               ? u"ディスクに空きを作ってから起動し直してください。"_s
                               : u"データフォルダ（"_s + QDir::toNativeSeparators(m_folder) +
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
    // Another user's copy on this computer: whose it is, and that it is to end first.
    if (const QString holder = holderText(); !holder.isEmpty()) {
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

/*
 * Turns a user id into its login name through the password database, and words the notice that the
 * effective user cannot write another owner's file or folder.
 */
#include "shell/user_name.h"

#include <pwd.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace zemko::shell {

QString userName(uint id) {
    if (const passwd* user = ::getpwuid(id); user && user->pw_name)
        return QString::fromLocal8Bit(user->pw_name);
    return QString::number(id);
}

QString ownedByAnotherText(uint ownerId, const QString& kind) {
    return u"所有者 "_s + userName(ownerId) + u" の"_s + kind + u"で、このユーザー（"_s +
           userName(::geteuid()) + u"）には書き込む権限がありません"_s;
}

} // namespace zemko::shell

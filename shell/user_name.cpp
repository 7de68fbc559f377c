#include "shell/user_name.h"

#include <pwd.h>

namespace zemko::shell {

QString userName(uint id) {
    if (const passwd* user = ::getpwuid(id); user && user->pw_name)
        return QString::fromLocal8Bit(user->pw_name);
    return QString::number(id);
}

} // namespace zemko::shell

#include "ordinary_user.h"

#include <QProcess>
#include <grp.h>
#include <unistd.h>

namespace zemko::test {

bool passesPermissionBits() {
    return ::geteuid() == 0;
}

void runAsOrdinaryUser(QProcess& child) {
    if (!passesPermissionBits())
        return;
    // Runs in the child between fork and exec: only calls safe there.
    child.setChildProcessModifier([] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(OrdinaryUserId) != 0 ||
            ::setuid(OrdinaryUserId) != 0)
            ::_exit(126);
    });
}

} // namespace zemko::test

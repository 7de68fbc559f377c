#pragma once

class QProcess;

namespace zemko::test {

// The user and group an ordinary user's child runs as when the tests run as root (nobody).
constexpr unsigned OrdinaryUserId = 65534;

// Whether this process passes every permission bit (root): what an ordinary user meets must then
// be tried in a child started with runAsOrdinaryUser.
bool passesPermissionBits();

// Makes the child, once started, an ordinary user: as root it drops to OrdinaryUserId (user,
// group, no other groups) before it runs anything, so that the files' permission bits bind it as
// they bind a user; as anyone else it runs as this process does. A child that cannot drop its
// rights ends at once with status 126. Every folder the child is to reach must let the ordinary
// user through (a test's folder is 0700 by default).
void runAsOrdinaryUser(QProcess& child);

} // namespace zemko::test

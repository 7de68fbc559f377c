#pragma once

#include <QString>

class QProcess;

namespace zemko::test {

// The user and group an ordinary user's child runs as when the tests run as root (nobody).
constexpr unsigned OrdinaryUserId = 65534;

// Whether this process passes every permission bit (root): what an ordinary user meets must then
// be tried in a child started with runAsOrdinaryUser.
bool passesPermissionBits();

// This test program as the ordinary user can run it. As root, a copy of it in a folder of its own
// that every user may enter, made at the first call and removed when the program ends: the build
// folder may lie inside a folder no other user may enter (root's home folder is 0700), where the
// ordinary user could not start the program itself. As anyone else, this program itself.
QString thisProgramForOrdinaryUser();

// Why an ordinary user's child cannot run on this machine (as root: the system refuses to drop
// the rights, or the folder of thisProgramForOrdinaryUser() lets no program run); empty when it
// can. Tried once, by running the copy as the ordinary user. A test that needs such a child skips
// with this reason.
QString whyNoOrdinaryUserChild();

// Makes the child, once started, an ordinary user: as root it drops to OrdinaryUserId (user,
// group, no other groups) before it runs anything, so that the files' permission bits bind it as
// they bind a user, and starts in the folder of thisProgramForOrdinaryUser(), which it may enter;
// as anyone else it runs as this process does. A child that cannot drop its rights ends at once
// with status 126. Every folder the child is to reach must let the ordinary user through (a
// test's folder is 0700 by default); to run this test program, give it
// thisProgramForOrdinaryUser().
void runAsOrdinaryUser(QProcess& child);

// How a child ended that did not end as it should, for a failing test's message: that it never
// started and why, that it was still running when waited for, that it crashed, or its exit status;
// then what it wrote.
QString howTheChildEnded(QProcess& child);

} // namespace zemko::test

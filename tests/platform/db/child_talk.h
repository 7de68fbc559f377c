#pragma once

// How the read-only tests talk with the children they start (this test program run again, as the
// ordinary user or as another program on the file): one line to a thing, each way.

#include <QString>
#include <QStringList>

class QProcess;

namespace zemko::test {

// What a child says, one line to a thing, for the test that started it.
void say(const QString& what);

// Whether the test that started this child told it to go on (a line on its input); false once
// its input is closed.
bool toldToGoOn();

// This test program as the ordinary user, running the child test `filter` with the environment
// variable `variable` set to path, started; what it said once it said the line `ready`, or until
// it ended. An environment set on the child beforehand is kept. `command`, where the child runs
// under another program (strace): that program and its arguments, ending in
// thisProgramForOrdinaryUser().
QString startOrdinaryUser(QProcess& child, const QString& filter, const char* variable,
                          const QString& path, const QString& ready,
                          const QStringList& command = {});

// The notice of a read that another program's change of the file at path met.
QString changedWhileRead(const QString& path);

} // namespace zemko::test

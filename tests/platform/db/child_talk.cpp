/*
 * Helpers for tests that run a copy of the test program as a child process and talk with it line
 * by line: the child announces each state on standard output with say and waits on standard input
 * with toldToGoOn, while the parent starts it through startOrdinaryUser and reads until the
 * expected line arrives.
 */
#include "tests/platform/db/child_talk.h"

#include "tests/support/ordinary_user.h"

#include <QProcess>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace zemko::test {

void say(const QString& what) {
    std::printf("%s\n", what.toUtf8().constData());
    // Flushing at once lets a parent reading the pipe see the line without waiting for the buffer
    // to fill.
    std::fflush(stdout);
}

bool toldToGoOn() {
    char line[16];
    // Blocks until the parent writes a line or closes the pipe; end of input gives false.
    return std::fgets(line, sizeof line, stdin) != nullptr;
}

QString startOrdinaryUser(QProcess& child, const QString& filter, const char* variable,
                          const QString& path, const QString& ready, const QStringList& command) {
    // An environment already set on child is kept and only extended with the variable.
    QProcessEnvironment env = child.processEnvironment().isEmpty()
                                  ? QProcessEnvironment::systemEnvironment()
                                  : child.processEnvironment();
    env.insert(QString::fromLatin1(variable), path);
    child.setProcessEnvironment(env);
    const QStringList run = command.isEmpty() ? QStringList{thisProgramForOrdinaryUser()} : command;
    child.setProgram(run.first());
    // The filter is appended after the command's own arguments, so the child runs just the chosen
    // test.
    child.setArguments(run.mid(1) << u"--gtest_filter="_s + filter);
    runAsOrdinaryUser(child);
    child.start();
    QString said;
    // Stops once the ready line is complete, or after 30 seconds without output or when the child
    // ends; the caller gets all that was said either way.
    while (!said.contains(ready + u'\n') && child.waitForReadyRead(30000))
        said += QString::fromUtf8(child.readAllStandardOutput());
    return said;
}

QString changedWhileRead(const QString& path) {
    return path +
           u": このファイルを読んでいる間に、ほかのプログラムがこのファイルを書き換えていました。"
           u"もう一度検索してください。"_s;
}

} // namespace zemko::test

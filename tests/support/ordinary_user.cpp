#include "ordinary_user.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <grp.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace zemko::test {

namespace {

// The status a child ends with when it cannot drop its rights.
constexpr int NoDropStatus = 126;

QString thisProgram() {
    return QFileInfo(u"/proc/self/exe"_s).canonicalFilePath();
}

// The folder of the copy, and why it could not be made.
struct Copy {
    std::unique_ptr<QTemporaryDir> folder;
    QString program;
    QString failure;
};

const Copy& copyOfThisProgram() {
    static const Copy copy = [] {
        Copy made;
        made.folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + u"/zemko-child-XXXXXX"_s);
        if (!made.folder->isValid()) {
            made.failure = QDir::tempPath() + u": no folder for the ordinary user's program: "_s +
                           made.folder->errorString();
            return made;
        }
        const QString source = thisProgram();
        made.program = made.folder->filePath(QFileInfo(source).fileName());
        const QByteArray from = QFile::encodeName(source);
        const QByteArray to = QFile::encodeName(made.program);
        // A second name for the same file costs nothing; a copy where the two folders lie on
        // different disks.
        if (::link(from.constData(), to.constData()) != 0 && !QFile::copy(source, made.program)) {
            made.failure = made.program + u": cannot copy the test program there"_s;
            return made;
        }
        if (::chmod(QFile::encodeName(made.folder->path()).constData(), 0755) != 0 ||
            ::chmod(to.constData(), 0755) != 0)
            made.failure = made.program + u": cannot let every user run it"_s;
        return made;
    }();
    return copy;
}

} // namespace

bool passesPermissionBits() {
    return ::geteuid() == 0;
}

QString thisProgramForOrdinaryUser() {
    if (!passesPermissionBits())
        return thisProgram();
    return copyOfThisProgram().program;
}

QString whyNoOrdinaryUserChild() {
    if (!passesPermissionBits())
        return {};
    static const QString why = []() -> QString {
        if (!copyOfThisProgram().failure.isEmpty())
            return copyOfThisProgram().failure;
        // The copy run as the ordinary user, running none of its tests.
        QProcess child;
        child.setProgram(thisProgramForOrdinaryUser());
        child.setArguments({u"--gtest_filter=-*"_s});
        child.setProcessChannelMode(QProcess::MergedChannels);
        runAsOrdinaryUser(child);
        child.start();
        if (child.waitForFinished(60000) && child.exitStatus() == QProcess::NormalExit) {
            if (child.exitCode() == 0)
                return QString();
            if (child.exitCode() == NoDropStatus)
                return u"the system refuses to run a child as user "_s +
                       QString::number(OrdinaryUserId) + u" (setuid fails)"_s;
        }
        return u"the test program cannot run as user "_s + QString::number(OrdinaryUserId) +
               u": "_s + howTheChildEnded(child);
    }();
    return why;
}

void runAsOrdinaryUser(QProcess& child) {
    if (!passesPermissionBits())
        return;
    // The folder it starts in: the test's own may lie where the ordinary user may not go.
    if (const Copy& copy = copyOfThisProgram(); copy.failure.isEmpty())
        child.setWorkingDirectory(copy.folder->path());
    // Runs in the child between fork and exec: only calls safe there.
    child.setChildProcessModifier([] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(OrdinaryUserId) != 0 ||
            ::setuid(OrdinaryUserId) != 0)
            ::_exit(NoDropStatus);
    });
}

QString howTheChildEnded(QProcess& child) {
    QString ended;
    if (child.error() == QProcess::FailedToStart)
        ended = u"it did not start ("_s + child.program() + u": "_s + child.errorString() + u")"_s;
    else if (child.state() != QProcess::NotRunning)
        ended = u"it was still running"_s;
    else if (child.exitStatus() == QProcess::CrashExit)
        ended = u"it crashed ("_s + child.errorString() + u")"_s;
    else if (child.exitCode() == NoDropStatus)
        ended = u"it could not become user "_s + QString::number(OrdinaryUserId);
    else
        ended = u"it ended with status "_s + QString::number(child.exitCode());
    const QByteArray wrote = child.readAllStandardOutput() + child.readAllStandardError();
    if (!wrote.isEmpty())
        ended += u"; it wrote:\n"_s + QString::fromLocal8Bit(wrote);
    return ended;
}

} // namespace zemko::test

/*
 * Starts the program in a separate process as an ordinary user and reports back what it showed.
 * startAsOrdinaryUser runs this test binary again, filtered to the child test, and passes the
 * program folder through an environment variable. The child runs RunMainMenu with a recording
 * presenter, closes the main menu as soon as it appears, and prints one marked JSON line. The
 * parent parses that line into a StartSeen and keeps all the output for failure messages.
 */
#include "tests/shell/ordinary_user_start.h"

#include "platform/ui/message_presenter.h"
#include "platform/ui/screen_registry.h"
#include "shell/frm_title.h"
#include "shell/program.h"
#include "tests/support/ordinary_user.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace zemko::test {

namespace {

// Set only in the child's environment; when it is absent the child test skips, so an ordinary test
// run never starts the program.
constexpr char FolderVariable[] = "ZEMKO_ORDINARY_USER_START";
// Prefix of the single result line the parent looks for among everything gtest writes to stdout.
constexpr char ResultMarker[] = "ordinary-user-start: ";

} // namespace

// The ordinary user's start of startAsOrdinaryUser: runs only in the child it starts.
TEST(OrdinaryUserStartChild, RunsTheProgramAndSaysWhatItShowed) {
    const QByteArray folder = qgetenv(FolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "run only as the child of startAsOrdinaryUser";
    zemko::ui::ScreenRegistry::clear();
    zemko::ui::ScriptedPresenter presenter;
    zemko::ui::ScopedPresenter scope{presenter};
    bool menuShown = false;
    // Once the event loop runs, the start has gone on: the menu is closed again at once.
    QTimer look;
    look.setSingleShot(true);
    QObject::connect(&look, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QString::fromUtf16(zemko::shell::FrmTitle::Name) &&
                w->isVisible()) {
                menuShown = true;
                if (auto* close = w->findChild<QToolButton*>(u"cmd閉じる"_s)) {
                    close->click();
                    return;
                }
                // A menu without its close button: end the run, which the test then reports.
                QCoreApplication::exit(3);
                return;
            }
        }
        // No visible top-level widget had the menu's name when the loop first ran, so the loop is
        // ended with 2.
        QCoreApplication::exit(2);
    });
    // A single shot with zero delay fires on the first pass of whatever event loop RunMainMenu
    // runs, which is when the start has got as far as showing its windows.
    look.start(0);

    const int status = zemko::shell::RunMainMenu(QString::fromLocal8Bit(folder));

    QJsonArray boxes;
    for (const zemko::ui::MessageBox& box : presenter.boxes())
        boxes.append(QJsonObject{{u"title"_s, box.title}, {u"text"_s, box.text}});
    const QJsonObject seen{{u"status"_s, status}, {u"menu"_s, menuShown}, {u"boxes"_s, boxes}};
    std::printf("%s%s\n", ResultMarker,
                QJsonDocument(seen).toJson(QJsonDocument::Compact).constData());
    // Flushed so the line is in the pipe before the child exits; the parent only reads after the
    // child has finished.
    std::fflush(stdout);
}

StartSeen startAsOrdinaryUser(const QString& programFolder) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(FolderVariable), programFolder);
    // offscreen lets the child create its widgets without any display being available to the
    // ordinary user.
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    child.setProcessEnvironment(env);
    runAsOrdinaryUser(child);
    child.start(thisProgramForOrdinaryUser(), {u"--gtest_filter=OrdinaryUserStartChild.*"_s});
    StartSeen seen;
    // A child still running after 60 seconds is killed, and the wait is repeated so its output is
    // read only once it has ended.
    if (!child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished();
    }
    const QByteArray output = child.readAllStandardOutput();
    // stderr is appended after stdout so output keeps both for a failure message, but only stdout
    // is searched for the result line.
    seen.output = QString::fromUtf8(output + child.readAllStandardError());
    if (child.error() == QProcess::FailedToStart || child.exitStatus() != QProcess::NormalExit ||
        child.exitCode() != 0)
        seen.output = howTheChildEnded(child) + u"\n"_s + seen.output;
    for (const QByteArray& line : output.split('\n')) {
        if (!line.startsWith(ResultMarker))
            continue;
        const QJsonObject result =
            QJsonDocument::fromJson(line.mid(qsizetype(std::strlen(ResultMarker)))).object();
        // ran is true only when a result line was found and the child also exited normally with
        // code 0; a child that printed its line and then crashed still fills the other fields but
        // reports ran false.
        seen.ran = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
        // Falls back to -1 when the JSON has no number under status.
        seen.status = result[u"status"_s].toInt(-1);
        seen.menuShown = result[u"menu"_s].toBool();
        for (const QJsonValue& box : result[u"boxes"_s].toArray()) {
            seen.boxTitles << box[u"title"_s].toString();
            seen.boxes << box[u"text"_s].toString();
        }
    }
    return seen;
}

} // namespace zemko::test

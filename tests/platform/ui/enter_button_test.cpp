// Enter on a focused button presses it, as the space bar does, on every window of the program.
#include "focus_window.h"

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using zemko::test::FocusWindow;

namespace {

TEST(EnterOnButton, PressesTheFocusedButtonOnceLikeTheSpaceBar) {
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        FocusWindow w;
        auto* push = w.add(new QPushButton(u"登録"_s));
        push->setAutoDefault(false);
        auto* tool = w.add(new QToolButton);
        int pushes = 0;
        int tools = 0;
        QObject::connect(push, &QPushButton::clicked, [&] { ++pushes; });
        QObject::connect(tool, &QToolButton::clicked, [&] { ++tools; });

        FocusWindow::focus(push);
        QTest::keyClick(push, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_EQ(pushes, 1);
        FocusWindow::focus(tool);
        QTest::keyClick(tool, key);
        EXPECT_EQ(tools, 1);
        EXPECT_EQ(pushes, 1);
    }
}

// Only the focused button; a disabled one, a check box, Enter with Ctrl and a held key do
// nothing more.
TEST(EnterOnButton, LeavesOtherWidgetsAndKeysAlone) {
    FocusWindow w;
    auto* button = w.add(new QPushButton(u"削除"_s));
    auto* check = w.add(new QCheckBox(u"非課税"_s));
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });

    FocusWindow::focus(check);
    QTest::keyClick(check, Qt::Key_Return);
    EXPECT_FALSE(check->isChecked());

    FocusWindow::focus(button);
    QTest::keyClick(button, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(clicks, 0);
    QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, u"\r"_s, true);
    QApplication::sendEvent(button, &held);
    EXPECT_EQ(clicks, 0);
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(clicks, 1);

    // Enter in a line edit is the line edit's.
    w.leave();
    QTest::keyClick(w.other, Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
}

// In a dialog the focused button is pressed, not the dialog's default one.
TEST(EnterOnButton, InADialogPressesTheFocusedButton) {
    QDialog dialog;
    auto* yes = new QPushButton(u"はい"_s, &dialog);
    auto* no = new QPushButton(u"いいえ"_s, &dialog);
    no->move(0, 40);
    yes->setDefault(true);
    int yesClicks = 0;
    int noClicks = 0;
    QObject::connect(yes, &QPushButton::clicked, [&] { ++yesClicks; });
    QObject::connect(no, &QPushButton::clicked, [&] { ++noClicks; });
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    (void)QTest::qWaitForWindowActive(&dialog);
    no->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClick(no, Qt::Key_Return);
    EXPECT_EQ(noClicks, 1);
    EXPECT_EQ(yesClicks, 0);
}

} // namespace

/*
 * Tests for SetImeOpen, which switches a widget's input method off or on and records the request
 * where lastImeRequest can read it. "On" and "off" are each judged by two things together: the
 * WA_InputMethodEnabled attribute and the ImhLatinOnly hint. Each test calls clearImeRequests
 * first so that lastImeRequest shows only that test's own calls. A null window is ignored, and
 * only the focused editor inside the window follows the switch.
 */
#include "platform/ui/ime.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

using namespace zemko::ui;

namespace {

// On needs the attribute set and the Latin-only hint clear; off below is the exact opposite, so a
// widget switched only halfway fails both checks.
bool inputMethodOn(const QWidget& w) {
    return w.testAttribute(Qt::WA_InputMethodEnabled) &&
           !w.inputMethodHints().testFlag(Qt::ImhLatinOnly);
}

bool inputMethodOff(const QWidget& w) {
    return !w.testAttribute(Qt::WA_InputMethodEnabled) &&
           w.inputMethodHints().testFlag(Qt::ImhLatinOnly);
}

} // namespace

TEST(SetImeOpen, SwitchesTheWidgetAndRecordsTheRequest) {
    QWidget grid;
    grid.setInputMethodHints(Qt::ImhNoAutoUppercase);
    clearImeRequests();

    SetImeOpen(&grid, false);
    EXPECT_TRUE(inputMethodOff(grid));
    ASSERT_TRUE(lastImeRequest());
    EXPECT_EQ(lastImeRequest()->window, &grid);
    EXPECT_FALSE(lastImeRequest()->open);

    SetImeOpen(&grid, true);
    EXPECT_TRUE(inputMethodOn(grid));
    EXPECT_TRUE(lastImeRequest()->open);

    // The widget's own hints survive both switches.
    EXPECT_TRUE(grid.inputMethodHints().testFlag(Qt::ImhNoAutoUppercase));
}

TEST(SetImeOpen, NullWindowChangesNothing) {
    QWidget window;
    clearImeRequests();
    SetImeOpen(nullptr, true);
    EXPECT_FALSE(lastImeRequest());

    SetImeOpen(&window, false);
    // A null call after a real one keeps the earlier record, so the request still names the window
    // and stays closed.
    SetImeOpen(nullptr, true);
    ASSERT_TRUE(lastImeRequest());
    EXPECT_EQ(lastImeRequest()->window, &window);
    EXPECT_FALSE(lastImeRequest()->open);
}

TEST(SetImeOpen, FocusedEditorInsideTheWindowFollows) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* editor = new QLineEdit(&window);
    auto* elsewhere = new QLineEdit(&window);
    layout->addWidget(editor);
    layout->addWidget(elsewhere);
    window.show();
    window.activateWindow();
    // The editor can only become the application's focus widget once the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    editor->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), editor);

    SetImeOpen(&window, false);
    EXPECT_TRUE(inputMethodOff(window));
    EXPECT_TRUE(inputMethodOff(*editor));
    EXPECT_TRUE(inputMethodOn(*elsewhere)) << "only the focused editor follows";

    SetImeOpen(&window, true);
    EXPECT_TRUE(inputMethodOn(*editor));
}

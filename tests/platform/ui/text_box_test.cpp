#include "platform/ui/text_box.h"

#include "focus_window.h"

#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using zemko::test::FocusWindow;
using zemko::ui::TextBox;

// Typing and pasting stop at the byte limit without splitting a double-byte character, in both
// the one-line and the multi-line editor.
TEST(TextBox, UserInputIsCutAtTheByteLimit) {
    struct Case {
        const char16_t* before;
        const char16_t* typed;
        bool paste;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"", u"abcdefg", false, u"abcdef"},  {u"", u"ｱｲｳｴｵｶｷ", false, u"ｱｲｳｴｵｶ"},
        {u"abcde", u"あ", false, u"abcde"}, // one byte left: the double-byte character is refused
        {u"abcd", u"あい", false, u"abcdあ"}, {u"", u"abcdeあ", true, u"abcde"},
        {u"ab", u"①②③", true, u"ab①②"},
    };
    for (bool multiLine : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(QString::fromUtf16(c.typed).toStdString() + (multiLine ? " multi" : ""));
            FocusWindow w;
            auto* box = w.add(new TextBox);
            box->setMultiLine(multiLine);
            box->setMaxBytes(6);
            box->setText(QString::fromUtf16(c.before));
            FocusWindow::focus(box);
            if (multiLine)
                box->plainTextEdit()->moveCursor(QTextCursor::End);
            else
                box->lineEdit()->end(false);
            if (c.paste) {
                QApplication::clipboard()->setText(QString::fromUtf16(c.typed));
                QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            } else {
                zemko::test::typeText(box, QString::fromUtf16(c.typed));
            }
            EXPECT_EQ(box->text(), QString::fromUtf16(c.expected));
        }
    }
}

// Typing in the middle refuses the new character, not the end of the existing text.
TEST(TextBox, InsertInTheMiddleKeepsTheRest) {
    FocusWindow w;
    auto* box = w.add(new TextBox);
    box->setMaxBytes(4);
    box->setText(u"abcd"_qs);
    FocusWindow::focus(box);
    box->lineEdit()->setCursorPosition(2);
    zemko::test::typeText(box, u"x"_qs);
    EXPECT_EQ(box->text(), u"abcd"_qs);
    QTest::keyClick(box, Qt::Key_Backspace);
    zemko::test::typeText(box, u"xy"_qs);
    EXPECT_EQ(box->text(), u"axcd"_qs);
}

TEST(TextBox, ProgramTextIsKeptWhole) {
    TextBox box;
    box.setMaxBytes(4);
    box.setText(u"あいうえお"_qs);
    EXPECT_EQ(box.text(), u"あいうえお"_qs);
}

TEST(TextBox, MultiLineAndReadOnlySwitchesKeepTheText) {
    FocusWindow w;
    auto* box = w.add(new TextBox);
    box->setText(u"一行目"_qs);
    box->setReadOnly(true);
    box->setMultiLine(true);
    ASSERT_NE(box->plainTextEdit(), nullptr);
    EXPECT_EQ(box->lineEdit(), nullptr);
    EXPECT_EQ(box->text(), u"一行目"_qs);
    EXPECT_TRUE(box->plainTextEdit()->isReadOnly());
    FocusWindow::focus(box);
    zemko::test::typeText(box, u"x"_qs);
    EXPECT_EQ(box->text(), u"一行目"_qs);

    box->setReadOnly(false);
    box->plainTextEdit()->moveCursor(QTextCursor::End);
    QTest::keyClick(box, Qt::Key_Return);
    zemko::test::typeText(box, u"2"_qs);
    EXPECT_EQ(box->text(), u"一行目\n2"_qs);
    box->setMultiLine(false);
    EXPECT_NE(box->lineEdit(), nullptr);
    EXPECT_FALSE(box->lineEdit()->isReadOnly());
}

// Tab and Shift+Tab leave the multi-line box for the next and the previous control; no tab
// character is typed.
TEST(TextBox, TabInTheMultiLineBoxMovesTheFocusOn) {
    FocusWindow w;
    auto* box = w.add(new TextBox);
    box->setMultiLine(true);
    box->setText(u"メモ"_s);
    for (const Qt::KeyboardModifiers mods : {Qt::NoModifier, Qt::ShiftModifier}) {
        FocusWindow::focus(box);
        ASSERT_TRUE(box->plainTextEdit()->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, mods);
        EXPECT_EQ(QApplication::focusWidget(), w.other);
        EXPECT_EQ(box->text(), u"メモ"_s);
    }
}

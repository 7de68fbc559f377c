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
    box->setText(u"abcd"_s);
    FocusWindow::focus(box);
    box->lineEdit()->setCursorPosition(2);
    zemko::test::typeText(box, u"x"_s);
    EXPECT_EQ(box->text(), u"abcd"_s);
    QTest::keyClick(box, Qt::Key_Backspace);
    zemko::test::typeText(box, u"xy"_s);
    EXPECT_EQ(box->text(), u"axcd"_s);
}

TEST(TextBox, ProgramTextIsKeptWhole) {
    TextBox box;
    box.setMaxBytes(4);
    box.setText(u"あいうえお"_s);
    EXPECT_EQ(box.text(), u"あいうえお"_s);
}

TEST(TextBox, MultiLineAndReadOnlySwitchesKeepTheText) {
    FocusWindow w;
    auto* box = w.add(new TextBox);
    box->setText(u"一行目"_s);
    box->setReadOnly(true);
    box->setMultiLine(true);
    ASSERT_NE(box->plainTextEdit(), nullptr);
    EXPECT_EQ(box->lineEdit(), nullptr);
    EXPECT_EQ(box->text(), u"一行目"_s);
    EXPECT_TRUE(box->plainTextEdit()->isReadOnly());
    FocusWindow::focus(box);
    zemko::test::typeText(box, u"x"_s);
    EXPECT_EQ(box->text(), u"一行目"_s);

    box->setReadOnly(false);
    box->plainTextEdit()->moveCursor(QTextCursor::End);
    QTest::keyClick(box, Qt::Key_Return);
    zemko::test::typeText(box, u"2"_s);
    EXPECT_EQ(box->text(), u"一行目\n2"_s);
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

// A box destroyed while its editor has the focus: QWidget's destructor takes the focus away, and
// the editor tells of the finished edit. Nothing of it reaches the box, half destroyed by then,
// nor whoever listens to the box; with assertions on, Qt stops at a signal of a destroyed box.
TEST(TextBox, SignalsNothingOnceItsDestructionHasBegun) {
    for (const bool multiLine : {false, true}) {
        SCOPED_TRACE(multiLine ? "several lines" : "one line");
        zemko::test::FocusWindow window;
        auto* box = window.add(new zemko::ui::TextBox);
        box->setMultiLine(multiLine);
        zemko::test::FocusWindow::focus(box);
        zemko::test::typeText(box->editor(), u"abc"_s);
        ASSERT_TRUE(box->editor()->hasFocus());
        int heard = 0;
        for (const auto signal :
             {&zemko::ui::TextBox::editingFinished, &zemko::ui::TextBox::textChanged,
              &zemko::ui::TextBox::textEdited})
            QObject::connect(box, signal, &window, [&heard] { ++heard; });
        delete box;
        QApplication::processEvents();
        EXPECT_EQ(heard, 0);
        EXPECT_TRUE(window.isVisible());
    }
}

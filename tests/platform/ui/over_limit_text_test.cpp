// A stored text longer than its box's byte limit stays whole whatever the user types, composes or
// pastes into it: in the one-line and the multi-line text box and in the combo box. The grid's
// cell editors are tested with the grid (tests/platform/grid).
#include "platform/ui/combo_box.h"
#include "platform/ui/text_box.h"
#include "platform/ui/typed_text_validator.h"
#include "tests/support/over_limit_text.h"

#include "focus_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using zemko::test::FocusWindow;
using zemko::test::Input;

namespace {

// A box of each kind with the limit and a stored text, and the editor the user types into.
struct Box {
    const char* kind;
    std::function<QWidget*(FocusWindow&, const QString& stored)> make;
    std::function<QWidget*(QWidget*)> editor;
    std::function<QString(QWidget*)> text;
    std::function<void(QWidget*, int from, int to)> select;
};

void selectInLine(QLineEdit* line, int from, int to) {
    line->setCursorPosition(from);
    if (to > from)
        line->setSelection(from, to - from);
}

const Box boxes[] = {
    {"one-line text box",
     [](FocusWindow& f, const QString& stored) {
         auto* b = f.add(new zemko::ui::TextBox);
         b->setMaxBytes(zemko::test::OverLimitBytes);
         b->setText(stored);
         return static_cast<QWidget*>(b);
     },
     [](QWidget* w) { return static_cast<zemko::ui::TextBox*>(w)->editor(); },
     [](QWidget* w) { return static_cast<zemko::ui::TextBox*>(w)->text(); },
     [](QWidget* w, int from, int to) {
         selectInLine(static_cast<zemko::ui::TextBox*>(w)->lineEdit(), from, to);
     }},
    {"combo box",
     [](FocusWindow& f, const QString& stored) {
         auto* b = f.add(new zemko::ui::ComboBox);
         b->addItem(u"御中"_s);
         zemko::ui::setByteLimit(b->lineEdit(), zemko::test::OverLimitBytes);
         b->setText(stored);
         return static_cast<QWidget*>(b);
     },
     [](QWidget* w) { return static_cast<QComboBox*>(w)->lineEdit(); },
     [](QWidget* w) { return static_cast<QComboBox*>(w)->currentText(); },
     [](QWidget* w, int from, int to) {
         selectInLine(static_cast<QComboBox*>(w)->lineEdit(), from, to);
     }},
    {"multi-line text box",
     [](FocusWindow& f, const QString& stored) {
         auto* b = f.add(new zemko::ui::TextBox);
         b->setMultiLine(true);
         b->setMaxBytes(zemko::test::OverLimitBytes);
         b->setText(stored);
         return static_cast<QWidget*>(b);
     },
     [](QWidget* w) { return static_cast<zemko::ui::TextBox*>(w)->editor(); },
     [](QWidget* w) { return static_cast<zemko::ui::TextBox*>(w)->text(); },
     [](QWidget* w, int from, int to) {
         QPlainTextEdit* edit = static_cast<zemko::ui::TextBox*>(w)->plainTextEdit();
         QTextCursor c = edit->textCursor();
         c.setPosition(from);
         c.setPosition(to, QTextCursor::KeepAnchor);
         edit->setTextCursor(c);
     }},
};

} // namespace

TEST(OverLimitText, OnlyWhatIsPutInIsCut) {
    for (const Box& b : boxes) {
        for (const auto& c : zemko::test::overLimitCases) {
            for (const Input how : {Input::Typed, Input::Composed, Input::Pasted}) {
                SCOPED_TRACE(std::string(b.kind) + " / " + zemko::test::inputName(how) + " \"" +
                             c.put.toStdString() + "\" at " + std::to_string(c.from) + "-" +
                             std::to_string(c.to) + " of " + c.stored.toStdString());
                FocusWindow w;
                QWidget* box = b.make(w, c.stored);
                FocusWindow::focus(box);
                b.select(box, c.from, c.to);
                zemko::test::put(b.editor(box), how, c.put);
                EXPECT_EQ(b.text(box), c.kept);
            }
        }
    }
}

// The stored text stays until the user deletes from it; once it is under the limit, typing goes
// in again up to the limit.
TEST(OverLimitText, TheUserDeletesAndTypesAgain) {
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.kind);
        FocusWindow w;
        QWidget* box = b.make(w, u"ABCDEFGHIJKLMN"_s);
        FocusWindow::focus(box);
        QWidget* editor = b.editor(box);
        b.select(box, 14, 14);
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(editor, Qt::Key_Backspace);
        EXPECT_EQ(b.text(box), u"ABCDEFGHI"_s);
        b.select(box, 4, 4);
        zemko::test::put(editor, Input::Typed, u"xy"_s);
        EXPECT_EQ(b.text(box), u"ABCDxEFGHI"_s);
    }
}

// A combo box's items are stored texts: picked from the list, each is shown whole, also one over
// the box's limit or with a character the user could not type, and without a notice.
TEST(OverLimitText, AComboBoxShowsAPickedItemWhole) {
    FocusWindow w;
    auto* combo = w.add(new zemko::ui::ComboBox);
    zemko::ui::setByteLimit(combo->lineEdit(), zemko::test::OverLimitBytes);
    const QString items[] = {u"御中"_s, u"ABCDEFGHIJKLMN"_s, u"旧"_s + QChar(u'\0') + u"データ"_s};
    for (const QString& item : items)
        combo->addItem(item);
    combo->setText(items[0]);
    FocusWindow::focus(combo);
    for (const QString& item : {items[1], items[2]}) {
        QTest::keyClick(combo->lineEdit(), Qt::Key_Down);
        EXPECT_EQ(combo->text(), item);
    }
    auto* notice = w.findChild<QLabel*>(u"InputNotice"_s);
    EXPECT_FALSE(notice && notice->isVisible());
}

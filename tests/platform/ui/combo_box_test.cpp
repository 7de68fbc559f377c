/*
 * Tests the combo box inside a FocusWindow, so that real focus and key events reach it. Text set
 * by the program, or typed and confirmed with Return, never raises picked, while Down from the
 * keyboard does. The keyDown and keyPress handlers can discard each key, whether it is sent to the
 * combo box or to its line editor. Typing can be switched off while picking still works.
 */
#include "platform/ui/combo_box.h"

#include "focus_window.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using zemko::test::FocusWindow;
using zemko::ui::ComboBox;
using zemko::ui::KeyDownArgs;
using zemko::ui::KeyPressArgs;

namespace {

// Item order fixes the indices the tests check: 単位 0, 商品区分 1, 備考 2, 敬称 3.
ComboBox* kinds(FocusWindow& w) {
    auto* combo = w.add(new ComboBox);
    for (const QString& s : {u"単位"_s, u"商品区分"_s, u"備考"_s, u"敬称"_s})
        combo->addItem(s);
    return combo;
}

} // namespace

TEST(ComboBox, TextAddClearAndNoPickOnProgramSet) {
    FocusWindow w;
    ComboBox* combo = kinds(w);
    int picks = 0;
    QObject::connect(combo, &ComboBox::picked, [&] { ++picks; });
    combo->setText(u"備考"_s);
    EXPECT_EQ(combo->text(), u"備考"_s);
    EXPECT_EQ(combo->currentIndex(), 2);
    combo->setText(u"ふりがな"_s); // not an item
    EXPECT_EQ(combo->text(), u"ふりがな"_s);
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(picks, 0);

    combo->clear();
    EXPECT_EQ(combo->count(), 0);
    EXPECT_EQ(combo->text(), QString());
}

TEST(ComboBox, PickedWhenTheUserChooses) {
    FocusWindow w;
    ComboBox* combo = kinds(w);
    combo->setText(u"単位"_s);
    QList<QString> picked;
    QObject::connect(combo, &ComboBox::picked, [&](int) { picked.append(combo->text()); });
    FocusWindow::focus(combo);
    // Down moves from index 0 to index 1, so picked fires once and the handler reads 商品区分 as the
    // text.
    QTest::keyClick(combo->lineEdit(), Qt::Key_Down);
    EXPECT_EQ(picked, QList<QString>{u"商品区分"_s});

    // Typing an item's name is no choice.
    combo->lineEdit()->selectAll();
    // Typing 備考, pressing Return and leaving the box must not add to picked; the list stays at its
    // single entry.
    zemko::test::typeText(combo->lineEdit(), u"備考"_s);
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    w.leave();
    EXPECT_EQ(picked.size(), 1);
}

TEST(ComboBox, HandlersDiscardKeys) {
    // A user's keys reach the combo box, which has the focus; keys may also reach its editor
    // directly. Both ways raise the events once.
    for (const bool toEditor : {false, true}) {
        SCOPED_TRACE(toEditor ? "keys to the editor" : "keys to the combo box");
        FocusWindow w;
        ComboBox* combo = kinds(w);
        combo->setText(QString());
        QList<int> downs;
        QList<QString> presses;
        QObject::connect(combo, &ComboBox::keyDown, [&](KeyDownArgs& k) {
            downs.append(k.key);
            // Only Down is discarded on keyDown, so the letters still go on to keyPress.
            k.discard = k.key == Qt::Key_Down;
        });
        QObject::connect(combo, &ComboBox::keyPress, [&](KeyPressArgs& k) {
            presses.append(k.text);
            // Every press except "b" is discarded, so "b" is the only character that reaches the
            // text.
            k.discard = k.text != u"b"_s;
        });
        FocusWindow::focus(combo);
        QWidget* target = toEditor ? static_cast<QWidget*>(combo->lineEdit()) : combo;
        zemko::test::typeText(target, u"abc"_s);
        EXPECT_EQ(combo->text(), u"b"_s);
        QTest::keyClick(target, Qt::Key_Down);
        // The discarded Down leaves the index at -1, because "b" matches no item.
        EXPECT_EQ(combo->currentIndex(), -1);
        // keyDown sees every key, including discarded ones; keyPress below has no entry for Down,
        // since Down carries no text.
        EXPECT_EQ(downs, (QList<int>{Qt::Key_A, Qt::Key_B, Qt::Key_C, Qt::Key_Down}));
        EXPECT_EQ(presses, (QList<QString>{u"a"_s, u"b"_s, u"c"_s}));
    }
}

TEST(ComboBox, TypingIgnoredChangesNothingButPickingStillWorks) {
    FocusWindow w;
    ComboBox* combo = kinds(w);
    // With typing ignored, letters, Backspace and Delete leave the text as set.
    combo->setTypingIgnored(true);
    combo->setText(u"単位"_s);
    FocusWindow::focus(combo);
    zemko::test::typeText(combo->lineEdit(), u"x備"_s);
    QTest::keyClick(combo->lineEdit(), Qt::Key_Backspace);
    QTest::keyClick(combo->lineEdit(), Qt::Key_Delete);
    EXPECT_EQ(combo->text(), u"単位"_s);

    // In the open list a typed letter does not jump to an item.
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    const QModelIndex before = view->currentIndex();
    zemko::test::typeText(view, u"敬"_s);
    EXPECT_EQ(view->currentIndex(), before);
    combo->hidePopup();

    // Down still picks the next item after 単位, even though typing is ignored.
    QTest::keyClick(combo->lineEdit(), Qt::Key_Down);
    EXPECT_EQ(combo->text(), u"商品区分"_s);
}

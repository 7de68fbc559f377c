// The order screen under the user's hands: pasting, ticking, Tab, and an edit that ends by a
// click elsewhere.
#include "tests/support/qt_warnings.h"
#include "tests/support/user_input.h"
#include "zemko_fixture.h"

#include <QClipboard>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTabWidget>

using namespace Qt::Literals::StringLiterals;
using namespace zemko::test;
using zemko::Value;

namespace {

QTableView* mainView(QWidget* grid) {
    return grid->findChild<QTableView*>(QString(), Qt::FindDirectChildrenOnly);
}

QPoint cellCentre(QWidget* grid, int row, int column) {
    QTableView* view = mainView(grid);
    const QModelIndex index = view->model()->index(row, column);
    view->scrollTo(index);
    return view->visualRect(index).center();
}

void clickCell(QWidget* grid, int row, int column) {
    QTest::mouseClick(mainView(grid)->viewport(), Qt::LeftButton, {},
                      cellCentre(grid, row, column));
    QApplication::processEvents();
}

void doubleClickCell(QWidget* grid, int row, int column) {
    // As a real double click arrives: press, release, press, double click, release.
    QWidget* viewport = mainView(grid)->viewport();
    const QPoint at = cellCentre(grid, row, column);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
    QTest::mousePress(viewport, Qt::LeftButton, {}, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    QApplication::processEvents();
}

} // namespace

// A click on a 数量 cell, 5, a click on 件名: the value is saved and Qt has nothing to say.
TEST_F(OrderScreen, AnEditEndedByAClickElsewhereClosesItsEditorOnceAndQuietly) {
    open();
    QtWarnings warnings;
    clickCell(lines(), 0, col(明細列::数量));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_5);
    auto* subject = child<zemko::ui::TextBox>(u"txt件名");
    QTest::mouseClick(subject->editor(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(line(1, u"数量"), Value(5.0));
    EXPECT_TRUE(subject->editor()->hasFocus());
    EXPECT_TRUE(warnings.seen().isEmpty()) << warnings.report();
}

// Ctrl+Tab from a cell being edited in the line grid takes the entry and goes on to メモ, with
// the slip page still in front; Ctrl+Shift+Tab goes back to the button before the grid.
TEST_F(OrderScreen, CtrlTabLeavesTheLineGridFromAnOpenEditor) {
    open();
    clickCell(lines(), 0, col(明細列::数量));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_5);
    ASSERT_NE(QApplication::focusWidget(), mainView(lines())); // the cell editor
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(line(1, u"数量"), Value(5.0));
    EXPECT_TRUE(child<zemko::ui::TextBox>(u"txtメモ")->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(child<QTabWidget>(u"SSTab1")->currentIndex(), 0);

    clickCell(lines(), 2, col(明細列::単価));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                    Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), child<QWidget>(u"cmd小計"));
    EXPECT_EQ(child<QTabWidget>(u"SSTab1")->currentIndex(), 0);
}

// Ctrl+V in メモ and 仕入先情報 with nothing on the clipboard: the program goes on, the text stays.
TEST_F(OrderScreen, PastingNothingIntoTheMultiLineBoxesChangesNothing) {
    open();
    for (const char16_t* name : {u"txtメモ", u"txt仕入先情報"}) {
        auto* box = child<zemko::ui::TextBox>(name);
        box->setText(u"納期厳守"_s);
        focus(box);
        box->plainTextEdit()->selectAll();
        QApplication::clipboard()->setMimeData(new QMimeData); // X11 with no clipboard owner
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box->text(), u"納期厳守"_s);

        // Tab goes on to the next control instead of typing a tab.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_FALSE(box->isAncestorOf(QApplication::focusWidget()));
        EXPECT_EQ(box->text(), u"納期厳守"_s);
    }
}

// 60 bytes of Japanese pasted into 品名 keep their first 50 bytes, as typed text does.
TEST_F(OrderScreen, AProductNamePastedLongIsCutLikeATypedOne) {
    open();
    focus(lines());
    lines()->setCurrentCell(0, col(明細列::品名));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QApplication::clipboard()->setText(QString(30, QChar(u'部')));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    EXPECT_EQ(line(1, u"品名"), Value(QString(25, QChar(u'部'))));
}

// A product name stored longer than 50 bytes (converted from the older version's database, where
// 50 characters fitted) stays whole when the user types, composes or pastes into its middle: the
// cell takes nothing, and the slip is stored with the whole name.
TEST_F(OrderScreen, TypingIntoAProductNameStoredLongKeepsItWhole) {
    const QString stored = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwx"_s;
    storeSlip(7, u"山田商店"_s, today(), {{stored, 1, 10, 10}});
    open();
    load(7);
    ASSERT_EQ(line(1, u"品名"), Value(stored));
    for (const Input how : {Input::Typed, Input::Composed, Input::Pasted}) {
        SCOPED_TRACE(inputName(how));
        focus(lines());
        lines()->setCurrentCell(0, col(明細列::品名));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget());
        ASSERT_NE(combo, nullptr);
        combo->lineEdit()->setCursorPosition(8);
        put(combo->lineEdit(), how, u"xyz"_s);
        EXPECT_EQ(combo->currentText(), stored);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
        EXPECT_EQ(line(1, u"品名"), Value(stored));
    }
    presenter.answer(zemko::ui::MessageAnswer::Yes);
    click(u"cmd登録");
    EXPECT_EQ(data(u"SELECT 品名 FROM 発注書 WHERE 伝票番号 = 7"_s), Value(stored));
}

// 済 of the line grid: one click or Space, one toggle.
TEST_F(OrderScreen, TheDoneTickOfALineTogglesOncePerClickOrSpace) {
    open();
    clickCell(lines(), 2, col(明細列::済));
    EXPECT_EQ(lines()->value(2, col(明細列::済)), Value(true));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(lines()->value(2, col(明細列::済)), Value(false));
    clickCell(lines(), 2, col(明細列::済));
    leave();
    EXPECT_EQ(line(3, u"済"), Value(true));
}

class HistoryTicks : public OrderScreen {
protected:
    void SetUp() override {
        OrderScreen::SetUp();
        storeSlip(1, u"山田商店"_s, QDate(2006, 7, 1), {{u"ボルト"_s, 1, 10, 10}});
        storeSlip(2, u"鈴木商会"_s, QDate(2006, 7, 10), {{u"ナット"_s, 1, 10, 10}});
        open();
        child<QTabWidget>(u"SSTab1")->setCurrentIndex(1);
        click(u"cmd読込");
        ASSERT_EQ(history()->rowCount(), 2);
    }
};

// The history's tick: a single click only moves the current cell, a double click toggles it
// exactly once.
TEST_F(HistoryTicks, ASingleClickMovesADoubleClickTogglesOnce) {
    clickCell(history(), 1, 0);
    EXPECT_EQ(history()->currentRow(), 1);
    EXPECT_EQ(history()->currentColumn(), col(履歴列::チェック));
    EXPECT_EQ(history()->value(1, col(履歴列::チェック)), Value(false));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(history()->value(1, col(履歴列::チェック)), Value(false));

    doubleClickCell(history(), 0, 0);
    EXPECT_EQ(history()->value(0, col(履歴列::チェック)), Value(true));
    EXPECT_EQ(history()->value(1, col(履歴列::チェック)), Value(false));
    doubleClickCell(history(), 0, 0);
    EXPECT_EQ(history()->value(0, col(履歴列::チェック)), Value(false));
}

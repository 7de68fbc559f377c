#include "platform/db/database.h"
#include "platform/ui/grid/array_grid.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/grid/grid_actions.h"
#include "platform/ui/grid/grid_drop_down.h"
#include "platform/ui/message_presenter.h"
#include "tests/support/over_limit_text.h"
#include "tests/support/qt_warnings.h"
#include "tests/support/temp_dir.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace zemko;
using namespace zemko::ui;

namespace {

// Columns of the line table, by position.
enum Col { No, Name, Qty, Unit, Price, Done };

// A shown, active window holding a grid over a small line table, with a line edit outside the
// grid to move the focus to.
class GridFixture : public ::testing::Test {
protected:
    void SetUp() override {
        database = db::Database::create(dir.file(u"work.db"_s));
        database.executeScript(
            u"CREATE TABLE w (行番号 INTEGER, 品名 TEXT, 数量 DOUBLE, 単位 TEXT, 単価 CURRENCY, "
            "済 BOOLEAN NOT NULL DEFAULT 0);"
            "CREATE TABLE wUnit (sname TEXT);"
            "INSERT INTO wUnit VALUES ('個'), ('箱'), ('本');"_s);
        for (int n = 1; n <= rows; ++n)
            database.insertRow(u"w"_s, {{u"行番号"_s, n}});

        units.setSource(database, u"wUnit"_s);
        units.refresh();

        window.resize(640, 400);
        auto* layout = new QVBoxLayout(&window);
        grid = new DataGrid(&window);
        outside = new QLineEdit(&window);
        layout->addWidget(grid);
        layout->addWidget(outside);
        grid->setColumns(columns());
        grid->setSource(database, u"w"_s);
        grid->refresh();
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        focus(grid);
    }

    QList<GridColumn> columns() {
        GridColumn no(u"行番号"_s, u"行番号"_s);
        no.visible = false;
        GridColumn name(u"品名"_s, u"品名"_s);
        GridColumn qty(u"数量"_s, u"数量"_s);
        qty.alignment = Qt::AlignRight;
        qty.pattern = u"#,###"_s;
        GridColumn unit(u"単位"_s, u"単位"_s);
        unit.dropDown = &units;
        GridColumn price(u"単価"_s, u"単価"_s);
        price.alignment = Qt::AlignRight;
        price.pattern = u"#,###"_s;
        GridColumn done(u"済"_s, u"済"_s);
        done.tickBox = true;
        return {no, name, qty, unit, price, done};
    }

    static void focus(QWidget* w) {
        w->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }
    // Types into whatever has the focus, as the user would.
    static void type(const QString& text) {
        for (const QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }
    static void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, mods);
    }
    // Opens the editor of row 0's cell in `column` (F2) with its text selected: the line edit
    // typed into (a drop-down column's own); nullptr when none opened.
    QLineEdit* openEditor(int column) {
        grid->setCurrentCell(0, column);
        press(Qt::Key_F2);
        QWidget* editor = QApplication::focusWidget();
        auto* combo = qobject_cast<QComboBox*>(editor);
        auto* line = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(editor);
        if (line)
            line->selectAll();
        return line;
    }

    Value stored(int row, const char16_t* field) {
        return database.scalar(
            u"SELECT "_s + QString::fromUtf16(field) + u" FROM w WHERE 行番号 = ?", {row});
    }
    QString storageType(int row, const char16_t* field) {
        return database
            .scalar(u"SELECT typeof("_s + QString::fromUtf16(field) + u") FROM w WHERE 行番号 = ?",
                    {row})
            .toString();
    }

    static constexpr int rows = 3;
    test::TempDir dir;
    db::Database database;
    GridDropDown units;
    QWidget window;
    DataGrid* grid = nullptr;
    QLineEdit* outside = nullptr;
    ScriptedPresenter presenter;
    ScopedPresenter scoped{presenter};
};

TEST_F(GridFixture, EditsTypedValuesTickAndDropDownPickRoundTripThroughTheTable) {
    int pickedRow = -1;
    int pickedColumn = -1;
    QObject::connect(grid, &Grid::dropDownPicked, [&](int column, int listRow) {
        pickedColumn = column;
        pickedRow = listRow;
    });

    grid->setCurrentCell(1, Name);
    type(u"bolt"_s);
    press(Qt::Key_Enter); // accepted, one cell to the right
    EXPECT_EQ(grid->currentColumn(), Qty);
    type(u"2.5"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(grid->currentColumn(), Unit);

    // Open the unit editor and pick the second list row.
    press(Qt::Key_F2);
    auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_NE(combo, nullptr);
    combo->showPopup();
    combo->view()->setCurrentIndex(combo->model()->index(1, 0));
    QTest::keyClick(combo->view(), Qt::Key_Enter);
    EXPECT_EQ(pickedColumn, Unit);
    EXPECT_EQ(pickedRow, 1);
    EXPECT_EQ(grid->cellText(Unit), u"箱"_s);

    grid->setCurrentColumn(Price); // ends the edit: the pick is accepted
    type(u"1200"_s);
    press(Qt::Key_Enter);
    EXPECT_EQ(grid->currentColumn(), Done);
    press(Qt::Key_Space); // tick
    EXPECT_TRUE(grid->hasPendingRow());
    ASSERT_TRUE(grid->updatePendingRow());
    EXPECT_FALSE(grid->hasPendingRow());

    // Every value reached its table row in its declared type.
    EXPECT_EQ(stored(2, u"品名"), Value(u"bolt"_s));
    EXPECT_EQ(stored(2, u"数量"), Value(2.5));
    EXPECT_EQ(storageType(2, u"数量"), u"real"_s);
    EXPECT_EQ(stored(2, u"単位"), Value(u"箱"_s));
    EXPECT_EQ(stored(2, u"単価"), Value(Currency::fromInteger(1200)));
    EXPECT_EQ(database.scalar(u"SELECT 単価 FROM w WHERE 行番号 = 2"_s, {}).toString(), u"1200"_s);
    EXPECT_EQ(storageType(2, u"単価"), u"integer"_s); // ten-thousandths
    EXPECT_EQ(stored(2, u"済"), Value(true));
    // Rows not touched stay as they were.
    EXPECT_EQ(stored(1, u"品名"), Value::null());

    // Read back: formatted for display, typed as values.
    grid->refresh();
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_EQ(grid->text(1, Price), u"1,200"_s);
    EXPECT_EQ(grid->value(1, Qty), Value(2.5));
    EXPECT_EQ(grid->value(1, Done), Value(true));
    EXPECT_EQ(grid->text(1, Unit), u"箱"_s);
}

TEST_F(GridFixture, FocusLeavingWritesThePendingRowButItsOwnEditorIsNoLoss) {
    focus(outside);
    int entered = 0;
    int left = 0;
    QObject::connect(grid, &Grid::focusEntered, [&] { ++entered; });
    QObject::connect(grid, &Grid::focusLeft, [&] {
        ++left;
        // By the time the screen hears of it, the edit is in the table.
        EXPECT_EQ(stored(1, u"品名"), Value(u"nut"_s));
    });
    focus(grid);
    EXPECT_EQ(entered, 1);

    grid->setCurrentCell(0, Name);
    type(u"nut"_s); // the cell editor takes the focus
    EXPECT_NE(QApplication::focusWidget(), grid->focusProxy());
    EXPECT_EQ(left, 0);
    EXPECT_EQ(grid->cellText(Name), u"nut"_s); // the typed text, while editing
    EXPECT_EQ(stored(1, u"品名"), Value::null());

    focus(outside);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(stored(1, u"品名"), Value(u"nut"_s));
    EXPECT_FALSE(grid->hasPendingRow());
}

TEST_F(GridFixture, RowIsWrittenWhenTheCurrentRowChanges) {
    grid->setCurrentCell(0, Qty);
    EXPECT_TRUE(grid->setCellText(Qty, u"7"_s));
    EXPECT_EQ(stored(1, u"数量"), Value::null());
    press(Qt::Key_Down);
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(stored(1, u"数量"), Value(7.0));
}

TEST_F(GridFixture, BeforeRowWriteCancelDropsTheRowsEdits) {
    QObject::connect(grid, &Grid::beforeRowWrite, [](bool* cancel) { *cancel = true; });
    grid->setCurrentCell(0, Name);
    grid->setCellText(Name, u"x"_s);
    EXPECT_FALSE(grid->updatePendingRow());
    EXPECT_EQ(grid->cellValue(Name), Value::null());
    EXPECT_EQ(stored(1, u"品名"), Value::null());
}

TEST_F(GridFixture, NewRowLineAddsRowsAndNeverDeletesOne) {
    grid->setNewRowLine(true);
    EXPECT_EQ(grid->rowCount(), rows);
    grid->setCurrentCell(rows, Name); // the new-row line
    EXPECT_TRUE(grid->isPastLastRow());

    type(u"washer"_s);
    press(Qt::Key_Enter);
    EXPECT_EQ(grid->rowCount(), rows + 1); // the line became a row, a new line below it
    EXPECT_EQ(grid->currentRow(), rows);
    EXPECT_FALSE(grid->isPastLastRow());
    grid->setCellValue(No, 4);
    focus(outside);

    EXPECT_EQ(database.scalar(u"SELECT count(*) FROM w"_s).toInt(), rows + 1);
    EXPECT_EQ(stored(4, u"品名"), Value(u"washer"_s));
    EXPECT_EQ(stored(4, u"済"), Value(false)); // the table's default for a cell left alone

    // The next row goes in after it, in rowid order.
    focus(grid);
    grid->setCurrentCell(rows + 1, Name);
    grid->setCellText(Name, u"pin"_s);
    grid->setCellValue(No, 5);
    ASSERT_TRUE(grid->updatePendingRow());
    grid->refresh();
    ASSERT_EQ(grid->rowCount(), rows + 2);
    EXPECT_EQ(grid->text(rows, Name), u"washer"_s);
    EXPECT_EQ(grid->text(rows + 1, Name), u"pin"_s);

    // Without the line, moving past the last row finds no row to write to.
    grid->setNewRowLine(false);
    grid->setCurrentRow(grid->rowCount() - 1);
    EXPECT_TRUE(grid->moveNext());
    EXPECT_TRUE(grid->isPastLastRow());
    EXPECT_FALSE(grid->setCellText(Name, u"lost"_s));
    EXPECT_EQ(database.scalar(u"SELECT count(*) FROM w"_s).toInt(), rows + 2);
}

TEST_F(GridFixture, BeforeAcceptSeesTheEntryAndCanRefuseOrChangeIt) {
    int accepted = 0;
    QObject::connect(grid, &Grid::cellAccepted, [&](int) { ++accepted; });
    QObject::connect(grid, &Grid::beforeCellAccept,
                     [&](int column, const Value& old, bool* cancel) {
                         if (column == Qty) {
                             EXPECT_EQ(old, Value(3.0));
                             const Value entered = grid->cellValue(Qty);
                             if (entered.kind() != Value::Kind::Double) {
                                 grid->setCellValue(Qty, Value::null());
                                 *cancel = true;
                             }
                         }
                         if (column == Name)
                             grid->setCellText(Name, grid->cellText(Name).left(3));
                     });
    database.execute(u"UPDATE w SET 数量 = 3 WHERE 行番号 = 1"_s);
    grid->refresh();

    grid->setCurrentCell(0, Qty);
    type(u"abc"_s);
    press(Qt::Key_Enter);
    EXPECT_EQ(accepted, 0);
    EXPECT_EQ(grid->cellValue(Qty), Value(3.0)); // the old value stands
    EXPECT_EQ(grid->cellText(Qty), u"3"_s);
    EXPECT_FALSE(grid->hasPendingRow());

    grid->setCurrentCell(0, Qty);
    type(u"4"_s);
    press(Qt::Key_Enter);
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(grid->cellValue(Qty), Value(4.0));

    grid->setCurrentCell(0, Name);
    type(u"abcdef"_s);
    press(Qt::Key_Enter);
    EXPECT_EQ(grid->cellValue(Name), Value(u"abc"_s));
    grid->updatePendingRow();
    EXPECT_EQ(stored(1, u"品名"), Value(u"abc"_s));
    EXPECT_EQ(stored(1, u"数量"), Value(4.0));
}

TEST_F(GridFixture, AcceptHandlerCanSendTheCursorBackIntoTheCell) {
    QObject::connect(grid, &Grid::cellAccepted, [&](int column) {
        if (column == Qty && grid->cellValue(Qty).toDouble() > 10) {
            grid->setCellValue(Qty, Value::null());
            grid->setCurrentColumn(Qty);
        }
    });
    grid->setCurrentCell(0, Qty);
    type(u"11"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(grid->currentColumn(), Qty);
    EXPECT_EQ(grid->cellValue(Qty), Value::null());
    type(u"5"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(grid->currentColumn(), Unit);
    EXPECT_EQ(grid->cellValue(Qty), Value(5.0));
}

TEST_F(GridFixture, PickHandlerFillsTheRowAndMovesOnWithoutLosingTheFocus) {
    QStringList events;
    QObject::connect(grid, &Grid::focusLeft, [&] { events << u"left"_s; });
    QObject::connect(grid, &Grid::cellAccepted,
                     [&](int column) { events << u"accepted "_s + QString::number(column); });
    QObject::connect(grid, &Grid::dropDownPicked, [&](int column, int listRow) {
        events << u"picked"_s;
        grid->setCellValue(column, units.value(listRow, 0));
        grid->setCellValue(Price, Currency::fromInteger(300));
        grid->setCurrentColumn(Qty);
    });
    grid->setCurrentCell(0, Unit);
    press(Qt::Key_F2);
    auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_NE(combo, nullptr);
    combo->showPopup();
    combo->view()->setCurrentIndex(combo->model()->index(2, 0));
    QTest::keyClick(combo->view(), Qt::Key_Enter);
    QApplication::processEvents();

    EXPECT_EQ(events, (QStringList{u"picked"_s, u"accepted 3"_s}));
    EXPECT_EQ(grid->currentColumn(), Qty);
    EXPECT_EQ(grid->cellText(Unit), u"本"_s);
    EXPECT_EQ(grid->cellText(Price), u"300"_s);
    // The offscreen platform deactivates the window when a popup closes; the window's own focus
    // widget tells where the focus went.
    QWidget* focused = window.focusWidget();
    EXPECT_TRUE(focused && grid->isAncestorOf(focused));
    grid->updatePendingRow();
    EXPECT_EQ(stored(1, u"単位"), Value(u"本"_s));
    EXPECT_EQ(stored(1, u"単価"), Value(Currency::fromInteger(300)));
}

TEST_F(GridFixture, EmptyCellsAreWrittenAsNull) {
    database.execute(u"UPDATE w SET 品名 = 'a', 数量 = 1, 単位 = '個', 単価 = 10000 "
                     "WHERE 行番号 = 1"_s);
    grid->refresh();
    grid->setCurrentCell(0, Name);
    for (int column : {Name, Qty, Unit, Price})
        EXPECT_TRUE(grid->setCellText(column, QString()));
    ASSERT_TRUE(grid->updatePendingRow());
    for (const char16_t* field : {u"品名", u"数量", u"単位", u"単価"})
        EXPECT_EQ(storageType(1, field), u"null"_s) << QString::fromUtf16(field).toStdString();

    // Clearing a cell by keyboard as well.
    database.execute(u"UPDATE w SET 品名 = 'a' WHERE 行番号 = 2"_s);
    grid->refresh();
    grid->setCurrentCell(1, Name);
    press(Qt::Key_F2);
    press(Qt::Key_Backspace);
    press(Qt::Key_Enter);
    grid->updatePendingRow();
    EXPECT_EQ(storageType(2, u"品名"), u"null"_s);
}

TEST_F(GridFixture, EntryThatDoesNotFitTheColumnTypeIsADataError) {
    QString error;
    QObject::connect(grid, &Grid::dataError, [&](const QString& text, bool* show) {
        error = text;
        *show = false;
    });
    grid->setCurrentCell(0, Price);
    type(u"abc"_s);
    press(Qt::Key_Enter);
    EXPECT_TRUE(error.contains(u"abc"_s));
    EXPECT_EQ(grid->lastErrorText(), error);
    EXPECT_TRUE(presenter.boxes().isEmpty()); // the handler declined the grid's own box
    EXPECT_EQ(grid->value(0, Price), Value::null());
    EXPECT_FALSE(grid->hasPendingRow());

    // Left to the grid, the message is shown.
    QObject::disconnect(grid, &Grid::dataError, nullptr, nullptr);
    grid->setCurrentCell(0, Price);
    EXPECT_FALSE(grid->setCellText(Price, u"x"_s));
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_EQ(presenter.last().icon, MessageIcon::Exclamation);
}

// A row the database refuses to take (a full disk) keeps what was typed and the cursor, and each
// move off it tries again, until the write goes through.
TEST_F(GridFixture, ARowThatCannotBeWrittenKeepsItsValuesAndTheCursorUntilItIsWritten) {
    database.executeScript(u"CREATE TRIGGER refuse BEFORE UPDATE ON w "
                           "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"_s);
    grid->setCurrentCell(0, Name);
    type(u"abc"_s);
    press(Qt::Key_Tab); // within the row: nothing is written yet
    type(u"5"_s);
    press(Qt::Key_Down);
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_TRUE(presenter.last().text.startsWith(u"行を書き込めませんでした。\n\n"_s));
    EXPECT_TRUE(presenter.last().text.contains(u"database or disk is full"_s));

    const auto expectKept = [&] {
        EXPECT_EQ(grid->currentRow(), 0);
        EXPECT_EQ(grid->text(0, Name), u"abc"_s);
        EXPECT_EQ(grid->text(0, Qty), u"5"_s);
        EXPECT_TRUE(grid->hasPendingRow());
        EXPECT_TRUE(stored(1, u"品名").isNull());
    };
    expectKept();
    press(Qt::Key_Down); // tried again, refused again
    EXPECT_EQ(presenter.boxes().size(), 2);
    expectKept();
    EXPECT_FALSE(grid->updatePendingRow());
    EXPECT_EQ(presenter.boxes().size(), 3);
    expectKept();
    // The focus leaves for a button that will ask for the row itself: the row just refused is
    // not tried again on the way out, so one click gives one notice. It stays as typed.
    focus(outside);
    EXPECT_EQ(presenter.boxes().size(), 3);
    expectKept();
    // Changed since its last try, the row is tried again when the focus leaves.
    focus(grid);
    grid->setCurrentCell(0, Qty);
    type(u"6"_s);
    press(Qt::Key_Tab);
    focus(outside);
    EXPECT_EQ(presenter.boxes().size(), 4);
    EXPECT_EQ(grid->text(0, Qty), u"6"_s);
    EXPECT_TRUE(grid->hasPendingRow());

    database.executeScript(u"DROP TRIGGER refuse"_s);
    focus(grid);
    grid->setCurrentCell(1, Name);
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_FALSE(grid->hasPendingRow());
    EXPECT_EQ(stored(1, u"品名"), Value(u"abc"_s));
    EXPECT_EQ(stored(1, u"数量"), Value(6.0));
    EXPECT_EQ(presenter.boxes().size(), 4);
}

// A screen that writes the line as each cell is accepted (the order screen does, for its
// totals): a key or a click whose accept was refused gives that one notice and leaves the cursor,
// the focus and the highlight on the row; the next key or click tries again, one notice each.
TEST_F(GridFixture, ARowRefusedWhileAcceptedGivesOneNoticePerKeyAndKeepsFocusAndHighlight) {
    QObject::connect(grid, &Grid::cellAccepted, [&](int) { grid->updatePendingRow(); });
    database.executeScript(u"CREATE TRIGGER refuse BEFORE UPDATE ON w "
                           "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"_s);
    const auto expectOnRow = [&](int notices) {
        EXPECT_EQ(presenter.boxes().size(), notices);
        EXPECT_EQ(grid->currentRow(), 0);
        EXPECT_EQ(grid->text(0, Name), u"abc"_s);
        EXPECT_TRUE(grid->hasPendingRow());
    };
    grid->setCurrentCell(0, Name);
    type(u"abc"_s);
    press(Qt::Key_Down);
    expectOnRow(1);
    press(Qt::Key_Down);
    expectOnRow(2);

    // Shift+Tab from the first cell would leave the grid: the focus stays with the row.
    grid->setCurrentCell(0, Name);
    press(Qt::Key_F2);
    press(Qt::Key_End);
    type(u"d"_s);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(presenter.boxes().size(), 3);
    EXPECT_EQ(grid->text(0, Name), u"abcd"_s);
    EXPECT_TRUE(grid->isAncestorOf(QApplication::focusWidget()));
    // Ctrl+Tab is the way out all the same, without a second notice for the same refusal.
    press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), outside);
    EXPECT_EQ(presenter.boxes().size(), 3);

    // A click on another row: tried again, refused, the highlight stays on the row.
    focus(grid);
    auto* view = grid->findChild<QTableView*>();
    ASSERT_NE(view, nullptr);
    const QModelIndex other = view->model()->index(2, Qty);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(other).center());
    EXPECT_EQ(presenter.boxes().size(), 4);
    EXPECT_EQ(grid->currentRow(), 0);
    const QModelIndexList selected = view->selectionModel()->selectedIndexes();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.first().row(), 0);

    database.executeScript(u"DROP TRIGGER refuse"_s);
    press(Qt::Key_Down);
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(stored(1, u"品名"), Value(u"abcd"_s));
    EXPECT_EQ(presenter.boxes().size(), 4);
}

// A button of the grid's window whose action reads the table back waits for a row the grid
// could not write: the grid's notice alone, the row kept; once the row is written it runs.
TEST_F(GridFixture, AnActionWaitsForTheRowItsWindowsGridCouldNotWrite) {
    auto* store = new QPushButton(&window);
    auto* close = new QPushButton(&window);
    int stores = 0;
    connectAfterGridRows(store, &window, [&] { ++stores; });
    setReadsNoGridRows(close);
    EXPECT_FALSE(readsNoGridRows(store));
    EXPECT_TRUE(readsNoGridRows(close));

    database.executeScript(u"CREATE TRIGGER refuse BEFORE UPDATE ON w "
                           "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"_s);
    grid->setCurrentCell(0, Name);
    type(u"abc"_s); // typed, not yet written: the click writes it
    store->click();
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_TRUE(presenter.last().text.startsWith(u"行を書き込めませんでした。"_s));
    store->click(); // refused again, one notice each
    EXPECT_EQ(presenter.boxes().size(), 2);
    EXPECT_EQ(stores, 0);
    EXPECT_TRUE(grid->hasPendingRow());
    EXPECT_EQ(grid->text(0, Name), u"abc"_s);
    EXPECT_FALSE(gridRowsWritten(&window));
    EXPECT_EQ(presenter.boxes().size(), 3);

    database.executeScript(u"DROP TRIGGER refuse"_s);
    store->click();
    EXPECT_EQ(stores, 1);
    EXPECT_EQ(presenter.boxes().size(), 3);
    EXPECT_EQ(stored(1, u"品名"), Value(u"abc"_s));

    // A write that a handler cancels undoes the row: nothing is held back.
    QObject::connect(grid, &Grid::beforeRowWrite, [](bool* cancel) { *cancel = true; });
    grid->setCurrentCell(0, Name);
    ASSERT_TRUE(grid->setCellText(Name, u"xyz"_s));
    store->click();
    EXPECT_EQ(stores, 2);
    EXPECT_EQ(grid->text(0, Name), u"abc"_s);
    EXPECT_EQ(presenter.boxes().size(), 3);
}

TEST_F(GridFixture, KeyDownHandlerCanConsumeTheKey) {
    QObject::connect(grid, &Grid::keyDown, [&](GridKey* key) {
        if (key->key == Qt::Key_Return && grid->currentColumn() == Price) {
            key->consumed = true;
            grid->moveNext();
            if (grid->isPastLastRow())
                grid->movePrevious();
            grid->setCurrentColumn(Name);
        }
    });
    grid->setCurrentCell(0, Qty);
    press(Qt::Key_Return);
    EXPECT_EQ(grid->currentColumn(), Unit); // left to the grid: one cell to the right

    grid->setCurrentCell(0, Price);
    type(u"5"_s); // also while the cell is being edited
    press(Qt::Key_Return);
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(grid->currentColumn(), Name);
    EXPECT_EQ(stored(1, u"単価"), Value(Currency::fromInteger(5))); // leaving the row wrote it

    grid->setCurrentCell(rows - 1, Price); // the last row stays the last row
    press(Qt::Key_Return);
    EXPECT_EQ(grid->currentRow(), rows - 1);
    EXPECT_EQ(grid->currentColumn(), Name);
}

TEST_F(GridFixture, CurrentCellMovesAreReportedWithThePreviousCell) {
    QList<std::pair<int, int>> moves;
    QObject::connect(grid, &Grid::currentCellChanged, [&](int row, int column) {
        moves.append({row, column});
    });
    grid->setCurrentCell(0, Name);
    grid->setCurrentCell(2, Qty);
    EXPECT_TRUE(grid->moveNext());
    EXPECT_TRUE(grid->isPastLastRow());
    EXPECT_FALSE(grid->moveNext());
    EXPECT_TRUE(grid->movePrevious());
    EXPECT_EQ(grid->currentRow(), 2);
    const QList<std::pair<int, int>> expected{{0, Name}, {2, Qty}, {3, Qty}};
    ASSERT_GE(moves.size(), 3);
    EXPECT_EQ(moves.mid(moves.size() - 3), expected);
}

TEST_F(GridFixture, ScrollsToARowAndReportsTheFirstVisibleRow) {
    database.execute(u"DELETE FROM w"_s);
    for (int n = 1; n <= 99; ++n)
        database.insertRow(u"w"_s, {{u"行番号"_s, n}});
    grid->refresh();
    grid->setCurrentColumn(No); // a hidden column: the grid still scrolls by row
    const int visible = grid->visibleRowCount();
    ASSERT_GT(visible, 3);
    ASSERT_LT(visible, 60);
    EXPECT_EQ(grid->firstVisibleRow(), 0);

    grid->scrollToRow(20);
    EXPECT_EQ(grid->firstVisibleRow(), 20);
    EXPECT_EQ(grid->currentRow(), 0); // scrolling does not move the current cell

    // Moving below the view scrolls it by one row at a time.
    grid->setCurrentRow(20 + visible - 1);
    EXPECT_EQ(grid->firstVisibleRow(), 20);
    grid->moveNext();
    EXPECT_EQ(grid->firstVisibleRow(), 21);

    grid->scrollToRow(99); // as far as the rows allow
    EXPECT_EQ(grid->firstVisibleRow(), 99 - visible);
    grid->refresh();
    EXPECT_EQ(grid->firstVisibleRow(), 0);
}

TEST_F(GridFixture, TwoPanesShareTheRowsAndTheCurrentCell) {
    grid->setLeftPaneColumns({Done, Name});
    grid->setCurrentCell(1, Name);
    press(Qt::Key_Tab); // from the left pane into the main one
    EXPECT_EQ(grid->currentColumn(), Qty);
    auto* view = qobject_cast<QTableView*>(QApplication::focusWidget());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isColumnHidden(Name));
    EXPECT_FALSE(view->isColumnHidden(Qty));

    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(grid->currentColumn(), Name);
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(grid->currentColumn(), Done);
    press(Qt::Key_Space);
    EXPECT_EQ(grid->cellValue(Done), Value(true));
}

QTableView* mainView(Grid* grid) {
    return qobject_cast<QTableView*>(grid->focusProxy());
}

void clickCell(Grid* grid, int row, int column) {
    QTableView* view = mainView(grid);
    const QModelIndex index = view->model()->index(row, column);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    QApplication::processEvents();
}

// The cell as the grid paints it.
QImage paintedCell(Grid* grid, int row, int column) {
    QTableView* view = mainView(grid);
    const QRect cell = view->visualRect(view->model()->index(row, column));
    const QImage whole = grid->grab().toImage();
    return whole.copy(QRect(view->viewport()->mapTo(grid, cell.topLeft()), cell.size()));
}

// Pixels that differ from the cell's background (its top-left corner, inside the grid line).
int inkIn(const QImage& cell) {
    const QRgb background = cell.pixel(2, 2);
    int ink = 0;
    for (int y = 0; y < cell.height() - 1; ++y) {
        for (int x = 0; x < cell.width() - 1; ++x)
            ink += cell.pixel(x, y) != background ? 1 : 0;
    }
    return ink;
}

TEST_F(GridFixture, TickCellsShowATickedBoxForTrueAndAnEmptyBoxForFalse) {
    database.execute(u"UPDATE w SET 済 = 1 WHERE 行番号 = 1"_s);
    grid->refresh();
    grid->setCurrentCell(2, Name); // neither tick cell is current or selected
    focus(outside);
    const QImage ticked = paintedCell(grid, 0, Done);
    const QImage unticked = paintedCell(grid, 1, Done);
    const QImage blank = paintedCell(grid, 1, Name);
    ASSERT_EQ(ticked.size(), unticked.size());
    // An empty box is drawn, and the tick adds to it.
    EXPECT_GT(inkIn(unticked), 8 * 4) << "no box"; // at least the four sides of a small box
    EXPECT_EQ(inkIn(blank), 0);
    EXPECT_GT(inkIn(ticked), inkIn(unticked) + 4) << "no tick";
    EXPECT_NE(ticked, unticked);
}

TEST_F(GridFixture, ASingleClickOrSpaceTogglesAnEditableTickOnce) {
    for (const bool expected : {true, false}) {
        clickCell(grid, 1, Done); // the first click on the cell both moves there and toggles
        EXPECT_EQ(grid->value(1, Done), Value(expected));
    }
    for (const bool expected : {true, false}) {
        press(Qt::Key_Space);
        EXPECT_EQ(grid->value(1, Done), Value(expected));
    }
    grid->setCurrentCell(0, Name);
    clickCell(grid, 0, Done);
    focus(outside);
    EXPECT_EQ(stored(1, u"済"), Value(true));
}

TEST_F(GridFixture, TabLeavesTheGridAfterItsLastCellAndShiftTabBeforeItsFirst) {
    grid->setCurrentCell(rows - 1, Price);
    type(u"5"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(grid->currentColumn(), Done); // cell to cell inside
    EXPECT_TRUE(grid->isAncestorOf(QApplication::focusWidget()));
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), outside);
    EXPECT_EQ(stored(rows, u"単価"), Value(Currency::fromInteger(5))); // leaving wrote the row

    // Backwards out of an edit in the first cell: the edit is kept.
    focus(grid);
    grid->setCurrentCell(0, Name);
    type(u"x"_s);
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_FALSE(grid->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(stored(1, u"品名"), Value(u"x"_s));

    // Past the last row there is no cell to go to.
    focus(grid);
    grid->setCurrentCell(rows - 1, Name);
    ASSERT_TRUE(grid->moveNext());
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), outside);
}

// An accept handler that writes the row while the view takes the editor's text (the focus left
// the grid) used to close the editor a second time, from the view: Qt warned about it.
TEST_F(GridFixture, AnEditorIsClosedOnceAlsoWhenTheAcceptHandlerWritesTheRow) {
    QObject::connect(grid, &Grid::cellAccepted, [&](int) { grid->updatePendingRow(); });
    for (const bool twoPanes : {false, true}) {
        SCOPED_TRACE(twoPanes ? "two panes" : "one pane");
        if (twoPanes)
            grid->setLeftPaneColumns({Name});
        const int row = twoPanes ? 1 : 0;
        test::QtWarnings warnings;
        for (const int column : {Name, Qty, Unit}) {
            focus(grid);
            grid->setCurrentCell(row, column);
            type(u"7"_s);
            QTest::mouseClick(outside, Qt::LeftButton);
            QApplication::processEvents();
            EXPECT_EQ(grid->text(row, column), u"7"_s);
        }
        EXPECT_TRUE(warnings.seen().isEmpty()) << warnings.report();
        EXPECT_EQ(stored(row + 1, u"数量"), Value(7.0));
    }
}

TEST_F(GridFixture, CellEditorsIgnoreAPasteOfDataWithoutText) {
    database.execute(u"UPDATE w SET 品名 = 'bolt', 単位 = '箱' WHERE 行番号 = 1"_s);
    grid->refresh();
    for (const int column : {Name, Unit}) {
        for (const bool image : {false, true}) {
            auto* data = new QMimeData;
            if (image)
                data->setImageData(QImage(4, 4, QImage::Format_RGB32));
            QApplication::clipboard()->setMimeData(data);
            QLineEdit* line = openEditor(column);
            ASSERT_NE(line, nullptr);
            press(Qt::Key_V, Qt::ControlModifier);
            press(Qt::Key_Enter);
            EXPECT_EQ(grid->text(0, column), column == Name ? u"bolt"_s : u"箱"_s);
        }
    }
    EXPECT_FALSE(grid->hasPendingRow());
}

// A text column takes no more than its byte limit from the user, typed, composed or pasted, in
// a line editor as in a drop-down editor; a character that does not fit whole is dropped. A
// longer stored text is shown and kept as it is.
TEST_F(GridFixture, TextCellsKeepTheirByteLimitTypedAndPasted) {
    QList<GridColumn> limited = columns();
    limited[Name].maxBytes = 10;
    limited[Unit].maxBytes = 4;
    grid->setColumns(limited);
    database.execute(u"UPDATE w SET 品名 = 'あいうえおかきくけこ' WHERE 行番号 = 3"_s);
    grid->refresh();

    auto typeAnything = [](const QString& text) {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(QApplication::focusWidget(), &press);
        }
    };
    struct Case {
        int column;
        bool pasted;
        QString input;
        QString kept;
    };
    const Case cases[] = {
        {Name, false, u"abcdefghijkl"_s, u"abcdefghij"_s},
        {Name, false, u"abcdefghi部"_s, u"abcdefghi"_s}, // 部 would need 2 bytes, 1 is left
        {Name, false, u"部部部部部部"_s, u"部部部部部"_s},
        {Name, true, u"QQQQQQQQQQQQQQQQQQQQQQQQQQQQQQ"_s, u"QQQQQQQQQQ"_s},
        {Name, true, u"部部部部部部部部部部部部部部部部部部部部部部部部部部部部部"_s,
         u"部部部部部"_s},
        {Unit, false, u"個個個"_s, u"個個"_s},
        {Unit, true, u"ダース単位"_s, u"ダー"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        focus(grid);
        QLineEdit* line = openEditor(c.column);
        ASSERT_NE(line, nullptr);
        if (c.pasted) {
            QApplication::clipboard()->setText(c.input);
            press(Qt::Key_V, Qt::ControlModifier);
        } else {
            typeAnything(c.input);
        }
        EXPECT_EQ(line->text(), c.kept);
        focus(outside);
        EXPECT_EQ(stored(1, c.column == Name ? u"品名" : u"単位"), Value(c.kept));
    }

    // The stored text longer than the limit is shown whole in the editor and kept.
    focus(grid);
    grid->setCurrentCell(2, Name);
    press(Qt::Key_F2);
    auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), u"あいうえおかきくけこ"_s);
    focus(outside);
    EXPECT_EQ(stored(3, u"品名"), Value(u"あいうえおかきくけこ"_s));
}

// A cell editor, a line editor as a drop-down editor, takes 𠮷 (drawn through the fallback to
// Noto CJK) and leaves out an emoji no installed font has and a pasted U+0000, showing the notice
// under the cell; what it kept is stored.
TEST_F(GridFixture, CellEditorsLeaveOutCharactersTheyCannotShow) {
    QFont unmerged;
    unmerged.setStyleStrategy(QFont::NoFontMerging);
    for (const QString& family : QFontDatabase::families()) {
        unmerged.setFamily(family);
        if (QFontMetrics(unmerged).inFontUcs4(0x1F363))
            GTEST_SKIP() << "an emoji font is installed: 🍣 can be drawn here";
    }
    bool yoshiFont = false;
    for (const QString& family : QFontDatabase::families()) {
        unmerged.setFamily(family);
        yoshiFont = yoshiFont || QFontMetrics(unmerged).inFontUcs4(0x20BB7);
    }
    if (!yoshiFont)
        GTEST_SKIP() << "no font draws 𠮷: is fonts-noto-cjk installed?";
    const QString yoshi = u"\U00020BB7"_s;
    const QString sushi = u"\U0001F363"_s;
    struct Case {
        int column;
        bool pasted;
        QString input;
        QString kept;
    };
    const Case cases[] = {
        {Name, false, yoshi + u"野家"_s, yoshi + u"野家"_s},
        {Name, false, u"寿司"_s + sushi, u"寿司"_s},
        {Name, true, u"ab"_s + QChar(u'\0') + u"cd"_s, u"abcd"_s},
        {Unit, false, yoshi + sushi, yoshi},
        {Unit, true, QString(QChar(u'\0')) + u"箱"_s, u"箱"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        focus(grid);
        QLineEdit* line = openEditor(c.column);
        ASSERT_NE(line, nullptr);
        QWidget* editor = QApplication::focusWidget();
        if (c.pasted) {
            QApplication::clipboard()->setText(c.input);
            press(Qt::Key_V, Qt::ControlModifier);
        } else {
            for (qsizetype i = 0; i < c.input.size(); ++i) {
                const qsizetype n = c.input[i].isHighSurrogate() ? 2 : 1;
                QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, c.input.mid(i, n));
                QApplication::sendEvent(line, &key);
                i += n - 1;
            }
        }
        EXPECT_EQ(line->text(), c.kept);
        auto* notice = window.findChild<QLabel*>(u"InputNotice"_s);
        EXPECT_EQ(notice && notice->isVisible(), c.kept != c.input);
        if (notice)
            notice->hide();
        // The notice took no focus: the editor is still open.
        EXPECT_EQ(QApplication::focusWidget(), editor);
        focus(outside);
        EXPECT_EQ(stored(1, c.column == Name ? u"品名" : u"単位"), Value(c.kept));
    }
}

// A text stored longer than its cell's limit (from the older version's database) stays whole
// whatever is typed, composed or pasted into the cell's editor, and is stored as it was; only
// what is put in is cut to the room the limit leaves (tests/support/over_limit_text.h).
TEST_F(GridFixture, ACellOverItsLimitKeepsItsTextAndOnlyWhatIsPutInIsCut) {
    QList<GridColumn> limited = columns();
    limited[Name].maxBytes = test::OverLimitBytes;
    grid->setColumns(limited);
    for (const auto& c : test::overLimitCases) {
        for (const test::Input how :
             {test::Input::Typed, test::Input::Composed, test::Input::Pasted}) {
            SCOPED_TRACE(std::string(test::inputName(how)) + " \"" + c.put.toStdString() +
                         "\" at " + std::to_string(c.from) + "-" + std::to_string(c.to) + " of " +
                         c.stored.toStdString());
            database.execute(u"UPDATE w SET 品名 = ? WHERE 行番号 = 1"_s, {c.stored});
            grid->refresh();
            focus(grid);
            grid->setCurrentCell(0, Name);
            press(Qt::Key_F2);
            auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            ASSERT_NE(line, nullptr);
            ASSERT_EQ(line->text(), c.stored);
            line->setCursorPosition(c.from);
            if (c.to > c.from)
                line->setSelection(c.from, c.to - c.from);
            test::put(line, how, c.put);
            EXPECT_EQ(line->text(), c.kept);
            focus(outside);
            EXPECT_EQ(stored(1, u"品名"), Value(c.kept));
        }
    }
}

// What the program puts into an open cell editor (a handler filling the cell) is taken as it is,
// as a stored text is: not cut to the column's limit, and stored whole.
TEST_F(GridFixture, TextTheProgramPutsIntoAnOpenEditorIsTakenAsItIs) {
    QList<GridColumn> limited = columns();
    limited[Name].maxBytes = test::OverLimitBytes;
    grid->setColumns(limited);
    grid->setCurrentCell(0, Name);
    press(Qt::Key_F2);
    auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(grid->setCellText(Name, u"ABCDEFGHIJKLMN"_s));
    EXPECT_EQ(line->text(), u"ABCDEFGHIJKLMN"_s);
    focus(outside);
    EXPECT_EQ(stored(1, u"品名"), Value(u"ABCDEFGHIJKLMN"_s));
}

// A cell copied from a spreadsheet ends with a line break: pasted into a text, a number or a
// drop-down cell, the cell takes the text without it, and no notice calls it a refused character.
TEST_F(GridFixture, ALineBreakAtTheEndOfAPasteIsLeftOut) {
    struct Case {
        int column;
        QString pasted;
        Value stored;
    };
    const Case cases[] = {
        {Name, u"ボルト\n"_s, Value(u"ボルト"_s)},
        {Name, u"ボルト\r\n"_s, Value(u"ボルト"_s)},
        {Qty, u"25\n"_s, Value(25.0)},
        {Unit, u"箱\r\n"_s, Value(u"箱"_s)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pasted.toStdString());
        focus(grid);
        QLineEdit* line = openEditor(c.column);
        ASSERT_NE(line, nullptr);
        QApplication::clipboard()->setText(c.pasted);
        press(Qt::Key_V, Qt::ControlModifier);
        auto* notice = window.findChild<QLabel*>(u"InputNotice"_s);
        EXPECT_FALSE(notice && notice->isVisible());
        focus(outside);
        EXPECT_EQ(stored(1, c.column == Name  ? u"品名"
                            : c.column == Qty ? u"数量"
                                              : u"単位"),
                  c.stored);
    }
}

// The grid is one stop of the tab order also with two panes: Tab from the control before it
// enters the main pane, Tab from the last control wraps round to the first.
TEST_F(GridFixture, TwoPanesAreOneTabStop) {
    auto* before = new QLineEdit(&window);
    window.layout()->addWidget(before);
    QWidget::setTabOrder(before, grid);
    QWidget::setTabOrder(grid, outside);
    grid->setLeftPaneColumns({Done, Name});
    focus(before);
    QList<QWidget*> stops;
    for (int i = 0; i < 4; ++i) {
        if (grid->isAncestorOf(QApplication::focusWidget())) {
            // Past the last row the next Tab leaves the grid.
            EXPECT_EQ(QApplication::focusWidget(), grid->focusProxy());
            grid->setCurrentRow(grid->rowCount());
        }
        press(Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        stops.append(grid->isAncestorOf(now) ? grid : now);
    }
    EXPECT_EQ(stops, (QList<QWidget*>{grid, outside, before, grid}));
}

// Ctrl+Tab and Ctrl+Shift+Tab leave the grid from any cell, not only from its last or first
// one, taking an open editor's entry as Tab does; the tab page holding the grid stays in front.
TEST_F(GridFixture, CtrlTabLeavesTheGridFromAnyCellAndTheTabPageStays) {
    auto* tabs = new QTabWidget(&window);
    auto* page = new QWidget;
    auto* before = new QLineEdit(page);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(before);
    pageLayout->addWidget(grid);
    tabs->addTab(page, u"発注書"_s);
    tabs->addTab(new QLineEdit, u"履歴"_s);
    window.layout()->addWidget(tabs);
    QWidget::setTabOrder(before, grid);
    QWidget::setTabOrder(grid, outside);
    constexpr auto Ctrl = Qt::ControlModifier;
    const auto CtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

    struct Case {
        const char* what;
        int row;
        Col column;
        QString typed; // opens the cell's editor
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool forward;
        const char16_t* field = nullptr; // where the typed entry is stored
        Value stored = {};
    };
    const Case cases[] = {
        {"a middle cell", 1, Qty, {}, Qt::Key_Tab, Ctrl, true},
        {"the first cell", 0, Name, {}, Qt::Key_Tab, CtrlShift, false},
        {"Shift+Tab as a keyboard sends it", 2, Price, {}, Qt::Key_Backtab, CtrlShift, false},
        {"a number editor", 1, Qty, u"7"_s, Qt::Key_Tab, Ctrl, true, u"数量", Value(7.0)},
        {"a text editor", 0, Name, u"y"_s, Qt::Key_Tab, CtrlShift, false, u"品名", Value(u"y"_s)},
        {"a drop-down editor", 2, Unit, u"z"_s, Qt::Key_Tab, Ctrl, true, u"単位", Value(u"z"_s)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        focus(grid);
        grid->setCurrentCell(c.row, c.column);
        if (!c.typed.isEmpty()) {
            type(c.typed);
            ASSERT_NE(QApplication::focusWidget(), grid->focusProxy()); // the editor is open
        }
        press(c.key, c.mods);
        EXPECT_EQ(QApplication::focusWidget(), c.forward ? static_cast<QWidget*>(outside) : before);
        EXPECT_EQ(tabs->currentIndex(), 0);
        EXPECT_EQ(grid->currentRow(), c.row); // the key did not also move the cell
        EXPECT_EQ(grid->currentColumn(), c.column);
        if (c.field) {
            EXPECT_EQ(stored(c.row + 1, c.field), c.stored);
        }
    }

    // With two panes, from either of them.
    grid->setLeftPaneColumns({Done, Name});
    focus(grid);
    grid->setCurrentCell(0, Name);
    ASSERT_NE(QApplication::focusWidget(), grid->focusProxy()); // the left pane
    press(Qt::Key_Tab, Ctrl);
    EXPECT_EQ(QApplication::focusWidget(), outside);
    focus(grid);
    grid->setCurrentCell(0, Qty);
    press(Qt::Key_Tab, CtrlShift);
    EXPECT_EQ(QApplication::focusWidget(), before);
    EXPECT_EQ(tabs->currentIndex(), 0);
}

// Records how the style is asked to draw each cell's text.
class CellTextRecorder final : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element == CE_ItemViewItem) {
            const auto* item = static_cast<const QStyleOptionViewItem*>(option);
            if (!item->text.isEmpty()) {
                const QRect text = subElementRect(SE_ItemViewItemText, item, widget);
                drawn.append({item->text, item->font, text.width()});
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    struct Drawn {
        QString text;
        QFont font;
        int room;
    };
    mutable QList<Drawn> drawn;
};

// A number wider than its cell is drawn condensed with all its digits, never cut with "…"; a
// text is left to the style.
TEST_F(GridFixture, NumbersWiderThanTheirCellShowWhole) {
    database.execute(u"UPDATE w SET 単価 = 999999999990000, 品名 = 'ABCDEFGHIJKLMNOPQRSTUVWXYZ' "
                     u"WHERE 行番号 = 1"_s);
    QList<GridColumn> narrow = columns();
    narrow[Price].width = 50;
    narrow[Name].width = 50;
    grid->setColumns(narrow);
    grid->refresh();
    auto* recorder = new CellTextRecorder;
    QTableView* view = mainView(grid);
    view->setStyle(recorder);
    (void)grid->grab();
    bool sawNumber = false;
    bool sawText = false;
    for (const CellTextRecorder::Drawn& d : recorder->drawn) {
        const double width = QFontMetricsF(d.font).horizontalAdvance(d.text);
        if (d.text == u"99,999,999,999"_s) {
            sawNumber = true;
            EXPECT_LT(d.font.stretch(), 100);
            EXPECT_LE(width, d.room);
        } else if (d.text.startsWith(u"ABC"_s)) {
            sawText = true;
            EXPECT_EQ(d.font, view->font());
        }
    }
    EXPECT_TRUE(sawNumber);
    EXPECT_TRUE(sawText);
    view->setStyle(nullptr);
    delete recorder;
}

TEST(ArrayGrid, ListsRowsFromMemoryAndRaisesTheSameEvents) {
    QWidget window;
    auto* grid = new ArrayGrid(&window);
    (new QVBoxLayout(&window))->addWidget(grid);
    GridColumn tick({}, u"チェック"_s);
    tick.tickBox = true;
    tick.locked = true;
    GridColumn name(u"品名"_s, u"品名"_s);
    GridColumn price({}, u"単価"_s);
    price.alignment = Qt::AlignRight;
    price.pattern = u"standard"_s;
    price.type = db::ColumnType::Currency;
    GridColumn day({}, u"日付"_s);
    day.pattern = u"gee/mm/dd"_s;
    grid->setColumns({tick, name, price, day});
    grid->setRows({{false, u"bolt"_s, Currency::fromInteger(1200), QDate(2006, 7, 21)}, {false}});
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->text(0, 2), u"1,200.00"_s);
    EXPECT_EQ(grid->text(0, 3), u"H18/07/21"_s); // a date column's pattern is a date pattern
    EXPECT_EQ(grid->value(1, 1), Value());       // a short row is filled up with Empty
    EXPECT_EQ(grid->columnIndex(u"品名"), 1);

    // A locked tick column changes only by the program, here on a double click.
    int clicks = 0;
    int doubleClicks = 0;
    QObject::connect(grid, &Grid::clicked, [&] { ++clicks; });
    QObject::connect(grid, &Grid::doubleClicked, [&] {
        ++doubleClicks;
        grid->setCellValue(0, !grid->cellValue(0).toBool());
    });
    auto* view = qobject_cast<QTableView*>(grid->focusProxy());
    ASSERT_NE(view, nullptr);
    const QPoint cell = view->visualRect(view->model()->index(0, 0)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(grid->value(0, 0), Value(false));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell);
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_EQ(grid->value(0, 0), Value(true));

    // Edits are typed by the column's type and kept in the rows.
    grid->setCurrentCell(0, 2);
    EXPECT_TRUE(grid->setCellText(2, u"1,500"_s));
    EXPECT_EQ(grid->rows()[0][2], Value(Currency::fromInteger(1500)));
    EXPECT_TRUE(grid->updatePendingRow());
}

} // namespace

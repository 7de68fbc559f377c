// Every screen the program registers that holds a grid over a work table: while a row of that
// grid cannot be written, each of its command buttons gives the grid's notice and nothing more,
// and the row stays as typed. A new grid screen, or a new button on one, is checked here by
// itself; a button that reads no grid rows says so with setReadsNoGridRows.
#include "app/screens.h"
#include "platform/db/database.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/grid/grid_actions.h"
#include "platform/ui/message_presenter.h"
#include "platform/ui/screen_registry.h"
#include "shell/shared_module.h"
#include "tests/support/delivered_databases.h"
#include "tests/support/print_qstring.h"
#include "tests/support/temp_dir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QTabBar>
#include <QTimer>
#include <gtest/gtest.h>

namespace zemko::test {
namespace {

using namespace Qt::Literals::StringLiterals;
using zemko::Value;
using zemko::db::Database;
using zemko::ui::DataGrid;
using zemko::ui::ScreenRegistry;

class GridScreens : public ::testing::Test {
protected:
    void SetUp() override {
        using namespace zemko::shell;
        const DatabasePaths paths = makeDatabases(dir);
        DataDB = Database::open(paths.data);
        WorkDB = Database::open(paths.work);
        DataPath = dir.path() + u'/';
        DataDBPath = paths.data;
        WorkDBPath = paths.work;
        YubinDBPath = paths.yubin;
        CompanySettings = {};
        CompanySettings.年号 = u"和暦"_s;
        CompanySettings.税区分 = u"外税"_s;
        CompanySettings.小数 = u"使用しない"_s;
        SetToday(QDate(2006, 7, 21));
        ScreenRegistry::clear();
        zemko::app::registerScreens();
    }
    void TearDown() override {
        ScreenRegistry::unloadAllExcept(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ScreenRegistry::clear();
        zemko::shell::SetToday(QDate());
        zemko::shell::DataDB.close();
        zemko::shell::WorkDB.close();
        zemko::shell::DataDB = {};
        zemko::shell::WorkDB = {};
    }

    // The rows written by both connections so far: an action that stores, deletes or refills
    // anything moves it.
    static qint64 changes() {
        return zemko::shell::DataDB.scalar(u"SELECT total_changes()"_s).toInt() +
               zemko::shell::WorkDB.scalar(u"SELECT total_changes()"_s).toInt();
    }

    // The screen's command buttons: every push or tool button it made and named, the check
    // boxes left out, and so are the parts of Qt's own controls (a table's corner, a box's clear
    // button: unnamed; a tab bar's arrows).
    static QList<QAbstractButton*> commandButtons(QWidget* screen) {
        QList<QAbstractButton*> buttons;
        for (QAbstractButton* b : screen->findChildren<QAbstractButton*>()) {
            if (!b->isCheckable() && !b->objectName().isEmpty() &&
                !qobject_cast<QTabBar*>(b->parentWidget()))
                buttons << b;
        }
        return buttons;
    }

    // Changes the grid's first row through the first visible cell that takes a value, so that
    // the row is pending; returns the column and the text it shows.
    static std::pair<int, QString> changeFirstRow(DataGrid* grid) {
        grid->setCurrentRow(0);
        for (int c = 0; c < grid->columnCount(); ++c) {
            const zemko::ui::GridColumn& column = grid->columns().at(c);
            if (!column.visible)
                continue;
            grid->setCurrentColumn(c);
            const bool taken = column.tickBox
                                   ? grid->setCellValue(c, Value(!grid->value(0, c).toBool()))
                                   : grid->setCellText(c, u"1"_s);
            if (taken)
                return {c, grid->text(0, c)};
        }
        ADD_FAILURE() << "no cell takes a value";
        return {-1, QString()};
    }

    // Refuses every write to the grid's table, as a full disk would.
    static void refuseWrites(DataGrid* grid, bool on) {
        const QString table = Database::quoteIdentifier(grid->table());
        for (const QString& what : {u"INSERT"_s, u"UPDATE"_s}) {
            const QString trigger = u"refuse_"_s + what;
            if (on)
                grid->database().execute(u"CREATE TEMP TRIGGER "_s + trigger + u" BEFORE " + what +
                                         u" ON " + table +
                                         u" BEGIN SELECT RAISE(ABORT, 'refused'); END");
            else
                grid->database().execute(u"DROP TRIGGER IF EXISTS "_s + trigger);
        }
    }

    void expectCommandsWaitFor(QWidget* screen, DataGrid* grid) {
        if (grid->rowCount() == 0) {
            grid->database().execute(u"INSERT INTO "_s + Database::quoteIdentifier(grid->table()) +
                                     u" DEFAULT VALUES");
            grid->refresh();
        }
        ASSERT_GT(grid->rowCount(), 0);
        refuseWrites(grid, true);
        // Whatever fails below, the next grid starts with a table that takes writes.
        struct TakesWritesAgain {
            DataGrid* grid;
            ~TakesWritesAgain() { refuseWrites(grid, false); }
        } takesWritesAgain{grid};
        const auto [column, typed] = changeFirstRow(grid);
        ASSERT_GE(column, 0);
        ASSERT_FALSE(grid->updatePendingRow());
        presenter.reset();

        int tried = 0;
        for (QAbstractButton* button : commandButtons(screen)) {
            if (zemko::ui::readsNoGridRows(button) || !button->isEnabled())
                continue;
            SCOPED_TRACE(QString(button->objectName() + u' ' +
                                 QString::fromLatin1(button->metaObject()->className()))
                             .toStdString());
            ++tried;
            const qint64 before = changes();
            const QWidgetList windows = QApplication::topLevelWidgets();
            // A button that opens a modal dialog instead of waiting would hang the test: the
            // dialog is closed and counted as a failure.
            QStringList dialogs;
            QTimer watchdog;
            QObject::connect(&watchdog, &QTimer::timeout, [&dialogs] {
                if (QWidget* modal = QApplication::activeModalWidget()) {
                    dialogs << modal->objectName();
                    modal->close();
                }
            });
            watchdog.start(50);
            presenter.reset();
            button->click();
            watchdog.stop();

            EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(u' ').toStdString();
            ASSERT_EQ(presenter.boxes().size(), 1);
            EXPECT_TRUE(presenter.last().text.startsWith(u"行を書き込めませんでした。"_s))
                << presenter.last().text.toStdString();
            EXPECT_EQ(changes(), before); // nothing stored, deleted or refilled
            EXPECT_EQ(QApplication::topLevelWidgets().size(), windows.size()); // no preview
            EXPECT_TRUE(screen->isVisible());
            EXPECT_TRUE(grid->hasPendingRow());
            EXPECT_EQ(grid->currentRow(), 0);
            EXPECT_EQ(grid->text(0, column), typed);
        }
        EXPECT_GT(tried, 0);

        // Once the table takes writes again the row is written.
        refuseWrites(grid, false);
        EXPECT_TRUE(grid->updatePendingRow());
        EXPECT_FALSE(grid->hasPendingRow());
    }

    TempDir dir;
    zemko::ui::ScriptedPresenter presenter;
    zemko::ui::ScopedPresenter scoped{presenter};
};

TEST_F(GridScreens, EveryCommandWaitsForARowItsGridCouldNotWrite) {
    QStringList checked;
    for (const QString& name : ScreenRegistry::names()) {
        SCOPED_TRACE(name.toStdString());
        QPointer<QWidget> screen = ScreenRegistry::show(name);
        ASSERT_TRUE(screen);
        for (DataGrid* grid : screen->findChildren<DataGrid*>()) {
            SCOPED_TRACE(grid->objectName().toStdString());
            checked << name;
            expectCommandsWaitFor(screen, grid);
        }
        screen->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The screens with a grid known today were among them; a new one is checked by itself.
    for (const char16_t* known : {u"Zemko", u"Frmコード", u"Frm仕入先情報", u"Frm商品情報"})
        EXPECT_TRUE(checked.contains(QString::fromUtf16(known)))
            << QString::fromUtf16(known).toStdString();
}

} // namespace
} // namespace zemko::test

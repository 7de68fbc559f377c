#pragma once

#include "order/logic/line_work_table.h"
#include "order/logic/order_history.h"
#include "order/screen/zemko.h"
#include "platform/db/database.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/grid/grid_drop_down.h"
#include "platform/ui/message_presenter.h"
#include "platform/ui/number_box.h"
#include "platform/ui/screen_registry.h"
#include "platform/ui/text_box.h"
#include "shell/shared_module.h"
#include "tests/support/delivered_databases.h"
#include "tests/support/temp_dir.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <memory>

namespace zemko::test {

using namespace Qt::Literals::StringLiterals;

inline QString s(const char16_t* text) {
    return QString::fromUtf16(text);
}

using zemko::order::履歴列;
using zemko::order::明細列;

// A column of the line grid or of the history list by its position.
constexpr int col(明細列 c) {
    return static_cast<int>(c);
}
constexpr int col(履歴列 c) {
    return static_cast<int>(c);
}

// The delivered databases open as DataDB and WorkDB, settings of a typical user, a fixed date,
// a scripted presenter, and the order screen shown and active.
class OrderScreen : public ::testing::Test {
protected:
    using Value = zemko::Value;

    static QDate today() { return QDate(2006, 7, 21); }

    void SetUp() override {
        using namespace zemko::shell;
        const DatabasePaths paths = makeDatabases(dir);
        DataDB = zemko::db::Database::open(paths.data);
        WorkDB = zemko::db::Database::open(paths.work);
        CompanySettings = {};
        CompanySettings.年号 = u"和暦"_s;
        CompanySettings.税区分 = u"外税"_s;
        CompanySettings.税端数 = u"四捨五入"_s;
        CompanySettings.行端数 = u"四捨五入"_s;
        CompanySettings.小数 = u"使用しない"_s;
        CompanySettings.商品表示順 = u"品名順"_s;
        CompanySettings.自社名 = u"ゼムコ商事"_s;
        LinesEdited = false;
        SetToday(today());
        zemko::ui::ScreenRegistry::clear();
    }

    void TearDown() override {
        screen.reset();
        zemko::ui::ScreenRegistry::clear();
        zemko::shell::SetToday(QDate());
        zemko::shell::DataDB.close();
        zemko::shell::WorkDB.close();
        zemko::shell::DataDB = {};
        zemko::shell::WorkDB = {};
    }

    // Opens the screen (after the test has set the settings and the masters it needs).
    void open() {
        screen = std::make_unique<zemko::order::Zemko>();
        screen->show();
        QApplication::setActiveWindow(screen.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    }

    template <typename T> T* child(const char16_t* name) const {
        T* w = screen->findChild<T*>(s(name));
        EXPECT_NE(w, nullptr) << QString::fromUtf16(name).toStdString();
        return w;
    }
    zemko::ui::DataGrid* lines() const { return child<zemko::ui::DataGrid>(u"Grid明細"); }
    zemko::ui::DataGrid* history() const { return child<zemko::ui::DataGrid>(u"Grid履歴リスト"); }
    QString text(const char16_t* name) const {
        QObject* o = screen->findChild<QObject*>(s(name));
        if (auto* t = qobject_cast<zemko::ui::TextBox*>(o))
            return t->text();
        if (auto* c = qobject_cast<QComboBox*>(o))
            return c->currentText();
        if (auto* l = qobject_cast<QLineEdit*>(o))
            return l->text();
        ADD_FAILURE() << "no text control " << QString::fromUtf16(name).toStdString();
        return {};
    }
    Value amount(const char16_t* name) const { return child<zemko::ui::NumberBox>(name)->value(); }
    void click(const char16_t* name) { child<QPushButton>(name)->click(); }

    static void focus(QWidget* w) {
        w->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }
    // Moves the focus somewhere harmless (the memo box), so that the control that had it is left.
    void leave() { focus(child<QWidget>(u"txtメモ")); }

    // Types the text into a cell of the line grid and presses Enter, as the user does: F2 opens
    // the cell's editor, the text replaces what it holds.
    void typeCell(int row, int column, const QString& typed) {
        zemko::ui::DataGrid* grid = lines();
        focus(grid);
        grid->setCurrentCell(row, column);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        QWidget* editor = QApplication::focusWidget();
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            combo->setEditText(typed);
        else if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setText(typed);
        else
            ADD_FAILURE() << "no cell editor";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
        QApplication::processEvents();
    }

    // One field of a line of w明細 (行番号 1 to 99).
    Value line(int n, const char16_t* field) {
        return zemko::shell::WorkDB.scalar(
            u"SELECT "_s + s(field) + u" FROM w明細 WHERE 行番号 = ?", {n});
    }
    Value data(const QString& sql, const zemko::db::Params& params = {}) {
        return zemko::shell::DataDB.scalar(sql, params);
    }

    // A stored slip written straight into the main database: lines (品名, 数量, 単価, 金額).
    struct StoredLine {
        QString 品名;
        double 数量;
        int 単価;
        int 金額;
    };
    void storeSlip(int number, const QString& supplier, QDate date, const QList<StoredLine>& items,
                   int 発注金額 = 0) {
        using zemko::Currency;
        auto& db = zemko::shell::DataDB;
        db.insertRow(u"発注書ヘッダ"_s, {{u"伝票番号"_s, number},
                                         {u"日付"_s, date},
                                         {u"仕入先名"_s, supplier},
                                         {u"仕入先情報"_s, u""_s},
                                         {u"敬称"_s, u"御中"_s},
                                         {u"発注金額"_s, Value(Currency::fromInteger(発注金額))}});
        int n = 0;
        for (const StoredLine& item : items) {
            db.insertRow(u"発注書"_s, {{u"伝票番号"_s, number},
                                       {u"日付"_s, date},
                                       {u"仕入先名"_s, supplier},
                                       {u"行番号"_s, n++},
                                       {u"伝票区分"_s, 1},
                                       {u"品名"_s, item.品名},
                                       {u"数量"_s, item.数量},
                                       {u"単価"_s, Value(Currency::fromInteger(item.単価))},
                                       {u"金額"_s, Value(Currency::fromInteger(item.金額))}});
        }
    }

    // Loads a slip as the user does: the number typed into txtNo, then the focus leaves it.
    void load(int number) {
        auto* no = child<zemko::ui::TextBox>(u"txtNo");
        focus(no);
        no->setText(QString::number(number));
        leave();
    }

    TempDir dir;
    zemko::ui::ScriptedPresenter presenter;
    zemko::ui::ScopedPresenter scoped{presenter};
    std::unique_ptr<zemko::order::Zemko> screen;
};

} // namespace zemko::test

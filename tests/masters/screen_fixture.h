/*
 * A gtest fixture template that opens one screen class as a real window, shown and active, over
 * the databases from MasterDatabases, with a scripted message presenter installed for the
 * fixture's lifetime. SetUp points the shell's DataDB and WorkDB at the fixture's databases and
 * resets the company settings, the print count and the screen registry. A test then calls open()
 * before the name-based helpers, which all dereference screen. Those helpers find controls by
 * object name, read or set their text, and compare control geometry in twips.
 */
#pragma once

#include "platform/db/database.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/message_presenter.h"
#include "platform/ui/screen_registry.h"
#include "platform/ui/text_box.h"
#include "platform/ui/twips.h"
#include "shell/shared_module.h"
#include "tests/masters/masters_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest/QTest>
#include <memory>

namespace zemko::test {

using namespace Qt::Literals::StringLiterals;

// A master screen over the delivered databases (DataDB and WorkDB), with a scripted presenter,
// shown and active. Screen is the screen's class.
template <typename Screen> class MasterScreen : public MasterDatabases {
protected:
    void SetUp() override {
        MasterDatabases::SetUp();
        zemko::shell::DataDB = data;
        zemko::shell::WorkDB = work;
        zemko::shell::CompanySettings = {};
        // Each test starts from the 名称順 order setting; a test that needs another order sets it
        // after SetUp and before open().
        zemko::shell::CompanySettings.仕入先情報表示順 = u"名称順"_s;
        zemko::shell::ListPrintCount.clear();
        zemko::ui::ScreenRegistry::clear();
    }
    void TearDown() override {
        // Destroys the screen first, while the registry and the shell databases it was opened with
        // are still set.
        screen.reset();
        zemko::ui::ScreenRegistry::clear();
        zemko::shell::DataDB = {};
        zemko::shell::WorkDB = {};
        MasterDatabases::TearDown();
    }

    void open() {
        screen = std::make_unique<Screen>();
        screen->show();
        QApplication::setActiveWindow(screen.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        // Clears what the presenter recorded during construction, so that box counts in a test
        // cover only the test's own actions.
        presenter.reset();
    }

    template <typename T> T* child(const char16_t* name) const {
        T* w = screen->template findChild<T*>(QString::fromUtf16(name));
        // A missing control fails the test but still returns nullptr; expectPlaces skips such
        // entries rather than dereferencing them.
        EXPECT_NE(w, nullptr) << QString::fromUtf16(name).toStdString();
        return w;
    }
    void click(const char16_t* name) { child<QAbstractButton>(name)->click(); }
    QString text(const char16_t* name) const {
        // Looks the control up as a plain QObject, then tries TextBox, QComboBox and QLabel in
        // that order; any other type fails the test and yields an empty string.
        QObject* o = screen->template findChild<QObject*>(QString::fromUtf16(name));
        if (auto* t = qobject_cast<zemko::ui::TextBox*>(o))
            return t->text();
        if (auto* c = qobject_cast<QComboBox*>(o))
            return c->currentText();
        if (auto* l = qobject_cast<QLabel*>(o))
            return l->text();
        ADD_FAILURE() << "no text control " << QString::fromUtf16(name).toStdString();
        return {};
    }
    void setText(const char16_t* name, const QString& value) {
        child<zemko::ui::TextBox>(name)->setText(value);
    }
    // The grid's rows, one column, as shown.
    QStringList column(zemko::ui::Grid* grid, int col) const {
        QStringList cells;
        for (int row = 0; row < grid->rowCount(); ++row)
            cells << grid->text(row, col);
        return cells;
    }
    static void focus(QWidget* w) {
        w->setFocus(Qt::OtherFocusReason);
        // Runs pending events so that focus-in handlers have finished before the test goes on.
        QApplication::processEvents();
    }

    // Checks the place of each named control within its parent, in twips.
    struct Place {
        const char16_t* name;
        int left, top, width, height;
    };
    void expectPlaces(std::initializer_list<Place> places) {
        for (const Place& p : places) {
            QWidget* w = child<QWidget>(p.name);
            if (!w)
                continue;
            // geometry() is relative to the parent, so each expected rectangle is the twips
            // position inside the control's own container.
            EXPECT_EQ(w->geometry(), zemko::ui::twipsRect(p.left, p.top, p.width, p.height))
                << QString::fromUtf16(p.name).toStdString();
        }
    }

    zemko::ui::ScriptedPresenter presenter;
    // Declared after presenter, so it is built after it and torn down before it.
    zemko::ui::ScopedPresenter scoped{presenter};
    std::unique_ptr<Screen> screen;
};

} // namespace zemko::test

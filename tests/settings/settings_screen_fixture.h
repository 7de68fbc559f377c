/*
 * Support for tests of the settings screen. It provides a scripted replacement for the file,
 * colour and font dialogs, and a fixture that points the shell's global DataDB, WorkDB and
 * DataPath at fresh delivered databases before each test. The presenter and the pickers are
 * installed through guard members constructed from them. Tests call open to create and activate a
 * screen, then reach its controls by object name through child, text, click and focus. TearDown
 * destroys the screen first, then clears the registry and closes and resets the shell's databases.
 */
#pragma once

#include "platform/db/database.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/message_presenter.h"
#include "platform/ui/number_box.h"
#include "platform/ui/screen_registry.h"
#include "platform/ui/text_box.h"
#include "settings/screen/picker_dialogs.h"
#include "shell/shared_module.h"
#include "tests/settings/settings_fixture.h"

#include <QApplication>
#include <QPushButton>
#include <QtTest/QTest>
#include <deque>
#include <memory>

namespace zemko::test {

// Dialogs that record what they were opened on and answer from queues; an empty queue cancels.
class ScriptedPickers final : public zemko::settings::PickerDialogs {
public:
    // Each dialog records the value it was opened on, then answers with the next queued result. A
    // queued nullopt and an empty queue both mean cancel.
    std::optional<QString> openFile(QWidget*, const QString& current) override {
        fileOpenedOn << current;
        return take(files);
    }
    std::optional<QColor> color(QWidget*, const QColor& current) override {
        colorOpenedOn << current;
        return take(colors);
    }
    std::optional<zemko::settings::FontChoice>
    font(QWidget*, const zemko::settings::FontChoice& current) override {
        fontOpenedOn << current;
        return take(fonts);
    }

    std::deque<std::optional<QString>> files;
    std::deque<std::optional<QColor>> colors;
    std::deque<std::optional<zemko::settings::FontChoice>> fonts;
    QStringList fileOpenedOn;
    QList<QColor> colorOpenedOn;
    QList<zemko::settings::FontChoice> fontOpenedOn;

private:
    // The front is copied before it is popped, so the answer outlives its removal from the queue.
    template <typename T> static std::optional<T> take(std::deque<std::optional<T>>& queue) {
        if (queue.empty())
            return std::nullopt;
        auto v = queue.front();
        queue.pop_front();
        return v;
    }
};

// The delivered databases open as the shell's DataDB and WorkDB, the data folder set, a
// scripted presenter and scripted pickers, an empty screen registry.
class SettingsScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        using namespace zemko::shell;
        paths = makeDatabases(dir);
        DataDB = zemko::db::Database::open(paths.data);
        WorkDB = zemko::db::Database::open(paths.work);
        // DataPath is the temporary folder with a trailing '/'.
        DataPath = dir.path() + u'/';
        // These shell globals outlive each test, so they are cleared here to keep one test's state
        // from reaching the next.
        CompanySettings = {};
        HintFormName.clear();
        HintCtlName.clear();
        HintFormTitle.clear();
        zemko::ui::ScreenRegistry::clear();
    }
    void TearDown() override {
        // The screen is destroyed while the registry and the databases are still in place.
        screen.reset();
        zemko::ui::ScreenRegistry::clear();
        zemko::shell::DataDB.close();
        zemko::shell::WorkDB.close();
        // Assigning {} after closing leaves default-constructed databases behind for the next
        // test.
        zemko::shell::DataDB = {};
        zemko::shell::WorkDB = {};
    }

    // The fixture owns the screen, and opening another destroys the previous one. Waiting for
    // activation records a failure without stopping the test.
    template <typename Screen> Screen* open() {
        auto* s = new Screen;
        screen.reset(s);
        s->show();
        QApplication::setActiveWindow(s);
        EXPECT_TRUE(QTest::qWaitForWindowActive(s));
        return s;
    }

    // A missing control is recorded as a non-fatal failure, and nullptr is returned.
    template <typename T> T* child(const char16_t* name) const {
        T* w = screen->findChild<T*>(qs(name));
        EXPECT_NE(w, nullptr) << qs(name).toStdString();
        return w;
    }
    // The control is tried as a TextBox first, then as a ComboBox.
    QString text(const char16_t* name) const {
        QObject* o = screen->findChild<QObject*>(qs(name));
        if (auto* t = qobject_cast<zemko::ui::TextBox*>(o))
            return t->text();
        if (auto* c = qobject_cast<zemko::ui::ComboBox*>(o))
            return c->text();
        ADD_FAILURE() << "no text control " << qs(name).toStdString();
        return {};
    }
    void click(const char16_t* name) { child<QPushButton>(name)->click(); }
    // Processing events lets focus handlers run before the test's next step.
    static void focus(QWidget* w) {
        w->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }

    zemko::Value scalar(const QString& sql) { return zemko::shell::DataDB.scalar(sql); }

    TempDir dir;
    DatabasePaths paths;
    zemko::ui::ScriptedPresenter presenter;
    // Each guard is declared after the object it wraps, so it is destroyed before that object.
    zemko::ui::ScopedPresenter presenterGuard{presenter};
    ScriptedPickers pickers;
    zemko::settings::ScopedPickerDialogs pickersGuard{pickers};
    std::unique_ptr<QWidget> screen;
};

} // namespace zemko::test

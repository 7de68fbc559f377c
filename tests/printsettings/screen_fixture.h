#pragma once

#include "print_layout_fixture.h"

#include "platform/ui/message_presenter.h"
#include "platform/ui/screen_registry.h"
#include "printsettings/screen/layout_dialogs.h"
#include "printsettings/screen/set_prn_form.h"
#include "shell/shared_module.h"

#include <QApplication>
#include <QTest>
#include <deque>
#include <vector>

namespace zemko::printsettings::test {

// Font and colour dialogs that record what they were opened on and answer by script; a dialog
// without a queued answer is cancelled.
class ScriptedDialogs final : public LayoutDialogs {
public:
    std::optional<FontChoice> chooseFont(QWidget*, const FontChoice& start,
                                         bool withBold) override {
        fontStarts.push_back(start);
        fontWithBold.push_back(withBold);
        return next(fontAnswers);
    }
    std::optional<QColor> chooseColour(QWidget*, const QColor& start) override {
        colourStarts.push_back(start);
        return next(colourAnswers);
    }

    std::vector<FontChoice> fontStarts;
    std::vector<bool> fontWithBold;
    std::deque<FontChoice> fontAnswers;
    std::vector<QColor> colourStarts;
    std::deque<QColor> colourAnswers;

private:
    template <typename T> static std::optional<T> next(std::deque<T>& answers) {
        if (answers.empty())
            return std::nullopt;
        const T a = answers.front();
        answers.pop_front();
        return a;
    }
};

// The control of a screen by its name.
template <typename T> T* child(QWidget* form, const char16_t* name) {
    return form->findChild<T*>(QString::fromUtf16(name));
}

// The delivered databases open as DataDB and WorkDB, the four screens registered by name, the
// message boxes scripted and the dialogs scripted for every screen opened with open().
class SetPrnScreen : public PrintLayoutDatabase {
protected:
    void SetUp() override {
        PrintLayoutDatabase::SetUp();
        using namespace zemko::shell;
        DataDBPath = paths.data;
        WorkDBPath = paths.work;
        DataDB = data;
        WorkDB = zemko::db::Database::open(paths.work);
        CompanySettings = {};
        PrnInfo = {};
        PrnInfoIndex.reset();
        zemko::ui::ScreenRegistry::clear();
        RegisterSetPrnScreens();
    }
    void TearDown() override {
        for (const PrintLayoutInstance& i : printLayoutInstances())
            delete zemko::ui::ScreenRegistry::find(i.formName);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringView(u"Hint"))
                delete w;
        zemko::ui::ScreenRegistry::clear();
        zemko::shell::WorkDB.close();
        zemko::shell::DataDB = {};
        zemko::shell::WorkDB = {};
        PrintLayoutDatabase::TearDown();
    }

    // Shows the screen by its name, as the settings screen does, with the scripted dialogs.
    SetPrnForm* open(PrintLayoutScreen id = PrintLayoutScreen::HA4) {
        auto* form = qobject_cast<SetPrnForm*>(
            zemko::ui::ScreenRegistry::show(printLayoutInstance(id).formName));
        if (form)
            form->setDialogs(&dialogs);
        return form;
    }
    // Makes the screen the active window, for what depends on the focus.
    static void activate(QWidget* form) {
        form->show();
        form->activateWindow();
        QApplication::setActiveWindow(form);
        static_cast<void>(QTest::qWaitForWindowActive(form));
    }

    zemko::ui::ScriptedPresenter presenter;
    zemko::ui::ScopedPresenter scoped{presenter};
    ScriptedDialogs dialogs;
};

} // namespace zemko::printsettings::test

#pragma once

#include "platform/ui/message_presenter.h"

#include <QString>
#include <functional>
#include <gtest/gtest.h>

namespace zemko::test {

// Runs an action while a grid holds a row it could not write, ready to answer Yes to whatever it
// asks, and tells whether the grid's notice was all that came: no question, no completion.
inline ::testing::AssertionResult onlyTheRowNotice(ui::ScriptedPresenter& presenter,
                                                   const std::function<void()>& action) {
    presenter.reset();
    presenter.answer({ui::MessageAnswer::Yes, ui::MessageAnswer::Yes});
    action();
    const QList<ui::MessageBox>& boxes = presenter.boxes();
    if (boxes.size() != 1) {
        return ::testing::AssertionFailure()
               << boxes.size() << " boxes instead of the grid's notice alone; the last: "
               << presenter.last().text.toStdString();
    }
    if (!boxes.first().text.startsWith(u"行を書き込めませんでした。"))
        return ::testing::AssertionFailure()
               << "not the grid's notice: " << boxes.first().text.toStdString();
    return ::testing::AssertionSuccess();
}

} // namespace zemko::test

#pragma once

// The same table of typed and pasted entries for every number box that a user can type into, on
// the screen that shows it: the box takes exactly the number typed or, with its notice and the
// focus kept, keeps the value it held. Never digits joined across a character it cannot take.

#include "platform/ui/message_presenter.h"
#include "platform/ui/number_box.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QWindow>
#include <QtTest/QTest>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>

namespace zemko::test {

using namespace Qt::Literals::StringLiterals;

// The number the box ought to take for one of the table's entries, or nullopt when it ought to
// refuse it: fractions only within the box's decimals, and only numbers within its range.
inline std::optional<double> numberTakenFrom(const QString& entry,
                                             const zemko::ui::NumberBox& box) {
    struct Known {
        const char16_t* text;
        std::optional<double> number; // as written, before the box's own limits
        int decimals;                 // digits after the point the number needs
    };
    static const Known table[] = {
        {u"1.5", 1.5, 1},          {u"1.23456", 1.23456, 5},
        {u"-0.5", -0.5, 1},        {u"1a2", std::nullopt, 0},
        {u"１２", 12, 0},          {u"1,000", 1000, 0},
        {u"1e5", std::nullopt, 0}, {u"99999999999", 99999999999.0, 0},
        {u"1,5", std::nullopt, 0}, {u"12,34", std::nullopt, 0},
        {u"1,234", 1234, 0},       {u"-1,234.5", -1234.5, 1},
    };
    for (const Known& k : table) {
        if (entry != QString::fromUtf16(k.text))
            continue;
        if (!k.number || k.decimals > box.decimals() || *k.number < box.minimum() ||
            *k.number > box.maximum())
            return std::nullopt;
        return k.number;
    }
    ADD_FAILURE() << "no expectation for " << entry.toStdString();
    return std::nullopt;
}

inline const QStringList& numberBoxEntries() {
    static const QStringList entries{u"1.5"_s,  u"1.23456"_s, u"-0.5"_s,  u"1a2"_s,
                                     u"１２"_s, u"1,000"_s,   u"1e5"_s,   u"99999999999"_s,
                                     u"1,5"_s,  u"12,34"_s,   u"1,234"_s, u"-1,234.5"_s};
    return entries;
}

// Types (key by key, through the window as a keyboard does) or pastes every entry of the table
// into the box, with everything in it selected, then presses Tab; checks what the box then holds,
// the notice and where the focus is. The box starts each entry from `start`.
inline void expectNumberBoxEntries(zemko::ui::NumberBox* box, double start) {
    zemko::ui::ScriptedPresenter user;
    zemko::ui::ScopedPresenter scoped(user);
    QWindow* window = box->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    for (const bool pasted : {false, true}) {
        for (const QString& entry : numberBoxEntries()) {
            SCOPED_TRACE(box->objectName().toStdString() + (pasted ? " pasted " : " typed ") +
                         entry.toStdString());
            user.reset();
            box->setValue(start);
            const zemko::Value before = box->value();
            box->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            ASSERT_TRUE(box->hasFocus());
            box->selectAll();
            if (pasted) {
                QApplication::clipboard()->setText(entry);
                QTest::keyClick(window, Qt::Key_V, Qt::ControlModifier);
            } else {
                for (const QChar c : entry) {
                    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                    QApplication::sendEvent(box, &press);
                }
            }
            QTest::keyClick(window, Qt::Key_Tab);
            QApplication::processEvents();
            const std::optional<double> taken = numberTakenFrom(entry, *box);
            if (taken) {
                EXPECT_TRUE(user.boxes().isEmpty());
                EXPECT_DOUBLE_EQ(box->value().toDouble(), *taken);
                EXPECT_FALSE(box->hasFocus());
            } else {
                ASSERT_EQ(user.boxes().size(), 1);
                EXPECT_EQ(user.last().title, u"入力注意"_s);
                EXPECT_EQ(user.last().text, box->refusalText());
                EXPECT_EQ(box->value(), before);
                EXPECT_TRUE(box->hasFocus());
            }
        }
    }
}

} // namespace zemko::test

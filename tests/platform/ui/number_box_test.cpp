#include "platform/ui/number_box.h"

#include "focus_window.h"
#include "platform/ui/message_presenter.h"

#include <QClipboard>
#include <optional>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using zemko::Currency;
using zemko::Value;
using zemko::test::FocusWindow;
using zemko::ui::NumberBox;

namespace {

// A box like the unit price of the product panel: whole numbers from -99999 to 99999, shown
// "#,###,###", edited "####0".
NumberBox* priceBox(FocusWindow& w) {
    auto* box = w.add(new NumberBox);
    box->setRange(-99999, 99999);
    box->setDisplayPattern(u"#,###,###"_s);
    box->setEditPattern(u"####0"_s);
    return box;
}

} // namespace

TEST(NumberBox, EmptyIsNullAndValueKeepsItsType) {
    FocusWindow w;
    NumberBox* box = priceBox(w);
    EXPECT_TRUE(box->value().isNull());
    EXPECT_EQ(box->text(), QString());

    box->setValue(1234);
    EXPECT_EQ(box->value(), Value(Currency::fromInteger(1234)));
    box->setValueType(NumberBox::ValueType::Double);
    EXPECT_EQ(box->value(), Value(1234.0));

    box->clear();
    EXPECT_TRUE(box->value().isNull());
    EXPECT_EQ(box->text(), QString());
}

TEST(NumberBox, DisplayPatternWithoutFocusEditPatternWithFocus) {
    FocusWindow w;
    NumberBox* box = priceBox(w);
    box->setValue(12345);
    EXPECT_EQ(box->text(), u"12,345"_s);
    FocusWindow::focus(box);
    ASSERT_TRUE(box->hasFocus());
    EXPECT_EQ(box->text(), u"12345"_s);
    w.leave();
    EXPECT_EQ(box->text(), u"12,345"_s);

    // "#,###" shows nothing for 0, yet the box still holds 0, not Null.
    box->setDisplayPattern(u"#,###"_s);
    box->setValue(0);
    EXPECT_EQ(box->text(), QString());
    EXPECT_EQ(box->value(), Value(Currency()));
}

// Showing a value by a coarser edit pattern must not round the value.
TEST(NumberBox, FocusWithoutTypingKeepsExactValue) {
    FocusWindow w;
    auto* box = w.add(new NumberBox);
    box->setDisplayPattern(u"#,##0.00"_s);
    box->setEditPattern(u"####0"_s);
    box->setValue(Currency::fromUnits(25000)); // 2.5
    FocusWindow::focus(box);
    EXPECT_EQ(box->text(), u"3"_s);
    w.leave();
    EXPECT_EQ(box->value(), Value(Currency::fromUnits(25000)));
    EXPECT_EQ(box->text(), u"2.50"_s);
}

// What the user types or pastes, and what the box then holds: the number typed, or, refused with
// the box's notice and the focus kept in the box, the value it held before (777). Never digits
// joined across a character the box cannot take.
enum class Entry { Typed, Pasted };

struct EntryCase {
    const char16_t* input;
    std::optional<Value> taken; // nullopt: refused
};

void checkEntries(int decimals, double maximum, const QList<EntryCase>& cases) {
    for (const Entry entry : {Entry::Typed, Entry::Pasted}) {
        for (const EntryCase& c : cases) {
            const QString input = QString::fromUtf16(c.input);
            SCOPED_TRACE((entry == Entry::Typed ? "typed " : "pasted ") + input.toStdString() +
                         " into a box with " + std::to_string(decimals) + " decimals");
            zemko::ui::ScriptedPresenter user;
            zemko::ui::ScopedPresenter scoped(user);
            FocusWindow w;
            NumberBox* box = priceBox(w);
            box->setRange(-maximum, maximum);
            box->setDecimals(decimals);
            box->setValue(777);
            FocusWindow::focus(box);
            box->selectAll();
            if (entry == Entry::Typed) {
                zemko::test::typeText(box, input);
            } else {
                QApplication::clipboard()->setText(input);
                QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            }
            // While the text is no number the box takes, it holds what it held before.
            if (!c.taken) {
                EXPECT_EQ(box->value(), Value(Currency::fromInteger(777)));
            }
            w.leave();
            if (c.taken) {
                EXPECT_TRUE(user.boxes().isEmpty());
                EXPECT_EQ(box->value(), *c.taken);
                EXPECT_FALSE(box->hasFocus());
                continue;
            }
            ASSERT_EQ(user.boxes().size(), 1);
            EXPECT_EQ(user.last().title, u"入力注意"_s);
            EXPECT_EQ(user.last().icon, zemko::ui::MessageIcon::Exclamation);
            EXPECT_EQ(user.last().text, box->refusalText());
            EXPECT_EQ(box->value(), Value(Currency::fromInteger(777)));
            EXPECT_TRUE(box->hasFocus());
            EXPECT_EQ(box->text(), u"777"_s); // the edit pattern, ready to be typed over
            EXPECT_EQ(box->selectedText(), u"777"_s);
            // The user gives up and leaves with the earlier value: no further notice.
            w.leave();
            EXPECT_EQ(user.boxes().size(), 1);
            EXPECT_EQ(box->text(), u"777"_s);
        }
    }
}

Value whole(long long v) {
    return Value(Currency::fromInteger(v));
}

TEST(NumberBox, WholeNumberBoxTakesOnlyTheWholeNumberTyped) {
    checkEntries(0, 99999,
                 {
                     {u"1.5", std::nullopt},
                     {u"1.23456", std::nullopt},
                     {u"-0.5", std::nullopt},
                     {u"1a2", std::nullopt},
                     {u"１２", whole(12)},
                     {u"1,000", whole(1000)},
                     {u"1e5", std::nullopt},
                     {u"99999999999", std::nullopt},
                     {u"123456", std::nullopt},
                     {u"-99999", whole(-99999)},
                     {u"1.00", whole(1)}, // no fraction: the whole number typed
                     {u"１．５", std::nullopt},
                     {u"1,,000", std::nullopt},
                     // A comma separates thousands, or the text is no number at all.
                     {u"1,5", std::nullopt},
                     {u"12,34", std::nullopt},
                     {u"1,2,3", std::nullopt},
                     {u"1,2345", std::nullopt},
                     {u"1234,567", std::nullopt},
                     {u",5", std::nullopt},
                     {u"5,", std::nullopt},
                     {u"1,234", whole(1234)},
                     {u"-1,234", whole(-1234)},
                     {u"１，２３４", whole(1234)},
                 });
}

TEST(NumberBox, BoxWithDecimalsTakesUpToItsDecimals) {
    checkEntries(2, 99999999.99,
                 {
                     {u"1.5", Value(Currency::fromUnits(15000))},
                     {u"1.23456", std::nullopt},
                     {u"-0.5", Value(Currency::fromUnits(-5000))},
                     {u"1a2", std::nullopt},
                     {u"１２", whole(12)},
                     {u"1,000", whole(1000)},
                     {u"1e5", std::nullopt},
                     {u"99999999999", std::nullopt},
                     {u"1.250", Value(Currency::fromUnits(12500))},
                     {u"1,5", std::nullopt},
                     {u"12,34", std::nullopt},
                     {u"1,2,3", std::nullopt},
                     {u"1,2345", std::nullopt},
                     {u"1,234.5,6", std::nullopt},
                     {u"1.2,5", std::nullopt},
                     {u"12,345,678", whole(12345678)},
                     {u"-1,234.5", Value(Currency::fromUnits(-12345000))},
                 });
}

// A half-typed "1,23" is on its way to "1,234": the box holds its earlier value meanwhile and
// takes the number when it is complete; left half-typed, it is refused.
TEST(NumberBox, GroupsAreJudgedWhenTheNumberIsCommitted) {
    zemko::ui::ScriptedPresenter user;
    zemko::ui::ScopedPresenter scoped(user);
    FocusWindow w;
    NumberBox* box = priceBox(w);
    box->setValue(5);
    FocusWindow::focus(box);
    box->selectAll();
    zemko::test::typeText(box, u"1,23"_s);
    EXPECT_EQ(box->value(), whole(5));
    zemko::test::typeText(box, u"4"_s);
    EXPECT_EQ(box->value(), whole(1234));
    w.leave();
    EXPECT_TRUE(user.boxes().isEmpty());
    EXPECT_EQ(box->text(), u"1,234"_s);

    FocusWindow::focus(box);
    box->selectAll();
    zemko::test::typeText(box, u"1,23"_s);
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_EQ(user.boxes().size(), 1);
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(box->value(), whole(1234));
}

// The notice names what the box takes.
TEST(NumberBox, RefusalTextNamesRangeAndDecimals) {
    FocusWindow w;
    NumberBox* box = priceBox(w);
    EXPECT_EQ(box->refusalText(), u"-99,999 から 99,999 までの整数を入力してください。"_s);
    box->setRange(0, 99999999.99);
    box->setDecimals(2);
    EXPECT_EQ(box->refusalText(),
              u"0.00 から 99,999,999.99 までの数値を、小数点以下 2 桁までで入力してください。"_s);
}

// Enter refuses as leaving does; the focus stays, and a number typed next is taken.
TEST(NumberBox, EnterRefusesAndTheNextNumberIsTaken) {
    zemko::ui::ScriptedPresenter user;
    zemko::ui::ScopedPresenter scoped(user);
    FocusWindow w;
    NumberBox* box = priceBox(w);
    box->setValue(5);
    FocusWindow::focus(box);
    box->selectAll();
    zemko::test::typeText(box, u"1.23456"_s);
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_EQ(user.boxes().size(), 1);
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(box->value(), whole(5));
    zemko::test::typeText(box, u"42"_s); // types over the selected earlier value
    w.leave();
    EXPECT_EQ(user.boxes().size(), 1);
    EXPECT_EQ(box->value(), whole(42));
    EXPECT_EQ(box->text(), u"42"_s);
}

// Only the window losing the activation (another window in front) refuses nothing: the text
// stays for the user to finish when the window comes back.
TEST(NumberBox, AnotherWindowInFrontLeavesUnfinishedTextAlone) {
    zemko::ui::ScriptedPresenter user;
    zemko::ui::ScopedPresenter scoped(user);
    FocusWindow w;
    NumberBox* box = priceBox(w);
    box->setValue(5);
    FocusWindow::focus(box);
    box->selectAll();
    zemko::test::typeText(box, u"1-"_s);
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(box, &out);
    EXPECT_TRUE(user.boxes().isEmpty());
    EXPECT_EQ(box->text(), u"1-"_s);
    EXPECT_EQ(box->value(), whole(5));
    // Back in the window, the user finishes the number.
    QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(box, &in);
    QTest::keyClick(box, Qt::Key_Backspace);
    zemko::test::typeText(box, u"0"_s);
    w.leave();
    EXPECT_TRUE(user.boxes().isEmpty());
    EXPECT_EQ(box->value(), whole(10));
}

// Text that is only on its way to a number in the range ("5" in a box from 10, a lone "-") is
// refused when the focus leaves: the last value comes back, with the notice.
TEST(NumberBox, IncompleteTextIsRefusedOnLeaving) {
    zemko::ui::ScriptedPresenter user;
    zemko::ui::ScopedPresenter scoped(user);
    FocusWindow w;
    auto* box = w.add(new NumberBox);
    box->setRange(10, 100);
    box->setValue(50);
    for (const QString& typed : {u"5"_s, u"-"_s}) {
        user.reset();
        FocusWindow::focus(box);
        box->selectAll();
        zemko::test::typeText(box, typed);
        EXPECT_EQ(box->value(), Value(Currency::fromInteger(50)));
        w.leave();
        EXPECT_EQ(user.boxes().size(), 1);
        EXPECT_EQ(box->value(), Value(Currency::fromInteger(50)));
        EXPECT_EQ(box->text(), u"50"_s);
        w.leave();
    }
    // Emptying the box is allowed and gives Null.
    user.reset();
    FocusWindow::focus(box);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_TRUE(box->value().isNull());
    w.leave();
    EXPECT_TRUE(box->value().isNull());
    EXPECT_TRUE(user.boxes().isEmpty());
}

TEST(NumberBox, ValueFollowsTypingAndSignalsChanges) {
    FocusWindow w;
    NumberBox* box = priceBox(w);
    int changes = 0;
    QObject::connect(box, &NumberBox::valueChanged, [&] { ++changes; });
    FocusWindow::focus(box);
    zemko::test::typeText(box, u"42"_s);
    EXPECT_EQ(box->value(), Value(Currency::fromInteger(42)));
    EXPECT_EQ(changes, 2); // 4, then 42
    box->setValue(42);
    EXPECT_EQ(changes, 2);
}

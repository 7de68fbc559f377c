#include "platform/ui/number_box.h"

#include "focus_window.h"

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

TEST(NumberBox, TypingIsRefusedWhenNotANumberOrOutOfRange) {
    struct Case {
        const char16_t* typed;
        const char16_t* shownWhileTyping; // what the refusals leave in the box
        double minimum;
        int decimals;
        Value expected; // after the focus left
    };
    const Case cases[] = {
        {u"12a3", u"123", -99999, 0, Value(Currency::fromInteger(123))},
        {u"123456", u"12345", -99999, 0, Value(Currency::fromInteger(12345))},
        {u"-99999", u"-99999", -99999, 0, Value(Currency::fromInteger(-99999))},
        {u"-123456", u"-12345", -99999, 0, Value(Currency::fromInteger(-12345))},
        {u"-5", u"5", 0, 0, Value(Currency::fromInteger(5))},
        {u"1.5", u"15", -99999, 0, Value(Currency::fromInteger(15))},
        {u"1.255", u"1.25", -99999, 2, Value(Currency::fromUnits(12500))},
        {u"１２３", u"123", -99999, 0, Value(Currency::fromInteger(123))},
        {u"1,234", u"1,234", -99999, 0, Value(Currency::fromInteger(1234))},
        {u"abc", u"", -99999, 0, Value::null()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.typed).toStdString());
        FocusWindow w;
        NumberBox* box = priceBox(w);
        box->setRange(c.minimum, 99999);
        box->setDecimals(c.decimals);
        FocusWindow::focus(box);
        zemko::test::typeText(box, QString::fromUtf16(c.typed));
        EXPECT_EQ(box->text(), QString::fromUtf16(c.shownWhileTyping));
        w.leave();
        EXPECT_EQ(box->value(), c.expected);
    }
}

// Text that is only on its way to a number in the range ("5" in a box from 10, a lone "-") is
// refused when the focus leaves: the last value comes back.
TEST(NumberBox, IncompleteTextIsRefusedOnLeaving) {
    FocusWindow w;
    auto* box = w.add(new NumberBox);
    box->setRange(10, 100);
    box->setValue(50);
    for (const QString& typed : {u"5"_s, u"-"_s}) {
        FocusWindow::focus(box);
        box->selectAll();
        zemko::test::typeText(box, typed);
        w.leave();
        EXPECT_EQ(box->value(), Value(Currency::fromInteger(50)));
        EXPECT_EQ(box->text(), u"50"_s);
    }
    // Emptying the box is allowed and gives Null.
    FocusWindow::focus(box);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_TRUE(box->value().isNull());
    w.leave();
    EXPECT_TRUE(box->value().isNull());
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

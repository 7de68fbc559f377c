// Numbers on screen show every digit: a text wider than its box is drawn condensed, and smaller
// only when condensing is not enough.
#include "platform/ui/number_box.h"
#include "platform/ui/text_fitting.h"
#include "platform/ui/twips.h"

#include "focus_window.h"

#include <QFontDatabase>
#include <QStyle>
#include <QStyleOptionFrame>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using zemko::test::FocusWindow;
using zemko::ui::fittingFont;
using zemko::ui::textWidth;

namespace {

QFont screenFont() {
    QFont::insertSubstitution(u"ＭＳ Ｐゴシック"_s, u"IPAPGothic"_s);
    return QFont(u"ＭＳ Ｐゴシック"_s, 9);
}

TEST(TextFitting, FitsCondensedThenSmallerAndLeavesFittingTextAlone) {
    const QFont font = screenFont();
    const QString number = u"99,999,999,999"_s;
    const int natural = textWidth(font, number);
    ASSERT_GT(natural, 40);

    EXPECT_EQ(fittingFont(font, number, natural + 1), font);
    EXPECT_EQ(fittingFont(font, QString(), 1), font);

    // A little too narrow: condensed at its own size.
    const QFont condensed = fittingFont(font, number, natural * 9 / 10);
    EXPECT_LT(condensed.stretch(), 100);
    EXPECT_GE(condensed.stretch(), zemko::ui::minimumStretch);
    EXPECT_EQ(condensed.pointSizeF(), font.pointSizeF());
    EXPECT_LE(textWidth(condensed, number), natural * 9 / 10);

    // Far too narrow: condensed to the limit and smaller.
    const QFont smaller = fittingFont(font, number, natural * 4 / 10);
    EXPECT_EQ(smaller.stretch(), zemko::ui::minimumStretch);
    EXPECT_LT(smaller.pointSizeF(), font.pointSizeF());
    EXPECT_LE(textWidth(smaller, number), natural * 4 / 10);
}

// A price set from the list, beyond what the box lets the user type, shows whole in the
// product panel's price box (1380 twips); while it is edited the box's own font comes back.
TEST(TextFitting, NumberBoxShowsItsLargestNumbersWhole) {
    FocusWindow w;
    auto* box = w.add(new zemko::ui::NumberBox);
    box->setFont(screenFont());
    box->setFixedSize(zemko::ui::twipsSize(1380, 375));
    box->setRange(-99999, 99999);
    box->setDisplayPattern(u"#,###,###"_s);
    box->setEditPattern(u"####0"_s);
    for (const long long v : {99999999999LL, -99999999999LL, 99999LL}) {
        SCOPED_TRACE(v);
        box->setValue(v);
        QStyleOptionFrame option;
        option.initFrom(box);
        option.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box);
        const QRect contents =
            box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
        EXPECT_LE(textWidth(box->font(), box->text()), contents.width() - 4)
            << box->text().toStdString();
        EXPECT_EQ(box->value().toCurrency(), zemko::Currency::fromInteger(v));
    }
    box->setValue(99999999999LL);
    EXPECT_EQ(box->text(), u"99,999,999,999"_s);
    EXPECT_LT(box->font().stretch(), 100);
    FocusWindow::focus(box);
    EXPECT_EQ(box->text(), u"99999999999"_s);
    EXPECT_EQ(box->font(), screenFont());
    w.leave();
    EXPECT_LT(box->font().stretch(), 100);
    // A number that fits is drawn in the box's own font.
    box->setValue(12);
    EXPECT_EQ(box->font(), screenFont());
}

TEST(TextFitting, LabelDrawsALongCountCondensed) {
    FocusWindow w;
    auto* label = w.add(new zemko::ui::FittingLabel);
    label->setFont(screenFont());
    label->setFixedSize(zemko::ui::twipsSize(600, 255));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setText(u"12/40"_s);
    EXPECT_EQ(label->drawnFont(), label->font());
    label->setText(u"50000/50000"_s);
    EXPECT_LT(label->drawnFont().stretch(), 100);
    EXPECT_LE(textWidth(label->drawnFont(), label->text()), label->contentsRect().width());
    // Drawing it keeps the text: it is only drawn narrower.
    EXPECT_FALSE(label->grab().isNull());
    EXPECT_EQ(label->text(), u"50000/50000"_s);
}

} // namespace

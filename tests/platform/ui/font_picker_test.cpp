// The font dialog of the screens that store fonts by name: it opens on what it can show for the
// stored font and gives back what the user left alone unchanged.
#include "platform/ui/font_picker.h"
#include "platform/ui/fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontDialog>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using zemko::ui::StoredFont;

namespace {

// Runs `act` on the font dialog as soon as it shows.
void whenShown(std::function<void(QFontDialog*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* d = qobject_cast<QFontDialog*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(d);
        }
    });
    timer->start();
}

QFont font(const QString& family, double points, bool bold = false) {
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

TEST(FontPicker, AStoredWindowsNameOpensAsItsStandIn) {
    EXPECT_EQ(zemko::ui::dialogFontFamily(u"ＭＳ Ｐ明朝"_s), u"IPAPMincho"_s);
    EXPECT_EQ(zemko::ui::dialogFontFamily(u"ＭＳ ゴシック"_s), u"IPAGothic"_s);
    EXPECT_EQ(zemko::ui::dialogFontFamily(u"IPAGothic"_s), u"IPAGothic"_s);
    // Only the exact stored form: half-width letters name no Windows font of ours.
    EXPECT_EQ(zemko::ui::dialogFontFamily(u"MS P明朝"_s), u"MS P明朝"_s);
}

TEST(FontPicker, WhatTheUserLeftAloneComesBackAsStored) {
    const StoredFont start{u"ＭＳ Ｐ明朝"_s, 10.5, true};
    const QFont shown = font(u"IPAPMincho"_s, 11);
    struct Case {
        const char* what;
        QFont chosen;
        bool withBold;
        StoredFont expected;
    };
    const Case cases[] = {
        {"nothing changed", font(u"IPAPMincho"_s, 11), true, {u"ＭＳ Ｐ明朝"_s, 10.5, true}},
        {"family case", font(u"ipapmincho"_s, 11), false, {u"ＭＳ Ｐ明朝"_s, 10.5, true}},
        {"size changed", font(u"IPAPMincho"_s, 12), true, {u"ＭＳ Ｐ明朝"_s, 12, true}},
        {"family changed", font(u"IPAGothic"_s, 11), true, {u"IPAGothic"_s, 10.5, true}},
        {"both changed", font(u"IPAGothic"_s, 20), false, {u"IPAGothic"_s, 20, true}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zemko::ui::storedFontAfterDialog(start, shown, c.chosen, c.withBold), c.expected)
            << c.what;

    // A family the dialog does not list opened on another one; left alone, the name stays.
    const StoredFont unknown{u"Ｚ明朝"_s, 9, false};
    EXPECT_EQ(zemko::ui::storedFontAfterDialog(unknown, font(u"Sans Serif"_s, 9),
                                               font(u"Sans Serif"_s, 9), false),
              unknown);

    // Bold follows the chosen style where the family has a bold one; without withBold never.
    if (QFontDatabase::families().contains(u"DejaVu Sans"_s)) {
        const StoredFont regular{u"DejaVu Sans"_s, 12, false};
        const QFont dejavu = font(u"DejaVu Sans"_s, 12);
        EXPECT_TRUE(zemko::ui::storedFontAfterDialog(regular, dejavu,
                                                     font(u"DejaVu Sans"_s, 12, true), true)
                        .bold);
        EXPECT_FALSE(zemko::ui::storedFontAfterDialog(regular, dejavu,
                                                      font(u"DejaVu Sans"_s, 12, true), false)
                         .bold);
    }
}

TEST(FontPicker, TheDialogOpensOnTheStandInAndOkGivesTheStoredFontBack) {
    zemko::ui::installFontSubstitutions();
    struct Case {
        StoredFont start;
        QString seenFamily;
        double seenPoints;
    };
    const Case cases[] = {
        {{u"ＭＳ Ｐ明朝"_s, 20, false}, u"IPAPMincho"_s, 20},
        {{u"ＭＳ Ｐ明朝"_s, 10.5, false}, u"IPAPMincho"_s, 11},
        {{u"ＭＳ ゴシック"_s, 11, false}, u"IPAGothic"_s, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start.family.toStdString() + " " + std::to_string(c.start.points));
        QFont seen;
        whenShown([&](QFontDialog* d) {
            seen = d->currentFont();
            d->accept();
        });
        const auto kept = zemko::ui::pickFont(nullptr, c.start, false);
        ASSERT_TRUE(kept);
        EXPECT_EQ(seen.family(), c.seenFamily);
        EXPECT_EQ(seen.pointSizeF(), c.seenPoints);
        EXPECT_EQ(*kept, c.start);
    }

    // Cancel gives nothing; a family and size chosen in the dialog come back as chosen.
    whenShown([](QFontDialog* d) { d->reject(); });
    EXPECT_FALSE(zemko::ui::pickFont(nullptr, {u"ＭＳ Ｐ明朝"_s, 16, false}, false));
    whenShown([](QFontDialog* d) {
        d->setCurrentFont(font(u"IPAGothic"_s, 14));
        d->accept();
    });
    const auto chosen = zemko::ui::pickFont(nullptr, {u"ＭＳ Ｐ明朝"_s, 16, false}, false);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, (StoredFont{u"IPAGothic"_s, 14, false}));
}

} // namespace

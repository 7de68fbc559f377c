/*
 * Tests conversion between twips and pixels at 15 twips per pixel, rounded to the nearest pixel
 * and symmetric for negative values (7 gives 0, 8 gives 1, -8 gives -1).
 */
#include "platform/ui/twips.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace zemko::ui;

TEST(Twips, ConvertsToTheNearestPixel) {
    const struct {
        int twips;
        int pixels;
    } cases[] = {
        {0, 0},    {7, 0},      {8, 1},      {15, 1}, {22, 1},  {23, 2},
        {435, 29}, {9240, 616}, {6915, 461}, {-7, 0}, {-8, -1}, {-15, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(twipsToPixels(c.twips), c.pixels) << c.twips << " twips";
    EXPECT_EQ(pixelsToTwips(29), 435);
}

TEST(Twips, ControlsThatTouchInTwipsTouchInPixels) {
    // 100 twips is 6.67 pixels: rounding each width alone would leave a gap or an overlap.
    const QRect left = twipsRect(100, 0, 100, 300);
    const QRect right = twipsRect(200, 0, 100, 300);
    // Rectangle edges are converted, not widths: 100 to 200 twips gives pixels 7 to 13, and 200 to
    // 300 gives 13 to 20, so the two rectangles share the edge at 13.
    EXPECT_EQ(left.right() + 1, right.left());
    EXPECT_EQ(twipsRect(0, 0, 300, 300).width(), 20);
    EXPECT_EQ(twipsSize(9240, 6720), QSize(616, 448));
    EXPECT_EQ(twipsPoint(120, 2460), QPoint(8, 164));
}

TEST(Twips, PlacesAWidget) {
    QWidget parent;
    QWidget child(&parent);
    // The values 120, 2460, 8940 and 4125 twips divide by 15 into 8, 164, 596 and 275 pixels.
    placeTwips(&child, 120, 2460, 8940, 4125);
    EXPECT_EQ(child.geometry(), QRect(8, 164, 596, 275));
}

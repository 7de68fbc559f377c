#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

// Screen layouts are given in twips, the unit of the original forms: 1440 to the inch, so at the
// 96 pixels per inch of those screens 15 twips make one pixel.
namespace zemko::ui {

inline constexpr int twipsPerPixel = 15;

// Nearest pixel; an integer count of twips never lies exactly halfway.
constexpr int twipsToPixels(int twips) {
    return twips >= 0 ? (twips + twipsPerPixel / 2) / twipsPerPixel
                      : -((-twips + twipsPerPixel / 2) / twipsPerPixel);
}

constexpr int pixelsToTwips(int pixels) {
    return pixels * twipsPerPixel;
}

constexpr QPoint twipsPoint(int left, int top) {
    return {twipsToPixels(left), twipsToPixels(top)};
}

constexpr QSize twipsSize(int width, int height) {
    return {twipsToPixels(width), twipsToPixels(height)};
}

// Both edges are rounded, not the width: controls that touch in twips touch in pixels too.
constexpr QRect twipsRect(int left, int top, int width, int height) {
    const int x = twipsToPixels(left);
    const int y = twipsToPixels(top);
    return {x, y, twipsToPixels(left + width) - x, twipsToPixels(top + height) - y};
}

// Places a widget within its parent by a position and size in twips.
inline void placeTwips(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(twipsRect(left, top, width, height));
}

} // namespace zemko::ui

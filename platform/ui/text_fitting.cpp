#include "platform/ui/text_fitting.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <algorithm>
#include <cmath>

namespace zemko::ui {

namespace {

double naturalWidth(const QFont& font, const QString& text) {
    return QFontMetricsF(font).horizontalAdvance(text);
}

} // namespace

int textWidth(const QFont& font, const QString& text) {
    return static_cast<int>(std::ceil(naturalWidth(font, text)));
}

QFont fittingFont(const QFont& font, const QString& text, int width) {
    if (text.isEmpty() || width <= 0 || naturalWidth(font, text) <= width)
        return font;
    QFont f = font;
    // Stretch is a whole percentage of the font's own width; widths do not scale exactly with
    // it, so the result is measured and narrowed further until it fits.
    const int base = font.stretch() > 0 ? font.stretch() : int(QFont::Unstretched);
    for (int stretch = base - 1; stretch >= minimumStretch; --stretch) {
        f.setStretch(stretch);
        if (naturalWidth(f, text) <= width)
            return f;
    }
    f.setStretch(minimumStretch);
    // Condensed to the limit and still too wide: smaller, in steps of a tenth of a point (or a
    // pixel for a font sized in pixels).
    if (f.pixelSize() > 0) {
        for (int px = f.pixelSize() - 1; px >= 1; --px) {
            f.setPixelSize(px);
            if (naturalWidth(f, text) <= width)
                break;
        }
        return f;
    }
    double points = f.pointSizeF() > 0 ? f.pointSizeF() : 9.0;
    while (points > 1.0) {
        points = std::max(1.0, points - 0.1);
        f.setPointSizeF(points);
        if (naturalWidth(f, text) <= width)
            break;
    }
    return f;
}

FittingLabel::FittingLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
}

FittingLabel::FittingLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
}

int FittingLabel::textRoom() const {
    // QLabel keeps its margin and the indent of its style free of text.
    const int indentation = indent() < 0
                                ? (frameWidth() > 0 ? fontMetrics().horizontalAdvance(u'x') / 2 : 0)
                                : indent();
    return contentsRect().width() - 2 * margin() - indentation;
}

QFont FittingLabel::drawnFont() const {
    return fittingFont(font(), text(), textRoom());
}

void FittingLabel::paintEvent(QPaintEvent* e) {
    const QFont drawn = drawnFont();
    if (drawn == font()) {
        QLabel::paintEvent(e);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    painter.setFont(drawn);
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&painter, room, QStyle::visualAlignment(layoutDirection(), alignment()),
                          palette(), isEnabled(), text(), foregroundRole());
}

} // namespace zemko::ui

/*
 * Paints the shell's banner and menu-tile pictures into new pixmaps with QPainter; each function
 * makes its own pixmap and painter and returns the finished picture.
 */
#include "shell/artwork.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::Literals::StringLiterals;

namespace zemko::shell {

QPixmap drawBanner(QSize size, const QString& title, const QString& subtitle) {
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor(32, 74, 135));
    g.setColorAt(1, QColor(114, 159, 207));
    p.fillRect(pixmap.rect(), g);
    p.setPen(Qt::white);
    QFont font(u"ＭＳ Ｐゴシック"_s);
    font.setBold(true);
    // The title takes half the height alone, or 40% beside a subtitle, never under 10 px: a height
    // of 60 gives 30 or 24.
    font.setPixelSize(qMax(10, size.height() * (subtitle.isEmpty() ? 5 : 4) / 10));
    p.setFont(font);
    // One sixth of the height, doubled on the left: a height of 60 insets the text 20 px left and
    // 10 px elsewhere.
    const int margin = size.height() / 6;
    QRect top = pixmap.rect().adjusted(margin * 2, margin, -margin, -margin);
    if (subtitle.isEmpty()) {
        p.drawText(top, Qt::AlignLeft | Qt::AlignVCenter, title);
    } else {
        p.drawText(top, Qt::AlignLeft | Qt::AlignTop, title);
        QFont small(u"ＭＳ Ｐゴシック"_s);
        small.setPixelSize(qMax(9, size.height() / 4));
        p.setFont(small);
        // The subtitle shares the title's rectangle, kept apart by its bottom-right alignment.
        p.drawText(top, Qt::AlignRight | Qt::AlignBottom, subtitle);
    }
    return pixmap;
}

QPixmap drawTile(QSize size, const QColor& tint) {
    QPixmap pixmap(size);
    // Transparent first, so the corners outside the rounded shape stay clear.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, tint.lighter(150));
    g.setColorAt(1, tint);
    QPainterPath path;
    // The 2 px inset keeps the 1 px outline inside the pixmap.
    path.addRoundedRect(QRectF(pixmap.rect()).adjusted(2, 2, -2, -2), 8, 8);
    p.fillPath(path, g);
    p.setPen(QPen(tint.darker(130), 1));
    p.drawPath(path);
    return pixmap;
}

} // namespace zemko::shell

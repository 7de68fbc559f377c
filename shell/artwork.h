#pragma once

#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace zemko::shell {

// The shell's pictures are drawn at run time instead of shipped as image files.

// A banner: a soft gradient with a title and an optional second line.
QPixmap drawBanner(QSize size, const QString& title, const QString& subtitle = {});
// A decorative tile for the main menu's row of pictures.
QPixmap drawTile(QSize size, const QColor& tint);

} // namespace zemko::shell

/*
 * Keeps the swatch's colour in the palette's Window role, which the frame paints as its background
 * because auto-fill is on. A double click, or an unmodified Return, Enter or Space, emits
 * activated(). Painting adds a focus rectangle on top of the frame, and only while the swatch has
 * the focus.
 */
#include "platform/ui/colour_swatch.h"

#include <QKeyEvent>
#include <QPainter>

namespace zemko::ui {

ColourSwatch::ColourSwatch(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setAutoFillBackground(true);
    // StrongFocus lets both Tab and a click give the swatch the focus.
    setFocusPolicy(Qt::StrongFocus);
}

QColor ColourSwatch::colour() const {
    return palette().color(QPalette::Window);
}

void ColourSwatch::setColour(const QColor& colour) {
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p);
}

void ColourSwatch::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    emit activated();
}

void ColourSwatch::keyPressEvent(QKeyEvent* event) {
    // Keypad Enter arrives with KeypadModifier set, so it counts as unmodified.
    const bool opens =
        event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (opens) {
            event->accept();
            emit activated();
            return;
        }
        break;
    default:
        break;
    }
    // Modified presses and all other keys go on to QFrame unhandled.
    QFrame::keyPressEvent(event);
}

void ColourSwatch::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (!hasFocus())
        return;
    // The swatch shows any colour, so the focus is drawn in both black and white: one of them
    // stands out against it.
    QPainter painter(this);
    const QRect inner = contentsRect().adjusted(2, 2, -3, -3);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(inner);
    // The dotted black pen over the solid white line leaves alternating black and white dashes.
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.drawRect(inner);
}

} // namespace zemko::ui

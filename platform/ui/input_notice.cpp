/*
 * Shows a note under an input box after a beep, reusing one tool-tip label per window, found among
 * the window's direct children. A single-shot timer hides it, and each new note restarts that
 * timer.
 */
#include "platform/ui/input_notice.h"

#include <QApplication>
#include <QToolTip>

using namespace Qt::Literals::StringLiterals;

namespace zemko::ui {

InputNotice::InputNotice(QWidget* window) : QLabel(window, Qt::ToolTip | Qt::FramelessWindowHint) {
    // A tool-tip window: shown over the screen without taking the focus or the activation.
    setObjectName(u"InputNotice"_s);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setTextFormat(Qt::PlainText);
    setPalette(QToolTip::palette());
    setFont(QToolTip::font());
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setMargin(4);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &QWidget::hide);
}

void InputNotice::showUnder(QWidget* box, const QString& text) {
    QApplication::beep();
    // Beeps even with no box.
    if (!box)
        return;
    QWidget* window = box->window();
    auto* notice = window->findChild<InputNotice*>(QString(), Qt::FindDirectChildrenOnly);
    if (!notice)
        notice = new InputNotice(window);
    notice->setText(text);
    notice->adjustSize();
    // A tool-tip window is top-level, so the note's top-left goes to the box's bottom-left in
    // screen coordinates.
    notice->move(box->mapToGlobal(QPoint(0, box->height())));
    notice->show();
    notice->raise();
    notice->m_timer.start(ShownMilliseconds);
}

} // namespace zemko::ui

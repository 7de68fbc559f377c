#include "platform/ui/wait_panel.h"

#include <QLabel>
#include <QVBoxLayout>

namespace zemko::ui {

WaitPanel::WaitPanel(QWidget* parent) : FramedPanel(parent), m_label(new QLabel(this)) {
    m_label->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    hide();
}

void WaitPanel::showNotice(const QString& text) {
    m_label->setText(text);
    show();
    raise();
    // repaint() paints synchronously; processEvents() would also deliver queued clicks, which
    // could start the operation a second time or close the screen under it.
    repaint();
}

void WaitPanel::hideNotice() {
    const QRect covered = geometry();
    hide();
    if (QWidget* parent = parentWidget())
        parent->repaint(covered);
}

} // namespace zemko::ui

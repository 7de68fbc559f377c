/*
 * Builds a raised panel with a two-pixel frame. The named constructor reuses the plain one for the
 * frame, then names the panel and places it.
 */
#include "platform/ui/framed_panel.h"

#include "platform/ui/twips.h"

namespace zemko::ui {

FramedPanel::FramedPanel(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
}

FramedPanel::FramedPanel(QWidget* parent, const QString& objectName, int left, int top, int width,
                         int height)
    : FramedPanel(parent) {
    if (!objectName.isEmpty())
        setObjectName(objectName);
    placeTwips(this, left, top, width, height);
}

} // namespace zemko::ui

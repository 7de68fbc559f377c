#include "platform/ui/framed_panel.h"

namespace zemko::ui {

FramedPanel::FramedPanel(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
}

} // namespace zemko::ui

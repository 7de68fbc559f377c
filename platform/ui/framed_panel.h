#pragma once

#include <QFrame>

namespace zemko::ui {

// A raised, framed panel that groups controls (the screens' `imContainer3D…`/`Cn…` panels).
class FramedPanel : public QFrame {
    Q_OBJECT
public:
    explicit FramedPanel(QWidget* parent = nullptr);
};

} // namespace zemko::ui

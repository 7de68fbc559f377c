#pragma once

#include <QFrame>

namespace zemko::ui {

// A raised, framed panel that groups controls (the screens' `imContainer3D…`/`Cn…` panels).
class FramedPanel : public QFrame {
    Q_OBJECT
public:
    explicit FramedPanel(QWidget* parent = nullptr);
    // Named and placed in twips within the parent (a panel without a name passes none).
    FramedPanel(QWidget* parent, const QString& objectName, int left, int top, int width,
                int height);
};

} // namespace zemko::ui

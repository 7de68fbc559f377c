#pragma once

#include <QFrame>

namespace zemko::ui {

// A colour swatch: a sunken panel whose background (QPalette::Window) shows a colour, opened by
// a double click. It takes the focus like any input (Tab and click), shows that it has it, and
// Enter or Space opens it as a double click does, so a colour can be set without a mouse.
class ColourSwatch : public QFrame {
    Q_OBJECT
public:
    explicit ColourSwatch(QWidget* parent = nullptr);

    QColor colour() const;
    void setColour(const QColor& colour);

signals:
    // A double click, or Enter or Space while the swatch has the focus.
    void activated();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace zemko::ui

#pragma once

#include <QFont>
#include <QLabel>
#include <QString>

namespace zemko::ui {

// Narrowest a text is condensed to on screen before it is also made smaller.
inline constexpr int minimumStretch = 60;

// The font in which `text` fits `width` pixels on one line: `font` itself when the text fits;
// otherwise the same font condensed (narrower glyphs at the same height) until it fits, and when
// condensing to minimumStretch is not enough, also smaller. So a number is shown with all its
// digits instead of losing some at the edge of its box.
QFont fittingFont(const QFont& font, const QString& text, int width);

// The width a single line of `text` takes in `font`, in pixels.
int textWidth(const QFont& font, const QString& text);

// A label of one line whose text is never cut: a text wider than the label is drawn condensed
// (fittingFont). Counts and numbers use it.
class FittingLabel : public QLabel {
    Q_OBJECT
public:
    explicit FittingLabel(QWidget* parent = nullptr);
    explicit FittingLabel(const QString& text, QWidget* parent = nullptr);

    // The font the text is drawn in at the label's present size and text.
    QFont drawnFont() const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    int textRoom() const;
};

} // namespace zemko::ui

#pragma once

#include <QLabel>
#include <QString>
#include <QTimer>

namespace zemko::ui {

// The notice under a box that tells the user why what they typed, pasted or composed did not go
// in (a character no font draws, a postal code with letters): a beep and a small note under the
// box that goes away by itself. It takes no focus, so the edit goes on where it was.
//
// One notice per window: a child window of the box's window named "InputNotice"; a later notice
// replaces the text of an earlier one and shows it for the full time again.
class InputNotice final : public QLabel {
    Q_OBJECT
public:
    // How long the notice stays under the box.
    static constexpr int ShownMilliseconds = 5000;

    // Shows the text under the box, after a beep.
    static void showUnder(QWidget* box, const QString& text);

private:
    explicit InputNotice(QWidget* window);

    QTimer m_timer;
};

} // namespace zemko::ui

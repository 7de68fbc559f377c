/*
 * Opens or closes input-method input on a window and on its focused descendant by setting Qt's
 * input-method attribute and the Latin-only hint together. It records each applied request in one
 * process-wide slot that tests read and clear.
 */
#include "platform/ui/ime.h"

#include <QApplication>

namespace zemko::ui {

namespace {

std::optional<ImeRequest>& lastRequest() {
    static std::optional<ImeRequest> request;
    return request;
}

void applyTo(QWidget* widget, bool open) {
    // Qt tells the platform input context about both changes when the widget has the focus.
    widget->setAttribute(Qt::WA_InputMethodEnabled, open);
    Qt::InputMethodHints hints = widget->inputMethodHints();
    hints.setFlag(Qt::ImhLatinOnly, !open);
    widget->setInputMethodHints(hints);
}

} // namespace

void SetImeOpen(QWidget* window, bool open) {
    if (window == nullptr)
        return;
    applyTo(window, open);
    QWidget* focus = QApplication::focusWidget();
    // Only a focused widget inside the window is changed; the window itself was set just above.
    if (focus != nullptr && focus != window && window->isAncestorOf(focus))
        applyTo(focus, open);
    lastRequest() = ImeRequest{window, open};
}

std::optional<ImeRequest> lastImeRequest() {
    return lastRequest();
}

void clearImeRequests() {
    lastRequest().reset();
}

} // namespace zemko::ui

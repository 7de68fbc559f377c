#pragma once

#include <QPointer>
#include <QWidget>
#include <optional>

namespace zemko::ui {

// Switches Japanese input-method input on or off for a window: Qt's input-method attribute
// (Qt::WA_InputMethodEnabled) and the Latin-only hint of the widget and of its descendant that
// has the focus right now (an open cell editor). An editor that a widget creates later takes its
// own settings; a grid should give its new editors the state of the grid. A null window changes
// nothing and is not recorded.
void SetImeOpen(QWidget* window, bool open);

// The last request SetImeOpen applied, so tests can see what a screen asked for.
struct ImeRequest {
    QPointer<QWidget> window;
    bool open = false;
};
std::optional<ImeRequest> lastImeRequest();
void clearImeRequests();

} // namespace zemko::ui

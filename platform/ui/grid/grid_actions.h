#pragma once

#include <QAbstractButton>
#include <QObject>
#include <utility>

class QWidget;

namespace zemko::ui {

// A grid keeps a row whose write failed (a full disk, a refusing table) on the screen with the
// values typed, and says why. Whatever then reads the grid's table back (a store, a delete, a
// print, a search or clear that refills the grid) would leave that row out or drop it while
// the screen reads as done. Such an action therefore asks the grids of its screen to write
// their rows first, and does nothing more while one cannot.

// Every grid inside `screen` writes its pending row (Grid::updatePendingRow), in turn. False
// while one of them still holds a row it could not write: that grid has shown its notice and
// the caller does nothing more (no question, no store, no refresh that drops the row). The
// first refusal ends the round, so one action gives one notice. A row whose write a handler
// cancelled is undone and holds nothing back.
bool gridRowsWritten(QWidget* screen);

// Connects a command button whose action reads a grid's table back: a click runs the action
// only when gridRowsWritten() passes for the button's window. Every command button of a screen
// with a grid goes through here, unless it is marked with setReadsNoGridRows().
template <typename Action>
QMetaObject::Connection connectAfterGridRows(QAbstractButton* button, const QObject* context,
                                             Action action) {
    return QObject::connect(button, &QAbstractButton::clicked, context,
                            [button, action = std::move(action)]() mutable {
                                if (gridRowsWritten(button->window()))
                                    action();
                            });
}

// Marks a command button whose action reads no grid's table back (closing the screen, a hint,
// a lookup, opening or closing a detail panel, showing another screen): it does not wait for a
// row that could not be written. A test clicks every unmarked command button of every screen
// with a grid while a row is refused and expects only the grid's notice.
void setReadsNoGridRows(QAbstractButton* button);
bool readsNoGridRows(const QAbstractButton* button);

} // namespace zemko::ui

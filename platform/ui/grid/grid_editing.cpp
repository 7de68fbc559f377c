// The grid's editing state machine: a cell edit from the open editor to the accepted value
// (beforeCellAccept, conversion, cellAccepted), Escape's cancel, the pending row and its
// write-back (beforeRowWrite, writeRow, the undo of a refused write, a failed write kept), and
// every move of the current cell with the keys that move it. A move accepts the edit under way and
// writes the pending row first; a handler's own placement during that wins over the user's move.

#include "platform/ui/grid/grid_editing.h"

#include "platform/ui/grid/grid_state.h"
#include "platform/ui/grid/grid_values.h"

#include <QKeyEvent>
#include <QScrollBar>

using namespace Qt::Literals::StringLiterals;

namespace zemko::ui {

// --- Changing cells ------------------------------------------------------------------------

// The data row that a write to `row` goes to: the row itself, or a new row made from the
// new-row line. -1 when there is none.
int Grid::Impl::rowForWrite(int row) {
    if (row >= 0 && row < dataRows())
        return row;
    if (row != dataRows() || !newRowLine)
        return -1;
    Row added;
    added.isNew = true;
    added.values = QList<Value>(columns.size());
    added.changed = QList<bool>(columns.size(), false);
    // The new-row line becomes this row; a fresh line appears below it.
    model->beginInsert(row + 1);
    rows.append(added);
    model->endInsert();
    return row;
}

void Grid::Impl::store(int row, int c, const Value& value) {
    Row& r = rows[row];
    if (pendingRow != row) {
        if (pendingRow >= 0)
            writePending(); // a pending row is always the current one; this is a safeguard
        pendingRow = row;
        r.saved = r.values;
    }
    r.values[c] = value;
    r.changed[c] = true;
    pendingWriteFailed = false;
    model->cellChanged(row, c);
}

bool Grid::Impl::setValue(int c, const Value& value) {
    if (!validColumn(c))
        return false;
    const int row = currentRow();
    if (accepting.active && accepting.row == row && accepting.column == c) {
        accepting.value = value;
        return true;
    }
    if (row == dataRows() && !newRowLine)
        return false;
    const auto typed = gridvalues::toColumnType(value, typeOf(c), columns[c].pattern);
    if (!typed) {
        q->reportDataError(gridvalues::conversionError(value, typeOf(c)));
        return false;
    }
    if (editorOpenOn(row, c)) {
        // The edit under way takes the new value and is accepted when it ends.
        setEditorText(gridvalues::editText(*typed, columns[c].pattern));
        return true;
    }
    const int target = rowForWrite(row);
    if (target < 0)
        return false;
    store(target, c, *typed);
    return true;
}

// The one place where a user's entry becomes the cell's value.
bool Grid::Impl::acceptEdit(int row, int c, const Value& entered) {
    if (!validColumn(c) || row < 0 || row > dataRows())
        return false;
    HandlerScope scope(this);
    const quint64 gen = generation;
    const Value old = storedValue(row, c);
    accepting = {true, row, c, entered};
    bool cancel = false;
    emit q->beforeCellAccept(c, old, &cancel);
    const Value candidate = accepting.value;
    accepting = {};
    if (gen != generation || row > dataRows())
        return false;
    if (cancel) {
        if (row < dataRows())
            model->cellChanged(row, c);
        return false;
    }
    const auto typed = gridvalues::toColumnType(candidate, typeOf(c), columns[c].pattern);
    if (!typed) {
        q->reportDataError(gridvalues::conversionError(candidate, typeOf(c)));
        return false;
    }
    const int target = rowForWrite(row);
    if (target < 0)
        return false;
    store(target, c, *typed);
    emit q->cellAccepted(c);
    return true;
}

// Takes the text of the open editor (when it changed) and closes the editor.
bool Grid::Impl::finishEdit() {
    if (!editor)
        return true;
    if (editorDone) {
        if (editorView)
            editorView->dropEditor(editor);
        return true;
    }
    const QString text = editorText();
    const bool changed = text != editorInitialText;
    const int row = editorRow;
    const int c = editorColumn;
    editorDone = true;
    if (editorView)
        editorView->dropEditor(editor);
    return changed ? acceptEdit(row, c, Value(text)) : true;
}

// Closes the open editor without taking its text.
void Grid::Impl::dropEdit() {
    if (!editor)
        return;
    editorDone = true;
    if (editorView)
        editorView->dropEditor(editor);
}

void Grid::Impl::revertRow(int row) {
    if (row < 0 || row >= dataRows())
        return;
    pendingRow = -1;
    pendingWriteFailed = false;
    if (rows[row].isNew) {
        const int c = currentColumn();
        model->beginRemove(row);
        rows.removeAt(row);
        model->endRemove();
        ++generation;
        // Stay on the new-row line that took the row's place.
        if (model->rowCount() > 0 && validColumn(c)) {
            pastEnd = false;
            selection->moveDirectly(model->index(row, c), QItemSelectionModel::ClearAndSelect);
        }
        afterMove();
        return;
    }
    Row& r = rows[row];
    if (!r.saved.isEmpty())
        r.values = r.saved;
    r.saved.clear();
    r.changed.fill(false);
    model->rowChanged(row);
}

bool Grid::Impl::writePending() {
    if (pendingRow < 0)
        return true;
    HandlerScope scope(this);
    const quint64 gen = generation;
    bool cancel = false;
    emit q->beforeRowWrite(&cancel);
    if (gen != generation)
        return false;
    const int row = pendingRow;
    if (row < 0)
        return true; // the handler wrote it
    if (cancel) {
        revertRow(row);
        return false;
    }
    try {
        q->writeRow(rows[row]);
    } catch (const db::Error& e) {
        // The row keeps what the user typed and stays pending, so that it can be written once
        // the cause is gone (room made on a full disk); only the notice tells of the failure.
        ++failedWrites;
        pendingWriteFailed = true;
        failedInput = inputs;
        q->reportDataError(u"行を書き込めませんでした。\n\n"_s + e.message());
        return false;
    }
    Row& r = rows[row];
    r.isNew = false;
    r.saved.clear();
    r.changed.fill(false);
    pendingRow = -1;
    pendingWriteFailed = false;
    return true;
}

// --- Moving --------------------------------------------------------------------------------

// Runs before the current cell moves to (row, c): accepts the edit under way and writes the
// pending row when the row changes. False when a handler moved the cell meanwhile (its move
// wins), the rows were replaced, or the pending row could not be written: the cursor stays on
// that row, whose typed values would otherwise be left behind unwritten.
bool Grid::Impl::beforeMove(int row, int c) {
    const int fromRow = currentRow();
    const int fromColumn = currentColumn();
    if (row == fromRow && c == fromColumn && !editor)
        return true;
    const quint64 failed = failedWrites;
    if (!finishEditForMove())
        return false;
    if (row != fromRow && pendingRow >= 0) {
        // A handler of the edit just accepted tried the write and it failed, now or in the
        // same key press or click (Up and Down accept the edit before they move): one notice is
        // enough for one move.
        if (failedWrites != failed || writeFailedThisInput())
            return false;
        const quint64 placed = placements;
        const quint64 gen = generation;
        writePending();
        if (placed != placements || gen != generation || failedWrites != failed)
            return false;
    }
    return true;
}

// Accepts the edit under way before the user's move. False when a handler placed the
// current cell meanwhile (even on the cell it stands on, as a handler that sends the cursor
// back to a refused entry does): the handler's placement stands and the move is dropped.
bool Grid::Impl::finishEditForMove() {
    const quint64 placed = placements;
    const quint64 gen = generation;
    finishEdit();
    return placed == placements && gen == generation;
}

// Scrolls the current row into view. The view does so itself only when the current column
// is shown, and a screen may well stand on a hidden column.
void Grid::Impl::ensureRowVisible(int row) {
    if (row < 0 || row >= model->rowCount() || !mainView->isVisible())
        return;
    QScrollBar* bar = mainView->verticalScrollBar();
    const int top = bar->value();
    const int shown = std::max(q->visibleRowCount(), 1);
    if (row < top)
        bar->setValue(row);
    else if (row >= top + shown)
        bar->setValue(row - shown + 1);
}

void Grid::Impl::afterMove() {
    const int row = currentRow();
    const int c = currentColumn();
    column = c;
    if (pastEnd)
        selection->clearSelection();
    else
        ensureRowVisible(row);
    if (row != reportedRow || c != reportedColumn) {
        const int previousRow = reportedRow;
        const int previousColumn = reportedColumn;
        reportedRow = row;
        reportedColumn = c;
        HandlerScope scope(this);
        emit q->currentCellChanged(previousRow, previousColumn);
    }
    if (hasFocus)
        focusViewOfCurrentColumn();
}

void Grid::Impl::moveTo(int row, int c) {
    ++placements;
    if (!validColumn(c) || row < 0 || row > dataRows())
        return;
    if (row == dataRows() && !newRowLine) {
        if (pastEnd && c == column)
            return;
        if (!beforeMove(row, c))
            return;
        pastEnd = true;
        column = c;
        if (row > 0)
            selection->moveDirectly(model->index(row - 1, c), QItemSelectionModel::Clear);
        afterMove();
        return;
    }
    selection->setCurrentIndex(model->index(row, c), QItemSelectionModel::ClearAndSelect);
}

QList<int> Grid::Impl::visibleColumnOrder() const {
    QList<int> order;
    for (int c : leftColumns) {
        if (validColumn(c) && columns[c].visible)
            order << c;
    }
    for (int c = 0; c < columns.size(); ++c) {
        if (columns[c].visible && !order.contains(c))
            order << c;
    }
    return order;
}

// Enter and Tab: one cell to the right, on to the next row after the last column. False when
// there is no cell further that way: the grid stands on its last cell (its first going back)
// or past its last row.
bool Grid::Impl::moveSideways(bool forward) {
    const QList<int> order = visibleColumnOrder();
    if (order.isEmpty() || pastEnd)
        return false;
    const int row = currentRow();
    const int c = currentColumn();
    qsizetype pos = order.indexOf(c);
    if (pos < 0) {
        // A hidden current column: continue from the visible column nearest to it.
        pos = 0;
        while (pos < order.size() && order[pos] < c)
            ++pos;
        if (forward) {
            if (pos < order.size()) {
                moveTo(row, order[pos]);
                return true;
            }
            pos = order.size() - 1;
        } else {
            --pos;
            if (pos >= 0) {
                moveTo(row, order[pos]);
                return true;
            }
            pos = 0;
        }
    }
    const int lastRow = dataRows() - (newRowLine ? 0 : 1);
    if (forward) {
        if (pos + 1 < order.size())
            moveTo(row, order[pos + 1]);
        else if (row < lastRow)
            moveTo(row + 1, order.first());
        else
            return false;
    } else {
        if (pos > 0)
            moveTo(row, order[pos - 1]);
        else if (row > 0)
            moveTo(row - 1, order.last());
        else
            return false;
    }
    return true;
}

void Grid::Impl::moveVertically(int delta) {
    const int row = currentRow();
    const int lastRow = dataRows() - (newRowLine ? 0 : 1);
    int target = row + delta;
    if (pastEnd && delta < 0)
        target = dataRows() - 1;
    target = std::clamp(target, 0, std::max(lastRow, 0));
    if (target != row && target <= lastRow)
        moveTo(target, currentColumn());
}

void Grid::Impl::onDropDownPicked(int row, int c, int listRow) {
    if (!editorOpenOn(row, c))
        return;
    HandlerScope scope(this);
    emit q->dropDownPicked(c, listRow);
}

void Grid::Impl::toggleTick(int row, int c) {
    if (!validColumn(c) || !columns[c].tickBox || columns[c].locked)
        return;
    if (row != currentRow() || c != currentColumn() || pastEnd)
        return;
    acceptEdit(row, c, Value(!storedValue(row, c).toBool()));
}

bool Grid::Impl::writtenBeforeLeaving() {
    if (pendingRow < 0)
        return true;
    if (writeFailedThisInput())
        return false;
    // A row whose write a handler cancelled is undone: nothing holds the focus back.
    return writePending() || pendingRow < 0;
}

void Grid::Impl::showCurrentCell() {
    const QModelIndex current = selection->currentIndex();
    if (pastEnd || !current.isValid())
        selection->clearSelection();
    else
        selection->select(current, QItemSelectionModel::ClearAndSelect);
}

bool Grid::Impl::handleKey(QKeyEvent* event, bool inEditor) {
    InputScope input(this);
    GridKey key{event->key(), event->modifiers(), event->text(), false};
    {
        HandlerScope scope(this);
        emit q->keyDown(&key);
    }
    if (key.consumed)
        return true;
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (mods & (Qt::AltModifier | Qt::ControlModifier))
            return false;
        if (finishEditForMove())
            moveSideways(true);
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        if (mods & Qt::AltModifier)
            return false;
        const bool forward = event->key() == Qt::Key_Tab && !(mods & Qt::ShiftModifier);
        if (mods & Qt::ControlModifier) {
            // Ctrl+Tab (Ctrl+Shift+Tab) leaves the grid from any cell for the next (previous)
            // control, Qt's way out of a widget that uses Tab itself: a list of thousands of
            // rows is no wall. The edit under way is taken first, as Tab takes it, and the
            // key goes no further, so a tab page holding the grid does not turn.
            if (finishEditForMove())
                mainView->leaveGrid(forward);
            return true;
        }
        // Tab goes from cell to cell and, from the last cell (Shift+Tab: the first), on to
        // the next control, as it does everywhere else; not while the row cannot be written,
        // or the focus would land on the next button with the row's fate unsaid. Ctrl+Tab
        // remains the way out.
        if (finishEditForMove() && !moveSideways(forward) && writtenBeforeLeaving())
            mainView->leaveGrid(forward);
        return true;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (mods & Qt::AltModifier)
            return false; // Alt+Down opens a drop-down
        if (finishEditForMove())
            moveVertically(event->key() == Qt::Key_Up ? -1 : 1);
        return true;
    case Qt::Key_Escape:
        if (!inEditor)
            return false;
        dropEdit();
        return true;
    case Qt::Key_Space:
        if (inEditor || mods != Qt::NoModifier)
            return false;
        if (validColumn(currentColumn()) && columns[currentColumn()].tickBox) {
            toggleTick(currentRow(), currentColumn());
            return true;
        }
        return false;
    default:
        return false;
    }
}

// --- Selection model -------------------------------------------------------------------------

namespace detail {

void GridSelectionModel::setCurrentIndex(const QModelIndex& index,
                                         QItemSelectionModel::SelectionFlags command) {
    if (!index.isValid() || d->destroying) {
        QItemSelectionModel::setCurrentIndex(index, command);
        return;
    }
    const int row = index.row();
    const int column = index.column();
    if (!d->beforeMove(row, column))
        return;
    if (row >= model()->rowCount() || column >= model()->columnCount())
        return;
    d->pastEnd = false;
    QItemSelectionModel::setCurrentIndex(model()->index(row, column), command);
    d->afterMove();
}

} // namespace detail

} // namespace zemko::ui

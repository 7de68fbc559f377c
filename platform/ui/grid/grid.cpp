#include "platform/ui/grid/grid.h"

#include "platform/ui/grid/grid_drop_down.h"
#include "platform/ui/grid/grid_parts.h"
#include "platform/ui/grid/grid_values.h"
#include "platform/ui/message_presenter.h"
#include "platform/ui/paste_guard.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

namespace zemko::ui {

using detail::GridDelegate;
using detail::GridModel;
using detail::GridSelectionModel;
using detail::GridView;

struct Grid::Impl {
    explicit Impl(Grid* grid) : q(grid) {}

    Grid* q;
    QList<GridColumn> columns;
    QList<Row> rows;
    bool newRowLine = false;
    QList<int> leftColumns;

    GridModel* model = nullptr;
    GridSelectionModel* selection = nullptr;
    GridDelegate* delegate = nullptr;
    GridView* mainView = nullptr;
    GridView* leftView = nullptr;
    QHBoxLayout* layout = nullptr;

    // Position. Qt's current index stays on the last row while the grid stands past it.
    bool pastEnd = true;
    int column = -1;     // the current column, also while past the last row
    int reportedRow = 0; // the position last reported by currentCellChanged
    int reportedColumn = 0;
    int pendingRow = -1; // the row holding edits not yet written

    // The cell whose new value is being accepted (beforeCellAccept is running).
    struct Accepting {
        bool active = false;
        int row = -1;
        int column = -1;
        Value value;
    } accepting;

    // The cell editor that is open.
    QPointer<QWidget> editor;
    GridView* editorView = nullptr;
    int editorRow = -1;
    int editorColumn = -1;
    QString editorInitialText;
    bool editorDone = false; // its text was taken (or dropped) already

    bool hasFocus = false;
    int handlerDepth = 0; // grid events being handled right now
    bool focusRecheck = false;
    bool destroying = false;
    quint64 generation = 0; // counts replacements of all rows
    quint64 placements = 0; // counts requests to place the current cell
    QString lastError;

    // Marks the time a screen's handler runs. Focus changes during that time (a message box, a
    // handler moving the focus) are looked at once the handlers are done.
    class HandlerScope {
    public:
        explicit HandlerScope(Impl* impl) : d(impl) { ++d->handlerDepth; }
        ~HandlerScope() {
            if (--d->handlerDepth == 0 && d->focusRecheck && !d->destroying) {
                d->focusRecheck = false;
                QTimer::singleShot(0, d->q, [q = d->q] { q->d->recheckFocus(); });
            }
        }
        HandlerScope(const HandlerScope&) = delete;
        HandlerScope& operator=(const HandlerScope&) = delete;

    private:
        Impl* d;
    };

    int dataRows() const { return static_cast<int>(rows.size()); }

    int currentRow() const {
        const QModelIndex c = selection->currentIndex();
        if (pastEnd || !c.isValid())
            return dataRows();
        return c.row();
    }

    int currentColumn() const {
        const QModelIndex c = selection->currentIndex();
        if (pastEnd || !c.isValid())
            return column;
        return c.column();
    }

    bool validColumn(int c) const { return c >= 0 && c < columns.size(); }

    Value storedValue(int row, int c) const {
        if (row < 0 || row >= dataRows() || !validColumn(c))
            return {};
        return rows[row].values.value(c);
    }

    db::ColumnType typeOf(int c) const { return q->columnType(c); }

    bool editorOpenOn(int row, int c) const {
        return editor && !editorDone && editorRow == row && editorColumn == c;
    }

    QString editorText() const {
        if (auto* combo = qobject_cast<QComboBox*>(editor.data()))
            return combo->currentText();
        if (auto* line = qobject_cast<QLineEdit*>(editor.data()))
            return line->text();
        return {};
    }

    void setEditorText(const QString& text) {
        if (auto* combo = qobject_cast<QComboBox*>(editor.data()))
            combo->setEditText(text);
        else if (auto* line = qobject_cast<QLineEdit*>(editor.data()))
            line->setText(text);
    }

    // --- Reading cells -------------------------------------------------------------------------

    QString textAt(int row, int c) const {
        if (!validColumn(c))
            return {};
        const QString& pattern = columns[c].pattern;
        if (accepting.active && accepting.row == row && accepting.column == c) {
            return accepting.value.kind() == Value::Kind::Text
                       ? accepting.value.toString()
                       : gridvalues::displayText(accepting.value, pattern);
        }
        if (editorOpenOn(row, c))
            return editorText();
        return gridvalues::displayText(storedValue(row, c), pattern);
    }

    Value valueAt(int row, int c) const {
        if (!validColumn(c))
            return {};
        Value entered;
        if (accepting.active && accepting.row == row && accepting.column == c)
            entered = accepting.value;
        else if (editorOpenOn(row, c))
            entered = Value(editorText());
        else
            return storedValue(row, c);
        const auto typed = gridvalues::toColumnType(entered, typeOf(c), columns[c].pattern);
        return typed ? *typed : entered;
    }

    // --- Changing cells ------------------------------------------------------------------------

    // The data row that a write to `row` goes to: the row itself, or a new row made from the
    // new-row line. -1 when there is none.
    int rowForWrite(int row) {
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

    void store(int row, int c, const Value& value) {
        Row& r = rows[row];
        if (pendingRow != row) {
            if (pendingRow >= 0)
                writePending(); // a pending row is always the current one; this is a safeguard
            pendingRow = row;
            r.saved = r.values;
        }
        r.values[c] = value;
        r.changed[c] = true;
        model->cellChanged(row, c);
    }

    bool setValue(int c, const Value& value) {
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
    bool acceptEdit(int row, int c, const Value& entered) {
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
    bool finishEdit() {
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
    void dropEdit() {
        if (!editor)
            return;
        editorDone = true;
        if (editorView)
            editorView->dropEditor(editor);
    }

    void revertRow(int row) {
        if (row < 0 || row >= dataRows())
            return;
        pendingRow = -1;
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

    bool writePending() {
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
            revertRow(row);
            q->reportDataError(u"行を書き込めませんでした。\n\n"_qs + e.message());
            return false;
        }
        Row& r = rows[row];
        r.isNew = false;
        r.saved.clear();
        r.changed.fill(false);
        pendingRow = -1;
        return true;
    }

    // --- Moving --------------------------------------------------------------------------------

    // Runs before the current cell moves to (row, c): accepts the edit under way and writes the
    // pending row when the row changes. False when a handler moved the cell meanwhile (its move
    // wins) or the rows were replaced.
    bool beforeMove(int row, int c) {
        const int fromRow = currentRow();
        const int fromColumn = currentColumn();
        if (row == fromRow && c == fromColumn && !editor)
            return true;
        if (!finishEditForMove())
            return false;
        if (row != fromRow && pendingRow >= 0) {
            const quint64 placed = placements;
            const quint64 gen = generation;
            writePending();
            if (placed != placements || gen != generation)
                return false;
        }
        return true;
    }

    // Accepts the edit under way before the user's move. False when a handler placed the
    // current cell meanwhile (even on the cell it stands on, as a handler that sends the cursor
    // back to a refused entry does): the handler's placement stands and the move is dropped.
    bool finishEditForMove() {
        const quint64 placed = placements;
        const quint64 gen = generation;
        finishEdit();
        return placed == placements && gen == generation;
    }

    // Scrolls the current row into view. The view does so itself only when the current column
    // is shown, and a screen may well stand on a hidden column.
    void ensureRowVisible(int row) {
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

    void afterMove() {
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

    void moveTo(int row, int c) {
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

    QList<int> visibleColumnOrder() const {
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
    bool moveSideways(bool forward) {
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

    void moveVertically(int delta) {
        const int row = currentRow();
        const int lastRow = dataRows() - (newRowLine ? 0 : 1);
        int target = row + delta;
        if (pastEnd && delta < 0)
            target = dataRows() - 1;
        target = std::clamp(target, 0, std::max(lastRow, 0));
        if (target != row && target <= lastRow)
            moveTo(target, currentColumn());
    }

    void onDropDownPicked(int row, int c, int listRow) {
        if (!editorOpenOn(row, c))
            return;
        HandlerScope scope(this);
        emit q->dropDownPicked(c, listRow);
    }

    void toggleTick(int row, int c) {
        if (!validColumn(c) || !columns[c].tickBox || columns[c].locked)
            return;
        if (row != currentRow() || c != currentColumn() || pastEnd)
            return;
        acceptEdit(row, c, Value(!storedValue(row, c).toBool()));
    }

    bool handleKey(QKeyEvent* event, bool inEditor) {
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
            if (mods & (Qt::AltModifier | Qt::ControlModifier))
                return false;
            // Tab goes from cell to cell and, from the last cell (Shift+Tab: the first), on to
            // the next control, as it does everywhere else.
            const bool forward = event->key() == Qt::Key_Tab && !(mods & Qt::ShiftModifier);
            if (finishEditForMove() && !moveSideways(forward))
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

    // --- Focus ---------------------------------------------------------------------------------

    bool containsWidget(const QWidget* widget) const {
        // Walks across window borders: a drop-down's list is a popup window of its editor.
        for (; widget; widget = widget->parentWidget()) {
            if (widget == q)
                return true;
        }
        return false;
    }

    void onFocusChanged(QWidget* now) {
        if (destroying)
            return;
        if (handlerDepth > 0) {
            focusRecheck = true;
            return;
        }
        evaluateFocus(now);
    }

    void recheckFocus() {
        if (destroying)
            return;
        if (handlerDepth > 0) {
            focusRecheck = true;
            return;
        }
        evaluateFocus(QApplication::focusWidget());
    }

    void evaluateFocus(QWidget* now) {
        if (now == nullptr)
            return; // the application lost the focus; nothing inside it changed
        const bool inside = containsWidget(now);
        if (inside && !hasFocus) {
            hasFocus = true;
            syncInputMethod(mainView);
            if (leftView)
                syncInputMethod(leftView);
            HandlerScope scope(this);
            emit q->focusEntered();
        } else if (!inside && hasFocus) {
            hasFocus = false;
            finishEdit();
            writePending();
            HandlerScope scope(this);
            emit q->focusLeft();
        }
    }

    void syncInputMethod(QWidget* target) const {
        if (!target)
            return;
        target->setAttribute(Qt::WA_InputMethodEnabled,
                             q->testAttribute(Qt::WA_InputMethodEnabled));
        Qt::InputMethodHints hints = target->inputMethodHints();
        hints.setFlag(Qt::ImhLatinOnly, q->inputMethodHints().testFlag(Qt::ImhLatinOnly));
        target->setInputMethodHints(hints);
    }

    GridView* viewForColumn(int c) const {
        if (leftView && leftColumns.contains(c))
            return leftView;
        return mainView;
    }

    void focusViewOfCurrentColumn() {
        if (!leftView || editor)
            return;
        GridView* view = viewForColumn(currentColumn());
        if (!view->hasFocus())
            view->setFocus(Qt::OtherFocusReason);
    }

    // --- Set-up --------------------------------------------------------------------------------

    GridView* makeView() {
        auto* view = new GridView(this, q);
        view->setModel(model);
        QItemSelectionModel* own = view->selectionModel();
        view->setSelectionModel(selection);
        delete own;
        view->setItemDelegate(delegate);
        return view;
    }

    void applyColumns() {
        for (GridView* view : {mainView, leftView}) {
            if (!view)
                continue;
            const bool left = view == leftView;
            for (int c = 0; c < columns.size(); ++c) {
                const bool inLeft = leftView && leftColumns.contains(c);
                view->setColumnHidden(c, !columns[c].visible || (left ? !inLeft : inLeft));
                if (columns[c].width > 0)
                    view->setColumnWidth(c, columns[c].width);
            }
        }
        if (leftView) {
            int width = 2 * leftView->frameWidth();
            for (int c : leftColumns) {
                if (validColumn(c) && columns[c].visible)
                    width += leftView->columnWidth(c);
            }
            leftView->setFixedWidth(width);
        }
    }
};

// --- Grid ------------------------------------------------------------------------------------

Grid::Grid(QWidget* parent) : QWidget(parent), d(std::make_unique<Impl>(this)) {
    d->model = new GridModel(d.get());
    d->model->setParent(this);
    d->selection = new GridSelectionModel(d->model, d.get(), this);
    d->delegate = new GridDelegate(d.get(), this);
    d->layout = new QHBoxLayout(this);
    d->layout->setContentsMargins(0, 0, 0, 0);
    d->layout->setSpacing(0);
    d->mainView = d->makeView();
    d->layout->addWidget(d->mainView);
    setFocusProxy(d->mainView);
    setFocusPolicy(Qt::StrongFocus);
    // Japanese input is on until a screen switches it off (SetImeOpen on the grid).
    setAttribute(Qt::WA_InputMethodEnabled, true);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { d->onFocusChanged(now); });
}

Grid::~Grid() {
    d->destroying = true;
    disconnect(qApp, nullptr, this, nullptr);
    // The screen around the grid is going away: its handlers cannot be asked about an edit that
    // was not accepted yet, so the edit is dropped.
    d->dropEdit();
    delete d->leftView;
    delete d->mainView;
    d->leftView = nullptr;
    d->mainView = nullptr;
}

void Grid::setColumns(const QList<GridColumn>& columns) {
    d->dropEdit();
    d->model->beginReset();
    d->columns = columns;
    for (Row& r : d->rows) {
        r.values.resize(columns.size());
        r.changed.resize(columns.size());
        if (!r.saved.isEmpty())
            r.saved.resize(columns.size());
    }
    d->model->endReset();
    if (!d->validColumn(d->column)) {
        const QList<int> order = d->visibleColumnOrder();
        d->column = order.isEmpty() ? 0 : order.first();
    }
    if (d->model->rowCount() > 0 && d->validColumn(d->column)) {
        const int row = d->pastEnd ? d->dataRows() - 1 : 0;
        d->selection->moveDirectly(d->model->index(std::max(row, 0), d->column),
                                   d->pastEnd ? QItemSelectionModel::Clear
                                              : QItemSelectionModel::ClearAndSelect);
    }
    d->applyColumns();
    d->afterMove();
}

const QList<GridColumn>& Grid::columns() const {
    return d->columns;
}

int Grid::columnCount() const {
    return static_cast<int>(d->columns.size());
}

int Grid::columnIndex(QStringView field) const {
    for (int c = 0; c < d->columns.size(); ++c) {
        if (d->columns[c].field.compare(field, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

void Grid::setNewRowLine(bool on) {
    if (on == d->newRowLine)
        return;
    d->dropEdit();
    const int row = d->currentRow();
    d->model->beginReset();
    d->newRowLine = on;
    d->model->endReset();
    d->pastEnd = d->model->rowCount() == 0 || (row >= d->dataRows() && !on);
    if (d->model->rowCount() > 0 && d->validColumn(d->column)) {
        const int target = std::min(row, d->model->rowCount() - 1);
        d->selection->moveDirectly(d->model->index(target, d->column),
                                   d->pastEnd ? QItemSelectionModel::Clear
                                              : QItemSelectionModel::ClearAndSelect);
    }
    d->afterMove();
}

bool Grid::hasNewRowLine() const {
    return d->newRowLine;
}

void Grid::setLeftPaneColumns(const QList<int>& columns) {
    d->leftColumns = columns;
    if (columns.isEmpty()) {
        delete d->leftView;
        d->leftView = nullptr;
    } else if (!d->leftView) {
        d->leftView = d->makeView();
        d->leftView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        d->leftView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        d->layout->insertWidget(0, d->leftView);
        QScrollBar* mainBar = d->mainView->verticalScrollBar();
        QScrollBar* leftBar = d->leftView->verticalScrollBar();
        connect(mainBar, &QScrollBar::valueChanged, leftBar, &QScrollBar::setValue);
        connect(leftBar, &QScrollBar::valueChanged, mainBar, &QScrollBar::setValue);
    }
    d->applyColumns();
}

int Grid::rowCount() const {
    return d->dataRows();
}

int Grid::currentRow() const {
    return d->currentRow();
}

int Grid::currentColumn() const {
    return d->currentColumn();
}

void Grid::setCurrentRow(int row) {
    d->moveTo(row, d->currentColumn());
}

void Grid::setCurrentColumn(int column) {
    d->moveTo(d->currentRow(), column);
}

void Grid::setCurrentCell(int row, int column) {
    d->moveTo(row, column);
}

bool Grid::moveNext() {
    const int row = d->currentRow();
    if (row >= d->dataRows())
        return false;
    d->moveTo(row + 1, d->currentColumn());
    return d->currentRow() != row;
}

bool Grid::movePrevious() {
    const int row = d->currentRow();
    if (row <= 0 || d->dataRows() == 0)
        return false;
    d->moveTo(std::min(row, d->dataRows()) - 1, d->currentColumn());
    return d->currentRow() != row;
}

bool Grid::isPastLastRow() const {
    return d->currentRow() >= d->dataRows();
}

QString Grid::cellText(int column) const {
    return d->textAt(d->currentRow(), column);
}

Value Grid::cellValue(int column) const {
    return d->valueAt(d->currentRow(), column);
}

bool Grid::setCellText(int column, const QString& text) {
    return d->setValue(column, Value(text));
}

bool Grid::setCellValue(int column, const Value& value) {
    return d->setValue(column, value);
}

QString Grid::text(int row, int column) const {
    return d->textAt(row, column);
}

Value Grid::value(int row, int column) const {
    return d->valueAt(row, column);
}

bool Grid::updatePendingRow() {
    d->finishEdit();
    return d->writePending();
}

bool Grid::hasPendingRow() const {
    return d->pendingRow >= 0;
}

int Grid::firstVisibleRow() const {
    const int row = d->mainView->rowAt(0);
    return row < 0 ? 0 : std::min(row, std::max(d->dataRows() - 1, 0));
}

int Grid::visibleRowCount() const {
    const int rowHeight = d->mainView->verticalHeader()->defaultSectionSize();
    if (rowHeight <= 0)
        return 0;
    return d->mainView->viewport()->height() / rowHeight;
}

void Grid::scrollToRow(int row) {
    d->mainView->doItemsLayout();
    d->mainView->verticalScrollBar()->setValue(std::max(row, 0));
}

QString Grid::lastErrorText() const {
    return d->lastError;
}

void Grid::replaceRows(QList<Row> rows) {
    d->dropEdit();
    d->accepting = {};
    d->pendingRow = -1;
    ++d->generation;
    d->model->beginReset();
    d->rows = std::move(rows);
    for (Row& r : d->rows) {
        r.values.resize(d->columns.size());
        r.changed = QList<bool>(d->columns.size(), false);
        r.saved.clear();
        r.isNew = false;
    }
    d->model->endReset();
    if (!d->validColumn(d->column)) {
        const QList<int> order = d->visibleColumnOrder();
        d->column = order.isEmpty() ? 0 : order.first();
    }
    d->pastEnd = d->model->rowCount() == 0;
    if (!d->pastEnd && d->validColumn(d->column))
        d->selection->moveDirectly(d->model->index(0, d->column),
                                   QItemSelectionModel::ClearAndSelect);
    d->mainView->scrollToTop();
    d->afterMove();
}

const QList<Grid::Row>& Grid::storedRows() const {
    return d->rows;
}

void Grid::reportDataError(const QString& text) {
    d->lastError = text;
    bool show = true;
    {
        Impl::HandlerScope scope(d.get());
        emit dataError(text, &show);
    }
    if (show)
        showMessage(MessageBox{QString(), text, MessageIcon::Exclamation, MessageButtons::Ok,
                               MessageAnswer::Ok});
}

// --- Model -----------------------------------------------------------------------------------

namespace detail {

int GridModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    return d->dataRows() + (d->newRowLine ? 1 : 0);
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(d->columns.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !d->validColumn(index.column()))
        return {};
    const GridColumn& column = d->columns[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        if (column.tickBox)
            return {};
        return gridvalues::displayText(d->storedValue(index.row(), index.column()), column.pattern);
    case Qt::EditRole:
        return gridvalues::editText(d->storedValue(index.row(), index.column()), column.pattern);
    case Qt::CheckStateRole:
        if (!column.tickBox)
            return {};
        return d->storedValue(index.row(), index.column()).toBool() ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        return (column.alignment | Qt::AlignVCenter).toInt();
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return d->validColumn(section) ? d->columns[section].caption : QString();
    if (role == Qt::TextAlignmentRole)
        return Qt::Alignment(Qt::AlignCenter).toInt();
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid() || !d->validColumn(index.column()))
        return Qt::NoItemFlags;
    const GridColumn& column = d->columns[index.column()];
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (column.visible && !column.locked && !column.tickBox)
        f |= Qt::ItemIsEditable;
    return f;
}

void GridModel::cellChanged(int row, int column) {
    const QModelIndex i = index(row, column);
    emit dataChanged(i, i);
}

void GridModel::rowChanged(int row) {
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

// --- Selection model -------------------------------------------------------------------------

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

// --- View ------------------------------------------------------------------------------------

GridView::GridView(Grid::Impl* grid, QWidget* parent) : QTableView(parent), d(grid) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::SelectedClicked);
    setTabKeyNavigation(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setHighlightSections(false);
    setWordWrap(false);
}

void GridView::keyPressEvent(QKeyEvent* event) {
    if (d->handleKey(event, false))
        return;
    QTableView::keyPressEvent(event);
}

void GridView::mousePressEvent(QMouseEvent* event) {
    m_pressed = indexAt(event->position().toPoint());
    QTableView::mousePressEvent(event);
}

void GridView::mouseReleaseEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    const bool click =
        event->button() == Qt::LeftButton && index.isValid() && index == QModelIndex(m_pressed);
    QPointer<GridView> self(this);
    QTableView::mouseReleaseEvent(event);
    if (!self || !click)
        return;
    if (index.row() == d->currentRow() && index.column() == d->currentColumn()) {
        d->toggleTick(index.row(), index.column());
        Grid::Impl::HandlerScope scope(d);
        emit d->q->clicked();
    }
}

void GridView::leaveGrid(bool forward) {
    // Qt's own walk along the tab order, from the widget that has the focus; it may meet the
    // grid's other pane first.
    for (int step = 0; step < 3 && d->containsWidget(QApplication::focusWidget()); ++step) {
        QWidget* before = QApplication::focusWidget();
        if (!QWidget::focusNextPrevChild(forward) || QApplication::focusWidget() == before)
            return;
    }
}

void GridView::commitData(QWidget* editor) {
    if (editor && editor == d->editor && d->editorView == this)
        QTableView::commitData(editor);
}

void GridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    if (editor && editor == d->editor && d->editorView == this)
        QTableView::closeEditor(editor, hint);
}

void GridView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    QPointer<GridView> self(this);
    QTableView::mouseDoubleClickEvent(event);
    if (!self || event->button() != Qt::LeftButton || !index.isValid())
        return;
    if (index.row() == d->currentRow() && index.column() == d->currentColumn()) {
        Grid::Impl::HandlerScope scope(d);
        emit d->q->doubleClicked();
    }
}

// --- Drop-down editor ------------------------------------------------------------------------

void GridComboEditor::showPopup() {
    m_popupOpen = true;
    QComboBox::showPopup();
}

void GridComboEditor::hidePopup() {
    QComboBox::hidePopup();
    m_popupOpen = false;
    // The pick is reported right after the list closes, in the same turn of the event loop.
    m_popupJustClosed = true;
    QTimer::singleShot(0, this, [this] { m_popupJustClosed = false; });
}

// --- Delegate --------------------------------------------------------------------------------

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                    const QModelIndex& index) const {
    if (!d->validColumn(index.column()))
        return nullptr;
    const GridColumn& column = d->columns[index.column()];
    QWidget* editor = nullptr;
    if (GridDropDown* list = column.dropDown.data()) {
        auto* combo = new GridComboEditor(parent);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCompleter(nullptr);
        combo->setFrame(false);
        combo->setModel(list->model());
        auto* popup = new QTableView;
        popup->verticalHeader()->hide();
        popup->setSelectionBehavior(QAbstractItemView::SelectRows);
        popup->setSelectionMode(QAbstractItemView::SingleSelection);
        popup->setEditTriggers(QAbstractItemView::NoEditTriggers);
        popup->setWordWrap(false);
        combo->setView(popup);
        ignorePasteWithoutText(combo);
        ignorePasteWithoutText(combo->lineEdit());
        combo->setModelColumn(list->valueColumn());
        int width = 2 * popup->frameWidth();
        for (int c = 0; c < list->columnCount(); ++c) {
            const GridColumn& listColumn = list->columns()[c];
            popup->setColumnHidden(c, !listColumn.visible);
            if (listColumn.width > 0)
                popup->setColumnWidth(c, listColumn.width);
            if (listColumn.visible)
                width += popup->columnWidth(c);
        }
        popup->setMinimumWidth(width + popup->verticalScrollBar()->sizeHint().width());
        const int row = index.row();
        const int col = index.column();
        QObject::connect(combo, &QComboBox::activated, combo, [this, combo, row, col](int item) {
            if (!combo->pickedFromList())
                return;
            // Close the list first, so the focus is back in the editor before a handler moves
            // on (which closes the editor).
            if (combo->view()->isVisible())
                combo->hidePopup();
            d->onDropDownPicked(row, col, item);
        });
        editor = combo;
    } else {
        auto* line = new QLineEdit(parent);
        line->setFrame(false);
        line->setAlignment(column.alignment | Qt::AlignVCenter);
        ignorePasteWithoutText(line);
        editor = line;
    }
    d->editor = editor;
    d->editorView = dynamic_cast<GridView*>(parent ? parent->parentWidget() : nullptr);
    d->editorRow = index.row();
    d->editorColumn = index.column();
    d->editorDone = false;
    d->editorInitialText.clear();
    editor->setProperty("zemkoGridEditorReady", false);
    d->syncInputMethod(editor);
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        d->syncInputMethod(combo->lineEdit());
    return editor;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    // Only once: a later change of the stored cell must not overwrite what the user typed.
    if (editor->property("zemkoGridEditorReady").toBool())
        return;
    editor->setProperty("zemkoGridEditorReady", true);
    const QString text = gridvalues::editText(d->storedValue(index.row(), index.column()),
                                              d->columns.value(index.column()).pattern);
    if (editor == d->editor)
        d->editorInitialText = text;
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        combo->setCurrentIndex(-1);
        combo->setEditText(text);
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setText(text);
    }
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const {
    // The view commits when the focus leaves the editor for a widget outside it.
    if (d->destroying || editor != d->editor || d->editorDone)
        return;
    const QString text = d->editorText();
    d->editorDone = true;
    if (text != d->editorInitialText)
        d->acceptEdit(d->editorRow, d->editorColumn, Value(text));
}

void GridDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    if (editor == d->editor) {
        d->editor = nullptr;
        d->editorView = nullptr;
        d->editorRow = -1;
        d->editorColumn = -1;
    }
    QStyledItemDelegate::destroyEditor(editor, index);
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    if (!d->validColumn(index.column()) || !d->columns[index.column()].tickBox) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // A tick box centred in its cell: ticked for True, empty otherwise.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    opt.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    QStyleOptionViewItem check = option;
    check.rect = QRect(0, 0, style->pixelMetric(QStyle::PM_IndicatorWidth, &option, widget),
                       style->pixelMetric(QStyle::PM_IndicatorHeight, &option, widget));
    check.rect.moveCenter(option.rect.center());
    check.state = option.state & ~(QStyle::State_HasFocus | QStyle::State_On | QStyle::State_Off);
    const bool on = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    check.state |= on ? QStyle::State_On : QStyle::State_Off;
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, widget);
}

bool GridDelegate::eventFilter(QObject* object, QEvent* event) {
    if (event->type() == QEvent::KeyPress && object == d->editor && !d->destroying) {
        if (d->handleKey(static_cast<QKeyEvent*>(event), true))
            return true;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

bool GridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                               const QStyleOptionViewItem& option, const QModelIndex& index) {
    // Tick boxes are toggled by the grid itself (GridView::mouseReleaseEvent, the space bar).
    if (d->validColumn(index.column()) && d->columns[index.column()].tickBox)
        return false;
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

} // namespace detail

} // namespace zemko::ui

#pragma once

// Grid::Impl: the state a grid's parts share, namely the columns and rows, the current cell,
// the cell being accepted, the open cell editor and the focus. Each part defines the members
// of its job: grid_model.cpp reads cells, grid_editing.cpp edits, accepts, writes rows back and
// moves, grid_view.cpp makes and lays out the panes, grid.cpp follows the focus.

#include "platform/ui/grid/grid.h"
#include "platform/ui/grid/grid_editing.h"
#include "platform/ui/grid/grid_model.h"
#include "platform/ui/grid/grid_view.h"

#include <QPointer>
#include <QTimer>

class QHBoxLayout;
class QKeyEvent;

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
    quint64 generation = 0;   // counts replacements of all rows
    quint64 placements = 0;   // counts requests to place the current cell
    quint64 failedWrites = 0; // counts writes of the pending row that failed
    // The last write of the pending row failed and the row has not changed since.
    bool pendingWriteFailed = false;
    // The user's key presses and mouse presses on the grid, counted, and whether one is being
    // handled; and the one during which the pending row's write last failed. A key or a click
    // whose own accept already failed to write the row gives that one notice: the move it asked
    // for is not tried a second time.
    quint64 inputs = 0;
    int inputDepth = 0;
    quint64 failedInput = 0;
    QString lastError;

    // Marks the time a key press or a mouse press of the user's on the grid is handled.
    class InputScope {
    public:
        explicit InputScope(Impl* impl) : d(impl) {
            ++d->inputs;
            ++d->inputDepth;
        }
        ~InputScope() { --d->inputDepth; }
        InputScope(const InputScope&) = delete;
        InputScope& operator=(const InputScope&) = delete;

    private:
        Impl* d;
    };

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
    bool validColumn(int c) const { return c >= 0 && c < columns.size(); }
    db::ColumnType typeOf(int c) const { return q->columnType(c); }
    bool editorOpenOn(int row, int c) const {
        return editor && !editorDone && editorRow == row && editorColumn == c;
    }

    // --- Reading cells (grid_model.cpp) --------------------------------------------------------
    int currentRow() const;
    int currentColumn() const;
    Value storedValue(int row, int c) const;
    QString editorText() const;
    void setEditorText(const QString& text);
    QString textAt(int row, int c) const;
    Value valueAt(int row, int c) const;

    // --- Editing and writing back (grid_editing.cpp) -------------------------------------------
    int rowForWrite(int row);
    void store(int row, int c, const Value& value);
    bool setValue(int c, const Value& value);
    bool acceptEdit(int row, int c, const Value& entered);
    bool finishEdit();
    void dropEdit();
    void revertRow(int row);
    bool writePending();
    void onDropDownPicked(int row, int c, int listRow);
    void toggleTick(int row, int c);

    // --- Moving (grid_editing.cpp) -------------------------------------------------------------
    bool beforeMove(int row, int c);
    bool finishEditForMove();
    void ensureRowVisible(int row);
    void afterMove();
    void moveTo(int row, int c);
    QList<int> visibleColumnOrder() const;
    bool moveSideways(bool forward);
    void moveVertically(int delta);
    bool handleKey(QKeyEvent* event, bool inEditor);
    // The pending row's write failed while the user's current key press or click is handled.
    bool writeFailedThisInput() const {
        return pendingWriteFailed && inputDepth > 0 && failedInput == inputs;
    }
    // Before a key takes the focus out of the grid: the pending row is written first, and the
    // focus stays while it cannot be, the cursor on the row, as a move off the row would.
    bool writtenBeforeLeaving();
    // After a click whose move the grid refused: the selection shows the current cell again.
    void showCurrentCell();

    // --- Focus (grid.cpp) ----------------------------------------------------------------------
    bool containsWidget(const QWidget* widget) const;
    void onFocusChanged(QWidget* now);
    void recheckFocus();
    void evaluateFocus(QWidget* now);

    // --- Panes (grid_view.cpp) -----------------------------------------------------------------
    void syncInputMethod(QWidget* target) const;
    GridView* viewForColumn(int c) const;
    void focusViewOfCurrentColumn();
    GridView* makeView();
    void applyColumns();
};

} // namespace zemko::ui

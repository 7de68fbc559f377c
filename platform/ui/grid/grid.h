#pragma once

#include "platform/db/value.h"
#include "platform/ui/grid/grid_column.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>

namespace zemko::ui {

namespace detail {
class GridModel;
class GridView;
class GridDelegate;
class GridSelectionModel;
} // namespace detail

// A table of cells edited row by row, the common part of DataGrid (rows of a database table)
// and ArrayGrid (rows held in memory).
//
// Rows are counted from 0 in the order the grid shows them; columns by their position in
// setColumns(), hidden ones included. The grid has one current cell. The cell reads and writes
// without a row (cellText, setCellValue ...) work on the current row.
//
// Editing. A cell edit goes through three steps: the user types (or picks from the column's
// drop-down, or toggles a tick box); when the edit ends (Enter, Tab, moving to another cell, the
// focus leaving the grid) the grid raises beforeCellAccept with the old value and a cancel flag,
// converts the text to the column's type and raises cellAccepted. The row then holds the change
// as its pending edit; the pending row is written back when the current row changes, when the
// focus leaves the grid, or by updatePendingRow(), after beforeRowWrite. A write that fails (a
// full disk) raises dataError and leaves the row pending with the values typed: the current
// cell moves within the row but not off it, and each later move off it or updatePendingRow()
// tries the write again, once per key press or click; the focus leaving the grid tries it again
// only once the row changed. Tab out of the grid writes the row first and keeps the focus while
// it cannot be written; Ctrl+Tab leaves all the same.
// Setting cells from the program (setCellText, setCellValue) raises no cell events but also
// makes the row pending.
// Empty cells are stored as Null, never as an empty text. An edit is accepted only when its
// text changed; one that is not a value of the column's type (letters in a number column) raises
// dataError and leaves the cell as it was.
//
// Position. currentRow() is rowCount() when the grid stands past its last row: on the new-row
// line when there is one, after moveNext() from the last row, or when there are no rows. When a
// handler places the current cell while the user's move is accepting an edit or writing a row
// (a cellAccepted handler that sends the cursor back to a refused entry), the handler's
// placement stands and the user's move is dropped. Moving the current row scrolls it into view.
//
// Keys. Enter and Tab move one cell to the right (on to the next row after the last column),
// Shift+Tab to the left; from the last cell Tab leaves the grid for the next control in the tab
// order, and Shift+Tab from the first cell for the previous one (Enter stays). Ctrl+Tab leaves
// the grid from any cell for the next control, Ctrl+Shift+Tab for the previous one, taking the
// edit under way as Tab does. Up and Down move a row, also while a cell is edited; Escape
// undoes the cell edit under way; F2 or typing starts an edit; the space bar toggles a tick box.
// Every key is first offered to keyDown. A cell editor ignores a paste of data that holds no
// text.
class Grid : public QWidget {
    Q_OBJECT
public:
    ~Grid() override;

    // --- Set-up ------------------------------------------------------------------------------
    // Replaces the columns. A cell edit under way is dropped.
    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& columns() const;
    int columnCount() const;
    // The first column bound to the field (case-insensitive), or -1.
    int columnIndex(QStringView field) const;

    // An empty line after the last row on which the user adds a row: the first accepted cell
    // edit on it makes it a new (pending) row and another empty line appears below. Off by
    // default. Rows are never deleted in the grid.
    void setNewRowLine(bool on);
    bool hasNewRowLine() const;

    // Splits the grid into two panes over the same rows: a fixed left pane showing the given
    // columns (sized to them, without scroll bars) and the main pane showing the other visible
    // columns and scrolling. An empty list removes the left pane.
    void setLeftPaneColumns(const QList<int>& columns);

    // --- Position ----------------------------------------------------------------------------
    // Data rows, the new-row line not counted.
    int rowCount() const;
    int currentRow() const;
    int currentColumn() const;
    // Moves the current cell; a row outside 0..rowCount() or a column outside the columns is
    // ignored. Leaving a row writes its pending edit first. Raises currentCellChanged.
    void setCurrentRow(int row);
    void setCurrentColumn(int column);
    void setCurrentCell(int row, int column);
    // One row down; from the last row this goes past the last row (onto the new-row line when
    // there is one). False when the grid already stands past its last row.
    bool moveNext();
    // One row up; from past the last row back to the last row. False on the first row.
    bool movePrevious();
    bool isPastLastRow() const;

    // --- Cells -------------------------------------------------------------------------------
    // The current row's cell as the grid shows it (formatted by the column's pattern); while the
    // cell is being edited or accepted, the text the user typed. "" past the last row.
    QString cellText(int column) const;
    // The current row's cell value, typed by the column's type; while the cell is being edited
    // or accepted, the typed text converted to the column's type, or the text itself when it
    // does not convert. Empty past the last row.
    Value cellValue(int column) const;
    // Set the current row's cell, converted to the column's type; "" and Null store Null. On
    // the new-row line this starts a new row. While the cell is being accepted
    // (beforeCellAccept) the new value replaces the typed one. False (and a dataError) when the
    // value does not convert, false past the last row without a new-row line.
    bool setCellText(int column, const QString& text);
    bool setCellValue(int column, const Value& value);
    // Any row's cell, as stored (pending edits included).
    QString text(int row, int column) const;
    Value value(int row, int column) const;

    // --- Writing back ------------------------------------------------------------------------
    // Ends a cell edit under way (accepting it) and writes the pending row: raises
    // beforeRowWrite and writes the changed cells. True when nothing was pending or the row was
    // written; false when the write was cancelled (the row's edits are undone) or failed (a
    // dataError; the row keeps the typed values and stays pending, and the current cell does
    // not leave it until a later write succeeds).
    bool updatePendingRow();
    bool hasPendingRow() const;

    // --- Scrolling ---------------------------------------------------------------------------
    // The row shown at the top.
    int firstVisibleRow() const;
    // How many rows fit into the grid's height.
    int visibleRowCount() const;
    // Scrolls so that the row is the first visible one (as far as the rows below allow). The
    // current cell does not move.
    void scrollToRow(int row);

    // The text of the last data error.
    QString lastErrorText() const;

signals:
    // The focus came into the grid from outside (moving into its cell editor or drop-down does
    // not count).
    void focusEntered();
    // The focus went to a widget outside the grid, after the cell edit under way was accepted
    // and the pending row written.
    void focusLeft();
    // The current cell moved (by the user or the program).
    void currentCellChanged(int previousRow, int previousColumn);
    // A key went down in the grid or its cell editor. Set key->consumed to keep the grid from
    // acting on it.
    void keyDown(zemko::ui::GridKey* key);
    // A click (press and release on one cell) after the current cell moved there.
    void clicked();
    // A double click on a cell, after the current cell moved there.
    void doubleClicked();
    // A cell's new value is about to be accepted. cellText/cellValue(column) give the new value,
    // oldValue the one the cell had. Set *cancel to refuse the entry: the cell keeps its old
    // value. setCellText/setCellValue on the column replace the entry.
    void beforeCellAccept(int column, const zemko::Value& oldValue, bool* cancel);
    // The new value is in the cell (and the row is pending).
    void cellAccepted(int column);
    // The pending row is about to be written. Set *cancel to drop the row's edits instead.
    void beforeRowWrite(bool* cancel);
    // The user picked row `listRow` of the column's drop-down; the cell being edited now holds
    // the picked value (it is accepted when the edit ends).
    void dropDownPicked(int column, int listRow);
    // A value could not be converted or written. *showMessage is true: leave it so and the grid
    // shows `text` in a message box; set it false to show nothing (or show your own).
    void dataError(const QString& text, bool* showMessage);

protected:
    explicit Grid(QWidget* parent = nullptr);

    // One row as the grid holds it.
    struct Row {
        std::int64_t key = 0; // the rowid of a DataGrid row; 0 for a row not yet written
        QList<Value> values;  // one per column
        QList<Value> saved;   // the values before the pending edit
        QList<bool> changed;  // cells changed since the row was last written
        bool isNew = false;   // added on the new-row line, not yet written
    };

    // The type a column's values are converted to.
    virtual db::ColumnType columnType(int column) const = 0;
    // Writes a pending row's changed cells (and sets row.key for a new row). Throws db::Error
    // when the write fails.
    virtual void writeRow(Row& row) = 0;

    // Replaces every row (a refresh or rebind): drops the cell edit under way and the pending
    // edit, puts the current cell on the first row (keeping the column) and scrolls to the top.
    void replaceRows(QList<Row> rows);
    const QList<Row>& storedRows() const;
    // Raises dataError and shows the message unless the handler declines.
    void reportDataError(const QString& text);

private:
    friend class detail::GridModel;
    friend class detail::GridView;
    friend class detail::GridDelegate;
    friend class detail::GridSelectionModel;
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace zemko::ui

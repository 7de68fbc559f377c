#pragma once

#include "platform/ui/grid/grid.h"

namespace zemko::ui {

// A grid over rows held in memory, for lists that a screen fills itself (the lookup dialogs):
// the screen hands over all rows at once with setRows() and reads them back cell by cell. Columns
// are matched to the values by position; GridColumn::type says what a typed text becomes.
// Edits and setCellValue change the rows in memory; there is nothing to write back, but the cell
// and row events are raised as in a DataGrid.
class ArrayGrid : public Grid {
    Q_OBJECT
public:
    explicit ArrayGrid(QWidget* parent = nullptr);
    ~ArrayGrid() override;

    // Replaces the rows (short rows are filled up with Empty values, extra values dropped). The
    // current cell goes to the first row, keeping its column; the grid scrolls to the top.
    void setRows(const QList<QList<Value>>& rows);
    // The rows as they stand, edits included.
    QList<QList<Value>> rows() const;

protected:
    db::ColumnType columnType(int column) const override;
    void writeRow(Row& row) override;
};

} // namespace zemko::ui

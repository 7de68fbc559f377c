#pragma once

#include "platform/db/database.h"
#include "platform/ui/grid/grid_column.h"

#include <QList>
#include <QObject>
#include <QString>
#include <memory>

class QAbstractItemModel;

namespace zemko::ui {

// A list of values read from a work table, offered by a grid column while one of its cells is
// edited (GridColumn::dropDown). It may show several columns; the value column's value goes
// into the cell when the user picks a row, and the grid then reports the pick
// (Grid::dropDownPicked) with the row, so a screen can copy the row's other columns.
//
// The rows are read by refresh(), in the table's rowid order (the order they were inserted), and
// stay as read until the next refresh(): a screen that rebuilds the table refreshes the list.
// One drop-down may serve several grids.
class GridDropDown : public QObject {
    Q_OBJECT
public:
    explicit GridDropDown(QObject* parent = nullptr);
    ~GridDropDown() override;

    // Binds the list to a table of an open connection (copies of a Database share it).
    void setSource(const db::Database& database, const QString& table);
    // The columns shown: field, caption, visibility, width, alignment and pattern are used.
    // Without columns the list shows every column of the table.
    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& columns() const;
    // The column whose value a pick puts into the grid's cell; 0 unless set.
    void setValueColumn(int column);
    int valueColumn() const;

    // Reads the rows of the table again. Throws db::Error when the table cannot be read; the
    // list then keeps the rows it had.
    void refresh();

    int rowCount() const;
    int columnCount() const;
    // -1 when no column is bound to that field (case-insensitive).
    int columnIndex(QStringView field) const;
    // Empty when the row or column does not exist.
    Value value(int row, int column) const;
    Value value(int row, QStringView field) const;
    // The text the list shows for the cell.
    QString text(int row, int column) const;

    // The model that the grid's cell editor shows. For the grid's own use.
    QAbstractItemModel* model() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace zemko::ui

#pragma once

#include "platform/db/database.h"
#include "platform/ui/grid/grid.h"

namespace zemko::ui {

// A grid over a table of a database (normally a work table): one grid row per table row, in
// rowid order (the order the rows were inserted). Each column shows and edits its bound field
// (GridColumn::field); values are typed by the field's declared type, so a CURRENCY field gets a
// Currency, a DOUBLE field a double, an empty cell Null. A pending row is written to its table
// row (addressed by rowid) with the cells that changed; a row added on the new-row line is
// inserted. The grid never deletes a row.
//
// The rows are read by refresh(). A screen that changes the table itself refreshes the grid
// afterwards; an edit the grid had not written by then is dropped, so write it first with
// updatePendingRow() when it must be kept.
class DataGrid : public Grid {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    // Binds the grid to a table of an open connection (copies of a Database share the
    // connection, so the grid may use the screen's own). Nothing is read until refresh().
    void setSource(const db::Database& database, const QString& table);
    db::Database database() const;
    QString table() const;

    // Reads the table again: every row in rowid order, the current cell on the first row
    // (keeping its column), scrolled to the top. Throws db::Error when the table or a bound
    // field does not exist or cannot be read; the grid then keeps the rows it had.
    void refresh();

protected:
    db::ColumnType columnType(int column) const override;
    void writeRow(Row& row) override;

private:
    db::Database m_database;
    QString m_table;
    QList<db::ColumnType> m_types;
};

} // namespace zemko::ui

/*
 * Converts between plain value lists and the grid's Row records: setRows wraps each list as a Row
 * and hands them to replaceRows. rows() unwraps the stored rows, and writeRow is empty because the
 * rows live only in memory.
 */
#include "platform/ui/grid/array_grid.h"

namespace zemko::ui {

ArrayGrid::ArrayGrid(QWidget* parent) : Grid(parent) {}

ArrayGrid::~ArrayGrid() = default;

void ArrayGrid::setRows(const QList<QList<Value>>& rows) {
    QList<Row> held;
    held.reserve(rows.size());
    for (const QList<Value>& values : rows) {
        Row row;
        row.values = values;
        held << row;
    }
    replaceRows(std::move(held));
}

QList<QList<Value>> ArrayGrid::rows() const {
    QList<QList<Value>> result;
    result.reserve(storedRows().size());
    for (const Row& row : storedRows())
        result << row.values;
    return result;
}

db::ColumnType ArrayGrid::columnType(int column) const {
    if (column < 0 || column >= columns().size())
        return db::ColumnType::Text;
    const GridColumn& c = columns()[column];
    // A tick-box column still typed as Text converts as Boolean. A column index outside the
    // columns falls back to Text.
    if (c.tickBox && c.type == db::ColumnType::Text)
        return db::ColumnType::Boolean;
    return c.type;
}

void ArrayGrid::writeRow(Row&) {}

} // namespace zemko::ui

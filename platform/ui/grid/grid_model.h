#pragma once

// The grid's rows as a Qt table model. It only reads: the rows, the columns and the current
// position live in Grid::Impl (grid_state.h), and every change goes through the editing state
// machine (grid_editing.cpp), which tells the model what changed.

#include "platform/ui/grid/grid.h"

#include <QAbstractTableModel>

namespace zemko::ui::detail {

// The new-row line is one extra row at the end.
class GridModel final : public QAbstractTableModel {
public:
    explicit GridModel(Grid::Impl* grid) : d(grid) {}

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void cellChanged(int row, int column);
    void rowChanged(int row);
    void beginReset() { beginResetModel(); }
    void endReset() { endResetModel(); }
    void beginInsert(int row) { beginInsertRows({}, row, row); }
    void endInsert() { endInsertRows(); }
    void beginRemove(int row) { beginRemoveRows({}, row, row); }
    void endRemove() { endRemoveRows(); }

private:
    Grid::Impl* d;
};

} // namespace zemko::ui::detail

#pragma once

// The hook of the editing state machine (grid_editing.cpp) into Qt's model/view: every move of
// the current cell passes through it.

#include "platform/ui/grid/grid.h"

#include <QItemSelectionModel>

namespace zemko::ui::detail {

// Every move of the current cell, by the user or by the grid, passes through setCurrentIndex:
// the cell edit under way is accepted and a pending row written before the cell moves.
class GridSelectionModel final : public QItemSelectionModel {
public:
    GridSelectionModel(QAbstractItemModel* model, Grid::Impl* grid, QObject* parent)
        : QItemSelectionModel(model, parent), d(grid) {}

    void setCurrentIndex(const QModelIndex& index,
                         QItemSelectionModel::SelectionFlags command) override;
    // Moves without the grid's checks (the grid's own repositioning).
    void moveDirectly(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) {
        QItemSelectionModel::setCurrentIndex(index, command);
    }

private:
    Grid::Impl* d;
};

} // namespace zemko::ui::detail

#include "platform/ui/grid/grid_actions.h"

#include "platform/ui/grid/grid.h"

#include <QPointer>

namespace zemko::ui {

namespace {

// The mark of a button that reads no grid's rows, as a dynamic property: it travels with the
// button, so whoever enumerates a screen's buttons sees it.
constexpr char ReadsNoGridRows[] = "zemkoReadsNoGridRows";

} // namespace

bool gridRowsWritten(QWidget* screen) {
    if (!screen)
        return true;
    // A grid's notice runs a message loop of its own; a grid closed meanwhile is passed over.
    QList<QPointer<Grid>> grids;
    for (Grid* grid : screen->findChildren<Grid*>())
        grids << grid;
    for (const QPointer<Grid>& grid : std::as_const(grids)) {
        if (grid && !grid->updatePendingRow() && grid && grid->hasPendingRow())
            return false;
    }
    return true;
}

void setReadsNoGridRows(QAbstractButton* button) {
    button->setProperty(ReadsNoGridRows, true);
}

bool readsNoGridRows(const QAbstractButton* button) {
    return button->property(ReadsNoGridRows).toBool();
}

} // namespace zemko::ui

// The grid as a widget: its construction and the public calls (set-up, position, cells,
// writing back, scrolling, replacing all rows, data errors), and following the focus into and
// out of the grid. The work itself is done by the parts: grid_model.cpp (reading cells),
// grid_editing.cpp (editing, writing back, moving), grid_view.cpp (panes and cell editors),
// grid_combo_editor.cpp (the drop-down editor).

#include "platform/ui/grid/grid.h"

#include "platform/ui/grid/grid_state.h"
#include "platform/ui/message_presenter.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>

namespace zemko::ui {

// --- Focus -----------------------------------------------------------------------------------

bool Grid::Impl::containsWidget(const QWidget* widget) const {
    // Walks across window borders: a drop-down's list is a popup window of its editor.
    for (; widget; widget = widget->parentWidget()) {
        if (widget == q)
            return true;
    }
    return false;
}

void Grid::Impl::onFocusChanged(QWidget* now) {
    if (destroying)
        return;
    if (handlerDepth > 0) {
        focusRecheck = true;
        return;
    }
    evaluateFocus(now);
}

void Grid::Impl::recheckFocus() {
    if (destroying)
        return;
    if (handlerDepth > 0) {
        focusRecheck = true;
        return;
    }
    evaluateFocus(QApplication::focusWidget());
}

void Grid::Impl::evaluateFocus(QWidget* now) {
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
        // A row whose write has just failed, unchanged since, is not tried again on the way
        // out: the user was told, and the button that took the focus tries it itself when it
        // needs the row (a store, a print), so one click gives one notice.
        if (!pendingWriteFailed)
            writePending();
        HandlerScope scope(this);
        emit q->focusLeft();
    }
}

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
        // The grid is one stop of the tab order, entered through its main pane; the left pane
        // takes the focus by a click or from the grid itself, never by Tab on its own.
        d->leftView->setFocusPolicy(Qt::ClickFocus);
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
    d->pendingWriteFailed = false;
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

} // namespace zemko::ui

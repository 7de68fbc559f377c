// The grid's panes and their delegate: making a pane over the shared model and selection,
// laying the columns out over the two panes, the cell editors (a line edit, or the drop-down
// editor of grid_combo_editor.cpp), tick boxes, and handing keys, clicks and the editors'
// commits to the editing state machine (grid_editing.cpp).

#include "platform/ui/grid/grid_view.h"

#include "platform/ui/grid/grid_combo_editor.h"
#include "platform/ui/grid/grid_drop_down.h"
#include "platform/ui/grid/grid_state.h"
#include "platform/ui/grid/grid_values.h"
#include "platform/ui/paste_guard.h"
#include "platform/ui/text_fitting.h"
#include "platform/ui/typed_text_validator.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace zemko::ui {

// --- Panes -----------------------------------------------------------------------------------

void Grid::Impl::syncInputMethod(QWidget* target) const {
    if (!target)
        return;
    target->setAttribute(Qt::WA_InputMethodEnabled, q->testAttribute(Qt::WA_InputMethodEnabled));
    Qt::InputMethodHints hints = target->inputMethodHints();
    hints.setFlag(Qt::ImhLatinOnly, q->inputMethodHints().testFlag(Qt::ImhLatinOnly));
    target->setInputMethodHints(hints);
}

GridView* Grid::Impl::viewForColumn(int c) const {
    if (leftView && leftColumns.contains(c))
        return leftView;
    return mainView;
}

void Grid::Impl::focusViewOfCurrentColumn() {
    if (!leftView || editor)
        return;
    GridView* view = viewForColumn(currentColumn());
    if (!view->hasFocus())
        view->setFocus(Qt::OtherFocusReason);
}

// --- Set-up --------------------------------------------------------------------------------

GridView* Grid::Impl::makeView() {
    auto* view = new GridView(this, q);
    view->setModel(model);
    QItemSelectionModel* own = view->selectionModel();
    view->setSelectionModel(selection);
    delete own;
    view->setItemDelegate(delegate);
    return view;
}

void Grid::Impl::applyColumns() {
    for (GridView* view : {mainView, leftView}) {
        if (!view)
            continue;
        const bool left = view == leftView;
        for (int c = 0; c < columns.size(); ++c) {
            const bool inLeft = leftView && leftColumns.contains(c);
            view->setColumnHidden(c, !columns[c].visible || (left ? !inLeft : inLeft));
            if (columns[c].width > 0)
                view->setColumnWidth(c, columns[c].width);
        }
    }
    if (leftView) {
        int width = 2 * leftView->frameWidth();
        for (int c : leftColumns) {
            if (validColumn(c) && columns[c].visible)
                width += leftView->columnWidth(c);
        }
        leftView->setFixedWidth(width);
    }
}

namespace detail {

// --- View ------------------------------------------------------------------------------------

GridView::GridView(Grid::Impl* grid, QWidget* parent) : QTableView(parent), d(grid) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::SelectedClicked);
    setTabKeyNavigation(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setHighlightSections(false);
    setWordWrap(false);
}

void GridView::keyPressEvent(QKeyEvent* event) {
    if (d->handleKey(event, false))
        return;
    QTableView::keyPressEvent(event);
}

void GridView::mousePressEvent(QMouseEvent* event) {
    Grid::Impl::InputScope input(d);
    m_pressed = indexAt(event->position().toPoint());
    QPointer<GridView> self(this);
    QTableView::mousePressEvent(event);
    // The view selects the cell pressed even where the grid kept the cursor on a row it could
    // not write: the highlight goes back to where the cursor is.
    if (self && m_pressed.isValid() && currentIndex() != QModelIndex(m_pressed))
        d->showCurrentCell();
}

void GridView::mouseReleaseEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    const bool click =
        event->button() == Qt::LeftButton && index.isValid() && index == QModelIndex(m_pressed);
    QPointer<GridView> self(this);
    QTableView::mouseReleaseEvent(event);
    if (!self || !click)
        return;
    if (index.row() == d->currentRow() && index.column() == d->currentColumn()) {
        d->toggleTick(index.row(), index.column());
        Grid::Impl::HandlerScope scope(d);
        emit d->q->clicked();
    }
}

void GridView::leaveGrid(bool forward) {
    // The walk starts from the main pane, the grid's one stop in the tab order: the left pane
    // stands wherever it was made in the window's focus chain, which need not be beside the
    // grid. Moving within the grid is no entering or leaving it.
    QWidget* focused = QApplication::focusWidget();
    if (focused != this && d->containsWidget(focused))
        setFocus(Qt::OtherFocusReason);
    // Qt's own walk along the tab order, from the widget that has the focus; it may meet the
    // grid's other pane first.
    for (int step = 0; step < 3 && d->containsWidget(QApplication::focusWidget()); ++step) {
        QWidget* before = QApplication::focusWidget();
        if (!QWidget::focusNextPrevChild(forward) || QApplication::focusWidget() == before)
            return;
    }
}

void GridView::commitData(QWidget* editor) {
    if (editor && editor == d->editor && d->editorView == this)
        QTableView::commitData(editor);
}

void GridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    if (editor && editor == d->editor && d->editorView == this)
        QTableView::closeEditor(editor, hint);
}

void GridView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    QPointer<GridView> self(this);
    QTableView::mouseDoubleClickEvent(event);
    if (!self || event->button() != Qt::LeftButton || !index.isValid())
        return;
    if (index.row() == d->currentRow() && index.column() == d->currentColumn()) {
        Grid::Impl::HandlerScope scope(d);
        emit d->q->doubleClicked();
    }
}

// --- Delegate --------------------------------------------------------------------------------

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                    const QModelIndex& index) const {
    if (!d->validColumn(index.column()))
        return nullptr;
    const GridColumn& column = d->columns[index.column()];
    QWidget* editor = nullptr;
    if (GridDropDown* list = column.dropDown.data()) {
        const int row = index.row();
        const int col = index.column();
        editor = makeComboEditor(parent, *list, [impl = d, row, col](int item) {
            impl->onDropDownPicked(row, col, item);
        });
    } else {
        auto* line = new QLineEdit(parent);
        line->setFrame(false);
        line->setAlignment(column.alignment | Qt::AlignVCenter);
        ignorePasteWithoutText(line);
        editor = line;
    }
    // Every cell editor checks the characters typed into it; a text column also its length.
    auto* combo = qobject_cast<QComboBox*>(editor);
    setByteLimit(combo ? combo->lineEdit() : static_cast<QLineEdit*>(editor), column.maxBytes);
    d->editor = editor;
    d->editorView = dynamic_cast<GridView*>(parent ? parent->parentWidget() : nullptr);
    d->editorRow = index.row();
    d->editorColumn = index.column();
    d->editorDone = false;
    d->editorInitialText.clear();
    editor->setProperty("zemkoGridEditorReady", false);
    d->syncInputMethod(editor);
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        d->syncInputMethod(combo->lineEdit());
    return editor;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    // Only once: a later change of the stored cell must not overwrite what the user typed.
    if (editor->property("zemkoGridEditorReady").toBool())
        return;
    editor->setProperty("zemkoGridEditorReady", true);
    const QString text = gridvalues::editText(d->storedValue(index.row(), index.column()),
                                              d->columns.value(index.column()).pattern);
    if (editor == d->editor)
        d->editorInitialText = text;
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        combo->setCurrentIndex(-1);
        setTextUnlimited(combo->lineEdit(), text);
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        setTextUnlimited(line, text);
    }
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const {
    // The view commits when the focus leaves the editor for a widget outside it.
    if (d->destroying || editor != d->editor || d->editorDone)
        return;
    const QString text = d->editorText();
    d->editorDone = true;
    if (text != d->editorInitialText)
        d->acceptEdit(d->editorRow, d->editorColumn, Value(text));
}

void GridDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    if (editor == d->editor) {
        d->editor = nullptr;
        d->editorView = nullptr;
        d->editorRow = -1;
        d->editorColumn = -1;
    }
    QStyledItemDelegate::destroyEditor(editor, index);
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    if (!d->validColumn(index.column()) || !d->columns[index.column()].tickBox) {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        fitNumber(opt, index.column());
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        return;
    }
    // A tick box centred in its cell: ticked for True, empty otherwise.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    opt.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    const QVariant state = index.data(Qt::CheckStateRole);
    if (!state.isValid()) // a cell shown without a box
        return;
    QStyleOptionViewItem check = option;
    check.rect = QRect(0, 0, style->pixelMetric(QStyle::PM_IndicatorWidth, &option, widget),
                       style->pixelMetric(QStyle::PM_IndicatorHeight, &option, widget));
    check.rect.moveCenter(option.rect.center());
    check.state = option.state & ~(QStyle::State_HasFocus | QStyle::State_On | QStyle::State_Off);
    const bool on = state.toInt() == Qt::Checked;
    check.state |= on ? QStyle::State_On : QStyle::State_Off;
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, widget);
}

bool GridDelegate::isNumberColumn(int column) const {
    switch (d->q->columnType(column)) {
    case db::ColumnType::Integer:
    case db::ColumnType::Double:
    case db::ColumnType::Currency:
        return true;
    default:
        return false;
    }
}

void GridDelegate::fitNumber(QStyleOptionViewItem& option, int column) const {
    if (option.text.isEmpty() || !isNumberColumn(column))
        return;
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // The style keeps a margin free on each side of a cell's text.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &option, widget);
    const QFont fitted = fittingFont(option.font, option.text, textRect.width() - 2 * margin);
    if (fitted == option.font)
        return;
    option.font = fitted;
    option.fontMetrics = QFontMetrics(fitted);
}

bool GridDelegate::eventFilter(QObject* object, QEvent* event) {
    if (event->type() == QEvent::KeyPress && object == d->editor && !d->destroying) {
        if (d->handleKey(static_cast<QKeyEvent*>(event), true))
            return true;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

bool GridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                               const QStyleOptionViewItem& option, const QModelIndex& index) {
    // Tick boxes are toggled by the grid itself (GridView::mouseReleaseEvent, the space bar).
    if (d->validColumn(index.column()) && d->columns[index.column()].tickBox)
        return false;
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

} // namespace detail

} // namespace zemko::ui

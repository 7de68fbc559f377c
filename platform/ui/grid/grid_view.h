#pragma once

// A pane of the grid (GridView) and the delegate that makes its cell editors and draws its tick
// boxes (GridDelegate). Both hand what the user does to the editing state machine
// (grid_editing.cpp); neither holds state of its own beyond the press of a click.

#include "platform/ui/grid/grid.h"

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>
#include <QTableView>

namespace zemko::ui::detail {

// One pane of the grid.
class GridView final : public QTableView {
public:
    GridView(Grid::Impl* grid, QWidget* parent);
    // Closes a cell editor without taking its text.
    void dropEditor(QWidget* editor) { closeEditor(editor, QAbstractItemDelegate::NoHint); }
    // Moves the focus to the widget before or after the grid in the tab order.
    void leaveGrid(bool forward);

protected:
    // The delegate's requests to take an editor's text and to close it reach every pane, and a
    // close may come after the grid has closed the editor already (an accept handler that wrote
    // the row while the view was still taking the text): only the pane holding the open editor
    // acts on them, once.
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    Grid::Impl* d;
    QPersistentModelIndex m_pressed;
};

// Creates the cell editors, draws tick boxes and routes the editors' keys and commits to the
// grid.
class GridDelegate final : public QStyledItemDelegate {
public:
    GridDelegate(Grid::Impl* grid, QObject* parent) : QStyledItemDelegate(parent), d(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    bool isNumberColumn(int column) const;
    // A number that does not fit its cell is drawn condensed instead of cut off with "…".
    void fitNumber(QStyleOptionViewItem& option, int column) const;

    Grid::Impl* d;
};

} // namespace zemko::ui::detail

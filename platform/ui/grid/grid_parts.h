#pragma once

// The Qt model/view pieces a Grid is made of. Only grid.cpp uses them.

#include "platform/ui/grid/grid.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>
#include <QTableView>

namespace zemko::ui::detail {

// The grid's rows as a table model; the new-row line is one extra row at the end.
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

// The editor of a drop-down column: an editable combo box whose list is a GridDropDown. It
// tells a pick from its list apart from typed text that happens to match an item.
class GridComboEditor final : public QComboBox {
public:
    using QComboBox::QComboBox;
    bool pickedFromList() const { return m_popupOpen || m_popupJustClosed; }
    void showPopup() override;
    void hidePopup() override;

private:
    bool m_popupOpen = false;
    bool m_popupJustClosed = false;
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
    Grid::Impl* d;
};

} // namespace zemko::ui::detail

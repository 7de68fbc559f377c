// The grid's model: reading cells as the grid shows them (stored values, the cell being
// accepted, the text of the open editor) and the Qt table model over the rows.

#include "platform/ui/grid/grid_model.h"

#include "platform/ui/grid/grid_state.h"
#include "platform/ui/grid/grid_values.h"
#include "platform/ui/typed_text_validator.h"

#include <QComboBox>
#include <QLineEdit>

namespace zemko::ui {

// --- Reading cells ---------------------------------------------------------------------------

int Grid::Impl::currentRow() const {
    const QModelIndex c = selection->currentIndex();
    // Past the last row Qt's current index still sits on the last row, so the row is reported as
    // dataRows(): with three data rows the answer is 3, the new-row line's position.
    if (pastEnd || !c.isValid())
        return dataRows();
    return c.row();
}

int Grid::Impl::currentColumn() const {
    const QModelIndex c = selection->currentIndex();
    // Past the end, the column comes from the grid's own column field rather than from Qt's index,
    // which still points into the last row.
    if (pastEnd || !c.isValid())
        return column;
    return c.column();
}

Value Grid::Impl::storedValue(int row, int c) const {
    // The new-row line's row, dataRows(), falls here too and reads as an empty Value.
    if (row < 0 || row >= dataRows() || !validColumn(c))
        return {};
    // QList::value gives a default Value where the row holds fewer values than the grid has
    // columns.
    return rows[row].values.value(c);
}

QString Grid::Impl::editorText() const {
    // A drop-down editor gives its edit text, a line edit its text; with no editor open, or one of
    // another kind, the text is empty.
    if (auto* combo = qobject_cast<QComboBox*>(editor.data()))
        return combo->currentText();
    if (auto* line = qobject_cast<QLineEdit*>(editor.data()))
        return line->text();
    return {};
}

void Grid::Impl::setEditorText(const QString& text) {
    // Text the program puts into an open editor is taken as it is, as a stored text is: only what
    // the user puts in is checked and cut to the column's limit.
    if (auto* combo = qobject_cast<QComboBox*>(editor.data())) {
        UncheckedText unchecked(combo->lineEdit());
        combo->setEditText(text);
    } else if (auto* line = qobject_cast<QLineEdit*>(editor.data())) {
        setTextUnlimited(line, text);
    }
}

QString Grid::Impl::textAt(int row, int c) const {
    if (!validColumn(c))
        return {};
    const QString& pattern = columns[c].pattern;
    // The cell being accepted shows the value under acceptance ahead of an open editor: text as
    // entered, other kinds through the column's pattern.
    if (accepting.active && accepting.row == row && accepting.column == c) {
        return accepting.value.kind() == Value::Kind::Text
                   ? accepting.value.toString()
                   : gridvalues::displayText(accepting.value, pattern);
    }
    // An open editor's live text comes before the stored value, so code reading the cell sees what
    // the user has typed before it is taken.
    if (editorOpenOn(row, c))
        return editorText();
    return gridvalues::displayText(storedValue(row, c), pattern);
}

Value Grid::Impl::valueAt(int row, int c) const {
    if (!validColumn(c))
        return {};
    // Unlike textAt, entered values are converted to the column's type; when conversion is refused
    // the raw entry is returned, so a fraction typed into an Integer column comes back as text.
    Value entered;
    if (accepting.active && accepting.row == row && accepting.column == c)
        entered = accepting.value;
    else if (editorOpenOn(row, c))
        entered = Value(editorText());
    else
        return storedValue(row, c);
    const auto typed = gridvalues::toColumnType(entered, typeOf(c), columns[c].pattern);
    return typed ? *typed : entered;
}

// --- Table model -----------------------------------------------------------------------------

namespace detail {

int GridModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    // The model is flat: only the root has rows. With five data rows and the new-row line on there
    // are six rows, and the last reads as empty through storedValue.
    return d->dataRows() + (d->newRowLine ? 1 : 0);
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(d->columns.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !d->validColumn(index.column()))
        return {};
    const GridColumn& column = d->columns[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        // Tick-box columns show no text: the delegate paints the box from CheckStateRole.
        if (column.tickBox)
            return {};
        return gridvalues::displayText(d->storedValue(index.row(), index.column()), column.pattern);
    case Qt::EditRole:
        // The edit role uses editText, so numbers come without grouping.
        return gridvalues::editText(d->storedValue(index.row(), index.column()), column.pattern);
    case Qt::CheckStateRole: {
        if (!column.tickBox)
            return {};
        const Value value = d->storedValue(index.row(), index.column());
        // With noTickBoxWithoutValue an empty cell gives no check state, and the delegate then
        // draws no box at all.
        if (column.noTickBoxWithoutValue && value.isNothing())
            return {};
        return value.toBool() ? Qt::Checked : Qt::Unchecked;
    }
    case Qt::TextAlignmentRole:
        // Vertical centring is always added to the column's alignment, and the flags go out as an
        // int.
        return (column.alignment | Qt::AlignVCenter).toInt();
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only horizontal headers are the grid's own; vertical ones fall back to Qt's default.
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return d->validColumn(section) ? d->columns[section].caption : QString();
    if (role == Qt::TextAlignmentRole)
        return Qt::Alignment(Qt::AlignCenter).toInt();
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid() || !d->validColumn(index.column()))
        return Qt::NoItemFlags;
    const GridColumn& column = d->columns[index.column()];
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Tick boxes are never edited through an editor: the grid toggles them itself. Hidden and
    // locked columns never open one either.
    if (column.visible && !column.locked && !column.tickBox)
        f |= Qt::ItemIsEditable;
    return f;
}

void GridModel::cellChanged(int row, int column) {
    // The editing code calls this after changing a cell so the views repaint it.
    const QModelIndex i = index(row, column);
    emit dataChanged(i, i);
}

void GridModel::rowChanged(int row) {
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

} // namespace detail

} // namespace zemko::ui

// The drop-down editor: the combo box a drop-down column edits its cells with, its list shown
// as a table of the drop-down's visible columns, and the difference between a pick from that
// list and typed text.

#include "platform/ui/grid/grid_combo_editor.h"

#include "platform/ui/grid/grid_drop_down.h"
#include "platform/ui/paste_guard.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

namespace zemko::ui::detail {

void GridComboEditor::showPopup() {
    m_popupOpen = true;
    QComboBox::showPopup();
}

void GridComboEditor::hidePopup() {
    QComboBox::hidePopup();
    m_popupOpen = false;
    // The pick is reported right after the list closes, in the same turn of the event loop.
    m_popupJustClosed = true;
    QTimer::singleShot(0, this, [this] { m_popupJustClosed = false; });
}

GridComboEditor* makeComboEditor(QWidget* parent, const GridDropDown& list,
                                 std::function<void(int listRow)> picked) {
    auto* combo = new GridComboEditor(parent);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    combo->setFrame(false);
    combo->setModel(list.model());
    auto* popup = new QTableView;
    popup->verticalHeader()->hide();
    popup->setSelectionBehavior(QAbstractItemView::SelectRows);
    popup->setSelectionMode(QAbstractItemView::SingleSelection);
    popup->setEditTriggers(QAbstractItemView::NoEditTriggers);
    popup->setWordWrap(false);
    combo->setView(popup);
    ignorePasteWithoutText(combo);
    ignorePasteWithoutText(combo->lineEdit());
    combo->setModelColumn(list.valueColumn());
    int width = 2 * popup->frameWidth();
    for (int c = 0; c < list.columnCount(); ++c) {
        const GridColumn& listColumn = list.columns()[c];
        popup->setColumnHidden(c, !listColumn.visible);
        if (listColumn.width > 0)
            popup->setColumnWidth(c, listColumn.width);
        if (listColumn.visible)
            width += popup->columnWidth(c);
    }
    popup->setMinimumWidth(width + popup->verticalScrollBar()->sizeHint().width());
    QObject::connect(combo, &QComboBox::activated, combo,
                     [combo, picked = std::move(picked)](int item) {
                         if (!combo->pickedFromList())
                             return;
                         // Close the list first, so the focus is back in the editor before a
                         // handler moves on (which closes the editor).
                         if (combo->view()->isVisible())
                             combo->hidePopup();
                         picked(item);
                     });
    return combo;
}

} // namespace zemko::ui::detail

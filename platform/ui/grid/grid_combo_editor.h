#pragma once

// The cell editor of a drop-down column: an editable combo box that lists a GridDropDown's rows
// in a table, and tells a pick from its list apart from typed text.

#include <QComboBox>

#include <functional>

namespace zemko::ui {
class GridDropDown;
}

namespace zemko::ui::detail {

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

// An editor showing the drop-down's visible columns, its value column in the box. `picked` is
// called with the list row when the user picks a row from the list (not when typed text happens
// to match an item), after the list has closed.
GridComboEditor* makeComboEditor(QWidget* parent, const GridDropDown& list,
                                 std::function<void(int listRow)> picked);

} // namespace zemko::ui::detail

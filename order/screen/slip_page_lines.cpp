// The slip page's line grid: the notices of cell editing, line deletion and subtotal lines.
#include "order/logic/line_editing.h"
#include "order/logic/line_operations.h"
#include "order/screen/slip_page.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/grid/grid_drop_down.h"
#include "platform/ui/message_presenter.h"
#include "shell/shared_module.h"
#include "shell/window_routines.h"

using namespace Qt::Literals::StringLiterals;

namespace zemko::order {

using zemko::Value;

namespace {

// The notice when the rebuilt lines cannot be shown: the grid still shows the lines before.
constexpr char16_t LinesNotShownText[] = u"明細を表示できませんでした。";

constexpr int col(明細列 c) {
    return static_cast<int>(c);
}

bool isColumn(int column, 明細列 c) {
    return column == col(c);
}

} // namespace

明細Line SlipPage::currentLine() const {
    明細Line line;
    for (int c = 0; c < 明細列Count; ++c)
        line.field(static_cast<明細列>(c)) = Grid明細->cellValue(c);
    return line;
}

void SlipPage::writeLine(const 明細Line& line) {
    for (int c = 0; c < 明細列Count; ++c) {
        const Value& v = line.field(static_cast<明細列>(c));
        if (!(Grid明細->cellValue(c) == v))
            Grid明細->setCellValue(c, v);
    }
}

// Before a cell's new value is accepted: a non-numeric entry in 数量, 単価 or 金額 is refused
// (the cell shows its previous value again); a product name is cut to 50 bytes.
void SlipPage::gridBeforeCellAccept(int column, const Value&, bool* cancel) {
    if (column < 0 || column >= 明細列Count)
        return;
    const auto c = static_cast<明細列>(column);
    if (c != 明細列::数量 && c != 明細列::単価 && c != 明細列::金額 && c != 明細列::品名)
        return;
    const QString typed = Grid明細->cellText(column);
    const CellEntryCheck check = Check明細Entry(c, typed);
    if (!check.accept) {
        *cancel = true;
        return;
    }
    if (check.text != typed)
        Grid明細->setCellText(column, check.text);
}

// After a cell's new value is accepted: the line's own follow-ups, then the line is written and
// the totals recomputed.
void SlipPage::gridCellAccepted(int) {
    const int column = Grid明細->currentColumn();
    if (column >= 0 && column < 明細列Count) {
        const zemko::Outcome<LineEdit> r =
            After明細Update(static_cast<明細列>(column), currentLine(), zemko::shell::DataDB,
                            zemko::shell::WorkDB, settings());
        writeLine(r->line);
        if (!r)
            zemko::ui::showFailure(*r.failure());
        if (r->setLinesEdited)
            zemko::shell::LinesEdited = true;
        const zemko::Outcome<> listShown = r->reload単位   ? refreshDropDown(DD単位参照)
                                           : r->reload備考 ? refreshDropDown(DD備考参照)
                                                           : zemko::Outcome<>();
        if (!listShown)
            zemko::ui::showFailure(u"一覧を表示できませんでした。"_s, listShown.failure()->detail);
        if (r->returnToColumn) {
            // The cursor goes back to the emptied cell; this placement wins over the move that
            // ended the edit (Enter, Tab, a click elsewhere).
            Grid明細->setCurrentColumn(col(*r->returnToColumn));
            m_returnedToCell = true;
        }
    }
    if (!Grid明細->updatePendingRow())
        m_lineUnwritten = true;
    Calc明細();
}

// Before the edited line is written: a cell that shows nothing reaches w明細 as Null. That
// includes a number the column's pattern shows as empty (0 under "#,###"), so a line that shows
// no price never passes a price of 0 on to the product master when the slip is stored.
void SlipPage::gridBeforeRowWrite(bool*) {
    for (int c = 0; c < 明細列Count; ++c) {
        if (Grid明細->cellText(c).isEmpty() && !Grid明細->cellValue(c).isNothing())
            Grid明細->setCellValue(c, Value::null());
    }
}

// A product picked from the drop-down fills the line; the cursor goes on to 数量.
void SlipPage::gridDropDownPicked(int column, int listRow) {
    if (!isColumn(column, 明細列::品名))
        return;
    const 明細列 copied[] = {明細列::品名, 明細列::単位, 明細列::単価, 明細列::非課税,
                             明細列::ふりがな};
    for (const 明細列 c : copied)
        Grid明細->setCellValue(col(c), DD商品参照->value(listRow, fieldName(c)));
    Grid明細->setCurrentColumn(col(明細列::数量));
}

// Enter in 金額 leads to 品名 of the next line (line 99 stays on line 99).
void SlipPage::gridKeyDown(zemko::ui::GridKey* key) {
    if (key->key != Qt::Key_Return && key->key != Qt::Key_Enter)
        return;
    if (!isColumn(Grid明細->currentColumn(), 明細列::金額) || Grid明細->isPastLastRow())
        return;
    key->consumed = true;
    m_returnedToCell = false;
    const bool moved = Grid明細->moveNext();
    if (m_returnedToCell)
        return; // the amount was out of range: the cursor stays in it
    if (!moved && Grid明細->hasPendingRow())
        return; // the line could not be written: the cursor stays in it
    if (Grid明細->isPastLastRow())
        Grid明細->movePrevious();
    Grid明細->setCurrentColumn(col(明細列::品名));
}

// Japanese input is on in 品名, 単位 and 備考 and off elsewhere.
void SlipPage::gridCurrentCellChanged() {
    totalsAfterLateLineWrite();
    m_columnBeforeLeaving = -1; // the cursor moved since the grid was left
    const int c = Grid明細->currentColumn();
    const bool japanese =
        isColumn(c, 明細列::品名) || isColumn(c, 明細列::単位) || isColumn(c, 明細列::備考);
    zemko::shell::SetImeOpen(Grid明細, japanese ? 1 : 0);
}

// Leaving the grid parks the cursor in the hidden 行番号 column.
void SlipPage::gridFocusLeft() {
    totalsAfterLateLineWrite();
    const int column = Grid明細->currentColumn();
    Grid明細->setCurrentColumn(col(明細列::行番号));
    m_columnBeforeLeaving = column; // after the parking, whose change notice clears it
}

// The grid's own error text, in a plain box under the application's title.
void SlipPage::gridDataError(const QString& text, bool* showMessage) {
    *showMessage = false;
    zemko::ui::showMessage(zemko::ui::MessageBox{QString(), text, zemko::ui::MessageIcon::None,
                                                 zemko::ui::MessageButtons::Ok,
                                                 zemko::ui::MessageAnswer::Ok});
}

// The grid writes a line it could not write before when the cursor leaves the line, the focus
// leaves the grid, or a button asks for it; the totals have not seen the line yet.
void SlipPage::totalsAfterLateLineWrite() {
    if (!m_lineUnwritten || Grid明細->hasPendingRow())
        return;
    m_lineUnwritten = false;
    Calc明細();
}

std::optional<int> SlipPage::currentLineNumber() const {
    if (Grid明細->isPastLastRow())
        return std::nullopt;
    const Value n = Grid明細->cellValue(col(明細列::行番号));
    if (n.isNothing())
        return std::nullopt;
    return static_cast<int>(n.toInt());
}

SlipPage::GridPage SlipPage::gridPage() const {
    const auto shown = [this](int column) {
        const auto& columns = Grid明細->columns();
        return column >= 0 && column < columns.size() && columns.at(column).visible;
    };
    int column = Grid明細->currentColumn();
    if (column == col(明細列::行番号) && m_columnBeforeLeaving >= 0)
        column = m_columnBeforeLeaving; // parked there when a line button took the focus
    if (!shown(column))
        column = col(明細列::品名);
    const int top = Grid明細->firstVisibleRow();
    return {top, Grid明細->currentRow() - top, column};
}

// The rebuilt lines in view as before, the cursor on the same screen row and in the same column.
zemko::Outcome<> SlipPage::restoreGridPage(const GridPage& page) {
    zemko::Outcome<> shown = refreshLineGrid();
    const int rows = Grid明細->rowCount();
    if (rows == 0)
        return shown;
    const int row = std::clamp(page.top + page.position, 0, rows - 1);
    Grid明細->setCurrentCell(row, page.column);
    Grid明細->scrollToRow(page.top);
    return shown;
}

void SlipPage::LineDelete() {
    const std::optional<int> n = currentLineNumber();
    if (!n)
        return;
    // The rebuild reads the table: the button has had the grid write its lines first, and does
    // nothing while one cannot be written (the rebuild would drop it).
    const GridPage page = gridPage();
    const zemko::Outcome<LineOperation> r = zemko::order::LineDelete(zemko::shell::WorkDB, *n);
    if (!r) {
        zemko::ui::showFailure(u"行を削除できませんでした。"_s, r.failure()->detail);
        return;
    }
    if (r->status != LineOperation::Status::Done)
        return;
    Calc明細();
    const zemko::Outcome<> shown = restoreGridPage(page);
    Grid明細->setFocus(Qt::OtherFocusReason);
    if (!shown)
        zemko::ui::showFailure(QString::fromUtf16(LinesNotShownText), shown.failure()->detail);
}

void SlipPage::Create小計() {
    const std::optional<int> n = currentLineNumber();
    if (!n)
        return;
    const GridPage page = gridPage(); // the lines written, as for a deletion
    const zemko::Outcome<LineOperation> r = zemko::order::Create小計(zemko::shell::WorkDB, *n);
    if (!r) {
        zemko::ui::showFailure(u"小計行を作成できませんでした。"_s, r.failure()->detail);
        return;
    }
    switch (r->status) {
    case LineOperation::Status::Refused:
        showMessage(r->refusal);
        return;
    case LineOperation::Status::NoLine:
        return;
    case LineOperation::Status::Done:
        break;
    }
    const zemko::Outcome<> shown = restoreGridPage(page);
    Calc明細();
    Grid明細->setFocus(Qt::OtherFocusReason);
    if (!shown)
        zemko::ui::showFailure(QString::fromUtf16(LinesNotShownText), shown.failure()->detail);
}

} // namespace zemko::order

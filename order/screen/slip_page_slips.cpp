// The slip page's slips: the supplier fill-in, storing, loading and deleting a slip.
#include "order/logic/slip_number.h"
#include "order/logic/slip_read.h"
#include "order/logic/slip_store.h"
#include "order/logic/supplier_entry.h"
#include "order/print/print_inputs.h"
#include "order/screen/slip_page.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/date_box.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/grid/grid_actions.h"
#include "platform/ui/message_presenter.h"
#include "platform/ui/number_box.h"
#include "platform/ui/text_box.h"
#include "platform/ui/wait_panel.h"
#include "shell/shared_module.h"
#include "shell/show_msg.h"

#include <QScopedValueRollback>

using namespace Qt::Literals::StringLiterals;

namespace zemko::order {

using zemko::Value;

namespace {

const QString Storing = u"登録中です････"_s;
const QString Loading = u"読込中です･･･"_s;

} // namespace

void SlipPage::showMessage(const ScreenMessage& message) {
    zemko::shell::ShowMsg(message.group, message.kind, message.text);
}

bool SlipPage::ask(const ScreenMessage& message) {
    return zemko::shell::ShowMsg(message.group, message.kind, message.text);
}

// The values the print data takes from the screen: the texts as shown, and an amount only when
// its box shows one.
OrderPrintValues SlipPage::printValues() const {
    OrderPrintValues v;
    v.日付 = dt日付->isNull() ? QString() : dt日付->text();
    v.仕入先名 = cmb仕入先名->text();
    v.仕入先情報 = txt仕入先情報->text();
    v.件名 = txt件名->text();
    v.メモ = txtメモ->text();
    v.敬称 = cmb敬称->text();
    auto amount = [](const zemko::ui::NumberBox* box) {
        return box->text().isEmpty() ? Value::null() : box->value();
    };
    v.税抜計 = amount(num税抜計);
    v.消費税 = amount(num消費税);
    v.合計 = amount(num合計);
    v.発注金額 = amount(num発注金額);
    return v;
}

// --- Supplier ------------------------------------------------------------------------------

void SlipPage::supplierLeft() {
    const zemko::Outcome<SupplierFill> fill =
        FillIn仕入先(zemko::shell::DataDB, cmb仕入先名->text());
    if (!fill)
        zemko::ui::showFailure(QString::fromUtf16(SupplierReadFailedText), fill.failure()->detail);
    if (fill->仕入先情報)
        txt仕入先情報->setText(*fill->仕入先情報);
    if (fill->敬称)
        cmb敬称->setText(*fill->敬称);
}

// --- Storing -------------------------------------------------------------------------------

bool SlipPage::EntryCheck() {
    const EntryCheckResult r =
        zemko::order::EntryCheck(txtNo->text(), !dt日付->isNull(), cmb仕入先名->text());
    if (r.ok)
        return true;
    showMessage(r.message);
    switch (r.focus) {
    case SlipField::txtNo:
        txtNo->setFocus(Qt::OtherFocusReason);
        break;
    case SlipField::dt日付:
        dt日付->setFocus(Qt::OtherFocusReason);
        break;
    case SlipField::cmb仕入先名:
        cmb仕入先名->setFocus(Qt::OtherFocusReason);
        break;
    case SlipField::None:
        break;
    }
    return false;
}

// The button has had the grid write its lines (a line it could not write stops the store before
// anything is asked, and stays on the screen for the next try).
void SlipPage::cmd登録Click() {
    if (!EntryCheck()) {
        CnEntryMsg->hideNotice();
        return;
    }
    totalsAfterLateLineWrite(); // the header stores the totals shown
    if (!ask(Confirm登録Message(cmb仕入先名->text())))
        return;
    Entry発注書();
}

void SlipPage::Entry発注書() {
    const SlipNumberCheck number = Check伝票番号(txtNo->text());
    if (number.kind != SlipNumberCheck::Kind::Valid)
        return;
    SlipHeader header;
    header.伝票番号 = number.number;
    header.日付 = dt日付->date();
    header.仕入先名 = cmb仕入先名->text();
    header.仕入先情報 = txt仕入先情報->text();
    header.敬称 = cmb敬称->text();
    header.件名 = txt件名->text();
    header.メモ = txtメモ->text();
    header.税抜計 = num税抜計->value();
    header.消費税 = num消費税->value();
    header.合計 = num合計->value();
    header.発注金額 = num発注金額->value();

    zemko::Outcome<StoredSlip> r;
    {
        zemko::ui::WaitNotice busy(*CnEntryMsg, Storing);
        r = zemko::order::Entry発注書(zemko::shell::DataDB, zemko::shell::WorkDB, header);
    }
    if (!r) {
        // Nothing was stored: the slip stays on the screen as it was.
        zemko::ui::showFailure(*r.failure());
        return;
    }
    showMessage(r->completion);
    Clear発注書(true);
    cmb仕入先名->setFocus(Qt::OtherFocusReason);
}

// --- Loading -------------------------------------------------------------------------------

void SlipPage::txtNoLeft() {
    if (m_inTxtNoLeave)
        return;
    QScopedValueRollback guard(m_inTxtNoLeave, true);
    ++m_txtNoLeaves;
    const SlipNumberCheck check = Check伝票番号(txtNo->text());
    switch (check.kind) {
    case SlipNumberCheck::Kind::Empty:
        return;
    case SlipNumberCheck::Kind::Refused:
        showMessage(check.message);
        txtNo->setText(QString());
        txtNo->setFocus(Qt::OtherFocusReason);
        return;
    case SlipNumberCheck::Kind::Valid:
        // Loading refills the lines, which would drop one the grid could not write. While it
        // waits, the number goes back to the slip shown, so that no store puts these lines
        // under the number typed.
        if (!zemko::ui::gridRowsWritten(window())) {
            txtNo->setText(m_numberOnEntry);
            return;
        }
        Read発注書();
        return;
    }
}

void SlipPage::Read発注書() {
    const SlipNumberCheck number = Check伝票番号(txtNo->text());
    if (number.kind != SlipNumberCheck::Kind::Valid)
        return;
    // A reset that failed has shown its notice and emptied txtNo: nothing is loaded under it.
    if (!resetScreen(false))
        return;
    zemko::Outcome<LoadedSlip> r;
    QString error;
    {
        zemko::ui::WaitNotice busy(*CnEntryMsg, Loading);
        r = zemko::order::Read発注書(zemko::shell::DataDB, zemko::shell::WorkDB, number.number,
                                     settings(), zemko::shell::Today());
        error = r ? QString() : r.failure()->detail;
        // A slip whose header or lines could not be read must not show as loaded: a store would
        // then replace the stored slip with the empty one on screen.
        if (r->found && error.isEmpty()) {
            const LoadedHeader& h = r->header;
            dt日付->setDate(h.日付);
            if (h.仕入先名)
                cmb仕入先名->setText(*h.仕入先名);
            if (h.仕入先情報)
                txt仕入先情報->setText(*h.仕入先情報);
            cmb敬称->setText(h.敬称);
            txtメモ->setText(h.メモ);
            txt件名->setText(h.件名);
            zemko::shell::LinesEdited = false;
            showTotals(r->totals.value());
        }
        const zemko::Outcome<> shown = refreshLineGrid();
        if (error.isEmpty() && !shown)
            error = shown.failure()->detail;
    }
    if (!error.isEmpty()) {
        txtNo->setText(QString());
        zemko::ui::showFailure(u"伝票を読み込めませんでした。"_s, error);
        return;
    }
    if (!r->totals)
        zemko::ui::showFailure(QString::fromUtf16(TotalsFailedText), r->totals.failure()->detail);
}

void SlipPage::openSlip(const QString& number) {
    // The page switch that shows this page may already have put the focus into txtNo: the focus
    // passes through it anyway, and the leave handler runs once.
    txtNo->setText(number);
    const int leaves = m_txtNoLeaves;
    txtNo->setFocus(Qt::OtherFocusReason);
    cmb仕入先名->setFocus(Qt::OtherFocusReason);
    // An inactive window raises no focus changes: the leave handler runs here instead.
    if (m_txtNoLeaves == leaves)
        txtNoLeft();
}

void SlipPage::stepSlip(std::optional<std::int32_t> number) {
    if (!number)
        return;
    txtNo->setText(QString::number(*number));
    Read発注書();
    cmb仕入先名->setFocus(Qt::OtherFocusReason);
}

void SlipPage::cmd次伝票Click() {
    stepSlip(Next伝票番号(txtNo->text()));
}

void SlipPage::cmd前伝票Click() {
    stepSlip(Previous伝票番号(txtNo->text()));
}

// --- Deleting ------------------------------------------------------------------------------

void SlipPage::Delete発注書() {
    const QString text = txtNo->text();
    if (text.isEmpty())
        return;
    const SlipNumberCheck number = Check伝票番号(text);
    if (number.kind == SlipNumberCheck::Kind::Refused) {
        showMessage(number.message);
        txtNo->setText(QString());
        txtNo->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!ask(Confirm削除Message(text)))
        return;
    const zemko::Outcome<> r = zemko::order::Delete発注書(zemko::shell::DataDB, number.number);
    if (!r) {
        zemko::ui::showFailure(*r.failure());
        return;
    }
    Clear発注書(true);
    cmb仕入先名->setFocus(Qt::OtherFocusReason);
}

} // namespace zemko::order

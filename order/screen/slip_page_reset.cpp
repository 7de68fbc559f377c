// The slip page's reset, its refreshes and the totals display.
#include "order/logic/slip_reset.h"
#include "order/logic/supplier_entry.h"
#include "order/screen/combo_refill.h"
#include "order/screen/slip_page.h"
#include "platform/db/error.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/date_box.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/grid/grid_drop_down.h"
#include "platform/ui/message_presenter.h"
#include "platform/ui/number_box.h"
#include "platform/ui/text_box.h"
#include "shell/shared_module.h"

#include <QLabel>

using namespace Qt::Literals::StringLiterals;

namespace zemko::order {

using zemko::Value;

namespace {

// An RGB number as the settings store it: red in the lowest byte, then green, then blue.
QColor rgbColor(std::int64_t rgb) {
    return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

// Caption always; font name, size and colour only where the setting holds a value.
void applyLabel(QLabel* label, const Value& caption, const Value& fontName, const Value& size,
                const Value& colour) {
    label->setText(caption.toString());
    QFont font = label->font();
    if (!fontName.isNothing())
        font.setFamily(fontName.toString());
    if (!size.isNothing() && size.toDouble() > 0)
        font.setPointSizeF(size.toDouble());
    label->setFont(font);
    if (!colour.isNothing()) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, rgbColor(colour.toInt()));
        label->setPalette(p);
    }
}

} // namespace

OrderSettings SlipPage::settings() const {
    return OrderSettings::from(zemko::shell::CompanySettings);
}

void SlipPage::applyCompanyLabels() {
    const zemko::shell::CompanySettingsRec& cs = zemko::shell::CompanySettings;
    applyLabel(lbl自社名, cs.自社名, cs.自社名画面フォント, cs.自社名画面サイズ,
               cs.自社名画面文字色);
    applyLabel(lbl自社情報, cs.自社情報, cs.自社情報画面フォント, cs.自社情報画面サイズ,
               cs.自社情報画面文字色);
}

// A list that cannot be re-read keeps the rows it showed; the caller shows the error.
zemko::Outcome<> SlipPage::refreshLineGrid() {
    m_lineUnwritten = false; // the grid shows the table's lines again
    try {
        Grid明細->refresh();
        return {};
    } catch (const zemko::db::Error& e) {
        return zemko::Outcome<>::failed({{}, e.message()});
    }
}

zemko::Outcome<> SlipPage::refreshDropDown(zemko::ui::GridDropDown* dropDown) {
    try {
        dropDown->refresh();
        return {};
    } catch (const zemko::db::Error& e) {
        return zemko::Outcome<>::failed({{}, e.message()});
    }
}

void SlipPage::Clear発注書(bool full) {
    resetScreen(full);
}

bool SlipPage::resetScreen(bool full) {
    // The controls.
    cmb敬称->clear();
    cmb敬称->addItems({u"様"_s, u"御中"_s, u"殿"_s});
    cmb敬称->setText(u"様"_s);
    for (zemko::ui::NumberBox* box : {num発注金額, num税抜計, num消費税, num合計})
        box->clear();
    cmb仕入先名->setText(QString());
    txt件名->setText(QString());
    txtメモ->setText(QString());
    txt仕入先情報->setText(QString());
    dt日付->setDate(zemko::shell::Today());
    applyCompanyLabels();

    // The work tables and what the lists read from them. Every step runs; the first failure is
    // shown once at the end.
    const zemko::Outcome<ResetWork> done =
        Clear発注書Work(zemko::shell::DataDB, zemko::shell::WorkDB, settings(), full);
    QString error = done ? QString() : done.failure()->detail;
    bool failed = !done;
    const auto keep = [&error, &failed](const zemko::Outcome<>& refreshed) {
        if (refreshed || failed)
            return;
        failed = true;
        error = refreshed.failure()->detail;
    };
    keep(refreshLineGrid());
    if (full) {
        keep(refreshDropDown(DD商品参照));
        // The history list, emptied with the work tables, and its lists.
        zemko::Outcome<> historyShown;
        emit fullReset(done->仕入先名List, done->履歴品名List, &historyShown);
        keep(historyShown);
        if (done->dd.単位)
            keep(refreshDropDown(DD単位参照));
        if (done->dd.備考)
            keep(refreshDropDown(DD備考参照));
        if (done->仕入先名List)
            refill(cmb仕入先名, *done->仕入先名List);
        txtNo->setText(done->txtNo);
    }
    if (!failed)
        return true;
    // No number: the lines on screen may be the previous slip's, and must not be stored again
    // under a new number.
    txtNo->setText(QString());
    zemko::ui::showFailure(QString::fromUtf16(ResetFailedText), error);
    return false;
}

void SlipPage::AddCmb仕入先名() {
    try {
        if (const auto names = zemko::order::AddCmb仕入先名(zemko::shell::DataDB)) {
            refill(cmb仕入先名, *names);
            emit supplierNamesRead(*names);
        }
    } catch (const zemko::db::Error& e) {
        zemko::ui::showFailure(QString::fromUtf16(ResetFailedText), e.message());
    }
}

void SlipPage::showTotals(const Totals& totals) {
    num合計->setValue(totals.合計);
    num税抜計->setValue(totals.税抜計);
    num消費税->setValue(totals.消費税);
    num発注金額->setValue(totals.発注金額);
}

void SlipPage::showTotals(const zemko::Outcome<Totals>& totals) {
    showTotals(totals.value());
    if (!totals)
        zemko::ui::showFailure(QString::fromUtf16(TotalsFailedText), totals.failure()->detail);
}

void SlipPage::Calc明細() {
    showTotals(zemko::order::Calc明細(zemko::shell::WorkDB, settings(), zemko::shell::LinesEdited,
                                      num発注金額->value()));
}

} // namespace zemko::order

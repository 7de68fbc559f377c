// The order screen's history page: search, tick column, delete and opening a listed slip.
#include "order/logic/order_history.h"
#include "order/logic/slip_reset.h"
#include "order/screen/zemko.h"
#include "platform/db/error.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/date_box.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/message_presenter.h"
#include "platform/ui/number_box.h"
#include "platform/ui/text_box.h"
#include "platform/ui/wait_panel.h"
#include "shell/shared_module.h"

#include <QCheckBox>
#include <QTabWidget>

namespace zemko::order {

using zemko::Value;

namespace {

// Columns of the history list.
constexpr int TickColumn = 0;
constexpr int NumberColumn = 1;

} // namespace

void Zemko::Read発注履歴() {
    HistoryConditions conditions;
    conditions.仕入先名 = cmb履歴仕入先名->text();
    conditions.開始 = txt開始->date();
    conditions.終了 = txt終了->date();
    conditions.品名 = cmb履歴品名->text();
    conditions.未納品 = chk未納品->isChecked();
    QString error;
    {
        zemko::ui::WaitNotice busy(*CnRirekiMsg, QStringLiteral("読込中です････"));
        const HistoryResult r =
            zemko::order::Read発注履歴(zemko::shell::DataDB, zemko::shell::WorkDB, conditions);
        const QString refreshError = refreshHistoryGrid();
        num登録件数->setValue(Value(r.件数));
        error = r.ok ? refreshError : r.error;
    }
    // The wait notice is gone before the failure notice comes.
    if (!error.isEmpty())
        zemko::ui::showFailure(QStringLiteral("履歴を検索できませんでした。"), error);
}

void Zemko::Clear履歴() {
    const StepResult cleared = zemko::order::Clear履歴(zemko::shell::WorkDB);
    const QString refreshError = refreshHistoryGrid();
    const QString error = cleared.ok ? refreshError : cleared.error;
    if (!error.isEmpty())
        zemko::ui::showFailure(QStringLiteral("履歴を消去できませんでした。"), error);
}

void Zemko::AddCmb履歴品名() {
    std::optional<QStringList> names;
    try {
        names = zemko::order::AddCmb履歴品名(zemko::shell::DataDB,
                                             zemko::shell::CompanySettings.商品表示順);
    } catch (const zemko::db::Error& e) {
        zemko::ui::showFailure(QString::fromUtf16(ResetFailedText), e.message());
        return;
    }
    if (!names)
        return;
    const QString text = cmb履歴品名->text();
    cmb履歴品名->clear();
    cmb履歴品名->addItems(*names);
    cmb履歴品名->setText(text);
}

void Zemko::Delete履歴() {
    if (!ask(Confirm履歴削除Message()))
        return;
    // A tick not yet written reaches w履歴リスト first.
    Grid履歴リスト->updatePendingRow();
    const HistoryDeleteResult r =
        zemko::order::Delete履歴(zemko::shell::DataDB, zemko::shell::WorkDB);
    const QString refreshError = r.anyTicked ? refreshHistoryGrid() : QString();
    // One notice: a list that could not follow the delete adds its reason to the first failure.
    QStringList details;
    if (r.failure)
        details << r.failure->detail;
    for (const QString& e : {r.listError, refreshError}) {
        if (!e.isEmpty())
            details << e;
    }
    if (r.failure)
        zemko::ui::showFailure(r.failure->what, details.join(u'\n'));
    else if (!details.isEmpty())
        zemko::ui::showFailure(QStringLiteral("履歴を表示できませんでした。"), details.join(u'\n'));
}

void Zemko::cmd履歴クリアClick() {
    cmb履歴仕入先名->setText(QString());
    txt開始->clear();
    txt終了->clear();
    num登録件数->clear();
    chk未納品->setChecked(false);
    cmb履歴品名->setText(QString());
    Clear履歴();
}

void Zemko::historyDoubleClicked() {
    if (Grid履歴リスト->currentColumn() == TickColumn) {
        const Value tick = Grid履歴リスト->cellValue(TickColumn);
        const bool isFalse = tick.kind() == Value::Kind::Bool && !tick.toBool();
        Grid履歴リスト->setCellValue(TickColumn, Value(isFalse));
        return;
    }
    if (!Grid履歴リスト->cellText(NumberColumn).isEmpty())
        cmd発注書Click();
}

void Zemko::cmd発注書Click() {
    const QString number = Grid履歴リスト->cellText(NumberColumn);
    if (number.isEmpty())
        return;
    SSTab1->setCurrentIndex(0);
    // The number goes into txtNo and the focus passes through it on to the supplier, so that
    // leaving the number box loads the slip, once: the page switch may already have put the
    // focus into txtNo.
    txtNo->setText(number);
    const int leaves = m_txtNoLeaves;
    txtNo->setFocus(Qt::OtherFocusReason);
    cmb仕入先名->setFocus(Qt::OtherFocusReason);
    // An inactive window raises no focus changes: the leave handler runs here instead.
    if (m_txtNoLeaves == leaves)
        txtNoLeft();
}

} // namespace zemko::order

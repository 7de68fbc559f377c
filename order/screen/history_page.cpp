// The history page's handlers: search, tick column, delete and opening a listed slip.
#include "order/screen/history_page.h"

#include "order/logic/order_history.h"
#include "order/logic/slip_reset.h"
#include "order/screen/combo_refill.h"
#include "platform/db/error.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/date_box.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/grid/grid_actions.h"
#include "platform/ui/message_presenter.h"
#include "platform/ui/number_box.h"
#include "platform/ui/text_box.h"
#include "platform/ui/wait_panel.h"
#include "shell/hint.h"
#include "shell/shared_module.h"
#include "shell/show_msg.h"

#include <QCheckBox>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace zemko::order {

using zemko::Value;

namespace {

// The grid's column index of a 履歴列, valid because setColumns lists the columns in that enum's
// order.
constexpr int col(履歴列 c) {
    return static_cast<int>(c);
}

} // namespace

// The controls must exist before the handlers connect to them.
HistoryPage::HistoryPage(QWidget* parent, QWidget* window) : QWidget(parent) {
    buildControls();
    connectHandlers(window);
}

void HistoryPage::connectHandlers(QWidget* window) {
    using zemko::ui::connectAfterGridRows;
    using zemko::ui::Grid;
    // Searching, deleting and clearing read w履歴リスト back or refill it, and opening a slip
    // refills the slip page's lines: each waits for a row a grid of the screen could not write.
    connectAfterGridRows(cmd読込, this, [this] { Read発注履歴(); });
    connectAfterGridRows(cmd履歴削除, this, [this] { Delete履歴(); });
    connectAfterGridRows(cmd履歴クリア, this, [this] { cmd履歴クリアClick(); });
    connectAfterGridRows(cmd発注書, this, [this] { cmd発注書Click(); });
    // A double click either toggles the tick or opens the listed slip.
    connect(Grid履歴リスト, &Grid::doubleClicked, this, &HistoryPage::historyDoubleClicked);
    connect(cmd履歴閉じる, &QPushButton::clicked, this, &HistoryPage::closeRequested);
    // Closing neither reads nor refills the list, so it skips the wait for grid rows that the
    // other buttons get.
    zemko::ui::setReadsNoGridRows(cmd履歴閉じる);
    zemko::shell::ConnectHintButton(cmdHint1, window);
}

// A list that cannot be re-read keeps the rows it showed; the caller shows the error.
zemko::Outcome<> HistoryPage::refreshHistoryGrid() {
    try {
        Grid履歴リスト->refresh();
        return {};
    } catch (const zemko::db::Error& e) {
        // Only database errors become a failed outcome; any other exception reaches the caller.
        return zemko::Outcome<>::failed({{}, e.message()});
    }
}

bool HistoryPage::ask(const ScreenMessage& message) {
    return zemko::shell::ShowMsg(message.group, message.kind, message.text);
}

// The refresh result is written before the combos are refilled, and the refill happens whether the
// refresh failed or not.
void HistoryPage::showFullReset(const std::optional<QStringList>& supplierNames,
                                const std::optional<QStringList>& itemNames,
                                zemko::Outcome<>* refreshed) {
    *refreshed = refreshHistoryGrid();
    if (supplierNames)
        refill(cmb履歴仕入先名, *supplierNames);
    if (itemNames)
        refill(cmb履歴品名, *itemNames);
}

void HistoryPage::refillSupplierNames(const QStringList& names) {
    refill(cmb履歴仕入先名, names);
}

void HistoryPage::Read発注履歴() {
    HistoryConditions conditions;
    conditions.仕入先名 = cmb履歴仕入先名->text();
    conditions.開始 = txt開始->date();
    conditions.終了 = txt終了->date();
    conditions.品名 = cmb履歴品名->text();
    conditions.未納品 = chk未納品->isChecked();
    std::optional<zemko::Failure> failure;
    {
        // The notice shows for this block only and is gone when the block ends.
        zemko::ui::WaitNotice busy(*CnRirekiMsg, u"読込中です････"_s);
        // Qualified because this member has the same name as the search it calls.
        const zemko::Outcome<int> r =
            zemko::order::Read発注履歴(zemko::shell::DataDB, zemko::shell::WorkDB, conditions);
        const zemko::Outcome<> refreshed = refreshHistoryGrid();
        // The count is shown even when the search fails, as the outcome's value.
        num登録件数->setValue(Value(*r));
        // The search's own failure wins; a refresh failure is reported only after a search that
        // succeeded.
        failure = r ? refreshed.failure() : r.failure();
    }
    // The wait notice is gone before the failure notice comes.
    if (failure)
        zemko::ui::showFailure(u"履歴を検索できませんでした。"_s, failure->detail);
}

void HistoryPage::Clear履歴() {
    const zemko::Outcome<> cleared = zemko::order::Clear履歴(zemko::shell::WorkDB);
    const zemko::Outcome<> refreshed = refreshHistoryGrid();
    // As in the search, the clear's failure takes precedence over the refresh's.
    const std::optional<zemko::Failure>& failure =
        cleared ? refreshed.failure() : cleared.failure();
    if (failure)
        zemko::ui::showFailure(u"履歴を消去できませんでした。"_s, failure->detail);
}

void HistoryPage::AddCmb履歴品名() {
    std::optional<QStringList> names;
    try {
        names = zemko::order::AddCmb履歴品名(zemko::shell::DataDB,
                                             zemko::shell::CompanySettings.商品表示順);
    } catch (const zemko::db::Error& e) {
        // A names list that cannot be read leaves the combo as it is.
        zemko::ui::showFailure(QString::fromUtf16(ResetFailedText), e.message());
        return;
    }
    if (!names)
        return;
    // Refilled as refill() does, so the text the user typed stays.
    const QString text = cmb履歴品名->text();
    cmb履歴品名->clear();
    cmb履歴品名->addItems(*names);
    cmb履歴品名->setText(text);
}

void HistoryPage::Delete履歴() {
    // Declining the confirmation changes nothing.
    if (!ask(Confirm履歴削除Message()))
        return;
    const zemko::Outcome<HistoryDeletion> r =
        zemko::order::Delete履歴(zemko::shell::DataDB, zemko::shell::WorkDB);
    // The list is re-read only when some slip was ticked; otherwise it has nothing to show
    // differently.
    const zemko::Outcome<> refreshed = r->anyTicked ? refreshHistoryGrid() : zemko::Outcome<>();
    // One notice: a list that could not follow the delete adds its reason to the first failure.
    QStringList details;
    if (!r)
        details << r.failure()->detail;
    for (const zemko::Outcome<>* list : {&r->listRemoval, &refreshed}) {
        if (!*list)
            details << list->failure()->detail;
    }
    // When the delete succeeds but the list cannot follow, the notice says only that the list
    // could not be shown, with that reason. When the delete itself fails, its own text heads the
    // notice and any list reasons follow its detail.
    if (!r)
        zemko::ui::showFailure(r.failure()->what, details.join(u'\n'));
    else if (!details.isEmpty())
        zemko::ui::showFailure(u"履歴を表示できませんでした。"_s, details.join(u'\n'));
}

void HistoryPage::cmd履歴クリアClick() {
    // The conditions are emptied first, then Clear履歴 empties the work table and re-reads the list.
    cmb履歴仕入先名->setText(QString());
    txt開始->clear();
    txt終了->clear();
    num登録件数->clear();
    chk未納品->setChecked(false);
    cmb履歴品名->setText(QString());
    Clear履歴();
}

void HistoryPage::historyDoubleClicked() {
    if (Grid履歴リスト->currentColumn() == col(履歴列::チェック)) {
        const Value tick = Grid履歴リスト->cellValue(col(履歴列::チェック));
        // Only a Bool false becomes true; true, Null or any other value becomes false, so a Null
        // cell takes two double clicks to be ticked.
        const bool isFalse = tick.kind() == Value::Kind::Bool && !tick.toBool();
        Grid履歴リスト->setCellValue(col(履歴列::チェック), Value(isFalse));
        return;
    }
    // Any other column opens the slip only for a row with a number and only once the screen's grid
    // rows could be written, the same wait the buttons get.
    if (!Grid履歴リスト->cellText(col(履歴列::伝票番号)).isEmpty() &&
        zemko::ui::gridRowsWritten(window()))
        cmd発注書Click();
}

void HistoryPage::cmd発注書Click() {
    const QString number = Grid履歴リスト->cellText(col(履歴列::伝票番号));
    // A blank row has no number and emits nothing.
    if (number.isEmpty())
        return;
    emit openSlipRequested(number);
}

} // namespace zemko::order

/*
 * The product master screen: a search strip and a grid over the work table w商品マスタ, plus a detail
 * panel for one product. Database work is handed to the product:: functions, and the grid is
 * refreshed afterwards. Failures are shown through showFailure, and confirmations and notices
 * through ShowMsg. Buttons that read or refill the list go through connectAfterGridRows, so the
 * grid writes its pending row first. The screen shares DataDB, WorkDB and CompanySettings, which
 * supplies the price pattern and the default order.
 */
#include "masters/product/screen/frm_product_info.h"

#include "masters/product/logic/product_detail.h"
#include "masters/product/logic/product_list.h"
#include "masters/product/logic/product_list_rules.h"
#include "masters/product/screen/product_detail_panel.h"
#include "masters/reports/list_reports.h"
#include "platform/db/error.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/grid/grid_actions.h"
#include "platform/ui/grid/grid_drop_down.h"
#include "platform/ui/message_presenter.h"
#include "platform/ui/text_box.h"
#include "platform/ui/twips.h"
#include "platform/ui/wait_panel.h"
#include "shell/hint.h"
#include "shell/shared_module.h"
#include "shell/show_msg.h"
#include "shell/window_routines.h"

#include <QLabel>
#include <QPushButton>

namespace zemko::masters::product {

using namespace Qt::Literals::StringLiterals;
using zemko::Value;
using zemko::shell::DataDB;
using zemko::shell::WorkDB;

namespace {

// A Null becomes an empty QString, so boxes and the panel get "" rather than a Null's text.
QString textOf(const Value& v) {
    return v.isNothing() ? QString() : v.toString();
}

// Returns the user's answer; callers that drop the result use it as a plain notice.
bool ask(const ScreenMessage& m) {
    return zemko::shell::ShowMsg(m.group, m.kind, m.text);
}

} // namespace

// The order matters: FormInit needs the built grid and drop-downs. Clear商品情報 fills the selectors
// and code lists, and Read商品マスタ then reads those boxes for the first search.
Frm商品情報::Frm商品情報(QWidget* parent) : QWidget(parent) {
    buildLayout();
    connectEvents();
    FormInit();
    Clear商品情報();
    Read商品マスタ();
}

Frm商品情報::~Frm商品情報() = default;

void Frm商品情報::connectEvents() {
    using zemko::ui::connectAfterGridRows;
    using zemko::ui::Grid;
    // What reads w商品マスタ back or refills it waits for a row the list could not write; the
    // detail panel's store and delete refill the list too.
    connectAfterGridRows(cmd読込, this, [this] { Read商品マスタ(); });
    connectAfterGridRows(cmd登録, this, [this] { Entry商品情報(); });
    connectAfterGridRows(cmd削除, this, [this] { Delete商品(); });
    connectAfterGridRows(cmdクリア, this, [this] { Clear商品情報(); });
    connectAfterGridRows(cmd印刷, this, [this] { Print(); });
    connectAfterGridRows(panel->cmd登録詳細, this, [this] { Entry商品詳細(); });
    connectAfterGridRows(panel->cmd削除詳細, this, [this] { Delete商品詳細(); });
    // These read no list rows back: the panel opens with the current row as the list shows it.
    connect(cmd閉じる, &QPushButton::clicked, this, &QWidget::close);
    connect(cmd詳細, &QPushButton::clicked, this, [this] { Show詳細(); });
    connect(cmd新規, &QPushButton::clicked, this, [this] { Show新規(); });
    connect(panel->cmd閉じる詳細, &QPushButton::clicked, this, [this] { Hide詳細(); });
    connect(panel->cmdクリア詳細, &QPushButton::clicked, this, [this] { Clear商品詳細(); });
    // Marks the buttons wired directly above as ones that read no grid rows.
    for (QAbstractButton* button :
         {cmd閉じる, cmd詳細, cmd新規, panel->cmd閉じる詳細, panel->cmdクリア詳細})
        zemko::ui::setReadsNoGridRows(button);
    zemko::shell::ConnectHintButton(cmdHint, this);

    // Keys go to the Enter handling in ふりがな, and cell moves switch the input method.
    connect(Grid商品マスタ, &Grid::keyDown, this,
            [this](zemko::ui::GridKey* key) { gridKeyDown(key); });
    connect(Grid商品マスタ, &Grid::currentCellChanged, this, [this] { gridCurrentCellChanged(); });
}

void Frm商品情報::FormInit() {
    using zemko::ui::GridColumn;
    // All three sources are WorkDB tables, refilled by the product:: functions and shown again by
    // each refresh.
    Grid商品マスタ->setSource(WorkDB, u"w商品マスタ"_s);
    DD単位参照->setSource(WorkDB, u"w単位参照"_s);
    DD商品区分->setSource(WorkDB, u"w商品区分参照"_s);
    // A drop-down's heading is the caption of the column it serves.
    DD単位参照->setColumns({GridColumn(u"sname"_s, u"単位"_s)});
    DD商品区分->setColumns({GridColumn(u"sname"_s, u"商品区分"_s)});
    // The drop-downs have the single column sname, and that column's value is put into the cell.
    for (zemko::ui::GridDropDown* list : {DD単位参照, DD商品区分})
        list->setValueColumn(0);

    // Widths are given in twips and converted to pixels.
    auto column = [](const QString& field, const QString& heading, int widthTwips,
                     Qt::Alignment alignment) {
        GridColumn c(field, heading);
        c.width = zemko::ui::twipsToPixels(widthTwips);
        c.alignment = alignment;
        return c;
    };
    // The order must follow ProductColumn, because the settings below and TextMaxBytes(c) index
    // this list by those values.
    QList<GridColumn> columns{
        column(u"チェック"_s, QString(), 420, Qt::AlignHCenter),
        column(u"品名"_s, u"品　　　名"_s, 3000, Qt::AlignLeft),
        column(u"単位"_s, u"単位"_s, 780, Qt::AlignHCenter),
        column(u"単価"_s, u"単　価"_s, 1500, Qt::AlignRight),
        column(u"非課税"_s, u"非課税"_s, 750, Qt::AlignHCenter),
        column(u"ふりがな"_s, u"ふりがな"_s, 1500, Qt::AlignLeft),
        column(u"商品区分"_s, u"商品区分"_s, 1500, Qt::AlignLeft),
    };
    columns[colチェック].tickBox = true;
    columns[col非課税].tickBox = true;
    columns[col単位].dropDown = DD単位参照;
    columns[col商品区分].dropDown = DD商品区分;
    // "使用しない" gives "#,###"; any other setting gives "standard".
    columns[col単価].pattern = PricePattern(zemko::shell::CompanySettings.小数.toString());
    // For example, column 1 (品名) gets 50, column 2 (単位) gets 255, and columns 0 and 3 get 0.
    for (int c = 0; c < columns.size(); ++c)
        columns[c].maxBytes = TextMaxBytes(c);
    Grid商品マスタ->setColumns(columns);
    Grid商品マスタ->setNewRowLine(true);
    // Tick and name stay in view at the left while the other columns scroll.
    Grid商品マスタ->setLeftPaneColumns({colチェック, col品名});
    refreshList();
}

// A refresh error is shown as a search failure and not passed on, so callers go on with their
// remaining steps.
void Frm商品情報::refreshList() {
    try {
        Grid商品マスタ->refresh();
    } catch (const zemko::db::Error& e) {
        zemko::ui::showFailure(QString::fromUtf16(SearchFailedText), e.message());
    }
}

void Frm商品情報::Read商品マスタ() {
    // The four strip boxes become the search; 表示順 "品名順" orders by name and anything else orders by
    // ふりがな.
    const ProductSearch search{txt品名->text(), txtかな->text(), cmb商品区分->text(),
                               cmb表示順->text()};
    const zemko::Outcome<ProductCount> r = product::Read商品マスタ(DataDB, WorkDB, search);
    // The grid is refreshed even after a failure, so it shows the emptied work table. The count
    // label is set before the failure is shown.
    refreshList();
    Lbl商品数->setText(r->countText);
    if (!r)
        zemko::ui::showFailure(*r.failure());
}

void Frm商品情報::Clear商品情報() {
    // A failed clear is reported, but the boxes and code lists are still reset.
    if (const zemko::Outcome<> cleared = Clear商品ワーク(WorkDB); !cleared)
        zemko::ui::showFailure(QString::fromUtf16(SearchFailedText), cleared.failure()->detail);
    refreshList();
    txt品名->setText(QString());
    txtかな->setText(QString());
    Lbl商品数->setText(QString());
    cmb表示順->clear();
    // The order selector is refilled and then set to the company's 商品表示順; a Null setting leaves it
    // "".
    cmb表示順->addItems({u"品名順"_s, u"ふりがな"_s});
    cmb表示順->setText(textOf(zemko::shell::CompanySettings.商品表示順));
    // The unit and category lists are read again on every clear.
    Read単位();
    Read商品区分();
}

void Frm商品情報::Read単位() {
    const zemko::Outcome<QStringList> r = product::Read単位(DataDB, WorkDB);
    try {
        // The drop-down is refreshed first; if this throws, only that error is shown and a failed
        // read goes unreported.
        DD単位参照->refresh();
    } catch (const zemko::db::Error& e) {
        zemko::ui::showFailure(QString::fromUtf16(CodeListFailedText), e.message());
        return;
    }
    if (!r)
        zemko::ui::showFailure(QString::fromUtf16(CodeListFailedText), r.failure()->detail);
}

void Frm商品情報::Read商品区分() {
    const zemko::Outcome<QStringList> r = product::Read商品区分(DataDB, WorkDB);
    cmb商品区分->clear();
    // The category box and the panel get the outcome's list even when the read failed, which the
    // header gives as no names.
    cmb商品区分->addItems(*r);
    cmb商品区分->setText(QString());
    panel->setCategories(*r);
    try {
        DD商品区分->refresh();
    } catch (const zemko::db::Error& e) {
        zemko::ui::showFailure(QString::fromUtf16(CodeListFailedText), e.message());
        return;
    }
    if (!r)
        zemko::ui::showFailure(QString::fromUtf16(CodeListFailedText), r.failure()->detail);
}

void Frm商品情報::Entry商品情報() {
    // Rows without a name are named before anything is asked: they would not be stored.
    const zemko::Outcome<QList<int>> unnamed = product::UnnamedRows(DataDB, WorkDB);
    if (!unnamed) {
        zemko::ui::showFailure(*unnamed.failure());
        return;
    }
    if (refusedUnnamedRows(*unnamed))
        return;
    if (!zemko::shell::ShowMsg(u"登録", u"確認", u"商品情報"))
        return;
    zemko::Outcome<QList<int>> r;
    {
        // The wait notice lives only in this block, so it closes before any failure message
        // appears.
        zemko::ui::WaitNotice busy(*CnSyohinMsg, u"登録中です････"_s);
        r = product::Entry商品情報(DataDB, WorkDB);
        refreshList();
    }
    if (!r)
        zemko::ui::showFailure(*r.failure());
    else
        refusedUnnamedRows(*r);
}

// Returns false on an empty list. Positions count from 1, so position 3 puts the cursor on grid
// row 2 in the 品名 column.
bool Frm商品情報::refusedUnnamedRows(const QList<int>& positions) {
    if (positions.isEmpty())
        return false;
    ask(UnnamedRowsMessage(positions));
    // The rows keep what was typed; the cursor waits on the first one's name.
    Grid商品マスタ->setCurrentCell(positions.first() - 1, col品名);
    Grid商品マスタ->setFocus(Qt::OtherFocusReason);
    return true;
}

void Frm商品情報::Delete商品() {
    // Delete商品 returns the number of ticked rows; 0 means nothing changed, so no refresh is done.
    if (!zemko::shell::ShowMsg(u"削除", u"指定確認", u"商品情報"))
        return;
    const zemko::Outcome<int> r = product::Delete商品(DataDB, WorkDB);
    if (!r) {
        zemko::ui::showFailure(*r.failure());
        return;
    }
    if (*r > 0)
        refreshList();
}

void Frm商品情報::Print() {
    // The label's "listed/total" text is handed to the report preview through ListPrintCount.
    zemko::shell::ListPrintCount = Lbl商品数->text();
    zemko::masters::PreviewProductList(this);
}

// Only Enter in the ふりがな column of an existing row is taken; other keys and columns are left to
// the grid.
void Frm商品情報::gridKeyDown(zemko::ui::GridKey* key) {
    if (key->key != Qt::Key_Return && key->key != Qt::Key_Enter)
        return;
    if (Grid商品マスタ->currentColumn() != colふりがな || Grid商品マスタ->isPastLastRow())
        return;
    key->consumed = true;
    // This moves to the next row's 品名. On the last row, moving next lands past it, so the cursor
    // steps back: with 5 rows, Enter on row 4 stays on row 4 with 品名 current.
    Grid商品マスタ->moveNext();
    if (Grid商品マスタ->isPastLastRow())
        Grid商品マスタ->movePrevious();
    Grid商品マスタ->setCurrentColumn(col品名);
}

void Frm商品情報::gridCurrentCellChanged() {
    // The input method is on (1) for the text columns and off (0) for the tick, price and
    // exemption columns.
    zemko::shell::SetImeOpen(Grid商品マスタ, ImeOpenIn(Grid商品マスタ->currentColumn()) ? 1 : 0);
}

// --- The detail panel -------------------------------------------------------------------------

void Frm商品情報::Show新規() {
    panel->show();
    panel->raise();
    // The boxes are cleared after the panel is shown, so a new product starts blank.
    Clear商品詳細();
    panel->txt品名詳細->setFocus();
}

void Frm商品情報::Show詳細() {
    ProductDetail p;
    // On the new-row line, the panel gets a default ProductDetail.
    if (!Grid商品マスタ->isPastLastRow()) {
        zemko::ui::DataGrid* g = Grid商品マスタ;
        p.品名 = textOf(g->cellValue(col品名));
        p.単位 = textOf(g->cellValue(col単位));
        p.単価 = g->cellValue(col単価);
        const Value exempt = g->cellValue(col非課税);
        // A Null exemption is read as unticked.
        p.非課税 = !exempt.isNothing() && exempt.toBool();
        p.ふりがな = textOf(g->cellValue(colふりがな));
        p.商品区分 = textOf(g->cellValue(col商品区分));
    }
    panel->show();
    panel->raise();
    panel->setValues(p);
    panel->txt品名詳細->setFocus();
}

void Frm商品情報::Hide詳細() {
    panel->hide();
    // Focus goes back to the grid once the panel is hidden.
    Grid商品マスタ->setFocus();
}

void Frm商品情報::Clear商品詳細() {
    panel->clearBoxes();
}

void Frm商品情報::Entry商品詳細() {
    const ProductDetail p = panel->values();
    // false selects the store wording of the empty-name notice.
    if (const std::optional<ScreenMessage> m = CheckDetailName(p.品名, false)) {
        ask(*m);
        panel->txt品名詳細->setFocus();
        return;
    }
    if (!ask(ConfirmStoreMessage(p.品名)))
        return;
    const zemko::Outcome<> r = product::Entry商品詳細(DataDB, p);
    if (!r) {
        // Nothing was stored: the boxes keep what was typed.
        zemko::ui::showFailure(*r.failure());
        return;
    }
    // The search runs again with the strip's current boxes. A stored product outside that search
    // is not listed, so locate ends on the new-row line.
    Read商品マスタ();
    locate(p.品名);
    Clear商品詳細();
}

void Frm商品情報::Delete商品詳細() {
    // Only the name box matters for a delete; the other boxes are not read.
    const QString name = panel->txt品名詳細->text();
    // true selects the delete wording of the empty-name notice.
    if (const std::optional<ScreenMessage> m = CheckDetailName(name, true)) {
        ask(*m);
        panel->txt品名詳細->setFocus();
        return;
    }
    if (!ask(ConfirmDeleteMessage(name)))
        return;
    const zemko::Outcome<> r = product::Delete商品詳細(DataDB, name);
    if (!r) {
        zemko::ui::showFailure(*r.failure());
        return;
    }
    Read商品マスタ();
    Clear商品詳細();
}

void Frm商品情報::locate(const QString& name) {
    zemko::ui::DataGrid* g = Grid商品マスタ;
    for (int row = 0; row < g->rowCount(); ++row) {
        const Value v = g->value(row, col品名);
        // Exactly the saved name: every character the same, letter case included.
        if (!v.isNothing() && v.toString() == name) {
            g->setCurrentCell(row, col品名);
            return;
        }
    }
    // When no row matches, the cursor goes to the new-row line: with 10 rows, that is row 10.
    g->setCurrentRow(g->rowCount());
}

} // namespace zemko::masters::product

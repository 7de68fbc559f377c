/*
 * Builds and runs the supplier master screen: a search strip, an editable grid over the work table
 * w仕入先マスタ, a button column and a detail panel. Each list action calls the matching zemko::masters
 * function, then refreshes the grid from the work table. A failure is shown as a fixed notice with
 * the database's text as its detail. Buttons whose handlers read w仕入先マスタ back are wired through
 * connectAfterGridRows, and the rest are marked with setReadsNoGridRows. The constructor fixes the
 * order: build, set the tab order, wire the handlers, then clear and load.
 */
#include "masters/supplier/screen/frm_supplier.h"

#include "lookups/client/lookup_client.h"
#include "masters/reports/list_reports.h"
#include "masters/supplier/logic/supplier_list.h"
#include "masters/supplier/screen/screen_parts.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/framed_panel.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/grid/grid_actions.h"
#include "platform/ui/message_presenter.h"
#include "platform/ui/text_box.h"
#include "platform/ui/text_fitting.h"
#include "platform/ui/twips.h"
#include "platform/ui/wait_panel.h"
#include "shell/hint.h"
#include "shell/shared_module.h"
#include "shell/show_msg.h"
#include "shell/window_routines.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace zemko::masters {

using namespace Qt::Literals::StringLiterals;
using zemko::ui::placeTwips;

namespace {

// Width and height are in twips, as twipsSize and placeTwips take them; the frame at 0,0 covers
// the whole form, and every control below sits inside it.
constexpr int FormWidth = 11175;
constexpr int FormHeight = 7575;

using zemko::ui::ControlKind;

// The search strip, left to right.
const zemko::ui::FormRow searchRows[] = {
    {ControlKind::Label, u"Label1", u"発注先名", {240, 180, 900, 255}},
    {ControlKind::TextBox, u"txt仕入先名", nullptr, {1200, 120, 2235, 375}},
    {ControlKind::Label, u"Label2", u"かな", {3600, 180, 480, 255}},
    {ControlKind::TextBox, u"txtかな", nullptr, {4140, 120, 1755, 375}},
    {ControlKind::Label, u"Label3", u"表示順", {6240, 180, 720, 255}},
    {ControlKind::ComboBox, u"cmb表示順", nullptr, {7020, 120, 1455, 345}},
    {ControlKind::Label, u"Label4", u"発注先数", {8700, 180, 960, 255}},
};

// The button column at the right edge, top to bottom, then the hint button below it.
const zemko::ui::FormRow buttonRows[] = {
    {ControlKind::PushButton,
     u"cmd閉じる",
     u"閉じる",
     {10080, 600, 975, 690},
     u"発注先情報画面を閉じます。"},
    {ControlKind::PushButton,
     u"cmd読込",
     u"読込",
     {10080, 1350, 975, 690},
     u"発注先情報を明細に読込みます。顧客名や「かな」の一部でも絞り込めます。"},
    {ControlKind::PushButton,
     u"cmd登録",
     u"登録",
     {10080, 2100, 975, 690},
     u"発注先情報を登録します。"},
    {ControlKind::PushButton,
     u"cmd削除",
     u"削除",
     {10080, 2850, 975, 690},
     u"チェックマークのある行の発注先データを削除します。"},
    {ControlKind::PushButton,
     u"cmdクリア",
     u"クリア",
     {10080, 3600, 975, 690},
     u"発注先情報画面を消去します。登録済みデータは削除されません。"},
    {ControlKind::PushButton,
     u"cmd詳細",
     u"詳細",
     {10080, 4350, 975, 690},
     u"発注先詳細を表示する"},
    {ControlKind::PushButton, u"cmd新規", u"新規", {10080, 5100, 975, 690}, u"新規発注先の追加"},
    {ControlKind::PushButton,
     u"cmd印刷",
     u"印刷",
     {10080, 5850, 975, 690},
     u"発注先情報の一覧を印刷します。"},
    {ControlKind::PushButton,
     u"cmdHint",
     nullptr,
     {10230, 6900, 675, 585},
     u"この画面のヒントを表示します。",
     QStyle::SP_DialogHelpButton},
};

} // namespace

FrmSupplier::FrmSupplier(QWidget* parent) : QWidget(parent) {
    setObjectName(QString::fromUtf16(Name));
    setWindowTitle(QString::fromUtf16(Caption));
    setFont(QFont(detail::screenFontName(), 9));
    setFixedSize(zemko::ui::twipsSize(FormWidth, FormHeight));
    // setTabOrders and connectHandlers reach the detail panel's widgets as well as the list's, so
    // both builders must run before them.
    buildList();
    buildDetailPanel();
    setTabOrders();
    connectHandlers();

    // The load: the list on its work table, cleared, then every supplier listed.
    Grid仕入先マスタ->setSource(zemko::shell::WorkDB, u"w仕入先マスタ"_s);
    // Clear comes first because it fills the order box from the stored setting; Read then sorts by
    // that box's text. For example, a stored "ふりがな" shows "ふりがな順" and lists by reading.
    Clear仕入先情報();
    Read仕入先マスタ();
}

void FrmSupplier::buildList() {
    imContainer3D1 =
        new zemko::ui::FramedPanel(this, u"imContainer3D1"_s, 0, 0, FormWidth, FormHeight);
    QWidget* body = imContainer3D1;

    // Controls are built from searchRows and then fetched by their object names, so a name changed
    // in the table must change here too.
    const zemko::ui::FormControls search =
        zemko::ui::buildForm(body, searchRows, detail::screenLook());
    Label1 = search.get<QLabel>(u"Label1");
    txt仕入先名 = search.get<zemko::ui::TextBox>(u"txt仕入先名");
    Label2 = search.get<QLabel>(u"Label2");
    txtかな = search.get<zemko::ui::TextBox>(u"txtかな");
    // A search text takes no more than the field it is looked for in.
    txt仕入先名->setMaxBytes(SupplierNameMaxBytes);
    txtかな->setMaxBytes(SupplierReadingMaxBytes);
    Label3 = search.get<QLabel>(u"Label3");
    cmb表示順 = search.get<zemko::ui::ComboBox>(u"cmb表示順");
    cmb表示順->setTypingIgnored(true);
    Label4 = search.get<QLabel>(u"Label4");
    // The count shows whole however many suppliers there are.
    Lbl仕入先数 = new zemko::ui::FittingLabel(body);
    Lbl仕入先数->setObjectName(u"Lbl仕入先数"_s);
    // Label4 spans 8700 to 9660, so the count starts just right of it at 9720 and, aligned right,
    // ends at 10875, inside the 11175-wide form.
    placeTwips(Lbl仕入先数, 9720, 180, 1155, 255);
    Lbl仕入先数->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    Grid仕入先マスタ = new zemko::ui::DataGrid(body);
    Grid仕入先マスタ->setObjectName(u"Grid仕入先マスタ"_s);
    // The grid ends at 120 + 9855 = 9975, clear of the button column at 10080.
    placeTwips(Grid仕入先マスタ, 120, 600, 9855, 6885);
    // Delete仕入先 selects rows by this tick column's field チェック, and any nonzero value counts as
    // ticked.
    zemko::ui::GridColumn tick(u"チェック"_s, QString());
    tick.tickBox = true;
    tick.alignment = Qt::AlignHCenter;
    tick.width = 28;
    zemko::ui::GridColumn name(u"仕入先名"_s, u"発注先名"_s);
    name.width = 200;
    name.maxBytes = SupplierNameMaxBytes;
    // The details set no maxBytes, unlike the three columns capped at their field sizes.
    zemko::ui::GridColumn info(u"仕入先情報"_s, u"仕入先情報"_s);
    info.width = 240;
    zemko::ui::GridColumn reading(u"ふりがな"_s, u"ふりがな"_s);
    reading.width = 120;
    reading.maxBytes = SupplierReadingMaxBytes;
    zemko::ui::GridColumn honorific(u"敬称"_s, u"敬称"_s);
    honorific.width = 44;
    honorific.maxBytes = SupplierHonorificMaxBytes;
    Grid仕入先マスタ->setColumns({tick, name, info, reading, honorific});

    // The wait panel stays hidden until Entry仕入先情報's WaitNotice paints it over the grid.
    CnKokyakuMsg = new zemko::ui::WaitPanel(body);
    CnKokyakuMsg->setObjectName(u"CnKokyakuMsg"_s);
    CnKokyakuMsg->label()->setObjectName(u"LblKokyakuMsg"_s);
    placeTwips(CnKokyakuMsg, 4200, 1680, 3180, 525);
    CnKokyakuMsg->hide();

    const zemko::ui::FormControls buttons =
        zemko::ui::buildForm(body, buttonRows, detail::screenLook());
    cmd閉じる = buttons.get<QPushButton>(u"cmd閉じる");
    cmd読込 = buttons.get<QPushButton>(u"cmd読込");
    cmd登録 = buttons.get<QPushButton>(u"cmd登録");
    cmd削除 = buttons.get<QPushButton>(u"cmd削除");
    cmdクリア = buttons.get<QPushButton>(u"cmdクリア");
    cmd詳細 = buttons.get<QPushButton>(u"cmd詳細");
    cmd新規 = buttons.get<QPushButton>(u"cmd新規");
    cmd印刷 = buttons.get<QPushButton>(u"cmd印刷");
    cmdHint = buttons.get<QPushButton>(u"cmdHint");
}

void FrmSupplier::setTabOrders() {
    QWidget* const order[] = {
        txt仕入先名,   txtかな, cmb表示順,       Grid仕入先マスタ,  cmd閉じる,
        cmd読込,       cmd登録, cmd削除,         cmdクリア,         cmd詳細,
        cmd新規,       cmd印刷, txt仕入先名詳細, txt仕入先情報詳細, txtふりがな詳細,
        cmd閉じる詳細, cmb敬称, cmd登録詳細,     cmd削除詳細,       cmdクリア詳細,
        cmd郵便,       cmdHint};
    // Chains each widget to the next: 22 widgets give 21 calls, from txt仕入先名 through to cmdHint.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void FrmSupplier::connectHandlers() {
    using zemko::ui::connectAfterGridRows;
    // What reads w仕入先マスタ back or refills it waits for a row the list could not write; the
    // detail panel's store and delete refill the list too.
    connectAfterGridRows(cmd読込, this, [this] { Read仕入先マスタ(); });
    connectAfterGridRows(cmd登録, this, [this] { Entry仕入先情報(); });
    connectAfterGridRows(cmd削除, this, [this] { Delete仕入先(); });
    connectAfterGridRows(cmdクリア, this, [this] { Clear仕入先情報(); });
    connectAfterGridRows(cmd印刷, this, [this] { cmd印刷Click(); });
    connectAfterGridRows(cmd登録詳細, this, [this] { Entry仕入先詳細(); });
    connectAfterGridRows(cmd削除詳細, this, [this] { Delete仕入先詳細(); });
    // These read no list rows back: the panel opens with the current row as the list shows it.
    connect(cmd閉じる, &QPushButton::clicked, this, &QWidget::close);
    connect(cmd詳細, &QPushButton::clicked, this, [this] { openDetail(true); });
    connect(cmd新規, &QPushButton::clicked, this, [this] { openDetail(false); });
    connect(cmdクリア詳細, &QPushButton::clicked, this, [this] { Clear仕入先詳細(); });
    connect(cmd閉じる詳細, &QPushButton::clicked, this, [this] { closeDetail(); });
    // The chosen address goes only into an empty box; typed details are never replaced.
    connect(cmd郵便, &QPushButton::clicked, this,
            [this] { (void)zemko::lookups::FillPostalAddress(txt仕入先情報詳細); });
    // The six buttons wired with a plain connect above are exactly the ones marked here as reading
    // no grid rows.
    for (QAbstractButton* button :
         {cmd閉じる, cmd詳細, cmd新規, cmdクリア詳細, cmd閉じる詳細, cmd郵便})
        zemko::ui::setReadsNoGridRows(button);
    zemko::shell::ConnectHintButton(cmdHint, this);
    // Japanese input for the text columns, none on the tick column.
    connect(Grid仕入先マスタ, &zemko::ui::Grid::currentCellChanged, this, [this] {
        // Column 0 is the tick box, so it gets 0 and every text column gets 1.
        zemko::shell::SetImeOpen(Grid仕入先マスタ, Grid仕入先マスタ->currentColumn() == 0 ? 0 : 1);
    });
}

void FrmSupplier::refreshList() {
    try {
        // A failed refresh is shown as a search failure instead of being thrown out of the
        // handler.
        Grid仕入先マスタ->refresh();
    } catch (const zemko::db::Error& e) {
        zemko::ui::showFailure(QString::fromUtf16(SearchFailedText), e.message());
    }
}

void FrmSupplier::Clear仕入先情報() {
    txt仕入先名->setText(QString());
    txtかな->setText(QString());
    Lbl仕入先数->setText(QString());
    // The items are rebuilt on every clear, so repeated clears never add them twice.
    cmb表示順->clear();
    cmb表示順->addItem(QString::fromUtf16(SupplierOrderByName));
    cmb表示順->addItem(QString::fromUtf16(SupplierOrderByReading));
    cmb表示順->setText(
        SupplierOrderShown(zemko::shell::CompanySettings.仕入先情報表示順.toString()));
    // A failed clear is reported, yet the grid is still refreshed to show what the table now
    // holds.
    if (const zemko::Outcome<> r = Clear仕入先Work(zemko::shell::WorkDB); !r)
        zemko::ui::showFailure(QString::fromUtf16(SearchFailedText), r.failure()->detail);
    refreshList();
}

void FrmSupplier::Read仕入先マスタ() {
    // The search texts go as typed; Read仕入先マスタ matches them literally as contained text.
    const zemko::Outcome<SupplierCount> r =
        zemko::masters::Read仕入先マスタ(zemko::shell::DataDB, zemko::shell::WorkDB,
                                         {txt仕入先名->text(), txtかな->text(), cmb表示順->text()});
    refreshList();
    // A failed read still returns its counts, so the label is updated before the notice appears.
    Lbl仕入先数->setText(r->countText);
    if (!r)
        zemko::ui::showFailure(QString::fromUtf16(SearchFailedText), r.failure()->detail);
}

void FrmSupplier::Entry仕入先情報() {
    // Rows without a name are named before anything is asked: they would not be stored.
    const zemko::Outcome<QList<int>> unnamed =
        UnnamedSupplierRows(zemko::shell::DataDB, zemko::shell::WorkDB);
    if (!unnamed) {
        zemko::ui::showFailure(QString::fromUtf16(SupplierStoreFailedText),
                               unnamed.failure()->detail);
        return;
    }
    // Unnamed rows are refused before the confirmation, so the user is never asked to store a list
    // that would be kept back.
    if (refusedUnnamedRows(*unnamed))
        return;
    if (!zemko::shell::ShowMsg(u"登録", u"確認", u"仕入先情報"))
        return;
    zemko::Outcome<QList<int>> r;
    {
        // Painted at once and hidden again without running the event loop: no click reaches
        // the screen while the rows are written.
        zemko::ui::WaitNotice busy(*CnKokyakuMsg, u"登録中です････"_s);
        r = zemko::masters::Entry仕入先情報(zemko::shell::DataDB, zemko::shell::WorkDB);
    }
    // Refreshing after the braces means the wait panel is already gone when the grid repaints.
    refreshList();
    // A success may still carry positions: Entry仕入先情報 checks for unnamed rows itself and returns
    // them instead of storing, and they are shown the same way.
    if (!r)
        zemko::ui::showFailure(QString::fromUtf16(SupplierStoreFailedText), r.failure()->detail);
    else
        refusedUnnamedRows(*r);
}

bool FrmSupplier::refusedUnnamedRows(const QList<int>& positions) {
    if (positions.isEmpty())
        return false;
    // Positions count from 1 and grid rows from 0, so positions {3, 5} put the cursor on row 2 in
    // the 仕入先名 column.
    const zemko::shell::ScreenMessage m = UnnamedSupplierRowsMessage(positions);
    zemko::shell::ShowMsg(m.group, m.kind, m.text);
    // The rows keep what was typed; the cursor waits on the first one's name.
    Grid仕入先マスタ->setCurrentCell(positions.first() - 1,
                                     Grid仕入先マスタ->columnIndex(u"仕入先名"));
    Grid仕入先マスタ->setFocus(Qt::OtherFocusReason);
    return true;
}

void FrmSupplier::Delete仕入先() {
    if (!zemko::shell::ShowMsg(u"削除", u"指定確認", u"発注先情報"))
        return;
    const zemko::Outcome<> r =
        zemko::masters::Delete仕入先(zemko::shell::DataDB, zemko::shell::WorkDB);
    // A failed delete returns without refreshing: neither table changed, so the grid still matches
    // w仕入先マスタ.
    if (!r) {
        zemko::ui::showFailure(QString::fromUtf16(SupplierDeleteFailedText), r.failure()->detail);
        return;
    }
    refreshList();
}

void FrmSupplier::cmd印刷Click() {
    // The report takes the count text as shown, for example "3/12", or empty when both counts are
    // 0.
    zemko::shell::ListPrintCount = Lbl仕入先数->text();
    PreviewSupplierList(this);
}

} // namespace zemko::masters

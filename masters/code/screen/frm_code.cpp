/*
 * Builds the code-registration window: a kind selector, a grid bound to the work table wコードマスタ,
 * and a column of picture buttons for close, store, row delete and clear. Each button and each
 * kind switch calls the matching function in code_table with the shared data and work databases.
 * The window then refreshes the grid from the work table and shows any failure with the database's
 * text. m_kindShown records which kind the grid holds, so a switch that is refused while a grid
 * name is still unwritten can put the selector back.
 */
#include "masters/code/screen/frm_code.h"

#include "masters/code/logic/code_table.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/framed_panel.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/grid/grid_actions.h"
#include "platform/ui/message_presenter.h"
#include "platform/ui/twips.h"
#include "shell/hint.h"
#include "shell/shared_module.h"
#include "shell/show_msg.h"
#include "shell/window_routines.h"

#include <QLabel>
#include <QStyle>
#include <QToolButton>

namespace zemko::masters {

using namespace Qt::Literals::StringLiterals;
using zemko::ui::placeTwips;

namespace {

// The form size in twips, converted by twipsSize; the panels and controls below are also placed in
// twips.
constexpr int FormWidth = 5175;
constexpr int FormHeight = 6375;

const QString ScreenFont = u"ＭＳ Ｐゴシック"_s;

constexpr auto Picture = zemko::ui::ControlKind::ToolButton;

// The button column, top to bottom.
const zemko::ui::FormRow buttonRows[] = {
    {Picture,
     u"cmd閉じる",
     u"閉じる",
     {60, 60, 795, 945},
     u"コード登録画面を終了します。",
     QStyle::SP_DialogCloseButton},
    {Picture,
     u"cmd登録",
     u"登録",
     {60, 1035, 795, 855},
     u"左明細のコードを登録します。",
     QStyle::SP_DialogSaveButton},
    {Picture, u"cmd行削除", u"行削除", {60, 1920, 795, 915}, nullptr, QStyle::SP_TrashIcon},
    {Picture,
     u"cmdクリア",
     u"クリア",
     {60, 2865, 795, 915},
     u"コード情報を画面上から消去します。登録済みの伝票は無くなりません。",
     QStyle::SP_DialogResetButton},
};

const zemko::ui::FormRow hintRow[] = {
    {Picture, u"cmdHint", nullptr, {4200, 4740, 675, 585}, nullptr, QStyle::SP_DialogHelpButton},
};

// Used by both the button column and the hint button, so they share one font and 24-pixel icons.
zemko::ui::FormLook pictureLook() {
    zemko::ui::FormLook look;
    look.font = QFont(ScreenFont, 9);
    look.iconSize = QSize(24, 24);
    return look;
}

} // namespace

FrmCode::FrmCode(QWidget* parent) : QWidget(parent) {
    setObjectName(QString::fromUtf16(Name));
    setWindowTitle(QString::fromUtf16(Caption));
    setFont(QFont(ScreenFont, 9));
    setFixedSize(zemko::ui::twipsSize(FormWidth, FormHeight));
    build();
    connectHandlers();

    // The load: the grid on the work table, the four kinds, "単位".
    Gridコードマスタ->setSource(zemko::shell::WorkDB, u"wコードマスタ"_s);
    cmb区分->clear();
    for (const QString& kind : CodeKinds())
        cmb区分->addItem(kind);
    cmb区分->setText(u"単位"_s);
    Readコード表(u"単位"_s);
}

void FrmCode::build() {
    imContainer3D1 =
        new zemko::ui::FramedPanel(this, u"imContainer3D1"_s, 0, 0, FormWidth, FormHeight);

    ImFrame3D4 = new zemko::ui::FramedPanel(imContainer3D1, u"ImFrame3D4"_s, 180, 120, 3450, 525);
    Label17 = new QLabel(u"区分"_s, ImFrame3D4);
    Label17->setObjectName(u"Label17"_s);
    Label17->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    placeTwips(Label17, 150, 120, 525, 315);
    cmb区分 = new zemko::ui::ComboBox(ImFrame3D4);
    cmb区分->setObjectName(u"cmb区分"_s);
    cmb区分->setTypingIgnored(true);
    placeTwips(cmb区分, 720, 80, 2655, 360);

    Gridコードマスタ = new zemko::ui::DataGrid(imContainer3D1);
    Gridコードマスタ->setObjectName(u"Gridコードマスタ"_s);
    placeTwips(Gridコードマスタ, 180, 780, 3675, 5415);
    // 行番号 and code are hidden columns: the user sees only the tick box and the name.
    zemko::ui::GridColumn number(u"行番号"_s, u"行番号"_s);
    number.visible = false;
    zemko::ui::GridColumn tick(u"チェック"_s, QString());
    tick.tickBox = true;
    tick.alignment = Qt::AlignHCenter;
    tick.width = 28;
    zemko::ui::GridColumn code(u"code"_s, u"code"_s);
    code.visible = false;
    zemko::ui::GridColumn name(u"sname"_s, u"名　　　称"_s);
    name.width = 190;
    // The name cell is capped at CodeNameMaxBytes, the stored column's size in Shift_JIS bytes.
    name.maxBytes = CodeNameMaxBytes;
    Gridコードマスタ->setColumns({number, tick, code, name});

    imContainer3D3 =
        new zemko::ui::FramedPanel(imContainer3D1, u"imContainer3D3"_s, 4020, 780, 915, 3855);
    const zemko::ui::FormControls buttons =
        zemko::ui::buildForm(imContainer3D3, buttonRows, pictureLook());
    cmd閉じる = buttons.get<QToolButton>(u"cmd閉じる");
    cmd登録 = buttons.get<QToolButton>(u"cmd登録");
    cmd行削除 = buttons.get<QToolButton>(u"cmd行削除");
    cmdクリア = buttons.get<QToolButton>(u"cmdクリア");
    cmdHint =
        zemko::ui::buildForm(imContainer3D1, hintRow, pictureLook()).get<QToolButton>(u"cmdHint");

    // Tab order runs from the selector to the grid, then the four buttons from top to bottom, then
    // the hint button.
    setTabOrder(cmb区分, Gridコードマスタ);
    setTabOrder(Gridコードマスタ, cmd閉じる);
    setTabOrder(cmd閉じる, cmd登録);
    setTabOrder(cmd登録, cmd行削除);
    setTabOrder(cmd行削除, cmdクリア);
    setTabOrder(cmdクリア, cmdHint);
}

void FrmCode::connectHandlers() {
    connect(cmb区分, &zemko::ui::ComboBox::picked, this, [this] {
        // An empty selector, such as the one a clear leaves, reads nothing.
        if (cmb区分->text().isEmpty())
            return;
        // Reading the kind refills the grid, which would drop a name it could not write. While
        // that name waits, the grid keeps the kind it shows, and so does the selector: a store
        // after a switch that did not happen would put one kind's names under another.
        if (!zemko::ui::gridRowsWritten(this)) {
            cmb区分->setText(m_kindShown);
            return;
        }
        Readコード表(cmb区分->text());
    });
    // The input method opens while names are typed in the grid and closes when the focus leaves
    // it.
    connect(Gridコードマスタ, &zemko::ui::Grid::focusEntered, this,
            [this] { zemko::shell::SetImeOpen(Gridコードマスタ, 1); });
    // The grid has written its pending row when it reports the focus gone.
    connect(Gridコードマスタ, &zemko::ui::Grid::focusLeft, this,
            [this] { zemko::shell::SetImeOpen(Gridコードマスタ, 0); });
    // Each of these reads wコードマスタ back or refills it: they wait for a name the grid could
    // not write.
    zemko::ui::connectAfterGridRows(cmd登録, this, [this] {
        // After a clear the selector is empty, so store and row delete do nothing until a kind is
        // picked and read again; the blank rows never reach コードマスタ.
        if (!cmb区分->text().isEmpty())
            Entryコード表(cmb区分->text());
    });
    zemko::ui::connectAfterGridRows(cmd行削除, this, [this] {
        if (!cmb区分->text().isEmpty())
            Deleteコードマスタ(cmb区分->text());
    });
    zemko::ui::connectAfterGridRows(cmdクリア, this, [this] { Clearコード表(); });
    connect(cmd閉じる, &QToolButton::clicked, this, &QWidget::close);
    // Marked with setReadsNoGridRows because closing neither reads nor refills wコードマスタ.
    zemko::ui::setReadsNoGridRows(cmd閉じる);
    zemko::shell::ConnectHintButton(cmdHint, this);
}

void FrmCode::refreshGrid() {
    try {
        // refresh can throw db::Error while reading the work table; the error is shown with the
        // read notice and does not leave the handler.
        Gridコードマスタ->refresh();
    } catch (const zemko::db::Error& e) {
        zemko::ui::showFailure(QString::fromUtf16(CodeReadFailedText), e.message());
    }
}

void FrmCode::Clearコード表() {
    // The selector and m_kindShown are emptied first, so a refused kind switch later restores an
    // empty selector rather than a kind the blank rows do not show.
    cmb区分->setText(QString());
    m_kindShown.clear();
    if (const zemko::Outcome<> r = zemko::masters::Clearコード表(zemko::shell::WorkDB); !r)
        zemko::ui::showFailure(QString::fromUtf16(CodeReadFailedText), r.failure()->detail);
    refreshGrid();
}

void FrmCode::Readコード表(const QString& kind) {
    m_kindShown = kind;
    const zemko::Outcome<> r =
        zemko::masters::Readコード表(zemko::shell::DataDB, zemko::shell::WorkDB, kind);
    if (!r)
        zemko::ui::showFailure(QString::fromUtf16(CodeReadFailedText), r.failure()->detail);
    // The grid is refreshed whether or not the read succeeded.
    refreshGrid();
}

void FrmCode::Entryコード表(const QString& kind) {
    // Nothing is stored unless the confirmation returns true; the grid is not refreshed after a
    // store, because the store only reads wコードマスタ.
    if (!zemko::shell::ShowMsg(u"登録", u"確認", kind))
        return;
    const zemko::Outcome<> r =
        zemko::masters::Entryコード表(zemko::shell::DataDB, zemko::shell::WorkDB, kind);
    if (!r) {
        zemko::ui::showFailure(QString::fromUtf16(CodeStoreFailedText), r.failure()->detail);
        return;
    }
    zemko::shell::ShowMsg(u"登録", u"完了", kind);
}

void FrmCode::Deleteコードマスタ(const QString& kind) {
    // After a confirmed delete the grid reloads the 30 compacted slots and takes the focus back;
    // after a failure both databases are as they were and the grid is left unchanged.
    if (!zemko::shell::ShowMsg(u"削除", u"伝票確認2", u"指定されたデータ"))
        return;
    const zemko::Outcome<> r =
        zemko::masters::Deleteコードマスタ(zemko::shell::DataDB, zemko::shell::WorkDB, kind);
    if (!r) {
        zemko::ui::showFailure(QString::fromUtf16(CodeDeleteFailedText), r.failure()->detail);
        return;
    }
    refreshGrid();
    Gridコードマスタ->setFocus(Qt::OtherFocusReason);
}

} // namespace zemko::masters

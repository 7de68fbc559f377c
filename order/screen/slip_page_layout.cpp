// The slip page's controls: block by block from tables, each control with its name, caption,
// tooltip and place in twips; by hand what no table describes (the line grid and its
// drop-downs, the framed panels, the overlays). Then the tab order and the line grid's size.

#include "order/screen/print_panel.h"
#include "order/screen/screen_look.h"
#include "order/screen/slip_page.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/date_box.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/framed_panel.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/grid/grid_drop_down.h"
#include "platform/ui/number_box.h"
#include "platform/ui/text_box.h"
#include "platform/ui/twips.h"
#include "platform/ui/wait_panel.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

using namespace Qt::Literals::StringLiterals;

namespace zemko::order {

using zemko::ui::ControlKind;
using zemko::ui::FormControls;
using zemko::ui::FormLook;
using zemko::ui::FormRow;
using zemko::ui::placeTwips;
using zemko::ui::twipsToPixels;

namespace {

// The height of one grid line and of the grid's heading, in twips.
constexpr int GridLineHeight = 300;
constexpr int GridHeadingHeight = 330;
// The line grid shows this many lines at a time.
constexpr int GridVisibleLines = 12;

// Labels show their text as it stands; no button takes Enter for itself.
FormLook pageLook() {
    FormLook look;
    look.textFormat = Qt::PlainText;
    look.autoDefault = false;
    return look;
}

// The header: slip number, its buttons, the hint, the date; supplier, honorific, details and
// the company labels to the right; the subject with the buttons that work on the lines.
const FormRow HeaderRows[] = {
    {ControlKind::Label, u"Label13", u"No.", {120, 135, 420, 330}},
    {ControlKind::TextBox, u"txtNo", nullptr, {540, 100, 1200, 360}},
    {ControlKind::PushButton,
     u"cmd前伝票",
     nullptr,
     {1800, 100, 420, 360},
     u"前伝票 : １つ前の伝票番号の伝票を表示します。",
     QStyle::SP_ArrowLeft},
    {ControlKind::PushButton,
     u"cmd次伝票",
     nullptr,
     {2250, 100, 420, 360},
     u"次伝票 : 次の伝票番号の伝票を表示します。",
     QStyle::SP_ArrowRight},
    {ControlKind::PushButton,
     u"cmdHint",
     nullptr,
     {2760, 100, 420, 360},
     look::LookupTip,
     QStyle::SP_DialogHelpButton},
    {ControlKind::DateBox, u"dt日付", nullptr, {8580, 100, 2235, 360}},

    {ControlKind::PushButton, u"cmd顧客参照", u"発注先", {120, 560, 900, 360}, look::LookupTip},
    {ControlKind::ComboBox, u"cmb仕入先名", nullptr, {1080, 560, 3900, 360}},
    {ControlKind::ComboBox, u"cmb敬称", nullptr, {5040, 560, 840, 360}},
    {ControlKind::PushButton,
     u"cmd郵便",
     nullptr,
     {120, 1000, 420, 360},
     u"郵便番号検索フォームを開きます",
     QStyle::SP_FileDialogContentsView},
    {ControlKind::MultiLineTextBox, u"txt仕入先情報", nullptr, {1080, 1000, 4800, 1000}},
    {ControlKind::Label, u"lbl自社名", nullptr, {6060, 560, 5580, 420}},
    {ControlKind::Label, u"lbl自社情報", nullptr, {6060, 1040, 5580, 960}},

    {ControlKind::Label, u"Label16", u"件名", {120, 2115, 900, 330}},
    {ControlKind::TextBox, u"txt件名", nullptr, {1080, 2080, 4800, 360}},
    {ControlKind::PushButton, u"cmd商品参照", u"商品", {6060, 2060, 900, 400}, look::LookupTip},
    {ControlKind::PushButton,
     u"cmd商品リンク参照",
     u"商品リンク",
     {7020, 2060, 1260, 400},
     look::LookupTip},
    {ControlKind::PushButton,
     u"cmd小計",
     u"小計",
     {8340, 2060, 900, 400},
     u"小計を計算し、明細行のフォーカスがある部分に小計行を挿入します。"},
};

// The button bar, one button beside the other.
const FormRow ButtonBarRows[] = {
    {ControlKind::PushButton, u"cmd閉じる", u"閉じる", {60, 90, 1240, 540}, look::CloseTip},
    {ControlKind::PushButton,
     u"cmd登録",
     u"登録",
     {1360, 90, 1240, 540},
     u"画面上の伝票を登録保存します"},
    {ControlKind::PushButton,
     u"cmd削除",
     u"削除",
     {2660, 90, 1240, 540},
     u"画面上の伝票を削除します。一度削除するともとに戻せません。"},
    {ControlKind::PushButton,
     u"cmdクリア",
     u"クリア",
     {3960, 90, 1240, 540},
     u"伝票情報を画面上から消去します。登録済みの伝票は無くなりません。"},
    {ControlKind::PushButton,
     u"cmd印刷",
     u"印刷",
     {5260, 90, 1240, 540},
     u"印刷サブメニューを開きます"},
    {ControlKind::PushButton,
     u"cmd仕入先マスタ",
     u"仕入先",
     {6560, 90, 1240, 540},
     u"仕入先情報フォームを開きます"},
    {ControlKind::PushButton,
     u"cmd商品",
     u"商品",
     {7860, 90, 1240, 540},
     u"商品情報フォームを開きます"},
    {ControlKind::PushButton,
     u"cmd単位",
     u"コード",
     {9160, 90, 1240, 540},
     u"コード登録フォームを開きます"},
    {ControlKind::PushButton,
     u"cmd行削除",
     u"行削除",
     {10460, 90, 1240, 540},
     u"明細行のフォーカスのある行を１行削除します。"},
};

// The main view of a grid (its own child table view, not a drop-down's list).
QTableView* gridView(QWidget* grid) {
    return grid->findChild<QTableView*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

void SlipPage::buildControls(QWidget* window) {
    DD商品参照 = new zemko::ui::GridDropDown(window);
    DD商品参照->setObjectName(u"DD商品参照"_s);
    DD単位参照 = new zemko::ui::GridDropDown(window);
    DD単位参照->setObjectName(u"DD単位参照"_s);
    DD備考参照 = new zemko::ui::GridDropDown(window);
    DD備考参照->setObjectName(u"DD備考参照"_s);

    imContainer3D2 = new zemko::ui::FramedPanel(this, u"imContainer3D2"_s, 60, 60, 11760, 8340);
    QWidget* body = imContainer3D2;

    buildHeader(body);
    const int gridBottom = buildLineGrid(body);
    buildMemoAndTotals(body, gridBottom + 90);
    buildButtonBar();
    buildOverlays(window);
    setPageTabOrder();
}

void SlipPage::buildHeader(QWidget* body) {
    const FormControls form = buildForm(body, HeaderRows, pageLook());
    Label13 = form.get<QLabel>(u"Label13");
    txtNo = form.get<zemko::ui::TextBox>(u"txtNo");
    cmd前伝票 = form.get<QPushButton>(u"cmd前伝票");
    cmd次伝票 = form.get<QPushButton>(u"cmd次伝票");
    cmdHint = form.get<QPushButton>(u"cmdHint");
    dt日付 = form.get<zemko::ui::DateBox>(u"dt日付");
    dt日付->setHolidays(QStringView(look::Holidays));

    cmd顧客参照 = form.get<QPushButton>(u"cmd顧客参照");
    cmb仕入先名 = form.get<zemko::ui::ComboBox>(u"cmb仕入先名");
    cmb敬称 = form.get<zemko::ui::ComboBox>(u"cmb敬称");
    cmd郵便 = form.get<QPushButton>(u"cmd郵便");
    txt仕入先情報 = form.get<zemko::ui::TextBox>(u"txt仕入先情報");
    lbl自社名 = form.get<QLabel>(u"lbl自社名");
    lbl自社情報 = form.get<QLabel>(u"lbl自社情報");
    lbl自社情報->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Label16 = form.get<QLabel>(u"Label16");
    txt件名 = form.get<zemko::ui::TextBox>(u"txt件名");
    cmd商品参照 = form.get<QPushButton>(u"cmd商品参照");
    cmd商品リンク参照 = form.get<QPushButton>(u"cmd商品リンク参照");
    cmd小計 = form.get<QPushButton>(u"cmd小計");
}

// The lines; returns the grid's bottom in twips.
int SlipPage::buildLineGrid(QWidget* body) {
    constexpr int top = 2520;
    Grid明細 = new zemko::ui::DataGrid(body);
    Grid明細->setObjectName(u"Grid明細"_s);
    setLineGridGeometry(120, top);
    return top + zemko::ui::pixelsToTwips(Grid明細->height());
}

// Memo on the left, the totals on the right, from `top` down (the grid's bottom decides it).
void SlipPage::buildMemoAndTotals(QWidget* body, int top) {
    const FormRow rows[] = {
        {ControlKind::Label, u"Label11", u"メモ", {120, top + 35, 900, 330}},
        {ControlKind::MultiLineTextBox, u"txtメモ", nullptr, {1080, top, 4800, 1500}},
        {ControlKind::Label, u"Label9", u"税抜計", {7800, top + 35, 1200, 330}},
        {ControlKind::NumberBox, u"num税抜計", nullptr, {9060, top, 2580, 360}},
        {ControlKind::Label, u"Label10", u"消費税", {7800, top + 435, 1200, 330}},
        {ControlKind::NumberBox, u"num消費税", nullptr, {9060, top + 400, 2580, 360}},
        {ControlKind::Label, u"Label12", u"税込合計", {7800, top + 835, 1200, 330}},
        {ControlKind::NumberBox, u"num合計", nullptr, {9060, top + 800, 2580, 360}},
        {ControlKind::Label, u"lbl合計", u"発注金額", {7800, top + 1235, 1200, 330}},
        {ControlKind::NumberBox, u"num発注金額", nullptr, {9060, top + 1200, 2580, 360}},
    };
    const FormControls form = buildForm(body, rows, pageLook());
    Label11 = form.get<QLabel>(u"Label11");
    txtメモ = form.get<zemko::ui::TextBox>(u"txtメモ");
    Label9 = form.get<QLabel>(u"Label9");
    num税抜計 = form.get<zemko::ui::NumberBox>(u"num税抜計");
    Label10 = form.get<QLabel>(u"Label10");
    num消費税 = form.get<zemko::ui::NumberBox>(u"num消費税");
    Label12 = form.get<QLabel>(u"Label12");
    num合計 = form.get<zemko::ui::NumberBox>(u"num合計");
    lbl合計 = form.get<QLabel>(u"lbl合計");
    num発注金額 = form.get<zemko::ui::NumberBox>(u"num発注金額");
    // The three computed totals are shown only; the order amount is the user's to change.
    for (zemko::ui::NumberBox* box : {num税抜計, num消費税, num合計, num発注金額}) {
        const bool amount = box == num発注金額;
        box->setRange(-9999999999.0, 9999999999.0);
        box->setDisplayPattern(amount ? u" ###,###,###,##0"_s : u"##,###,###,###"_s);
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        box->setReadOnly(!amount);
    }
}

// The button bar under the page's body.
void SlipPage::buildButtonBar() {
    imContainer3D3 = new zemko::ui::FramedPanel(this, u"imContainer3D3"_s, 60, 8460, 11760, 720);
    const FormControls form = buildForm(imContainer3D3, ButtonBarRows, pageLook());
    cmd閉じる = form.get<QPushButton>(u"cmd閉じる");
    cmd登録 = form.get<QPushButton>(u"cmd登録");
    cmd削除 = form.get<QPushButton>(u"cmd削除");
    cmdクリア = form.get<QPushButton>(u"cmdクリア");
    cmd印刷 = form.get<QPushButton>(u"cmd印刷");
    cmd仕入先マスタ = form.get<QPushButton>(u"cmd仕入先マスタ");
    cmd商品 = form.get<QPushButton>(u"cmd商品");
    cmd単位 = form.get<QPushButton>(u"cmd単位");
    cmd行削除 = form.get<QPushButton>(u"cmd行削除");
}

// What lies over the screen, hidden until needed: the wait notice of a store or a load, and the
// print panel above the button bar at the print button. Their places are the window's.
void SlipPage::buildOverlays(QWidget* window) {
    CnEntryMsg = new zemko::ui::WaitPanel(window);
    CnEntryMsg->setObjectName(u"CnEntryMsg"_s);
    CnEntryMsg->label()->setObjectName(u"EntryMsg"_s);
    placeTwips(CnEntryMsg, 3600, 4200, 4800, 900);
    CnEntryMsg->hide();

    printPanel = new Cn印刷選択(window);
    printPanel->setAutoFillBackground(true); // it lies over the grid and the totals
    placeTwips(printPanel, 5400, 5700, 3600, 3000);
    printPanel->hide();
}

// Tab runs through the page top to bottom, left to right: the number and its buttons, the date,
// the supplier with its buttons, the honorific, the details, the subject with the line buttons
// beside it, the lines, the memo with the totals beside it, and the button bar.
void SlipPage::setPageTabOrder() {
    QWidget* const order[] = {
        txtNo,           cmd前伝票,   cmd次伝票,         cmdHint,   dt日付,
        cmb仕入先名,     cmd顧客参照, cmd郵便,           cmb敬称,   txt仕入先情報,
        txt件名,         cmd商品参照, cmd商品リンク参照, cmd小計,   Grid明細,
        txtメモ,         num税抜計,   num消費税,         num合計,   num発注金額,
        cmd閉じる,       cmd登録,     cmd削除,           cmdクリア, cmd印刷,
        cmd仕入先マスタ, cmd商品,     cmd単位,           cmd行削除,
    };
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}

void SlipPage::setLineGridGeometry(int left, int top) {
    // Twelve lines under the heading, the visible columns side by side, a vertical scroll bar.
    QTableView* view = gridView(Grid明細);
    const int lineHeight = twipsToPixels(GridLineHeight);
    int height = lineHeight * GridVisibleLines;
    int width = 2 * 2 + QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (view) {
        view->verticalHeader()->setMinimumSectionSize(lineHeight);
        view->verticalHeader()->setDefaultSectionSize(lineHeight);
        view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        view->horizontalHeader()->setFixedHeight(twipsToPixels(GridHeadingHeight));
        height += twipsToPixels(GridHeadingHeight) + 2 * view->frameWidth();
        width = 2 * view->frameWidth() + view->verticalScrollBar()->sizeHint().width();
    }
    for (const int twips : {4305, 1215, 720, 1140, 1260, 1335, 390})
        width += twipsToPixels(twips);
    Grid明細->setGeometry(twipsToPixels(left), twipsToPixels(top), width, height);
}

} // namespace zemko::order

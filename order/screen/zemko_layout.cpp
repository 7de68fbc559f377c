// The order screen's controls: the window, its two pages block by block, each control with its
// name, caption, tooltip and place in twips, the tab order of the order page and the line
// grid's size.

#include "order/screen/print_panel.h"
#include "order/screen/zemko.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/date_box.h"
#include "platform/ui/framed_panel.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/grid/grid_drop_down.h"
#include "platform/ui/number_box.h"
#include "platform/ui/tab_control.h"
#include "platform/ui/text_box.h"
#include "platform/ui/twips.h"
#include "platform/ui/wait_panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

using namespace Qt::Literals::StringLiterals;

namespace zemko::order {

using zemko::ui::placeTwips;
using zemko::ui::twipsToPixels;

namespace {

// The screen's size and the height of one grid line, in twips.
constexpr int FormWidth = 12000;
constexpr int FormHeight = 9900;
constexpr int GridLineHeight = 300;
constexpr int GridHeadingHeight = 330;
// The line grid shows this many lines at a time.
constexpr int GridVisibleLines = 12;

const QString GridFont = u"ＭＳ Ｐゴシック"_s;

// The holidays the date boxes' calendars mark.
constexpr char16_t Holidays[] = u"1/1,1/15,2/11,4/29,5/3,5/4,5/5,7/20,9/15,10/10,11/3,11/23,12/23";

// The tooltip of the supplier and product lookups (and of the hint buttons), and of the close
// buttons.
constexpr char16_t LookupTip[] = u"仕入先検索　:  検索フォームを開きます";
constexpr char16_t CloseTip[] = u"Qeb発注書を終了します。伝票の登録は忘れてませんか";

QString s(const char16_t* text) {
    return QString::fromUtf16(text);
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                  int width, int height = 330) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    placeTwips(label, left, top, width, height);
    return label;
}

zemko::ui::NumberBox* makeAmountBox(QWidget* parent, const QString& name, const QString& pattern,
                                    bool readOnly) {
    auto* box = new zemko::ui::NumberBox(parent);
    box->setObjectName(name);
    box->setRange(-9999999999.0, 9999999999.0);
    box->setDisplayPattern(pattern);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setReadOnly(readOnly);
    return box;
}

// The main view of a grid (its own child table view, not a drop-down's list).
QTableView* gridView(QWidget* grid) {
    return grid->findChild<QTableView*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

void Zemko::buildControls() {
    setObjectName(s(Name));
    setWindowTitle(s(Caption));
    setFont(QFont(GridFont, 9));
    setFixedSize(zemko::ui::twipsSize(FormWidth, FormHeight));

    imContainer3D1 = new zemko::ui::FramedPanel(this);
    imContainer3D1->setObjectName(u"imContainer3D1"_s);
    placeTwips(imContainer3D1, 0, 0, FormWidth, FormHeight);

    SSTab1 = new zemko::ui::TabControl(imContainer3D1);
    SSTab1->setObjectName(u"SSTab1"_s);
    placeTwips(SSTab1, 45, 45, FormWidth - 90, FormHeight - 90);
    auto* slipPage = new QWidget;
    auto* historyPage = new QWidget;
    SSTab1->addTab(slipPage, u"発注書"_s);
    SSTab1->addTab(historyPage, u"履歴"_s);

    DD商品参照 = new zemko::ui::GridDropDown(this);
    DD商品参照->setObjectName(u"DD商品参照"_s);
    DD単位参照 = new zemko::ui::GridDropDown(this);
    DD単位参照->setObjectName(u"DD単位参照"_s);
    DD備考参照 = new zemko::ui::GridDropDown(this);
    DD備考参照->setObjectName(u"DD備考参照"_s);

    buildSlipPage(slipPage);
    buildHistoryPage(historyPage);
    setSlipTabOrder();
}

QPushButton* Zemko::makeButton(QWidget* parent, const QString& name, const QString& caption,
                               const QString& toolTip) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(toolTip);
    button->setAutoDefault(false);
    return button;
}

// --- The order page ------------------------------------------------------------------------------

void Zemko::buildSlipPage(QWidget* page) {
    imContainer3D2 = new zemko::ui::FramedPanel(page);
    imContainer3D2->setObjectName(u"imContainer3D2"_s);
    placeTwips(imContainer3D2, 60, 60, 11760, 8340);
    QWidget* body = imContainer3D2;

    buildSlipNumberRow(body);
    buildSupplierBlock(body);
    buildSubjectRow(body);
    const int gridBottom = buildLineGrid(body);
    buildMemoAndTotals(body, gridBottom + 90);
    buildButtonBar(page);
    buildSlipOverlays();
}

// Header, first row: slip number, its buttons, the hint, the date.
void Zemko::buildSlipNumberRow(QWidget* body) {
    QStyle* st = style();
    Label13 = makeLabel(body, u"Label13"_s, u"No."_s, 120, 135, 420);
    txtNo = new zemko::ui::TextBox(body);
    txtNo->setObjectName(u"txtNo"_s);
    placeTwips(txtNo, 540, 100, 1200, 360);
    cmd前伝票 = makeButton(body, u"cmd前伝票"_s, QString(),
                           u"前伝票 : １つ前の伝票番号の伝票を表示します。"_s);
    cmd前伝票->setIcon(st->standardIcon(QStyle::SP_ArrowLeft));
    placeTwips(cmd前伝票, 1800, 100, 420, 360);
    cmd次伝票 =
        makeButton(body, u"cmd次伝票"_s, QString(), u"次伝票 : 次の伝票番号の伝票を表示します。"_s);
    cmd次伝票->setIcon(st->standardIcon(QStyle::SP_ArrowRight));
    placeTwips(cmd次伝票, 2250, 100, 420, 360);
    cmdHint = makeButton(body, u"cmdHint"_s, QString(), s(LookupTip));
    cmdHint->setIcon(st->standardIcon(QStyle::SP_DialogHelpButton));
    placeTwips(cmdHint, 2760, 100, 420, 360);
    dt日付 = new zemko::ui::DateBox(body);
    dt日付->setObjectName(u"dt日付"_s);
    dt日付->setHolidays(QStringView(Holidays));
    placeTwips(dt日付, 8580, 100, 2235, 360);
}

// Supplier, honorific, details; the company labels to the right.
void Zemko::buildSupplierBlock(QWidget* body) {
    cmd顧客参照 = makeButton(body, u"cmd顧客参照"_s, u"発注先"_s, s(LookupTip));
    placeTwips(cmd顧客参照, 120, 560, 900, 360);
    cmb仕入先名 = new zemko::ui::ComboBox(body);
    cmb仕入先名->setObjectName(u"cmb仕入先名"_s);
    placeTwips(cmb仕入先名, 1080, 560, 3900, 360);
    cmb敬称 = new zemko::ui::ComboBox(body);
    cmb敬称->setObjectName(u"cmb敬称"_s);
    placeTwips(cmb敬称, 5040, 560, 840, 360);
    cmd郵便 = makeButton(body, u"cmd郵便"_s, QString(), u"郵便番号検索フォームを開きます"_s);
    cmd郵便->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    placeTwips(cmd郵便, 120, 1000, 420, 360);
    txt仕入先情報 = new zemko::ui::TextBox(body);
    txt仕入先情報->setObjectName(u"txt仕入先情報"_s);
    txt仕入先情報->setMultiLine(true);
    placeTwips(txt仕入先情報, 1080, 1000, 4800, 1000);
    lbl自社名 = makeLabel(body, u"lbl自社名"_s, QString(), 6060, 560, 5580, 420);
    lbl自社情報 = makeLabel(body, u"lbl自社情報"_s, QString(), 6060, 1040, 5580, 960);
    lbl自社情報->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

// Subject, and the buttons that work on the lines.
void Zemko::buildSubjectRow(QWidget* body) {
    Label16 = makeLabel(body, u"Label16"_s, u"件名"_s, 120, 2115, 900);
    txt件名 = new zemko::ui::TextBox(body);
    txt件名->setObjectName(u"txt件名"_s);
    placeTwips(txt件名, 1080, 2080, 4800, 360);
    cmd商品参照 = makeButton(body, u"cmd商品参照"_s, u"商品"_s, s(LookupTip));
    placeTwips(cmd商品参照, 6060, 2060, 900, 400);
    cmd商品リンク参照 = makeButton(body, u"cmd商品リンク参照"_s, u"商品リンク"_s, s(LookupTip));
    placeTwips(cmd商品リンク参照, 7020, 2060, 1260, 400);
    cmd小計 = makeButton(body, u"cmd小計"_s, u"小計"_s,
                         u"小計を計算し、明細行のフォーカスがある部分に小計行を挿入します。"_s);
    placeTwips(cmd小計, 8340, 2060, 900, 400);
}

// The lines; returns the grid's bottom in twips.
int Zemko::buildLineGrid(QWidget* body) {
    constexpr int top = 2520;
    Grid明細 = new zemko::ui::DataGrid(body);
    Grid明細->setObjectName(u"Grid明細"_s);
    setLineGridGeometry(120, top);
    return top + zemko::ui::pixelsToTwips(Grid明細->height());
}

// Memo on the left, the totals on the right, from `top` down.
void Zemko::buildMemoAndTotals(QWidget* body, int top) {
    Label11 = makeLabel(body, u"Label11"_s, u"メモ"_s, 120, top + 35, 900);
    txtメモ = new zemko::ui::TextBox(body);
    txtメモ->setObjectName(u"txtメモ"_s);
    txtメモ->setMultiLine(true);
    placeTwips(txtメモ, 1080, top, 4800, 1500);
    struct TotalRow {
        QLabel** label;
        const char16_t* labelName;
        const char16_t* caption;
        zemko::ui::NumberBox** box;
        const char16_t* boxName;
    };
    const TotalRow totals[] = {
        {&Label9, u"Label9", u"税抜計", &num税抜計, u"num税抜計"},
        {&Label10, u"Label10", u"消費税", &num消費税, u"num消費税"},
        {&Label12, u"Label12", u"税込合計", &num合計, u"num合計"},
        {&lbl合計, u"lbl合計", u"発注金額", &num発注金額, u"num発注金額"},
    };
    for (const TotalRow& row : totals) {
        *row.label = makeLabel(body, s(row.labelName), s(row.caption), 7800, top + 35, 1200);
        const bool amount = row.box == &num発注金額;
        *row.box = makeAmountBox(body, s(row.boxName),
                                 amount ? u" ###,###,###,##0"_s : u"##,###,###,###"_s, !amount);
        placeTwips(*row.box, 9060, top, 2580, 360);
        top += 400;
    }
}

// The button bar under the page's body.
void Zemko::buildButtonBar(QWidget* page) {
    imContainer3D3 = new zemko::ui::FramedPanel(page);
    imContainer3D3->setObjectName(u"imContainer3D3"_s);
    placeTwips(imContainer3D3, 60, 8460, 11760, 720);
    struct BarButton {
        QPushButton** button;
        const char16_t* name;
        const char16_t* caption;
        const char16_t* tip;
    };
    const BarButton bar[] = {
        {&cmd閉じる, u"cmd閉じる", u"閉じる", CloseTip},
        {&cmd登録, u"cmd登録", u"登録", u"画面上の伝票を登録保存します"},
        {&cmd削除, u"cmd削除", u"削除",
         u"画面上の伝票を削除します。一度削除するともとに戻せません。"},
        {&cmdクリア, u"cmdクリア", u"クリア",
         u"伝票情報を画面上から消去します。登録済みの伝票は無くなりません。"},
        {&cmd印刷, u"cmd印刷", u"印刷", u"印刷サブメニューを開きます"},
        {&cmd仕入先マスタ, u"cmd仕入先マスタ", u"仕入先", u"仕入先情報フォームを開きます"},
        {&cmd商品, u"cmd商品", u"商品", u"商品情報フォームを開きます"},
        {&cmd単位, u"cmd単位", u"コード", u"コード登録フォームを開きます"},
        {&cmd行削除, u"cmd行削除", u"行削除", u"明細行のフォーカスのある行を１行削除します。"},
    };
    int left = 60;
    for (const BarButton& b : bar) {
        *b.button = makeButton(imContainer3D3, s(b.name), s(b.caption), s(b.tip));
        placeTwips(*b.button, left, 90, 1240, 540);
        left += 1300;
    }
}

// What lies over the page, hidden until needed: the wait notice of a store or a load, and the
// print panel above the button bar at the print button.
void Zemko::buildSlipOverlays() {
    CnEntryMsg = new zemko::ui::WaitPanel(this);
    CnEntryMsg->setObjectName(u"CnEntryMsg"_s);
    CnEntryMsg->label()->setObjectName(u"EntryMsg"_s);
    placeTwips(CnEntryMsg, 3600, 4200, 4800, 900);
    CnEntryMsg->hide();

    printPanel = new Cn印刷選択(this);
    printPanel->setAutoFillBackground(true); // it lies over the grid and the totals
    placeTwips(printPanel, 5400, 5700, 3600, 3000);
    printPanel->hide();
}

// Tab runs through the order page top to bottom, left to right: the number and its buttons, the
// date, the supplier with its buttons, the honorific, the details, the subject with the line
// buttons beside it, the lines, the memo with the totals beside it, and the button bar.
void Zemko::setSlipTabOrder() {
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

void Zemko::setLineGridGeometry(int left, int top) {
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

// --- The history page ----------------------------------------------------------------------------

void Zemko::buildHistoryPage(QWidget* page) {
    imContainer3D4 = new zemko::ui::FramedPanel(page);
    imContainer3D4->setObjectName(u"imContainer3D4"_s);
    placeTwips(imContainer3D4, 60, 60, 11760, 9120);
    QWidget* body = imContainer3D4;

    buildHistoryConditions(body);
    buildHistoryButtons(body);
    buildHistoryList(body);
}

// The search conditions on the left: supplier, period, item name, not yet delivered.
void Zemko::buildHistoryConditions(QWidget* body) {
    makeLabel(body, u"Label20"_s, u"発注先"_s, 120, 155, 800);
    cmb履歴仕入先名 = new zemko::ui::ComboBox(body);
    cmb履歴仕入先名->setObjectName(u"cmb履歴仕入先名"_s);
    placeTwips(cmb履歴仕入先名, 945, 120, 3900, 360);

    makeLabel(body, u"Label21"_s, u"期 　間"_s, 120, 575, 800);
    txt開始 = new zemko::ui::DateBox(body);
    txt開始->setObjectName(u"txt開始"_s);
    txt開始->setHolidays(QStringView(Holidays));
    placeTwips(txt開始, 945, 540, 2370, 360);
    Label28 = makeLabel(body, u"Label28"_s, u"～"_s, 3450, 575, 300);
    txt終了 = new zemko::ui::DateBox(body);
    txt終了->setObjectName(u"txt終了"_s);
    txt終了->setHolidays(QStringView(Holidays));
    placeTwips(txt終了, 3780, 540, 2370, 360);

    makeLabel(body, u"Label22"_s, u"品　名"_s, 120, 995, 800);
    cmb履歴品名 = new zemko::ui::ComboBox(body);
    cmb履歴品名->setObjectName(u"cmb履歴品名"_s);
    placeTwips(cmb履歴品名, 945, 960, 3900, 360);
    chk未納品 = new QCheckBox(u"未納品"_s, body);
    chk未納品->setObjectName(u"chk未納品"_s);
    placeTwips(chk未納品, 5040, 960, 1200, 360);
}

// The buttons along the top right, the hint button and the count of listed lines.
void Zemko::buildHistoryButtons(QWidget* body) {
    cmd読込 = makeButton(body, u"cmd読込"_s, u"読込"_s, u"登録済み伝票を条件により表示します。"_s);
    placeTwips(cmd読込, 6540, 120, 1000, 480);
    cmd発注書 =
        makeButton(body, u"cmd発注書"_s, u"発注書"_s, u"明細行に示された伝票を表示します。"_s);
    placeTwips(cmd発注書, 7580, 120, 1000, 480);
    cmd履歴削除 = makeButton(body, u"cmd履歴削除"_s, u"削除"_s,
                             u"チェックマークのある伝票を削除します。マークは複数可能です。"_s);
    placeTwips(cmd履歴削除, 8620, 120, 1000, 480);
    cmd履歴クリア =
        makeButton(body, u"cmd履歴クリア"_s, u"クリア"_s,
                   u"読込条件と明細行儀面を消去します。登録済みの伝票は削除されません。"_s);
    placeTwips(cmd履歴クリア, 9660, 120, 1000, 480);
    cmd履歴閉じる = makeButton(body, u"cmd履歴閉じる"_s, u"閉じる"_s, s(CloseTip));
    placeTwips(cmd履歴閉じる, 10700, 120, 960, 480);
    cmdHint1 = makeButton(body, u"cmdHint1"_s, QString(), s(LookupTip));
    cmdHint1->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    placeTwips(cmdHint1, 11160, 660, 480, 420);

    makeLabel(body, u"Label23"_s, u"件数"_s, 6540, 995, 700);
    num登録件数 = new zemko::ui::NumberBox(body);
    num登録件数->setObjectName(u"num登録件数"_s);
    num登録件数->setRange(0, 2147483647.0);
    num登録件数->setDisplayPattern(u"#,##0"_s);
    num登録件数->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    num登録件数->setReadOnly(true);
    placeTwips(num登録件数, 7260, 960, 1320, 360);
}

// The list of found lines, and the wait notice of a search over it.
void Zemko::buildHistoryList(QWidget* body) {
    Grid履歴リスト = new zemko::ui::DataGrid(body);
    Grid履歴リスト->setObjectName(u"Grid履歴リスト"_s);
    placeTwips(Grid履歴リスト, 120, 1440, 11520, 7560);

    CnRirekiMsg = new zemko::ui::WaitPanel(body);
    CnRirekiMsg->setObjectName(u"CnRirekiMsg"_s);
    CnRirekiMsg->label()->setObjectName(u"lblRirekiMsg"_s);
    placeTwips(CnRirekiMsg, 3480, 3600, 4800, 900);
    CnRirekiMsg->hide();
}

} // namespace zemko::order

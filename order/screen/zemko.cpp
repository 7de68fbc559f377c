#include "order/screen/zemko.h"

#include "order/logic/line_editing.h"
#include "order/print/print_panel.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/date_box.h"
#include "platform/ui/framed_panel.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/grid/grid_drop_down.h"
#include "platform/ui/number_box.h"
#include "platform/ui/screen_registry.h"
#include "platform/ui/tab_control.h"
#include "platform/ui/text_box.h"
#include "platform/ui/twips.h"
#include "platform/ui/wait_panel.h"
#include "shell/hint.h"
#include "shell/shared_module.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>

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

const QString GridFont = QStringLiteral("ＭＳ Ｐゴシック");

// The holidays the date boxes' calendars mark.
constexpr char16_t Holidays[] = u"1/1,1/15,2/11,4/29,5/3,5/4,5/5,7/20,9/15,10/10,11/3,11/23,12/23";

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

Zemko::Zemko(QWidget* parent) : QWidget(parent) {
    setObjectName(s(Name));
    setWindowTitle(s(Caption));
    setFont(QFont(GridFont, 9));
    setFixedSize(zemko::ui::twipsSize(FormWidth, FormHeight));

    imContainer3D1 = new zemko::ui::FramedPanel(this);
    imContainer3D1->setObjectName(QStringLiteral("imContainer3D1"));
    placeTwips(imContainer3D1, 0, 0, FormWidth, FormHeight);

    SSTab1 = new zemko::ui::TabControl(imContainer3D1);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    placeTwips(SSTab1, 45, 45, FormWidth - 90, FormHeight - 90);
    auto* slipPage = new QWidget;
    auto* historyPage = new QWidget;
    SSTab1->addTab(slipPage, QStringLiteral("発注書"));
    SSTab1->addTab(historyPage, QStringLiteral("履歴"));

    DD商品参照 = new zemko::ui::GridDropDown(this);
    DD商品参照->setObjectName(QStringLiteral("DD商品参照"));
    DD単位参照 = new zemko::ui::GridDropDown(this);
    DD単位参照->setObjectName(QStringLiteral("DD単位参照"));
    DD備考参照 = new zemko::ui::GridDropDown(this);
    DD備考参照->setObjectName(QStringLiteral("DD備考参照"));

    buildSlipPage(slipPage);
    buildHistoryPage(historyPage);
    setSlipTabOrder();
    connectHandlers();

    // The opening.
    FormInit();
    Clear発注書(true);
    cmd履歴クリアClick();
}

Zemko::~Zemko() {
    // Focus moves while the controls are destroyed are none of the screen's business.
    disconnect(qApp, nullptr, this, nullptr);
}

QPushButton* Zemko::makeButton(QWidget* parent, const QString& name, const QString& caption,
                               const QString& toolTip) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(toolTip);
    button->setAutoDefault(false);
    return button;
}

void Zemko::buildSlipPage(QWidget* page) {
    const QString lookupTip = s(u"仕入先検索　:  検索フォームを開きます");
    QStyle* st = style();

    imContainer3D2 = new zemko::ui::FramedPanel(page);
    imContainer3D2->setObjectName(QStringLiteral("imContainer3D2"));
    placeTwips(imContainer3D2, 60, 60, 11760, 8340);
    QWidget* body = imContainer3D2;

    // Header, first row: slip number, its buttons, the hint, the date.
    Label13 = makeLabel(body, QStringLiteral("Label13"), QStringLiteral("No."), 120, 135, 420);
    txtNo = new zemko::ui::TextBox(body);
    txtNo->setObjectName(QStringLiteral("txtNo"));
    placeTwips(txtNo, 540, 100, 1200, 360);
    cmd前伝票 = makeButton(body, QStringLiteral("cmd前伝票"), QString(),
                           s(u"前伝票 : １つ前の伝票番号の伝票を表示します。"));
    cmd前伝票->setIcon(st->standardIcon(QStyle::SP_ArrowLeft));
    placeTwips(cmd前伝票, 1800, 100, 420, 360);
    cmd次伝票 = makeButton(body, QStringLiteral("cmd次伝票"), QString(),
                           s(u"次伝票 : 次の伝票番号の伝票を表示します。"));
    cmd次伝票->setIcon(st->standardIcon(QStyle::SP_ArrowRight));
    placeTwips(cmd次伝票, 2250, 100, 420, 360);
    cmdHint = makeButton(body, QStringLiteral("cmdHint"), QString(), lookupTip);
    cmdHint->setIcon(st->standardIcon(QStyle::SP_DialogHelpButton));
    placeTwips(cmdHint, 2760, 100, 420, 360);
    dt日付 = new zemko::ui::DateBox(body);
    dt日付->setObjectName(QStringLiteral("dt日付"));
    dt日付->setHolidays(QStringView(Holidays));
    placeTwips(dt日付, 8580, 100, 2235, 360);

    // Supplier, honorific, details; the company labels to the right.
    cmd顧客参照 =
        makeButton(body, QStringLiteral("cmd顧客参照"), QStringLiteral("発注先"), lookupTip);
    placeTwips(cmd顧客参照, 120, 560, 900, 360);
    cmb仕入先名 = new zemko::ui::ComboBox(body);
    cmb仕入先名->setObjectName(QStringLiteral("cmb仕入先名"));
    placeTwips(cmb仕入先名, 1080, 560, 3900, 360);
    cmb敬称 = new zemko::ui::ComboBox(body);
    cmb敬称->setObjectName(QStringLiteral("cmb敬称"));
    placeTwips(cmb敬称, 5040, 560, 840, 360);
    cmd郵便 = makeButton(body, QStringLiteral("cmd郵便"), QString(),
                         s(u"郵便番号検索フォームを開きます"));
    cmd郵便->setIcon(st->standardIcon(QStyle::SP_FileDialogContentsView));
    placeTwips(cmd郵便, 120, 1000, 420, 360);
    txt仕入先情報 = new zemko::ui::TextBox(body);
    txt仕入先情報->setObjectName(QStringLiteral("txt仕入先情報"));
    txt仕入先情報->setMultiLine(true);
    placeTwips(txt仕入先情報, 1080, 1000, 4800, 1000);
    lbl自社名 = makeLabel(body, QStringLiteral("lbl自社名"), QString(), 6060, 560, 5580, 420);
    lbl自社情報 = makeLabel(body, QStringLiteral("lbl自社情報"), QString(), 6060, 1040, 5580, 960);
    lbl自社情報->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Subject, and the buttons that work on the lines.
    Label16 = makeLabel(body, QStringLiteral("Label16"), QStringLiteral("件名"), 120, 2115, 900);
    txt件名 = new zemko::ui::TextBox(body);
    txt件名->setObjectName(QStringLiteral("txt件名"));
    placeTwips(txt件名, 1080, 2080, 4800, 360);
    cmd商品参照 =
        makeButton(body, QStringLiteral("cmd商品参照"), QStringLiteral("商品"), lookupTip);
    placeTwips(cmd商品参照, 6060, 2060, 900, 400);
    cmd商品リンク参照 = makeButton(body, QStringLiteral("cmd商品リンク参照"),
                                   QStringLiteral("商品リンク"), lookupTip);
    placeTwips(cmd商品リンク参照, 7020, 2060, 1260, 400);
    cmd小計 = makeButton(body, QStringLiteral("cmd小計"), QStringLiteral("小計"),
                         s(u"小計を計算し、明細行のフォーカスがある部分に小計行を挿入します。"));
    placeTwips(cmd小計, 8340, 2060, 900, 400);

    // The lines.
    Grid明細 = new zemko::ui::DataGrid(body);
    Grid明細->setObjectName(QStringLiteral("Grid明細"));
    setLineGridGeometry(120, 2520);
    const int gridBottom = 2520 + zemko::ui::pixelsToTwips(Grid明細->height());

    // Memo on the left, the totals on the right.
    const int totalsTop = gridBottom + 90;
    Label11 = makeLabel(body, QStringLiteral("Label11"), QStringLiteral("メモ"), 120,
                        totalsTop + 35, 900);
    txtメモ = new zemko::ui::TextBox(body);
    txtメモ->setObjectName(QStringLiteral("txtメモ"));
    txtメモ->setMultiLine(true);
    placeTwips(txtメモ, 1080, totalsTop, 4800, 1500);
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
    int top = totalsTop;
    for (const TotalRow& row : totals) {
        *row.label = makeLabel(body, s(row.labelName), s(row.caption), 7800, top + 35, 1200);
        const bool amount = row.box == &num発注金額;
        *row.box = makeAmountBox(body, s(row.boxName),
                                 amount ? s(u" ###,###,###,##0") : s(u"##,###,###,###"), !amount);
        placeTwips(*row.box, 9060, top, 2580, 360);
        top += 400;
    }

    // The button bar.
    imContainer3D3 = new zemko::ui::FramedPanel(page);
    imContainer3D3->setObjectName(QStringLiteral("imContainer3D3"));
    placeTwips(imContainer3D3, 60, 8460, 11760, 720);
    const QString closeTip = s(u"Qeb発注書を終了します。伝票の登録は忘れてませんか");
    struct BarButton {
        QPushButton** button;
        const char16_t* name;
        const char16_t* caption;
        const char16_t* tip;
    };
    const BarButton bar[] = {
        {&cmd閉じる, u"cmd閉じる", u"閉じる", nullptr},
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
        *b.button =
            makeButton(imContainer3D3, s(b.name), s(b.caption), b.tip ? s(b.tip) : closeTip);
        placeTwips(*b.button, left, 90, 1240, 540);
        left += 1300;
    }

    // The wait notice of a store or a load.
    CnEntryMsg = new zemko::ui::WaitPanel(this);
    CnEntryMsg->setObjectName(QStringLiteral("CnEntryMsg"));
    CnEntryMsg->label()->setObjectName(QStringLiteral("EntryMsg"));
    placeTwips(CnEntryMsg, 3600, 4200, 4800, 900);
    CnEntryMsg->hide();

    // The print panel, above the button bar at the print button.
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

void Zemko::buildHistoryPage(QWidget* page) {
    imContainer3D4 = new zemko::ui::FramedPanel(page);
    imContainer3D4->setObjectName(QStringLiteral("imContainer3D4"));
    placeTwips(imContainer3D4, 60, 60, 11760, 9120);
    QWidget* body = imContainer3D4;

    makeLabel(body, QStringLiteral("Label20"), QStringLiteral("発注先"), 120, 155, 800);
    cmb履歴仕入先名 = new zemko::ui::ComboBox(body);
    cmb履歴仕入先名->setObjectName(QStringLiteral("cmb履歴仕入先名"));
    placeTwips(cmb履歴仕入先名, 945, 120, 3900, 360);

    makeLabel(body, QStringLiteral("Label21"), QStringLiteral("期 　間"), 120, 575, 800);
    txt開始 = new zemko::ui::DateBox(body);
    txt開始->setObjectName(QStringLiteral("txt開始"));
    txt開始->setHolidays(QStringView(Holidays));
    placeTwips(txt開始, 945, 540, 2370, 360);
    Label28 = makeLabel(body, QStringLiteral("Label28"), QStringLiteral("～"), 3450, 575, 300);
    txt終了 = new zemko::ui::DateBox(body);
    txt終了->setObjectName(QStringLiteral("txt終了"));
    txt終了->setHolidays(QStringView(Holidays));
    placeTwips(txt終了, 3780, 540, 2370, 360);

    makeLabel(body, QStringLiteral("Label22"), QStringLiteral("品　名"), 120, 995, 800);
    cmb履歴品名 = new zemko::ui::ComboBox(body);
    cmb履歴品名->setObjectName(QStringLiteral("cmb履歴品名"));
    placeTwips(cmb履歴品名, 945, 960, 3900, 360);
    chk未納品 = new QCheckBox(QStringLiteral("未納品"), body);
    chk未納品->setObjectName(QStringLiteral("chk未納品"));
    placeTwips(chk未納品, 5040, 960, 1200, 360);

    const QString closeTip = s(u"Qeb発注書を終了します。伝票の登録は忘れてませんか");
    cmd読込 = makeButton(body, QStringLiteral("cmd読込"), QStringLiteral("読込"),
                         s(u"登録済み伝票を条件により表示します。"));
    placeTwips(cmd読込, 6540, 120, 1000, 480);
    cmd発注書 = makeButton(body, QStringLiteral("cmd発注書"), QStringLiteral("発注書"),
                           s(u"明細行に示された伝票を表示します。"));
    placeTwips(cmd発注書, 7580, 120, 1000, 480);
    cmd履歴削除 = makeButton(body, QStringLiteral("cmd履歴削除"), QStringLiteral("削除"),
                             s(u"チェックマークのある伝票を削除します。マークは複数可能です。"));
    placeTwips(cmd履歴削除, 8620, 120, 1000, 480);
    cmd履歴クリア =
        makeButton(body, QStringLiteral("cmd履歴クリア"), QStringLiteral("クリア"),
                   s(u"読込条件と明細行儀面を消去します。登録済みの伝票は削除されません。"));
    placeTwips(cmd履歴クリア, 9660, 120, 1000, 480);
    cmd履歴閉じる =
        makeButton(body, QStringLiteral("cmd履歴閉じる"), QStringLiteral("閉じる"), closeTip);
    placeTwips(cmd履歴閉じる, 10700, 120, 960, 480);
    cmdHint1 = makeButton(body, QStringLiteral("cmdHint1"), QString(),
                          s(u"仕入先検索　:  検索フォームを開きます"));
    cmdHint1->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    placeTwips(cmdHint1, 11160, 660, 480, 420);

    makeLabel(body, QStringLiteral("Label23"), QStringLiteral("件数"), 6540, 995, 700);
    num登録件数 = new zemko::ui::NumberBox(body);
    num登録件数->setObjectName(QStringLiteral("num登録件数"));
    num登録件数->setRange(0, 2147483647.0);
    num登録件数->setDisplayPattern(QStringLiteral("#,##0"));
    num登録件数->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    num登録件数->setReadOnly(true);
    placeTwips(num登録件数, 7260, 960, 1320, 360);

    Grid履歴リスト = new zemko::ui::DataGrid(body);
    Grid履歴リスト->setObjectName(QStringLiteral("Grid履歴リスト"));
    placeTwips(Grid履歴リスト, 120, 1440, 11520, 7560);

    CnRirekiMsg = new zemko::ui::WaitPanel(body);
    CnRirekiMsg->setObjectName(QStringLiteral("CnRirekiMsg"));
    CnRirekiMsg->label()->setObjectName(QStringLiteral("lblRirekiMsg"));
    placeTwips(CnRirekiMsg, 3480, 3600, 4800, 900);
    CnRirekiMsg->hide();
}

void Zemko::FormInit() {
    using zemko::ui::GridColumn;
    const zemko::shell::CompanySettingsRec& cs = zemko::shell::CompanySettings;
    zemko::db::Database& work = zemko::shell::WorkDB;

    // 1. Bindings: every list reads a table of the work database.
    Grid明細->setSource(work, QStringLiteral("w明細"));
    Grid履歴リスト->setSource(work, QStringLiteral("w履歴リスト"));
    DD商品参照->setSource(work, QStringLiteral("w商品参照"));
    DD単位参照->setSource(work, QStringLiteral("w単位参照"));
    DD備考参照->setSource(work, QStringLiteral("w備考参照"));

    // 2. Date formats by the date style.
    const bool wareki = cs.年号.kind() == zemko::Value::Kind::Text && cs.年号.toString() == u"和暦";
    const QString slipDate = wareki ? s(u"gggee年mm月dd日") : s(u"yyyy年mm月dd日");
    dt日付->setPattern(slipDate);
    dt日付->setEditPattern(slipDate);
    dt日付->setCalendarHeadingPattern(wareki ? s(u"gggee年mm月") : s(u"yyyy年mm月"));
    const QRect dateRect = dt日付->geometry();
    if (wareki)
        placeTwips(dt日付, 8580, zemko::ui::pixelsToTwips(dateRect.y()), 2235, 360);
    else
        placeTwips(dt日付, 8820, zemko::ui::pixelsToTwips(dateRect.y()), 1950, 360);
    const QString historyDate = wareki ? s(u"ggg ee年mm月dd日") : s(u"yyyy/mm/dd");
    const QString historyHeading = wareki ? s(u"ggg ee年 mm月") : s(u"yyyy年 mm月");
    for (zemko::ui::DateBox* box : {txt開始, txt終了}) {
        box->setPattern(historyDate);
        box->setEditPattern(historyDate);
        box->setCalendarHeadingPattern(historyHeading);
    }
    const int historyTop = zemko::ui::pixelsToTwips(txt開始->y());
    if (wareki) {
        placeTwips(txt開始, 945, historyTop, 2370, 360);
        placeTwips(txt終了, 3780, historyTop, 2370, 360);
        placeTwips(Label28, 3450, historyTop + 35, 300, 330);
    } else {
        placeTwips(txt開始, 945, historyTop, 1590, 360);
        placeTwips(txt終了, 3000, historyTop, 1590, 360);
        placeTwips(Label28, 2670, historyTop + 35, 300, 330);
    }

    // 3 and 4. The columns of the line grid, with the number formats by the 小数 setting.
    const QString quantityPattern = 数量Pattern(cs.小数);
    const QString pricePattern = 単価Pattern(cs.小数);
    auto column = [](const char16_t* field, const char16_t* caption, bool visible,
                     double widthTwips, Qt::Alignment alignment) {
        GridColumn c(s(field), s(caption));
        c.visible = visible;
        c.width = widthTwips > 0 ? twipsToPixels(qRound(widthTwips)) : 0;
        c.alignment = alignment;
        return c;
    };
    QList<GridColumn> lines = {
        column(u"行番号", u"行番号", false, 0, Qt::AlignLeft),
        column(u"品名", u"品　　　名", true, 4305.26, Qt::AlignLeft),
        column(u"数量", u"数　量", true, 1214.929, Qt::AlignRight),
        column(u"単位", u"単位", true, 720.0001, Qt::AlignHCenter),
        column(u"単価", u"単　価", true, 1140.095, Qt::AlignRight),
        column(u"金額", u"金額", true, 1260.284, Qt::AlignRight),
        column(u"備考", u"備　考", true, 1335.118, Qt::AlignLeft),
        column(u"済", u"済", true, 390, Qt::AlignHCenter),
        column(u"非課税", u"非課税", false, 0, Qt::AlignLeft),
        column(u"ふりがな", u"ふりがな", false, 0, Qt::AlignLeft),
        column(u"商品区分", u"商品区分", false, 0, Qt::AlignLeft),
        column(u"小計", u"小計", false, 0, Qt::AlignLeft),
    };
    lines[int(明細列::品名)].dropDown = DD商品参照;
    lines[int(明細列::単位)].dropDown = DD単位参照;
    lines[int(明細列::備考)].dropDown = DD備考参照;
    lines[int(明細列::数量)].pattern = quantityPattern;
    lines[int(明細列::単価)].pattern = pricePattern;
    lines[int(明細列::金額)].pattern = QStringLiteral("#,###");
    lines[int(明細列::済)].tickBox = true;
    Grid明細->setColumns(lines);

    GridColumn price(QStringLiteral("単価"), QStringLiteral("単価"));
    price.pattern = pricePattern;
    price.alignment = Qt::AlignRight;
    DD商品参照->setColumns({GridColumn(QStringLiteral("品名"), s(u"品　　　　名")),
                            GridColumn(QStringLiteral("単位"), QStringLiteral("単位")), price,
                            GridColumn(QStringLiteral("非課税"), QStringLiteral("非課税")),
                            GridColumn(QStringLiteral("ふりがな"), QStringLiteral("ふりがな"))});
    DD商品参照->setValueColumn(0);
    for (zemko::ui::GridDropDown* list : {DD単位参照, DD備考参照}) {
        list->setColumns({GridColumn(QStringLiteral("sname"), QStringLiteral("sname"))});
        list->setValueColumn(0);
    }

    // The history list. Every column is locked: the program toggles the tick on a double click,
    // and nothing else of the list is the user's to change.
    auto historyColumn = [](const char16_t* field, const char16_t* caption, bool visible) {
        GridColumn c(s(field), s(caption));
        c.visible = visible;
        c.locked = true;
        return c;
    };
    QList<GridColumn> history = {
        historyColumn(u"チェック", u"", true),
        historyColumn(u"伝票番号", u"伝票番号", false),
        historyColumn(u"表示伝票番号", u"伝票番号", true),
        historyColumn(u"日付", u"日付", false),
        historyColumn(u"表示日付", u"日　付", true),
        historyColumn(u"仕入先名", u"仕入先名", false),
        historyColumn(u"表示仕入先名", u"仕入先名", true),
        historyColumn(u"品名", u"品　　　名", true),
        historyColumn(u"済", u"済", true),
    };
    history[0].tickBox = true;
    history[0].width = twipsToPixels(390);
    history[2].alignment = Qt::AlignRight;
    history[2].width = twipsToPixels(1000);
    history[4].pattern = wareki ? s(u"gee/mm/dd") : s(u"yyyy/mm/dd");
    history[4].width = twipsToPixels(1300);
    history[6].width = twipsToPixels(3400);
    history[7].width = twipsToPixels(4400);
    history[8].tickBox = true;
    history[8].width = twipsToPixels(390);
    Grid履歴リスト->setColumns(history);
}

void Zemko::connectHandlers() {
    using zemko::ui::DataGrid;
    using zemko::ui::Grid;

    // Buttons of this screen.
    connect(cmdクリア, &QPushButton::clicked, this, [this] { Clear発注書(true); });
    connect(cmd閉じる, &QPushButton::clicked, this, &QWidget::close);
    connect(cmd履歴閉じる, &QPushButton::clicked, this, &QWidget::close);
    zemko::shell::ConnectHintButton(cmdHint, this);
    zemko::shell::ConnectHintButton(cmdHint1, this);
    const std::pair<QPushButton*, QString> masters[] = {
        {cmd仕入先マスタ, QStringLiteral("Frm仕入先情報")},
        {cmd商品, QStringLiteral("Frm商品情報")},
        {cmd単位, QStringLiteral("Frmコード")},
    };
    for (const auto& [button, screen] : masters) {
        button->setEnabled(zemko::ui::ScreenRegistry::canShow(screen));
        connect(button, &QPushButton::clicked, this,
                [screen] { zemko::ui::ScreenRegistry::show(screen); });
    }
    connectLookups();
    // Printing.
    printPanel->setValuesProvider([this] { return printValues(); });
    printPanel->setFocusAfterPrint(cmb仕入先名);
    printPanel->setFocusAfterCancel(Grid明細);
    connect(cmd印刷, &QPushButton::clicked, this, [this] {
        printPanel->open();
        printPanel->raise();
    });

    // Slips.
    connect(cmd登録, &QPushButton::clicked, this, &Zemko::cmd登録Click);
    connect(cmd削除, &QPushButton::clicked, this, &Zemko::Delete発注書);
    connect(cmd次伝票, &QPushButton::clicked, this, &Zemko::cmd次伝票Click);
    connect(cmd前伝票, &QPushButton::clicked, this, &Zemko::cmd前伝票Click);
    txtNo->lineEdit()->installEventFilter(this);
    connect(cmb仕入先名, &zemko::ui::ComboBox::keyDown, this, [this](zemko::ui::KeyDownArgs& key) {
        if (key.key != Qt::Key_Return && key.key != Qt::Key_Enter)
            return;
        key.discard = true;
        supplierEnter();
    });
    connect(qApp, &QApplication::focusChanged, this, &Zemko::onFocusChanged);

    // Lines.
    connect(cmd行削除, &QPushButton::clicked, this, &Zemko::LineDelete);
    connect(cmd小計, &QPushButton::clicked, this, &Zemko::Create小計);
    connect(Grid明細, &Grid::beforeCellAccept, this, &Zemko::gridBeforeCellAccept);
    connect(Grid明細, &Grid::cellAccepted, this, &Zemko::gridCellAccepted);
    connect(Grid明細, &Grid::beforeRowWrite, this, &Zemko::gridBeforeRowWrite);
    connect(Grid明細, &Grid::dropDownPicked, this, &Zemko::gridDropDownPicked);
    connect(Grid明細, &Grid::keyDown, this, &Zemko::gridKeyDown);
    connect(Grid明細, &Grid::currentCellChanged, this, &Zemko::gridCurrentCellChanged);
    connect(Grid明細, &Grid::focusLeft, this, &Zemko::gridFocusLeft);
    connect(Grid明細, &Grid::dataError, this, &Zemko::gridDataError);

    // History.
    connect(cmd読込, &QPushButton::clicked, this, &Zemko::Read発注履歴);
    connect(cmd履歴削除, &QPushButton::clicked, this, &Zemko::Delete履歴);
    connect(cmd履歴クリア, &QPushButton::clicked, this, &Zemko::cmd履歴クリアClick);
    connect(cmd発注書, &QPushButton::clicked, this, &Zemko::cmd発注書Click);
    connect(Grid履歴リスト, &Grid::doubleClicked, this, &Zemko::historyDoubleClicked);
}

bool Zemko::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (enter && watched == txtNo->lineEdit()) {
            // Enter leads on to the supplier; leaving the number may load a slip.
            cmb仕入先名->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Enter in the supplier box leads to 品名 of the grid's current line; the fill-in runs as the
// focus leaves the box.
void Zemko::supplierEnter() {
    Grid明細->setFocus(Qt::OtherFocusReason);
    Grid明細->setCurrentColumn(int(明細列::品名));
}

namespace {

// True when the widget is the container or lies inside it, also in a popup window of it.
bool within(const QWidget* widget, const QWidget* container) {
    for (; widget; widget = widget->parentWidget()) {
        if (widget == container)
            return true;
    }
    return false;
}

} // namespace

void Zemko::onFocusChanged(QWidget* old, QWidget* now) {
    if (now == nullptr)
        return; // the application lost the focus; nothing inside the screen moved
    if (within(old, txtNo) && !within(now, txtNo))
        txtNoLeft();
    if (within(old, cmb仕入先名) && !within(now, cmb仕入先名))
        supplierLeft();
}

} // namespace zemko::order

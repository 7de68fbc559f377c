// The controls of the product master and their places (twips, on a client area of 11175 x 7575).
#include "masters/product/screen/frm_product_info.h"
#include "masters/product/screen/product_detail_panel.h"

#include "platform/ui/combo_box.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/grid/grid_drop_down.h"
#include "platform/ui/number_box.h"
#include "platform/ui/text_box.h"
#include "platform/ui/text_fitting.h"
#include "platform/ui/twips.h"
#include "platform/ui/wait_panel.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace zemko::masters::product {

using namespace Qt::Literals::StringLiterals;
using zemko::ui::placeTwips;

namespace {

QLabel* caption(QWidget* parent, const QString& name, const QString& text, int left, int top,
                int width) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    placeTwips(l, left, top, width, 315);
    return l;
}

QPushButton* listButton(QWidget* parent, const char16_t* name, const char16_t* text,
                        const char16_t* tip, int index) {
    auto* b = new QPushButton(QString::fromUtf16(text), parent);
    b->setObjectName(QString::fromUtf16(name));
    if (tip)
        b->setToolTip(QString::fromUtf16(tip));
    placeTwips(b, 10140, 120 + index * 720, 915, 660);
    return b;
}

} // namespace

void Frm商品情報::buildLayout() {
    setObjectName(QString::fromUtf16(Name));
    setWindowTitle(u"商品情報"_s);
    setFixedSize(zemko::ui::twipsSize(11175, 7575));

    // The search strip.
    caption(this, u"Label品名"_s, u"品　名"_s, 120, 150, 780);
    txt品名 = new zemko::ui::TextBox(this);
    txt品名->setObjectName(u"txt品名"_s);
    placeTwips(txt品名, 900, 120, 2400, 375);
    caption(this, u"Labelかな"_s, u"か　な"_s, 120, 570, 780);
    txtかな = new zemko::ui::TextBox(this);
    txtかな->setObjectName(u"txtかな"_s);
    placeTwips(txtかな, 900, 540, 2400, 375);
    caption(this, u"Label商品区分"_s, u"商品区分"_s, 3480, 150, 900);
    cmb商品区分 = new zemko::ui::ComboBox(this);
    cmb商品区分->setObjectName(u"cmb商品区分"_s);
    placeTwips(cmb商品区分, 4380, 120, 2100, 360);
    caption(this, u"Label表示順"_s, u"表 示 順"_s, 3480, 570, 900);
    cmb表示順 = new zemko::ui::ComboBox(this);
    cmb表示順->setObjectName(u"cmb表示順"_s);
    placeTwips(cmb表示順, 4380, 540, 2100, 360);
    caption(this, u"Label登録数"_s, u"登録数"_s, 6660, 570, 720);
    // The count shows whole however many products there are.
    Lbl商品数 = new zemko::ui::FittingLabel(this);
    Lbl商品数->setObjectName(u"Lbl商品数"_s);
    placeTwips(Lbl商品数, 7380, 570, 1500, 315);

    // The list and its drop-downs.
    Grid商品マスタ = new zemko::ui::DataGrid(this);
    Grid商品マスタ->setObjectName(u"Grid商品マスタ"_s);
    placeTwips(Grid商品マスタ, 120, 1020, 9855, 6435);
    DD単位参照 = new zemko::ui::GridDropDown(this);
    DD単位参照->setObjectName(u"DD単位参照"_s);
    DD商品区分 = new zemko::ui::GridDropDown(this);
    DD商品区分->setObjectName(u"DD商品区分"_s);

    // The buttons, top to bottom.
    cmd閉じる = listButton(this, u"cmd閉じる", u"閉じる", u"商品情報画面を閉じます。", 0);
    cmd読込 = listButton(this, u"cmd読込", u"読込",
                         u"商品情報を明細に読込みます。品名や「かな」の一部でも絞り込めます。", 1);
    cmd登録 = listButton(this, u"cmd登録", u"登録", u"商品情報を登録します。", 2);
    cmd削除 = listButton(this, u"cmd削除", u"削除",
                         u"チェックマークのある行の商品データを削除します。", 3);
    cmdクリア = listButton(this, u"cmdクリア", u"クリア",
                           u"商品情報画面を消去します。登録済みデータは削除されません。", 4);
    cmd詳細 = listButton(this, u"cmd詳細", u"詳細", u"商品詳細を表示する", 5);
    cmd新規 = listButton(this, u"cmd新規", u"新規", u"新規商品の追加", 6);
    cmd印刷 = listButton(this, u"cmd印刷", u"印刷", u"商品情報の一覧を印刷します。", 7);
    cmdHint = new QPushButton(this);
    cmdHint->setObjectName(u"cmdHint"_s);
    cmdHint->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    cmdHint->setToolTip(u"ヒントを表示します。"_s);
    placeTwips(cmdHint, 10260, 6840, 675, 585);

    // The busy notice and the detail panel lie over the middle of the list.
    CnSyohinMsg = new zemko::ui::WaitPanel(this);
    CnSyohinMsg->setObjectName(u"CnSyohinMsg"_s);
    CnSyohinMsg->label()->setObjectName(u"LblSyohinMsg"_s);
    placeTwips(CnSyohinMsg, 3420, 3600, 3180, 525);
    CnSyohinMsg->hide();
    panel = new Cn商品詳細(this);
    placeTwips(panel, 1440, 2040, 7095, 3555);
    panel->hide();

    QWidget* order[] = {txt品名,
                        txtかな,
                        cmb商品区分,
                        Grid商品マスタ,
                        cmd閉じる,
                        cmd読込,
                        cmd登録,
                        cmd削除,
                        cmdクリア,
                        cmd詳細,
                        cmd新規,
                        cmd印刷,
                        panel->txt品名詳細,
                        panel->cmb単位,
                        panel->num単価,
                        panel->txtふりがな詳細,
                        panel->cmb商品区分詳細,
                        panel->Chk非課税,
                        panel->cmd閉じる詳細,
                        panel->cmd登録詳細,
                        panel->cmd削除詳細,
                        panel->cmdクリア詳細,
                        cmdHint,
                        cmb表示順};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}

} // namespace zemko::masters::product

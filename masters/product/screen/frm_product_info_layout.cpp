// The controls of the product master and their places (twips, on a client area of 11175 x 7575).
#include "masters/product/logic/product_list_rules.h"
#include "masters/product/screen/frm_product_info.h"
#include "masters/product/screen/product_detail_panel.h"

#include "platform/ui/combo_box.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/grid/grid_drop_down.h"
#include "platform/ui/number_box.h"
#include "platform/ui/text_box.h"
#include "platform/ui/text_fitting.h"
#include "platform/ui/twips.h"
#include "platform/ui/typed_text_validator.h"
#include "platform/ui/wait_panel.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace zemko::masters::product {

using namespace Qt::Literals::StringLiterals;
using zemko::ui::placeTwips;

namespace {

using zemko::ui::ControlKind;

// The search strip.
const zemko::ui::FormRow searchRows[] = {
    {ControlKind::Label, u"Label品名", u"品　名", {120, 150, 780, 315}},
    {ControlKind::TextBox, u"txt品名", nullptr, {900, 120, 2400, 375}},
    {ControlKind::Label, u"Labelかな", u"か　な", {120, 570, 780, 315}},
    {ControlKind::TextBox, u"txtかな", nullptr, {900, 540, 2400, 375}},
    {ControlKind::Label, u"Label商品区分", u"商品区分", {3480, 150, 900, 315}},
    {ControlKind::ComboBox, u"cmb商品区分", nullptr, {4380, 120, 2100, 360}},
    {ControlKind::Label, u"Label表示順", u"表 示 順", {3480, 570, 900, 315}},
    {ControlKind::ComboBox, u"cmb表示順", nullptr, {4380, 540, 2100, 360}},
    {ControlKind::Label, u"Label登録数", u"登録数", {6660, 570, 720, 315}},
};

// The buttons, top to bottom, and the hint button at the foot.
const zemko::ui::FormRow buttonRows[] = {
    {ControlKind::PushButton,
     u"cmd閉じる",
     u"閉じる",
     {10140, 120, 915, 660},
     u"商品情報画面を閉じます。"},
    {ControlKind::PushButton,
     u"cmd読込",
     u"読込",
     {10140, 840, 915, 660},
     u"商品情報を明細に読込みます。品名や「かな」の一部でも絞り込めます。"},
    {ControlKind::PushButton,
     u"cmd登録",
     u"登録",
     {10140, 1560, 915, 660},
     u"商品情報を登録します。"},
    {ControlKind::PushButton,
     u"cmd削除",
     u"削除",
     {10140, 2280, 915, 660},
     u"チェックマークのある行の商品データを削除します。"},
    {ControlKind::PushButton,
     u"cmdクリア",
     u"クリア",
     {10140, 3000, 915, 660},
     u"商品情報画面を消去します。登録済みデータは削除されません。"},
    {ControlKind::PushButton, u"cmd詳細", u"詳細", {10140, 3720, 915, 660}, u"商品詳細を表示する"},
    {ControlKind::PushButton, u"cmd新規", u"新規", {10140, 4440, 915, 660}, u"新規商品の追加"},
    {ControlKind::PushButton,
     u"cmd印刷",
     u"印刷",
     {10140, 5160, 915, 660},
     u"商品情報の一覧を印刷します。"},
    {ControlKind::PushButton,
     u"cmdHint",
     nullptr,
     {10260, 6840, 675, 585},
     u"ヒントを表示します。",
     QStyle::SP_DialogHelpButton},
};

} // namespace

// Sets the screen's name, title and size, then builds the search strip, the count, the list, the
// buttons, the busy panel and the detail panel in that order, and finally chains the tab order
// through all of them, the panel's own boxes included.
void Frm商品情報::buildLayout() {
    setObjectName(QString::fromUtf16(Name));
    setWindowTitle(u"商品情報"_s);
    // The size is fixed because every control below is placed at absolute twip coordinates, so
    // nothing would reflow on a resize.
    setFixedSize(zemko::ui::twipsSize(11175, 7575));

    // The search strip.
    const zemko::ui::FormControls search = zemko::ui::buildForm(this, searchRows);
    // get finds each control by the objectName written in searchRows, so these names must match
    // that table exactly.
    txt品名 = search.get<zemko::ui::TextBox>(u"txt品名");
    txtかな = search.get<zemko::ui::TextBox>(u"txtかな");
    cmb商品区分 = search.get<zemko::ui::ComboBox>(u"cmb商品区分");
    cmb表示順 = search.get<zemko::ui::ComboBox>(u"cmb表示順");
    // A search text takes no more than the field it is looked for in.
    txt品名->setMaxBytes(TextMaxBytes(col品名));
    txtかな->setMaxBytes(TextMaxBytes(colふりがな));
    // The category combo gets its limit on its line edit through setByteLimit, with the width of
    // col商品区分.
    zemko::ui::setByteLimit(cmb商品区分->lineEdit(), TextMaxBytes(col商品区分));
    // The count shows whole however many products there are.
    Lbl商品数 = new zemko::ui::FittingLabel(this);
    Lbl商品数->setObjectName(u"Lbl商品数"_s);
    // The count starts at 7380, where the label 登録数 (6660 plus its width 720) ends.
    placeTwips(Lbl商品数, 7380, 570, 1500, 315);

    // The list and its drop-downs.
    Grid商品マスタ = new zemko::ui::DataGrid(this);
    Grid商品マスタ->setObjectName(u"Grid商品マスタ"_s);
    // The list spans 120 to 9975 twips across (120 + 9855), which leaves room for the button
    // column at 10140.
    placeTwips(Grid商品マスタ, 120, 1020, 9855, 6435);
    // The two drop-downs are parented to the screen but are given no place here.
    DD単位参照 = new zemko::ui::GridDropDown(this);
    DD単位参照->setObjectName(u"DD単位参照"_s);
    DD商品区分 = new zemko::ui::GridDropDown(this);
    DD商品区分->setObjectName(u"DD商品区分"_s);

    // The buttons, top to bottom.
    const zemko::ui::FormControls buttons = zemko::ui::buildForm(this, buttonRows);
    cmd閉じる = buttons.get<QPushButton>(u"cmd閉じる");
    cmd読込 = buttons.get<QPushButton>(u"cmd読込");
    cmd登録 = buttons.get<QPushButton>(u"cmd登録");
    cmd削除 = buttons.get<QPushButton>(u"cmd削除");
    cmdクリア = buttons.get<QPushButton>(u"cmdクリア");
    cmd詳細 = buttons.get<QPushButton>(u"cmd詳細");
    cmd新規 = buttons.get<QPushButton>(u"cmd新規");
    cmd印刷 = buttons.get<QPushButton>(u"cmd印刷");
    cmdHint = buttons.get<QPushButton>(u"cmdHint");

    // The busy notice and the detail panel lie over the middle of the list.
    CnSyohinMsg = new zemko::ui::WaitPanel(this);
    CnSyohinMsg->setObjectName(u"CnSyohinMsg"_s);
    CnSyohinMsg->label()->setObjectName(u"LblSyohinMsg"_s);
    // The notice is 3420 to 6600 across, centred near 5010, close to the list's own centre of
    // about 5048.
    placeTwips(CnSyohinMsg, 3420, 3600, 3180, 525);
    CnSyohinMsg->hide();
    panel = new Cn商品詳細(this);
    // The panel spans 1440 to 8535 across and 2040 to 5595 down, inside the list's area, and stays
    // hidden at start.
    placeTwips(panel, 1440, 2040, 7095, 3555);
    panel->hide();

    // The panel's fields are read here, so the panel must already be constructed above. The order
    // runs through the search boxes, the list, the buttons and the panel, then the hint, and ends
    // on cmb表示順, so 表示順 is reached last and not after 商品区分.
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
    // Each step links one control to the next; i + 1 < size keeps order[i + 1] in bounds, so the
    // 24 entries give 23 links.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}

} // namespace zemko::masters::product

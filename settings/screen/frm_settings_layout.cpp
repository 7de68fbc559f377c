// The settings screen's controls: the settings tab and the screen and print tab.

#include "settings/screen/frm_settings.h"

#include "platform/ui/colour_swatch.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/framed_panel.h"
#include "platform/ui/number_box.h"
#include "platform/ui/text_box.h"
#include "platform/ui/twips.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace zemko::settings {

using namespace Qt::Literals::StringLiterals;
using zemko::ui::ComboBox;
using zemko::ui::placeTwips;
using zemko::ui::TextBox;

namespace {

using zemko::ui::ControlKind;

// Each row gives kind, control name, caption and a rectangle as left, top, width, height on the
// same scale as the placeTwips calls below; label rows carry no name and so cannot be fetched with
// get. These rows are built inside the imContainer3D2 panel, so their positions count from the
// panel, not from the page.
const zemko::ui::FormRow companyRows[] = {
    {ControlKind::Label, nullptr, u"自社名", {120, 150, 1080, 270}},
    {ControlKind::TextBox, u"txt自社名", nullptr, {1200, 120, 6690, 330}},
    {ControlKind::Label, nullptr, u"自社情報", {120, 570, 1080, 270}},
    {ControlKind::TextBox, u"txt自社情報", nullptr, {1200, 540, 6690, 1800}},
};

// Built straight on the page. Each label sits 30 below its box's top so that the centres match:
// for 年号, 2790 + 270/2 and 2760 + 330/2 are both 2925.
const zemko::ui::FormRow settingsRows[] = {
    {ControlKind::Label, nullptr, u"年号", {240, 2790, 600, 270}},
    {ControlKind::ComboBox, u"cmb年号", nullptr, {840, 2760, 1200, 330}},
    {ControlKind::Label, nullptr, u"税区分", {2280, 2790, 840, 270}},
    {ControlKind::ComboBox, u"cmb税区分", nullptr, {3120, 2760, 1200, 330}},
    {ControlKind::Label, nullptr, u"税端数", {4560, 2790, 840, 270}},
    {ControlKind::ComboBox, u"cmb税端数", nullptr, {5400, 2760, 1440, 330}},
    {ControlKind::Label, nullptr, u"小数点以下", {240, 3270, 1320, 270}},
    {ControlKind::ComboBox, u"cmb小数", nullptr, {1560, 3240, 1560, 330}},
    {ControlKind::Label, nullptr, u"数量 x 単価の端数", {3360, 3270, 2040, 270}},
    {ControlKind::ComboBox, u"cmb行端数", nullptr, {5400, 3240, 1440, 330}},
    {ControlKind::Label, nullptr, u"発注先情報表示順", {240, 3750, 2040, 270}},
    {ControlKind::ComboBox, u"cmb仕入先情報表示順", nullptr, {2280, 3720, 1560, 330}},
    {ControlKind::Label, nullptr, u"商品表示順", {240, 4230, 2040, 270}},
    {ControlKind::ComboBox, u"cmb商品表示順", nullptr, {2280, 4200, 1560, 330}},
};

// Shown and stored only: the labels and the drop-down are disabled, the path is read-only.
const zemko::ui::FormRow supplierLinkRows[] = {
    {ControlKind::Label, nullptr, u"発注先リンクアプリ名", {240, 4830, 2040, 270}},
    {ControlKind::ComboBox, u"cmb仕入先リンクアプリ", nullptr, {2280, 4800, 3240, 330}},
    {ControlKind::Label, nullptr, u"データのパス", {480, 5250, 1800, 270}},
    {ControlKind::TextBox, u"txt仕入先リンクパス", nullptr, {2280, 5220, 5520, 330}},
};

// cmdHint is placed at the page's top right, yet it is built with this block, so it is fetched
// from productLink; the fifth field is the tooltip and the sixth the standard icon.
const zemko::ui::FormRow productLinkRows[] = {
    {ControlKind::Label, nullptr, u"商品リンクアプリ名", {240, 5790, 2040, 270}},
    {ControlKind::ComboBox, u"cmb商品リンクアプリ", nullptr, {2280, 5760, 3240, 330}},
    {ControlKind::Label, nullptr, u"データのパス", {480, 6210, 1800, 270}},
    {ControlKind::TextBox, u"txt商品リンクパス", nullptr, {2280, 6180, 5520, 330}},
    {ControlKind::PushButton,
     u"cmd商品リンクパス",
     nullptr,
     {7860, 6165, 420, 360},
     u"データパスを参照します",
     QStyle::SP_DirOpenIcon},
    {ControlKind::PushButton,
     u"cmdHint",
     nullptr,
     {8340, 120, 540, 540},
     nullptr,
     QStyle::SP_DialogHelpButton},
};

// Stacked 870 apart (60, 930, 1800, 2670) with height 840, leaving a gap of 30; the last ends at
// 3510, inside the 3600-high panel. This block is never added to m_controls, so a settings table
// cannot name these buttons.
const zemko::ui::FormRow settingsButtonRows[] = {
    {ControlKind::PushButton, u"cmd設定閉じる", u"閉じる", {60, 60, 1020, 840}},
    {ControlKind::PushButton, u"cmd設定登録", u"登録", {60, 930, 1020, 840}},
    {ControlKind::PushButton, u"cmd設定削除", u"削除", {60, 1800, 1020, 840}},
    {ControlKind::PushButton,
     u"cmd設定クリア",
     u"クリア",
     {60, 2670, 1020, 840},
     u"設定画面の情報を消去します。登録済みデータは消去されません。"},
};

// Also kept out of m_controls. The buttons sit on the page at left 9000, below the button panel,
// which ends at 120 + 3600 = 3720.
const zemko::ui::FormRow dataButtonRows[] = {
    {ControlKind::PushButton,
     u"cmd初期化",
     u"初期化",
     {9000, 4200, 1020, 840},
     u"登録済みのすべてのデータを消去し初期状態に戻します。使用には十分注意して下さい。"},
    {ControlKind::PushButton,
     u"cmdデータ変換",
     u"変換",
     {9000, 5160, 1020, 840},
     u"Ver 2.00 より前の旧形式のQeb発注書データを変換します。"},
};

// Shared tooltip of the three column headings of the block settings.
const char16_t PrintTip[] = u"印刷でのフォントは伝票設定で行ってください";

// The first row must stay the heading: buildScreenTab makes whatever inOrder() gives first bold.
// The column headings line up with what they head: サイズ at 1440 over the size box, フォント at 2520,
// and 文字色 at 5880 over the swatch made outside the table.
const zemko::ui::FormRow blockHeadRows[] = {
    {ControlKind::Label, nullptr, u"発注書画面設定", {120, 120, 3000, 270}},
    {ControlKind::Label, nullptr, u"サイズ", {1440, 600, 900, 270}, PrintTip},
    {ControlKind::Label, nullptr, u"フォント", {2520, 600, 1200, 270}, PrintTip},
    {ControlKind::Label, nullptr, u"文字色", {5880, 600, 900, 270}, PrintTip},
    {ControlKind::Label, nullptr, u"自社名", {120, 1020, 1200, 270}},
    {ControlKind::TextBox, u"txt自社名サイズ", nullptr, {1440, 990, 900, 330}},
    {ControlKind::TextBox, u"txt自社名フォント", nullptr, {2520, 990, 3120, 330}},
};

// The same columns as the company-name row, 480 lower (1470 against 990).
const zemko::ui::FormRow blockInfoRows[] = {
    {ControlKind::Label, nullptr, u"自社情報", {120, 1500, 1200, 270}},
    {ControlKind::TextBox, u"txt自社情報サイズ", nullptr, {1440, 1470, 900, 330}},
    {ControlKind::TextBox, u"txt自社情報フォント", nullptr, {2520, 1470, 3120, 330}},
};

// Four paper buttons in screen order: A4, A4 Type B and A4 Type C side by side at top 840, and B5
// below them at 1800.
const zemko::ui::FormRow paperRows[] = {
    {ControlKind::Label, nullptr, u"印刷用紙", {240, 270, 1080, 270}},
    {ControlKind::ComboBox, u"cmb印刷用紙", nullptr, {1320, 240, 2640, 330}},
    {ControlKind::PushButton, u"CSCmdBtn3", u"A4", {1320, 840, 1680, 480}},
    {ControlKind::PushButton, u"CSCmdBtn1", u"A4 Type B", {3120, 840, 1680, 480}},
    {ControlKind::PushButton, u"CSCmdBtn2", u"A4 Type C", {4920, 840, 1680, 480}},
    {ControlKind::PushButton, u"CSCmdBtn4", u"B5", {1320, 1800, 1680, 480}},
};

// A one-row form on the page, outside the panel and outside m_controls.
const zemko::ui::FormRow screenHintRow[] = {
    {ControlKind::PushButton,
     u"cmdHint1",
     nullptr,
     {9480, 120, 540, 540},
     nullptr,
     QStyle::SP_DialogHelpButton},
};

// What the labels and buttons of the screen share.
zemko::ui::FormLook screenLook() {
    // Captions are shown as plain text, so no markup in them is interpreted.
    zemko::ui::FormLook look;
    look.textFormat = Qt::PlainText;
    // Keeps a focused push button from becoming the default button that Enter presses.
    look.autoDefault = false;
    return look;
}

} // namespace

// Every block is built, added to m_controls where sizes and choice lists must find it by name, and
// its controls are copied into the pointer fields. This must run before connectKeyRules and the
// other methods that dereference those fields.
void FrmSettings::buildSettingsTab(QWidget* page) {
    auto* company = new zemko::ui::FramedPanel(page, u"imContainer3D2"_s, 120, 120, 8040, 2460);
    const zemko::ui::FormControls companyControls =
        zemko::ui::buildForm(company, companyRows, screenLook());
    m_controls.add(companyControls);
    txt自社名 = companyControls.get<TextBox>(u"txt自社名");
    txt自社情報 = companyControls.get<TextBox>(u"txt自社情報");
    // Company details take several lines, matching the 1800-high box in companyRows.
    txt自社情報->setMultiLine(true);

    const zemko::ui::FormControls settings = zemko::ui::buildForm(page, settingsRows, screenLook());
    m_controls.add(settings);
    cmb年号 = settings.get<ComboBox>(u"cmb年号");
    cmb税区分 = settings.get<ComboBox>(u"cmb税区分");
    cmb税端数 = settings.get<ComboBox>(u"cmb税端数");
    cmb小数 = settings.get<ComboBox>(u"cmb小数");
    cmb行端数 = settings.get<ComboBox>(u"cmb行端数");
    cmb仕入先情報表示順 = settings.get<ComboBox>(u"cmb仕入先情報表示順");
    cmb商品表示順 = settings.get<ComboBox>(u"cmb商品表示順");

    const zemko::ui::FormControls supplierLink =
        zemko::ui::buildForm(page, supplierLinkRows, screenLook());
    m_controls.add(supplierLink);
    cmb仕入先リンクアプリ = supplierLink.get<ComboBox>(u"cmb仕入先リンクアプリ");
    txt仕入先リンクパス = supplierLink.get<TextBox>(u"txt仕入先リンクパス");
    // Every supplier-link control but the path box is disabled. The path box is made read-only
    // instead, so its text can still be selected, but not changed.
    for (QWidget* w : supplierLink.inOrder()) {
        if (w != txt仕入先リンクパス)
            w->setEnabled(false);
    }
    txt仕入先リンクパス->setReadOnly(true);

    const zemko::ui::FormControls productLink =
        zemko::ui::buildForm(page, productLinkRows, screenLook());
    m_controls.add(productLink);
    cmb商品リンクアプリ = productLink.get<ComboBox>(u"cmb商品リンクアプリ");
    txt商品リンクパス = productLink.get<TextBox>(u"txt商品リンクパス");
    // Without a context menu, the path cannot be pasted or cut by mouse. Typing is blocked in
    // eventFilter, so only the link rule and the browse button set it.
    txt商品リンクパス->setContextMenuPolicy(Qt::NoContextMenu);
    cmd商品リンクパス = productLink.get<QPushButton>(u"cmd商品リンクパス");
    cmdHint = productLink.get<QPushButton>(u"cmdHint");

    // The register, delete, clear and close buttons sit in their own panel at the page's right.
    auto* buttons = new zemko::ui::FramedPanel(page, u"imContainer3D3"_s, 8940, 120, 1140, 3600);
    const zemko::ui::FormControls settingsButtons =
        zemko::ui::buildForm(buttons, settingsButtonRows, screenLook());
    cmd設定閉じる = settingsButtons.get<QPushButton>(u"cmd設定閉じる");
    cmd設定登録 = settingsButtons.get<QPushButton>(u"cmd設定登録");
    cmd設定削除 = settingsButtons.get<QPushButton>(u"cmd設定削除");
    cmd設定クリア = settingsButtons.get<QPushButton>(u"cmd設定クリア");
    const zemko::ui::FormControls dataButtons =
        zemko::ui::buildForm(page, dataButtonRows, screenLook());
    cmd初期化 = dataButtons.get<QPushButton>(u"cmd初期化");
    cmdデータ変換 = dataButtons.get<QPushButton>(u"cmdデータ変換");

    // The tab order follows the Enter chain in comboKeyDown, except that Tab also stops at the
    // read-only supplier path between cmb商品表示順 and cmb商品リンクアプリ. The disabled supplier-link
    // drop-down takes no focus, while Enter jumps straight past the path.
    QWidget::setTabOrder(txt自社名, txt自社情報);
    QWidget::setTabOrder(txt自社情報, cmb年号);
    QWidget::setTabOrder(cmb年号, cmb税区分);
    QWidget::setTabOrder(cmb税区分, cmb税端数);
    QWidget::setTabOrder(cmb税端数, cmb小数);
    QWidget::setTabOrder(cmb小数, cmb行端数);
    QWidget::setTabOrder(cmb行端数, cmb仕入先情報表示順);
    QWidget::setTabOrder(cmb仕入先情報表示順, cmb商品表示順);
    QWidget::setTabOrder(cmb商品表示順, txt仕入先リンクパス);
    QWidget::setTabOrder(txt仕入先リンクパス, cmb商品リンクアプリ);
    QWidget::setTabOrder(cmb商品リンクアプリ, txt商品リンクパス);
    QWidget::setTabOrder(txt商品リンクパス, cmd商品リンクパス);
}

// The block font boxes and the paper block are built on the screen tab. The two colour swatches
// and their hidden number boxes are made by hand, because the row tables have no such kind.
void FrmSettings::buildScreenTab(QWidget* page) {
    auto* blocks = new zemko::ui::FramedPanel(page, u"imContainer3D4"_s, 120, 120, 8040, 2040);
    const zemko::ui::FormControls head = zemko::ui::buildForm(blocks, blockHeadRows, screenLook());
    // The first row of blockHeadRows, the heading 発注書画面設定, gets the bold font.
    QWidget* heading = head.inOrder().front();
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    m_controls.add(head);
    txt自社名サイズ = head.get<TextBox>(u"txt自社名サイズ");
    txt自社名フォント = head.get<TextBox>(u"txt自社名フォント");
    // Swatch at 5880 under the 文字色 heading; its number box at 6900 holds the colour that
    // pickColour reads and setColour writes.
    Pic自社名文字色 = makeSwatch(blocks, u"Pic自社名文字色"_s, 5880, 990);
    num自社名文字色 = makeColourNumber(blocks, u"num自社名文字色"_s, 6900, 990);

    const zemko::ui::FormControls info = zemko::ui::buildForm(blocks, blockInfoRows, screenLook());
    m_controls.add(info);
    txt自社情報サイズ = info.get<TextBox>(u"txt自社情報サイズ");
    txt自社情報フォント = info.get<TextBox>(u"txt自社情報フォント");
    Pic自社情報文字色 = makeSwatch(blocks, u"Pic自社情報文字色"_s, 5880, 1470);
    num自社情報文字色 = makeColourNumber(blocks, u"num自社情報文字色"_s, 6900, 1470);

    // Top 2400 keeps the paper panel below the block panel, which ends at 120 + 2040 = 2160.
    auto* paper = new zemko::ui::FramedPanel(page, u"imContainer3D5"_s, 120, 2400, 8040, 2520);
    const zemko::ui::FormControls papers = zemko::ui::buildForm(paper, paperRows, screenLook());
    m_controls.add(papers);
    cmb印刷用紙 = papers.get<ComboBox>(u"cmb印刷用紙");
    CSCmdBtn3 = papers.get<QPushButton>(u"CSCmdBtn3");
    CSCmdBtn1 = papers.get<QPushButton>(u"CSCmdBtn1");
    CSCmdBtn2 = papers.get<QPushButton>(u"CSCmdBtn2");
    CSCmdBtn4 = papers.get<QPushButton>(u"CSCmdBtn4");

    // Built from its own one-row form, kept only through this field.
    cmdHint1 =
        zemko::ui::buildForm(page, screenHintRow, screenLook()).get<QPushButton>(u"cmdHint1");
}

// Activating the swatch opens the colour picker. pickColour chooses the number box by comparing
// the swatch with Pic自社名文字色, so any other swatch is paired with the company-details number.
zemko::ui::ColourSwatch* FrmSettings::makeSwatch(QWidget* parent, const QString& name, int left,
                                                 int top) {
    auto* swatch = new zemko::ui::ColourSwatch(parent);
    swatch->setObjectName(name);
    swatch->setToolTip(u"ここをダブルクリックして色を指定"_s);
    connect(swatch, &zemko::ui::ColourSwatch::activated, this,
            [this, swatch] { pickColour(swatch); });
    placeTwips(swatch, left, top, 900, 330);
    return swatch;
}

// Hidden store of a swatch's colour as a whole number. The top of the range, 16777215, is the
// largest numberFromColor gives: 255 + 256 × 255 + 65536 × 255.
zemko::ui::NumberBox* FrmSettings::makeColourNumber(QWidget* parent, const QString& name, int left,
                                                    int top) {
    auto* number = new zemko::ui::NumberBox(parent);
    number->setObjectName(name);
    number->setValueType(zemko::ui::NumberBox::ValueType::Double);
    number->setRange(0, 16777215);
    number->setDecimals(0);
    placeTwips(number, left, top, 900, 330);
    number->hide();
    return number;
}

} // namespace zemko::settings

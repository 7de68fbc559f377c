#include "settings/screen/frm_settings.h"

#include "platform/ui/colour_swatch.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/framed_panel.h"
#include "platform/ui/message_presenter.h"
#include "platform/ui/number_box.h"
#include "platform/ui/screen_registry.h"
#include "platform/ui/text_box.h"
#include "platform/ui/twips.h"
#include "settings/logic/data_reset.h"
#include "settings/screen/picker_dialogs.h"
#include "shell/company_settings.h"
#include "shell/hint.h"
#include "shell/shared_module.h"
#include "shell/show_msg.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>

namespace zemko::settings {

using namespace Qt::Literals::StringLiterals;
using zemko::Value;
using zemko::ui::ComboBox;
using zemko::ui::placeTwips;
using zemko::ui::TextBox;

namespace {

const QString UiFont = u"ＭＳ Ｐゴシック"_s;

void showCatalogue(const CatalogueMessage& m) {
    zemko::shell::ShowMsg(m.group, m.kind, m.text);
}

} // namespace

FrmSettings::FrmSettings(QWidget* parent) : QWidget(parent) {
    setObjectName(QString::fromUtf16(Name));
    setWindowTitle(QString::fromUtf16(Caption));
    resize(zemko::ui::twipsSize(10215, 8235));
    setFont(QFont(UiFont, 9));

    imContainer3D1 = new zemko::ui::FramedPanel(this);
    imContainer3D1->setObjectName(u"imContainer3D1"_s);
    placeTwips(imContainer3D1, 0, 0, 10215, 8235);
    SSTab1 = new QTabWidget(imContainer3D1);
    SSTab1->setObjectName(u"SSTab1"_s);
    placeTwips(SSTab1, 0, 0, 10215, 8235);
    auto* settingsPage = new QWidget;
    settingsPage->setObjectName(u"Tab設定"_s);
    auto* screenPage = new QWidget;
    screenPage->setObjectName(u"Tab画面印刷設定"_s);
    SSTab1->addTab(settingsPage, u"設　定"_s);
    SSTab1->addTab(screenPage, u"画面・印刷設定"_s);
    buildSettingsTab(settingsPage);
    buildScreenTab(screenPage);
    SSTab1->setCurrentIndex(0);

    for (const TextBoxSize& limit : TextBoxSizes())
        findChild<TextBox*>(limit.control)->setMaxBytes(limit.size);
    connectKeyRules();
    connect(cmd設定登録, &QPushButton::clicked, this, &FrmSettings::cmd設定登録Click);
    connect(cmd設定クリア, &QPushButton::clicked, this, &FrmSettings::Clear設定);
    connect(cmd設定閉じる, &QPushButton::clicked, this, &QWidget::close);
    connect(cmd初期化, &QPushButton::clicked, this, &FrmSettings::Data初期化);
    // 削除 has no action.
    connect(cmd商品リンクパス, &QPushButton::clicked, this, &FrmSettings::browseProductLink);
    connect(txt自社名サイズ, &TextBox::doubleClicked, this, [this] { pickFont(true); });
    connect(txt自社名フォント, &TextBox::doubleClicked, this, [this] { pickFont(true); });
    connect(txt自社情報サイズ, &TextBox::doubleClicked, this, [this] { pickFont(false); });
    connect(txt自社情報フォント, &TextBox::doubleClicked, this, [this] { pickFont(false); });
    connectOpener(CSCmdBtn3, u"SetPrnHA4"_s);
    connectOpener(CSCmdBtn1, u"SetPrnHA4B"_s);
    connectOpener(CSCmdBtn2, u"SetPrnHA4C"_s);
    connectOpener(CSCmdBtn4, u"SetPrnHB5"_s);
    connectOpener(cmdデータ変換, QString::fromUtf16(ConversionScreen));
    zemko::shell::ConnectHintButton(cmdHint, this);
    zemko::shell::ConnectHintButton(cmdHint1, this);

    // Loading.
    Clear設定();
    Read設定();
}

void FrmSettings::buildSettingsTab(QWidget* page) {
    auto* company = new zemko::ui::FramedPanel(page);
    company->setObjectName(u"imContainer3D2"_s);
    placeTwips(company, 120, 120, 8040, 2460);
    makeLabel(company, u"自社名"_s, 120, 150, 1080);
    txt自社名 = makeText(company, u"txt自社名"_s, 1200, 120, 6690);
    makeLabel(company, u"自社情報"_s, 120, 570, 1080);
    txt自社情報 = makeText(company, u"txt自社情報"_s, 1200, 540, 6690, 1800);
    txt自社情報->setMultiLine(true);

    makeLabel(page, u"年号"_s, 240, 2790, 600);
    cmb年号 = makeCombo(page, u"cmb年号"_s, 840, 2760, 1200);
    makeLabel(page, u"税区分"_s, 2280, 2790, 840);
    cmb税区分 = makeCombo(page, u"cmb税区分"_s, 3120, 2760, 1200);
    makeLabel(page, u"税端数"_s, 4560, 2790, 840);
    cmb税端数 = makeCombo(page, u"cmb税端数"_s, 5400, 2760, 1440);

    makeLabel(page, u"小数点以下"_s, 240, 3270, 1320);
    cmb小数 = makeCombo(page, u"cmb小数"_s, 1560, 3240, 1560);
    makeLabel(page, u"数量 x 単価の端数"_s, 3360, 3270, 2040);
    cmb行端数 = makeCombo(page, u"cmb行端数"_s, 5400, 3240, 1440);

    makeLabel(page, u"発注先情報表示順"_s, 240, 3750, 2040);
    cmb仕入先情報表示順 = makeCombo(page, u"cmb仕入先情報表示順"_s, 2280, 3720, 1560);
    makeLabel(page, u"商品表示順"_s, 240, 4230, 2040);
    cmb商品表示順 = makeCombo(page, u"cmb商品表示順"_s, 2280, 4200, 1560);

    // The supplier link is shown and stored only: its row is disabled.
    QLabel* supplierApp = makeLabel(page, u"発注先リンクアプリ名"_s, 240, 4830, 2040);
    cmb仕入先リンクアプリ = makeCombo(page, u"cmb仕入先リンクアプリ"_s, 2280, 4800, 3240);
    QLabel* supplierPath = makeLabel(page, u"データのパス"_s, 480, 5250, 1800);
    txt仕入先リンクパス = makeText(page, u"txt仕入先リンクパス"_s, 2280, 5220, 5520);
    for (QWidget* w : {static_cast<QWidget*>(supplierApp), static_cast<QWidget*>(supplierPath),
                       static_cast<QWidget*>(cmb仕入先リンクアプリ)})
        w->setEnabled(false);
    txt仕入先リンクパス->setReadOnly(true);

    makeLabel(page, u"商品リンクアプリ名"_s, 240, 5790, 2040);
    cmb商品リンクアプリ = makeCombo(page, u"cmb商品リンクアプリ"_s, 2280, 5760, 3240);
    makeLabel(page, u"データのパス"_s, 480, 6210, 1800);
    txt商品リンクパス = makeText(page, u"txt商品リンクパス"_s, 2280, 6180, 5520);
    txt商品リンクパス->setContextMenuPolicy(Qt::NoContextMenu);
    cmd商品リンクパス = makeButton(page, u"cmd商品リンクパス"_s, QString(),
                                   u"データパスを参照します"_s, 7860, 6165, 420, 360);
    cmd商品リンクパス->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));

    cmdHint = makeButton(page, u"cmdHint"_s, QString(), QString(), 8340, 120, 540, 540);
    cmdHint->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    auto* buttons = new zemko::ui::FramedPanel(page);
    buttons->setObjectName(u"imContainer3D3"_s);
    placeTwips(buttons, 8940, 120, 1140, 3600);
    cmd設定閉じる =
        makeButton(buttons, u"cmd設定閉じる"_s, u"閉じる"_s, QString(), 60, 60, 1020, 840);
    cmd設定登録 = makeButton(buttons, u"cmd設定登録"_s, u"登録"_s, QString(), 60, 930, 1020, 840);
    cmd設定削除 = makeButton(buttons, u"cmd設定削除"_s, u"削除"_s, QString(), 60, 1800, 1020, 840);
    cmd設定クリア = makeButton(buttons, u"cmd設定クリア"_s, u"クリア"_s,
                               u"設定画面の情報を消去します。登録済みデータは消去されません。"_s,
                               60, 2670, 1020, 840);
    cmd初期化 = makeButton(
        page, u"cmd初期化"_s, u"初期化"_s,
        u"登録済みのすべてのデータを消去し初期状態に戻します。使用には十分注意して下さい。"_s, 9000,
        4200, 1020, 840);
    cmdデータ変換 = makeButton(page, u"cmdデータ変換"_s, u"変換"_s,
                               u"Ver 2.00 より前の旧形式のQeb発注書データを変換します。"_s, 9000,
                               5160, 1020, 840);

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

void FrmSettings::buildScreenTab(QWidget* page) {
    auto* blocks = new zemko::ui::FramedPanel(page);
    blocks->setObjectName(u"imContainer3D4"_s);
    placeTwips(blocks, 120, 120, 8040, 2040);
    QLabel* heading = makeLabel(blocks, u"発注書画面設定"_s, 120, 120, 3000);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    const QString printTip = u"印刷でのフォントは伝票設定で行ってください"_s;
    makeLabel(blocks, u"サイズ"_s, 1440, 600, 900)->setToolTip(printTip);
    makeLabel(blocks, u"フォント"_s, 2520, 600, 1200)->setToolTip(printTip);
    makeLabel(blocks, u"文字色"_s, 5880, 600, 900)->setToolTip(printTip);

    makeLabel(blocks, u"自社名"_s, 120, 1020, 1200);
    txt自社名サイズ = makeText(blocks, u"txt自社名サイズ"_s, 1440, 990, 900);
    txt自社名フォント = makeText(blocks, u"txt自社名フォント"_s, 2520, 990, 3120);
    Pic自社名文字色 = makeSwatch(blocks, u"Pic自社名文字色"_s, 5880, 990);
    num自社名文字色 = makeColourNumber(blocks, u"num自社名文字色"_s, 6900, 990);

    makeLabel(blocks, u"自社情報"_s, 120, 1500, 1200);
    txt自社情報サイズ = makeText(blocks, u"txt自社情報サイズ"_s, 1440, 1470, 900);
    txt自社情報フォント = makeText(blocks, u"txt自社情報フォント"_s, 2520, 1470, 3120);
    Pic自社情報文字色 = makeSwatch(blocks, u"Pic自社情報文字色"_s, 5880, 1470);
    num自社情報文字色 = makeColourNumber(blocks, u"num自社情報文字色"_s, 6900, 1470);

    auto* paper = new zemko::ui::FramedPanel(page);
    paper->setObjectName(u"imContainer3D5"_s);
    placeTwips(paper, 120, 2400, 8040, 2520);
    makeLabel(paper, u"印刷用紙"_s, 240, 270, 1080);
    cmb印刷用紙 = makeCombo(paper, u"cmb印刷用紙"_s, 1320, 240, 2640);
    CSCmdBtn3 = makeButton(paper, u"CSCmdBtn3"_s, u"A4"_s, QString(), 1320, 840, 1680, 480);
    CSCmdBtn1 = makeButton(paper, u"CSCmdBtn1"_s, u"A4 Type B"_s, QString(), 3120, 840, 1680, 480);
    CSCmdBtn2 = makeButton(paper, u"CSCmdBtn2"_s, u"A4 Type C"_s, QString(), 4920, 840, 1680, 480);
    CSCmdBtn4 = makeButton(paper, u"CSCmdBtn4"_s, u"B5"_s, QString(), 1320, 1800, 1680, 480);

    cmdHint1 = makeButton(page, u"cmdHint1"_s, QString(), QString(), 9480, 120, 540, 540);
    cmdHint1->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
}

QLabel* FrmSettings::makeLabel(QWidget* parent, const QString& text, int left, int top, int width) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    placeTwips(label, left, top, width, 270);
    return label;
}

ComboBox* FrmSettings::makeCombo(QWidget* parent, const QString& name, int left, int top,
                                 int width) {
    auto* combo = new ComboBox(parent);
    combo->setObjectName(name);
    placeTwips(combo, left, top, width, 330);
    return combo;
}

TextBox* FrmSettings::makeText(QWidget* parent, const QString& name, int left, int top, int width,
                               int height) {
    auto* box = new TextBox(parent);
    box->setObjectName(name);
    placeTwips(box, left, top, width, height);
    return box;
}

QPushButton* FrmSettings::makeButton(QWidget* parent, const QString& name, const QString& caption,
                                     const QString& toolTip, int left, int top, int width,
                                     int height) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(toolTip);
    button->setAutoDefault(false);
    placeTwips(button, left, top, width, height);
    return button;
}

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

void FrmSettings::connectOpener(QPushButton* button, const QString& screen) {
    button->setEnabled(zemko::ui::ScreenRegistry::canShow(screen));
    connect(button, &QPushButton::clicked, this,
            [screen] { zemko::ui::ScreenRegistry::show(screen); });
}

void FrmSettings::setColour(zemko::ui::ColourSwatch* swatch, zemko::ui::NumberBox* number,
                            const Value& colour) {
    number->setValue(colour.isNothing() ? Value::null()
                                        : Value(static_cast<double>(colour.toInt())));
    swatch->setColour(colorFromNumber(colour.toInt()));
}

void FrmSettings::showEvent(QShowEvent* event) {
    // Centred on the screen whenever the screen is loaded.
    if (!m_centred) {
        m_centred = true;
        if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
            QRect r = frameGeometry();
            r.moveCenter(s->availableGeometry().center());
            move(r.topLeft());
        }
    }
    QWidget::showEvent(event);
}

// --- The record --------------------------------------------------------------------------------

SettingsForm FrmSettings::form() const {
    SettingsForm f;
    f.自社名 = txt自社名->text();
    f.自社情報 = txt自社情報->text();
    f.年号 = cmb年号->text();
    f.税端数 = cmb税端数->text();
    f.税区分 = cmb税区分->text();
    f.印刷用紙 = cmb印刷用紙->text();
    f.小数 = cmb小数->text();
    f.商品表示順 = cmb商品表示順->text();
    f.仕入先情報表示順 = cmb仕入先情報表示順->text();
    f.行端数 = cmb行端数->text();
    f.仕入先リンクアプリ = cmb仕入先リンクアプリ->text();
    f.仕入先リンクパス = txt仕入先リンクパス->text();
    f.商品リンクアプリ = cmb商品リンクアプリ->text();
    f.商品リンクパス = txt商品リンクパス->text();
    f.自社名画面サイズ = txt自社名サイズ->text();
    f.自社名画面フォント = txt自社名フォント->text();
    f.自社名画面文字色 = num自社名文字色->value().isNothing()
                             ? Value::null()
                             : Value(static_cast<long long>(num自社名文字色->value().toDouble()));
    f.自社情報画面サイズ = txt自社情報サイズ->text();
    f.自社情報画面フォント = txt自社情報フォント->text();
    f.自社情報画面文字色 =
        num自社情報文字色->value().isNothing()
            ? Value::null()
            : Value(static_cast<long long>(num自社情報文字色->value().toDouble()));
    return f;
}

void FrmSettings::showForm(const SettingsForm& f) {
    txt自社名->setText(f.自社名);
    txt自社情報->setText(f.自社情報);
    cmb年号->setText(f.年号);
    cmb税端数->setText(f.税端数);
    cmb税区分->setText(f.税区分);
    cmb印刷用紙->setText(f.印刷用紙);
    cmb小数->setText(f.小数);
    cmb商品表示順->setText(f.商品表示順);
    cmb仕入先情報表示順->setText(f.仕入先情報表示順);
    cmb行端数->setText(f.行端数);
    cmb仕入先リンクアプリ->setText(f.仕入先リンクアプリ);
    txt仕入先リンクパス->setText(f.仕入先リンクパス);
    cmb商品リンクアプリ->setText(f.商品リンクアプリ);
    txt商品リンクパス->setText(f.商品リンクパス);
    txt自社名サイズ->setText(f.自社名画面サイズ);
    txt自社名フォント->setText(f.自社名画面フォント);
    setColour(Pic自社名文字色, num自社名文字色, f.自社名画面文字色);
    txt自社情報サイズ->setText(f.自社情報画面サイズ);
    txt自社情報フォント->setText(f.自社情報画面フォント);
    setColour(Pic自社情報文字色, num自社情報文字色, f.自社情報画面文字色);
    // Text set by the program is no choice of the user's.
    if (!cmb商品リンクアプリ->hasFocus())
        m_linkTextOnEntering = f.商品リンクアプリ;
}

void FrmSettings::Clear設定() {
    for (const ChoiceList& list : ChoiceLists()) {
        auto* combo = findChild<ComboBox*>(list.combo);
        combo->clear();
        combo->addItems(list.items);
    }
    showForm(ClearedSettings());
}

void FrmSettings::Read設定() {
    const ReadResult r = zemko::settings::Read設定(zemko::shell::DataDB, form());
    if (!r.error.isEmpty()) {
        zemko::ui::showFailure(u"設定を読み込めませんでした。"_s, r.error);
        return;
    }
    showForm(r.form);
}

bool FrmSettings::Entry設定(bool confirm) {
    const SettingsForm f = form();
    if (const auto problem = CheckSizes(f)) {
        zemko::shell::ShowMsg(u"入力", u"数字のみ", problem->label);
        SSTab1->setCurrentIndex(1);
        if (auto* box = findChild<TextBox*>(problem->control))
            box->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (confirm && !zemko::shell::ShowMsg(u"登録", u"確認", u"設定"))
        return false;
    const StoreResult r = Store設定(zemko::shell::DataDB, f);
    if (r.failure) {
        zemko::ui::showFailure(r.failure->what, r.failure->detail);
        return false;
    }
    if (confirm)
        zemko::shell::ShowMsg(u"登録", u"完了", u"設定");
    return true;
}

void FrmSettings::cmd設定登録Click() {
    Entry設定(true);
    // The shared settings follow the row as it is now stored, also when nothing was stored.
    const zemko::shell::SkippedSteps reread = zemko::shell::Read自社情報(zemko::shell::DataDB);
    if (!reread.ok())
        zemko::ui::showFailure(QString::fromUtf16(zemko::shell::SettingsReadFailedText),
                               reread.errors.join(u'\n'));
}

void FrmSettings::Data初期化() {
    // Everything goes and nothing is kept aside: only a deliberate Yes empties the database.
    const CatalogueMessage ask = Confirm初期化Message();
    if (!zemko::shell::ShowMsgNoFirst(ask.group, ask.kind, ask.text))
        return;
    if (const auto failure = ResetAllData(zemko::shell::DataDB)) {
        zemko::ui::showFailure(failure->what, failure->detail);
        return;
    }
    showCatalogue(Done初期化Message());
}

} // namespace zemko::settings

/*
 * Builds the two-tab settings screen and moves the settings record between its controls and a
 * SettingsForm, leaving reading, checking and storing to the settings logic. form() and showForm
 * are the only bridge between the controls and the record. Clear設定 refills the combos and shows
 * the cleared form, Read設定 lays the stored row over what the form shows, and Entry設定 checks the
 * sizes, may ask, and then stores. Buttons that open other screens are enabled only when the
 * registry can show those screens.
 */
#include "settings/screen/frm_settings.h"

#include "platform/ui/colour_swatch.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/form_builder.h"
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

    imContainer3D1 = new zemko::ui::FramedPanel(this, u"imContainer3D1"_s, 0, 0, 10215, 8235);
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

    // Each limited control is found by its objectName and gets its field's declared size as its
    // byte limit.
    for (const TextBoxSize& limit : TextBoxSizes())
        m_controls.get<TextBox>(limit.control)->setMaxBytes(limit.size);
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
    // Each opener is enabled once, at construction, from ScreenRegistry::canShow; a click shows
    // that screen by name.
    connectOpener(CSCmdBtn3, u"SetPrnHA4"_s);
    connectOpener(CSCmdBtn1, u"SetPrnHA4B"_s);
    connectOpener(CSCmdBtn2, u"SetPrnHA4C"_s);
    connectOpener(CSCmdBtn4, u"SetPrnHB5"_s);
    connectOpener(cmdデータ変換, QString::fromUtf16(ConversionScreen));
    zemko::shell::ConnectHintButton(cmdHint, this);
    zemko::shell::ConnectHintButton(cmdHint1, this);

    // Loading.
    Clear設定();
    // Clear設定 must come first: Read設定 passes form() as the values to keep, so with no row, or a
    // field the table lacks, the cleared values stay shown.
    Read設定();
}

void FrmSettings::connectOpener(QPushButton* button, const QString& screen) {
    button->setEnabled(zemko::ui::ScreenRegistry::canShow(screen));
    connect(button, &QPushButton::clicked, this,
            [screen] { zemko::ui::ScreenRegistry::show(screen); });
}

void FrmSettings::setColour(zemko::ui::ColourSwatch* swatch, zemko::ui::NumberBox* number,
                            const Value& colour) {
    // The number box holds a double, and Null stays Null, so an empty box reads back as Null in
    // form().
    number->setValue(colour.isNothing() ? Value::null()
                                        : Value(static_cast<double>(colour.toInt())));
    swatch->setColour(colorFromNumber(colour.toInt()));
}

void FrmSettings::showEvent(QShowEvent* event) {
    // Centred on the screen whenever the screen is loaded.
    if (!m_centred) {
        m_centred = true;
        // Falls back to the primary screen when the widget has no screen yet.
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
    // The box's double is cut to an integer colour, so 255.0 becomes 255; an empty box gives Null,
    // which Store設定 writes as Null.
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
        auto* combo = m_controls.get<ComboBox>(list.combo);
        // Clearing before adding keeps a second Clear設定 from doubling the items.
        combo->clear();
        combo->addItems(list.items);
    }
    showForm(ClearedSettings());
}

void FrmSettings::Read設定() {
    const zemko::Outcome<StoredSettings> r =
        zemko::settings::Read設定(zemko::shell::DataDB, form());
    if (!r) {
        // On failure the controls keep what they showed before.
        zemko::ui::showFailure(u"設定を読み込めませんでした。"_s, r.failure()->detail);
        return;
    }
    showForm(r->form);
}

bool FrmSettings::Entry設定(bool confirm) {
    const SettingsForm f = form();
    if (const auto problem = CheckSizes(f)) {
        zemko::shell::ShowMsg(u"入力", u"数字のみ", problem->label);
        // Switches to the second tab, 画面・印刷設定, before focusing the box that holds no number.
        SSTab1->setCurrentIndex(1);
        m_controls.get<TextBox>(problem->control)->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // With confirm false, no question and no completion message are shown; a No answer returns
    // false with nothing stored.
    if (confirm && !zemko::shell::ShowMsg(u"登録", u"確認", u"設定"))
        return false;
    const zemko::Outcome<> r = Store設定(zemko::shell::DataDB, f);
    if (!r) {
        zemko::ui::showFailure(*r.failure());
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
    // A failed reread is reported with each of its errors on its own line.
    if (!reread.ok())
        zemko::ui::showFailure(QString::fromUtf16(zemko::shell::SettingsReadFailedText),
                               reread.errors.join(u'\n'));
}

void FrmSettings::Data初期化() {
    // Everything goes and nothing is kept aside: only a deliberate Yes empties the database.
    const CatalogueMessage ask = Confirm初期化Message();
    if (!zemko::shell::ShowMsgNoFirst(ask.group, ask.kind, ask.text))
        return;
    // A failed reset shows its failure and skips the message that the reset is done.
    if (const zemko::Outcome<> reset = ResetAllData(zemko::shell::DataDB); !reset) {
        zemko::ui::showFailure(*reset.failure());
        return;
    }
    showCatalogue(Done初期化Message());
}

} // namespace zemko::settings

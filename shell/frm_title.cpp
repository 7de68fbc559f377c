/*
 * Builds the main menu: a banner, a version label, eight tool buttons laid out from form rows, and
 * six tinted picture tiles. Six buttons are wired through the menuScreens table to the screen
 * registry. The hint button goes through ConnectHintButton, and the close button goes to
 * cmd閉じるClick. FormLoad runs the start-up, shows what failed or was passed over, and fills the
 * version label only when the start-up succeeds. Closing by the button or by the title bar reaches
 * ShutDown through the same guarded handler.
 */
#include "shell/frm_title.h"

#include "platform/ui/form_builder.h"
#include "platform/ui/framed_panel.h"
#include "platform/ui/message_presenter.h"
#include "platform/ui/screen_registry.h"
#include "platform/ui/twips.h"
#include "shell/artwork.h"
#include "shell/hint.h"
#include "shell/program.h"
#include "shell/start_up.h"
#include "shell/version.h"

#include <QCloseEvent>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace zemko::shell {

using zemko::ui::placeTwips;
using zemko::ui::ScreenRegistry;

namespace {

constexpr auto Picture = zemko::ui::ControlKind::ToolButton;

// In tab order, left to right. The lefts are the design's; widths keep neighbours from
// overlapping.
const zemko::ui::FormRow menuButtons[] = {
    {Picture, u"cmd発注書", u"発注書", {300, 900, 795, 915}, {}, QStyle::SP_FileDialogDetailedView},
    {Picture, u"cmd商品", u"商品", {1140, 900, 780, 915}, {}, QStyle::SP_DriveHDIcon},
    {Picture, u"cmd仕入先マスタ", u"発注先", {1920, 900, 795, 915}, {}, QStyle::SP_DirHomeIcon},
    {Picture, u"cmd単位", u"コード", {2760, 900, 780, 915}, {}, QStyle::SP_FileDialogListView},
    {Picture, u"cmd設定", u"設定", {3540, 900, 795, 915}, {}, QStyle::SP_ComputerIcon},
    {Picture, u"cmd情報", u"情報", {4380, 900, 660, 915}, {}, QStyle::SP_MessageBoxInformation},
    {Picture, u"cmdHint", u" ヒント", {5040, 900, 660, 915}, {}, QStyle::SP_DialogHelpButton},
    {Picture, u"cmd閉じる", u"閉じる", {5700, 900, 795, 915}, {}, QStyle::SP_DialogCloseButton},
};

// The screen each menu button shows.
const std::pair<const char16_t*, const char16_t*> menuScreens[] = {
    {u"cmd発注書", u"Zemko"},
    {u"cmd商品", u"Frm商品情報"},
    {u"cmd仕入先マスタ", u"Frm仕入先情報"},
    {u"cmd単位", u"Frmコード"},
    {u"cmd設定", u"Frm設定"},
    {u"cmd情報", u"FrmInfo"},
};

} // namespace

FrmTitle::FrmTitle(QWidget* parent) : QWidget(parent) {
    setObjectName(QString::fromUtf16(Name));
    setWindowTitle(u"PirelPro メインメニュー"_s);
    setFixedSize(zemko::ui::twipsSize(6945, 3300));

    imContainer3D1 = new zemko::ui::FramedPanel(this, u"imContainer3D1"_s, 0, 0, 6915, 3255);
    imContainer3D2 =
        new zemko::ui::FramedPanel(imContainer3D1, u"imContainer3D2"_s, 60, 60, 6795, 3135);

    Image6 = new QLabel(imContainer3D2);
    Image6->setObjectName(u"Image6"_s);
    placeTwips(Image6, 240, 60, 5010, 750);
    Image6->setPixmap(drawBanner(Image6->size(), u"Zemko 発注書 Pro"_s));

    LabelVersion = new QLabel(imContainer3D2);
    LabelVersion->setObjectName(u"LabelVersion"_s);
    LabelVersion->setFont(QFont(u"ＭＳ Ｐゴシック"_s));
    placeTwips(LabelVersion, 5280, 460, 1215, 255);

    zemko::ui::FormLook look;
    look.font = QFont(u"ＭＳ Ｐゴシック"_s);
    look.focusPolicy = Qt::StrongFocus;
    look.iconSize = QSize(24, 24);
    const zemko::ui::FormControls menu = zemko::ui::buildForm(imContainer3D2, menuButtons, look);
    // Each lambda captures its screen name by value, so every button shows its own screen. Whether
    // a button is enabled is decided once, here, from what the registry can show at construction.
    for (const auto& [name, screenName] : menuScreens) {
        const QString screen = QString::fromUtf16(screenName);
        auto* button = menu.get<QToolButton>(name);
        button->setEnabled(ScreenRegistry::canShow(screen));
        connect(button, &QToolButton::clicked, this, [screen] { ScreenRegistry::show(screen); });
    }
    cmd発注書 = menu.get<QToolButton>(u"cmd発注書");
    cmd商品 = menu.get<QToolButton>(u"cmd商品");
    cmd仕入先マスタ = menu.get<QToolButton>(u"cmd仕入先マスタ");
    cmd単位 = menu.get<QToolButton>(u"cmd単位");
    cmd設定 = menu.get<QToolButton>(u"cmd設定");
    cmd情報 = menu.get<QToolButton>(u"cmd情報");
    cmdHint = menu.get<QToolButton>(u"cmdHint");
    cmd閉じる = menu.get<QToolButton>(u"cmd閉じる");
    // Chains the tab order through the buttons in the order buildForm returns them, which follows
    // the table left to right. For eight buttons that is seven setTabOrder calls, from cmd発注書 to
    // cmd閉じる.
    for (qsizetype k = 0; k + 1 < menu.inOrder().size(); ++k)
        QWidget::setTabOrder(menu.inOrder()[k], menu.inOrder()[k + 1]);

    ConnectHintButton(cmdHint, this);
    connect(cmd閉じる, &QToolButton::clicked, this, &FrmTitle::cmd閉じるClick);

    // The row of pictures; they carry no events.
    const std::pair<const char16_t*, int> pictures[] = {
        {u"Image4", 180},  {u"Image1", 1260}, {u"Image2", 2340},
        {u"Image3", 3420}, {u"Image5", 4500}, {u"Image7", 5580},
    };
    // Tile hues start at 200 and step by 25, modulo 360, giving 200, 225, 250, 275, 300 and 325
    // for the six tiles, so neighbouring tiles differ in tint.
    int hue = 200;
    for (const auto& [name, left] : pictures) {
        auto* picture = new QLabel(imContainer3D2);
        picture->setObjectName(QString::fromUtf16(name));
        placeTwips(picture, left, 1920, 1035, 1065);
        picture->setPixmap(drawTile(picture->size(), QColor::fromHsv(hue, 60, 230)));
        hue = (hue + 25) % 360;
    }
}

// This is a linear search of menuScreens. cmdHint, cmd閉じる or any unknown name gives an empty
// string.
QString FrmTitle::screenOf(const QString& buttonName) {
    for (const auto& [name, screen] : menuScreens) {
        if (buttonName == name)
            return QString::fromUtf16(screen);
    }
    return {};
}

bool FrmTitle::FormLoad(const QString& programFolder) {
    // On failure, the failure notice is shown and false is returned before the version label is
    // written. On success, whatever PassedOver holds is shown in one notice after the version is
    // filled in.
    const zemko::Outcome<PassedOver> started = StartUp(programFolder);
    if (!started) {
        zemko::ui::showFailure(*started.failure());
        return false;
    }
    LabelVersion->setText(u"Ver " + QString::fromUtf16(ProgramVersion));
    if (!started->isEmpty())
        zemko::ui::showFailure(started->notice());
    return true;
}

void FrmTitle::cmd閉じるClick() {
    // If closing the window while ShutDown runs raises closeEvent, that nested call returns here
    // at once, so ShutDown runs at most once.
    if (m_closing)
        return;
    m_closing = true;
    ShutDown(this);
}

void FrmTitle::closeEvent(QCloseEvent* event) {
    // Closing the window by its title bar takes the same ordered way out as the close button.
    cmd閉じるClick();
    // The event is accepted even when a shutdown is already under way, so a repeated close request
    // still closes the window.
    event->accept();
}

} // namespace zemko::shell

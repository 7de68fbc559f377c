#include "shell/frm_title.h"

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

using namespace Qt::Literals::StringLiterals;

namespace zemko::shell {

using zemko::ui::placeTwips;
using zemko::ui::ScreenRegistry;

namespace {

struct MenuButton {
    const char16_t* name;
    const char16_t* caption;
    int left;
    int width;
    QStyle::StandardPixmap icon;
    const char16_t* screen; // nullptr: not a screen button
};

// In tab order, left to right. The lefts are the design's; widths keep neighbours from
// overlapping.
const MenuButton menuButtons[] = {
    {u"cmd発注書", u"発注書", 300, 795, QStyle::SP_FileDialogDetailedView, u"Zemko"},
    {u"cmd商品", u"商品", 1140, 780, QStyle::SP_DriveHDIcon, u"Frm商品情報"},
    {u"cmd仕入先マスタ", u"発注先", 1920, 795, QStyle::SP_DirHomeIcon, u"Frm仕入先情報"},
    {u"cmd単位", u"コード", 2760, 780, QStyle::SP_FileDialogListView, u"Frmコード"},
    {u"cmd設定", u"設定", 3540, 795, QStyle::SP_ComputerIcon, u"Frm設定"},
    {u"cmd情報", u"情報", 4380, 660, QStyle::SP_MessageBoxInformation, u"FrmInfo"},
    {u"cmdHint", u" ヒント", 5040, 660, QStyle::SP_DialogHelpButton, nullptr},
    {u"cmd閉じる", u"閉じる", 5700, 795, QStyle::SP_DialogCloseButton, nullptr},
};

} // namespace

FrmTitle::FrmTitle(QWidget* parent) : QWidget(parent) {
    setObjectName(QString::fromUtf16(Name));
    setWindowTitle(u"PirelPro メインメニュー"_s);
    setFixedSize(zemko::ui::twipsSize(6945, 3300));

    imContainer3D1 = new zemko::ui::FramedPanel(this);
    imContainer3D1->setObjectName(u"imContainer3D1"_s);
    placeTwips(imContainer3D1, 0, 0, 6915, 3255);
    imContainer3D2 = new zemko::ui::FramedPanel(imContainer3D1);
    imContainer3D2->setObjectName(u"imContainer3D2"_s);
    placeTwips(imContainer3D2, 60, 60, 6795, 3135);

    Image6 = new QLabel(imContainer3D2);
    Image6->setObjectName(u"Image6"_s);
    placeTwips(Image6, 240, 60, 5010, 750);
    Image6->setPixmap(drawBanner(Image6->size(), u"Zemko 発注書 Pro"_s));

    LabelVersion = new QLabel(imContainer3D2);
    LabelVersion->setObjectName(u"LabelVersion"_s);
    LabelVersion->setFont(QFont(u"ＭＳ Ｐゴシック"_s));
    placeTwips(LabelVersion, 5280, 460, 1215, 255);

    QToolButton* buttons[std::size(menuButtons)];
    int i = 0;
    for (const MenuButton& b : menuButtons) {
        QToolButton* button =
            makeButton(QString::fromUtf16(b.name), QString::fromUtf16(b.caption), b.left, b.width);
        button->setIcon(style()->standardIcon(b.icon));
        if (b.screen) {
            const QString screen = QString::fromUtf16(b.screen);
            button->setEnabled(ScreenRegistry::canShow(screen));
            connect(button, &QToolButton::clicked, this,
                    [screen] { ScreenRegistry::show(screen); });
        }
        buttons[i++] = button;
    }
    cmd発注書 = buttons[0];
    cmd商品 = buttons[1];
    cmd仕入先マスタ = buttons[2];
    cmd単位 = buttons[3];
    cmd設定 = buttons[4];
    cmd情報 = buttons[5];
    cmdHint = buttons[6];
    cmd閉じる = buttons[7];
    for (int k = 0; k + 1 < i; ++k)
        QWidget::setTabOrder(buttons[k], buttons[k + 1]);

    ConnectHintButton(cmdHint, this);
    connect(cmd閉じる, &QToolButton::clicked, this, &FrmTitle::cmd閉じるClick);

    // The row of pictures; they carry no events.
    const std::pair<const char16_t*, int> pictures[] = {
        {u"Image4", 180},  {u"Image1", 1260}, {u"Image2", 2340},
        {u"Image3", 3420}, {u"Image5", 4500}, {u"Image7", 5580},
    };
    int hue = 200;
    for (const auto& [name, left] : pictures) {
        auto* picture = new QLabel(imContainer3D2);
        picture->setObjectName(QString::fromUtf16(name));
        placeTwips(picture, left, 1920, 1035, 1065);
        picture->setPixmap(drawTile(picture->size(), QColor::fromHsv(hue, 60, 230)));
        hue = (hue + 25) % 360;
    }
}

QToolButton* FrmTitle::makeButton(const QString& name, const QString& caption, int left,
                                  int width) {
    auto* button = new QToolButton(imContainer3D2);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIconSize(QSize(24, 24));
    button->setFont(QFont(u"ＭＳ Ｐゴシック"_s));
    button->setFocusPolicy(Qt::StrongFocus);
    placeTwips(button, left, 900, width, 915);
    return button;
}

QString FrmTitle::screenOf(const QString& buttonName) {
    for (const MenuButton& b : menuButtons) {
        if (b.screen && buttonName == b.name)
            return QString::fromUtf16(b.screen);
    }
    return {};
}

bool FrmTitle::FormLoad(const QString& programFolder) {
    const StartUpResult started = StartUp(programFolder);
    if (started.opened)
        LabelVersion->setText(u"Ver " + QString::fromUtf16(ProgramVersion));
    if (started.notice)
        zemko::ui::showFailure(started.notice->what, started.notice->detail);
    return started.opened;
}

void FrmTitle::cmd閉じるClick() {
    if (m_closing)
        return;
    m_closing = true;
    ShutDown(this);
}

void FrmTitle::closeEvent(QCloseEvent* event) {
    // Closing the window by its title bar takes the same ordered way out as the close button.
    cmd閉じるClick();
    event->accept();
}

} // namespace zemko::shell

/*
 * Builds the about box inside one framed panel: a banner drawn at its pixel size, a version panel
 * and a contact panel, each laid out from form rows in twips. The constructor finishes by calling
 * SetDinfo, which writes the version, release date and notice into the version label, fills the
 * contact text and shows the contact panel. The banner's clicks reach this widget's event filter,
 * which opens AboutWebAddress with the desktop's handler.
 */
#include "shell/frm_info.h"

#include "platform/ui/form_builder.h"
#include "platform/ui/framed_panel.h"
#include "platform/ui/twips.h"
#include "shell/about_info.h"
#include "shell/artwork.h"
#include "shell/version.h"

#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace zemko::shell {

using zemko::ui::placeTwips;

namespace {

using zemko::ui::ControlKind;
using zemko::ui::pixelsToTwips;

// The banner's picture is drawn for its size in pixels.
constexpr int BannerWidth = 553;
constexpr int BannerHeight = 67;

// The banner's twips are converted from BannerWidth and BannerHeight, so the label is the same
// size as the picture drawBanner paints. The row also passes AboutWebAddress as its last field.
const zemko::ui::FormRow bannerRows[] = {
    {ControlKind::Label,
     u"Image2",
     nullptr,
     {120, 120, pixelsToTwips(BannerWidth), pixelsToTwips(BannerHeight)},
     AboutWebAddress},
};

const zemko::ui::FormRow versionRows[] = {
    {ControlKind::Label, u"LblVersion", nullptr, {120, 90, 8055, 720}},
};

const zemko::ui::FormRow contactRows[] = {
    {ControlKind::Label, u"lblDrovik1", nullptr, {120, 120, 8055, 1560}},
};

} // namespace

FrmInfo::FrmInfo(QWidget* parent) : QWidget(parent) {
    setObjectName(QString::fromUtf16(Name));
    setWindowTitle(u"情報"_s);
    setFixedSize(zemko::ui::twipsSize(8580, 4200));

    imContainer3D1 = new zemko::ui::FramedPanel(this, u"imContainer3D1"_s, 0, 0, 8580, 4200);

    Image2 = zemko::ui::buildForm(imContainer3D1, bannerRows).get<QLabel>(u"Image2");
    Image2->setPixmap(drawBanner(QSize(BannerWidth, BannerHeight), u"Zemko 発注書 Pro"_s,
                                 QString::fromUtf16(AboutWebAddress)));
    Image2->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal of its own, so this filter is the only way the banner reacts
    // to a click.
    Image2->installEventFilter(this);

    CnVersion = new zemko::ui::FramedPanel(imContainer3D1, u"CnVersion"_s, 120, 1260, 8295, 900);
    zemko::ui::FormLook plainText;
    plainText.textFormat = Qt::PlainText;
    LblVersion = zemko::ui::buildForm(CnVersion, versionRows, plainText).get<QLabel>(u"LblVersion");

    CnDrovik = new zemko::ui::FramedPanel(imContainer3D1, u"CnDrovik"_s, 120, 2280, 8295, 1800);
    // The contact panel is hidden here and shown by SetDinfo, which the constructor calls last.
    CnDrovik->setVisible(false);
    zemko::ui::FormLook contactLook = plainText;
    contactLook.alignment = Qt::AlignLeft | Qt::AlignTop;
    lblDrovik1 =
        zemko::ui::buildForm(CnDrovik, contactRows, contactLook).get<QLabel>(u"lblDrovik1");

    SetDinfo();
}

void FrmInfo::SetDinfo() {
    LblVersion->setText(u"Zemko 発注書 Pro Ver " + QString::fromUtf16(ProgramVersion) +
                        u" LastUpdate " + QString::fromUtf16(ReleaseDate) + u'\n' +
                        QString::fromUtf16(AboutNotice));
    CnDrovik->setVisible(true);
    lblDrovik1->setText(QString::fromUtf16(AboutContact));
}

bool FrmInfo::eventFilter(QObject* watched, QEvent* event) {
    // Only a left-button release on the banner is handled. Returning true keeps the label from
    // handling that release; every other event goes on to QWidget's filter.
    if (watched == Image2 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // Whether the desktop could open the page is not looked at; the box stays as it is.
        QDesktopServices::openUrl(QUrl(QString::fromUtf16(AboutWebAddress)));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zemko::shell

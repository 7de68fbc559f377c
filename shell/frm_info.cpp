#include "shell/frm_info.h"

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

FrmInfo::FrmInfo(QWidget* parent) : QWidget(parent) {
    setObjectName(QString::fromUtf16(Name));
    setWindowTitle(u"情報"_s);
    setFixedSize(zemko::ui::twipsSize(8580, 4200));

    imContainer3D1 = new zemko::ui::FramedPanel(this);
    imContainer3D1->setObjectName(u"imContainer3D1"_s);
    placeTwips(imContainer3D1, 0, 0, 8580, 4200);

    // The banner, 553 × 67 pixels.
    Image2 = new QLabel(imContainer3D1);
    Image2->setObjectName(u"Image2"_s);
    Image2->setGeometry(QRect(QPoint(zemko::ui::twipsToPixels(120), zemko::ui::twipsToPixels(120)),
                              QSize(553, 67)));
    Image2->setPixmap(
        drawBanner(QSize(553, 67), u"Zemko 発注書 Pro"_s, QString::fromUtf16(AboutWebAddress)));
    Image2->setCursor(Qt::PointingHandCursor);
    Image2->setToolTip(QString::fromUtf16(AboutWebAddress));
    Image2->installEventFilter(this);

    CnVersion = new zemko::ui::FramedPanel(imContainer3D1);
    CnVersion->setObjectName(u"CnVersion"_s);
    placeTwips(CnVersion, 120, 1260, 8295, 900);
    LblVersion = new QLabel(CnVersion);
    LblVersion->setObjectName(u"LblVersion"_s);
    LblVersion->setTextFormat(Qt::PlainText);
    placeTwips(LblVersion, 120, 90, 8055, 720);

    CnDrovik = new zemko::ui::FramedPanel(imContainer3D1);
    CnDrovik->setObjectName(u"CnDrovik"_s);
    placeTwips(CnDrovik, 120, 2280, 8295, 1800);
    CnDrovik->setVisible(false);
    lblDrovik1 = new QLabel(CnDrovik);
    lblDrovik1->setObjectName(u"lblDrovik1"_s);
    lblDrovik1->setTextFormat(Qt::PlainText);
    lblDrovik1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placeTwips(lblDrovik1, 120, 120, 8055, 1560);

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
    if (watched == Image2 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // Whether the desktop could open the page is not looked at; the box stays as it is.
        QDesktopServices::openUrl(QUrl(QString::fromUtf16(AboutWebAddress)));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zemko::shell

// The order screen's window: the frame and the tab control with its two pages, the opening, and
// what passes between the pages.

#include "order/screen/zemko.h"

#include "order/screen/history_page.h"
#include "order/screen/slip_page.h"
#include "platform/ui/framed_panel.h"
#include "platform/ui/tab_control.h"
#include "platform/ui/twips.h"

#include <QApplication>

using namespace Qt::Literals::StringLiterals;

namespace zemko::order {

using zemko::ui::placeTwips;

namespace {

// The screen's size in twips.
constexpr int FormWidth = 12000;
constexpr int FormHeight = 9900;

const QString ScreenFont = u"ＭＳ Ｐゴシック"_s;

} // namespace

Zemko::Zemko(QWidget* parent) : QWidget(parent) {
    buildFrame();
    connectPages();

    // The opening.
    m_slipPage->FormInit();
    m_historyPage->FormInit();
    m_slipPage->Clear発注書(true);
    m_historyPage->cmd履歴クリアClick();
}

Zemko::~Zemko() {
    // Focus moves while the controls are destroyed are none of the screen's business.
    disconnect(qApp, nullptr, m_slipPage, nullptr);
}

void Zemko::buildFrame() {
    setObjectName(QString::fromUtf16(Name));
    setWindowTitle(QString::fromUtf16(Caption));
    setFont(QFont(ScreenFont, 9));
    setFixedSize(zemko::ui::twipsSize(FormWidth, FormHeight));

    imContainer3D1 =
        new zemko::ui::FramedPanel(this, u"imContainer3D1"_s, 0, 0, FormWidth, FormHeight);

    SSTab1 = new zemko::ui::TabControl(imContainer3D1);
    SSTab1->setObjectName(u"SSTab1"_s);
    placeTwips(SSTab1, 45, 45, FormWidth - 90, FormHeight - 90);
    // Each page is made inside the window, so that its controls take their places in the
    // window's tab chain as they are made.
    m_slipPage = new SlipPage(SSTab1, this);
    m_historyPage = new HistoryPage(SSTab1, this);
    SSTab1->addTab(m_slipPage, u"発注書"_s);
    SSTab1->addTab(m_historyPage, u"履歴"_s);
}

void Zemko::connectPages() {
    connect(m_slipPage, &SlipPage::closeRequested, this, &QWidget::close);
    connect(m_historyPage, &HistoryPage::closeRequested, this, &QWidget::close);
    connect(m_slipPage, &SlipPage::fullReset, m_historyPage, &HistoryPage::showFullReset);
    connect(m_slipPage, &SlipPage::supplierNamesRead, m_historyPage,
            &HistoryPage::refillSupplierNames);
    connect(m_historyPage, &HistoryPage::openSlipRequested, this, &Zemko::openSlip);
}

void Zemko::openSlip(const QString& number) {
    SSTab1->setCurrentIndex(0);
    m_slipPage->openSlip(number);
}

} // namespace zemko::order

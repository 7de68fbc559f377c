#include "platform/ui/wait_panel.h"

#include "focus_window.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using zemko::test::FocusWindow;
using zemko::ui::WaitNotice;
using zemko::ui::WaitPanel;

namespace {

// Counts paints, to see that the panel painted before the operation went on.
class CountingPanel : public WaitPanel {
public:
    using WaitPanel::WaitPanel;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* e) override {
        ++paints;
        WaitPanel::paintEvent(e);
    }
};

} // namespace

// A click that is waiting in the queue when the notice goes up must not run while the
// operation runs; it is handled afterwards.
TEST(WaitPanel, PaintsAtOnceWithoutDeliveringQueuedInput) {
    FocusWindow w;
    auto* button = w.add(new QPushButton(u"登録"_s));
    auto* panel = new CountingPanel(&w);
    panel->setGeometry(0, 0, 200, 40);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    QApplication::processEvents();

    const QPointF centre = QRectF(button->rect()).center();
    const QPointF global = button->mapToGlobal(centre);
    QApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonPress, centre, global,
                                                    Qt::LeftButton, Qt::LeftButton, {}));
    QApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonRelease, centre, global,
                                                    Qt::LeftButton, Qt::NoButton, {}));
    {
        WaitNotice busy(*panel, u"登録中です････"_s);
        EXPECT_TRUE(panel->isVisible());
        EXPECT_EQ(panel->label()->text(), u"登録中です････"_s);
        EXPECT_GE(panel->paints, 1);
        EXPECT_EQ(clicks, 0);
    }
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(clicks, 0);
    QApplication::processEvents();
    EXPECT_EQ(clicks, 1);
}

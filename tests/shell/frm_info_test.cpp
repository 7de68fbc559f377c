/*
 * Exercises the about box through the screen registry: each test registers a factory that counts
 * how often it builds a FrmInfo, opens the box by name with ScreenRegistry::show, and finds its
 * labels by object name. The tests check the window title and the two-line version label. They
 * check that a click on the banner picture goes to whatever handler is registered for the https
 * scheme and leaves the box as it was. They also check that showing twice reuses one instance,
 * while showing after close and deferred deletion builds a new one.
 */
#include "platform/ui/screen_registry.h"
#include "shell/frm_info.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace zemko::shell;
using zemko::ui::ScreenRegistry;

namespace {

// Wraps a UTF-16 literal in a QString so the registry and findChild calls can take the char16_t
// names used throughout.
QString s(const char16_t* t) {
    return QString::fromUtf16(t);
}

// Receives the addresses the desktop would have opened.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // Installed by slot name through QDesktopServices::setUrlHandler, so it must stay a slot; each
    // https URL the box asks the desktop to open is appended here instead.
    void open(const QUrl& url) { opened.append(url); }
};

class AboutBox : public ::testing::Test {
protected:
    void SetUp() override {
        ScreenRegistry::clear();
        // Capturing this lets each test read made to tell a reused box from a freshly built one.
        ScreenRegistry::registerScreen(s(FrmInfo::Name), [this] {
            ++made;
            return new FrmInfo;
        });
    }
    void TearDown() override {
        // Deletes a box still registered before clearing, so none leaks into the next test; when
        // find gives null, delete does nothing.
        delete ScreenRegistry::find(s(FrmInfo::Name));
        ScreenRegistry::clear();
    }
    FrmInfo* box() { return qobject_cast<FrmInfo*>(ScreenRegistry::find(s(FrmInfo::Name))); }
    QLabel* label(const char16_t* name) { return box()->findChild<QLabel*>(s(name)); }

    int made = 0;
};

TEST_F(AboutBox, ShowsVersionNoticeAndContact) {
    ScreenRegistry::show(s(FrmInfo::Name));
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->windowTitle(), u"情報"_s);
    const QStringList lines = label(u"LblVersion")->text().split(u'\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], u"Zemko 発注書 Pro Ver 2.30 LastUpdate 2006/07/21"_s);
    EXPECT_FALSE(lines[1].isEmpty());
    EXPECT_TRUE(box()->findChild<QWidget*>(u"CnDrovik"_s)->isVisible());
    EXPECT_TRUE(label(u"lblDrovik1")->text().contains(u"https://zemko.example/"_s));
    EXPECT_EQ(label(u"Image2")->pixmap().size(), QSize(553, 67));
}

TEST_F(AboutBox, BannerClickOpensTheWebPageAndLeavesTheBoxAsItIs) {
    UrlCatcher catcher;
    // Removed right after the click, so the handler registration never outlives catcher, which is
    // a local.
    QDesktopServices::setUrlHandler(u"https"_s, &catcher, "open");
    ScreenRegistry::show(s(FrmInfo::Name));
    const QString before = label(u"LblVersion")->text();
    QTest::mouseClick(label(u"Image2"), Qt::LeftButton);
    QDesktopServices::unsetUrlHandler(u"https"_s);
    EXPECT_EQ(catcher.opened, QList<QUrl>{QUrl(u"https://zemko.example/"_s)});
    EXPECT_TRUE(box()->isVisible());
    EXPECT_EQ(label(u"LblVersion")->text(), before);
}

TEST_F(AboutBox, OpensOnceAndAfreshAfterClosing) {
    ScreenRegistry::show(s(FrmInfo::Name));
    FrmInfo* first = box();
    ScreenRegistry::show(s(FrmInfo::Name));
    EXPECT_EQ(box(), first);
    EXPECT_EQ(made, 1);
    first->close();
    // Closing only queues the deletion; flushing DeferredDelete events before the next show lets
    // the factory run again, raising made from 1 to 2.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ScreenRegistry::show(s(FrmInfo::Name));
    EXPECT_EQ(made, 2);
    EXPECT_TRUE(label(u"LblVersion")->text().startsWith(u"Zemko 発注書 Pro Ver 2.30"_s));
}

} // namespace

#include "frm_info_test.moc"

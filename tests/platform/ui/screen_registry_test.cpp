/*
 * Tests a registry that keeps at most one live widget per screen name. The first show builds a
 * screen through its registered factory, and later shows raise that same widget. A closed screen
 * drops out at once, so the next show builds it afresh. The fixture clears the registry and
 * registers one counting factory before each test, so a test can tell a reuse from a rebuild.
 * Teardown unloads every screen, clears the registry and runs pending deferred deletes, so no
 * widget outlives its test.
 */
#include "platform/ui/screen_registry.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace zemko::ui;

namespace {

class ScreenRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScreenRegistry::clear();
        // The factory counts its calls in created and fills in "loaded", so a fresh instance can
        // be told apart from one the test has edited.
        ScreenRegistry::registerScreen(u"発注書"_s, [this] {
            ++created;
            auto* w = new QLineEdit;
            w->setObjectName(u"Zemko"_s);
            w->setText(u"loaded"_s);
            return w;
        });
    }
    void TearDown() override {
        ScreenRegistry::unloadAllExcept(nullptr);
        ScreenRegistry::clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    int created = 0;
};

} // namespace

TEST_F(ScreenRegistryTest, OneInstanceRaisedWithItsStateIntact) {
    auto* first = qobject_cast<QLineEdit*>(ScreenRegistry::show(u"発注書"_s));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    // Edited and then hidden, so the second show must make it visible again and also keep the
    // edit.
    first->setText(u"edited"_s);
    first->hide();

    auto* again = qobject_cast<QLineEdit*>(ScreenRegistry::show(u"発注書"_s));
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(again->text(), u"edited"_s);
    EXPECT_EQ(ScreenRegistry::find(u"発注書"_s), first);
    EXPECT_EQ(created, 1);
}

TEST_F(ScreenRegistryTest, ClosedScreenIsDestroyedAndLoadedAfresh) {
    // QPointer turns null once the widget is destroyed, which lets the test see the deferred
    // delete without holding a dangling pointer.
    QPointer<QWidget> first = ScreenRegistry::show(u"発注書"_s);
    qobject_cast<QLineEdit*>(first.data())->setText(u"edited"_s);
    first->close();
    // Gone at once, even before the deferred delete has run.
    EXPECT_EQ(ScreenRegistry::find(u"発注書"_s), nullptr);

    auto* second = qobject_cast<QLineEdit*>(ScreenRegistry::show(u"発注書"_s));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first.data());
    EXPECT_EQ(second->text(), u"loaded"_s);
    EXPECT_EQ(created, 2);
    // Running the deferred delete destroys the first widget; the registry must still return the
    // second one afterwards.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(ScreenRegistry::find(u"発注書"_s), second);
}

TEST_F(ScreenRegistryTest, UnknownNameAndFailingFactory) {
    EXPECT_FALSE(ScreenRegistry::canShow(u"仕入先マスタ"_s));
    EXPECT_EQ(ScreenRegistry::show(u"仕入先マスタ"_s), nullptr);
    EXPECT_EQ(ScreenRegistry::find(u"仕入先マスタ"_s), nullptr);
    EXPECT_TRUE(ScreenRegistry::canShow(u"発注書"_s));

    // A factory that returns nullptr makes show return nullptr too, yet the name stays registered.
    ScreenRegistry::registerScreen(u"壊れた画面"_s, [] { return nullptr; });
    EXPECT_EQ(ScreenRegistry::show(u"壊れた画面"_s), nullptr);
    // Listed by name, whether a factory makes a screen or not; never the names only asked for.
    EXPECT_EQ(ScreenRegistry::names(), (QStringList{u"壊れた画面"_s, u"発注書"_s}));
}

TEST_F(ScreenRegistryTest, UnloadAllExceptKeepsOnlyTheGivenScreen) {
    ScreenRegistry::registerScreen(u"メニュー"_s, [] { return new QWidget; });
    QWidget* menu = ScreenRegistry::show(u"メニュー"_s);
    ScreenRegistry::show(u"発注書"_s);
    ScreenRegistry::unloadAllExcept(menu);
    EXPECT_EQ(ScreenRegistry::find(u"メニュー"_s), menu);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(ScreenRegistry::find(u"発注書"_s), nullptr);
}

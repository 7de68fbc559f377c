#include "platform/ui/screen_registry.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <gtest/gtest.h>

using namespace zemko::ui;

namespace {

class ScreenRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScreenRegistry::clear();
        ScreenRegistry::registerScreen(u"発注書"_qs, [this] {
            ++created;
            auto* w = new QLineEdit;
            w->setObjectName(u"Zemko"_qs);
            w->setText(u"loaded"_qs);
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
    auto* first = qobject_cast<QLineEdit*>(ScreenRegistry::show(u"発注書"_qs));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    first->setText(u"edited"_qs);
    first->hide();

    auto* again = qobject_cast<QLineEdit*>(ScreenRegistry::show(u"発注書"_qs));
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(again->text(), u"edited"_qs);
    EXPECT_EQ(ScreenRegistry::find(u"発注書"_qs), first);
    EXPECT_EQ(created, 1);
}

TEST_F(ScreenRegistryTest, ClosedScreenIsDestroyedAndLoadedAfresh) {
    QPointer<QWidget> first = ScreenRegistry::show(u"発注書"_qs);
    qobject_cast<QLineEdit*>(first.data())->setText(u"edited"_qs);
    first->close();
    // Gone at once, even before the deferred delete has run.
    EXPECT_EQ(ScreenRegistry::find(u"発注書"_qs), nullptr);

    auto* second = qobject_cast<QLineEdit*>(ScreenRegistry::show(u"発注書"_qs));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first.data());
    EXPECT_EQ(second->text(), u"loaded"_qs);
    EXPECT_EQ(created, 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(ScreenRegistry::find(u"発注書"_qs), second);
}

TEST_F(ScreenRegistryTest, UnknownNameAndFailingFactory) {
    EXPECT_FALSE(ScreenRegistry::canShow(u"仕入先マスタ"_qs));
    EXPECT_EQ(ScreenRegistry::show(u"仕入先マスタ"_qs), nullptr);
    EXPECT_EQ(ScreenRegistry::find(u"仕入先マスタ"_qs), nullptr);
    EXPECT_TRUE(ScreenRegistry::canShow(u"発注書"_qs));

    ScreenRegistry::registerScreen(u"壊れた画面"_qs, [] { return nullptr; });
    EXPECT_EQ(ScreenRegistry::show(u"壊れた画面"_qs), nullptr);
}

TEST_F(ScreenRegistryTest, UnloadAllExceptKeepsOnlyTheGivenScreen) {
    ScreenRegistry::registerScreen(u"メニュー"_qs, [] { return new QWidget; });
    QWidget* menu = ScreenRegistry::show(u"メニュー"_qs);
    ScreenRegistry::show(u"発注書"_qs);
    ScreenRegistry::unloadAllExcept(menu);
    EXPECT_EQ(ScreenRegistry::find(u"メニュー"_qs), menu);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(ScreenRegistry::find(u"発注書"_qs), nullptr);
}

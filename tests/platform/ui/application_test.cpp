// The last net: an exception that no handler caught is shown with the failure notice where the
// event was dispatched, and the program goes on.
#include "platform/db/error.h"
#include "platform/ui/application.h"
#include "platform/ui/message_presenter.h"

#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace zemko::ui;
using namespace Qt::Literals::StringLiterals;

namespace {

void expectNotice(const MessageBox& box, const QString& text) {
    EXPECT_EQ(box.title, u"エラー"_s);
    EXPECT_EQ(box.icon, MessageIcon::Exclamation);
    EXPECT_EQ(box.buttons, MessageButtons::Ok);
    EXPECT_EQ(box.text, text);
}

TEST(LastNet, TheTestsRunUnderTheProgramsApplication) {
    EXPECT_NE(dynamic_cast<Application*>(QCoreApplication::instance()), nullptr);
}

TEST(LastNet, AHandlerThatThrowsShowsTheNoticeAndTheProgramGoesOn) {
    ScriptedPresenter presenter;
    ScopedPresenter scope(presenter);
    QWidget window;
    auto* button = new QPushButton(u"登録"_s, &window);
    auto* box = new QLineEdit(&window);
    box->move(0, 40);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] {
        ++clicks;
        throw zemko::db::Error(u"/data/ZemkoData2K.db: disk I/O error"_s);
    });
    window.show();

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(presenter.boxes().size(), 1);
    expectNotice(presenter.last(),
                 u"処理を続けられませんでした。\n\n/data/ZemkoData2K.db: disk I/O error"_s);

    // The program goes on: other widgets take their events, and the same handler runs again.
    QTest::keyClicks(box, u"abc"_s);
    EXPECT_EQ(box->text(), u"abc"_s);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(presenter.boxes().size(), 2);
}

TEST(LastNet, TheEventLoopKeepsRunningAfterAThrowingTimer) {
    ScriptedPresenter presenter;
    ScopedPresenter scope(presenter);
    QEventLoop loop;
    bool after = false;
    QTimer::singleShot(0, [] { throw std::runtime_error("boom"); });
    // Not an exception of ours, nor a standard one: the notice without an error text.
    QTimer::singleShot(0, [] { throw 42; });
    QTimer::singleShot(20, [&] {
        after = true;
        loop.quit();
    });
    QTimer::singleShot(5000, &loop, [&] { loop.exit(1); }); // a hung loop fails, not blocks
    EXPECT_EQ(loop.exec(), 0);
    EXPECT_TRUE(after);
    ASSERT_EQ(presenter.boxes().size(), 2);
    expectNotice(presenter.boxes().at(0), u"処理を続けられませんでした。\n\nboom"_s);
    expectNotice(presenter.boxes().at(1), u"処理を続けられませんでした。"_s);
}

TEST(LastNet, AHandlerThatThrowsInsideADialogsOwnLoopIsShownOnce) {
    ScriptedPresenter presenter;
    ScopedPresenter scope(presenter);
    QEventLoop outer;
    int inner = 0;
    // A handler that runs a loop of its own (as a modal dialog does), in which another handler
    // throws: the notice is shown once, by the innermost dispatch, and both loops carry on.
    QTimer::singleShot(0, [&] {
        QEventLoop dialog;
        QTimer::singleShot(0, [] { throw std::logic_error("inner"); });
        QTimer::singleShot(10, [&] {
            ++inner;
            dialog.quit();
        });
        dialog.exec();
        QTimer::singleShot(0, &outer, &QEventLoop::quit);
    });
    QTimer::singleShot(5000, &outer, [&] { outer.exit(1); });
    EXPECT_EQ(outer.exec(), 0);
    EXPECT_EQ(inner, 1);
    ASSERT_EQ(presenter.boxes().size(), 1);
    expectNotice(presenter.last(), u"処理を続けられませんでした。\n\ninner"_s);
}

} // namespace

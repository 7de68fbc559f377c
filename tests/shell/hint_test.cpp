/*
 * Tests the hint screen as reached through ConnectHintButton. SetUp builds two plain screens, each
 * with two hint buttons, and registers a Hint factory, so a press sets the shared HintFormName,
 * HintCtlName and HintFormTitle globals and opens the Hint. The Hint looks up its text in the
 * YoltHint table of WorkDB by the pair of screen name and button name. Its store, delete, clear,
 * edit and close buttons act on that row, asking and notifying through the scripted presenter. The
 * rows helper reads the table back in insertion order so each test can compare it exactly.
 */
#include "platform/ui/message_presenter.h"
#include "platform/ui/screen_registry.h"
#include "shell/hint.h"
#include "shell/shared_module.h"
#include "shell_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace zemko::shell;
using namespace zemko::ui;
using zemko::Value;

namespace {

QString s(const char16_t* t) {
    return QString::fromUtf16(t);
}

class HintScreen : public zemko::test::ShellDatabases {
protected:
    // The base SetUp runs first so WorkDB is open before any hint is read or stored.
    void SetUp() override {
        ShellDatabases::SetUp();
        ScreenRegistry::clear();
        ScreenRegistry::registerScreen(s(Hint::Name), [] { return new Hint; });
        // Two screens with hint buttons, as the other subsystems build them.
        for (auto [form, caption] : {std::pair{u"Zemko", u"発注書"}, {u"FrmTitle", u"メニュー"}}) {
            auto* screen = new QWidget;
            screen->setObjectName(s(form));
            screen->setWindowTitle(s(caption));
            for (const char16_t* name : {u"cmdHint", u"cmdHint1"}) {
                auto* button = new QPushButton(screen);
                button->setObjectName(s(name));
                // Each button is wired to its own screen, whose object name and window title
                // become the pair's form name and title.
                ConnectHintButton(button, screen);
            }
            screens.push_back(screen);
        }
    }
    // The hint is deleted before the screens it was opened from, and the databases are torn down
    // last, reversing SetUp.
    void TearDown() override {
        if (QWidget* w = ScreenRegistry::find(s(Hint::Name)))
            delete w;
        qDeleteAll(screens);
        ScreenRegistry::clear();
        ShellDatabases::TearDown();
    }

    void press(int screen, const char16_t* button) {
        screens[screen]->findChild<QPushButton*>(s(button))->click();
    }
    Hint* hint() { return qobject_cast<Hint*>(ScreenRegistry::find(s(Hint::Name))); }
    template <typename T> T* child(const char16_t* name) { return hint()->findChild<T*>(s(name)); }
    QString text() { return child<QPlainTextEdit>(u"txtContents")->toPlainText(); }
    void setText(const QString& t) { child<QPlainTextEdit>(u"txtContents")->setPlainText(t); }
    void click(const char16_t* name) { child<QPushButton>(name)->click(); }
    // Closing only queues the deletion; flushing it lets the next press build a new Hint, which
    // loads its pair afresh.
    void closeHint() {
        click(u"cmd閉じる");
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void store(const char16_t* form, const char16_t* ctl, const char16_t* title,
               const char16_t* contents) {
        WorkDB.insertRow(s(u"YoltHint"), {{s(u"FormName"), Value(form)},
                                          {s(u"CtlName"), Value(ctl)},
                                          {s(u"FormTitle"), Value(title)},
                                          {s(u"Contents"), Value(contents)}});
    }
    // Ordered by rowid, so a store that replaces a row moves that row after the older ones, as the
    // OpenScreen test relies on.
    QList<QStringList> rows() {
        QList<QStringList> result;
        auto q = WorkDB.query(s(u"SELECT FormName, CtlName, FormTitle, Contents FROM YoltHint "
                                u"ORDER BY rowid"));
        while (q.next())
            result.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                           q.value(3).toString()});
        return result;
    }

    ScriptedPresenter presenter;
    ScopedPresenter scope{presenter};
    std::vector<QWidget*> screens;
};

TEST_F(HintScreen, HintButtonSetsTheContextAndLoadsTheStoredText) {
    store(u"Zemko", u"cmdHint", u"発注書", u"伝票の書き方");
    press(0, u"cmdHint");
    EXPECT_EQ(HintFormName, s(u"Zemko"));
    EXPECT_EQ(HintCtlName, s(u"cmdHint"));
    EXPECT_EQ(HintFormTitle, s(u"発注書"));
    ASSERT_NE(hint(), nullptr);
    EXPECT_TRUE(hint()->isVisible());
    EXPECT_EQ(hint()->windowTitle(), s(u"ヒント        "));
    EXPECT_EQ(child<QLabel>(u"lblFormName")->text(), s(u"Zemko"));
    EXPECT_EQ(child<QLabel>(u"lblCtlName")->text(), s(u"cmdHint"));
    EXPECT_EQ(child<QLabel>(u"lblFormTitle")->text(), s(u"発注書"));
    EXPECT_EQ(text(), s(u"伝票の書き方"));
    EXPECT_TRUE(child<QPlainTextEdit>(u"txtContents")->isReadOnly());
    // Focus is expected in the text box right after opening.
    EXPECT_EQ(hint()->focusWidget(), child<QPlainTextEdit>(u"txtContents"));
}

TEST_F(HintScreen, PairWithoutRowShowsContentsAndStoresIt) {
    press(0, u"cmdHint");
    // With no stored row the box shows the literal placeholder Contents, which the store below
    // then writes as the text.
    EXPECT_EQ(text(), s(u"Contents"));
    // Answers are consumed in the order the boxes appear: Yes for the question, Ok for the
    // completion notice.
    presenter.answer({MessageAnswer::Yes, MessageAnswer::Ok});
    click(u"cmd登録");
    ASSERT_EQ(presenter.boxes().size(), 2);
    EXPECT_EQ(presenter.boxes()[0].text, s(u"ヒント を登録します。よろしいですか"));
    EXPECT_EQ(presenter.boxes()[0].defaultButton, MessageAnswer::Yes);
    EXPECT_EQ(presenter.boxes()[1].text, s(u"ヒント を登録しました。"));
    EXPECT_EQ(rows(),
              (QList<QStringList>{{s(u"Zemko"), s(u"cmdHint"), s(u"発注書"), s(u"Contents")}}));
}

TEST_F(HintScreen, StoreAnsweredNoChangesNothing) {
    store(u"Zemko", u"cmdHint", u"発注書", u"古い");
    press(0, u"cmdHint");
    setText(s(u"新しい"));
    presenter.answer(MessageAnswer::No);
    click(u"cmd登録");
    EXPECT_EQ(presenter.boxes().size(), 1);
    EXPECT_EQ(rows().size(), 1);
    EXPECT_EQ(rows()[0][3], s(u"古い"));
}

TEST_F(HintScreen, StoringTwiceKeepsOneRowWithTheLatestTextAndCaption) {
    press(0, u"cmdHint");
    setText(s(u"一回目"));
    presenter.answer(MessageAnswer::Yes);
    click(u"cmd登録");
    closeHint();
    screens[0]->setWindowTitle(s(u"発注書 (改)"));
    press(0, u"cmdHint");
    // The new Hint reads the stored text back; the second store keeps one row that takes both the
    // new text and the screen's changed title.
    EXPECT_EQ(text(), s(u"一回目"));
    setText(s(u"二回目\n二行目"));
    presenter.answer(MessageAnswer::Yes);
    click(u"cmd登録");
    EXPECT_EQ(rows(), (QList<QStringList>{
                          {s(u"Zemko"), s(u"cmdHint"), s(u"発注書 (改)"), s(u"二回目\n二行目")}}));
}

TEST_F(HintScreen, OpenScreenKeepsItsFirstPairUntilClosed) {
    store(u"Zemko", u"cmdHint", u"発注書", u"発注書のヒント");
    store(u"FrmTitle", u"cmdHint", u"メニュー", u"メニューのヒント");
    press(0, u"cmdHint");
    Hint* first = hint();
    press(1, u"cmdHint");
    EXPECT_EQ(hint(), first);
    EXPECT_EQ(HintFormName, s(u"FrmTitle")); // the context follows the last press
    // The open Hint keeps showing the first pair, so a press from another screen changes only the
    // globals until the Hint is closed.
    EXPECT_EQ(child<QLabel>(u"lblFormName")->text(), s(u"Zemko"));
    EXPECT_EQ(child<QLabel>(u"lblCtlName")->text(), s(u"cmdHint"));
    EXPECT_EQ(text(), s(u"発注書のヒント"));
    // A store while open goes to the first pair.
    setText(s(u"書き換え"));
    presenter.answer(MessageAnswer::Yes);
    click(u"cmd登録");
    // The menu row is untouched, and the first screen's row, replaced by the store, now sits after
    // it in rowid order.
    EXPECT_EQ(rows()[0][3], s(u"メニューのヒント"));
    EXPECT_EQ(rows()[1], (QStringList{s(u"Zemko"), s(u"cmdHint"), s(u"発注書"), s(u"書き換え")}));

    closeHint();
    EXPECT_EQ(hint(), nullptr);
    press(1, u"cmdHint");
    EXPECT_EQ(child<QLabel>(u"lblFormName")->text(), s(u"FrmTitle"));
    EXPECT_EQ(text(), s(u"メニューのヒント"));
}

TEST_F(HintScreen, TwoButtonsOfOneScreenKeepSeparateTexts) {
    store(u"Zemko", u"cmdHint", u"発注書", u"明細");
    store(u"Zemko", u"cmdHint1", u"発注書", u"履歴");
    press(0, u"cmdHint1");
    EXPECT_EQ(text(), s(u"履歴"));
    closeHint();
    press(0, u"cmdHint");
    EXPECT_EQ(text(), s(u"明細"));
}

TEST_F(HintScreen, DeleteAskedNoChangesNothingAndYesDeletesThePair) {
    store(u"Zemko", u"cmdHint", u"発注書", u"明細");
    store(u"Zemko", u"cmdHint1", u"発注書", u"履歴");
    press(0, u"cmdHint");
    presenter.answer(MessageAnswer::No);
    // Delete asks with No as the default, unlike store, and a No answer shows no further box.
    click(u"cmd削除");
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_EQ(presenter.last().text, s(u"ヒント を削除します。よろしいですか"));
    EXPECT_EQ(presenter.last().title, s(u"削除の確認"));
    EXPECT_EQ(presenter.last().defaultButton, MessageAnswer::No);
    EXPECT_EQ(rows().size(), 2);
    EXPECT_EQ(text(), s(u"明細"));

    presenter.answer(MessageAnswer::Yes);
    click(u"cmd削除");
    // Three boxes in all: the earlier No question, the Yes question and the completion notice; the
    // box is emptied and only the other button's row remains.
    ASSERT_EQ(presenter.boxes().size(), 3);
    EXPECT_EQ(presenter.last().text, s(u"データ ヒント を削除しました。"));
    EXPECT_EQ(text(), s(u""));
    EXPECT_EQ(rows(),
              (QList<QStringList>{{s(u"Zemko"), s(u"cmdHint1"), s(u"発注書"), s(u"履歴")}}));
}

TEST_F(HintScreen, ClearThenCloseLeavesTheStoredText) {
    store(u"Zemko", u"cmdHint", u"発注書", u"明細");
    press(0, u"cmdHint");
    // Clear empties only the box, and closing writes nothing, so the stored row keeps its text and
    // no box appears.
    click(u"cmdクリア");
    EXPECT_EQ(text(), s(u""));
    closeHint();
    EXPECT_EQ(rows()[0][3], s(u"明細"));
    EXPECT_TRUE(presenter.boxes().isEmpty());
}

TEST_F(HintScreen, EditButtonSwitchesBetweenReadOnlyAndEditable) {
    press(0, u"cmdHint");
    auto* edit = child<QPushButton>(u"cmd編集");
    auto* box = child<QPlainTextEdit>(u"txtContents");
    // All five buttons start with the same grey button colour; only cmd編集 turns red while editing
    // and goes back to grey on the second click.
    for (const char16_t* name : {u"cmd編集", u"cmd登録", u"cmd削除", u"cmdクリア", u"cmd閉じる"})
        EXPECT_EQ(child<QPushButton>(name)->palette().color(QPalette::Button),
                  QColor(209, 209, 205));
    click(u"cmd編集");
    EXPECT_FALSE(box->isReadOnly());
    EXPECT_EQ(edit->palette().color(QPalette::Button), QColor(255, 128, 128));
    click(u"cmd編集");
    EXPECT_TRUE(box->isReadOnly());
    EXPECT_EQ(edit->palette().color(QPalette::Button), QColor(209, 209, 205));
}

TEST_F(HintScreen, TypingReachesTheBoxOnlyInEditMode) {
    press(0, u"cmdHint");
    auto* box = child<QPlainTextEdit>(u"txtContents");
    box->selectAll();
    // While read-only, the typed keys do not reach the text, so the placeholder stays; after cmd編集
    // the same keys replace it.
    QTest::keyClicks(box, QStringLiteral("abc"));
    EXPECT_EQ(text(), s(u"Contents"));
    click(u"cmd編集");
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("abc"));
    EXPECT_EQ(text(), s(u"abc"));
}

TEST_F(HintScreen, FailedStoreKeepsTheOldRowAndShowsTheFailureNotice) {
    store(u"Zemko", u"cmdHint", u"発注書", u"古い");
    // The trigger makes every insert into YoltHint fail with the given message, so the store is
    // expected to keep the old row and carry the message into its notice.
    WorkDB.execute(s(u"CREATE TRIGGER refuse BEFORE INSERT ON YoltHint "
                     u"BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    press(0, u"cmdHint");
    setText(s(u"新しい"));
    presenter.answer(MessageAnswer::Yes);
    click(u"cmd登録");
    ASSERT_EQ(presenter.boxes().size(), 2); // the question and the failure notice, no completion
    EXPECT_EQ(presenter.last().title, s(u"エラー"));
    EXPECT_TRUE(presenter.last().text.startsWith(s(u"ヒントを登録できませんでした。\n\n")));
    EXPECT_TRUE(presenter.last().text.contains(s(u"disk full")));
    EXPECT_EQ(presenter.last().icon, MessageIcon::Exclamation);
    EXPECT_EQ(rows().size(), 1);
    EXPECT_EQ(rows()[0][3], s(u"古い"));
}

TEST_F(HintScreen, FailedReadShowsTheFailureNotice) {
    store(u"Zemko", u"cmdHint", u"発注書", u"古い");
    // Renaming the column makes the read fail; the notice is expected to carry the database error,
    // which names Contents, and the old text is not shown.
    WorkDB.execute(s(u"ALTER TABLE YoltHint RENAME COLUMN Contents TO Contents_away"));
    press(0, u"cmdHint");
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_EQ(presenter.last().title, s(u"エラー"));
    EXPECT_EQ(presenter.last().icon, MessageIcon::Exclamation);
    EXPECT_TRUE(presenter.last().text.startsWith(s(u"ヒントを読み込めませんでした。\n\n")))
        << presenter.last().text.toStdString();
    EXPECT_TRUE(presenter.last().text.contains(s(u"Contents")));
    EXPECT_NE(text(), s(u"古い"));
}

TEST_F(HintScreen, FailedDeleteKeepsTheRowAndTheText) {
    store(u"Zemko", u"cmdHint", u"発注書", u"古い");
    // The trigger refuses every delete, so after a Yes the row and the shown text are both
    // expected to stay.
    WorkDB.execute(s(u"CREATE TRIGGER refuse BEFORE DELETE ON YoltHint "
                     u"BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    press(0, u"cmdHint");
    presenter.answer(MessageAnswer::Yes);
    click(u"cmd削除");
    ASSERT_EQ(presenter.boxes().size(), 2);
    EXPECT_TRUE(presenter.last().text.startsWith(s(u"ヒントを削除できませんでした。\n\n")));
    EXPECT_EQ(rows().size(), 1);
    EXPECT_EQ(text(), s(u"古い"));
}

TEST_F(HintScreen, EmptyPairDoesNothingButStillConfirms) {
    // A screen and button with empty object names give an empty pair: the Hint shows the
    // placeholder, and store and delete still ask and notify, four boxes in all, yet write no row
    // and leave the text.
    auto* nameless = new QWidget;
    auto* button = new QPushButton(nameless); // no objectName
    ConnectHintButton(button, nameless);
    screens.push_back(nameless);
    button->click();
    EXPECT_EQ(text(), s(u"Contents"));
    presenter.answer({MessageAnswer::Yes, MessageAnswer::Ok, MessageAnswer::Yes});
    click(u"cmd登録");
    click(u"cmd削除");
    EXPECT_EQ(presenter.boxes().size(), 4);
    EXPECT_EQ(presenter.boxes()[1].text, s(u"ヒント を登録しました。"));
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(text(), s(u"Contents"));
}

// Apostrophes in the names and title must not break the lookup; the row stored with them is found
// as stored.
TEST_F(HintScreen, NamesWithApostrophesAreStoredAsTheyAre) {
    auto* screen = new QWidget;
    screen->setObjectName(s(u"Frm'x"));
    screen->setWindowTitle(s(u"O'Brien"));
    auto* button = new QPushButton(screen);
    button->setObjectName(s(u"cmd'Hint"));
    ConnectHintButton(button, screen);
    screens.push_back(screen);
    store(u"Frm'x", u"cmd'Hint", u"x", u"引用符");
    button->click();
    EXPECT_EQ(text(), s(u"引用符"));
}

} // namespace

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

using namespace Qt::Literals::StringLiterals;

using namespace zemko::shell;
using namespace zemko::ui;
using zemko::Value;

namespace {

QString s(const char16_t* t) {
    return QString::fromUtf16(t);
}

class HintScreen : public zemko::test::ShellDatabases {
protected:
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
                ConnectHintButton(button, screen);
            }
            screens.push_back(screen);
        }
    }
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
    void closeHint() {
        click(u"cmd閉じる");
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void store(const char16_t* form, const char16_t* ctl, const char16_t* title,
               const char16_t* contents) {
        WorkDB.insertRow(u"YoltHint"_s, {{u"FormName"_s, Value(form)},
                                         {u"CtlName"_s, Value(ctl)},
                                         {u"FormTitle"_s, Value(title)},
                                         {u"Contents"_s, Value(contents)}});
    }
    QList<QStringList> rows() {
        QList<QStringList> result;
        auto q = WorkDB.query(u"SELECT FormName, CtlName, FormTitle, Contents FROM YoltHint "
                              u"ORDER BY rowid"_s);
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
    EXPECT_EQ(HintFormName, u"Zemko"_s);
    EXPECT_EQ(HintCtlName, u"cmdHint"_s);
    EXPECT_EQ(HintFormTitle, u"発注書"_s);
    ASSERT_NE(hint(), nullptr);
    EXPECT_TRUE(hint()->isVisible());
    EXPECT_EQ(hint()->windowTitle(), u"ヒント        "_s);
    EXPECT_EQ(child<QLabel>(u"lblFormName")->text(), u"Zemko"_s);
    EXPECT_EQ(child<QLabel>(u"lblCtlName")->text(), u"cmdHint"_s);
    EXPECT_EQ(child<QLabel>(u"lblFormTitle")->text(), u"発注書"_s);
    EXPECT_EQ(text(), u"伝票の書き方"_s);
    EXPECT_TRUE(child<QPlainTextEdit>(u"txtContents")->isReadOnly());
    EXPECT_EQ(hint()->focusWidget(), child<QPlainTextEdit>(u"txtContents"));
}

TEST_F(HintScreen, PairWithoutRowShowsContentsAndStoresIt) {
    press(0, u"cmdHint");
    EXPECT_EQ(text(), u"Contents"_s);
    presenter.answer({MessageAnswer::Yes, MessageAnswer::Ok});
    click(u"cmd登録");
    ASSERT_EQ(presenter.boxes().size(), 2);
    EXPECT_EQ(presenter.boxes()[0].text, u"ヒント を登録します。よろしいですか"_s);
    EXPECT_EQ(presenter.boxes()[0].defaultButton, MessageAnswer::Yes);
    EXPECT_EQ(presenter.boxes()[1].text, u"ヒント を登録しました。"_s);
    EXPECT_EQ(rows(), (QList<QStringList>{{u"Zemko"_s, u"cmdHint"_s, u"発注書"_s, u"Contents"_s}}));
}

TEST_F(HintScreen, StoreAnsweredNoChangesNothing) {
    store(u"Zemko", u"cmdHint", u"発注書", u"古い");
    press(0, u"cmdHint");
    setText(u"新しい"_s);
    presenter.answer(MessageAnswer::No);
    click(u"cmd登録");
    EXPECT_EQ(presenter.boxes().size(), 1);
    EXPECT_EQ(rows().size(), 1);
    EXPECT_EQ(rows()[0][3], u"古い"_s);
}

TEST_F(HintScreen, StoringTwiceKeepsOneRowWithTheLatestTextAndCaption) {
    press(0, u"cmdHint");
    setText(u"一回目"_s);
    presenter.answer(MessageAnswer::Yes);
    click(u"cmd登録");
    closeHint();
    screens[0]->setWindowTitle(u"発注書 (改)"_s);
    press(0, u"cmdHint");
    EXPECT_EQ(text(), u"一回目"_s);
    setText(u"二回目\n二行目"_s);
    presenter.answer(MessageAnswer::Yes);
    click(u"cmd登録");
    EXPECT_EQ(rows(), (QList<QStringList>{
                          {u"Zemko"_s, u"cmdHint"_s, u"発注書 (改)"_s, u"二回目\n二行目"_s}}));
}

TEST_F(HintScreen, OpenScreenKeepsItsFirstPairUntilClosed) {
    store(u"Zemko", u"cmdHint", u"発注書", u"発注書のヒント");
    store(u"FrmTitle", u"cmdHint", u"メニュー", u"メニューのヒント");
    press(0, u"cmdHint");
    Hint* first = hint();
    press(1, u"cmdHint");
    EXPECT_EQ(hint(), first);
    EXPECT_EQ(HintFormName, u"FrmTitle"_s); // the context follows the last press
    EXPECT_EQ(child<QLabel>(u"lblFormName")->text(), u"Zemko"_s);
    EXPECT_EQ(child<QLabel>(u"lblCtlName")->text(), u"cmdHint"_s);
    EXPECT_EQ(text(), u"発注書のヒント"_s);
    // A store while open goes to the first pair.
    setText(u"書き換え"_s);
    presenter.answer(MessageAnswer::Yes);
    click(u"cmd登録");
    EXPECT_EQ(rows()[0][3], u"メニューのヒント"_s);
    EXPECT_EQ(rows()[1], (QStringList{u"Zemko"_s, u"cmdHint"_s, u"発注書"_s, u"書き換え"_s}));

    closeHint();
    EXPECT_EQ(hint(), nullptr);
    press(1, u"cmdHint");
    EXPECT_EQ(child<QLabel>(u"lblFormName")->text(), u"FrmTitle"_s);
    EXPECT_EQ(text(), u"メニューのヒント"_s);
}

TEST_F(HintScreen, TwoButtonsOfOneScreenKeepSeparateTexts) {
    store(u"Zemko", u"cmdHint", u"発注書", u"明細");
    store(u"Zemko", u"cmdHint1", u"発注書", u"履歴");
    press(0, u"cmdHint1");
    EXPECT_EQ(text(), u"履歴"_s);
    closeHint();
    press(0, u"cmdHint");
    EXPECT_EQ(text(), u"明細"_s);
}

TEST_F(HintScreen, DeleteAskedNoChangesNothingAndYesDeletesThePair) {
    store(u"Zemko", u"cmdHint", u"発注書", u"明細");
    store(u"Zemko", u"cmdHint1", u"発注書", u"履歴");
    press(0, u"cmdHint");
    presenter.answer(MessageAnswer::No);
    click(u"cmd削除");
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_EQ(presenter.last().text, u"ヒント を削除します。よろしいですか"_s);
    EXPECT_EQ(presenter.last().title, u"削除の確認"_s);
    EXPECT_EQ(presenter.last().defaultButton, MessageAnswer::No);
    EXPECT_EQ(rows().size(), 2);
    EXPECT_EQ(text(), u"明細"_s);

    presenter.answer(MessageAnswer::Yes);
    click(u"cmd削除");
    ASSERT_EQ(presenter.boxes().size(), 3);
    EXPECT_EQ(presenter.last().text, u"データ ヒント を削除しました。"_s);
    EXPECT_EQ(text(), u""_s);
    EXPECT_EQ(rows(), (QList<QStringList>{{u"Zemko"_s, u"cmdHint1"_s, u"発注書"_s, u"履歴"_s}}));
}

TEST_F(HintScreen, ClearThenCloseLeavesTheStoredText) {
    store(u"Zemko", u"cmdHint", u"発注書", u"明細");
    press(0, u"cmdHint");
    click(u"cmdクリア");
    EXPECT_EQ(text(), u""_s);
    closeHint();
    EXPECT_EQ(rows()[0][3], u"明細"_s);
    EXPECT_TRUE(presenter.boxes().isEmpty());
}

TEST_F(HintScreen, EditButtonSwitchesBetweenReadOnlyAndEditable) {
    press(0, u"cmdHint");
    auto* edit = child<QPushButton>(u"cmd編集");
    auto* box = child<QPlainTextEdit>(u"txtContents");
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
    QTest::keyClicks(box, u"abc"_s);
    EXPECT_EQ(text(), u"Contents"_s);
    click(u"cmd編集");
    box->selectAll();
    QTest::keyClicks(box, u"abc"_s);
    EXPECT_EQ(text(), u"abc"_s);
}

TEST_F(HintScreen, FailedStoreKeepsTheOldRowAndShowsTheFailureNotice) {
    store(u"Zemko", u"cmdHint", u"発注書", u"古い");
    WorkDB.execute(u"CREATE TRIGGER refuse BEFORE INSERT ON YoltHint "
                   u"BEGIN SELECT RAISE(ABORT, 'disk full'); END"_s);
    press(0, u"cmdHint");
    setText(u"新しい"_s);
    presenter.answer(MessageAnswer::Yes);
    click(u"cmd登録");
    ASSERT_EQ(presenter.boxes().size(), 2); // the question and the failure notice, no completion
    EXPECT_EQ(presenter.last().title, u"エラー"_s);
    EXPECT_TRUE(presenter.last().text.startsWith(u"ヒントを登録できませんでした。\n\n"_s));
    EXPECT_TRUE(presenter.last().text.contains(u"disk full"_s));
    EXPECT_EQ(presenter.last().icon, MessageIcon::Exclamation);
    EXPECT_EQ(rows().size(), 1);
    EXPECT_EQ(rows()[0][3], u"古い"_s);
}

TEST_F(HintScreen, FailedReadShowsTheFailureNotice) {
    store(u"Zemko", u"cmdHint", u"発注書", u"古い");
    WorkDB.execute(u"ALTER TABLE YoltHint RENAME COLUMN Contents TO Contents_away"_s);
    press(0, u"cmdHint");
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_EQ(presenter.last().title, u"エラー"_s);
    EXPECT_EQ(presenter.last().icon, MessageIcon::Exclamation);
    EXPECT_TRUE(presenter.last().text.startsWith(u"ヒントを読み込めませんでした。\n\n"_s))
        << presenter.last().text.toStdString();
    EXPECT_TRUE(presenter.last().text.contains(u"Contents"_s));
    EXPECT_NE(text(), u"古い"_s);
}

TEST_F(HintScreen, FailedDeleteKeepsTheRowAndTheText) {
    store(u"Zemko", u"cmdHint", u"発注書", u"古い");
    WorkDB.execute(u"CREATE TRIGGER refuse BEFORE DELETE ON YoltHint "
                   u"BEGIN SELECT RAISE(ABORT, 'locked'); END"_s);
    press(0, u"cmdHint");
    presenter.answer(MessageAnswer::Yes);
    click(u"cmd削除");
    ASSERT_EQ(presenter.boxes().size(), 2);
    EXPECT_TRUE(presenter.last().text.startsWith(u"ヒントを削除できませんでした。\n\n"_s));
    EXPECT_EQ(rows().size(), 1);
    EXPECT_EQ(text(), u"古い"_s);
}

TEST_F(HintScreen, EmptyPairDoesNothingButStillConfirms) {
    auto* nameless = new QWidget;
    auto* button = new QPushButton(nameless); // no objectName
    ConnectHintButton(button, nameless);
    screens.push_back(nameless);
    button->click();
    EXPECT_EQ(text(), u"Contents"_s);
    presenter.answer({MessageAnswer::Yes, MessageAnswer::Ok, MessageAnswer::Yes});
    click(u"cmd登録");
    click(u"cmd削除");
    EXPECT_EQ(presenter.boxes().size(), 4);
    EXPECT_EQ(presenter.boxes()[1].text, u"ヒント を登録しました。"_s);
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(text(), u"Contents"_s);
}

TEST_F(HintScreen, NamesWithApostrophesAreStoredAsTheyAre) {
    auto* screen = new QWidget;
    screen->setObjectName(u"Frm'x"_s);
    screen->setWindowTitle(u"O'Brien"_s);
    auto* button = new QPushButton(screen);
    button->setObjectName(u"cmd'Hint"_s);
    ConnectHintButton(button, screen);
    screens.push_back(screen);
    store(u"Frm'x", u"cmd'Hint", u"x", u"引用符");
    button->click();
    EXPECT_EQ(text(), u"引用符"_s);
}

} // namespace

/*
 * Tests the message presenters. ScriptedPresenter records every box it is given and answers from a
 * queue, then with each box's default button. ScopedPresenter routes showMessage and showFailure
 * to a presenter for its lifetime, then restores the previous one. QtMessagePresenter shows a real
 * QMessageBox, which each test drives from a zero-delay timer.
 */
#include "platform/ui/message_presenter.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace zemko::ui;

TEST(ScriptedPresenter, RecordsBoxesAndAnswersFromQueueThenByDefaultButton) {
    ScriptedPresenter scripted;
    ScopedPresenter scope(scripted);
    // Queued answers are used in order: the first box gets No, the second gets Yes.
    scripted.answer({MessageAnswer::No, MessageAnswer::Yes});

    const MessageBox first{u"削除の確認"_qs, u"伝票 125 を削除します。よろしいですか"_qs,
                           MessageIcon::Question, MessageButtons::YesNo, MessageAnswer::No};
    EXPECT_EQ(showMessage(first), MessageAnswer::No);
    EXPECT_EQ(showMessage(u"登録の確認"_qs, u"x"_qs, MessageIcon::Question, MessageButtons::YesNo,
                          MessageAnswer::Yes),
              MessageAnswer::Yes);
    // Both queued answers are used up, so the next three boxes fall back to their defaults.
    EXPECT_EQ(scripted.pendingAnswers(), 0);
    // The queue is empty: each box is answered with its own default button.
    EXPECT_EQ(showMessage(u"t"_qs, u"x"_qs, MessageIcon::Question, MessageButtons::YesNo,
                          MessageAnswer::No),
              MessageAnswer::No);
    EXPECT_EQ(showMessage(u"t"_qs, u"x"_qs, MessageIcon::Question, MessageButtons::YesNo,
                          MessageAnswer::Yes),
              MessageAnswer::Yes);
    EXPECT_EQ(showMessage({}, u"x"_qs, MessageIcon::None, MessageButtons::Ok, MessageAnswer::Ok),
              MessageAnswer::Ok);

    // Boxes answered by default are recorded too, so there are five. The last box was shown with
    // an empty title ({}), and it is recorded as given.
    ASSERT_EQ(scripted.boxes().size(), 5);
    EXPECT_EQ(scripted.boxes().first(), first);
    EXPECT_TRUE(scripted.last().title.isEmpty());
}

TEST(ScriptedPresenter, ScopeRestoresPreviousPresenter) {
    ScriptedPresenter outer;
    ScopedPresenter outerScope(outer);
    {
        ScriptedPresenter inner;
        ScopedPresenter innerScope(inner);
        showMessage(u"a"_qs, u"a"_qs, MessageIcon::None, MessageButtons::Ok, MessageAnswer::Ok);
        EXPECT_EQ(inner.boxes().size(), 1);
    }
    // Once the inner scope ends, boxes go to the outer presenter again. The outer presenter saw
    // only "b", never "a".
    showMessage(u"b"_qs, u"b"_qs, MessageIcon::None, MessageButtons::Ok, MessageAnswer::Ok);
    ASSERT_EQ(outer.boxes().size(), 1);
    EXPECT_EQ(outer.last().title, u"b"_qs);
}

TEST(ShowFailure, ExclamationOkErrorTitleAndBlankLineBeforeDetail) {
    ScriptedPresenter scripted;
    ScopedPresenter scope(scripted);
    showFailure(u"伝票を登録できませんでした。"_qs, u"database is locked"_qs);
    // With an empty detail, the text is the message alone, with no blank line added.
    showFailure(u"印刷できませんでした。"_qs, QString());
    ASSERT_EQ(scripted.boxes().size(), 2);
    // The expected box: message, then "\n\n", then detail, under the fixed error title, with an
    // Exclamation icon and a single Ok button.
    const MessageBox expected{u"エラー"_qs,
                              u"伝票を登録できませんでした。\n\ndatabase is locked"_qs,
                              MessageIcon::Exclamation, MessageButtons::Ok, MessageAnswer::Ok};
    EXPECT_EQ(scripted.boxes()[0], expected);
    EXPECT_EQ(scripted.boxes()[1].text, u"印刷できませんでした。"_qs);
}

// The real presenter: the box has the default title, the preselected button, and Escape
// answers No.
TEST(QtMessagePresenter, DefaultTitleDefaultButtonAndEscape) {
    // An empty box title is replaced by this display name, which seenTitle checks.
    QApplication::setApplicationDisplayName(u"Zemko"_qs);
    struct Case {
        MessageAnswer defaultButton;
        bool pressEscape;
        MessageAnswer expected;
    };
    // Case three: Escape (reject) answers No even though Yes is the default button.
    const Case cases[] = {
        {MessageAnswer::No, false, MessageAnswer::No},
        {MessageAnswer::Yes, false, MessageAnswer::Yes},
        {MessageAnswer::Yes, true, MessageAnswer::No},
    };
    for (const Case& c : cases) {
        QString seenTitle;
        QString seenText;
        // The timer fires inside the modal loop that present() runs. At that point
        // activeModalWidget() is the box under test.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seenTitle = box->windowTitle();
            seenText = box->text();
            if (c.pressEscape)
                box->reject();
            else
                box->defaultButton()->click();
        });
        // present() blocks until the timer's click or reject closes the box.
        QtMessagePresenter presenter;
        const MessageAnswer a = presenter.present(
            {QString(), u"本文"_qs, MessageIcon::Question, MessageButtons::YesNo, c.defaultButton});
        EXPECT_EQ(a, c.expected);
        EXPECT_EQ(seenTitle, u"Zemko"_qs);
        EXPECT_EQ(seenText, u"本文"_qs);
    }
}

// Qt's own button texts are Japanese whatever the system locale (the test main loads Qt's
// Japanese translation as the program's start-up does).
TEST(QtMessagePresenter, ButtonsSpeakJapanese) {
    struct Case {
        MessageButtons buttons;
        QStringList expected;
    };
    const Case cases[] = {
        {MessageButtons::YesNo, {u"はい"_s, u"いいえ"_s}},
        {MessageButtons::Ok, {u"OK"_s}},
    };
    for (const Case& c : cases) {
        QStringList seen;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            for (QAbstractButton* b : box->buttons()) {
                // The access-key marker aside: "はい(&Y)" reads "はい".
                QString text = b->text();
                // Strips an "(&X)" access-key suffix or a lone "&". For example, "はい(&Y)" becomes
                // "はい" and "&OK" becomes "OK".
                text.remove(QRegularExpression(u"\\(&.\\)|&"_s));
                seen << text;
            }
            box->defaultButton()->click();
        });
        QtMessagePresenter presenter;
        presenter.present(
            {QString(), u"本文"_s, MessageIcon::Question, c.buttons,
             c.buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Yes});
        // Both lists are sorted, so the check ignores the order in which the box lays out its
        // buttons.
        seen.sort();
        QStringList expected = c.expected;
        expected.sort();
        EXPECT_EQ(seen, expected);
    }
}

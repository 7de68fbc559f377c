/*
 * Checks ShowMsg against a table holding each catalogue entry, keyed by group and kind. A
 * ScriptedPresenter is installed for the fixture's lifetime by ScopedPresenter. Before each call
 * the presenter is reset and given a scripted answer. The box it records is then compared with the
 * one expectedBox builds from the table. Questions return true only when answered Yes; notes and
 * warnings return false whatever the script answers, and an unknown group/kind pair records no box
 * at all.
 */
#include "platform/ui/message_presenter.h"
#include "shell/message_catalogue.h"
#include "shell/show_msg.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace zemko::ui;
using zemko::shell::ShowMsg;

namespace {

// AskNo and AskYes both give a Yes/No question and differ only in which button is the default;
// Note and Warn are shown without a question and are told apart by their icon.
enum class Style { AskNo, AskYes, Note, Warn };

// One catalogue entry as the test expects it: group and kind are the keys passed to ShowMsg, and
// title, message and style describe the box that should be recorded.
struct Expected {
    const char16_t* group;
    const char16_t* kind;
    const char16_t* message; // as shown for the caller's text "XX"
    const char16_t* title;
    Style style;
};

// Every entry, with the text "XX".
const Expected catalogue[] = {
    {u"登録", u"確認", u"XX を登録します。よろしいですか", u"登録の確認", Style::AskYes},
    {u"登録", u"データ確認", u"データ XX を登録します。よろしいですか", u"登録の確認",
     Style::AskYes},
    {u"登録", u"コード指定", u"コードが指定されていません。コードを指定してください。", u"登録注意",
     Style::Note},
    {u"登録", u"完了", u"XX を登録しました。", u"登録完了", Style::Note},
    {u"登録", u"完了2", u"データ  XX を登録しました。", u"登録完了", Style::Note},
    {u"登録", u"チェック", u"入力必須項目が空白です。", u"入力項目のチェック", Style::Note},
    {u"登録", u"商品未登録", u"登録商品データがありません。", u"入力項目のチェック", Style::Note},
    {u"登録", u"データなし", u"登録がデータがありません。", u"入力項目のチェック", Style::Note},
    {u"転記", u"確認", u"XX に転記します。よろしいですか", u"登録の確認", Style::AskNo},
    {u"削除", u"確認", u"すべてのデータを削除します。よろしいですか", u"削除の確認", Style::AskNo},
    {u"削除", u"伝票確認", u"伝票 XX を削除します。よろしいですか", u"削除の確認", Style::AskNo},
    {u"削除", u"伝票確認2", u"XX を削除します。よろしいですか", u"削除の確認", Style::AskNo},
    {u"削除", u"データ確認", u"データ XX を削除します。よろしいですか", u"削除の確認",
     Style::AskNo},
    {u"削除", u"指定確認", u"指定された XX を削除します。よろしいですか", u"削除の確認",
     Style::AskNo},
    {u"削除", u"伝票完了", u"伝票 XX を削除しました。", u"削除の完了", Style::Note},
    {u"削除", u"削除不可能", u"XX削除できません。", u"削除の拒否", Style::Note},
    {u"削除", u"伝票完了2", u"XX を削除しました。", u"削除の完了", Style::Note},
    {u"削除", u"完了", u"データ XX を削除しました。", u"削除の完了", Style::Note},
    {u"削除", u"削除不可",
     u"XX にデータがあるため削除できません。メンテナンス機能で削除してください。", u"削除不可",
     Style::Note},
    {u"入力", u"上行空白", u"上の行が空白です。データは連続して指定してください。", u"入力注意",
     Style::Note},
    {u"入力", u"区分なし", u"区分が指定されていません。区分を指定してください", u"入力注意",
     Style::Warn},
    {u"入力", u"必須入力なし", u"XX指定されていません。確認してください", u"入力注意", Style::Warn},
    {u"入力", u"重複", u"XXが重複しています。確認してください", u"入力注意", Style::Warn},
    {u"入力", u"範囲外", u"XXが指定範囲外です。確認してください", u"入力注意", Style::Warn},
    {u"入力", u"数字のみ", u"XXには数字以外使用できません", u"入力注意", Style::Warn},
    {u"行指定", u"無効行", u"無効な行が指定されています。行指定をやり直してください。", u"入力注意",
     Style::Warn},
    {u"行指定", u"指定なし", u"行が指定されていません。行指定してください。", u"入力注意",
     Style::Warn},
    {u"行指定", u"重複", u"指定行は１回に１行です。行指定をやり直してください。", u"入力注意",
     Style::Warn},
    {u"行指定", u"余白なし", u"行挿入する余白はありません。", u"行挿入注意", Style::Warn},
    {u"クリア", u"確認", u"画面をクリアします。よろしいですか", u"画面クリアの確認", Style::AskNo},
    {u"印刷", u"確認", u"XXを印刷します。よろしいですか", u"印刷の確認", Style::AskNo},
    {u"その他", u"コピー完了", u"XXコピーしました。", u"コピー完了", Style::Note},
    {u"その他", u"読込み完了", u"XX読込みしました。", u"読込完了", Style::Note},
    {u"その他", u"メッセージ", u"XX", u"キーチェック", Style::Note},
    {u"その他", u"ファイルなし", u"XXがありません。確認してください。", u"キーチェック",
     Style::Note},
    {u"その他", u"確認", u"XX、よろしいですか", u"確認", Style::AskYes},
};

// Builds the box ShowMsg should record for an entry. For Note and Warn only the icon is set, so
// buttons and defaultButton keep MessageBox's own defaults, and the equality check against the
// recorded box checks those defaults too.
MessageBox expectedBox(const Expected& e) {
    MessageBox box;
    box.title = QString::fromUtf16(e.title);
    box.text = QString::fromUtf16(e.message);
    switch (e.style) {
    case Style::AskNo:
    case Style::AskYes:
        box.icon = MessageIcon::Question;
        box.buttons = MessageButtons::YesNo;
        // For example 削除/確認 is AskNo, so its box defaults to No, while 登録/確認 is AskYes and
        // defaults to Yes.
        box.defaultButton = e.style == Style::AskNo ? MessageAnswer::No : MessageAnswer::Yes;
        break;
    case Style::Note:
        box.icon = MessageIcon::Information;
        break;
    case Style::Warn:
        box.icon = MessageIcon::Exclamation;
        break;
    }
    return box;
}

// Turns a char16_t literal from the tables into a QString, for ShowMsg's arguments and the trace
// labels.
QString s(const char16_t* t) {
    return QString::fromUtf16(t);
}

// presenter is declared before scope, so it is constructed before ScopedPresenter takes it and
// destroyed after scope is, as members are destroyed in reverse order.
class MessageCatalogue : public ::testing::Test {
protected:
    ScriptedPresenter presenter;
    ScopedPresenter scope{presenter};
};

// Each entry is shown twice, once per scripted answer, so an entry that returned true whatever the
// answer would fail on the No pass.
TEST_F(MessageCatalogue, EveryEntryShowsItsBoxAndAnswersYesOnlyForQuestions) {
    for (const Expected& e : catalogue) {
        SCOPED_TRACE(s(e.group).toStdString() + "/" + s(e.kind).toStdString());
        const bool question = e.style == Style::AskNo || e.style == Style::AskYes;
        for (MessageAnswer answer : {MessageAnswer::Yes, MessageAnswer::No}) {
            // Without the reset the second pass would see two boxes and the size check would fail.
            presenter.reset();
            // Non-questions are scripted Ok, the only answer their box offers; their expected
            // result is false on both passes.
            presenter.answer(question ? answer : MessageAnswer::Ok);
            const bool result = ShowMsg(s(e.group), s(e.kind), u"XX");
            ASSERT_EQ(presenter.boxes().size(), 1);
            EXPECT_EQ(presenter.last(), expectedBox(e));
            EXPECT_EQ(result, question && answer == MessageAnswer::Yes);
        }
    }
    // Every entry of the catalogue is listed above (plus その他/注意, tested on its own).
    EXPECT_EQ(zemko::shell::messageCatalogue().size(), std::size(catalogue) + 1);
}

// A script may answer Yes even to a box without a Yes button; ShowMsg still returns false because
// the entry is a note, not a question.
TEST_F(MessageCatalogue, NoteAnsweredYesByAScriptStillReturnsFalse) {
    presenter.answer(MessageAnswer::Yes);
    EXPECT_FALSE(ShowMsg(u"登録", u"完了", u"設定"));
}

// その他/注意 is the one entry left out of the table: its text is the caller's text unchanged, so only
// the text, the Ok button and a non-empty title are checked.
TEST_F(MessageCatalogue, CautionShowsTheTextAloneWithOk) {
    EXPECT_FALSE(ShowMsg(u"その他", u"注意", u"小計行には指定できません"));
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_EQ(presenter.last().text, u"小計行には指定できません"_s);
    EXPECT_EQ(presenter.last().buttons, MessageButtons::Ok);
    EXPECT_FALSE(presenter.last().title.isEmpty());
}

// Both keys are matched exactly, with no trimming or width folding; every pair here misses, and
// although the presenter is scripted Yes each time it must record no box.
TEST_F(MessageCatalogue, UnknownGroupsAndKindsShowNothing) {
    const std::pair<const char16_t*, const char16_t*> unknown[] = {
        {u"その他", u"完了"}, // a kind only other groups have
        {u"行指定", u"確認"}, //
        {u"登録", u"確認 "},  // compared exactly
        {u"登録 ", u"確認"},  //
        {u"ｸﾘｱ", u"確認"},    // no folding of half-width forms
        {u"保存", u"確認"},   // not a group
        {u"", u""},           //
    };
    for (const auto& [group, kind] : unknown) {
        presenter.answer(MessageAnswer::Yes);
        EXPECT_FALSE(ShowMsg(s(group), s(kind), u"XX")) << s(group).toStdString();
    }
    EXPECT_TRUE(presenter.boxes().isEmpty());
}

// The caller's text replaces XX as it stands: an empty text leaves the space that followed XX,
// giving " を削除しました。", and a newline passes through untouched.
TEST_F(MessageCatalogue, TextIsJoinedAsItStands) {
    ShowMsg(u"削除", u"伝票完了2", u"");
    EXPECT_EQ(presenter.last().text, u" を削除しました。"_s);
    ShowMsg(u"その他", u"メッセージ", u"一行目\n二行目");
    EXPECT_EQ(presenter.last().text, u"一行目\n二行目"_s);
    // Entries that ignore the text show the same message whatever is passed.
    ShowMsg(u"行指定", u"重複", u"品名");
    EXPECT_EQ(presenter.last().text, u"指定行は１回に１行です。行指定をやり直してください。"_s);
    // 入力/重複 does take the text, unlike 行指定/重複 just above, so the same kind name in two groups
    // gives different messages.
    ShowMsg(u"入力", u"重複", u"品名");
    EXPECT_EQ(presenter.last().text, u"品名が重複しています。確認してください"_s);
}

// ShowMsg登録 and ShowMsg転記 take Values rather than texts: the integer 125 is shown as "125", and a
// null Value is shown as the empty text.
TEST_F(MessageCatalogue, RegisterGroupTakesVariantValues) {
    presenter.answer(MessageAnswer::Yes);
    EXPECT_TRUE(zemko::shell::ShowMsg登録(zemko::Value(u"確認"), zemko::Value(125)));
    EXPECT_EQ(presenter.last().text, u"125 を登録します。よろしいですか"_s);
    zemko::shell::ShowMsg登録(zemko::Value(u"完了"), zemko::Value::null());
    EXPECT_EQ(presenter.last().text, u" を登録しました。"_s);
    presenter.answer(MessageAnswer::Yes);
    EXPECT_TRUE(zemko::shell::ShowMsg転記(zemko::Value(u"確認"), zemko::Value(u"商品")));
    EXPECT_EQ(presenter.last().text, u"商品 に転記します。よろしいですか"_s);
}

} // namespace

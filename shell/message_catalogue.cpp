/*
 * Holds the message catalogue as data, built from UTF-16 literals into MessageEntry values.
 * withText makes entries that wrap the caller's text between a prefix and a suffix, and fixed
 * makes entries whose whole message is set and which ignore the caller's text. buildCatalogue
 * lists them in one braced list, and messageCatalogue builds that list once and hands out the same
 * copy to every caller.
 */
#include "shell/message_catalogue.h"

namespace zemko::shell {

namespace {

using S = MessageStyle;

// An entry that uses the caller's text. For example, prefix "データ ", text "A1" and suffix "
// を登録します。よろしいですか" give "データ A1 を登録します。よろしいですか".
MessageEntry withText(const char16_t* group, const char16_t* kind, const char16_t* prefix,
                      const char16_t* suffix, const char16_t* title, MessageStyle style) {
    // The braces fill MessageEntry's members in their declared order: group, kind, prefix, suffix,
    // usesText, title, style. Reordering the struct's QString members would silently swap these
    // texts.
    return {QString::fromUtf16(group),
            QString::fromUtf16(kind),
            QString::fromUtf16(prefix),
            QString::fromUtf16(suffix),
            true,
            QString::fromUtf16(title),
            style};
}

// The whole message goes into prefix, with suffix empty and usesText false, so the caller's text
// is dropped.
MessageEntry fixed(const char16_t* group, const char16_t* kind, const char16_t* message,
                   const char16_t* title, MessageStyle style) {
    return {QString::fromUtf16(group),
            QString::fromUtf16(kind),
            QString::fromUtf16(message),
            QString(),
            false,
            QString::fromUtf16(title),
            style};
}

// A kind alone does not name an entry: 確認 occurs in several groups, and 重複 occurs in both 入力 and
// 行指定. A lookup must therefore match group and kind together. Entries with an empty prefix and
// suffix, such as その他/メッセージ, show the caller's text as it is.
QList<MessageEntry> buildCatalogue() {
    return {
        // 登録
        withText(u"登録", u"確認", u"", u" を登録します。よろしいですか", u"登録の確認",
                 S::AskYesFirst),
        withText(u"登録", u"データ確認", u"データ ", u" を登録します。よろしいですか",
                 u"登録の確認", S::AskYesFirst),
        fixed(u"登録", u"コード指定", u"コードが指定されていません。コードを指定してください。",
              u"登録注意", S::Note),
        withText(u"登録", u"完了", u"", u" を登録しました。", u"登録完了", S::Note),
        withText(u"登録", u"完了2", u"データ  ", u" を登録しました。", u"登録完了", S::Note),
        fixed(u"登録", u"チェック", u"入力必須項目が空白です。", u"入力項目のチェック", S::Note),
        fixed(u"登録", u"商品未登録", u"登録商品データがありません。", u"入力項目のチェック",
              S::Note),
        fixed(u"登録", u"データなし", u"登録がデータがありません。", u"入力項目のチェック",
              S::Note),
        // 転記
        withText(u"転記", u"確認", u"", u" に転記します。よろしいですか", u"登録の確認",
                 S::AskNoFirst),
        // 削除
        fixed(u"削除", u"確認", u"すべてのデータを削除します。よろしいですか", u"削除の確認",
              S::AskNoFirst),
        withText(u"削除", u"伝票確認", u"伝票 ", u" を削除します。よろしいですか", u"削除の確認",
                 S::AskNoFirst),
        withText(u"削除", u"伝票確認2", u"", u" を削除します。よろしいですか", u"削除の確認",
                 S::AskNoFirst),
        withText(u"削除", u"データ確認", u"データ ", u" を削除します。よろしいですか",
                 u"削除の確認", S::AskNoFirst),
        withText(u"削除", u"指定確認", u"指定された ", u" を削除します。よろしいですか",
                 u"削除の確認", S::AskNoFirst),
        withText(u"削除", u"伝票完了", u"伝票 ", u" を削除しました。", u"削除の完了", S::Note),
        withText(u"削除", u"削除不可能", u"", u"削除できません。", u"削除の拒否", S::Note),
        withText(u"削除", u"伝票完了2", u"", u" を削除しました。", u"削除の完了", S::Note),
        withText(u"削除", u"完了", u"データ ", u" を削除しました。", u"削除の完了", S::Note),
        withText(u"削除", u"削除不可", u"",
                 u" にデータがあるため削除できません。メンテナンス機能で削除してください。",
                 u"削除不可", S::Note),
        // 入力
        fixed(u"入力", u"上行空白", u"上の行が空白です。データは連続して指定してください。",
              u"入力注意", S::Note),
        fixed(u"入力", u"区分なし", u"区分が指定されていません。区分を指定してください",
              u"入力注意", S::Warn),
        withText(u"入力", u"必須入力なし", u"", u"指定されていません。確認してください",
                 u"入力注意", S::Warn),
        withText(u"入力", u"重複", u"", u"が重複しています。確認してください", u"入力注意",
                 S::Warn),
        withText(u"入力", u"範囲外", u"", u"が指定範囲外です。確認してください", u"入力注意",
                 S::Warn),
        withText(u"入力", u"数字のみ", u"", u"には数字以外使用できません", u"入力注意", S::Warn),
        // 行指定
        fixed(u"行指定", u"無効行", u"無効な行が指定されています。行指定をやり直してください。",
              u"入力注意", S::Warn),
        fixed(u"行指定", u"指定なし", u"行が指定されていません。行指定してください。", u"入力注意",
              S::Warn),
        fixed(u"行指定", u"重複", u"指定行は１回に１行です。行指定をやり直してください。",
              u"入力注意", S::Warn),
        fixed(u"行指定", u"余白なし", u"行挿入する余白はありません。", u"行挿入注意", S::Warn),
        // クリア
        fixed(u"クリア", u"確認", u"画面をクリアします。よろしいですか", u"画面クリアの確認",
              S::AskNoFirst),
        // 印刷
        withText(u"印刷", u"確認", u"", u"を印刷します。よろしいですか", u"印刷の確認",
                 S::AskNoFirst),
        // その他
        withText(u"その他", u"コピー完了", u"", u"コピーしました。", u"コピー完了", S::Note),
        withText(u"その他", u"読込み完了", u"", u"読込みしました。", u"読込完了", S::Note),
        withText(u"その他", u"メッセージ", u"", u"", u"キーチェック", S::Note),
        withText(u"その他", u"ファイルなし", u"", u"がありません。確認してください。",
                 u"キーチェック", S::Note),
        withText(u"その他", u"確認", u"", u"、よろしいですか", u"確認", S::AskYesFirst),
        withText(u"その他", u"注意", u"", u"", u"注意", S::Warn),
    };
}

} // namespace

const QList<MessageEntry>& messageCatalogue() {
    // A function-local static is built on the first call only, and its initialisation is
    // thread-safe. The returned reference stays valid until the program ends.
    static const QList<MessageEntry> catalogue = buildCatalogue();
    return catalogue;
}

} // namespace zemko::shell

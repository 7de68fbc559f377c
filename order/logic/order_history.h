#pragma once

#include "order/logic/screen_message.h"
#include "platform/db/database.h"
#include "platform/db/value.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace zemko::order {

// The columns of the history list, by position; each is bound to the w履歴リスト field of the same
// name. The list shows a slip's number, date and supplier (the 表示 fields) on the first of its
// lines only; 伝票番号, 日付 and 仕入先名 hold them on every line.
enum class 履歴列 {
    チェック = 0,
    伝票番号,
    表示伝票番号,
    日付,
    表示日付,
    仕入先名,
    表示仕入先名,
    品名,
    済,
};

// The conditions of the history page; an empty text or an invalid date is no condition.
struct HistoryConditions {
    QString 仕入先名;    // 仕入先名 equals it (as master names compare)
    QDate 開始;          // 日付 on or after it
    QDate 終了;          // 日付 on or before it
    QString 品名;        // 品名 contains it, every character standing for itself
    bool 未納品 = false; // only lines whose 済 is False
};

// The search (Read発注履歴): w履歴リスト is refilled with the 発注書 lines that meet every
// condition, by 伝票番号 descending, then 日付 descending, the lines of a slip in their order.
// The first row of each run of rows with the same 日付, 伝票番号 and 仕入先名 carries them in its
// 表示 fields too; the other rows of the run have those Null. One transaction on the work
// database: when the search fails the list is emptied and the count still given. Hands back
// num登録件数, the listed lines; a failure's detail is the database's text.
zemko::Outcome<int> Read発注履歴(zemko::db::Database& data, zemko::db::Database& work,
                                 const HistoryConditions& conditions);

// Empties w履歴リスト (Clear履歴).
zemko::Outcome<> Clear履歴(zemko::db::Database& work);

// The items of cmb履歴品名: the non-Null 品名 of 商品マスタ, by 品名 when 商品表示順 is
// "品名順", else by ふりがな. nullopt when the master has no row: the combo keeps its items.
// Throws zemko::db::Error when the master cannot be read.
std::optional<QStringList> AddCmb履歴品名(zemko::db::Database& data,
                                          const zemko::Value& 商品表示順);

// The confirmation before deleting the ticked slips: ("削除", "指定確認", "発注書").
ScreenMessage Confirm履歴削除Message();

// What a delete of the ticked slips did; it comes also with a failure
// ("伝票を削除できませんでした。" for the first slip whose delete failed), as the other slips are
// deleted all the same.
struct HistoryDeletion {
    bool anyTicked = false;      // false: nothing was done, nothing to refresh
    QList<std::int32_t> deleted; // slips deleted, in the order they were ticked
    QList<std::int32_t> failed;  // slips left whole because their delete failed
    // Fails with the database's texts, one a line, for deleted slips whose rows stayed in the
    // list.
    zemko::Outcome<> listRemoval;

    bool operator==(const HistoryDeletion&) const = default;
};
// Deletes every slip ticked in w履歴リスト (Delete履歴), header and all lines, each slip in its
// own transaction, then removes the ticked rows of the deleted slips from the list (the rows of
// a slip whose delete failed stay, ticked; a deleted slip whose rows cannot be removed keeps them
// until the next search, and listError says why). Refresh the list after it when anyTicked.
zemko::Outcome<HistoryDeletion> Delete履歴(zemko::db::Database& data, zemko::db::Database& work);

} // namespace zemko::order

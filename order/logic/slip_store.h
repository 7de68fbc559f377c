#pragma once

#include "order/logic/screen_message.h"
#include "platform/db/database.h"
#include "platform/db/value.h"

#include <QDate>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace zemko::order {

// The header controls whose focus EntryCheck moves.
enum class SlipField { None, txtNo, dt日付, cmb仕入先名 };

struct EntryCheckResult {
    bool ok = false;
    SlipField focus = SlipField::None; // where the focus goes when !ok
    ScreenMessage message;             // what to show when !ok
    std::int32_t number = 0;           // the slip number when ok

    bool operator==(const EntryCheckResult&) const = default;
};
// The checks before a store, in this order, the first failure ending them: an empty slip
// number, no date, an empty supplier, each with ("登録", "チェック", "") and the focus on that
// field. A slip number that is no whole number from 1 to 2147483647 is refused as the slip
// number box refuses it (Check伝票番号), focus on txtNo.
EntryCheckResult EntryCheck(QStringView txtNo, bool hasDate, QStringView 仕入先名);

// The confirmation before a store: ("登録", "確認", " " + supplier). Store only on Yes.
ScreenMessage Confirm登録Message(QStringView 仕入先名);

// The header of the slip on screen, as the store takes it.
struct SlipHeader {
    std::int32_t 伝票番号 = 0;
    QDate 日付;
    QString 仕入先名;
    QString 仕入先情報;
    QString 敬称;
    QString 件名;        // "" is stored as Null
    QString メモ;        // "" is stored as Null
    zemko::Value 税抜計; // Null or Empty (an empty box) is not written
    zemko::Value 消費税;
    zemko::Value 合計;
    zemko::Value 発注金額;
};

// A stored slip. A failure is shown instead of the completion; the screen stays unchanged.
struct StoredSlip {
    int lineCount = 0;        // the lines written to 発注書
    ScreenMessage completion; // ("登録", "完了", " " + supplier) after a store

    bool operator==(const StoredSlip&) const = default;
};

// Stores the slip (Entry発注書) in one transaction on the main database: the supplier and the
// products into the masters, the old header and lines of the number deleted, every line of w明細
// that holds a name, quantity, unit, price, amount or remark written in line order with 行番号
// 0, 1, … (wholly blank lines left out; each stored line's unit entered into the code master),
// the header written, the counter raised. Any failure undoes all of it and
// gives the failure notice "伝票を登録できませんでした。" with the database's text; the caller
// then shows that notice and leaves the screen as it is. After a store the caller shows the
// completion message and runs the full reset. The grid must have written its pending row into
// w明細 before.
zemko::Outcome<StoredSlip> Entry発注書(zemko::db::Database& data, zemko::db::Database& work,
                                       const SlipHeader& header);

} // namespace zemko::order

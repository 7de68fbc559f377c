#pragma once

#include "order/logic/order_settings.h"
#include "order/logic/screen_message.h"
#include "order/logic/totals.h"
#include "platform/db/database.h"
#include "platform/db/value.h"

#include <QDate>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace zemko::order {

// The header controls as a loaded slip fills them. A member without a value leaves its control
// as the partial reset left it.
struct LoadedHeader {
    QDate 日付;                        // invalid: the date box is emptied
    std::optional<QString> 仕入先名;   // text of cmb仕入先名
    std::optional<QString> 仕入先情報; // text of txt仕入先情報
    QString 敬称;                      // text of cmb敬称 ("" when stored Null)
    QString メモ;
    QString 件名;
    zemko::Value 消費税; // Null: empty box
    zemko::Value 税抜計;
    zemko::Value 合計;
    zemko::Value 発注金額;

    bool operator==(const LoadedHeader&) const = default;
};

// The header row of the slip (Read発注書ヘッダ); nullopt when there is none. Throws
// zemko::db::Error when it cannot be read.
std::optional<LoadedHeader> Read発注書ヘッダ(zemko::db::Database& data, std::int32_t number);

// A loaded slip. When the header or the lines could not be read the load fails with the
// database's text (and found is false unless the header was read before the lines failed): the
// screen shows "伝票を読み込めませんでした。".
struct LoadedSlip {
    bool found = false; // a header was found: the screen fills the header controls from
                        // `header`, shows `totals` and sets LinesEdited False; without one it
                        // keeps what its partial reset showed (header.日付 is then today)
    LoadedHeader header;
    // The total boxes: recomputed (Calc明細 with LinesEdited False and the stored 発注金額) after
    // a load, all empty without a slip. When they could not be computed the screen shows the
    // totals failure notice.
    zemko::Outcome<Totals> totals;
    int lineCount = 0; // lines put into w明細 (at most 99)
};

// Loads slip `number` (Read発注書). w明細 is rebuilt whole, in one transaction: the stored lines
// in 伝票区分, 行番号 order into rows 1, 2, … (at most 99; 商品区分 empty), blank rows after
// them; without a stored header all 99 rows are blank. today is the date an unknown number
// shows.
zemko::Outcome<LoadedSlip> Read発注書(zemko::db::Database& data, zemko::db::Database& work,
                                      std::int32_t number, const OrderSettings& settings,
                                      QDate today);

// The confirmation before a delete: ("削除", "伝票確認", text of txtNo).
ScreenMessage Confirm削除Message(QStringView txtNo);

// Deletes the lines and the header of slip `number` in one transaction (Delete発注書); a
// number without a slip deletes nothing and still counts as done. After a delete the screen
// runs the full reset; after a failure ("伝票を削除できませんでした。" and the database's text) it
// shows the notice and stays as it is.
zemko::Outcome<> Delete発注書(zemko::db::Database& data, std::int32_t number);

} // namespace zemko::order

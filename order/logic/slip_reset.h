#pragma once

#include "order/logic/master_entry.h"
#include "order/logic/order_settings.h"
#include "platform/db/database.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace zemko::order {

// The database side of the reset Clear発注書(full); the screen applies the result to its
// controls (and does the control steps itself: honorific items, empty boxes, today's date,
// company labels). When a step failed the outcome fails with the database's text of the first
// step that failed, and txtNo is then "".
struct ResetWork {
    bool full = false;
    // Full reset only; nullopt leaves the combo's items as they are.
    std::optional<QStringList> 仕入先名List; // cmb仕入先名 and cmb履歴仕入先名
    std::optional<QStringList> 履歴品名List; // cmb履歴品名
    DropDownsRebuilt dd;                     // drop-downs to re-read (also w商品参照 when full)
    QString txtNo;                           // the next slip number ("" when none can be given)
};

// Partial (full == false): w明細 becomes 99 blank lines. Full, then also: w商品参照 rebuilt,
// w履歴リスト emptied, w単位参照 and w備考参照 rebuilt, the supplier and item lists read, and the
// next slip number proposed. Each step passes over its own failure and the next one runs; a
// failure leaves no slip number, so that the lines on screen are never stored under a new one,
// and the screen shows the reset's failure notice.
zemko::Outcome<ResetWork> Clear発注書Work(zemko::db::Database& data, zemko::db::Database& work,
                                          const OrderSettings& settings, bool full);

inline constexpr char16_t ResetFailedText[] = u"画面を初期化できませんでした。";

} // namespace zemko::order

#pragma once

#include "platform/error/outcome.h"

#include "order/logic/order_settings.h"
#include "platform/db/currency.h"
#include "platform/db/database.h"
#include "platform/db/value.h"

#include <QString>

namespace zemko::order {

// The four total boxes of the order page; Null stands for an empty box.
struct Totals {
    zemko::Value 税抜計;
    zemko::Value 消費税;
    zemko::Value 合計;
    zemko::Value 発注金額;

    bool operator==(const Totals&) const = default;
};

// The fixed consumption tax rate.
inline constexpr double 消費税率 = 0.05;

// The totals from the two sums of the lines: total (every line but subtotal lines) and htotal
// (the taxable ones among them). 外税 adds round(htotal × 0.05); 内税 takes
// round(htotal − currency(htotal ÷ 1.05)) out of the taxable sum; any other 税区分 has no tax.
// round is Calc端数 with 税端数. A total of exactly 0 shows 税抜計 0 and leaves 消費税 and 合計
// empty. 発注金額 follows 合計 while linesEdited is true; otherwise it keeps current発注金額.
Totals CalcTotals(zemko::Currency total, zemko::Currency htotal, const OrderSettings& settings,
                  bool linesEdited, const zemko::Value& current発注金額);

// The two sums over w明細.
struct LineSums {
    zemko::Currency total;
    zemko::Currency htotal;
};
// Throws zemko::db::Error when a sum cannot be read.
LineSums Sum明細(zemko::db::Database& work);

// Recomputes the totals from w明細 (Calc明細): the screen writes the four boxes from the result.
// When the sums cannot be read, the outcome fails with the database's text and still hands back
// the totals to show: 税抜計, 消費税 and 合計 empty, 発注金額 keeping current発注金額; the screen
// then shows the failure notice.
zemko::Outcome<Totals> Calc明細(zemko::db::Database& work, const OrderSettings& settings,
                                bool linesEdited, const zemko::Value& current発注金額);

inline constexpr char16_t TotalsFailedText[] = u"合計を計算できませんでした。";

} // namespace zemko::order

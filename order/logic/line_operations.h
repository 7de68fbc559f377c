#pragma once

#include "order/logic/screen_message.h"
#include "platform/db/currency.h"
#include "platform/db/database.h"

#include <QString>

namespace zemko::order {

// The text of a subtotal line's 品名: a half-width blank, 小, a half-width blank, 計.
inline constexpr char16_t 小計品名[] = u" 小 計";

// What a line operation did when it did not fail. A failed one (the rebuild failed and was
// undone; w明細 is as it was) is the outcome's failure, with the database's text as its detail.
struct LineOperation {
    enum class Status {
        Done,    // w明細 was rebuilt: refresh the grid, restore its page, run Calc明細
        NoLine,  // no current line (or one outside 1 to 99): nothing happens, nothing is shown
        Refused, // show `refusal` with ShowMsg; nothing changed, the focus stays
    };
    Status status = Status::NoLine;
    ScreenMessage refusal;
    zemko::Currency subtotal; // the amount of the new subtotal line (Create小計)

    bool operator==(const LineOperation&) const = default;
};

// Deletes line N of w明細 (LineDelete): the lines after it move up one place with all their
// fields, line 99 becomes blank. Rebuilt through w明細ソート in one transaction on the work
// database, so w明細 always keeps its 99 lines. The grid must have written its pending row first.
zemko::Outcome<LineOperation> LineDelete(zemko::db::Database& work, int N);

// Inserts a subtotal line at line N (Create小計): its 金額 is the sum of the amounts after the
// previous subtotal line (or line 1) and before N; lines N to 98 move down one place. Refusals,
// tested in this order, each shown with ("その他", "注意", text) unless noted:
//   line 1; line N is a subtotal line; the line before is a subtotal line; the line before has
//   no 品名; the line after is a subtotal line; and, with ("行指定", "余白なし", ""), line 99
//   holds a 品名 or a 金額 that the insertion would push out.
// One transaction on the work database, through w明細ソート.
zemko::Outcome<LineOperation> Create小計(zemko::db::Database& work, int N);

} // namespace zemko::order

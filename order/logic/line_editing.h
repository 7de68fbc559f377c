#pragma once

#include "order/logic/line_work_table.h"
#include "order/logic/order_settings.h"
#include "order/logic/screen_message.h"
#include "platform/db/currency.h"
#include "platform/db/database.h"
#include "platform/db/value.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace zemko::order {

// --- Product look-up -------------------------------------------------------------------------

// One product look-up by name (the program's ProductSeek record).
struct ProductSeekRec {
    zemko::Value 品名;     // the name looked up
    QString 単位;          // "" when the product has none or is not in the master
    zemko::Currency 単価;  // 0 when the product has none or is not in the master
    bool 非課税 = false;   // False when the product is not in the master
    zemko::Value ふりがな; // Null when the product has none or is not in the master

    bool operator==(const ProductSeekRec&) const = default;
};

inline constexpr char16_t ProductReadFailedText[] = u"商品マスタを読み込めませんでした。";
inline constexpr char16_t CodeEntryFailedText[] = u"コード表を登録できませんでした。";
inline constexpr char16_t ListNotShownText[] = u"一覧を表示できませんでした。";

// Looks 品名 up in 商品マスタ (master name equality, zemko::db::nameEquals) and fills the other
// members from the first row found. A failing database leaves the not-found values and its text
// in error; nothing is shown.
zemko::Outcome<ProductSeekRec> Seek商品(zemko::db::Database& data, const zemko::Value& 品名);

// --- Entries ---------------------------------------------------------------------------------

// The product name limit of the grid, in Shift-JIS bytes.
inline constexpr int 品名MaxBytes = 50;
// The text cut to 50 Shift-JIS bytes; a double-byte character split at byte 50 is dropped
// (49 bytes remain). A text that fits comes back exactly as typed.
QString Cut品名(QStringView text);

// The number a numeric cell's text stands for (grouping commas, blanks around it, full-width
// digits accepted); nullopt for an empty or non-numeric text.
std::optional<double> parse数値(QStringView text);

// The accepted ranges; a bound itself is in range, an empty cell (Null) never out of range.
bool 数量InRange(const zemko::Value& v); // ±999999.99
bool 単価InRange(const zemko::Value& v); // ±99999999.99
bool 金額InRange(const zemko::Value& v); // ±9999999999

// What the screen does with an entry before the grid accepts it.
struct CellEntryCheck {
    bool accept = true; // false: refuse the entry; the cell shows its previous value again
    QString text;       // the text to accept (品名 cut to 50 bytes; others as typed)
};
// 数量, 単価, 金額: a text that is not a number (an empty one included) is refused.
// 品名: cut to 50 bytes. Every other column passes unchanged.
CellEntryCheck Check明細Entry(明細列 column, const QString& typed);

// --- Line amount -----------------------------------------------------------------------------

// The display patterns of the 数量 and 単価 columns by the 小数 setting: "Standard" (two
// decimals) or "#,###".
QString 数量Pattern(const zemko::Value& 小数);
QString 単価Pattern(const zemko::Value& 小数);

struct LineAmount {
    zemko::Value 金額;     // a whole Currency amount, or Null when 数量 or 単価 is empty
    bool overflow = false; // 数量 × 単価 lies beyond ±9999999999.99; 金額 is then Null
};
// 数量 × 単価 rounded by 行端数 (Calc端数). The two numbers are taken as the grid shows them
// under the 小数 setting ("#,###" shows whole numbers, and an amount of 0 as an empty cell).
LineAmount Calc明細金額(const zemko::Value& 数量, const zemko::Value& 単価,
                        const zemko::Value& 行端数, const zemko::Value& 小数);

// --- After a cell was accepted ---------------------------------------------------------------

// What the screen does after a cell's new value was accepted: write back the line's cells,
// set the current column back when asked, set LinesEdited when asked, re-read the drop-downs
// that were rebuilt; then write the line (the grid's update) and run Calc明細.
struct LineEdit {
    明細Line line;                        // the line with the changes applied
    std::optional<明細列> returnToColumn; // an entry was out of range: back into that column
    bool setLinesEdited = false;          // LinesEdited becomes True
    bool reload単位 = false;              // w単位参照 was rebuilt: re-read DD単位参照
    bool reload備考 = false;              // w備考参照 was rebuilt: re-read DD備考参照
};

// column is the grid's current column; line holds the current line with the accepted value.
// 品名: the product fill-in (単位, 単価 — empty when 0 —, 非課税, ふりがな; 数量, 金額, 備考 and
//       商品区分 stay; the name loses the blanks around it).
// 数量, 単価: an out-of-range value, or one whose product with the other lies beyond
//       ±9999999999.99, is emptied and the column is set back; then 金額 = Calc明細金額.
// 金額: an out-of-range value is emptied and the column set back; 金額 is not recomputed.
// 単位, 備考: a new name enters the first free code slot and the drop-down is rebuilt.
// A look-up or an entry that the database refused fails with the notice to show, and the line
// comes with it, filled as if the product were unknown or the name not entered.
zemko::Outcome<LineEdit> After明細Update(明細列 column, const 明細Line& line,
                                         zemko::db::Database& data, zemko::db::Database& work,
                                         const OrderSettings& settings);

} // namespace zemko::order

#pragma once

#include "order/logic/screen_message.h"
#include "platform/db/database.h"
#include "platform/db/value.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace zemko::order {

// The columns of the line grid, by position; each is bound to the w明細 field of the same name.
enum class 明細列 {
    行番号 = 0,
    品名,
    数量,
    単位,
    単価,
    金額,
    備考,
    済,
    非課税,
    ふりがな,
    商品区分,
    小計,
};
inline constexpr int 明細列Count = 12;

// The field name of a column ("品名" for 明細列::品名).
QString fieldName(明細列 column);
// The twelve field names in column order.
const QStringList& 明細Fields();

// The number of lines a slip has on screen; w明細 always holds exactly this many rows.
inline constexpr int 明細行数 = 99;

// One row of w明細. Empty fields are Null; the three yes/no fields are never Null.
struct 明細Line {
    zemko::Value 行番号;
    zemko::Value 品名;
    zemko::Value 数量;
    zemko::Value 単位;
    zemko::Value 単価;
    zemko::Value 金額;
    zemko::Value 備考;
    zemko::Value 済 = false;
    zemko::Value 非課税 = false;
    zemko::Value ふりがな;
    zemko::Value 商品区分;
    zemko::Value 小計 = false;

    // A blank line: only 行番号 set, the yes/no fields False, everything else Null.
    static 明細Line blank(int 行番号);

    // Whether the line holds anything the user typed: a name (empty text too, as converted data
    // has it), a quantity, a unit, a price, an amount or a remark. Such a line is stored with the
    // slip and printed; only a line without any of them is blank, wherever it stands.
    bool holdsAnything() const;

    zemko::Value& field(明細列 column);
    const zemko::Value& field(明細列 column) const;
    bool operator==(const 明細Line&) const = default;
};

// The rows of w明細 in 行番号 order. Throws zemko::db::Error.
QList<明細Line> read明細(zemko::db::Database& work);
// The same for a table with the fields of w明細 (w明細ソート).
QList<明細Line> read明細Table(zemko::db::Database& work, const QString& table);
// Appends one row with every field of the line. Throws zemko::db::Error.
void insert明細(zemko::db::Database& work, const QString& table, const 明細Line& line);

// Rebuilds w明細 as the 99 blank lines 1 to 99, in one transaction: a failure leaves the table
// as it was.
zemko::Outcome<> Clear明細ワーク(zemko::db::Database& work);

// Rebuilds the product drop-down table w商品参照 from 商品マスタ, by 品名 when 商品表示順 is
// "品名順", else by ふりがな. One transaction on the work database.
zemko::Outcome<> SetDD品名(zemko::db::Database& data, zemko::db::Database& work,
                           const zemko::Value& 商品表示順);

} // namespace zemko::order

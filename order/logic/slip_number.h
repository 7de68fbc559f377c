#pragma once

#include "platform/error/outcome.h"

#include "order/logic/screen_message.h"
#include "platform/db/database.h"
#include "platform/db/value.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace zemko::order {

// The slip numbers the order screen accepts.
inline constexpr std::int32_t 伝票番号Min = 1;
inline constexpr std::int32_t 伝票番号Max = 2147483647;

// What the text of txtNo holds.
struct SlipNumberCheck {
    enum class Kind {
        Empty,   // "": nothing to do
        Valid,   // a whole number from 1 to 2147483647, in number
        Refused, // message to show; the screen empties txtNo and puts the focus back
    };
    Kind kind = Kind::Empty;
    std::int32_t number = 0;
    ScreenMessage message;

    bool operator==(const SlipNumberCheck&) const = default;
};
// Text that is not a number: ("入力", "数字のみ", "伝票番号"); a number that is not a whole
// number from 1 to 2147483647 (0, negative, fractional, too large): ("入力", "範囲外",
// "伝票番号").
SlipNumberCheck Check伝票番号(QStringView text);

// The numbers of 次伝票 and 前伝票: the number in txtNo plus or minus 1, kept within 1 to
// 2147483647. nullopt (the button does nothing) when txtNo is empty or holds no whole number.
std::optional<std::int32_t> Next伝票番号(QStringView text);
std::optional<std::int32_t> Previous伝票番号(QStringView text);

// The slip counter 自社情報.最大発注書番号 (Proc管理). key must be "最大発注書番号" (any other
// key gives Empty and changes nothing); op "Get" returns the next proposed number (the counter
// + 1, or 1 with no counter or no row) and ignores value; op "Set" raises the counter to value
// (a number) and returns Empty. Failures pass over: "Get" then gives Empty (an empty txtNo) and
// "Set" leaves the counter; either way the outcome fails with the database's text for the caller
// to show.
zemko::Outcome<zemko::Value> Proc管理(zemko::db::Database& data, QStringView key, QStringView op,
                                      const zemko::Value& value);

// "Get": the next number to propose; nullopt when the counter already stands at 2147483647 (no
// higher number can be proposed). Throws zemko::db::Error when the counter cannot be read.
std::optional<std::int32_t> Get次伝票番号(zemko::db::Database& data);
// "Set" after slip `stored` was stored: a Null counter becomes `stored`; a counter below it is
// raised to it; a higher or equal counter stays; without a 自社情報 row one is added holding it.
// Throws zemko::db::Error (the store runs it inside its transaction).
void Set最大発注書番号(zemko::db::Database& data, std::int32_t stored);

} // namespace zemko::order

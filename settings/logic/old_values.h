#pragma once

// What an old value is to the program: a key that identifies a master or a slip, and whether a
// slip number or a date is one the program can keep.

#include "platform/db/value.h"

#include <QString>
#include <optional>

namespace zemko::settings::conversion {

// An empty number: no value, or a text of blanks.
bool emptyNumber(const zemko::Value& v);

// A master name as the NOCASE collation compares it: ASCII letters without regard to case, every
// other character as it is. Null stands apart from every text.
QString masterNameKey(const zemko::Value& name);

// What identifies a slip beside its number: its supplier and its date at whole seconds.
QString slipIdentity(const zemko::Value& supplier, const zemko::Value& dateSeconds);

// The largest slip number the program keeps (a long integer).
inline constexpr qint64 LargestSlipNumber = 2147483647;

// A value as a whole number, when it is one: an integer, or a number or text without a fraction.
std::optional<qint64> wholeNumber(const zemko::Value& v);

// A slip number the program can keep: a whole number from 1 to 2147483647.
std::optional<qint64> usableSlipNumber(const zemko::Value& v);

// A 日付 the program can keep: a date, or no value at all.
bool usableDate(const zemko::Value& v);

} // namespace zemko::settings::conversion

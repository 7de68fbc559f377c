#pragma once

#include "platform/db/database.h"

#include <QString>
#include <QStringView>
#include <optional>

// How grid cells turn values into text and typed text back into values of a column's type.
namespace zemko::ui::gridvalues {

// The text a cell shows: numbers by the number pattern, dates by the date pattern, yes/no as
// "True"/"False"; Null and Empty show nothing.
QString displayText(const Value& value, QStringView pattern);

// The text an editor starts with: numbers without grouping, dates by the date pattern (or
// "yyyy/mm/dd"), everything else as shown.
QString editText(const Value& value, QStringView pattern);

// Converts a value to a column's type, the way it is written to the table: an empty text,
// Null and Empty become Null; text is read as a number, a date or a yes/no value; numbers are
// converted between integer, double and currency. nullopt when it cannot be converted (text that
// is no number for a numeric column, a fraction for an integer column, and so on).
std::optional<Value> toColumnType(const Value& value, db::ColumnType type, QStringView pattern);

// Describes why toColumnType refused a value, for the grid's data error.
QString conversionError(const Value& value, db::ColumnType type);

} // namespace zemko::ui::gridvalues

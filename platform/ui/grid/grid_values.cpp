/*
 * Converts between cell values and text for the grid. displayText and editText turn a stored Value
 * into the text a cell shows or an editor starts with. toColumnType turns what was entered, either
 * text or an already typed value, into the column's type, and conversionError words the message
 * when that is refused. Text goes through fromText, which picks a parser by column type, while
 * other values are converted kind by kind. A refusal comes back as nullopt, not as a default
 * value, so callers can tell a refused entry from Null.
 */
#include "platform/ui/grid/grid_values.h"

#include "platform/format/date_format.h"
#include "platform/format/number_format.h"
#include "platform/format/value_format.h"
#include "platform/text/characters.h"

#include <cmath>
#include <limits>

namespace zemko::ui::gridvalues {

namespace {

using Kind = Value::Kind;
using db::ColumnType;

// Dates are read with this pattern when the column gives none.
constexpr char16_t DefaultDatePattern[] = u"yyyy/mm/dd";

QStringView datePattern(QStringView pattern) {
    return pattern.isEmpty() ? QStringView(DefaultDatePattern) : pattern;
}

QString plainNumber(const Value& value) {
    return value.toString(); // no grouping; doubles with up to 15 significant digits
}

bool isNumber(const Value& value) {
    return value.kind() == Kind::Int || value.kind() == Kind::Double ||
           value.kind() == Kind::Currency;
}

// Only finite, whole doubles within ±9e15 pass, which keeps the int64 cast in range and within the
// span where doubles hold integers exactly: 42.0 becomes Int 42, while 42.5 or 1e16 give nullopt.
std::optional<Value> wholeNumber(double d) {
    if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9.0e15)
        return std::nullopt;
    return Value(static_cast<std::int64_t>(d));
}

// The words are matched in any case, with surrounding spaces ignored; failing those, any number
// reads as yes when non-zero, so "0" gives false and "2" true.
std::optional<Value> boolFromText(const QString& text) {
    const QString t = text.trimmed();
    if (t.compare(u"True", Qt::CaseInsensitive) == 0)
        return Value(true);
    if (t.compare(u"False", Qt::CaseInsensitive) == 0)
        return Value(false);
    if (const auto n = format::parseNumber(t))
        return Value(*n != 0.0);
    return std::nullopt;
}

std::optional<Value> fromText(const QString& text, ColumnType type, QStringView pattern) {
    switch (type) {
    case ColumnType::Text:
    case ColumnType::Other:
        return Value(text);
    case ColumnType::Integer: {
        const auto n = format::parseNumber(text);
        // An integer column goes through wholeNumber, so a fraction typed there is refused rather
        // than rounded.
        return n ? wholeNumber(*n) : std::nullopt;
    }
    case ColumnType::Double: {
        const auto n = format::parseNumber(text);
        return n ? std::optional<Value>(Value(*n)) : std::nullopt;
    }
    case ColumnType::Currency: {
        const auto n = format::parseNumber(text);
        if (!n)
            return std::nullopt;
        const auto c = Currency::fromDouble(*n);
        return c ? std::optional<Value>(Value(*c)) : std::nullopt;
    }
    case ColumnType::DateTime: {
        // The storage form is tried before the column's pattern, so a date in storage text reads
        // the same whatever the display pattern is.
        const DateTime stored = DateTime::fromStorageText(text);
        if (stored.isValid())
            return Value(stored);
        const auto d = format::parseDate(text, datePattern(pattern));
        return d ? std::optional<Value>(Value(*d)) : std::nullopt;
    }
    case ColumnType::Boolean:
        return boolFromText(text);
    }
    return std::nullopt;
}

} // namespace

QString displayText(const Value& value, QStringView pattern) {
    return format::formatValue(value, pattern);
}

// Numbers skip the display pattern, so the editor starts with a figure without grouping that
// parses back; everything else is edited as shown.
QString editText(const Value& value, QStringView pattern) {
    if (isNumber(value))
        return plainNumber(value);
    return displayText(value, pattern);
}

std::optional<Value> toColumnType(const Value& value, ColumnType type, QStringView pattern) {
    // Null, Empty and empty text all become Null rather than failing, so clearing a cell is
    // accepted in a column of any type.
    if (value.isNothing())
        return Value::null();
    if (value.kind() == Kind::Text) {
        const QString text = value.toString();
        if (text.isEmpty())
            return Value::null();
        return fromText(text, type, pattern);
    }
    switch (type) {
    case ColumnType::Text:
    case ColumnType::Other:
        return Value(editText(value, pattern));
    case ColumnType::Integer:
        // Bool goes through toInt; a Double or Currency passes only when whole, e.g. 3.0 gives Int
        // 3 and 3.5 gives nullopt.
        if (value.kind() == Kind::Int || value.kind() == Kind::Bool)
            return Value(value.toInt());
        if (isNumber(value))
            return wholeNumber(value.toDouble());
        return std::nullopt;
    case ColumnType::Double:
        if (isNumber(value) || value.kind() == Kind::Bool)
            return Value(value.toDouble());
        return std::nullopt;
    case ColumnType::Currency:
        if (value.kind() == Kind::Currency)
            return value;
        // Int and Bool become currency through fromInteger, a Double through fromDouble, which may
        // refuse it.
        if (value.kind() == Kind::Int || value.kind() == Kind::Bool)
            return Value(Currency::fromInteger(value.toInt()));
        if (value.kind() == Kind::Double) {
            const auto c = Currency::fromDouble(value.toDouble());
            return c ? std::optional<Value>(Value(*c)) : std::nullopt;
        }
        return std::nullopt;
    case ColumnType::DateTime:
        // Only a value already of kind Date passes; every other non-text kind is refused for a
        // date column.
        if (value.kind() == Kind::Date)
            return value;
        return std::nullopt;
    case ColumnType::Boolean:
        if (value.kind() == Kind::Bool || isNumber(value))
            return Value(value.toBool());
        return std::nullopt;
    }
    return std::nullopt;
}

QString conversionError(const Value& value, ColumnType type) {
    // The value is quoted in its edit form with no pattern, so numbers appear without grouping;
    // Double and Currency share one message, and Text and Other fall through to the general one.
    const QString shown = text::quotedInput(editText(value, {}));
    switch (type) {
    case ColumnType::Integer:
        return shown + u"は整数として入力できません。";
    case ColumnType::Double:
    case ColumnType::Currency:
        return shown + u"は数値として入力できません。";
    case ColumnType::DateTime:
        return shown + u"は日付として入力できません。";
    case ColumnType::Boolean:
        return shown + u"ははい／いいえの値として入力できません。";
    case ColumnType::Text:
    case ColumnType::Other:
        break;
    }
    return shown + u"は入力できません。";
}

} // namespace zemko::ui::gridvalues

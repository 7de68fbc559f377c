/*
 * Turns a value into text by its kind. Numbers go to formatNumber, or to their plain text under an
 * empty pattern. Dates go to formatDate, defaulting to "yyyy/mm/dd" plus the time of day when
 * there is one. Text takes the number pattern only when parseNumber reads it as a number.
 */
#include "platform/format/value_format.h"

#include "platform/format/date_format.h"
#include "platform/format/number_format.h"

namespace zemko::format {

QString formatValue(const zemko::Value& value, QStringView pattern) {
    using Kind = zemko::Value::Kind;
    switch (value.kind()) {
    case Kind::Empty:
    case Kind::Null:
        return {};
    case Kind::Int:
    case Kind::Double:
    case Kind::Currency:
        return pattern.isEmpty() ? value.toString() : formatNumber(value, pattern);
    case Kind::Date: {
        const zemko::DateTime dt = value.toDateTime();
        if (!pattern.isEmpty())
            return formatDate(dt.date, pattern);
        QString text = formatDate(dt.date, u"yyyy/mm/dd");
        if (dt.hasTime())
            text += u' ' + dt.time.toString(u"HH:mm:ss");
        return text;
    }
    case Kind::Text:
        // Numeric text such as "1,234" is formatted as its number; text that does not parse, or
        // any text under an empty pattern, comes back unchanged.
        if (!pattern.isEmpty() && parseNumber(value.toString()))
            return formatNumber(value, pattern);
        return value.toString();
    case Kind::Bool:
        return value.toString();
    }
    // Reached only for a kind that none of the cases above names.
    return value.toString();
}

} // namespace zemko::format

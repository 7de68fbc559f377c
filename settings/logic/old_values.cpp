/*
 * Turns old values into keys and checks. masterNameKey and slipIdentity give each part one prefix
 * for Null and another for a value, so a Null never equals any text, not even an empty one.
 * wholeNumber accepts integers, doubles or currencies without a fraction, and integer text.
 * usableSlipNumber narrows that to 1 through LargestSlipNumber.
 */
#include "settings/logic/old_values.h"

#include "platform/db/text_match.h"

#include <cmath>

namespace zemko::settings::conversion {

using namespace Qt::Literals::StringLiterals;
using zemko::Value;

bool emptyNumber(const Value& v) {
    return v.isNothing() || (v.kind() == Value::Kind::Text && v.toString().trimmed().isEmpty());
}

QString masterNameKey(const Value& name) {
    if (name.isNothing())
        return u"\x01"_s;
    return u"\x02"_s + zemko::db::nameKey(name.toString());
}

QString slipIdentity(const Value& supplier, const Value& dateSeconds) {
    auto part = [](const Value& v) {
        return v.isNothing() ? u"\x01"_s : u"\x02"_s + v.toString();
    };
    // The separator keeps supplier and date apart, so parts of different lengths cannot run
    // together into the same key.
    return part(supplier) + u'\x1f' + part(dateSeconds);
}

std::optional<qint64> wholeNumber(const Value& v) {
    switch (v.kind()) {
    case Value::Kind::Int:
        return v.toInt();
    case Value::Kind::Double:
    case Value::Kind::Currency: {
        const double d = v.toDouble();
        // The 9e15 bound keeps the cast inside the range where a double holds whole numbers
        // exactly; 2.5, NaN and infinity give nothing.
        if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9e15)
            return std::nullopt;
        return static_cast<qint64>(d);
    }
    case Value::Kind::Text: {
        bool ok = false;
        // Text such as " 42 " gives 42, while "4.0" fails toLongLong and gives nothing.
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        return ok ? std::optional<qint64>(n) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::optional<qint64> usableSlipNumber(const Value& v) {
    const std::optional<qint64> n = wholeNumber(v);
    if (!n || *n < 1 || *n > LargestSlipNumber)
        return std::nullopt;
    return n;
}

bool usableDate(const Value& v) {
    return v.isNothing() || v.kind() == Value::Kind::Date;
}

} // namespace zemko::settings::conversion

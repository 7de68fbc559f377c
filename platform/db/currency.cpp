#include "currency.h"

#include <cmath>
#include <limits>

namespace zemko {

std::optional<Currency> Currency::fromDouble(double value) {
    if (!std::isfinite(value))
        return std::nullopt;
    const double scaled = value * static_cast<double>(Scale);
    // 2^63 as a double; anything at or beyond it cannot be held.
    constexpr double limit = 9223372036854775808.0;
    if (scaled >= limit || scaled < -limit)
        return std::nullopt;
    // The product itself may carry binary noise (1.15 * 10000 = 11499.999999999998); decide the
    // tie on the shortest decimal form of the value, which is what the user typed or saw.
    const double nearest = std::nearbyint(scaled); // FE_TONEAREST: ties to even
    if (std::fabs(scaled - nearest) < 1e-6 * std::max(1.0, std::fabs(scaled)))
        return fromUnits(static_cast<std::int64_t>(nearest));
    const double floorPart = std::floor(scaled);
    const double fraction = scaled - floorPart;
    auto units = static_cast<std::int64_t>(floorPart);
    if (std::fabs(fraction - 0.5) < 1e-9) {
        if (units % 2 != 0)
            ++units;
    } else if (fraction > 0.5) {
        ++units;
    }
    return fromUnits(units);
}

std::optional<Currency> Currency::parse(QStringView text) {
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool negative = false;
    qsizetype i = 0;
    if (text[0] == u'-' || text[0] == u'+') {
        negative = text[0] == u'-';
        ++i;
    }
    std::int64_t whole = 0;
    int digits = 0;
    for (; i < text.size() && text[i].isDigit(); ++i, ++digits) {
        if (whole > (std::numeric_limits<std::int64_t>::max() / Scale - 9) / 10)
            return std::nullopt;
        whole = whole * 10 + text[i].digitValue();
    }
    std::int64_t fraction = 0;
    int fractionDigits = 0;
    if (i < text.size() && text[i] == u'.') {
        ++i;
        for (; i < text.size() && text[i].isDigit(); ++i, ++fractionDigits) {
            if (fractionDigits >= 4)
                return std::nullopt;
            fraction = fraction * 10 + text[i].digitValue();
        }
    }
    if (i != text.size() || (digits == 0 && fractionDigits == 0))
        return std::nullopt;
    for (int d = fractionDigits; d < 4; ++d)
        fraction *= 10;
    const std::int64_t units = whole * Scale + fraction;
    return fromUnits(negative ? -units : units);
}

QString Currency::toString() const {
    const bool negative = m_units < 0;
    // Work in unsigned space so the most negative value does not overflow.
    const auto magnitude = negative ? std::uint64_t(0) - static_cast<std::uint64_t>(m_units)
                                    : static_cast<std::uint64_t>(m_units);
    QString text = QString::number(magnitude / Scale);
    std::uint64_t fraction = magnitude % Scale;
    if (fraction != 0) {
        QString decimals = QString::number(fraction).rightJustified(4, u'0');
        while (decimals.endsWith(u'0'))
            decimals.chop(1);
        text += u'.' + decimals;
    }
    return negative ? u'-' + text : text;
}

} // namespace zemko

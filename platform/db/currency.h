#pragma once

#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>
#include <optional>

namespace zemko {

// Exact fixed-point money: a count of ten-thousandths, as the database stores it.
// Sums and differences never pick up binary rounding error.
class Currency {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromUnits(std::int64_t units) {
        Currency c;
        c.m_units = units;
        return c;
    }
    static constexpr Currency fromInteger(std::int64_t whole) { return fromUnits(whole * Scale); }
    // Rounds to four decimals, a tie going to the even digit; nullopt when the value is not
    // finite or does not fit.
    static std::optional<Currency> fromDouble(double value);
    // Reads "-1234.5678" style text exactly (no grouping, at most four decimals).
    static std::optional<Currency> parse(QStringView text);

    constexpr std::int64_t units() const { return m_units; }
    double toDouble() const { return static_cast<double>(m_units) / Scale; }
    // Plain decimal text without grouping and without trailing zeros: "1050", "-0.5", "2.0001".
    QString toString() const;

    constexpr Currency operator+(Currency o) const { return fromUnits(m_units + o.m_units); }
    constexpr Currency operator-(Currency o) const { return fromUnits(m_units - o.m_units); }
    constexpr Currency operator-() const { return fromUnits(-m_units); }
    Currency& operator+=(Currency o) {
        m_units += o.m_units;
        return *this;
    }
    Currency& operator-=(Currency o) {
        m_units -= o.m_units;
        return *this;
    }
    constexpr auto operator<=>(const Currency&) const = default;

private:
    std::int64_t m_units = 0;
};

} // namespace zemko

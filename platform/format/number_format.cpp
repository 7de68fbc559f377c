/*
 * Formats a Value by a numeric display pattern and reads typed numbers, both through an exact
 * decimal digit string so that rounding never meets binary error. Integers and Currency units
 * become a Decimal directly, doubles through their 15-significant-digit text, and text through
 * parseDecimal. parsePattern reduces a pattern to a prefix, a suffix, grouping and digit counts,
 * and applyPattern rounds the Decimal and lays out its digits under them. parseNumber reuses
 * parseDecimal and hands the exact digits to Qt's text-to-double conversion.
 */
#include "number_format.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

using namespace Qt::Literals::StringLiterals;

namespace zemko::format {

namespace {

// An exact decimal magnitude: the digits (no leading zeros) and how many of them stand before
// the decimal point (may be negative or beyond the digit count).
struct Decimal {
    bool negative = false;
    // ASCII digits with no leading or trailing zeros once normalize has run; an empty string means
    // zero.
    std::string digits;
    // Digits "125" with pointPos 2 mean 12.5; digits "5" with pointPos -1 mean 0.05.
    int pointPos = 0;

    bool isZero() const { return digits.empty(); }

    // Removing leading zeros moves the point left by the same count, so the value stays the same:
    // "00125" with pointPos 3 becomes "125" with pointPos 1, both 1.25. Zero also loses its sign,
    // so it never prints a minus.
    void normalize() {
        std::size_t lead = 0;
        while (lead < digits.size() && digits[lead] == '0')
            ++lead;
        digits.erase(0, lead);
        pointPos -= static_cast<int>(lead);
        while (!digits.empty() && digits.back() == '0')
            digits.pop_back();
        if (digits.empty()) {
            pointPos = 0;
            negative = false;
        }
    }

    // Rounds half away from zero to the given number of decimals.
    void roundTo(int decimals) {
        // keep is the number of leading digits that survive. For 12.345 (digits "12345", pointPos
        // 2) rounded to 2 decimals, keep is 4; the dropped '5' rounds "1234" up to "1235", which
        // is 12.35.
        const int keep = pointPos + decimals;
        if (keep >= static_cast<int>(digits.size()))
            return;
        // When even the first digit lies past the kept places the value becomes zero: 0.0007
        // (digits "7", pointPos -3) rounded to 2 decimals gives keep -1.
        if (keep < 0) {
            digits.clear();
            normalize();
            return;
        }
        const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
        digits.resize(static_cast<std::size_t>(keep));
        if (up) {
            int i = keep - 1;
            for (; i >= 0; --i) {
                auto& d = digits[static_cast<std::size_t>(i)];
                if (d == '9') {
                    d = '0';
                } else {
                    ++d;
                    break;
                }
            }
            // A carry out of every digit adds a leading 1. 9.96 rounded to 1 decimal becomes "100"
            // with pointPos 2, which is 10 after normalize. With keep 0, 0.005 rounded to 2
            // decimals becomes "1" with pointPos -1, which is 0.01.
            if (i < 0) {
                digits = '1' + digits;
                ++pointPos;
            }
        }
        normalize();
    }

    std::string integerDigits() const {
        if (pointPos <= 0)
            return {};
        std::string s = digits.substr(0, std::min<std::size_t>(digits.size(), pointPos));
        // Pads with zeros when pointPos lies past the digits: "12" with pointPos 4 gives "1200".
        s.append(static_cast<std::size_t>(pointPos) - s.size(), '0');
        return s;
    }

    std::string fractionDigits() const {
        if (static_cast<int>(digits.size()) <= pointPos)
            return {};
        if (pointPos >= 0)
            return digits.substr(static_cast<std::size_t>(pointPos));
        // A negative pointPos puts zeros ahead of the digits: "5" with pointPos -1 gives "05".
        return std::string(static_cast<std::size_t>(-pointPos), '0') + digits;
    }
};

Decimal fromUnsigned(std::uint64_t magnitude, bool negative, int decimals) {
    Decimal d;
    d.negative = negative;
    d.digits = std::to_string(magnitude);
    // decimals moves the point left: 12345 with 4 decimals gives pointPos 1, which is 1.2345.
    d.pointPos = static_cast<int>(d.digits.size()) - decimals;
    d.normalize();
    return d;
}

Decimal fromInt(std::int64_t v, int decimals = 0) {
    const bool negative = v < 0;
    // The negation is done in unsigned arithmetic, so the minimum int64 also gets its magnitude,
    // where -v would overflow.
    const auto magnitude =
        negative ? std::uint64_t(0) - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    return fromUnsigned(magnitude, negative, decimals);
}

// A double as the 15 significant digits it is shown with, so that 1.005 (held as
// 1.00499999999999989...) rounds as the 1.005 the user typed.
Decimal fromDouble(double v) {
    Decimal d;
    // NaN and the infinities give zero, the same as 0.0 itself.
    if (!std::isfinite(v) || v == 0.0)
        return d;
    d.negative = v < 0;
    // Exponent form with 14 decimals gives exactly 15 significant digits. The digits before 'e'
    // become the digit string, and the exponent plus one becomes pointPos, so 1.005 yields digits
    // "1005" with pointPos 1.
    const QString e = QString::number(std::fabs(v), 'e', 14); // "d.dddddddddddddde+XX"
    const qsizetype ePos = e.indexOf(u'e');
    for (qsizetype i = 0; i < ePos; ++i) {
        if (e[i].isDigit())
            d.digits.push_back(static_cast<char>(e[i].unicode()));
    }
    d.pointPos = e.sliced(ePos + 1).toInt() + 1;
    d.normalize();
    return d;
}

QChar normalizeNumberChar(QChar c) {
    // Maps the listed code points onto ASCII digits, signs, comma, point, E and a blank, so the
    // parser below only has to handle ASCII.
    const char16_t u = c.unicode();
    if (u >= 0xFF10 && u <= 0xFF19)
        return QChar(u'0' + (u - 0xFF10));
    switch (u) {
    case 0xFF0B:
        return u'+';
    case 0xFF0D:
    case 0x2212:
        return u'-';
    case 0xFF0C:
        return u',';
    case 0xFF0E:
        return u'.';
    case 0xFF25:
    case 0xFF45:
        return u'E';
    case 0x3000:
        return u' ';
    default:
        return c;
    }
}

// Reads a typed or formatted number exactly: optional sign before or after, grouping commas in
// the integer part, decimals, an exponent.
std::optional<Decimal> parseDecimal(QStringView input) {
    QString text;
    text.reserve(input.size());
    for (const QChar c : input)
        text.append(normalizeNumberChar(c));
    QStringView s = QStringView(text).trimmed();
    if (s.isEmpty())
        return std::nullopt;
    bool negative = false;
    // A sign is taken from one end only. Text such as "-5-" leaves its trailing sign unread and
    // fails at the final end check.
    if (s.front() == u'-' || s.front() == u'+') {
        negative = s.front() == u'-';
        s = s.sliced(1).trimmed();
    } else if (s.back() == u'-' || s.back() == u'+') {
        negative = s.back() == u'-';
        s.chop(1);
        s = s.trimmed();
    }
    Decimal d;
    d.negative = negative;
    qsizetype i = 0;
    int intDigits = 0;
    // Commas are skipped here and checked afterwards. Leading zeros go into the digit string too,
    // and normalize removes them later.
    for (; i < s.size(); ++i) {
        if (s[i].isDigit() && s[i].unicode() < 0x80) {
            d.digits.push_back(static_cast<char>(s[i].unicode()));
            ++intDigits;
        } else if (s[i] != u',') {
            break;
        }
    }
    // The integer text, commas included, must group by threes: "1,234" passes, while "12,34" and
    // ",123" fail.
    if (!groupsThousands(s.first(i)))
        return std::nullopt;
    int fracDigits = 0;
    if (i < s.size() && s[i] == u'.') {
        for (++i; i < s.size() && s[i].isDigit() && s[i].unicode() < 0x80; ++i, ++fracDigits)
            d.digits.push_back(static_cast<char>(s[i].unicode()));
    }
    // At least one digit is needed on one side of the point: "5." and ".5" pass, while "." or a
    // lone sign fails.
    if (intDigits + fracDigits == 0)
        return std::nullopt;
    int exponent = 0;
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        ++i;
        bool expNegative = false;
        if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) {
            expNegative = s[i] == u'-';
            ++i;
        }
        const qsizetype expStart = i;
        for (; i < s.size() && s[i].isDigit() && s[i].unicode() < 0x80; ++i) {
            exponent = exponent * 10 + s[i].digitValue();
            // An exponent above 400 is refused as it is read, which also keeps the int from
            // overflowing on a long run of digits.
            if (exponent > 400)
                return std::nullopt;
        }
        if (i == expStart)
            return std::nullopt;
        if (expNegative)
            exponent = -exponent;
    }
    if (i != s.size())
        return std::nullopt;
    // The exponent only shifts the point: "1.5e3" has intDigits 1 and exponent 3, so pointPos 4
    // over digits "15", which is 1500.
    d.pointPos = intDigits + exponent;
    d.normalize();
    return d;
}

// A display pattern split into the parts that matter for one number.
struct Pattern {
    QString prefix;
    QString suffix;
    bool grouping = false;
    bool point = false;
    int minInteger = 0;  // integer digits always shown ('0' placeholders)
    int minFraction = 0; // decimals always shown
    int maxFraction = 0; // decimals shown at most
};

bool isPlaceholder(QChar c) {
    return c == u'#' || c == u'0';
}

Pattern parsePattern(QStringView text) {
    // The named pattern "standard" stands for grouping with two fixed decimals.
    if (text.compare(u"standard", Qt::CaseInsensitive) == 0)
        text = u"#,##0.00";
    Pattern p;
    qsizetype first = -1;
    qsizetype last = -1;
    // The core runs from the first to the last placeholder or point; commas count only inside it,
    // and everything outside it is literal prefix and suffix.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isPlaceholder(text[i]) || text[i] == u'.') {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    // A pattern with no placeholder becomes all prefix, and applyPattern still appends the rounded
    // integer digits: 12 under "abc" prints "abc12".
    if (first < 0) {
        p.prefix = text.toString();
        return p;
    }
    p.prefix = text.first(first).toString();
    p.suffix = text.sliced(last + 1).toString();
    const QStringView core = text.sliced(first, last - first + 1);
    const qsizetype pointAt = core.indexOf(u'.');
    const QStringView integerPart = pointAt < 0 ? core : core.first(pointAt);
    // Integer placeholders count toward minInteger only from the first '0' onward: "#,##0" gives 1
    // and "00#" gives 3.
    bool seenZero = false;
    for (const QChar c : integerPart) {
        if (c == u',')
            p.grouping = true;
        if (c == u'0')
            seenZero = true;
        if (seenZero && isPlaceholder(c))
            ++p.minInteger;
    }
    if (pointAt >= 0) {
        p.point = true;
        int position = 0;
        // maxFraction follows the last placeholder and minFraction follows the last '0': "0.0#"
        // shows 1 to 2 decimals, while "0.#0" always shows 2.
        for (const QChar c : core.sliced(pointAt + 1)) {
            if (!isPlaceholder(c))
                continue;
            ++position;
            p.maxFraction = position;
            if (c == u'0')
                p.minFraction = position;
        }
    }
    return p;
}

QString applyPattern(Decimal d, const Pattern& p) {
    // Rounding comes before the layout, so a carry can add an integer digit: 9.96 under "0.0"
    // prints "10.0".
    d.roundTo(p.maxFraction);
    std::string integer = d.integerDigits();
    if (static_cast<int>(integer.size()) < p.minInteger)
        integer =
            std::string(static_cast<std::size_t>(p.minInteger) - integer.size(), '0') + integer;
    std::string fraction = d.fractionDigits();
    // The fraction is padded to maxFraction, then zeros past minFraction are trimmed: 1.5 under
    // "0.00#" prints "1.50".
    fraction.resize(static_cast<std::size_t>(p.maxFraction), '0');
    while (static_cast<int>(fraction.size()) > p.minFraction && fraction.back() == '0')
        fraction.pop_back();

    QString number;
    for (std::size_t i = 0; i < integer.size(); ++i) {
        // A comma goes before each digit whose distance from the end is a multiple of three, so
        // "1234567" prints as 1,234,567.
        if (p.grouping && i > 0 && (integer.size() - i) % 3 == 0)
            number.append(u',');
        number.append(QChar(char16_t(integer[i])));
    }
    // The point prints whenever the pattern has one, even when no decimals remain, so 12 under
    // "#.##" prints "12.".
    if (p.point) {
        number.append(u'.');
        for (const char c : fraction)
            number.append(QChar(char16_t(c)));
    }
    // The sign leads the whole text, literal prefix included; a value that rounds to zero
    // shows no sign.
    const QString sign = d.negative && !d.isZero() ? u"-"_s : QString();
    return sign + p.prefix + number + p.suffix;
}

std::optional<Decimal> toDecimal(const zemko::Value& value) {
    using Kind = zemko::Value::Kind;
    switch (value.kind()) {
    case Kind::Bool: // True counts as -1, as in arithmetic on Booleans
        return fromInt(value.toBool() ? -1 : 0);
    case Kind::Int:
        return fromInt(value.toInt());
    case Kind::Double:
        return fromDouble(value.toDouble());
    case Kind::Currency:
        // Currency is read from its units with four decimals, so the exact value is kept without
        // passing through a double.
        return fromInt(value.toCurrency().units(), 4);
    case Kind::Text:
        return parseDecimal(value.toString());
    default:
        return std::nullopt;
    }
}

// Used when the pattern is empty: all the digits with no rounding and no grouping, and "0" for an
// empty integer part, so 0.05 prints as "0.05".
QString decimalText(const Decimal& d) {
    std::string integer = d.integerDigits();
    if (integer.empty())
        integer.push_back('0');
    const std::string fraction = d.fractionDigits();
    QString text = QString::fromLatin1(integer.data(), static_cast<qsizetype>(integer.size()));
    if (!fraction.empty())
        text +=
            u'.' + QString::fromLatin1(fraction.data(), static_cast<qsizetype>(fraction.size()));
    return d.negative ? u'-' + text : text;
}

} // namespace

QString formatNumber(const zemko::Value& value, QStringView pattern) {
    if (value.isNothing())
        return {};
    const std::optional<Decimal> d = toDecimal(value);
    if (!d) // text that is not a number, or a date: shown as it stands
        return value.toString();
    if (pattern.isEmpty())
        return decimalText(*d);
    return applyPattern(*d, parsePattern(pattern));
}

bool groupsThousands(QStringView wholePart) {
    // Text without commas always passes. With commas, the first group must have 1 to 3 characters
    // and every later group exactly 3.
    if (!wholePart.contains(u','))
        return true;
    const QList<QStringView> groups = wholePart.split(u',');
    if (groups.front().isEmpty() || groups.front().size() > 3)
        return false;
    return std::all_of(groups.begin() + 1, groups.end(),
                       [](QStringView group) { return group.size() == 3; });
}

std::optional<double> parseNumber(QStringView text) {
    const std::optional<Decimal> d = parseDecimal(text);
    if (!d)
        return std::nullopt;
    // Zero returns at once because its digit string is empty.
    if (d->isZero())
        return 0.0;
    // Digits and exponent in C form for an exact conversion by the library.
    const QString plain =
        QString::fromLatin1(d->digits.data(), static_cast<qsizetype>(d->digits.size()));
    // The digits become a fraction scaled by pointPos: digits "15" with pointPos 4 give "0.15e4",
    // which is 1500.
    const QString c =
        (d->negative ? u"-0."_s : u"0."_s) + plain + u'e' + QString::number(d->pointPos);
    bool ok = false;
    const double v = c.toDouble(&ok);
    // A magnitude beyond the double range, whether Qt reports it through ok or returns it as
    // infinity, gives nullopt.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace zemko::format

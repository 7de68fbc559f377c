/*
 * Converts a DateTime to and from its fixed storage text, and converts a Value from whatever kind
 * it holds into each target type. The writer builds the digits by hand for years 0 to 9999 and
 * hands any other year to Qt's formatter. The reader first scans digits at fixed positions and
 * falls back to QDate or QTime::fromString when that scan fails. Each Value conversion switches on
 * kind(), which is the variant index, and reads the matching alternative with std::get. Text goes
 * through trimmed number parsing or fromStorageText, and Empty or Null fall to the default branch.
 */
#include "value.h"

#include <cmath>

namespace zemko {

namespace {

// The storage text is written and read for every date of every row, so both directions avoid
// Qt's general format parser (which dominates a bulk copy) for the fixed "yyyy-MM-dd HH:mm:ss".

void appendDigits(QString& text, int value, int width) {
    // Fills the buffer from the last position backwards, so the leading places get zeros: value 7
    // with width 2 gives "07". Four slots are enough because callers pass width 2 or 4, and the
    // year is checked to lie within 0..9999 before this is called.
    char16_t digits[4];
    for (int i = width - 1; i >= 0; --i) {
        digits[i] = static_cast<char16_t>(u'0' + value % 10);
        value /= 10;
    }
    text.append(QStringView(digits, width));
}

// The number written with exactly `width` ASCII digits at `pos`, or -1.
int digitsAt(QStringView text, qsizetype pos, int width) {
    // The caller must keep pos + width inside text; fromStorageText checks the length before each
    // group of calls.
    int value = 0;
    for (int i = 0; i < width; ++i) {
        const char16_t c = text[pos + i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        // For "2006" the value builds up as 2, 20, 200, 2006.
        value = value * 10 + (c - u'0');
    }
    return value;
}

} // namespace

QString DateTime::toStorageText() const {
    // An invalid date gives an empty string, which fromStorageText reads back as invalid because
    // it is shorter than ten characters.
    if (!date.isValid())
        return {};
    // A negative or five-digit year would not fit the four fixed places, so it goes through Qt's
    // formatter instead.
    if (date.year() < 0 || date.year() > 9999)
        return date.toString(u"yyyy-MM-dd") +
               (hasTime() ? u' ' + time.toString(u"HH:mm:ss") : QString());
    QString text;
    // Nineteen is the length of "yyyy-MM-dd HH:mm:ss", so one allocation covers both forms.
    text.reserve(19);
    appendDigits(text, date.year(), 4);
    text.append(u'-');
    appendDigits(text, date.month(), 2);
    text.append(u'-');
    appendDigits(text, date.day(), 2);
    // Midnight counts as no time of day (see hasTime), so a date at 00:00:00 is written as the
    // ten-character date alone.
    if (hasTime()) {
        text.append(u' ');
        appendDigits(text, time.hour(), 2);
        text.append(u':');
        appendDigits(text, time.minute(), 2);
        text.append(u':');
        appendDigits(text, time.second(), 2);
    }
    return text;
}

DateTime DateTime::fromStorageText(QStringView text) {
    // Blanks around the text are dropped before the fixed positions are checked.
    text = text.trimmed();
    if (text.size() < 10)
        return {};
    QDate d;
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 5, 2);
    const int day = digitsAt(text, 8, 2);
    // The fast path needs digits at positions 0-3, 5-6 and 8-9 and dashes at 4 and 7. QDate still
    // rejects impossible values such as month 13, and anything else goes to Qt's parser on the
    // first ten characters.
    if (year >= 0 && month >= 0 && day >= 0 && text[4] == u'-' && text[7] == u'-')
        d = QDate(year, month, day);
    else
        d = QDate::fromString(text.first(10).toString(), u"yyyy-MM-dd");
    if (!d.isValid())
        return {};
    if (text.size() == 10)
        return DateTime(d);
    // A length between 11 and 18, or a separator other than a blank or 'T', is not storage text.
    // Characters after position 18 are never examined, so trailing text past the seconds is
    // ignored.
    if (text.size() < 19 || (text[10] != u' ' && text[10] != u'T'))
        return {};
    QTime t;
    const int hour = digitsAt(text, 11, 2);
    const int minute = digitsAt(text, 14, 2);
    const int second = digitsAt(text, 17, 2);
    if (hour >= 0 && minute >= 0 && second >= 0 && text[13] == u':' && text[16] == u':')
        t = QTime(hour, minute, second);
    else
        t = QTime::fromString(text.sliced(11, 8).toString(), u"HH:mm:ss");
    if (!t.isValid())
        return {};
    return DateTime(d, t);
}

bool Value::toBool() const {
    switch (kind()) {
    case Kind::Bool:
        return std::get<bool>(m_v);
    case Kind::Int:
        return std::get<std::int64_t>(m_v) != 0;
    case Kind::Double:
        return std::get<double>(m_v) != 0.0;
    case Kind::Currency:
        return std::get<zemko::Currency>(m_v).units() != 0;
    case Kind::Text: {
        const QString& s = std::get<QString>(m_v);
        // Only "True" in any case, "1" and "-1" count as true; any other text, including "2" or
        // "yes", gives false.
        return s.compare(u"True", Qt::CaseInsensitive) == 0 || s == u"1" || s == u"-1";
    }
    default:
        return false;
    }
}

std::int64_t Value::toInt() const {
    switch (kind()) {
    case Kind::Bool:
        return std::get<bool>(m_v) ? 1 : 0;
    case Kind::Int:
        return std::get<std::int64_t>(m_v);
    case Kind::Double:
        // nearbyint follows the current rounding mode, which by default rounds halves to even (2.5
        // gives 2). The Text branch uses llround, which rounds halves away from zero.
        return static_cast<std::int64_t>(std::nearbyint(std::get<double>(m_v)));
    case Kind::Currency: {
        const auto c = std::get<zemko::Currency>(m_v);
        return static_cast<std::int64_t>(std::nearbyint(c.toDouble()));
    }
    case Kind::Text:
        // Text "2.5" gives 3; text that is not a number parses as 0.
        return std::llround(std::get<QString>(m_v).trimmed().toDouble());
    default:
        return 0;
    }
}

double Value::toDouble() const {
    switch (kind()) {
    case Kind::Bool:
        return std::get<bool>(m_v) ? 1.0 : 0.0;
    case Kind::Int:
        return static_cast<double>(std::get<std::int64_t>(m_v));
    case Kind::Double:
        return std::get<double>(m_v);
    case Kind::Currency:
        return std::get<zemko::Currency>(m_v).toDouble();
    case Kind::Text:
        return std::get<QString>(m_v).trimmed().toDouble();
    default:
        return 0.0;
    }
}

zemko::Currency Value::toCurrency() const {
    switch (kind()) {
    case Kind::Bool:
        return zemko::Currency::fromInteger(std::get<bool>(m_v) ? 1 : 0);
    case Kind::Int:
        return zemko::Currency::fromInteger(std::get<std::int64_t>(m_v));
    case Kind::Double:
        // A double that fromDouble cannot hold gives a default-constructed Currency rather than a
        // failure; text that does not parse is handled the same way below.
        return zemko::Currency::fromDouble(std::get<double>(m_v)).value_or(zemko::Currency());
    case Kind::Currency:
        return std::get<zemko::Currency>(m_v);
    case Kind::Text:
        return zemko::Currency::parse(std::get<QString>(m_v)).value_or(zemko::Currency());
    default:
        return {};
    }
}

DateTime Value::toDateTime() const {
    switch (kind()) {
    case Kind::Date:
        // Only Date and Text convert; numbers and Bool give an invalid DateTime.
        return std::get<DateTime>(m_v);
    case Kind::Text:
        return DateTime::fromStorageText(std::get<QString>(m_v));
    default:
        return {};
    }
}

QString Value::toString() const {
    switch (kind()) {
    case Kind::Bool:
        return std::get<bool>(m_v) ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Int:
        return QString::number(std::get<std::int64_t>(m_v));
    case Kind::Double:
        // Fifteen significant digits in 'g' form make 0.1 print as 0.1 rather than its full binary
        // expansion, and very large or very small values switch to exponent form.
        return QString::number(std::get<double>(m_v), 'g', 15);
    case Kind::Currency:
        return std::get<zemko::Currency>(m_v).toString();
    case Kind::Date:
        // Dates come out as storage text, which toDateTime reads back when the Value holds Text.
        return std::get<DateTime>(m_v).toStorageText();
    case Kind::Text:
        return std::get<QString>(m_v);
    default:
        return {};
    }
}

} // namespace zemko

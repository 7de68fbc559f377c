#pragma once

#include "currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <cstdint>
#include <variant>

namespace zemko {

// A date with an optional time of day, as a Jet date/time column holds it. Kept apart from
// QDateTime so that no time zone or daylight-saving rule can shift a stored date.
struct DateTime {
    QDate date;
    QTime time; // invalid when the value has no time of day

    DateTime() = default;
    DateTime(QDate d, QTime t = QTime()) : date(d), time(t) {}
    bool isValid() const { return date.isValid(); }
    bool hasTime() const { return time.isValid() && time != QTime(0, 0); }
    // "YYYY-MM-DD", or "YYYY-MM-DD HH:MM:SS" when there is a time of day.
    QString toStorageText() const;
    // Reads the storage text back; an invalid DateTime when it is not one.
    static DateTime fromStorageText(QStringView text);
    bool operator==(const DateTime& o) const {
        return date == o.date && (hasTime() ? o.hasTime() && time == o.time : !o.hasTime());
    }
};

// A typed database or screen value, like a Variant: Empty (never assigned), Null, or one of the
// column types.
class Value {
public:
    enum class Kind { Empty, Null, Bool, Int, Double, Currency, Date, Text };
    struct NullTag {
        bool operator==(const NullTag&) const = default;
    };

    Value() = default;
    Value(bool v) : m_v(v) {}
    Value(int v) : m_v(static_cast<std::int64_t>(v)) {}
    Value(long v) : m_v(static_cast<std::int64_t>(v)) {}
    Value(long long v) : m_v(static_cast<std::int64_t>(v)) {}
    Value(const char*) = delete; // would silently become a bool; use u"..." or a QString
    Value(double v) : m_v(v) {}
    Value(zemko::Currency v) : m_v(v) {}
    Value(DateTime v) : m_v(v) {}
    Value(QDate v) : m_v(DateTime(v)) {}
    Value(const QString& v) : m_v(v) {}
    Value(const char16_t* v) : m_v(QString::fromUtf16(v)) {}
    static Value null() {
        Value v;
        v.m_v = NullTag{};
        return v;
    }

    Kind kind() const { return static_cast<Kind>(m_v.index()); }
    bool isEmpty() const { return kind() == Kind::Empty; }
    bool isNull() const { return kind() == Kind::Null; }
    // Null or Empty: no value at all.
    bool isNothing() const { return isEmpty() || isNull(); }

    // Conversions in the manner of a Variant; Null and Empty give 0, False or "".
    bool toBool() const;
    std::int64_t toInt() const;
    double toDouble() const;
    zemko::Currency toCurrency() const;
    DateTime toDateTime() const;
    QDate toDate() const { return toDateTime().date; }
    QString toString() const;

    bool operator==(const Value& o) const = default;

private:
    std::variant<std::monostate, NullTag, bool, std::int64_t, double, zemko::Currency, DateTime,
                 QString>
        m_v;
};

} // namespace zemko

#include "value.h"

#include <cmath>

namespace zemko {

QString DateTime::toStorageText() const {
    if (!date.isValid())
        return {};
    QString text = date.toString(u"yyyy-MM-dd");
    if (hasTime())
        text += u' ' + time.toString(u"HH:mm:ss");
    return text;
}

DateTime DateTime::fromStorageText(QStringView text) {
    text = text.trimmed();
    if (text.size() < 10)
        return {};
    const QDate d = QDate::fromString(text.first(10).toString(), u"yyyy-MM-dd");
    if (!d.isValid())
        return {};
    if (text.size() == 10)
        return DateTime(d);
    if (text.size() < 19 || (text[10] != u' ' && text[10] != u'T'))
        return {};
    const QTime t = QTime::fromString(text.sliced(11, 8).toString(), u"HH:mm:ss");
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
        return static_cast<std::int64_t>(std::nearbyint(std::get<double>(m_v)));
    case Kind::Currency: {
        const auto c = std::get<zemko::Currency>(m_v);
        return static_cast<std::int64_t>(std::nearbyint(c.toDouble()));
    }
    case Kind::Text:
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
        return QString::number(std::get<double>(m_v), 'g', 15);
    case Kind::Currency:
        return std::get<zemko::Currency>(m_v).toString();
    case Kind::Date:
        return std::get<DateTime>(m_v).toStorageText();
    case Kind::Text:
        return std::get<QString>(m_v);
    default:
        return {};
    }
}

} // namespace zemko

#include "platform/ui/number_box.h"

#include "platform/format/number_format.h"

#include <QValidator>

using namespace Qt::Literals::StringLiterals;

namespace zemko::ui {

namespace {

// Currency holds about ±922 trillion; no box takes more.
constexpr double LargestWhole = 922337203685477.0;

QChar halfWidth(QChar c) {
    const char16_t u = c.unicode();
    if (u >= 0xFF10 && u <= 0xFF19)
        return QChar(u'0' + (u - 0xFF10));
    switch (u) {
    case 0xFF0D: // －
    case 0x2212: // −
        return u'-';
    case 0xFF0B:
        return u'+';
    case 0xFF0E:
        return u'.';
    case 0xFF0C:
        return u',';
    case 0x3000:
        return u' ';
    default:
        return c;
    }
}

QString plainNumber(const zemko::Value& v) {
    if (v.kind() == zemko::Value::Kind::Currency)
        return v.toCurrency().toString();
    QString s = QString::number(v.toDouble(), 'f', 10);
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    return s == u"-0"_s ? u"0"_s : s;
}

} // namespace

class NumberValidator final : public QValidator {
public:
    explicit NumberValidator(NumberBox* box) : QValidator(box), m_box(box) {}

    State validate(QString& input, int&) const override {
        if (m_box->isSettingText())
            return Acceptable;
        for (QChar& c : input)
            c = halfWidth(c);
        const QStringView s = QStringView(input).trimmed();
        qsizetype i = 0;
        if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) {
            if (s[i] == u'-' && m_box->minimum() >= 0)
                return Invalid;
            ++i;
        }
        int digits = 0;
        int fraction = -1; // -1: no decimal point yet
        for (; i < s.size(); ++i) {
            const QChar c = s[i];
            if (c >= u'0' && c <= u'9') {
                ++digits;
                if (fraction >= 0 && ++fraction > m_box->decimals())
                    return Invalid;
            } else if (c == u',' && fraction < 0) {
                continue;
            } else if (c == u'.' && fraction < 0 && m_box->decimals() > 0) {
                fraction = 0;
            } else {
                return Invalid;
            }
        }
        if (digits == 0)
            return Intermediate;
        const std::optional<double> v = format::parseNumber(input);
        if (!v)
            return Intermediate;
        // Typing more digits only moves a number further from zero: a number beyond the range
        // on its own side of zero can never come back into it.
        if (*v > m_box->maximum())
            return *v > 0 ? Invalid : Intermediate;
        if (*v < m_box->minimum())
            return *v < 0 ? Invalid : Intermediate;
        return Acceptable;
    }

private:
    NumberBox* m_box;
};

NumberBox::NumberBox(QWidget* parent)
    : PatternBox(parent), m_min(-LargestWhole), m_max(LargestWhole) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(new NumberValidator(this));
}

void NumberBox::setValueType(ValueType type) {
    m_type = type;
    setValue(value());
}

void NumberBox::setRange(double minimum, double maximum) {
    m_min = std::max(minimum, -LargestWhole);
    m_max = std::min(maximum, LargestWhole);
}

void NumberBox::setDecimals(int decimals) {
    m_decimals = std::clamp(decimals, 0, 4);
}

void NumberBox::setDisplayPattern(const QString& pattern) {
    m_displayPattern = pattern;
    refresh();
}

void NumberBox::setEditPattern(const QString& pattern) {
    m_editPattern = pattern;
    refresh();
}

zemko::Value NumberBox::accept(const zemko::Value& value) const {
    if (value.isNothing())
        return zemko::Value::null();
    if (m_type == ValueType::Currency)
        return value.toCurrency();
    return value.toDouble();
}

QString NumberBox::textFor(const zemko::Value& value, bool editing) const {
    if (value.isNothing())
        return QString();
    const QString& pattern = editing ? m_editPattern : m_displayPattern;
    return pattern.isEmpty() ? plainNumber(value) : format::formatNumber(value, pattern);
}

std::optional<zemko::Value> NumberBox::read(const QString& text) const {
    QString t = text;
    int pos = 0;
    if (validator()->validate(t, pos) != QValidator::Acceptable)
        return std::nullopt;
    const std::optional<double> v = format::parseNumber(t);
    if (!v)
        return std::nullopt;
    return typed(*v);
}

zemko::Value NumberBox::typed(double v) const {
    if (m_type == ValueType::Double)
        return v;
    const std::optional<Currency> c = Currency::fromDouble(v);
    return c ? zemko::Value(*c) : zemko::Value::null();
}

} // namespace zemko::ui

#include "platform/ui/number_box.h"

#include "platform/format/number_format.h"
#include "platform/ui/pasted_line_breaks.h"
#include "platform/ui/text_fitting.h"

#include <QEvent>
#include <QStyle>
#include <QStyleOptionFrame>

using namespace Qt::Literals::StringLiterals;

namespace zemko::ui {

namespace {

// Currency holds about ±922 trillion; no box takes more.
constexpr double LargestWhole = 922337203685477.0;
// QLineEdit keeps this many pixels free on each side of its text.
constexpr int LineEditTextMargin = 2;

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

// A number as the user writes one: an optional sign, digits, and digits after an optional point.
// A comma only groups thousands (format::groupsThousands). The text without commas, and how many
// digits after the point matter (zeros at the end do not); nullopt for anything else ("1a2",
// "1e5", "1,,0", "1,5", ".").
struct WrittenNumber {
    QString plain;
    int fractionDigits = 0;
};

std::optional<WrittenNumber> readWrittenNumber(QStringView text) {
    const QStringView s = text.trimmed();
    WrittenNumber n;
    qsizetype i = 0;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+'))
        n.plain.append(s[i++]);
    auto isDigit = [](QChar c) {
        return c >= u'0' && c <= u'9';
    };
    int digits = 0;
    const qsizetype whole = i;
    for (; i < s.size(); ++i) {
        if (isDigit(s[i])) {
            n.plain.append(s[i]);
            ++digits;
        } else if (s[i] != u',') {
            break;
        }
    }
    if (!format::groupsThousands(s.sliced(whole, i - whole)))
        return std::nullopt;
    if (i < s.size() && s[i] == u'.') {
        n.plain.append(u'.');
        int lastNonZero = 0;
        int position = 0;
        for (++i; i < s.size() && isDigit(s[i]); ++i) {
            n.plain.append(s[i]);
            ++digits;
            ++position;
            if (s[i] != u'0')
                lastNonZero = position;
        }
        n.fractionDigits = lastNonZero;
    }
    if (i != s.size() || digits == 0)
        return std::nullopt;
    return n;
}

// Writes full-width digits, signs, points and commas as half-width while they are typed or
// pasted, and leaves out line breaks at the ends of a paste; every text is let in as it is
// otherwise, for the box to judge when the user leaves it.
class HalfWidthDigits final : public PastedLineBreaks {
public:
    using PastedLineBreaks::PastedLineBreaks;
    State validate(QString& input, int& pos) const override {
        for (QChar& c : input)
            c = halfWidth(c);
        return PastedLineBreaks::validate(input, pos);
    }
};

QString rangeText(double v, int decimals) {
    QString pattern = u"#,##0"_s;
    if (decimals > 0)
        pattern += u'.' + QString(decimals, u'0');
    return format::formatNumber(zemko::Value(v), pattern);
}

} // namespace

NumberBox::NumberBox(QWidget* parent)
    : PatternBox(parent), m_min(-LargestWhole), m_max(LargestWhole) {
    m_ownFont = font();
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(new HalfWidthDigits(this));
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

QString NumberBox::refusalText() const {
    const QString from = rangeText(m_min, m_decimals);
    const QString to = rangeText(m_max, m_decimals);
    if (m_decimals == 0)
        return u"%1 から %2 までの整数を入力してください。"_s.arg(from, to);
    return u"%1 から %2 までの数値を、小数点以下 %3 桁までで入力してください。"_s.arg(from, to).arg(
        m_decimals);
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
    for (QChar& c : t)
        c = halfWidth(c);
    const std::optional<WrittenNumber> n = readWrittenNumber(t);
    if (!n || n->fractionDigits > m_decimals)
        return std::nullopt;
    const std::optional<double> v = format::parseNumber(n->plain);
    if (!v || *v < m_min || *v > m_max)
        return std::nullopt;
    return typed(*v);
}

zemko::Value NumberBox::typed(double v) const {
    if (m_type == ValueType::Double)
        return v;
    const std::optional<Currency> c = Currency::fromDouble(v);
    return c ? zemko::Value(*c) : zemko::Value::null();
}

void NumberBox::refused() {
    noticeRefusal(refusalText());
}

int NumberBox::textRoom() const {
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, this)
                               .marginsRemoved(textMargins());
    return contents.width() - 2 * LineEditTextMargin;
}

void NumberBox::textShown() {
    if (m_fitting)
        return;
    // The number being edited scrolls in the box as it is typed; a shown one is fitted.
    const QFont wanted =
        isShowingEditText() ? m_ownFont : fittingFont(m_ownFont, text(), textRoom());
    if (wanted == font())
        return;
    m_fitting = true;
    setFont(wanted);
    m_fitting = false;
}

void NumberBox::changeEvent(QEvent* e) {
    PatternBox::changeEvent(e);
    if (e->type() == QEvent::FontChange && !m_fitting) {
        m_ownFont = font();
        textShown();
    }
}

} // namespace zemko::ui

#include "lookups/yubin/postal_code_input.h"

namespace zemko::lookups {

namespace {

// What of a written code is left out: hyphens of either width, the postal mark and blanks.
bool isDecoration(QChar c) {
    switch (c.unicode()) {
    case u'-':
    case u'－':
    case u'〒':
    case u' ':
    case u'　':
        return true;
    default:
        return false;
    }
}

// The half-width digit of a digit of either width, or a null QChar.
QChar digitOf(QChar c) {
    if (c >= u'0' && c <= u'9')
        return c;
    if (c >= u'０' && c <= u'９')
        return QChar(u'0' + (c.unicode() - u'０'));
    return QChar();
}

} // namespace

std::optional<QString> PostalCodeTyped(QStringView text) {
    QString digits;
    for (const QChar c : text) {
        if (isDecoration(c))
            continue;
        const QChar d = digitOf(c);
        if (d.isNull())
            return std::nullopt;
        digits.append(d);
    }
    if (digits.size() > PostalCodeDigits || (digits.isEmpty() && !text.isEmpty()))
        return std::nullopt;
    return digits;
}

QValidator::State PostalCodeValidator::validate(QString& input, int& pos) const {
    const std::optional<QString> digits = PostalCodeTyped(input);
    if (!digits)
        return Invalid;
    // The cursor stays after the same digits.
    int digitsBefore = 0;
    for (const QChar c : QStringView(input).left(pos)) {
        if (!isDecoration(c))
            ++digitsBefore;
    }
    pos = digitsBefore;
    input = *digits;
    return Acceptable;
}

} // namespace zemko::lookups

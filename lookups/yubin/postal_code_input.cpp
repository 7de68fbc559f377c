#include "lookups/yubin/postal_code_input.h"

#include "platform/ui/input_notice.h"

#include <QLineEdit>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace zemko::lookups {

namespace {

// The ways Japanese texts write the hyphen between the groups: the hyphen of either width, the
// dashes, the minus sign, the long vowel mark of either width and the small hyphen.
bool isHyphen(QChar c) {
    const char16_t u = c.unicode();
    return u == u'-' || (u >= 0x2010 && u <= 0x2015) || u == 0x2212 || u == 0x30FC || u == 0xFF0D ||
           u == 0xFF70 || u == 0xFE63;
}

// What of a written code is left out: hyphens, the postal mark and blanks, the line breaks and
// tabs a copied cell or line brings along among them.
bool isDecoration(QChar c) {
    switch (c.unicode()) {
    case u'〒':
    case u' ':
    case u'　':
    case u'\t':
    case u'\n':
    case u'\r':
        return true;
    default:
        return isHyphen(c);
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

QString postalCodeRefusalText() {
    return u"郵便番号は7桁までの数字で入力してください（例: 100-0001）。"_s;
}

PostalCodeValidator::PostalCodeValidator(QLineEdit* editor)
    : QValidator(editor), m_editor(editor), m_seen(editor->text()) {}

QValidator::State PostalCodeValidator::validate(QString& input, int& pos) const {
    const std::optional<QString> digits = PostalCodeTyped(input);
    // Marks alone in an empty box ("〒" typed first) are passed over as they are among digits.
    const bool marksAlone = m_seen.isEmpty() && !input.isEmpty() &&
                            std::all_of(input.cbegin(), input.cend(), isDecoration);
    if (!digits && !marksAlone) {
        // The box keeps what it held; the user learns why at the box.
        ui::InputNotice::showUnder(m_editor, postalCodeRefusalText());
        return Invalid;
    }
    // The cursor stays after the same digits.
    int digitsBefore = 0;
    for (const QChar c : QStringView(input).left(pos)) {
        if (!isDecoration(c))
            ++digitsBefore;
    }
    pos = digitsBefore;
    input = digits.value_or(QString());
    m_seen = input;
    return Acceptable;
}

} // namespace zemko::lookups

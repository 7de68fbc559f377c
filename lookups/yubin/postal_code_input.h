#pragma once

#include <QString>
#include <QStringView>
#include <QValidator>
#include <optional>

class QLineEdit;

namespace zemko::lookups {

// The most digits a postal code has, and so the most the code box takes.
inline constexpr int PostalCodeDigits = 7;

// The digits of a postal code as the user writes or pastes one ("100-0001", "〒100-0001",
// "１００－０００１", " 1000001 ", "100ー0001", "1000001\r\n"): full-width digits as half-width,
// with "〒", blanks of either width, line breaks and tabs left out, and every dash or long vowel
// mark that Japanese texts write as the hyphen (U+2010 to U+2015, U+2212, U+30FC, U+FF0D, U+FF70,
// U+FE63, "-"). nullopt when anything else is left, more than seven digits, or no digit at all
// of a text that is not empty (a lone "-" is no code).
std::optional<QString> PostalCodeTyped(QStringView text);

// The notice under the code box for what it refuses.
QString postalCodeRefusalText();

// Lets into the code box what PostalCodeTyped takes, as its digits, whether typed or pasted; any
// other text is refused as a whole, so a paste never leaves part of a code behind, and the
// notice under the box says what the box takes. Marks typed into the empty box are passed over.
class PostalCodeValidator final : public QValidator {
    Q_OBJECT
public:
    // The parent is the editor.
    explicit PostalCodeValidator(QLineEdit* editor);
    State validate(QString& input, int& pos) const override;

private:
    QLineEdit* m_editor;
    // The text as the validator last passed it.
    mutable QString m_seen;
};

} // namespace zemko::lookups

#pragma once

#include <QString>
#include <QStringView>
#include <QValidator>
#include <optional>

namespace zemko::lookups {

// The most digits a postal code has, and so the most the code box takes.
inline constexpr int PostalCodeDigits = 7;

// The digits of a postal code as the user writes or pastes one ("100-0001", "〒100-0001",
// "１００－０００１", " 1000001 "): full-width digits as half-width, with hyphens of either width,
// "〒" and blanks of either width left out. nullopt when anything else is left, more than seven
// digits, or no digit at all of a text that is not empty (a lone "-" is no code).
std::optional<QString> PostalCodeTyped(QStringView text);

// Lets into the code box what PostalCodeTyped takes, as its digits, whether typed or pasted; any
// other text is refused as a whole, so a paste never leaves part of a code behind.
class PostalCodeValidator final : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

} // namespace zemko::lookups

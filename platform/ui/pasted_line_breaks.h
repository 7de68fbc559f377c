#pragma once

#include <QString>
#include <QValidator>

namespace zemko::ui {

// The validator of the one-line boxes that judge their text when the user leaves them (the
// number and date boxes): it leaves out the line breaks at either end of what the user pastes or
// drops, as a cell copied from a spreadsheet ends with one, and lets everything else in for the
// box to judge. A line break inside the paste stays, and the box refuses the text.
class PastedLineBreaks : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;

private:
    // The text as the validator last passed it.
    mutable QString m_seen;
};

} // namespace zemko::ui

#pragma once

#include <QValidator>

class QLineEdit;

namespace zemko::ui {

// Keeps what the user types, pastes or composes into a one-line editor within a limit counted
// in CP932 (Shift_JIS) bytes, as the database columns count text: an insertion that would pass
// the limit is cut to what still fits, a character being kept whole or dropped, never split.
// QLineEdit runs its validator on text that the program sets too: bypass the limit meanwhile
// (setTextUnlimited), so that a longer stored text is shown and kept unchanged.
class ByteLimitValidator final : public QValidator {
    Q_OBJECT
public:
    // 0: no limit.
    explicit ByteLimitValidator(int maxBytes, QObject* parent = nullptr)
        : QValidator(parent), m_maxBytes(maxBytes) {}

    int maxBytes() const { return m_maxBytes; }
    void setMaxBytes(int bytes) { m_maxBytes = bytes > 0 ? bytes : 0; }
    // While bypassed, every text is taken as it is.
    void setBypassed(bool bypassed) { m_bypassed = bypassed; }

    State validate(QString& input, int& pos) const override;

private:
    int m_maxBytes;
    bool m_bypassed = false;
};

// Puts a byte limit on the editor (0: none); a limit already there is changed.
void setByteLimit(QLineEdit* editor, int maxBytes);
// Sets the editor's text past its byte limit.
void setTextUnlimited(QLineEdit* editor, const QString& text);

} // namespace zemko::ui

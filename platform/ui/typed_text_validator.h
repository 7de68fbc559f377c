#pragma once

#include <QString>
#include <QValidator>

class QLineEdit;

namespace zemko::ui {

// Checks what the user types, pastes, drops or composes into a one-line editor before it goes
// in. Characters the box does not take (platform/ui/accepted_characters.h) are left out, with
// the notice under the box. Then the text is kept within a limit counted in CP932 (Shift_JIS)
// bytes, as the database columns count text: an insertion that would pass the limit is cut to
// what still fits, a character being kept whole or dropped, never split.
//
// QLineEdit runs its validator on text that the program sets too: bypass the validator meanwhile
// (setTextUnlimited), so that a stored text is shown and kept unchanged. The characters checked
// are the ones that differ from the text the validator saw last, so a stored text is not checked
// again when the user edits it.
class TypedTextValidator final : public QValidator {
    Q_OBJECT
public:
    // 0: no limit. The parent is the editor.
    TypedTextValidator(int maxBytes, QLineEdit* editor);

    int maxBytes() const { return m_maxBytes; }
    void setMaxBytes(int bytes) { m_maxBytes = bytes > 0 ? bytes : 0; }
    // While bypassed, every text is taken as it is.
    void setBypassed(bool bypassed) { m_bypassed = bypassed; }

    State validate(QString& input, int& pos) const override;

private:
    // Leaves out the characters the box does not take from the part of `input` that is new.
    void leaveOutRefused(QString& input, int& pos) const;

    QLineEdit* m_editor;
    int m_maxBytes;
    bool m_bypassed = false;
    // The text as the validator last passed it.
    mutable QString m_seen;
};

// Puts the validator on the editor with a byte limit (0: none); a validator already there keeps
// its place and takes the new limit.
void setByteLimit(QLineEdit* editor, int maxBytes);
// Puts the validator on the editor, without a byte limit when it has none yet.
void checkTypedText(QLineEdit* editor);
// Sets the editor's text past its validator.
void setTextUnlimited(QLineEdit* editor, const QString& text);

// Bypasses the editor's validator while it lives: for texts that the program sets by other
// means than setText (a combo box showing one of its items).
class UncheckedText {
public:
    explicit UncheckedText(QLineEdit* editor);
    ~UncheckedText();
    UncheckedText(const UncheckedText&) = delete;
    UncheckedText& operator=(const UncheckedText&) = delete;

private:
    TypedTextValidator* m_validator;
};

} // namespace zemko::ui

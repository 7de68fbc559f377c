#pragma once

#include "platform/ui/inserted_text.h"

#include <QString>
#include <QValidator>

class QLineEdit;

namespace zemko::ui {

// Checks what the user types, pastes, drops or composes into a one-line editor before it goes
// in. Line breaks at either end of it (a cell copied from a spreadsheet ends with one) are left
// out silently. Characters the box does not take (platform/ui/accepted_characters.h) are left
// out, with the notice under the box. Then what goes in is cut to the room that a limit counted
// in CP932 (Shift_JIS) bytes leaves beside the rest of the text, as the database columns count
// text, a character being kept whole or dropped, never split. Only what is being put in is ever
// cut: a text already longer than the limit (stored by an older version or another program) is
// kept whole until the user deletes from it. When nothing of it goes in, a selection it was to
// replace stays as it was.
//
// QLineEdit runs its validator on text that the program sets too: bypass the validator meanwhile
// (setTextUnlimited), so that a stored text is shown and kept unchanged. In a combo box's editor
// an item's text (a stored text, shown when the user picks it or the box selects it) is taken as
// it is too. The characters checked are the ones that differ from the text the validator saw
// last, so a stored text is not checked again when the user edits it.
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
    // Leaves out the characters the box does not take from the inserted part of `input`.
    void leaveOutRefused(QString& input, int& pos, Insertion& inserted) const;
    // Cuts the inserted part of `input` to the room the byte limit leaves beside the rest.
    void cutToRoom(QString& input, int& pos, Insertion& inserted) const;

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

#pragma once

#include <QPlainTextEdit>

namespace zemko::ui {

// A multi-line editor that checks what the user types, pastes, drops or composes before it goes
// in: characters a multi-line box does not take (platform/ui/accepted_characters.h) are left out,
// with the notice under the box, and the rest is cut to the room left under an optional limit
// counted in CP932 (Shift_JIS) bytes, a character being kept whole or dropped, never split. A
// line break counts as one byte. Text set by the program is taken as it is.
//
// Pasted or dropped data that holds no text changes nothing.
class PlainTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit PlainTextEdit(QWidget* parent = nullptr) : QPlainTextEdit(parent) {}

    // 0: no limit.
    int maxBytes() const { return m_maxBytes; }
    void setMaxBytes(int bytes) { m_maxBytes = bytes > 0 ? bytes : 0; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;

private:
    // What of `inserted` goes in: the accepted characters, cut to the room left when they
    // replace the current selection. Shows the notice for the characters left out.
    QString taken(const QString& inserted);

    int m_maxBytes = 0;
};

} // namespace zemko::ui

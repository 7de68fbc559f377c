#pragma once

#include "platform/ui/plain_text_edit.h"

#include <QWidget>

class QLineEdit;

namespace zemko::ui {

// A text box: one line (QLineEdit) or several (QPlainTextEdit), optionally read-only, with a
// limit counted in CP932 (Shift_JIS) bytes as the database columns count text.
//
// What the user types or pastes is checked before it goes in: a one-line box leaves out the line
// breaks at either end of a paste, characters the box does not take
// (platform/ui/accepted_characters.h: neither CP932 nor an installed font has them, or control
// characters other than a multi-line box's line breaks and tabs) are left out with the notice
// under the box, and an insertion that would pass the limit is cut to what still fits, a
// character being kept whole or dropped, never split. Text set by the program is taken as it is,
// so a longer stored text is shown and kept unchanged, also while the user types into it.
// A line break counts as one byte. Pasted or dropped data that holds no text changes nothing.
// Tab moves the focus on, also in the multi-line box.
//
// The editor inside is the focus proxy; key events sent to the box itself are passed on to
// it. Screens that need more of the editor use lineEdit()/plainTextEdit().
class TextBox : public QWidget {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);
    // Cuts the editor off from the box first: QWidget's destructor takes the focus from the
    // editor, which then tells of the finished edit, and no signal or event may reach a box that
    // is half destroyed.
    ~TextBox() override;

    QString text() const;
    void setText(const QString& text);

    // 0: no limit.
    int maxBytes() const { return m_maxBytes; }
    void setMaxBytes(int bytes);

    bool isMultiLine() const { return m_plain != nullptr; }
    // Swaps the editor; text, read-only state and font carry over.
    void setMultiLine(bool multiLine);

    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);

    // The editor: a QLineEdit, or a QPlainTextEdit when multi-line.
    QWidget* editor() const;
    QLineEdit* lineEdit() const { return m_line; }
    QPlainTextEdit* plainTextEdit() const { return m_plain; }

signals:
    // Any change of the text, by the user or the program.
    void textChanged();
    // The user changed the text.
    void textEdited();
    // Enter in a one-line box, or the box lost the focus.
    void editingFinished();
    void doubleClicked();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void makeEditor(bool multiLine, const QString& text);

    QLineEdit* m_line = nullptr;
    PlainTextEdit* m_plain = nullptr;
    int m_maxBytes = 0;
    bool m_readOnly = false;
    bool m_settingText = false;
    bool m_forwarding = false;
};

} // namespace zemko::ui

#pragma once

#include "platform/ui/key_events.h"

#include <QComboBox>

namespace zemko::ui {

// An editable combo box: a text the user may type or pick from the list.
//
// - clear() empties the list and the text, addItem() adds an item, text()/setText() read and set
//   the text (setText also takes a text that is no item).
// - picked() is raised when the user chooses an item (from the list, or with the arrow keys or
//   the wheel), never when the program sets the text.
// - keyDown() and then, for a typed character, keyPress() are raised before the box handles a
//   key; a handler discards the key by setting `discard`.
// - setTypingIgnored(true): typing, deleting and pasting change nothing, and typing in the open
//   list does not jump to an item; the text changes only by choosing from the list.
//
// Typed text is never completed from the items nor added to them. Pasted or dropped data that
// holds no text changes nothing. Characters the box does not take are left out of what the user
// types or pastes, with the notice under the box (platform/ui/typed_text_validator.h).
class ComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ComboBox(QWidget* parent = nullptr);

    QString text() const { return currentText(); }
    // Selects the item with exactly this text if there is one; the text is shown either way.
    void setText(const QString& text);
    // Empties the list and the text.
    void clear();

    bool isTypingIgnored() const { return m_typingIgnored; }
    void setTypingIgnored(bool ignored);

signals:
    void picked(int index);
    void keyDown(zemko::ui::KeyDownArgs& key);
    void keyPress(zemko::ui::KeyPressArgs& key);

protected:
    // An editable combo box keeps the focus itself and hands keys to its editor directly, so the
    // key events are raised here for keys the user types, and in the editor's filter for keys
    // that reach the editor on their own.
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Raises keyDown and keyPress; true when a handler discarded the key.
    bool keyDiscarded(QKeyEvent* e);
    bool m_typingIgnored = false;
};

} // namespace zemko::ui

#pragma once

#include "platform/db/value.h"

#include <QLineEdit>
#include <optional>

namespace zemko::ui {

// The common part of the number and date boxes: a one-line box that holds a value (Null when
// empty) and shows it by one pattern while it has the focus and by another when it has not.
//
// The value follows the user's typing: while the text stands for an acceptable value the box
// holds that value, so a handler that reads value() mid-edit gets what the user sees; while it
// stands for none (a text on its way to a value, or a wrong one), the box holds the value it had
// before the user began to edit, never a value the user did not type. Text that stands for no
// acceptable value when the box loses the focus, or on Enter, is refused: the box goes back to
// that earlier value and refused() is called. When only the window loses the activation, a
// text that is not acceptable stays as it is for the user to finish.
// Showing the value by the edit pattern never changes it; only the user's edits do. Pasted or
// dropped data that holds no text changes nothing.
class PatternBox : public QLineEdit {
    Q_OBJECT
public:
    zemko::Value value() const { return m_value; }
    void setValue(const zemko::Value& value);
    bool isNull() const { return m_value.isNothing(); }
    // Empties the box: the value becomes Null.
    void clear() { setValue(zemko::Value::null()); }
    // Takes the text as the user's input: adopts its value or refuses it (refused() tells why,
    // the earlier value comes back). Called when the box loses the focus and on Enter, and by a
    // screen whose button takes no focus on a click before it reads the box. False when the
    // text was refused; true too when the user typed nothing since.
    bool commit();

signals:
    // The value changed, by the user or by the program.
    void valueChanged();

protected:
    explicit PatternBox(QWidget* parent);

    // The value the program's value becomes in the box (Null for nothing).
    virtual zemko::Value accept(const zemko::Value& value) const = 0;
    // The text that shows a value while the box has the focus (editing) or not.
    virtual QString textFor(const zemko::Value& value, bool editing) const = 0;
    // The value that a non-blank text of the user stands for, or nullopt when it is none.
    virtual std::optional<zemko::Value> read(const QString& text) const = 0;

    // Shows the value again, after a pattern changed.
    void refresh();
    // True while the box writes its own text (validators let such text through unchanged).
    bool isSettingText() const { return m_settingText; }
    bool isShowingEditText() const { return m_editing; }
    // The user's text was refused and the earlier value is back in the box. The box does
    // nothing more by default; a box that tells the user why does so here.
    virtual void refused() {}
    // For refused(): the notice "入力注意" with `text` (what the box takes), then the focus back
    // in the box with the earlier value selected, for the user to correct where it was typed.
    void noticeRefusal(const QString& text);
    // The text the box shows was replaced (a value shown, a pattern changed, editing began or
    // ended) or the box was resized.
    virtual void textShown() {}
    // A popup of the box has closed; when the focus went elsewhere the edit ends now.
    void popupClosed();

    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    using QLineEdit::setText;
    void showText(const QString& text);
    void userEdited(const QString& text);
    void assign(const zemko::Value& v);
    void leaveEditing();
    bool isAcceptable(const QString& text) const;

    zemko::Value m_value = zemko::Value::null();
    zemko::Value m_valueBeforeEdit;
    bool m_editing = false;
    bool m_settingText = false;
    bool m_userEdited = false;
    bool m_refusing = false;
};

} // namespace zemko::ui

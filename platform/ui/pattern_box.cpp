#include "platform/ui/pattern_box.h"

#include "platform/ui/paste_guard.h"

#include <QFocusEvent>

namespace zemko::ui {

PatternBox::PatternBox(QWidget* parent) : QLineEdit(parent) {
    ignorePasteWithoutText(this);
    connect(this, &QLineEdit::textEdited, this, &PatternBox::userEdited);
    connect(this, &QLineEdit::returnPressed, this, &PatternBox::commit);
}

void PatternBox::setValue(const zemko::Value& value) {
    m_userEdited = false;
    assign(accept(value));
    refresh();
}

void PatternBox::refresh() {
    showText(textFor(m_value, m_editing));
}

void PatternBox::assign(const zemko::Value& v) {
    if (v == m_value)
        return;
    m_value = v;
    emit valueChanged();
}

void PatternBox::showText(const QString& text) {
    m_settingText = true;
    QLineEdit::setText(text);
    m_settingText = false;
}

void PatternBox::userEdited(const QString& text) {
    if (!m_userEdited)
        m_valueBeforeEdit = m_value;
    m_userEdited = true;
    if (text.trimmed().isEmpty()) {
        assign(zemko::Value::null());
        return;
    }
    if (const std::optional<zemko::Value> v = read(text))
        assign(*v);
}

void PatternBox::commit() {
    if (!m_userEdited)
        return;
    m_userEdited = false;
    const QString t = text();
    const bool acceptable = t.trimmed().isEmpty() || read(t).has_value();
    if (!acceptable) {
        // Text on the way to the refused one may have stood for a value: that goes too.
        assign(m_valueBeforeEdit);
        refresh();
    }
}

void PatternBox::focusInEvent(QFocusEvent* e) {
    if (!m_editing && e->reason() != Qt::PopupFocusReason) {
        m_editing = true;
        refresh();
    }
    QLineEdit::focusInEvent(e);
}

void PatternBox::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    // A context menu or the box's own popup takes the focus only for a moment; when the
    // focus does not come back, the popup's owner calls popupClosed().
    if (e->reason() != Qt::PopupFocusReason)
        leaveEditing();
}

void PatternBox::popupClosed() {
    if (m_editing && !hasFocus())
        leaveEditing();
}

void PatternBox::leaveEditing() {
    commit();
    m_editing = false;
    refresh();
}

} // namespace zemko::ui

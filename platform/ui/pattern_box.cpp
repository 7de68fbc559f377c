#include "platform/ui/pattern_box.h"

#include "platform/ui/message_presenter.h"
#include "platform/ui/paste_guard.h"

#include <QFocusEvent>

using namespace Qt::Literals::StringLiterals;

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
    textShown();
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
    const std::optional<zemko::Value> v = read(text);
    assign(v ? *v : m_valueBeforeEdit);
}

bool PatternBox::isAcceptable(const QString& text) const {
    return text.trimmed().isEmpty() || read(text).has_value();
}

bool PatternBox::commit() {
    if (!m_userEdited || m_refusing)
        return true;
    m_userEdited = false;
    if (isAcceptable(text()))
        return true;
    assign(m_valueBeforeEdit);
    refresh();
    m_refusing = true;
    refused();
    m_refusing = false;
    return false;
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
    if (e->reason() == Qt::PopupFocusReason)
        return;
    // Another window came to the front: the focus comes back to the box with the window, and
    // a text the user has not finished is not refused meanwhile.
    if (e->reason() == Qt::ActiveWindowFocusReason && m_userEdited && !isAcceptable(text()))
        return;
    leaveEditing();
}

void PatternBox::resizeEvent(QResizeEvent* e) {
    QLineEdit::resizeEvent(e);
    textShown();
}

void PatternBox::popupClosed() {
    if (m_editing && !hasFocus())
        leaveEditing();
}

void PatternBox::leaveEditing() {
    if (m_refusing)
        return;
    const bool taken = commit();
    // A box that took the focus back after a refusal is still being edited. Behind a message box
    // its window is not active yet: the focus comes back with the window, so the box keeps its
    // edit text and selection for the user's correction.
    if (!taken && (hasFocus() || window()->focusWidget() == this))
        return;
    m_editing = false;
    refresh();
}

void PatternBox::noticeRefusal(const QString& text) {
    showMessage(MessageBox{u"入力注意"_s, text, MessageIcon::Exclamation, MessageButtons::Ok,
                           MessageAnswer::Ok});
    if (!hasFocus())
        setFocus(Qt::OtherFocusReason);
    selectAll();
}

} // namespace zemko::ui

/*
 * Wraps either a QLineEdit or a PlainTextEdit in a margin-free layout and rebuilds the editor when
 * the line mode changes, carrying text, byte limit and read-only state across. The editors'
 * signals are relayed as the box's own; for the multi-line editor, textEdited is derived from
 * textChanged through the m_settingText flag that setText raises. An event filter on the editor
 * reports double clicks and, for the multi-line editor, the end of an edit. Key and input-method
 * events sent to the box are forwarded to the editor.
 */
#include "platform/ui/text_box.h"

#include "platform/ui/paste_guard.h"
#include "platform/ui/plain_text_edit.h"
#include "platform/ui/typed_text_validator.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace zemko::ui {

TextBox::TextBox(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout must exist first, because makeEditor adds the editor to it.
    makeEditor(false, QString());
}

QString TextBox::text() const {
    return m_line ? m_line->text() : m_plain->toPlainText();
}

void TextBox::setText(const QString& text) {
    // While this flag is set, the multi-line editor's textChanged is relayed without textEdited.
    m_settingText = true;
    if (m_line)
        setTextUnlimited(m_line, text);
    else
        m_plain->setPlainText(text);
    m_settingText = false;
}

void TextBox::setMaxBytes(int bytes) {
    // Zero or a negative count means no limit.
    m_maxBytes = bytes > 0 ? bytes : 0;
    if (m_line)
        setByteLimit(m_line, m_maxBytes);
    else
        m_plain->setMaxBytes(m_maxBytes);
}

void TextBox::setMultiLine(bool multiLine) {
    if (multiLine != isMultiLine())
        makeEditor(multiLine, text());
}

void TextBox::setReadOnly(bool readOnly) {
    m_readOnly = readOnly;
    if (m_line)
        m_line->setReadOnly(readOnly);
    else
        m_plain->setReadOnly(readOnly);
}

QWidget* TextBox::editor() const {
    return m_line ? static_cast<QWidget*>(m_line) : static_cast<QWidget*>(m_plain);
}

TextBox::~TextBox() {
    for (QObject* part : {static_cast<QObject*>(m_line), static_cast<QObject*>(m_plain)}) {
        if (part == nullptr)
            continue;
        part->disconnect(this);
        part->removeEventFilter(this);
    }
    if (m_plain)
        m_plain->viewport()->removeEventFilter(this);
}

void TextBox::makeEditor(bool multiLine, const QString& text) {
    // Read before the old editor is deleted, because editor() goes through m_line and m_plain.
    const bool hadFocus = editor() && editor()->hasFocus();
    delete m_line;
    delete m_plain;
    m_line = nullptr;
    m_plain = nullptr;
    QWidget* w;
    if (multiLine) {
        m_plain = new PlainTextEdit(this);
        m_plain->setMaxBytes(m_maxBytes);
        // Tab moves on to the next control, as in every other box; a tab character has no
        // place in the stored texts.
        m_plain->setTabChangesFocus(true);
        w = m_plain;
        // QPlainTextEdit has no textEdited signal, so a change counts as the user's unless setText
        // is running.
        connect(m_plain, &QPlainTextEdit::textChanged, this, [this] {
            emit textChanged();
            if (!m_settingText)
                emit textEdited();
        });
    } else {
        m_line = new QLineEdit(this);
        w = m_line;
        setByteLimit(m_line, m_maxBytes);
        ignorePasteWithoutText(m_line);
        connect(m_line, &QLineEdit::textChanged, this, &TextBox::textChanged);
        connect(m_line, &QLineEdit::textEdited, this, &TextBox::textEdited);
        connect(m_line, &QLineEdit::editingFinished, this, &TextBox::editingFinished);
    }
    w->installEventFilter(this);
    if (m_plain)
        m_plain->viewport()->installEventFilter(this);
    layout()->addWidget(w);
    setFocusProxy(w);
    // Runs after the connections are made, so the carried-over text also emits textChanged; the
    // old read-only state is then applied to the new editor.
    setText(text);
    setReadOnly(m_readOnly);
    if (hadFocus)
        w->setFocus();
}

bool TextBox::event(QEvent* e) {
    // Keys sent to the box itself (not through the focus) belong to its editor.
    // A key the editor does not take comes back to the box as its parent: that one goes on up.
    switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
        // An unhandled key propagates from the editor to the box and lands here again;
        // m_forwarding is still set then, so QWidget::event passes it on up instead of looping.
        if (!m_forwarding) {
            m_forwarding = true;
            const bool handled = QApplication::sendEvent(editor(), e);
            m_forwarding = false;
            return handled;
        }
        return QWidget::event(e);
    default:
        return QWidget::event(e);
    }
}

bool TextBox::eventFilter(QObject* watched, QEvent* e) {
    // A single-line box reports the end of an edit through editingFinished. A multi-line box
    // reports it on focus loss, except when a popup such as the context menu takes the focus.
    if (e->type() == QEvent::MouseButtonDblClick)
        emit doubleClicked();
    else if (m_plain && watched == m_plain && e->type() == QEvent::FocusOut &&
             static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason)
        emit editingFinished();
    return QWidget::eventFilter(watched, e);
}

} // namespace zemko::ui

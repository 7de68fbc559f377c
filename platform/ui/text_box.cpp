#include "platform/ui/text_box.h"

#include "platform/text/cp932.h"
#include "platform/ui/byte_limit.h"
#include "platform/ui/paste_guard.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace zemko::ui {

namespace {

// A multi-line editor that cuts what the user types, pastes, drops or composes to the room
// left under the byte limit before it goes in.
class LimitedPlainTextEdit final : public QPlainTextEdit {
public:
    LimitedPlainTextEdit(const int& maxBytes, QWidget* parent)
        : QPlainTextEdit(parent), m_maxBytes(maxBytes) {}

protected:
    void keyPressEvent(QKeyEvent* e) override {
        const bool lineBreak = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        const QString typed = lineBreak ? u"\n"_s : e->text();
        if (m_maxBytes <= 0 || isReadOnly() || typed.isEmpty() || !isInsertion(typed)) {
            QPlainTextEdit::keyPressEvent(e);
            return;
        }
        const QString fitting = fit(typed);
        if (fitting == typed)
            QPlainTextEdit::keyPressEvent(e);
        else if (!fitting.isEmpty())
            insertPlainText(fitting);
        e->accept();
    }

    void inputMethodEvent(QInputMethodEvent* e) override {
        if (m_maxBytes <= 0 || e->commitString().isEmpty()) {
            QPlainTextEdit::inputMethodEvent(e);
            return;
        }
        QInputMethodEvent cut(e->preeditString(), e->attributes());
        cut.setCommitString(fit(e->commitString()), e->replacementStart(), e->replacementLength());
        QPlainTextEdit::inputMethodEvent(&cut);
    }

    // Every paste, drop and middle-button paste comes here. Data without text changes nothing
    // (Qt's own insertion crashes on data that holds no format at all); text goes in as plain
    // text, cut to the room left.
    void insertFromMimeData(const QMimeData* source) override {
        if (isReadOnly() || !holdsText(source))
            return;
        const QString text = source->text();
        insertPlainText(m_maxBytes > 0 ? fit(text) : text);
    }

    bool canInsertFromMimeData(const QMimeData* source) const override {
        return !isReadOnly() && holdsText(source);
    }

private:
    static bool isInsertion(const QString& typed) {
        return typed == u"\n"_s || (typed.front().isPrint() || typed.front().isSurrogate());
    }

    // What of `inserted` fits when it replaces the current selection.
    QString fit(const QString& inserted) const {
        const QTextCursor c = textCursor();
        QString selected = c.selectedText();
        selected.replace(QChar::ParagraphSeparator, u'\n');
        const int used = text::cp932Length(toPlainText()) - text::cp932Length(selected);
        return text::cutToCp932Bytes(inserted, std::max(0, m_maxBytes - used));
    }

    const int& m_maxBytes;
};

} // namespace

TextBox::TextBox(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    makeEditor(false, QString());
}

QString TextBox::text() const {
    return m_line ? m_line->text() : m_plain->toPlainText();
}

void TextBox::setText(const QString& text) {
    m_settingText = true;
    if (m_line)
        setTextUnlimited(m_line, text);
    else
        m_plain->setPlainText(text);
    m_settingText = false;
}

void TextBox::setMaxBytes(int bytes) {
    m_maxBytes = bytes > 0 ? bytes : 0;
    if (m_line)
        setByteLimit(m_line, m_maxBytes);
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

void TextBox::makeEditor(bool multiLine, const QString& text) {
    const bool hadFocus = editor() && editor()->hasFocus();
    delete m_line;
    delete m_plain;
    m_line = nullptr;
    m_plain = nullptr;
    QWidget* w;
    if (multiLine) {
        m_plain = new LimitedPlainTextEdit(m_maxBytes, this);
        // Tab moves on to the next control, as in every other box; a tab character has no
        // place in the stored texts.
        m_plain->setTabChangesFocus(true);
        w = m_plain;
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
    if (e->type() == QEvent::MouseButtonDblClick)
        emit doubleClicked();
    else if (m_plain && watched == m_plain && e->type() == QEvent::FocusOut &&
             static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason)
        emit editingFinished();
    return QWidget::eventFilter(watched, e);
}

} // namespace zemko::ui

#include "platform/ui/plain_text_edit.h"

#include "platform/text/cp932.h"
#include "platform/ui/accepted_characters.h"
#include "platform/ui/paste_guard.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace zemko::ui {

namespace {

// The text a key press inserts, as Qt's editor decides it: none for a shortcut (Ctrl with a
// letter gives a control character as its text) or for a key that types nothing printable.
QString insertedByKey(const QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return u"\n"_s;
    const QString text = e->text();
    if (text.isEmpty())
        return QString();
    const Qt::KeyboardModifiers m = e->modifiers() & ~Qt::KeypadModifier;
    if (m == Qt::ControlModifier || m == (Qt::ControlModifier | Qt::ShiftModifier))
        return QString();
    const QChar c = text.front();
    if (c == u'\t' || c.isPrint() || c.isSurrogate() || c.category() == QChar::Other_PrivateUse ||
        c.category() == QChar::Other_Format)
        return text;
    return QString();
}

} // namespace

void PlainTextEdit::keyPressEvent(QKeyEvent* e) {
    const QString typed = insertedByKey(e);
    if (isReadOnly() || typed.isEmpty()) {
        QPlainTextEdit::keyPressEvent(e);
        return;
    }
    const QString fitting = taken(typed);
    if (fitting == typed)
        QPlainTextEdit::keyPressEvent(e);
    else if (!fitting.isEmpty())
        insertPlainText(fitting);
    e->accept();
}

void PlainTextEdit::inputMethodEvent(QInputMethodEvent* e) {
    if (e->commitString().isEmpty()) {
        QPlainTextEdit::inputMethodEvent(e);
        return;
    }
    QInputMethodEvent cut(e->preeditString(), e->attributes());
    cut.setCommitString(taken(e->commitString()), e->replacementStart(), e->replacementLength());
    QPlainTextEdit::inputMethodEvent(&cut);
}

// Every paste, drop and middle-button paste comes here. Data without text changes nothing
// (Qt's own insertion crashes on data that holds no format at all); text goes in as plain text.
void PlainTextEdit::insertFromMimeData(const QMimeData* source) {
    if (isReadOnly() || !holdsText(source))
        return;
    const QString text = taken(source->text());
    if (!text.isEmpty())
        insertPlainText(text);
}

bool PlainTextEdit::canInsertFromMimeData(const QMimeData* source) const {
    return !isReadOnly() && holdsText(source);
}

QString PlainTextEdit::taken(const QString& inserted) {
    const CharacterCheck check = checkTypedCharacters(inserted, TextLines::Multi);
    showRefusalNotice(this, check);
    if (m_maxBytes <= 0)
        return check.kept;
    const QTextCursor c = textCursor();
    QString selected = c.selectedText();
    selected.replace(QChar::ParagraphSeparator, u'\n');
    const int used = text::cp932Length(toPlainText()) - text::cp932Length(selected);
    return text::cutToCp932Bytes(check.kept, std::max(0, m_maxBytes - used));
}

} // namespace zemko::ui

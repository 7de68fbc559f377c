/*
 * Keeps paste, middle-button paste and drag and drop from putting an empty or non-text payload
 * into a one-line editor. holdsText decides whether data counts as text, isPasteWithoutText judges
 * the paste key against the clipboard or selection it would read, and PasteGuard, an event filter,
 * applies both to key, mouse and drag events. ignorePasteWithoutText installs one guard per
 * editor.
 */
#include "platform/ui/paste_guard.h"

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QWidget>

namespace zemko::ui {

namespace {

// A missing clipboard object counts as holding no text.
bool clipboardHoldsText(QClipboard::Mode mode) {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard && holdsText(clipboard->mimeData(mode));
}

// Swallows the events that would insert data without text.
class PasteGuard final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        switch (e->type()) {
        case QEvent::KeyPress:
            if (isPasteWithoutText(static_cast<QKeyEvent*>(e))) {
                // The key press is swallowed, so the editor never replaces its selection with
                // nothing.
                e->accept();
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            // Only platforms with an X11-style selection paste on a middle click; elsewhere the
            // release passes through untouched.
            if (static_cast<QMouseEvent*>(e)->button() == Qt::MiddleButton &&
                QGuiApplication::clipboard()->supportsSelection() &&
                !clipboardHoldsText(QClipboard::Selection)) {
                e->accept();
                return true;
            }
            break;
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            if (!holdsText(static_cast<QDropEvent*>(e)->mimeData())) {
                // ignore() reports the drop as not taken, and returning true keeps the line edit
                // from taking it on its own.
                e->ignore();
                return true;
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, e);
    }
};

} // namespace

bool holdsText(const QMimeData* data) {
    return data && data->hasText() && !data->text().isEmpty();
}

bool isPasteWithoutText(const QKeyEvent* event) {
    if (!event->matches(QKeySequence::Paste))
        return false;
    // Under X11 key bindings Ctrl+Shift+Insert pastes the selection, as Qt's editors do.
    const bool selection = event->key() == Qt::Key_Insert &&
                           event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                           QGuiApplication::clipboard()->supportsSelection();
    // Any other paste key reads the regular clipboard.
    return !clipboardHoldsText(selection ? QClipboard::Selection : QClipboard::Clipboard);
}

void ignorePasteWithoutText(QWidget* editor) {
    // The guard is the editor's child, so it is deleted along with the editor; a null editor gets
    // no guard.
    if (editor)
        editor->installEventFilter(new PasteGuard(editor));
}

} // namespace zemko::ui

#include "platform/ui/combo_box.h"

#include "platform/ui/paste_guard.h"
#include "platform/ui/typed_text_validator.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>

namespace zemko::ui {

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    // Before the box's own filter, so that a handler of keyDown hears of the paste key first.
    ignorePasteWithoutText(lineEdit());
    checkTypedText(lineEdit());
    // QComboBox selects the item whose text was typed when the edit ends, and reports that as
    // an activation; typed text is no choice here and stays as typed.
    disconnect(lineEdit(), SIGNAL(editingFinished()), this, nullptr);
    lineEdit()->installEventFilter(this);
    view()->installEventFilter(this);
    connect(this, &QComboBox::activated, this, &ComboBox::picked);
}

void ComboBox::setText(const QString& text) {
    UncheckedText unchecked(lineEdit());
    setCurrentIndex(findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    setEditText(text);
}

void ComboBox::clear() {
    QComboBox::clear();
    clearEditText();
}

void ComboBox::setTypingIgnored(bool ignored) {
    m_typingIgnored = ignored;
    lineEdit()->setReadOnly(ignored);
}

bool ComboBox::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::KeyPress)
        return QComboBox::eventFilter(watched, e);
    auto* ke = static_cast<QKeyEvent*>(e);
    if (watched == view()) {
        // The open list jumps to the item that begins with a typed letter.
        const QString t = ke->text();
        return m_typingIgnored && !t.isEmpty() && t.front().isPrint();
    }
    if (watched != lineEdit())
        return QComboBox::eventFilter(watched, e);
    return keyDiscarded(ke);
}

void ComboBox::keyPressEvent(QKeyEvent* e) {
    if (keyDiscarded(e) || isPasteWithoutText(e)) {
        e->accept();
        return;
    }
    QComboBox::keyPressEvent(e);
}

bool ComboBox::keyDiscarded(QKeyEvent* e) {
    KeyDownArgs down{e->key(), e->modifiers()};
    emit keyDown(down);
    if (down.discard)
        return true;
    if (!e->text().isEmpty()) {
        KeyPressArgs press{e->text()};
        emit keyPress(press);
        if (press.discard)
            return true;
    }
    return false;
}

} // namespace zemko::ui

#pragma once

// The ways a user puts text into an editor at its cursor, for tables of cases that must hold for
// each of them.

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QString>
#include <QtTest/QTest>

namespace zemko::test {

// How the user puts text into an editor at its cursor.
enum class Input { Typed, Composed, Pasted };

inline const char* inputName(Input how) {
    switch (how) {
    case Input::Typed:
        return "typed";
    case Input::Composed:
        return "composed";
    case Input::Pasted:
        return "pasted";
    }
    return "";
}

// Typed: one key per character, a character outside the BMP as one key's text. Composed: one
// commit of an input method. Pasted: the paste key with the text on the clipboard.
inline void put(QWidget* editor, Input how, const QString& text) {
    switch (how) {
    case Input::Typed:
        for (qsizetype i = 0; i < text.size(); ++i) {
            const qsizetype n = text[i].isHighSurrogate() ? 2 : 1;
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text.mid(i, n));
            QApplication::sendEvent(editor, &press);
            i += n - 1;
        }
        break;
    case Input::Composed: {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(editor, &commit);
        break;
    }
    case Input::Pasted:
        QApplication::clipboard()->setText(text);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        break;
    }
}

} // namespace zemko::test

#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest/QTest>

namespace zemko::test {

// A shown, active window with a spare line edit, so that a test can move the real keyboard
// focus into a control and out of it again under the offscreen platform.
class FocusWindow : public QWidget {
public:
    FocusWindow() : other(new QLineEdit(this)) {
        new QVBoxLayout(this);
        layout()->addWidget(other);
    }
    // Adds the control to the window, shows and activates the window.
    template <typename W> W* add(W* w) {
        layout()->addWidget(w);
        show();
        activateWindow();
        QApplication::setActiveWindow(this);
        (void)QTest::qWaitForWindowActive(this);
        return w;
    }
    static void focus(QWidget* w) {
        w->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    void leave() { focus(other); }

    QLineEdit* other;
};

// Types the text into the widget one key at a time. QTest::keyClicks handles ASCII only; other
// characters arrive as key events that carry the character, as a keyboard layout sends them.
inline void typeText(QWidget* w, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(w, c.toLatin1());
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

} // namespace zemko::test

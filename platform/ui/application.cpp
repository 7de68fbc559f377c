#include "platform/ui/application.h"

#include "platform/ui/message_presenter.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>
#include <QtGlobal>
#include <exception>

using namespace Qt::Literals::StringLiterals;

namespace zemko::ui {

namespace {

void showUncaught(const QString& detail) {
    try {
        showFailure(u"処理を続けられませんでした。"_s, detail);
    } catch (...) {
        // The notice itself failed (no memory, a presenter that throws): say it where it can
        // still be said, and go on.
        qCritical("%s", qUtf8Printable(u"処理を続けられませんでした。\n"_s + detail));
    }
}

// Presses the focused button on Enter. A held key presses it once.
class EnterPressesButton final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (modifiers != Qt::NoModifier)
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || !(qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button)))
            return false;
        if (!button->hasFocus() || !button->isEnabled() || !button->isVisible())
            return false;
        if (!key->isAutoRepeat())
            button->click();
        return true;
    }
};

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    installEventFilter(new EnterPressesButton(this));
}

bool Application::notify(QObject* receiver, QEvent* event) {
    // The innermost dispatch catches: the event that failed is the one reported, and outer
    // dispatches (a dialog's own loop, the main loop) carry on undisturbed.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        showUncaught(QString::fromUtf8(e.what()));
    } catch (...) {
        showUncaught(QString());
    }
    return false;
}

} // namespace zemko::ui

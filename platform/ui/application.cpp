#include "platform/ui/application.h"

#include "platform/ui/message_presenter.h"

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

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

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

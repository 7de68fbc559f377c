#pragma once

#include <QApplication>

namespace zemko::ui {

// The program's application object; the tests run under it too.
//
// It is the last net for an exception that no handler caught: the event whose handling threw
// ends there, the user sees the failure notice "処理を続けられませんでした。" with the error's own
// text, and the program goes on with the next event. (An exception that left the event dispatch
// would otherwise end the program and take unsaved work with it.)
class Application : public QApplication {
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace zemko::ui

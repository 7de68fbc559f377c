/*
 * Null-guarded wrappers: SetImeOpen turns a nonzero int into true, and KillProcess tells the Qt
 * event loop to exit with status 0.
 */
#include "shell/window_routines.h"

#include "platform/ui/ime.h"

#include <QCoreApplication>
#include <QWidget>

namespace zemko::shell {

void SetImeOpen(QWidget* window, int open) {
    if (window)
        zemko::ui::SetImeOpen(window, open != 0);
}

void KillProcess(QWidget* window) {
    if (window)
        QCoreApplication::exit(0);
}

} // namespace zemko::shell

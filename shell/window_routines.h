#pragma once

// The shared routines that act on a window. Part of the shell's window library, zemko_shell
// (shell/shared_routines.h holds the window-free ones).

class QWidget;

namespace zemko::shell {

// Switches Japanese input for the widget on (open != 0) or off. Does nothing without a widget.
void SetImeOpen(QWidget* window, int open);

// The program's ordinary exit with status 0, for the main menu's close button after it has
// closed the databases and the other screens. A null window does nothing.
void KillProcess(QWidget* window);

} // namespace zemko::shell

#pragma once

// The program's run: the data folder's lock, the main menu and its event loop, and the ordered
// way out that the main menu's close button takes.

#include <QString>

class QWidget;

namespace zemko::shell {

// Runs the program: takes the data folder's lock (DataFolderLock), loads the main menu, shows it
// and runs the event loop; the lock is released when it returns. Returns the exit status: 0
// after the close button, 1 when the start-up could not open the databases or another copy of
// the program runs on the same data folder (the failure notice "Zemkoは既に起動しています。";
// nothing is opened).
int RunMainMenu(const QString& programFolder);

// The ordered exit: closes both databases, unloads every screen but the main menu without
// asking (letting each one's events finish), then ends the program with status 0.
void ShutDown(QWidget* mainMenu);

} // namespace zemko::shell

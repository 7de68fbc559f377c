#include "shell/program.h"

#include "platform/ui/message_presenter.h"
#include "platform/ui/screen_registry.h"
#include "shell/data_folder_lock.h"
#include "shell/frm_title.h"
#include "shell/start_up.h"
#include "shell/window_routines.h"

#include <QApplication>
#include <QDir>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace zemko::shell {

using zemko::ui::ScreenRegistry;

void ShutDown(QWidget* mainMenu) {
    // 1. Close both databases and release them.
    CloseDatabases();
    // 2. Unload every other screen without asking, letting each one's events finish.
    ScreenRegistry::unloadAllExcept(mainMenu);
    QApplication::processEvents();
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        QPointer<QWidget> window(w);
        if (window && window != mainMenu && window->isVisible()) {
            window->close();
            QApplication::processEvents();
        }
    }
    // 3. The ordinary exit with status 0.
    KillProcess(mainMenu);
}

int RunMainMenu(const QString& programFolder) {
    // Taken before the databases open and held until the program ends.
    DataFolderLock lock(QDir(programFolder).filePath(u"data"_s));
    const zemko::Outcome<DataFolderLock::Hold> taken = lock.take();
    if (!taken) {
        zemko::ui::showFailure(*taken.failure());
        return 1;
    }
    switch (*taken) {
    case DataFolderLock::Hold::Taken:
    case DataFolderLock::Hold::NoFolder: // the databases' own notice says what is missing
        break;
    case DataFolderLock::Hold::HeldByAnother:
        // From another computer on a shared folder, or with a lock that names no holder, the
        // notice says which lock it is and what the user can do.
        zemko::ui::showFailure(u"Zemkoは既に起動しています。"_s, lock.heldText());
        return 1;
    }
    FrmTitle menu;
    if (!menu.FormLoad(programFolder))
        return 1;
    menu.show();
    return QApplication::exec();
}

} // namespace zemko::shell

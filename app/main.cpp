// Zemko: start-up. Registers every screen that exists with the screen registry (screens.cpp),
// keeps the data folder's files from a print to a file (protected_files.cpp), then runs the main
// menu.
#include "app/protected_files.h"
#include "app/screens.h"
#include "platform/db/access_reader.h"
#include "platform/ui/application.h"
#include "platform/ui/fonts.h"
#include "platform/ui/qt_translation.h"
#include "shell/program.h"

#include <QApplication>

int main(int argc, char** argv) {
    // No application display name: X11 and Wayland append it to every window's title, and each
    // screen's caption must read exactly as designed ("PirelPro メインメニュー", "情報", ...).
    zemko::ui::Application app(argc, argv);
    zemko::ui::installFontSubstitutions();
    if (!zemko::ui::installQtJapanese())
        qWarning("Qt's Japanese translation (qtbase_ja) is missing: Qt's own buttons and dialogs "
                 "stay English. Install the package qt6-translations-l10n.");
    zemko::app::registerScreens();
    const QString programFolder = QApplication::applicationDirPath();
    zemko::app::protectDataFolderFiles(programFolder);
    // Copies of old Access files that a killed run left in the temp folder.
    static_cast<void>(zemko::db::removeLeftoverReadCopies());
    return zemko::shell::RunMainMenu(programFolder);
}

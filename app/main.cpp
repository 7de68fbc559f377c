// Zemko: start-up. Registers every screen that exists with the screen registry, so that screens
// open each other by name, then runs the main menu.
#include "platform/ui/fonts.h"
#include "platform/ui/screen_registry.h"
#include "shell/frm_info.h"
#include "shell/frm_title.h"
#include "shell/hint.h"

#include <QApplication>

namespace {

void registerScreens() {
    using zemko::ui::ScreenRegistry;
    ScreenRegistry::registerScreen(QString::fromUtf16(zemko::shell::Hint::Name),
                                   [] { return new zemko::shell::Hint; });
    ScreenRegistry::registerScreen(QString::fromUtf16(zemko::shell::FrmInfo::Name),
                                   [] { return new zemko::shell::FrmInfo; });
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Zemko 発注書 Pro"));
    zemko::ui::installFontSubstitutions();
    registerScreens();
    return zemko::shell::RunMainMenu(QApplication::applicationDirPath());
}

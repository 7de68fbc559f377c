// Zemko: start-up. Registers every screen that exists with the screen registry, so that screens
// open each other by name, then runs the main menu.
#include "order/screen/zemko.h"
#include "platform/ui/fonts.h"
#include "platform/ui/screen_registry.h"
#include "settings/screen/frm_data_conversion.h"
#include "settings/screen/frm_settings.h"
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
    ScreenRegistry::registerScreen(QString::fromUtf16(zemko::order::Zemko::Name),
                                   [] { return new zemko::order::Zemko; });
    ScreenRegistry::registerScreen(QString::fromUtf16(zemko::settings::FrmSettings::Name),
                                   [] { return new zemko::settings::FrmSettings; });
    ScreenRegistry::registerScreen(QString::fromUtf16(zemko::settings::FrmDataConversion::Name),
                                   [] { return new zemko::settings::FrmDataConversion; });
}

} // namespace

int main(int argc, char** argv) {
    // No application display name: X11 and Wayland append it to every window's title, and each
    // screen's caption must read exactly as designed ("PirelPro メインメニュー", "情報", ...).
    QApplication app(argc, argv);
    zemko::ui::installFontSubstitutions();
    registerScreens();
    return zemko::shell::RunMainMenu(QApplication::applicationDirPath());
}

// Zemko: start-up. Registers every screen that exists with the screen registry, so that screens
// open each other by name, then runs the main menu.
#include "masters/code/screen/frm_code.h"
#include "masters/product/screen/frm_product_info.h"
#include "masters/supplier/screen/frm_supplier.h"
#include "order/screen/zemko.h"
#include "platform/db/access_reader.h"
#include "platform/ui/application.h"
#include "platform/ui/fonts.h"
#include "platform/ui/qt_translation.h"
#include "platform/ui/screen_registry.h"
#include "printsettings/screen/set_prn_form.h"
#include "settings/screen/frm_data_conversion.h"
#include "settings/screen/frm_settings.h"
#include "shell/frm_info.h"
#include "shell/frm_title.h"
#include "shell/hint.h"
#include "shell/program.h"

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
    ScreenRegistry::registerScreen(QString::fromUtf16(zemko::masters::FrmCode::Name),
                                   [] { return new zemko::masters::FrmCode; });
    ScreenRegistry::registerScreen(QString::fromUtf16(zemko::masters::FrmSupplier::Name),
                                   [] { return new zemko::masters::FrmSupplier; });
    ScreenRegistry::registerScreen(QString::fromUtf16(zemko::masters::product::Frm商品情報::Name),
                                   [] { return new zemko::masters::product::Frm商品情報; });
    // SetPrnHA4, SetPrnHA4B, SetPrnHA4C and SetPrnHB5.
    zemko::printsettings::RegisterSetPrnScreens();
    ScreenRegistry::registerScreen(QString::fromUtf16(zemko::settings::FrmSettings::Name),
                                   [] { return new zemko::settings::FrmSettings; });
    ScreenRegistry::registerScreen(QString::fromUtf16(zemko::settings::FrmDataConversion::Name),
                                   [] { return new zemko::settings::FrmDataConversion; });
}

} // namespace

int main(int argc, char** argv) {
    // No application display name: X11 and Wayland append it to every window's title, and each
    // screen's caption must read exactly as designed ("PirelPro メインメニュー", "情報", ...).
    zemko::ui::Application app(argc, argv);
    zemko::ui::installFontSubstitutions();
    if (!zemko::ui::installQtJapanese())
        qWarning("Qt's Japanese translation (qtbase_ja) is missing: Qt's own buttons and dialogs "
                 "stay English. Install the package qt6-translations-l10n.");
    registerScreens();
    // Copies of old Access files that a killed run left in the temp folder.
    static_cast<void>(zemko::db::removeLeftoverReadCopies());
    return zemko::shell::RunMainMenu(QApplication::applicationDirPath());
}

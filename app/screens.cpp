/*
 * Fills the screen registry with one factory per screen, keyed by the class's own Name constant
 * converted from UTF-16. A caller can then create a screen from its name alone. Each factory is a
 * lambda that allocates a new instance each time it is called. The print-settings screens register
 * themselves through their own function.
 */
#include "app/screens.h"

#include "masters/code/screen/frm_code.h"
#include "masters/product/screen/frm_product_info.h"
#include "masters/supplier/screen/frm_supplier.h"
#include "order/screen/zemko.h"
#include "platform/ui/screen_registry.h"
#include "printsettings/screen/set_prn_form.h"
#include "settings/screen/frm_data_conversion.h"
#include "settings/screen/frm_settings.h"
#include "shell/frm_info.h"
#include "shell/hint.h"

namespace zemko::app {

// This must run before anything opens a screen by name, because the registry holds only what is
// registered here; main calls it before the main menu starts.
void registerScreens() {
    using zemko::ui::ScreenRegistry;
    // The key and the class come from the same type, so a screen's lookup name cannot drift from
    // the name it was registered under.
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

} // namespace zemko::app

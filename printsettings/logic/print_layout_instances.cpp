/*
 * Holds the fixed table of the four layout screens, built on first call and kept for the program's
 * life, and looks an entry up by its screen id.
 */
#include "printsettings/logic/print_layout_instances.h"

namespace zemko::printsettings {

using namespace Qt::Literals::StringLiterals;

const std::array<PrintLayoutInstance, 4>& printLayoutInstances() {
    using S = PrintLayoutScreen;
    static const std::array<PrintLayoutInstance, 4> instances = {{
        {S::HA4, u"SetPrnHA4"_s, u"A4白紙"_s, u"HA4"_s, u"A4白紙 伝票設定"_s},
        {S::HA4B, u"SetPrnHA4B"_s, u"A4白紙 Type B"_s, u"HA4B"_s, u"A4白紙 Type B 伝票設定"_s},
        {S::HA4C, u"SetPrnHA4C"_s, u"A4白紙 Type C"_s, u"HA4C"_s, u"A4白紙 Type C 伝票設定"_s},
        {S::HB5, u"SetPrnHB5"_s, u"B5白紙"_s, u"HB5"_s, u"B5白紙 伝票設定"_s},
    }};
    return instances;
}

const PrintLayoutInstance& printLayoutInstance(PrintLayoutScreen id) {
    // The lookup needs each enumerator's value to equal its entry's index: HB5 = 3 reads the
    // fourth entry.
    return printLayoutInstances()[static_cast<std::size_t>(id)];
}

} // namespace zemko::printsettings

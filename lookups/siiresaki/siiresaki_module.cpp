/*
 * Gives the process one supplier lookup state, made on first use.
 */
#include "lookups/siiresaki/siiresaki_module.h"

namespace zemko::lookups {

SiiresakiModule& siiresakiModule() {
    static SiiresakiModule module;
    return module;
}

} // namespace zemko::lookups

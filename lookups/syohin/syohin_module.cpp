/*
 * Gives the process one product lookup state, made on first use.
 */
#include "lookups/syohin/syohin_module.h"

namespace zemko::lookups {

SyohinModule& syohinModule() {
    static SyohinModule module;
    return module;
}

} // namespace zemko::lookups

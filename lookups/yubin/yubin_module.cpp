/*
 * Gives the single process-wide YubinModule, made on first use.
 */
#include "lookups/yubin/yubin_module.h"

namespace zemko::lookups {

YubinModule& yubinModule() {
    static YubinModule module;
    return module;
}

} // namespace zemko::lookups

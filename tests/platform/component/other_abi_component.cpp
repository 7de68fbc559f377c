// A component library built for another version of the component ABI. The host must refuse it
// before it calls anything else in it.
#include "platform/component/component.h"

#include <QtGlobal>
#include <cstdlib>

extern "C" Q_DECL_EXPORT int zemko_component_abi_version() noexcept {
    return zemko::component::abiVersion + 1;
}

extern "C" Q_DECL_EXPORT int zemko_component_create(const char*,
                                                    zemko::component::ComponentObject**) noexcept {
    std::abort();
}

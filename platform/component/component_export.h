#pragma once

// The library side of a component. A component library includes this once, in one source file,
// and lists its classes:
//
//   class SupplierLookup final : public zemko::component::Implementation<ISupplierLookup> {
//       ...
//   };
//   ZEMKO_COMPONENT_CLASSES(zemko::component::classEntry<SupplierLookup>(supplierLookupClassId))
//
// which exports the two C entry points the host looks for:
//   int zemko_component_abi_version();
//   int zemko_component_create(const char* classId, zemko::component::ComponentObject** out);

#include "platform/component/component.h"

#include <QtGlobal>
#include <new>
#include <span>
#include <string_view>

namespace zemko::component {

// Implements the ComponentObject housekeeping for one interface; derive the class from it.
template <ComponentInterface Interface> class Implementation : public Interface {
public:
    const char* implementedInterface() const noexcept final { return Interface::interfaceId; }
    void release() noexcept final { delete this; }
};

struct ClassEntry {
    std::string_view classId;
    ComponentObject* (*make)();
};

template <std::derived_from<ComponentObject> Class>
constexpr ClassEntry classEntry(std::string_view classId) {
    return {classId, []() -> ComponentObject* {
                return new Class();
            }};
}

namespace detail {

// No exception may leave a C entry point: a failing constructor becomes CreationFailed.
inline int createFrom(std::span<const ClassEntry> classes, const char* classId,
                      ComponentObject** out) noexcept {
    if (out == nullptr)
        return CreationFailed;
    *out = nullptr;
    if (classId == nullptr)
        return UnknownClass;
    const std::string_view wanted(classId);
    for (const ClassEntry& entry : classes) {
        if (entry.classId != wanted)
            continue;
        try {
            *out = entry.make();
        } catch (...) {
            *out = nullptr;
        }
        return *out ? Created : CreationFailed;
    }
    return UnknownClass;
}

} // namespace detail
} // namespace zemko::component

#define ZEMKO_COMPONENT_CLASSES(...)                                                               \
    extern "C" Q_DECL_EXPORT int zemko_component_abi_version() noexcept {                          \
        return ::zemko::component::abiVersion;                                                     \
    }                                                                                              \
    extern "C" Q_DECL_EXPORT int zemko_component_create(                                           \
        const char* classId, ::zemko::component::ComponentObject** out) noexcept {                 \
        static const ::zemko::component::ClassEntry classes[] = {__VA_ARGS__};                     \
        return ::zemko::component::detail::createFrom(classes, classId, out);                      \
    }

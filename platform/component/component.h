#pragma once

// In-process components: a class offered by a shared library beside the executable, created by
// its class id and used through one abstract interface per class.
//
// Host side:
//   auto made = zemko::component::create<ISupplierLookup>(u"PrjSiiresakiQeb"_s,
//                                                         ISupplierLookup::classId);
//   if (!made) { /* no instance; made.failure()->detail says why */ }
//   made.value()->FormShow();
//   // the instance is released when the handle goes out of scope
//
// The library side is in component_export.h.

#include "platform/error/outcome.h"

#include <QString>
#include <concepts>
#include <memory>
#include <string_view>

namespace zemko::component {

using namespace Qt::Literals::StringLiterals;

// Bumped whenever ComponentObject or the exported entry points change shape. A library built
// against another version is refused instead of being called through a mismatched table.
inline constexpr int abiVersion = 2;

// What a component library's zemko_component_create answers.
enum CreateStatus : int {
    Created = 0,
    UnknownClass = 1,  // the library does not offer this class id
    CreationFailed = 2 // the class exists but making the instance failed
};

// Base of every component interface. An object is created and destroyed inside its library
// (release()), so memory never crosses between allocators of host and library.
class ComponentObject {
public:
    ComponentObject(const ComponentObject&) = delete;
    ComponentObject& operator=(const ComponentObject&) = delete;

    // The interfaceId of the interface this object implements; checked before the host casts.
    virtual const char* implementedInterface() const noexcept = 0;
    // Destroys the object. The host never deletes a component object itself.
    virtual void release() noexcept = 0;

protected:
    ComponentObject() = default;
    virtual ~ComponentObject() = default;
};

// An interface of a component class: derived from ComponentObject, with a fixed identifier
// (name and version of the interface) that both sides compile in:
//   class ISupplierLookup : public zemko::component::ComponentObject {
//   public:
//       static constexpr char interfaceId[] = "zemko.SupplierLookup/1";
//       ...pure virtual members in their fixed order...
//   };
template <class T>
concept ComponentInterface = std::derived_from<T, ComponentObject> && requires {
    { T::interfaceId } -> std::convertible_to<std::string_view>;
};

struct Releaser {
    void operator()(ComponentObject* object) const noexcept {
        if (object)
            object->release();
    }
};

// The caller's owning handle of one instance.
template <class T> using ComponentPtr = std::unique_ptr<T, Releaser>;

// Untyped creation, the work behind create<T>: loads (once per process, never unloaded) the
// library `libraryName` from `folder` and asks it for an instance of `classId`. Fails, saying
// why, if the name is not a plain library name, the library is missing or cannot be loaded, is
// not a component library of this ABI version, or does not offer the class. `folder` must be
// fixed by the program (never taken from user input or settings).
zemko::Outcome<ComponentPtr<ComponentObject>>
createObject(const QString& folder, const QString& libraryName, std::string_view classId);

// The folder the program's component libraries live in: the executable's folder. Empty when
// there is no application object yet.
QString componentFolder();

// Creates `classId` from the library `libraryName` in `folder` and checks that the object
// implements T. `libraryName` is the bare name without prefix or suffix ("PrjYubinQeb" finds
// libPrjYubinQeb.so or PrjYubinQeb.so).
template <ComponentInterface T>
zemko::Outcome<ComponentPtr<T>> createIn(const QString& folder, const QString& libraryName,
                                         std::string_view classId) {
    zemko::Outcome<ComponentPtr<ComponentObject>> made = createObject(folder, libraryName, classId);
    if (!made)
        return zemko::Outcome<ComponentPtr<T>>::failed(*made.failure());
    ComponentPtr<ComponentObject>& object = made.value();
    const char* implemented = object->implementedInterface();
    const std::string_view expected(T::interfaceId);
    if (implemented == nullptr || std::string_view(implemented) != expected) {
        return zemko::Outcome<ComponentPtr<T>>::failed(
            {{},
             u"部品 %1 のクラス %2 は必要なインターフェイス %3 を持っていません"
             "（実際: %4）。"_s.arg(libraryName,
                                    QString::fromUtf8(classId.data(), qsizetype(classId.size())),
                                    QString::fromUtf8(expected.data(), qsizetype(expected.size())),
                                    implemented ? QString::fromUtf8(implemented) : QString())});
    }
    return ComponentPtr<T>(static_cast<T*>(object.release()));
}

// Same, from the executable's folder.
template <ComponentInterface T>
zemko::Outcome<ComponentPtr<T>> create(const QString& libraryName, std::string_view classId) {
    return createIn<T>(componentFolder(), libraryName, classId);
}

} // namespace zemko::component

#pragma once

// Interfaces of the classes that the test component libraries offer.

#include "platform/component/component.h"

#include <QString>

namespace zemko::test {

inline constexpr char counterClassId[] = "{6F1D2C84-3B7A-4E59-9C0D-2A8B4F6E1D37}";
inline constexpr char greeterClassId[] = "{A3E7B0C1-5D24-4F86-8B19-C0D3E2F4A5B6}";
inline constexpr char brokenClassId[] = "{0C9B8A7D-6E5F-4A3B-9C2D-1E0F9A8B7C6D}";

class ICounter : public component::ComponentObject {
public:
    static constexpr char interfaceId[] = "zemko.test.Counter/1";
    virtual int add(int amount) = 0;
    // Instances the library has made since it was loaded: its own state, which a reload would
    // lose.
    virtual int madeSinceLoad() const = 0;
};

class IGreeter : public component::ComponentObject {
public:
    static constexpr char interfaceId[] = "zemko.test.Greeter/1";
    virtual QString greet(const QString& name) const = 0;
};

} // namespace zemko::test

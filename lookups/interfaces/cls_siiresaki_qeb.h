#pragma once

// The supplier lookup component PrjSiiresakiQeb: its class id and its default interface
// _ClsSiiresakiQeb, members in their fixed order.

#include "lookups/interfaces/call_result.h"
#include "platform/component/component.h"
#include "platform/db/value.h"

namespace zemko::lookups {

inline constexpr char16_t PrjSiiresakiQeb[] = u"PrjSiiresakiQeb";
inline constexpr char ClsSiiresakiQebClassId[] = "{18B095F9-13F9-4E27-B363-08FB184BB813}";

// _ClsSiiresakiQeb. A new instance holds nothing in its values.
class IClsSiiresakiQeb : public component::ComponentObject {
public:
    static constexpr char interfaceId[] = "{2FB1A341-2561-41FB-9117-981C9BEA4B62}";

    // 1. Out: the chosen supplier's name; empty when nothing was chosen.
    virtual Value pc仕入先名() const = 0;
    virtual void setPc仕入先名(const Value& value) = 0;
    // 2. In: the database holding 仕入先マスタ.
    virtual Value pcDataFile() const = 0;
    virtual void setPcDataFile(const Value& value) = 0;
    // 3. Shows the dialog modally; returns when it has closed, or fails before it appears.
    virtual CallResult FormShow() = 0;
    // 4. Copies the choice into pc仕入先名; the result is always empty.
    virtual Value SetRetVal() = 0;
};

} // namespace zemko::lookups

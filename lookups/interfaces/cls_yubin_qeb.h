#pragma once

// The postal-code lookup component PrjYubinQeb: its class id and its default interface
// _ClsYubinQeb, members in their fixed order.

#include "lookups/interfaces/call_result.h"
#include "platform/component/component.h"
#include "platform/db/value.h"

#include <QString>

namespace zemko::lookups {

inline constexpr char16_t PrjYubinQeb[] = u"PrjYubinQeb";
inline constexpr char ClsYubinQebClassId[] = "{D1C86E66-E10F-42FB-AA17-4E0EF0161F31}";

// _ClsYubinQeb. A new instance holds "" in both texts and nothing in the values.
class IClsYubinQeb : public component::ComponentObject {
public:
    static constexpr char interfaceId[] = "{11DE1D8F-105D-4E38-BC8C-F1A624E905A8}";

    // 1. Out: the chosen postal code as the dialog's code box held it; "" when nothing was chosen.
    virtual QString pc郵便番号() const = 0;
    virtual void setPc郵便番号(const QString& value) = 0;
    // 2. Out: prefecture, city, town and street number run together; "" when nothing was chosen.
    virtual QString pc住所() const = 0;
    virtual void setPc住所(const QString& value) = 0;
    // 3, 4. Kept by the instance; nothing reads them.
    virtual Value pcDtDir() const = 0;
    virtual void setPcDtDir(const Value& value) = 0;
    virtual Value pcYubinDir() const = 0;
    virtual void setPcYubinDir(const Value& value) = 0;
    // 5. In: the main database (自社情報, 都道府県).
    virtual Value pcData() const = 0;
    virtual void setPcData(const Value& value) = 0;
    // 6. In: the postal-code dictionary.
    virtual Value pcYubin() const = 0;
    virtual void setPcYubin(const Value& value) = 0;
    // 7. In: a colour-scheme number; kept, nothing reads it.
    virtual Value pcColorSet() const = 0;
    virtual void setPcColorSet(const Value& value) = 0;
    // 8. Shows the dialog modally; returns when it has closed, or fails before it appears.
    virtual CallResult FormShow() = 0;
    // 9. Copies the last lookup's choice into pc郵便番号 and pc住所; the result is always empty.
    virtual Value SetRetVal() = 0;
};

} // namespace zemko::lookups

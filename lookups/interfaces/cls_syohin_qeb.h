#pragma once

// The product lookup component PrjSyohinQeb: its class id and its default interface
// _ClsSyohinQeb, members in their fixed order.

#include "lookups/interfaces/call_result.h"
#include "platform/component/component.h"
#include "platform/db/currency.h"
#include "platform/db/value.h"

namespace zemko::lookups {

inline constexpr char16_t PrjSyohinQeb[] = u"PrjSyohinQeb";
inline constexpr char ClsSyohinQebClassId[] = "{B17EE50B-BDC5-41E5-9B6A-E273FA2B0B2B}";

// _ClsSyohinQeb. A new instance holds nothing in its values, 0 in pc単価 and False in pc非課税.
class IClsSyohinQeb : public component::ComponentObject {
public:
    static constexpr char interfaceId[] = "{3CF1C708-8975-49FB-BDB9-853AFA9A7D57}";

    // 1-6. Out: the chosen product; pc品名 stays empty when nothing was chosen.
    virtual Value pc品名() const = 0;
    virtual void setPc品名(const Value& value) = 0;
    virtual Value pc商品区分() const = 0;
    virtual void setPc商品区分(const Value& value) = 0;
    virtual Value pc単位() const = 0;
    virtual void setPc単位(const Value& value) = 0;
    virtual Currency pc単価() const = 0;
    virtual void setPc単価(Currency value) = 0;
    virtual bool pc非課税() const = 0;
    virtual void setPc非課税(bool value) = 0;
    virtual Value pcふりがな() const = 0;
    virtual void setPcふりがな(const Value& value) = 0;
    // 7. In: accepted, no effect.
    virtual Value pcアプリモード() const = 0;
    virtual void setPcアプリモード(const Value& value) = 0;
    // 8. In: the database to search (the main database or a linked product master).
    virtual Value pcDataFileName() const = 0;
    virtual void setPcDataFileName(const Value& value) = 0;
    // 9. In: accepted, no effect.
    virtual Value pcFrmStyle() const = 0;
    virtual void setPcFrmStyle(const Value& value) = 0;
    // 10. In: the row action's mode; empty or False ticks rows. Written back by Ret品名.
    virtual Value pc単数選択() const = 0;
    virtual void setPc単数選択(const Value& value) = 0;
    // 11. In: True shows unit prices with decimals.
    virtual Value pc小数モード() const = 0;
    virtual void setPc小数モード(const Value& value) = 0;
    // 12. Not used.
    virtual Value pcMarkCnt() const = 0;
    virtual void setPcMarkCnt(const Value& value) = 0;
    // 13. show sets it to "".
    virtual Value pcCodes() const = 0;
    virtual void setPcCodes(const Value& value) = 0;
    // 14. Shows the dialog modally; returns when it has closed, or fails before it appears.
    virtual CallResult show() = 0;
    // 15. Copies a chosen product into the out members; the result is always empty.
    virtual Value Ret品名() = 0;
};

} // namespace zemko::lookups

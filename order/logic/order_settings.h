#pragma once

#include "platform/db/value.h"

#include <QString>

namespace zemko::order {

using namespace Qt::Literals::StringLiterals;

// The settings the order screen's work depends on, passed in explicitly so that the operations
// do not read program-wide state. Each member holds what CompanySettings holds (a text, or Empty
// when never loaded).
struct OrderSettings {
    zemko::Value 税区分;     // "外税", "内税", anything else: no tax
    zemko::Value 税端数;     // rounding of the tax, for Calc端数
    zemko::Value 行端数;     // rounding of a line amount, for Calc端数
    zemko::Value 小数;       // which of 数量 and 単価 show two decimals
    zemko::Value 商品表示順; // "品名順": product lists by name, else by reading

    // Copies the members of a settings record that has them under the same names
    // (zemko::shell::CompanySettingsRec).
    template <typename Settings> static OrderSettings from(const Settings& s) {
        OrderSettings o;
        o.税区分 = s.税区分;
        o.税端数 = s.税端数;
        o.行端数 = s.行端数;
        o.小数 = s.小数;
        o.商品表示順 = s.商品表示順;
        return o;
    }
};

// The ORDER BY of a product list under the setting 商品表示順: by 品名 when it is "品名順", else
// by ふりがな; rows of equal key keep the order they were added in.
inline QString productListOrder(const zemko::Value& 商品表示順) {
    const bool byName =
        商品表示順.kind() == zemko::Value::Kind::Text && 商品表示順.toString() == u"品名順";
    return byName ? u"品名, rowid"_s : u"ふりがな, rowid"_s;
}

} // namespace zemko::order

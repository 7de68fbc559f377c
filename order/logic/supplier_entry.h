#pragma once

#include "platform/error/outcome.h"

#include "platform/db/database.h"
#include "platform/db/value.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace zemko::order {

// One supplier look-up by name (the program's SupplierSeek variables).
struct SupplierSeekRec {
    zemko::Value 仕入先名;
    zemko::Value 仕入先情報; // Null when no supplier has the name
    zemko::Value 敬称;       // Null when no supplier has the name

    bool operator==(const SupplierSeekRec&) const = default;
};

// Looks the name up in 仕入先マスタ (master name equality, zemko::db::nameEquals) and takes the
// first row's details and honorific. A failing database gives the not-found values with a
// failure holding its text; nothing is shown.
zemko::Outcome<SupplierSeekRec> Seek仕入先情報(zemko::db::Database& data,
                                               const zemko::Value& 仕入先名);

// What the fill-in on leaving cmb仕入先名 writes; a member without a value leaves its box as it
// is.
struct SupplierFill {
    std::optional<QString> 仕入先情報; // new text of txt仕入先情報
    std::optional<QString> 敬称;       // new text of cmb敬称

    bool operator==(const SupplierFill&) const = default;
};
// An empty combo text empties the details and keeps the honorific. A name without a stored
// supplier, or one whose stored details are empty, changes nothing. Otherwise the details are
// replaced, and the honorific too unless the stored one is empty. When the look-up failed nothing
// changes and the screen shows the notice with the failure's detail.
zemko::Outcome<SupplierFill> FillIn仕入先(zemko::db::Database& data, const QString& comboText);

inline constexpr char16_t SupplierReadFailedText[] = u"仕入先マスタを読み込めませんでした。";

// The items of cmb仕入先名 and cmb履歴仕入先名: the non-Null names of 仕入先マスタ by ふりがな.
// nullopt when the master has no row: both lists keep their items. Throws zemko::db::Error when
// the master cannot be read.
std::optional<QStringList> AddCmb仕入先名(zemko::db::Database& data);

} // namespace zemko::order

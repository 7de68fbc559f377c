#pragma once

#include "platform/db/database.h"
#include "platform/db/value.h"
#include "platform/error/outcome.h"

#include <QString>
#include <QStringList>
#include <QStringView>

namespace zemko::masters {

// An operation on a master hands its screen zemko::Outcome<>: done, or the failure with the
// database's text as its detail; the screen words the notice.

// The notice for a store or delete of the panel without a name.
inline constexpr char16_t SupplierNameMissingText[] = u"発注先名を記入して下さい。";

// The supplier of the detail panel, as typed (nothing trimmed; empty boxes store empty texts).
struct SupplierFields {
    QString 仕入先名;
    QString 仕入先情報;
    QString ふりがな;
    QString 敬称;
};

// Names of suppliers are matched as the masters match names (NOCASE: ASCII letters without
// regard to case). The first stored supplier of the name (in stored order) takes the four
// values, or a supplier is added with them. Throws zemko::db::Error; the caller holds the
// transaction.
void StoreSupplierByName(zemko::db::Database& data, const zemko::Value& 仕入先名,
                         const zemko::Value& 仕入先情報, const zemko::Value& ふりがな,
                         const zemko::Value& 敬称);

// Entry仕入先詳細's write: the first stored supplier of the name takes the four fields, or a
// supplier is added. One transaction.
zemko::Outcome<> Entry仕入先詳細(zemko::db::Database& data, const SupplierFields& supplier);

// Delete仕入先詳細's write: deletes every supplier of the name (none is no failure).
zemko::Outcome<> Delete仕入先詳細(zemko::db::Database& data, const QString& 仕入先名);

// The list row to make current after a store: the first whose name is exactly the stored name
// (character by character, case and width significant), or -1.
int FindListedSupplier(const QStringList& listedNames, QStringView 仕入先名);

} // namespace zemko::masters

#pragma once

#include "lookups/common/listing.h"
#include "platform/db/database.h"

#include <QString>

namespace zemko::lookups {

// The grid columns of the supplier lookup.
enum class SupplierColumn { 名称, 住所1 };
inline constexpr int SupplierColumns = 2;

// The most the name, reading and phone search boxes take, in Shift_JIS bytes: the size of their
// fields in 仕入先マスタ. The details that 住所1 searches are a memo without a size.
inline constexpr int SupplierFieldMaxBytes = 255;

// The fragments of the supplier lookup's four search boxes; an empty one does not narrow.
struct SupplierFilter {
    QString かな;
    QString 電話番号;
    QString 仕入先名;
    QString 住所1;
};

// The searches of 仕入先マスタ. Fragments match literally anywhere in their field, all of them
// at once; the reading fragment in its hiragana, katakana and half-width forms. A listing holds
// at most RowLimit suppliers, by reading; the rest are cut off, and the listing says so.
class SupplierSearch {
public:
    static constexpr int RowLimit = 1000;

    explicit SupplierSearch(db::Database db);

    // Exec仕入先検索: the suppliers matching every filled fragment.
    zemko::Outcome<Listing> Exec仕入先検索(const SupplierFilter& filter);
    // ReadSansyo: the suppliers whose reading begins with the button's initial in hiragana,
    // katakana or half-width katakana; for a caption outside the conversion table every supplier
    // with a reading.
    zemko::Outcome<Listing> ReadSansyo(const QString& caption);

    db::Database& database() { return m_db; }

private:
    zemko::Outcome<Listing> run(const QString& where, const db::Params& params);

    db::Database m_db;
};

} // namespace zemko::lookups

#pragma once

#include "lookups/common/listing.h"
#include "platform/db/currency.h"
#include "platform/db/database.h"

#include <QString>
#include <QStringList>

namespace zemko::lookups {

// The grid columns of the product lookup.
enum class ProductColumn { チェック, 品名, 単位, 単価, 商品区分, 非課税, ふりがな };
inline constexpr int ProductColumns = 7;

// The product the user chose; a fresh choice is empty with 単価 0 and 非課税 False.
struct ProductChoice {
    Value 品名;
    Value 商品区分;
    Value 単位;
    Currency 単価;
    bool 非課税 = false;
    Value ふりがな;
};

// The searches of a product master (商品マスタ and the category names in コードマスタ) in the main
// database or in another program's database of the same layout. Every row of a listing starts
// unticked (column 0 False), the blank row too. A listing holds at most RowLimit products; the
// rest are cut off, and the listing says so.
class ProductSearch {
public:
    static constexpr int RowLimit = 2000;

    explicit ProductSearch(db::Database db);

    // ReadComb: the non-empty names of the kind 商品区分 in code order; none when they cannot be
    // read.
    QStringList ReadComb();
    // ReadData商品参照: every product of the category (all when `category` is empty), by 品名.
    zemko::Outcome<Listing> ReadData商品参照(const QString& category);
    // ReadSansyo: the products whose reading begins with the button's initial (in hiragana,
    // katakana or half-width katakana), or without a reading for the empty button; by reading.
    // A master that lacks one of the six fields lists that column empty.
    zemko::Outcome<Listing> ReadSansyo(const QString& caption, const QString& category);

    // The list after the load and after クリア: the blank row alone.
    static GridRows initialRows();
    // A grid row as the choice it stands for: a price or flag without a value gives 0 or False.
    static ProductChoice choiceFrom(const QList<Value>& row);

    db::Database& database() { return m_db; }

private:
    Listing collect(db::Query& q, const QStringList& fields);

    db::Database m_db;
};

} // namespace zemko::lookups

/*
 * Runs the product master queries and turns their rows into grid listings of seven columns, the
 * first a tick. Both searches build their SQL, ask for one row past RowLimit, and hand the query
 * to collect. collect maps the six product fields by name into columns 1 to 6 and appends the
 * blank closing row. A database error gives a failed outcome that still carries the blank-row
 * listing, so the grid can be refreshed either way.
 */
#include "lookups/syohin/product_search.h"

#include "lookups/common/kana_str.h"
#include "platform/db/error.h"

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace zemko::lookups {

namespace {

// These are in ProductColumn order from 品名 on: collect writes field i into column i + 1.
const QStringList& productFields() {
    static const QStringList fields = {u"品名"_s,     u"単位"_s,   u"単価"_s,
                                       u"商品区分"_s, u"非課税"_s, u"ふりがな"_s};
    return fields;
}

// A product row starts with its tick set to false and every other column without a value, until
// collect fills them.
QList<Value> productRow() {
    QList<Value> row(ProductColumns);
    row[int(ProductColumn::チェック)] = false;
    return row;
}

// The row after the last product is no product: it has no tick either, so it shows no box.
QList<Value> closingBlankRow() {
    // Every column is without a value, the tick included.
    return QList<Value>(ProductColumns);
}

// The failure keeps the database's message and carries initialRows, so callers can still show a
// listing.
zemko::Outcome<Listing> refused(const db::Error& e) {
    Listing listing;
    listing.rows = ProductSearch::initialRows();
    return zemko::Outcome<Listing>::failed({{}, e.message()}, listing);
}

} // namespace

ProductSearch::ProductSearch(db::Database db) : m_db(std::move(db)) {}

GridRows ProductSearch::initialRows() {
    return {closingBlankRow()};
}

QStringList ProductSearch::ReadComb() {
    QStringList names;
    try {
        // Category names are the コードマスタ rows whose kcode is 商品区分.
        db::Query q = m_db.query(u"SELECT sname FROM コードマスタ WHERE kcode = ? ORDER BY code"_s,
                                 {u"商品区分"_s});
        while (q.next()) {
            const QString name = q.value(0).toString();
            // Empty names are skipped, so the drop-down has no blank entries.
            if (!name.isEmpty())
                names << name;
        }
    } catch (const db::Error&) {
        // Without category names the box stays empty and the searches list every category.
        names.clear();
    }
    return names;
}

// Columns are found by name. A field missing from the result gives a negative index and leaves its
// column empty in every row.
Listing ProductSearch::collect(db::Query& q, const QStringList& fields) {
    QList<int> columns;
    for (const QString& field : fields)
        columns << q.columnIndex(field);
    Listing listing;
    while (q.next()) {
        // With RowLimit 2000, reaching the 2001st row marks the listing as cut and stops, so at
        // most 2000 products plus the blank row are kept.
        if (listing.rows.size() == RowLimit) {
            listing.cut = true;
            break;
        }
        QList<Value> row = productRow();
        for (int i = 0; i < columns.size(); ++i) {
            if (columns[i] >= 0)
                row[i + 1] = q.value(columns[i]);
        }
        listing.rows << std::move(row);
    }
    listing.rows << closingBlankRow();
    return listing;
}

zemko::Outcome<Listing> ProductSearch::ReadData商品参照(const QString& category) {
    try {
        QString sql = u"SELECT 品名, 単位, 単価, 商品区分, 非課税, ふりがな FROM 商品マスタ"_s;
        db::Params params;
        // An empty category adds no WHERE, and every product is listed.
        if (!category.isEmpty()) {
            sql += u" WHERE 商品区分 = ?"_s;
            params << category;
        }
        sql += u" ORDER BY 品名 LIMIT "_s + QString::number(RowLimit + 1);
        db::Query q = m_db.query(sql, params);
        return collect(q, productFields());
    } catch (const db::Error& e) {
        return refused(e);
    }
}

zemko::Outcome<Listing> ProductSearch::ReadSansyo(const QString& caption, const QString& category) {
    try {
        // SELECT * is read through collect's lookup by name, so a master missing one of the six
        // fields still lists the others.
        QString sql = u"SELECT * FROM 商品マスタ WHERE "_s;
        db::Params params;
        // The empty caption lists products with no reading, whether NULL or empty.
        if (caption.isEmpty())
            sql += u"(ふりがな IS NULL OR ふりがな = '')"_s;
        else
            sql += kanaCondition(u"ふりがな"_s, caption, GetKanaStr(caption, u" "_s), params);
        // The category narrows the kana condition with AND.
        if (!category.isEmpty()) {
            sql += u" AND 商品区分 = ?"_s;
            params << category;
        }
        sql += u" ORDER BY ふりがな LIMIT "_s + QString::number(RowLimit + 1);
        db::Query q = m_db.query(sql, params);
        return collect(q, productFields());
    } catch (const db::Error& e) {
        return refused(e);
    }
}

// A row shorter than ProductColumns gives a fresh choice. A price or flag without a value keeps 0
// or false.
ProductChoice ProductSearch::choiceFrom(const QList<Value>& row) {
    ProductChoice choice;
    if (row.size() < ProductColumns)
        return choice;
    choice.品名 = row[int(ProductColumn::品名)];
    choice.単位 = row[int(ProductColumn::単位)];
    if (const Value& price = row[int(ProductColumn::単価)]; !price.isNothing())
        choice.単価 = price.toCurrency();
    choice.商品区分 = row[int(ProductColumn::商品区分)];
    if (const Value& exempt = row[int(ProductColumn::非課税)]; !exempt.isNothing())
        choice.非課税 = exempt.toBool();
    choice.ふりがな = row[int(ProductColumn::ふりがな)];
    return choice;
}

} // namespace zemko::lookups

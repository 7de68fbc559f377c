#include "lookups/siiresaki/supplier_search.h"

#include "lookups/common/kana_str.h"
#include "lookups/common/kana_width.h"
#include "platform/db/error.h"

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace zemko::lookups {

SupplierSearch::SupplierSearch(db::Database db) : m_db(std::move(db)) {}

zemko::Outcome<Listing> SupplierSearch::run(const QString& where, const db::Params& params) {
    try {
        // One row past the limit tells that the list was cut.
        db::Query q = m_db.query(u"SELECT 仕入先名, 仕入先情報 FROM 仕入先マスタ"_s + where +
                                     u" ORDER BY ふりがな LIMIT "_s + QString::number(RowLimit + 1),
                                 params);
        Listing listing;
        while (q.next()) {
            if (listing.rows.size() == RowLimit) {
                listing.cut = true;
                break;
            }
            listing.rows << QList<Value>{q.value(0), q.value(1)};
        }
        listing.rows << blankRow(SupplierColumns);
        return listing;
    } catch (const db::Error& e) {
        return zemko::Outcome<Listing>::failed({{}, e.message()}, Listing::blank(SupplierColumns));
    }
}

zemko::Outcome<Listing> SupplierSearch::Exec仕入先検索(const SupplierFilter& filter) {
    const QString like = u" LIKE ?"_s + QString::fromUtf16(db::LikeEscapeClause);
    QStringList conditions;
    db::Params params;
    if (!filter.かな.isEmpty()) {
        // A reading is free text in hiragana, katakana or half-width katakana, and so is what
        // the user types: the reading is looked for as typed and in all three forms.
        const QString hiragana = toHiragana(filter.かな);
        conditions << u"(ふりがな"_s + like + u" OR ふりがな"_s + like + u" OR ふりがな"_s + like +
                          u" OR ふりがな"_s + like + u")"_s;
        params << db::containsPattern(filter.かな) << db::containsPattern(hiragana)
               << db::containsPattern(toKatakana(hiragana))
               << db::containsPattern(toHalfWidthKana(hiragana));
    }
    const std::pair<QString, QString> fragments[] = {
        {u"電話番号"_s, filter.電話番号},
        {u"仕入先名"_s, filter.仕入先名},
        {u"仕入先情報"_s, filter.住所1},
    };
    for (const auto& [field, text] : fragments) {
        if (text.isEmpty())
            continue;
        // 仕入先情報 has no size to hold its box to, so no fragment goes through a LIKE pattern.
        conditions << db::containsCondition(field);
        params << text;
    }
    const QString where =
        conditions.isEmpty() ? QString() : u" WHERE "_s + conditions.join(u" AND "_s);
    return run(where, params);
}

zemko::Outcome<Listing> SupplierSearch::ReadSansyo(const QString& caption) {
    db::Params params;
    const QString condition =
        kanaCondition(u"ふりがな"_s, caption, GetKanaStr(caption, Value()), params);
    return run(u" WHERE "_s + condition, params);
}

} // namespace zemko::lookups

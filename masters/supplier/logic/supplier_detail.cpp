/*
 * Writes and deletes one supplier of 仕入先マスタ by name for the detail panel, and finds a name among
 * the list's rows. Entry仕入先詳細 and Delete仕入先詳細 each open a transaction and let StoreSupplierByName
 * or a single DELETE do the work. Each turns a zemko::db::Error into a failed Outcome whose detail
 * is the database's message.
 */
#include "masters/supplier/logic/supplier_detail.h"

#include "platform/db/error.h"

namespace zemko::masters {

using namespace Qt::Literals::StringLiterals;
using zemko::Value;
using zemko::db::Database;

void StoreSupplierByName(Database& data, const Value& 仕入先名, const Value& 仕入先情報,
                         const Value& ふりがな, const Value& 敬称) {
    // ORDER BY rowid LIMIT 1 picks the earliest stored match, so when a name is stored twice only
    // that first row is ever updated.
    const Value first =
        data.scalar(u"SELECT rowid FROM 仕入先マスタ WHERE "_s +
                        zemko::db::nameEquals(u"仕入先名") + u" ORDER BY rowid LIMIT 1"_s,
                    {仕入先名});
    const zemko::db::Assignments values{{u"仕入先名"_s, 仕入先名},
                                        {u"仕入先情報"_s, 仕入先情報},
                                        {u"ふりがな"_s, ふりがな},
                                        {u"敬称"_s, 敬称}};
    if (first.isNothing())
        data.insertRow(u"仕入先マスタ"_s, values);
    else
        data.updateRows(u"仕入先マスタ"_s, values, u"rowid = ?"_s, {first});
}

zemko::Outcome<> Entry仕入先詳細(Database& data, const SupplierFields& s) {
    try {
        zemko::db::Transaction t(data);
        StoreSupplierByName(data, s.仕入先名, s.仕入先情報, s.ふりがな, s.敬称);
        t.commit();
        return {};
    } catch (const zemko::db::Error& e) {
        return zemko::Outcome<>::failed({{}, e.message()});
    }
}

zemko::Outcome<> Delete仕入先詳細(Database& data, const QString& 仕入先名) {
    try {
        zemko::db::Transaction t(data);
        data.execute(u"DELETE FROM 仕入先マスタ WHERE "_s + zemko::db::nameEquals(u"仕入先名"),
                     {仕入先名});
        t.commit();
        return {};
    } catch (const zemko::db::Error& e) {
        return zemko::Outcome<>::failed({{}, e.message()});
    }
}

// Returns -1 for an empty list or no match; with duplicate names the lowest row wins.
int FindListedSupplier(const QStringList& listedNames, QStringView 仕入先名) {
    for (int row = 0; row < listedNames.size(); ++row)
        if (listedNames.at(row) == 仕入先名)
            return row;
    return -1;
}

} // namespace zemko::masters

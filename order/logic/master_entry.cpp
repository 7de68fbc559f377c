#include "order/logic/master_entry.h"

#include "order/logic/blanks.h"
#include "platform/db/error.h"

using namespace Qt::Literals::StringLiterals;

namespace zemko::order {

using zemko::Value;
using zemko::db::Database;

namespace {

// A value that may replace what a master row holds: neither Null nor empty text.
bool present(const Value& v) {
    return !v.isNothing() && !(v.kind() == Value::Kind::Text && v.toString().isEmpty());
}

// The rowid of the first row whose name in the key column equals the name, or Empty.
Value firstRowId(Database& data, const QString& table, const QString& keyColumn,
                 const QString& name) {
    return data.scalar(u"SELECT rowid FROM " + Database::quoteIdentifier(table) + u" WHERE " +
                           zemko::db::nameEquals(Database::quoteIdentifier(keyColumn)) +
                           u" ORDER BY rowid LIMIT 1",
                       {name});
}

} // namespace

void AutoEntry商品(Database& data, const QList<明細Line>& lines) {
    const QString table = u"商品マスタ"_s;
    for (const 明細Line& line : lines) {
        if (line.品名.isNothing())
            continue;
        if (line.単価.isNothing() && line.数量.isNothing())
            continue;
        const QString name = trimBlanks(line.品名.toString());
        if (name.isEmpty())
            continue;
        const Value rowId = firstRowId(data, table, u"品名"_s, name);
        if (rowId.isNothing()) {
            data.insertRow(table, {{u"品名"_s, name},
                                   {u"単位"_s, line.単位},
                                   {u"単価"_s, line.単価},
                                   {u"非課税"_s, line.非課税.toBool()},
                                   {u"ふりがな"_s, line.ふりがな}});
            continue;
        }
        zemko::db::Assignments values{{u"品名"_s, name}};
        if (present(line.単位))
            values.append({u"単位"_s, line.単位});
        if (present(line.単価))
            values.append({u"単価"_s, line.単価});
        values.append({u"非課税"_s, line.非課税.toBool()});
        if (present(line.ふりがな))
            values.append({u"ふりがな"_s, line.ふりがな});
        data.updateRows(table, values, u"rowid = ?"_s, {rowId});
    }
}

void AutoEntry顧客マスタ(Database& data, const QString& name, const QString& 仕入先情報,
                         const QString& 敬称) {
    const QString table = u"仕入先マスタ"_s;
    const Value rowId = firstRowId(data, table, u"仕入先名"_s, name);
    if (rowId.isNothing()) {
        data.insertRow(table,
                       {{u"仕入先名"_s, name}, {u"仕入先情報"_s, 仕入先情報}, {u"敬称"_s, 敬称}});
        return;
    }
    zemko::db::Assignments values{{u"仕入先名"_s, name}};
    if (!仕入先情報.isEmpty())
        values.append({u"仕入先情報"_s, 仕入先情報});
    if (!敬称.isEmpty())
        values.append({u"敬称"_s, 敬称});
    data.updateRows(table, values, u"rowid = ?"_s, {rowId});
}

bool AutoEntryコードマスタOrThrow(Database& data, QStringView kind, const Value& text) {
    if (!present(text))
        return false;
    const QString name = text.toString();
    zemko::db::Query q =
        data.query(u"SELECT rowid, sname FROM コードマスタ WHERE kcode = ? ORDER BY code, rowid"_s,
                   {kind.toString()});
    Value firstFree;
    bool anyRow = false;
    while (q.next()) {
        anyRow = true;
        const Value sname = q.value(1);
        if (sname.isNothing()) {
            if (firstFree.isEmpty())
                firstFree = q.value(0);
            continue;
        }
        if (sname.toString() == name)
            return false;
    }
    if (!anyRow || firstFree.isEmpty())
        return false;
    return data.updateRows(u"コードマスタ"_s, {{u"sname"_s, name}},
                           u"rowid = ? AND sname IS NULL"_s, {firstFree}) == 1;
}

CodeEntryResult AutoEntryコードマスタ(Database& data, QStringView kind, const Value& text) {
    try {
        return {AutoEntryコードマスタOrThrow(data, kind, text), {}};
    } catch (const zemko::db::Error& e) {
        return {false, e.message()};
    }
}

namespace {

void rebuildCodeList(Database& data, Database& work, const QString& kind, const QString& table) {
    QStringList names;
    zemko::db::Query q =
        data.query(u"SELECT sname FROM コードマスタ WHERE kcode = ? AND sname IS NOT "
                   "NULL ORDER BY code, rowid"_s,
                   {kind});
    while (q.next())
        names << q.value(0).toString();
    zemko::db::Transaction t(work);
    work.execute(u"DELETE FROM " + Database::quoteIdentifier(table));
    for (const QString& name : names)
        work.insertRow(table, {{u"sname"_s, name}});
    t.commit();
}

} // namespace

ReadDDResult ReadDD(Database& data, Database& work, QStringView kind) {
    ReadDDResult result;
    const bool all = kind == u"すべて";
    if (all || kind == u"単位") {
        try {
            rebuildCodeList(data, work, u"単位"_s, u"w単位参照"_s);
            result.単位 = true;
        } catch (const zemko::db::Error& e) {
            result.error = e.message();
        }
    }
    if (all || kind == u"備考") {
        try {
            rebuildCodeList(data, work, u"備考"_s, u"w備考参照"_s);
            result.備考 = true;
        } catch (const zemko::db::Error& e) {
            result.error = e.message();
        }
    }
    return result;
}

} // namespace zemko::order

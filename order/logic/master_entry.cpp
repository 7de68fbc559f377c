#include "order/logic/master_entry.h"

#include "order/logic/blanks.h"
#include "platform/db/error.h"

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

void AutoEntry商品(Database& data, const QList<MeisaiLine>& lines) {
    const QString table = QStringLiteral("商品マスタ");
    for (const MeisaiLine& line : lines) {
        if (line.品名.isNothing())
            continue;
        if (line.単価.isNothing() && line.数量.isNothing())
            continue;
        const QString name = trimBlanks(line.品名.toString());
        if (name.isEmpty())
            continue;
        const Value rowId = firstRowId(data, table, QStringLiteral("品名"), name);
        if (rowId.isNothing()) {
            data.insertRow(table, {{QStringLiteral("品名"), name},
                                   {QStringLiteral("単位"), line.単位},
                                   {QStringLiteral("単価"), line.単価},
                                   {QStringLiteral("非課税"), line.非課税.toBool()},
                                   {QStringLiteral("ふりがな"), line.ふりがな}});
            continue;
        }
        zemko::db::Assignments values{{QStringLiteral("品名"), name}};
        if (present(line.単位))
            values.append({QStringLiteral("単位"), line.単位});
        if (present(line.単価))
            values.append({QStringLiteral("単価"), line.単価});
        values.append({QStringLiteral("非課税"), line.非課税.toBool()});
        if (present(line.ふりがな))
            values.append({QStringLiteral("ふりがな"), line.ふりがな});
        data.updateRows(table, values, QStringLiteral("rowid = ?"), {rowId});
    }
}

void AutoEntry顧客マスタ(Database& data, const QString& name, const QString& 仕入先情報,
                         const QString& 敬称) {
    const QString table = QStringLiteral("仕入先マスタ");
    const Value rowId = firstRowId(data, table, QStringLiteral("仕入先名"), name);
    if (rowId.isNothing()) {
        data.insertRow(table, {{QStringLiteral("仕入先名"), name},
                               {QStringLiteral("仕入先情報"), 仕入先情報},
                               {QStringLiteral("敬称"), 敬称}});
        return;
    }
    zemko::db::Assignments values{{QStringLiteral("仕入先名"), name}};
    if (!仕入先情報.isEmpty())
        values.append({QStringLiteral("仕入先情報"), 仕入先情報});
    if (!敬称.isEmpty())
        values.append({QStringLiteral("敬称"), 敬称});
    data.updateRows(table, values, QStringLiteral("rowid = ?"), {rowId});
}

bool AutoEntryコードマスタOrThrow(Database& data, QStringView kind, const Value& text) {
    if (!present(text))
        return false;
    const QString name = text.toString();
    zemko::db::Query q = data.query(
        QStringLiteral(
            "SELECT rowid, sname FROM コードマスタ WHERE kcode = ? ORDER BY code, rowid"),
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
    return data.updateRows(QStringLiteral("コードマスタ"), {{QStringLiteral("sname"), name}},
                           QStringLiteral("rowid = ? AND sname IS NULL"), {firstFree}) == 1;
}

bool AutoEntryコードマスタ(Database& data, QStringView kind, const Value& text) {
    try {
        return AutoEntryコードマスタOrThrow(data, kind, text);
    } catch (const zemko::db::Error&) {
        return false;
    }
}

namespace {

void rebuildCodeList(Database& data, Database& work, const QString& kind, const QString& table) {
    QStringList names;
    zemko::db::Query q =
        data.query(QStringLiteral("SELECT sname FROM コードマスタ WHERE kcode = ? AND sname IS NOT "
                                  "NULL ORDER BY code, rowid"),
                   {kind});
    while (q.next())
        names << q.value(0).toString();
    zemko::db::Transaction t(work);
    work.execute(u"DELETE FROM " + Database::quoteIdentifier(table));
    for (const QString& name : names)
        work.insertRow(table, {{QStringLiteral("sname"), name}});
    t.commit();
}

} // namespace

ReadDDResult ReadDD(Database& data, Database& work, QStringView kind) {
    ReadDDResult result;
    const bool all = kind == u"すべて";
    if (all || kind == u"単位") {
        try {
            rebuildCodeList(data, work, QStringLiteral("単位"), QStringLiteral("w単位参照"));
            result.単位 = true;
        } catch (const zemko::db::Error& e) {
            result.error = e.message();
        }
    }
    if (all || kind == u"備考") {
        try {
            rebuildCodeList(data, work, QStringLiteral("備考"), QStringLiteral("w備考参照"));
            result.備考 = true;
        } catch (const zemko::db::Error& e) {
            result.error = e.message();
        }
    }
    return result;
}

} // namespace zemko::order

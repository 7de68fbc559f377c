#include "order/logic/master_entry.h"

#include "order/logic/blanks.h"
#include "platform/db/error.h"

#include <QHash>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

#include <optional>

namespace zemko::order {

using zemko::Value;
using zemko::db::Database;

namespace {

// A value that may replace what a master row holds: neither Null nor empty text.
bool present(const Value& v) {
    return !v.isNothing() && !(v.kind() == Value::Kind::Text && v.toString().isEmpty());
}

// The number of "?" for a set of `count` names, rounded up to a multiple of eight so that sets of
// any size share a few kept statements; the places beyond the names are bound to Null, which no
// name equals.
int placesFor(qsizetype count) {
    return static_cast<int>((count + 7) / 8 * 8);
}

// A product as 商品マスタ holds it, in the columns this entry writes.
struct ProductRow {
    Value rowId;
    QList<Value> values; // 品名, 単位, 単価, 非課税, ふりがな
};

const QStringList& productColumns() {
    static const QStringList columns{u"品名"_s, u"単位"_s, u"単価"_s, u"非課税"_s, u"ふりがな"_s};
    return columns;
}

// A line that enters the product master, with its name as the master takes it.
struct ProductEntry {
    QString name;
    const 明細Line* line;
};

// The lines that enter the master, in their order (a line with a name and a price or a
// quantity), and each of their names once, in the order first met.
struct ProductEntries {
    QList<ProductEntry> entries;
    QStringList names;
};

ProductEntries productEntries(const QList<明細Line>& lines) {
    ProductEntries result;
    QSet<QString> seen;
    for (const 明細Line& line : lines) {
        if (line.品名.isNothing())
            continue;
        if (line.単価.isNothing() && line.数量.isNothing())
            continue;
        const QString name = trimBlanks(line.品名.toString());
        if (name.isEmpty())
            continue;
        result.entries.append({name, &line});
        if (!seen.contains(name)) {
            seen.insert(name);
            result.names << name;
        }
    }
    return result;
}

// Every product that one of the names means, in one query, by name key: the first row (by
// rowid) of each name is the one a name finds.
QHash<QString, ProductRow> readProducts(Database& data, const QStringList& names) {
    const QStringList& columns = productColumns();
    QHash<QString, ProductRow> found;
    const int places = placesFor(names.size());
    zemko::db::Params params;
    params.reserve(places);
    for (const QString& name : names)
        params << name;
    while (params.size() < places)
        params << Value::null();
    QString marks = u"?"_s;
    for (int i = 1; i < places; ++i)
        marks += u", ?";
    zemko::db::Query q =
        data.query(u"SELECT rowid, 品名, 単位, 単価, 非課税, ふりがな FROM "
                   u"商品マスタ WHERE 品名 COLLATE " +
                       QString::fromUtf16(zemko::db::NameCollation) + u" IN (" + marks + u")",
                   params);
    while (q.next()) {
        // The rows come in no particular order: keep the first by rowid of each name.
        const QString key = zemko::db::nameKey(q.value(1).toString());
        const Value rowId = q.value(0);
        auto it = found.find(key);
        if (it != found.end() && it->rowId.toInt() < rowId.toInt())
            continue;
        ProductRow row{rowId, {}};
        for (int i = 0; i < columns.size(); ++i)
            row.values << q.value(i + 1);
        found.insert(key, row);
    }
    return found;
}

} // namespace

void AutoEntry商品(Database& data, const QList<明細Line>& lines) {
    const QString table = u"商品マスタ"_s;
    const QStringList& columns = productColumns();

    const ProductEntries entries = productEntries(lines);
    if (entries.entries.isEmpty())
        return;
    QHash<QString, ProductRow> found = readProducts(data, entries.names);

    QList<zemko::db::ColumnType> types;
    for (const QString& column : columns)
        types << data.columnType(table, column);
    zemko::db::RowInserter insert(data, table, columns);
    for (const ProductEntry& e : entries.entries) {
        const 明細Line& line = *e.line;
        const QString key = zemko::db::nameKey(e.name);
        auto it = found.find(key);
        if (it == found.end()) {
            const QList<Value> values{e.name, line.単位, line.単価, line.非課税.toBool(),
                                      line.ふりがな};
            insert.insert(values);
            ProductRow row{static_cast<std::int64_t>(data.lastInsertRowId()), {}};
            for (int i = 0; i < columns.size(); ++i)
                row.values << Database::toColumnType(values[i], types[i]);
            found.insert(key, row);
            continue;
        }
        // What the line changes: the name as typed, and every value the line has (a Null or
        // empty one keeps the master's). A product that already holds all of it is not written.
        const Value wanted[] = {e.name, line.単位, line.単価, line.非課税.toBool(), line.ふりがな};
        const bool always[] = {true, false, false, true, false};
        zemko::db::Assignments values;
        for (int i = 0; i < columns.size(); ++i) {
            if (!always[i] && !present(wanted[i]))
                continue;
            const Value stored = Database::toColumnType(wanted[i], types[i]);
            if (stored == it->values[i])
                continue;
            values.append({columns[i], stored});
            it->values[i] = stored;
        }
        if (!values.isEmpty())
            data.updateRows(table, values, u"rowid = ?"_s, {it->rowId});
    }
}

void AutoEntry顧客マスタ(Database& data, const QString& name, const QString& 仕入先情報,
                         const QString& 敬称) {
    const QString table = u"仕入先マスタ"_s;
    QList<Value> stored; // rowid, 仕入先名, 仕入先情報, 敬称
    {
        zemko::db::Query q =
            data.query(u"SELECT rowid, 仕入先名, 仕入先情報, 敬称 FROM 仕入先マスタ WHERE " +
                           zemko::db::nameEquals(u"仕入先名") + u" ORDER BY rowid LIMIT 1",
                       {name});
        if (q.next())
            stored = {q.value(0), q.value(1), q.value(2), q.value(3)};
    }
    if (stored.isEmpty()) {
        data.insertRow(table,
                       {{u"仕入先名"_s, name}, {u"仕入先情報"_s, 仕入先情報}, {u"敬称"_s, 敬称}});
        return;
    }
    // The name as typed, and each box that is not empty; a supplier that already holds all of it
    // is not written.
    const std::pair<const char16_t*, const QString*> fields[] = {
        {u"仕入先名", &name}, {u"仕入先情報", &仕入先情報}, {u"敬称", &敬称}};
    zemko::db::Assignments values;
    for (int i = 0; i < 3; ++i) {
        const QString& wanted = *fields[i].second;
        if (i > 0 && wanted.isEmpty())
            continue;
        if (stored[i + 1] != Value(wanted))
            values.append({QString::fromUtf16(fields[i].first), wanted});
    }
    if (!values.isEmpty())
        data.updateRows(table, values, u"rowid = ?"_s, {stored[0]});
}

QList<bool> AutoEntryコードマスタOrThrow(Database& data, QStringView kind,
                                         const QList<Value>& texts) {
    QList<bool> entered(texts.size(), false);
    bool anyPresent = false;
    for (const Value& t : texts)
        anyPresent = anyPresent || present(t);
    if (!anyPresent)
        return entered;
    // The kind's slots in code order, read once; each name then goes where one query per name
    // would have put it.
    struct Slot {
        Value rowId;
        Value sname;
    };
    QList<Slot> codeSlots;
    {
        zemko::db::Query q = data.query(
            u"SELECT rowid, sname FROM コードマスタ WHERE kcode = ? ORDER BY code, rowid"_s,
            {kind.toString()});
        while (q.next())
            codeSlots.append({q.value(0), q.value(1)});
    }
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (!present(texts[i]))
            continue;
        const QString name = texts[i].toString();
        Slot* free = nullptr;
        bool there = false;
        for (Slot& slot : codeSlots) {
            if (slot.sname.isNothing()) {
                if (!free)
                    free = &slot;
            } else if (slot.sname.toString() == name) {
                there = true;
                break;
            }
        }
        if (there || !free)
            continue;
        entered[i] = data.updateRows(u"コードマスタ"_s, {{u"sname"_s, name}},
                                     u"rowid = ? AND sname IS NULL"_s, {free->rowId}) == 1;
        if (entered[i])
            free->sname = name;
    }
    return entered;
}

bool AutoEntryコードマスタOrThrow(Database& data, QStringView kind, const Value& text) {
    return AutoEntryコードマスタOrThrow(data, kind, QList<Value>{text}).first();
}

zemko::Outcome<bool> AutoEntryコードマスタ(Database& data, QStringView kind, const Value& text) {
    try {
        return AutoEntryコードマスタOrThrow(data, kind, text);
    } catch (const zemko::db::Error& e) {
        return zemko::Outcome<bool>::failed({{}, e.message()}, false);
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

zemko::Outcome<DropDownsRebuilt> ReadDD(Database& data, Database& work, QStringView kind) {
    DropDownsRebuilt result;
    std::optional<QString> error;
    const bool all = kind == u"すべて";
    if (all || kind == u"単位") {
        try {
            rebuildCodeList(data, work, u"単位"_s, u"w単位参照"_s);
            result.単位 = true;
        } catch (const zemko::db::Error& e) {
            error = e.message();
        }
    }
    if (all || kind == u"備考") {
        try {
            rebuildCodeList(data, work, u"備考"_s, u"w備考参照"_s);
            result.備考 = true;
        } catch (const zemko::db::Error& e) {
            error = e.message();
        }
    }
    if (error)
        return zemko::Outcome<DropDownsRebuilt>::failed({{}, *error}, result);
    return result;
}

} // namespace zemko::order

#include "masters/product/logic/product_list.h"

#include "masters/unnamed_rows.h"
#include "platform/db/error.h"

namespace zemko::masters::product {

using namespace Qt::Literals::StringLiterals;
using zemko::Value;
using zemko::db::Database;

namespace {

// The main database as the work connection sees it while the search copies from it.
const QString SourceAlias = u"product_source"_s;

zemko::Failure notice(const char16_t* what, const zemko::db::Error& e) {
    return {QString::fromUtf16(what), e.message()};
}

int countNamed(Database& db, const QString& table) {
    const Value n = db.scalar(u"SELECT count(*) FROM "_s + table + u" WHERE 品名 IS NOT NULL"_s);
    return n.isNothing() ? 0 : static_cast<int>(n.toDouble());
}

// A detach that fails after an earlier error goes to `detachError` (the earlier error is thrown).
void fillFromMaster(Database& data, Database& work, const ProductSearch& s, QString& detachError) {
    QStringList where;
    zemko::db::Params params;
    const QString escape = QString::fromUtf16(zemko::db::LikeEscapeClause);
    if (!s.商品区分.isEmpty()) {
        where << u"商品区分 = ?"_s;
        params << s.商品区分;
    }
    if (!s.品名.isEmpty()) {
        where << u"品名 LIKE ?"_s + escape;
        params << zemko::db::containsPattern(s.品名);
    }
    if (!s.かな.isEmpty()) {
        where << u"ふりがな LIKE ?"_s + escape;
        params << zemko::db::containsPattern(s.かな);
    }
    QString sql = u"INSERT INTO w商品マスタ (品名, 単位, 単価, 非課税, ふりがな, 商品区分) "
                  u"SELECT 品名, 単位, 単価, coalesce(非課税, 0), ふりがな, 商品区分 FROM "_s +
                  SourceAlias + u".商品マスタ"_s;
    if (!where.isEmpty())
        sql += u" WHERE "_s + where.join(u" AND "_s);
    sql += s.表示順 == u"品名順" ? u" ORDER BY 品名, rowid"_s : u" ORDER BY ふりがな, rowid"_s;

    // ATTACH cannot run inside a transaction: attach first, then empty and fill in one.
    zemko::db::AttachedDatabase source(work, data.path(), SourceAlias, detachError);
    zemko::db::Transaction t(work);
    work.execute(u"DELETE FROM w商品マスタ"_s);
    work.execute(sql, params);
    t.commit();
    source.detach();
}

zemko::Outcome<QStringList> readCodeList(Database& data, Database& work, const char16_t* kind,
                                         const QString& table) {
    QStringList names;
    try {
        zemko::db::Query q = data.query(u"SELECT sname FROM コードマスタ "
                                        u"WHERE kcode = ? AND sname IS NOT NULL ORDER BY code"_s,
                                        {QString::fromUtf16(kind)});
        while (q.next())
            names << q.value(0).toString();
        zemko::db::Transaction t(work);
        work.execute(u"DELETE FROM "_s + table);
        for (const QString& name : std::as_const(names))
            work.execute(u"INSERT INTO "_s + table + u" (sname) VALUES (?)"_s, {name});
        t.commit();
    } catch (const zemko::db::Error& e) {
        return zemko::Outcome<QStringList>::failed({{}, e.message()});
    }
    return names;
}

// A product as the list and the master hold it, in the columns 登録 writes.
struct ProductRow {
    Value 品名, 単位, 単価, 非課税, ふりがな, 商品区分;
};

const QString RowColumns = u"品名, 単位, 単価, 非課税, ふりがな, 商品区分"_s;

ProductRow rowOf(const zemko::db::Query& q) {
    return {q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5)};
}

QList<ProductRow> listedRows(Database& work) {
    QList<ProductRow> rows;
    zemko::db::Query q =
        work.query(u"SELECT "_s + RowColumns + u" FROM w商品マスタ ORDER BY rowid"_s);
    while (q.next())
        rows.append(rowOf(q));
    return rows;
}

// A value in a column other than the name; the tick for deletion is none.
bool holdsValue(const ProductRow& r) {
    return !isBlankText(r.単位) || !r.単価.isNothing() || r.非課税.toBool() ||
           !isBlankText(r.ふりがな) || !isBlankText(r.商品区分);
}

bool samePrice(const Value& a, const Value& b) {
    if (a.isNothing() || b.isNothing())
        return a.isNothing() == b.isNothing();
    return a.toCurrency() == b.toCurrency();
}

// The same product but for the name.
bool sameValues(const ProductRow& a, const ProductRow& b) {
    return sameText(a.単位, b.単位) && samePrice(a.単価, b.単価) &&
           a.非課税.toBool() == b.非課税.toBool() && sameText(a.ふりがな, b.ふりがな) &&
           sameText(a.商品区分, b.商品区分);
}

// The products of 商品マスタ without a name (an old version's data can hold some).
QList<ProductRow> namelessProducts(Database& data) {
    QList<ProductRow> rows;
    zemko::db::Query q = data.query(
        u"SELECT "_s + RowColumns + u" FROM 商品マスタ WHERE 品名 IS NULL OR trim(品名, ?) = ''"_s,
        {QString::fromUtf16(BlankCharacters)});
    while (q.next())
        rows.append(rowOf(q));
    return rows;
}

QList<int> unnamedPositions(Database& data, const QList<ProductRow>& rows) {
    return zemko::masters::unnamedPositions(
        rows, [](const ProductRow& row) { return isBlankText(row.品名) && holdsValue(row); },
        [&data] { return namelessProducts(data); }, &sameValues);
}

} // namespace

QString CountText(int listed, int total) {
    if (listed == 0 && total == 0)
        return {};
    return QString::number(listed) + u'/' + QString::number(total);
}

zemko::Outcome<ProductCount> Read商品マスタ(Database& data, Database& work,
                                            const ProductSearch& search) {
    QString detachError;
    try {
        fillFromMaster(data, work, search, detachError);
        ProductCount r;
        r.listed = countNamed(work, u"w商品マスタ"_s);
        r.total = countNamed(data, u"商品マスタ"_s);
        r.countText = CountText(r.listed, r.total);
        return r;
    } catch (const zemko::db::Error& e) {
        zemko::Failure failure = notice(SearchFailedText, e);
        // The first error leads; what the clean-up could not do follows it.
        if (!detachError.isEmpty())
            failure.detail += u'\n' + detachError;
        // The list shows nothing rather than rows of another search.
        if (const zemko::Outcome<> cleared = Clear商品ワーク(work); !cleared)
            failure.detail += u'\n' + cleared.failure()->detail;
        return zemko::Outcome<ProductCount>::failed(failure);
    }
}

zemko::Outcome<> Clear商品ワーク(Database& work) {
    try {
        work.execute(u"DELETE FROM w商品マスタ"_s);
        return {};
    } catch (const zemko::db::Error& e) {
        return zemko::Outcome<>::failed({{}, e.message()});
    }
}

zemko::Outcome<QStringList> Read単位(Database& data, Database& work) {
    return readCodeList(data, work, u"単位", u"w単位参照"_s);
}

zemko::Outcome<QStringList> Read商品区分(Database& data, Database& work) {
    return readCodeList(data, work, u"商品区分", u"w商品区分参照"_s);
}

zemko::Outcome<QList<int>> UnnamedRows(Database& data, Database& work) {
    try {
        return unnamedPositions(data, listedRows(work));
    } catch (const zemko::db::Error& e) {
        return zemko::Outcome<QList<int>>::failed(notice(StoreFailedText, e));
    }
}

ScreenMessage UnnamedRowsMessage(const QList<int>& positions) {
    return UnnamedRowsNotice(u"品名", positions);
}

zemko::Outcome<QList<int>> Entry商品情報(Database& data, Database& work) {
    try {
        const QList<ProductRow> rows = listedRows(work);
        // A row that cannot be stored keeps the whole list back, so that nothing is stored in
        // part and the user names or clears it first.
        if (QList<int> unnamed = unnamedPositions(data, rows); !unnamed.isEmpty())
            return unnamed;
        zemko::db::Transaction t(data);
        // The index of 商品マスタ compares names exactly, so a lookup by name without regard to
        // case would scan the table for every row. A temporary table keyed by the name under
        // NOCASE holds the first master row of each name instead (it goes with the transaction).
        data.execute(u"DROP TABLE IF EXISTS temp.product_first"_s);
        data.execute(u"CREATE TEMP TABLE product_first (name TEXT COLLATE "_s +
                     QString::fromUtf16(zemko::db::NameCollation) + u" PRIMARY KEY, id INTEGER)"_s);
        data.execute(u"INSERT OR IGNORE INTO temp.product_first (name, id) "
                     u"SELECT 品名, rowid FROM 商品マスタ WHERE 品名 IS NOT NULL ORDER BY rowid"_s);
        for (const ProductRow& row : rows) {
            // What is left without a name is blank or stored as it is already.
            if (isBlankText(row.品名))
                continue;
            const Value& name = row.品名;
            const zemko::db::Assignments fields{{u"品名"_s, name},
                                                {u"単位"_s, row.単位},
                                                {u"単価"_s, row.単価},
                                                {u"非課税"_s, row.非課税.toBool()},
                                                {u"ふりがな"_s, row.ふりがな},
                                                {u"商品区分"_s, row.商品区分}};
            const Value key =
                data.scalar(u"SELECT id FROM temp.product_first WHERE name = ?"_s, {name});
            if (key.isNothing()) {
                data.insertRow(u"商品マスタ"_s, fields);
                data.execute(u"INSERT INTO temp.product_first (name, id) VALUES (?, ?)"_s,
                             {name, static_cast<long long>(data.lastInsertRowId())});
            } else {
                data.updateRows(u"商品マスタ"_s, fields, u"rowid = ?"_s, {key});
            }
        }
        data.execute(u"DROP TABLE temp.product_first"_s);
        t.commit();
        return QList<int>();
    } catch (const zemko::db::Error& e) {
        return zemko::Outcome<QList<int>>::failed(notice(StoreFailedText, e));
    }
}

zemko::Outcome<int> Delete商品(Database& data, Database& work) {
    try {
        QList<Value> names;
        zemko::db::Query q =
            work.query(u"SELECT 品名 FROM w商品マスタ WHERE チェック <> 0 ORDER BY rowid"_s);
        while (q.next())
            names << q.value(0);
        if (names.isEmpty())
            return 0;
        // The ticked rows leave the list only when the master rows are gone too.
        zemko::db::Transaction listRows(work);
        zemko::db::Transaction masterRows(data);
        for (const Value& name : std::as_const(names)) {
            if (!name.isNothing())
                data.execute(u"DELETE FROM 商品マスタ WHERE "_s + zemko::db::nameEquals(u"品名"),
                             {name});
        }
        work.execute(u"DELETE FROM w商品マスタ WHERE チェック <> 0"_s);
        masterRows.commit();
        listRows.commit();
        return static_cast<int>(names.size());
    } catch (const zemko::db::Error& e) {
        return zemko::Outcome<int>::failed(notice(DeleteFailedText, e));
    }
}

} // namespace zemko::masters::product

#include "masters/supplier/logic/supplier_list.h"

#include "masters/unnamed_rows.h"
#include "platform/db/error.h"

#include <QList>
#include <optional>

namespace zemko::masters {

using namespace Qt::Literals::StringLiterals;
using zemko::Value;
using zemko::db::Database;
using zemko::db::Transaction;

namespace {

// The alias under which the work connection sees the main database while a search copies from it.
constexpr char16_t MainAlias[] = u"zemko_main";

std::int64_t namedRows(Database& db, const QString& table) {
    return db.scalar(u"SELECT count(仕入先名) FROM "_s + table).toInt();
}

// A supplier as the list and the master hold it.
struct SupplierRow {
    Value 仕入先名, 仕入先情報, ふりがな, 敬称;
};

const QString RowColumns = u"仕入先名, 仕入先情報, ふりがな, 敬称"_s;

SupplierRow rowOf(const zemko::db::Query& q) {
    return {q.value(0), q.value(1), q.value(2), q.value(3)};
}

QList<SupplierRow> listedRows(Database& work) {
    QList<SupplierRow> rows;
    auto q = work.query(u"SELECT "_s + RowColumns + u" FROM w仕入先マスタ ORDER BY rowid"_s);
    while (q.next())
        rows.append(rowOf(q));
    return rows;
}

// A value in a column other than the name; the tick for deletion is none.
bool holdsValue(const SupplierRow& r) {
    return !isBlankText(r.仕入先情報) || !isBlankText(r.ふりがな) || !isBlankText(r.敬称);
}

// The same supplier but for the name.
bool sameValues(const SupplierRow& a, const SupplierRow& b) {
    return sameText(a.仕入先情報, b.仕入先情報) && sameText(a.ふりがな, b.ふりがな) &&
           sameText(a.敬称, b.敬称);
}

// The suppliers of 仕入先マスタ without a name (an old version's data can hold some).
QList<SupplierRow> namelessSuppliers(Database& data) {
    QList<SupplierRow> rows;
    auto q =
        data.query(u"SELECT "_s + RowColumns +
                       u" FROM 仕入先マスタ WHERE 仕入先名 IS NULL OR trim(仕入先名, ?) = ''"_s,
                   {QString::fromUtf16(BlankCharacters)});
    while (q.next())
        rows.append(rowOf(q));
    return rows;
}

QList<int> unnamedPositions(Database& data, const QList<SupplierRow>& rows) {
    return zemko::masters::unnamedPositions(
        rows, [](const SupplierRow& row) { return isBlankText(row.仕入先名) && holdsValue(row); },
        [&data] { return namelessSuppliers(data); }, &sameValues);
}

} // namespace

QString SupplierOrderShown(const QString& stored) {
    return stored == QStringView(StoredSupplierOrderByReading)
               ? QString::fromUtf16(SupplierOrderByReading)
               : stored;
}

QString SupplierCountText(std::int64_t listed, std::int64_t total) {
    if (listed == 0 && total == 0)
        return {};
    return QString::number(listed) + u'/' + QString::number(total);
}

zemko::Outcome<SupplierCount> Read仕入先マスタ(Database& data, Database& work,
                                               const SupplierSearch& search) {
    SupplierCount r;
    std::optional<QString> error;
    QString detachError;
    try {
        QString sql = u"INSERT INTO w仕入先マスタ (仕入先名, 仕入先情報, ふりがな, 敬称) "
                      u"SELECT 仕入先名, 仕入先情報, ふりがな, 敬称 FROM zemko_main.仕入先マスタ"_s;
        QStringList conditions;
        zemko::db::Params params;
        const QString escape = QString::fromUtf16(zemko::db::LikeEscapeClause);
        if (!search.仕入先名.isEmpty()) {
            conditions << u"仕入先名 LIKE ?"_s + escape;
            params << zemko::db::containsPattern(search.仕入先名);
        }
        if (!search.かな.isEmpty()) {
            conditions << u"ふりがな LIKE ?"_s + escape;
            params << zemko::db::containsPattern(search.かな);
        }
        if (!conditions.isEmpty())
            sql += u" WHERE "_s + conditions.join(u" AND "_s);
        sql += search.表示順 == QStringView(SupplierOrderByReading)
                   ? u" ORDER BY ふりがな, rowid"_s
                   : u" ORDER BY 仕入先名, rowid"_s;

        zemko::db::AttachedDatabase attached(work, data.path(), QString::fromUtf16(MainAlias),
                                             detachError);
        Transaction t(work);
        work.execute(u"DELETE FROM w仕入先マスタ"_s);
        work.execute(sql, params);
        t.commit();
        attached.detach();
    } catch (const zemko::db::Error& e) {
        // The first error leads; what the clean-up could not do follows it.
        QStringList errors{e.message()};
        if (!detachError.isEmpty())
            errors << detachError;
        // The rolled-back fill would bring the last list back: a failed search lists nothing.
        try {
            work.execute(u"DELETE FROM w仕入先マスタ"_s);
        } catch (const zemko::db::Error& cleanup) {
            errors << cleanup.message();
        }
        error = errors.join(u'\n');
    }
    try {
        r.listed = namedRows(work, u"w仕入先マスタ"_s);
        r.total = namedRows(data, u"仕入先マスタ"_s);
    } catch (const zemko::db::Error& e) {
        if (!error)
            error = e.message();
    }
    r.countText = SupplierCountText(r.listed, r.total);
    if (error)
        return zemko::Outcome<SupplierCount>::failed({{}, *error}, r);
    return r;
}

zemko::Outcome<> Clear仕入先Work(Database& work) {
    try {
        work.execute(u"DELETE FROM w仕入先マスタ"_s);
        return {};
    } catch (const zemko::db::Error& e) {
        return zemko::Outcome<>::failed({{}, e.message()});
    }
}

zemko::Outcome<QList<int>> UnnamedSupplierRows(Database& data, Database& work) {
    try {
        return unnamedPositions(data, listedRows(work));
    } catch (const zemko::db::Error& e) {
        return zemko::Outcome<QList<int>>::failed({{}, e.message()});
    }
}

zemko::shell::ScreenMessage UnnamedSupplierRowsMessage(const QList<int>& positions) {
    return UnnamedRowsNotice(u"発注先名", positions);
}

zemko::Outcome<QList<int>> Entry仕入先情報(Database& data, Database& work) {
    try {
        const QList<SupplierRow> listed = listedRows(work);
        // A row that cannot be stored keeps the whole list back, so that nothing is stored in
        // part and the user names or clears it first.
        if (QList<int> unnamed = unnamedPositions(data, listed); !unnamed.isEmpty())
            return unnamed;
        // What is left without a name is blank or stored as it is already.
        QList<SupplierRow> rows;
        for (const SupplierRow& row : listed) {
            if (!isBlankText(row.仕入先名))
                rows.append(row);
        }
        // The first stored supplier of every name, kept in a temporary table whose key
        // compares names as the masters do, so that each listed row finds its supplier through
        // an index instead of a scan of the whole master.
        Transaction t(data);
        data.execute(u"DROP TABLE IF EXISTS temp.zemko_first_supplier"_s);
        data.execute(u"CREATE TEMP TABLE zemko_first_supplier (仕入先名 TEXT COLLATE "_s +
                     QString::fromUtf16(zemko::db::NameCollation) + u" PRIMARY KEY, id INTEGER)"_s);
        data.execute(u"INSERT OR IGNORE INTO temp.zemko_first_supplier SELECT 仕入先名, rowid "
                     u"FROM 仕入先マスタ WHERE 仕入先名 IS NOT NULL ORDER BY rowid"_s);
        for (const SupplierRow& row : rows) {
            const zemko::db::Assignments values{{u"仕入先名"_s, row.仕入先名},
                                                {u"仕入先情報"_s, row.仕入先情報},
                                                {u"ふりがな"_s, row.ふりがな},
                                                {u"敬称"_s, row.敬称}};
            const Value first = data.scalar(
                u"SELECT id FROM temp.zemko_first_supplier WHERE 仕入先名 = ?"_s, {row.仕入先名});
            if (first.isNothing()) {
                data.insertRow(u"仕入先マスタ"_s, values);
                data.execute(u"INSERT INTO temp.zemko_first_supplier VALUES (?, ?)"_s,
                             {row.仕入先名, Value(static_cast<long long>(data.lastInsertRowId()))});
            } else {
                data.updateRows(u"仕入先マスタ"_s, values, u"rowid = ?"_s, {first});
            }
        }
        data.execute(u"DROP TABLE temp.zemko_first_supplier"_s);
        t.commit();
        return QList<int>();
    } catch (const zemko::db::Error& e) {
        return zemko::Outcome<QList<int>>::failed({{}, e.message()});
    }
}

zemko::Outcome<> Delete仕入先(Database& data, Database& work) {
    try {
        QList<Value> names;
        auto q =
            work.query(u"SELECT 仕入先名 FROM w仕入先マスタ WHERE チェック <> 0 ORDER BY rowid"_s);
        while (q.next())
            names.append(q.value(0));
        if (names.isEmpty())
            return {};
        // The stored suppliers and the listed rows go together: the data transaction commits
        // first and the work transaction right after; a failure before either commit leaves
        // both as they were.
        Transaction workTx(work);
        work.execute(u"DELETE FROM w仕入先マスタ WHERE チェック <> 0"_s);
        Transaction dataTx(data);
        for (const Value& name : names)
            data.execute(u"DELETE FROM 仕入先マスタ WHERE "_s + zemko::db::nameEquals(u"仕入先名"),
                         {name});
        dataTx.commit();
        workTx.commit();
        return {};
    } catch (const zemko::db::Error& e) {
        return zemko::Outcome<>::failed({{}, e.message()});
    }
}

} // namespace zemko::masters

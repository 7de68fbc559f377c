/*
 * Maps an order line (明細Line) onto the work tables' rows through one fixed column list. Its order
 * matches 明細列, so a column's enum value indexes both the list and a query's result. Reading,
 * inserting and the 99-blank-line reset all go through that list. SetDD品名 copies 商品マスタ into w商品参照
 * in the chosen display order.
 */
#include "order/logic/line_work_table.h"

#include "order/logic/order_settings.h"
#include "platform/db/error.h"

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace zemko::order {

using zemko::Value;
using zemko::db::Database;

const QStringList& 明細Fields() {
    // The order here must follow 明細列: fieldName, read明細Table and insert明細 all index this list by
    // the enum value.
    static const QStringList fields = {
        u"行番号"_s, u"品名"_s, u"数量"_s,   u"単位"_s,     u"単価"_s,     u"金額"_s,
        u"備考"_s,   u"済"_s,   u"非課税"_s, u"ふりがな"_s, u"商品区分"_s, u"小計"_s,
    };
    return fields;
}

QString fieldName(明細列 column) {
    return 明細Fields().at(static_cast<int>(column));
}

// Only 行番号 and the value fields are set. 済, 非課税 and 小計 keep whatever a default 明細Line holds.
明細Line 明細Line::blank(int 行番号) {
    明細Line line;
    line.行番号 = 行番号;
    line.品名 = Value::null();
    line.数量 = Value::null();
    line.単位 = Value::null();
    line.単価 = Value::null();
    line.金額 = Value::null();
    line.備考 = Value::null();
    line.ふりがな = Value::null();
    line.商品区分 = Value::null();
    return line;
}

bool 明細Line::holdsAnything() const {
    // Only these six user fields count, so a line holding just a reading, a 商品区分 or flags is
    // treated as empty.
    for (const Value* value : {&品名, &数量, &単位, &単価, &金額, &備考})
        if (!value->isNothing())
            return true;
    return false;
}

Value& 明細Line::field(明細列 column) {
    // The non-const overload reuses the const switch, so the mapping lives in one place.
    return const_cast<Value&>(std::as_const(*this).field(column));
}

const Value& 明細Line::field(明細列 column) const {
    switch (column) {
    case 明細列::行番号:
        return 行番号;
    case 明細列::品名:
        return 品名;
    case 明細列::数量:
        return 数量;
    case 明細列::単位:
        return 単位;
    case 明細列::単価:
        return 単価;
    case 明細列::金額:
        return 金額;
    case 明細列::備考:
        return 備考;
    case 明細列::済:
        return 済;
    case 明細列::非課税:
        return 非課税;
    case 明細列::ふりがな:
        return ふりがな;
    case 明細列::商品区分:
        return 商品区分;
    case 明細列::小計:
        // 小計 falls through to the final return, so every path returns a reference.
        break;
    }
    return 小計;
}

namespace {

QString fieldList() {
    QStringList quoted;
    for (const QString& f : 明細Fields())
        quoted << Database::quoteIdentifier(f);
    return quoted.join(u", ");
}

} // namespace

QList<明細Line> read明細Table(Database& work, const QString& table) {
    QList<明細Line> lines;
    // rowid keeps rows of equal 行番号 (there should be none) in the order they were added.
    zemko::db::Query q = work.query(u"SELECT " + fieldList() + u" FROM " +
                                    Database::quoteIdentifier(table) + u" ORDER BY 行番号, rowid");
    while (q.next()) {
        明細Line line;
        // Values are taken by position, which matches the SELECT list built from 明細Fields.
        for (int i = 0; i < 明細列Count; ++i)
            line.field(static_cast<明細列>(i)) = q.value(i);
        // A yes/no field is never Null on screen.
        for (明細列 c : {明細列::済, 明細列::非課税, 明細列::小計})
            line.field(c) = line.field(c).toBool();
        lines << std::move(line);
    }
    return lines;
}

QList<明細Line> read明細(Database& work) {
    return read明細Table(work, u"w明細"_s);
}

void insert明細(Database& work, const QString& table, const 明細Line& line) {
    zemko::db::Assignments values;
    // All twelve fields are written by name, flags and reading included.
    for (int i = 0; i < 明細列Count; ++i)
        values.append({明細Fields().at(i), line.field(static_cast<明細列>(i))});
    work.insertRow(table, values);
}

// The delete and the 99 blank inserts run in one transaction, numbered 1 to 明細行数.
zemko::Outcome<> Clear明細ワーク(Database& work) {
    try {
        zemko::db::Transaction t(work);
        work.execute(u"DELETE FROM w明細"_s);
        for (int n = 1; n <= 明細行数; ++n)
            insert明細(work, u"w明細"_s, 明細Line::blank(n));
        t.commit();
        return {};
    } catch (const zemko::db::Error& e) {
        return zemko::Outcome<>::failed({{}, e.message()});
    }
}

zemko::Outcome<> SetDD品名(Database& data, Database& work, const Value& 商品表示順) {
    try {
        zemko::db::Query q =
            data.query(u"SELECT 品名, 単位, 単価, 非課税, ふりがな FROM 商品マスタ ORDER BY " +
                       productListOrder(商品表示順));
        // Every master row is read into memory before the transaction on the work database opens.
        QList<zemko::db::Assignments> rows;
        while (q.next())
            rows.append({{u"品名"_s, q.value(0)},
                         {u"単位"_s, q.value(1)},
                         {u"単価"_s, q.value(2)},
                         {u"非課税"_s, q.value(3).toBool()},
                         {u"ふりがな"_s, q.value(4)}});
        zemko::db::Transaction t(work);
        work.execute(u"DELETE FROM w商品参照"_s);
        for (const auto& row : rows)
            work.insertRow(u"w商品参照"_s, row);
        t.commit();
        return {};
    } catch (const zemko::db::Error& e) {
        return zemko::Outcome<>::failed({{}, e.message()});
    }
}

} // namespace zemko::order

/*
 * Shared fixture for the order-logic tests. Each test gets fresh copies of the delivered data and
 * work databases in its own temporary directory, with w明細 reset to 99 blank lines before the test
 * body runs. Helpers write lines, products, suppliers and code slots directly through SQL and read
 * them back for comparison, so tests can build any state without the logic under test. dir is
 * declared before data and work, so it is destroyed after both, and TearDown also closes both
 * databases.
 */
#pragma once

#include "order/logic/line_work_table.h"
#include "order/logic/order_settings.h"
#include "platform/db/database.h"
#include "tests/support/delivered_databases.h"
#include "tests/support/print_qstring.h"
#include "tests/support/print_value.h"
#include "tests/support/temp_dir.h"

#include <QDate>
#include <QString>
#include <gtest/gtest.h>
#include <initializer_list>
#include <ostream>
#include <utility>

namespace zemko::test {

using namespace Qt::Literals::StringLiterals;

// Turns a UTF-16 literal into a QString so that Japanese literals can be passed as const
// char16_t*.
inline QString qs(const char16_t* s) {
    return QString::fromUtf16(s);
}
// Builds a currency Value from whole units, for example money(600) for 600.
inline zemko::Value money(std::int64_t whole) {
    return zemko::Currency::fromInteger(whole);
}
// The parse result is dereferenced directly, so only text that parses may be passed.
inline zemko::Value moneyText(const char16_t* text) {
    return *zemko::Currency::parse(qs(text));
}

// The delivered databases of one test, open, with w明細 holding its 99 blank lines.
class OrderDatabases : public ::testing::Test {
protected:
    void SetUp() override {
        const DatabasePaths paths = makeDatabases(dir);
        data = zemko::db::Database::open(paths.data);
        work = zemko::db::Database::open(paths.work);
        // An ASSERT in SetUp stops the test before its body if the reset to 99 blank lines fails.
        ASSERT_TRUE(zemko::order::Clear明細ワーク(work).ok());
    }
    void TearDown() override {
        data.close();
        work.close();
    }

    // Builds OrderSettings from the given option texts. The defaults are the setting most tests
    // use, and callers override parameters left to right.
    static zemko::order::OrderSettings settings(const char16_t* 税区分 = u"外税",
                                                const char16_t* 税端数 = u"四捨五入",
                                                const char16_t* 行端数 = u"四捨五入",
                                                const char16_t* 小数 = u"使用しない",
                                                const char16_t* 商品表示順 = u"品名順") {
        zemko::order::OrderSettings s;
        s.税区分 = 税区分;
        s.税端数 = 税端数;
        s.行端数 = 行端数;
        s.小数 = 小数;
        s.商品表示順 = 商品表示順;
        return s;
    }

    // Sets fields of line n of w明細.
    void setLine(int n,
                 std::initializer_list<std::pair<zemko::order::明細列, zemko::Value>> cells) {
        zemko::db::Assignments values;
        for (const auto& [column, value] : cells)
            values.append({zemko::order::fieldName(column), value});
        // Exactly one row must match, so a line number outside the 99 lines fails the test instead
        // of passing silently.
        ASSERT_EQ(work.updateRows(u"w明細"_s, values, u"行番号 = ?"_s, {n}), 1);
    }
    // An item line: name, quantity, unit, price, amount.
    void item(int n, const char16_t* name, double qty, zemko::Value price, zemko::Value amount,
              const char16_t* unit = u"個") {
        using C = zemko::order::明細列;
        // Writes the five item fields at once, with the unit defaulting to 個. Any other field of
        // the line is left as it was.
        setLine(n, {{C::品名, qs(name)},
                    {C::数量, qty},
                    {C::単位, qs(unit)},
                    {C::単価, price},
                    {C::金額, amount}});
    }
    zemko::order::明細Line line(int n) {
        // Reads the whole table and scans it for the number. If the number is missing, the test is
        // failed and a default line is returned.
        for (const auto& l : zemko::order::read明細(work))
            if (l.行番号.toInt() == n)
                return l;
        ADD_FAILURE() << "no line " << n;
        return {};
    }
    void addProduct(const QString& name, const zemko::Value& unit, const zemko::Value& price,
                    bool exempt = false, const zemko::Value& reading = zemko::Value::null(),
                    const zemko::Value& category = zemko::Value::null()) {
        data.insertRow(u"商品マスタ"_s, {{u"品名"_s, name},
                                         {u"単位"_s, unit},
                                         {u"単価"_s, price},
                                         {u"非課税"_s, exempt},
                                         {u"ふりがな"_s, reading},
                                         {u"商品区分"_s, category}});
    }
    void addSupplier(const QString& name, const zemko::Value& details,
                     const zemko::Value& honorific,
                     const zemko::Value& reading = zemko::Value::null()) {
        data.insertRow(u"仕入先マスタ"_s, {{u"仕入先名"_s, name},
                                           {u"仕入先情報"_s, details},
                                           {u"敬称"_s, honorific},
                                           {u"ふりがな"_s, reading}});
    }
    // Sets the sname of slot `code` of a kind.
    void setSlot(const char16_t* kind, const QString& code, const zemko::Value& name) {
        // Updates an existing kind/code row only. A pair with no row changes nothing, which some
        // tests rely on after deleting rows.
        data.updateRows(u"コードマスタ"_s, {{u"sname"_s, name}}, u"kcode = ? AND code = ?"_s,
                        {qs(kind), code});
    }
    void setSlot(const char16_t* kind, const char16_t* code, const zemko::Value& name) {
        setSlot(kind, qs(code), name);
    }
    QStringList slotNames(const char16_t* kind) {
        QStringList names;
        auto q = data.query(u"SELECT sname FROM コードマスタ WHERE kcode = ? ORDER BY code"_s,
                            {qs(kind)});
        while (q.next())
            names << (q.value(0).isNull() ? u"<null>"_s : q.value(0).toString());
        return names;
    }
    std::int64_t count(zemko::db::Database& db, const QString& sql,
                       const zemko::db::Params& params = {}) {
        return db.scalar(sql, params).toInt();
    }

    static QDate fixedDate() { return QDate(2006, 7, 21); }

    TempDir dir;
    zemko::db::Database data;
    zemko::db::Database work;
};

} // namespace zemko::test

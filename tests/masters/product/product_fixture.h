/*
 * Shared support for the product tests: a QString printer for gtest messages, helpers that build
 * currency values, insert product rows and read a column back, a helper that installs an aborting
 * trigger, and a fixture that opens the delivered data and work databases under a temporary
 * directory. Tests insert rows with addProduct, run the logic on the fixture's data and work
 * connections, then compare column() output. SetUp must run before any helper touches the
 * databases. TearDown closes both connections, and because members are destroyed in reverse order,
 * dir outlives data and work.
 */
#pragma once

#include "platform/db/currency.h"
#include "platform/db/database.h"
#include "tests/support/delivered_databases.h"
#include "tests/support/temp_dir.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>

// gtest finds PrintTo by argument-dependent lookup in QString's namespace, so it is declared
// there; failures then show QString values as quoted UTF-8 text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace zemko::test {

inline QString qs(const char16_t* s) {
    return QString::fromUtf16(s);
}
// The parse result is dereferenced without a check, so text must be a valid currency literal.
inline zemko::Value price(const char16_t* text) {
    return *zemko::Currency::parse(qs(text));
}

// One row of 商品マスタ (or of w商品マスタ).
struct Product {
    zemko::Value 品名;
    zemko::Value 単位;
    zemko::Value 単価;
    bool 非課税 = false;
    zemko::Value ふりがな;
    zemko::Value 商品区分;
};

// チェック is written only when ticked is true; otherwise that column is left to the table's default.
inline void addProduct(zemko::db::Database& db, const QString& table, const Product& p,
                       bool ticked = false) {
    zemko::db::Assignments values{{qs(u"品名"), p.品名},         {qs(u"単位"), p.単位},
                                  {qs(u"単価"), p.単価},         {qs(u"非課税"), p.非課税},
                                  {qs(u"ふりがな"), p.ふりがな}, {qs(u"商品区分"), p.商品区分}};
    if (ticked)
        values.append({qs(u"チェック"), true});
    db.insertRow(table, values);
}

// The values of one column of a table in rowid order, Null as "<null>".
inline QStringList column(zemko::db::Database& db, const QString& table, const QString& field) {
    QStringList list;
    // field and table are pasted into the SQL text, so they must be plain identifiers; ordering by
    // rowid gives insertion order.
    auto q = db.query(qs(u"SELECT ") + field + qs(u" FROM ") + table + qs(u" ORDER BY rowid"));
    while (q.next())
        list << (q.value(0).isNull() ? qs(u"<null>") : q.value(0).toString());
    return list;
}

// Makes a table refuse writes: every insert, update or delete of it fails with this text.
inline void refuseWrites(zemko::db::Database& db, const QString& table, const QString& op) {
    // The trigger name depends only on op, so each operation can be refused once per database;
    // RAISE(ABORT) makes the statement fail with the given text.
    db.execute(qs(u"CREATE TRIGGER refuse_") + op + qs(u" BEFORE ") + op + qs(u" ON ") + table +
               qs(u" BEGIN SELECT RAISE(ABORT, 'refused by test'); END"));
}

// The delivered databases, open, and a small product master.
class ProductDatabases : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets its own databases, made under its own TempDir.
        const DatabasePaths paths = makeDatabases(dir);
        data = zemko::db::Database::open(paths.data);
        work = zemko::db::Database::open(paths.work);
    }
    void TearDown() override {
        data.close();
        work.close();
    }

    // Five named products and one without a name.
    void addSampleProducts() {
        // The names hold %, _, a quote and blanks so that searches can be checked for literal
        // matching; the last row has a Null name.
        const Product products[] = {
            {qs(u"ボルト M8"), qs(u"本"), price(u"12.34"), false, qs(u"ぼると"), qs(u"部品")},
            {qs(u"ナット 100%"), qs(u"個"), price(u"0"), true, qs(u"なっと"), qs(u"部品")},
            {qs(u"a_b テープ"), qs(u"巻"), zemko::Value::null(), false, qs(u"てーぷ"),
             qs(u"消耗品")},
            {qs(u"O'Brien's 箱"), qs(u"箱"), price(u"1234"), false, qs(u"はこ"), qs(u"梱包")},
            {qs(u"ABC ケーブル"), qs(u"本"), price(u"500"), false, qs(u"けーぶる"), qs(u"部品")},
            {zemko::Value::null(), qs(u"個"), price(u"1"), false, qs(u"ん"), qs(u"部品")},
        };
        for (const Product& p : products)
            addProduct(data, qs(u"商品マスタ"), p);
    }

    TempDir dir;
    zemko::db::Database data;
    zemko::db::Database work;
};

} // namespace zemko::test

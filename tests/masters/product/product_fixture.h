#pragma once

#include "platform/db/currency.h"
#include "platform/db/database.h"
#include "tests/support/delivered_databases.h"
#include "tests/support/print_qstring.h"
#include "tests/support/temp_dir.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>

namespace zemko::test {

using namespace Qt::Literals::StringLiterals;

inline QString qs(const char16_t* s) {
    return QString::fromUtf16(s);
}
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

inline void addProduct(zemko::db::Database& db, const QString& table, const Product& p,
                       bool ticked = false) {
    zemko::db::Assignments values{{u"品名"_s, p.品名},         {u"単位"_s, p.単位},
                                  {u"単価"_s, p.単価},         {u"非課税"_s, p.非課税},
                                  {u"ふりがな"_s, p.ふりがな}, {u"商品区分"_s, p.商品区分}};
    if (ticked)
        values.append({u"チェック"_s, true});
    db.insertRow(table, values);
}

// The values of one column of a table in rowid order, Null as "<null>".
inline QStringList column(zemko::db::Database& db, const QString& table, const QString& field) {
    QStringList list;
    auto q = db.query(u"SELECT "_s + field + u" FROM "_s + table + u" ORDER BY rowid"_s);
    while (q.next())
        list << (q.value(0).isNull() ? u"<null>"_s : q.value(0).toString());
    return list;
}

// Makes a table refuse writes: every insert, update or delete of it fails with this text.
inline void refuseWrites(zemko::db::Database& db, const QString& table, const QString& op) {
    db.execute(u"CREATE TRIGGER refuse_"_s + op + u" BEFORE "_s + op + u" ON "_s + table +
               u" BEGIN SELECT RAISE(ABORT, 'refused by test'); END"_s);
}

// The delivered databases, open, and a small product master.
class ProductDatabases : public ::testing::Test {
protected:
    void SetUp() override {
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
        const Product products[] = {
            {u"ボルト M8"_s, u"本"_s, price(u"12.34"), false, u"ぼると"_s, u"部品"_s},
            {u"ナット 100%"_s, u"個"_s, price(u"0"), true, u"なっと"_s, u"部品"_s},
            {u"a_b テープ"_s, u"巻"_s, zemko::Value::null(), false, u"てーぷ"_s, u"消耗品"_s},
            {u"O'Brien's 箱"_s, u"箱"_s, price(u"1234"), false, u"はこ"_s, u"梱包"_s},
            {u"ABC ケーブル"_s, u"本"_s, price(u"500"), false, u"けーぶる"_s, u"部品"_s},
            {zemko::Value::null(), u"個"_s, price(u"1"), false, u"ん"_s, u"部品"_s},
        };
        for (const Product& p : products)
            addProduct(data, u"商品マスタ"_s, p);
    }

    TempDir dir;
    zemko::db::Database data;
    zemko::db::Database work;
};

} // namespace zemko::test

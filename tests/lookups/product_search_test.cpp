#include "lookups/common/lookup_database.h"
#include "lookups/syohin/product_search.h"
#include "platform/db/error.h"
#include "tests/support/delivered_databases.h"
#include "tests/support/shared_data.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace zemko;
using namespace zemko::lookups;
using namespace Qt::Literals::StringLiterals;

namespace {

template <class L> bool listed(const zemko::Outcome<L>& l) {
    return l.ok() && l->listed();
}

// 商品マスタ and コードマスタ in our layout.
void makeProductTables(db::Database& db) {
    db.executeScript(
        u"CREATE TABLE 商品マスタ (品名 TEXT(50), 単位 TEXT(255), 単価 CURRENCY, "
        u"非課税 BOOLEAN NOT NULL DEFAULT 0, ふりがな TEXT(255), 商品区分 TEXT(255));"
        u"CREATE TABLE コードマスタ (kcode TEXT(10), code TEXT(2), sname TEXT(255));"_s);
}

void addProduct(db::Database& db, const QString& name, const Value& reading,
                const Value& category = Value::null(), const Value& price = Value::null(),
                bool exempt = false) {
    db.insertRow(u"商品マスタ"_s, {{u"品名"_s, name},
                                   {u"単位"_s, u"個"_s},
                                   {u"単価"_s, price},
                                   {u"非課税"_s, exempt},
                                   {u"ふりがな"_s, reading},
                                   {u"商品区分"_s, category}});
}

QStringList names(const Listing& l) {
    QStringList out;
    for (int r = 0; r < l.count(); ++r)
        out << l.rows[r][int(ProductColumn::品名)].toString();
    return out;
}

// The sample master: readings in the three kana forms, without a reading, and of two categories.
db::Database sampleMaster() {
    db::Database db = db::Database::openMemory();
    makeProductTables(db);
    addProduct(db, u"缶"_s, u"かん"_s, u"容器"_s, Currency::fromInteger(120));
    addProduct(db, u"紐"_s, u"ヒモ"_s, u"容器"_s);
    addProduct(db, u"カップ"_s, u"ｶｯﾌﾟ"_s, u"食器"_s);
    addProduct(db, u"コップ"_s, u"こっぷ"_s, u"食器"_s, Currency::fromUnits(15000), true);
    addProduct(db, u"名無し"_s, Value::null());
    addProduct(db, u"空欄"_s, u""_s);
    addProduct(db, u"井戸"_s, u"ゐど"_s);
    addProduct(db, u"空白"_s, u" くうはく"_s);
    addProduct(db, u"全角空白"_s, u"　ぜんかく"_s);
    const std::pair<QString, Value> codes[] = {
        {u"02"_s, u"食器"_s}, {u"01"_s, u"容器"_s}, {u"03"_s, Value::null()}, {u"04"_s, u""_s}};
    for (const auto& [code, name] : codes)
        db.insertRow(u"コードマスタ"_s,
                     {{u"kcode"_s, u"商品区分"_s}, {u"code"_s, code}, {u"sname"_s, name}});
    db.insertRow(u"コードマスタ"_s,
                 {{u"kcode"_s, u"単位"_s}, {u"code"_s, u"01"_s}, {u"sname"_s, u"個"_s}});
    return db;
}

} // namespace

TEST(ProductSearch, ListsAllByNameOrByKanaInitialAndCategory) {
    ProductSearch search(sampleMaster());
    EXPECT_EQ(search.ReadComb(), (QStringList{u"容器"_s, u"食器"_s}));

    const zemko::Outcome<Listing> all = search.ReadData商品参照(QString());
    ASSERT_TRUE(listed(all));
    EXPECT_EQ(all->count(), 9);
    EXPECT_EQ(all->rows.size(), 10);
    // Every product starts unticked; the blank row after them has no tick at all.
    for (const QList<Value>& row : all->rows.first(all->count()))
        EXPECT_EQ(row[int(ProductColumn::チェック)], Value(false));
    EXPECT_TRUE(all->rows.last()[int(ProductColumn::チェック)].isNothing());
    QStringList sorted = names(*all);
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(names(*all), sorted);

    EXPECT_EQ(names(*search.ReadData商品参照(u"容器"_s)), (QStringList{u"紐"_s, u"缶"_s}));

    struct Case {
        QString caption, category;
        QStringList expected;
    };
    const Case cases[] = {
        // か, カ and ｶ, by reading.
        {u"か"_s, QString(), {u"缶"_s, u"カップ"_s}},
        {u"ひ"_s, QString(), {u"紐"_s}},
        {u"こ"_s, QString(), {u"コップ"_s}},
        {u"か"_s, u"食器"_s, {u"カップ"_s}},
        // ゐ is outside the table: readings beginning with ゐ or a half-width space.
        {u"ゐ"_s, QString(), {u"空白"_s, u"井戸"_s}},
        // The full-width space button: a full-width or a half-width space.
        {u"　"_s, QString(), {u"空白"_s, u"全角空白"_s}},
        // The empty button: products without a reading.
        {QString(), QString(), {u"名無し"_s, u"空欄"_s}},
        {u"ぬ"_s, QString(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption.toStdString() + "/" + c.category.toStdString());
        const zemko::Outcome<Listing> l = search.ReadSansyo(c.caption, c.category);
        ASSERT_TRUE(listed(l));
        QStringList got = names(*l);
        QStringList expected = c.expected;
        if (c.caption.isEmpty()) { // ties on an empty reading come in any order
            got.sort();
            expected.sort();
        }
        EXPECT_EQ(got, expected);
        EXPECT_EQ(l->rows.last(), (QList<Value>{{}, {}, {}, {}, {}, {}, {}}));
    }
}

TEST(ProductSearch, CutsAtTwoThousand) {
    db::Database db = db::Database::openMemory();
    makeProductTables(db);
    {
        db::Transaction tx(db);
        for (int i = 0; i < 2500; ++i)
            addProduct(db, QString::asprintf("P%04d", i), u"かな"_s);
        tx.commit();
    }
    ProductSearch search(db);
    for (const zemko::Outcome<Listing>& l :
         {search.ReadData商品参照(QString()), search.ReadSansyo(u"か"_s, QString())}) {
        EXPECT_TRUE(listed(l));
        EXPECT_TRUE(l->cut) << "the listing says that it was cut";
        EXPECT_EQ(l->count(), 2000);
        EXPECT_EQ(l->rows.size(), 2001);
    }
    EXPECT_EQ(names(*search.ReadData商品参照(QString())).last(), u"P1999"_s);
    db.execute(u"DELETE FROM 商品マスタ WHERE 品名 >= 'P2000'"_s);
    EXPECT_EQ(search.ReadData商品参照(QString())->count(), 2000);
    EXPECT_FALSE(search.ReadData商品参照(QString())->cut) << "exactly the limit is no cut";
    EXPECT_FALSE(search.ReadSansyo(u"か"_s, QString())->cut);
    db.execute(u"DELETE FROM 商品マスタ WHERE 品名 = 'P1999'"_s);
    EXPECT_EQ(search.ReadData商品参照(QString())->count(), 1999);
}

TEST(ProductSearch, MasterOfAnotherLayout) {
    // A linked master without 商品区分 and without コードマスタ: the full list is refused, a kana
    // search lists the products with that column empty, and there are no categories.
    db::Database db = db::Database::openMemory();
    db.executeScript(
        u"CREATE TABLE 商品マスタ (品名 TEXT, 単位 TEXT, 単価 CURRENCY, 非課税 BOOLEAN, "
        u"ふりがな TEXT)"_s);
    db.insertRow(u"商品マスタ"_s, {{u"品名"_s, u"缶"_s}, {u"ふりがな"_s, u"かん"_s}});
    ProductSearch search(db);
    EXPECT_TRUE(search.ReadComb().isEmpty());
    const zemko::Outcome<Listing> all = search.ReadData商品参照(QString());
    ASSERT_FALSE(all.ok());
    EXPECT_FALSE(all.failure()->detail.isEmpty());
    EXPECT_EQ(all->rows, ProductSearch::initialRows());
    const zemko::Outcome<Listing> kana = search.ReadSansyo(u"か"_s, QString());
    ASSERT_EQ(kana->count(), 1);
    EXPECT_TRUE(kana->rows[0][int(ProductColumn::商品区分)].isEmpty());
}

TEST(ProductSearch, ChoiceOfARow) {
    const ProductChoice priced = ProductSearch::choiceFrom(
        {true, u"缶"_s, u"個"_s, Currency::fromInteger(120), u"容器"_s, true, u"かん"_s});
    EXPECT_EQ(priced.品名, Value(u"缶"_s));
    EXPECT_EQ(priced.単価, Currency::fromInteger(120));
    EXPECT_TRUE(priced.非課税);
    EXPECT_EQ(priced.ふりがな, Value(u"かん"_s));
    const ProductChoice bare =
        ProductSearch::choiceFrom({false, u"瓶"_s, {}, Value::null(), {}, Value::null(), {}});
    EXPECT_EQ(bare.単価, Currency());
    EXPECT_FALSE(bare.非課税);
    EXPECT_TRUE(ProductSearch::choiceFrom({}).品名.isEmpty());
}

// A linked product master as one of our SQLite files: opened read-only (nothing can be written
// through it), without the program holding it, and closed again.
TEST(LinkedMaster, SqliteFileIsReadOnlyAndNeverCreated) {
    test::TempDir dir;
    const QString path = dir.file(u"linked.db"_s);
    {
        db::Database db = db::Database::create(path); // write-ahead logged, like ours
        makeProductTables(db);
        addProduct(db, u"リンク品"_s, u"りんく"_s, u"容器"_s, Currency::fromInteger(5));
        db.insertRow(u"コードマスタ"_s,
                     {{u"kcode"_s, u"商品区分"_s}, {u"code"_s, u"01"_s}, {u"sname"_s, u"容器"_s}});
        db.close();
    }
    db::Database linked = openForReading(path);
    ProductSearch search(linked);
    EXPECT_EQ(search.ReadComb(), QStringList{u"容器"_s});
    EXPECT_EQ(names(*search.ReadSansyo(u"り"_s, u"容器"_s)), QStringList{u"リンク品"_s});
    EXPECT_THROW(linked.execute(u"DELETE FROM 商品マスタ"_s), db::Error);
    linked.close();

    const QString missing = dir.file(u"missing.db"_s);
    EXPECT_THROW((void)openForReading(missing), db::Error);
    EXPECT_FALSE(QFileInfo::exists(missing));
    QFile notDb(dir.file(u"text.db"_s));
    ASSERT_TRUE(notDb.open(QIODevice::WriteOnly));
    notDb.write("just text, no database");
    notDb.close();
    EXPECT_THROW((void)openForReading(notDb.fileName()), db::Error);
}

// An Access file goes through the Access reader. No tool here writes Access files, so the
// product search on an Access master is checked on the reader's result for a table of our
// layout above (an in-memory database, as the reader hands out), and the opening on a real
// Access file: it opens through the reader and the product search there is refused, because
// that file holds no 商品マスタ.
TEST(LinkedMaster, AccessFileOpensThroughTheAccessReader) {
    ZEMKO_REQUIRE_SHARED(mdb, "jet/nwind.mdb");
    db::Database access = openForReading(mdb);
    EXPECT_TRUE(access.hasTable(u"Products"_s));
    ProductSearch search(access);
    EXPECT_EQ(search.ReadData商品参照(QString()).ok(), false);
    EXPECT_TRUE(search.ReadComb().isEmpty());
    access.close();
}

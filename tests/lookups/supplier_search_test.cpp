/*
 * Tests SupplierSearch directly on a database seeded with six suppliers. Their readings are stored
 * in hiragana, full-width katakana or half-width katakana, or not at all. Filters are checked one
 * case at a time against expected name lists. The tests cover kana-button lookups, the cut at 1000
 * rows, and a refusal when a filtered column is missing.
 */
#include "lookups/siiresaki/supplier_search.h"
#include "tests/support/delivered_databases.h"

#include <gtest/gtest.h>

using namespace zemko;
using namespace zemko::lookups;
using namespace Qt::Literals::StringLiterals;

namespace {

// True only when the outcome succeeded and its listing reports itself listed.
template <class L> bool listed(const zemko::Outcome<L>& l) {
    return l.ok() && l->listed();
}

// Walks count() rather than rows.size(), so the trailing blank row is left out. For example, a cut
// listing has count 1000 but 1001 rows.
QStringList names(const Listing& l) {
    QStringList out;
    for (int r = 0; r < l.count(); ++r)
        out << l.rows[r][int(SupplierColumn::名称)].toString();
    return out;
}

class SupplierSearchTest : public ::testing::Test {
protected:
    // Null phone and reading values are stored as real nulls, so the search must cope with them.
    void SetUp() override {
        paths = test::makeDatabases(dir);
        db = db::Database::open(paths.data);
        const QList<QList<Value>> suppliers = {
            {u"赤坂商店"_s, u"東京都港区赤坂"_s, u"あかさか"_s, u"03-1111-2222"_s},
            {u"カネダ工業"_s, u"大阪府大阪市"_s, u"カネダ"_s, u"06-3333-4444"_s},
            {u"ｶﾜﾉ物産"_s, u"東京都新宿区"_s, u"ｶﾜﾉ"_s, Value::null()},
            {u"北山 100%"_s, u"北海道札幌市"_s, u"きたやま"_s, u"011-100-0000"_s},
            {u"読みなし"_s, u"東京都港区"_s, Value::null(), Value::null()},
            {u"井上"_s, u"京都府"_s, u"いのうえ"_s, u"075-000-1111"_s},
        };
        for (const QList<Value>& s : suppliers)
            db.insertRow(u"仕入先マスタ"_s, {{u"仕入先名"_s, s[0]},
                                             {u"仕入先情報"_s, s[1]},
                                             {u"ふりがな"_s, s[2]},
                                             {u"電話番号"_s, s[3]}});
    }
    test::TempDir dir;
    test::DatabasePaths paths;
    db::Database db;
};

} // namespace

TEST_F(SupplierSearchTest, FragmentsNarrowTogether) {
    // The search reads through a read-only connection while db stays open for writing.
    SupplierSearch search(db::Database::openReadOnly(paths.data));
    struct Case {
        SupplierFilter filter;
        QStringList expected;
    };
    // The filter fields in order are reading, phone, name and information. Fragments in more than
    // one field must all match, so 03 with カネダ lists nobody. An empty filter lists all six, with
    // the supplier that has no reading first.
    const Case cases[] = {
        {{},
         {u"読みなし"_s, u"赤坂商店"_s, u"井上"_s, u"北山 100%"_s, u"カネダ工業"_s, u"ｶﾜﾉ物産"_s}},
        {{QString(), u"03"_s, u"赤坂"_s, QString()}, {u"赤坂商店"_s}},
        {{QString(), u"03"_s, u"カネダ"_s, QString()}, {}},
        {{QString(), QString(), QString(), u"東京都"_s},
         {u"読みなし"_s, u"赤坂商店"_s, u"ｶﾜﾉ物産"_s}},
        {{u"かさ"_s, QString(), QString(), QString()}, {u"赤坂商店"_s}},
        // A reading typed with the input method on finds it in any of the three forms.
        {{u"かね"_s, QString(), QString(), QString()}, {u"カネダ工業"_s}},
        {{u"かわの"_s, QString(), QString(), QString()}, {u"ｶﾜﾉ物産"_s}},
        {{u"か"_s, QString(), QString(), QString()},
         {u"赤坂商店"_s, u"カネダ工業"_s, u"ｶﾜﾉ物産"_s}},
        // So does a reading typed in katakana, full- or half-width, of one stored in hiragana.
        {{u"イノウエ"_s, QString(), QString(), QString()}, {u"井上"_s}},
        {{u"ｲﾉｳｴ"_s, QString(), QString(), QString()}, {u"井上"_s}},
        {{u"ｶｻ"_s, QString(), QString(), QString()}, {u"赤坂商店"_s}},
        {{u"ｶﾈﾀﾞ"_s, QString(), QString(), QString()}, {u"カネダ工業"_s}},
        // Wildcards stand for themselves.
        {{QString(), QString(), u"100%"_s, QString()}, {u"北山 100%"_s}},
        {{QString(), QString(), u"%"_s, QString()}, {u"北山 100%"_s}},
        {{QString(), QString(), u"_"_s, QString()}, {}},
        // 仕入先情報 has no size: a text of any length is searched, not refused.
        {{QString(), QString(), QString(), QString(60000, u'%')}, {}},
        {{QString(), QString(), QString(), u"港区赤坂"_s}, {u"赤坂商店"_s}},
    };
    for (const Case& c : cases) {
        const zemko::Outcome<Listing> l = search.Exec仕入先検索(c.filter);
        ASSERT_TRUE(listed(l));
        EXPECT_EQ(names(*l), c.expected);
        // Every listing, even an empty one, ends with a blank row of two empty values.
        EXPECT_EQ(l->rows.last(), (QList<Value>{{}, {}}));
    }
    // Row 1 is 赤坂商店 in the unfiltered order, and column 1 holds its full information text.
    EXPECT_EQ(search.Exec仕入先検索({})->rows[1][1], Value(u"東京都港区赤坂"_s));
}

TEST_F(SupplierSearchTest, KanaButtons) {
    SupplierSearch search(db::Database::openReadOnly(paths.data));
    // 赤坂商店 reads あかさか, so か lists only the readings that begin with that sound, in either katakana
    // form.
    EXPECT_EQ(names(*search.ReadSansyo(u"か"_s)), (QStringList{u"カネダ工業"_s, u"ｶﾜﾉ物産"_s}));
    EXPECT_EQ(names(*search.ReadSansyo(u"あ"_s)), QStringList{u"赤坂商店"_s});
    EXPECT_EQ(names(*search.ReadSansyo(u"い"_s)), QStringList{u"井上"_s});
    // Outside the table (ゐ, the full-width space): every supplier with a reading.
    for (const QString& caption : {u"ゐ"_s, u"　"_s}) {
        const QStringList all = names(*search.ReadSansyo(caption));
        EXPECT_EQ(all.size(), 5);
        EXPECT_FALSE(all.contains(u"読みなし"_s));
    }
}

// 1200 added suppliers make 1206. Both the filter search and the ん button stop at 1000 and flag
// the cut, while あ, with one match, does not.
TEST_F(SupplierSearchTest, CutsAtOneThousandAndReportsARefusal) {
    {
        db::Transaction tx(db);
        for (int i = 0; i < 1200; ++i)
            db.insertRow(u"仕入先マスタ"_s, {{u"仕入先名"_s, QString::asprintf("S%04d", i)},
                                             {u"ふりがな"_s, QString::asprintf("ん%04d", i)}});
        tx.commit();
    }
    SupplierSearch search(db::Database::openReadOnly(paths.data));
    const zemko::Outcome<Listing> l = search.Exec仕入先検索({});
    EXPECT_EQ(l->count(), 1000);
    EXPECT_EQ(l->rows.size(), 1001);
    EXPECT_TRUE(listed(l));
    EXPECT_TRUE(l->cut) << "the listing says that it was cut";
    EXPECT_EQ(search.ReadSansyo(u"ん"_s)->count(), 1000);
    EXPECT_TRUE(search.ReadSansyo(u"ん"_s)->cut);
    EXPECT_FALSE(search.ReadSansyo(u"あ"_s)->cut);
    // Exactly as many as the limit is no cut.
    db.execute(u"DELETE FROM 仕入先マスタ WHERE 仕入先名 >= 'S0994'"_s);
    EXPECT_EQ(search.ReadSansyo(u"ん"_s)->count(), 994);
    // Only the ん rows survive this delete. The six inserted next bring the total to exactly 1000.
    db.execute(u"DELETE FROM 仕入先マスタ WHERE ふりがな IS NULL OR ふりがな NOT LIKE 'ん%'"_s);
    db.execute(
        u"INSERT INTO 仕入先マスタ (仕入先名, ふりがな) VALUES ('S1', 'ん1'), ('S2', 'ん2'), "
        u"('S3', 'ん3'), ('S4', 'ん4'), ('S5', 'ん5'), ('S6', 'ん6')"_s);
    const zemko::Outcome<Listing> exact = search.Exec仕入先検索({});
    EXPECT_EQ(exact->count(), 1000);
    EXPECT_FALSE(exact->cut);

    // With 電話番号 dropped, a phone fragment is refused. The failed outcome still carries its single
    // blank row.
    db.execute(u"ALTER TABLE 仕入先マスタ DROP COLUMN 電話番号"_s);
    SupplierSearch without(db::Database::openReadOnly(paths.data));
    const zemko::Outcome<Listing> refused =
        without.Exec仕入先検索({QString(), u"03"_s, QString(), QString()});
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused->rows.size(), 1);
    EXPECT_TRUE(listed(without.Exec仕入先検索({}))) << "without a phone fragment it still runs";
}

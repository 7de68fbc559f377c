/*
 * Tests the product list screen's logic: searching 商品マスタ into the work table w商品マスタ with a count
 * text, storing the edited list back by name, refusing a list with unnamed rows, deleting ticked
 * names, loading the code lists, and two column rules. Searches read from data and write to work,
 * so tests check listedNames() on the work side and column() on the data side. Stores and deletes
 * take both connections and, when a statement fails, leave the master as it was. The last test
 * checks the rules functions without databases.
 */
#include "product_fixture.h"

#include "masters/product/logic/product_list.h"
#include "masters/product/logic/product_list_rules.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using namespace zemko::masters::product;
using namespace zemko::test;

namespace {

class ProductList : public ProductDatabases {
protected:
    // The search result lives in the work copy, so the listed names are read from there.
    QStringList listedNames() { return column(work, u"w商品マスタ"_s, u"品名"_s); }
};

TEST_F(ProductList, SearchesMatchEachFieldLiterallyInEitherOrder) {
    addSampleProducts();
    struct Case {
        ProductSearch search;
        QStringList names;
        // The expected countText, listed named rows over all named rows.
        QString count;
    };
    // An empty 表示順 sorts like ふりがな, putting the nameless row (reading ん) last. 品名順 puts the Null
    // name first and then compares in binary order, so O'Brien's comes before a_b. For example, ト
    // matches ナット and ボルト, two of the five named rows, giving 2/5.
    const Case cases[] = {
        // Every product, by reading or by name; the row without a name is listed, not counted.
        {{{}, {}, {}, {}},
         {u"ABC ケーブル"_s, u"a_b テープ"_s, u"ナット 100%"_s, u"O'Brien's 箱"_s, u"ボルト M8"_s,
          u"<null>"_s},
         u"5/5"_s},
        {{{}, {}, {}, u"ふりがな"_s},
         {u"ABC ケーブル"_s, u"a_b テープ"_s, u"ナット 100%"_s, u"O'Brien's 箱"_s, u"ボルト M8"_s,
          u"<null>"_s},
         u"5/5"_s},
        {{{}, {}, {}, u"品名順"_s},
         {u"<null>"_s, u"ABC ケーブル"_s, u"O'Brien's 箱"_s, u"a_b テープ"_s, u"ナット 100%"_s,
          u"ボルト M8"_s},
         u"5/5"_s},
        // Contains, on each field; ASCII letters without regard to case.
        {{u"ト"_s, {}, {}, u"品名順"_s}, {u"ナット 100%"_s, u"ボルト M8"_s}, u"2/5"_s},
        {{u"abc"_s, {}, {}, {}}, {u"ABC ケーブル"_s}, u"1/5"_s},
        {{{}, u"ると"_s, {}, {}}, {u"ボルト M8"_s}, u"1/5"_s},
        {{{}, {}, u"部品"_s, u"品名順"_s},
         {u"<null>"_s, u"ABC ケーブル"_s, u"ナット 100%"_s, u"ボルト M8"_s},
         u"3/5"_s},
        {{u"ト"_s, u"と"_s, u"部品"_s, u"品名順"_s}, {u"ナット 100%"_s, u"ボルト M8"_s}, u"2/5"_s},
        // Typed characters stand for themselves.
        {{u"%"_s, {}, {}, {}}, {u"ナット 100%"_s}, u"1/5"_s},
        {{u"_"_s, {}, {}, {}}, {u"a_b テープ"_s}, u"1/5"_s},
        {{u"'s"_s, {}, {}, {}}, {u"O'Brien's 箱"_s}, u"1/5"_s},
        {{u"["_s, {}, {}, {}}, {}, u"0/5"_s},
        {{u"*"_s, {}, {}, {}}, {}, u"0/5"_s},
        {{u"?"_s, {}, {}, {}}, {}, u"0/5"_s},
        {{u" M8 "_s, {}, {}, {}}, {}, u"0/5"_s}, // not trimmed
    };
    // Each search replaces the work table's rows; the listed names must equal the expected list
    // exactly.
    for (const Case& c : cases) {
        // Labels any failure with the four search fields of the case.
        SCOPED_TRACE(c.search.品名.toStdString() + " / " + c.search.かな.toStdString() + " / " +
                     c.search.商品区分.toStdString() + " / " + c.search.表示順.toStdString());
        const zemko::Outcome<ProductCount> r = Read商品マスタ(data, work, c.search);
        EXPECT_TRUE(r.ok());
        EXPECT_EQ(listedNames(), c.names);
        EXPECT_EQ(r->countText, c.count);
    }
    // The copy keeps every field as stored and starts unticked.
    (void)Read商品マスタ(data, work, {u"ナット"_s, {}, {}, {}});
    // Only ナット matches, so the first row read is its copy.
    auto q =
        work.query(u"SELECT チェック, 単位, 単価, 非課税, ふりがな, 商品区分 FROM w商品マスタ"_s);
    ASSERT_TRUE(q.next());
    EXPECT_FALSE(q.value(0).toBool());
    EXPECT_EQ(q.value(1).toString(), u"個"_s);
    // The price is compared as a Value, so its stored type is kept, not only its text.
    EXPECT_EQ(q.value(2), zemko::Value(price(u"0")));
    EXPECT_TRUE(q.value(3).toBool());
}

TEST_F(ProductList, CountTextIsEmptyOnlyWhenBothCountsAreZero) {
    // Only 0 over 0 gives the empty text; 0 over 40 still prints.
    EXPECT_EQ(CountText(0, 0), u""_s);
    EXPECT_EQ(CountText(0, 40), u"0/40"_s);
    EXPECT_EQ(CountText(12, 40), u"12/40"_s);
    // An empty master gives 0 over 0, hence the empty count.
    const zemko::Outcome<ProductCount> r = Read商品マスタ(data, work, {});
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r->countText, u""_s);
}

TEST_F(ProductList, AFailedSearchEmptiesTheList) {
    addSampleProducts();
    (void)Read商品マスタ(data, work, {});
    ASSERT_EQ(listedNames().size(), 6);
    // Renaming the master makes the next search's query fail.
    data.execute(u"ALTER TABLE 商品マスタ RENAME TO 商品マスタ退避"_s);
    const zemko::Outcome<ProductCount> r = Read商品マスタ(data, work, {});
    EXPECT_FALSE(r.ok());
    ASSERT_TRUE(r.failure());
    EXPECT_EQ(r.failure()->what, u"検索できませんでした。"_s);
    EXPECT_FALSE(r.failure()->detail.isEmpty());
    // A failed outcome still carries a value, whose countText is empty.
    EXPECT_EQ(r->countText, u""_s);
    // The earlier listing of six rows is cleared rather than left in place.
    EXPECT_TRUE(listedNames().isEmpty());
    // The main database is no longer attached to the work connection.
    EXPECT_TRUE(Read商品マスタ(data, work, {}).failure());
}

TEST_F(ProductList, BulkStoreWritesByNameIntoTheFirstRow) {
    addProduct(data, u"商品マスタ"_s, {u"重複"_s, u"個"_s, price(u"1"), false, u"a"_s, u"x"_s});
    addProduct(data, u"商品マスタ"_s, {u"重複"_s, u"箱"_s, price(u"2"), false, u"b"_s, u"y"_s});
    addProduct(data, u"商品マスタ"_s, {u"Bolt"_s, u"本"_s, price(u"3"), false, u"c"_s, u"z"_s});
    const QString w = u"w商品マスタ"_s;
    // The ticked row checks that the tick is ignored by the store.
    addProduct(work, w, {u"重複"_s, u"本"_s, price(u"123456.78"), true, u"ちょうふく"_s, u"部品"_s},
               true);
    addProduct(work, w, {u"BOLT"_s, u"本"_s, price(u"4"), false, u"ぼると"_s, u"部品"_s});
    addProduct(work, w,
               {u"新品"_s, zemko::Value::null(), zemko::Value::null(), false, zemko::Value::null(),
                zemko::Value::null()});

    // An empty list of refused rows means the store went ahead.
    const zemko::Outcome<QList<int>> r = Entry商品情報(data, work);
    EXPECT_TRUE(r.ok());
    EXPECT_FALSE(r.failure());
    EXPECT_TRUE(r->isEmpty());
    const QString m = u"商品マスタ"_s;
    // The first "重複" changes, the second stays; "BOLT" finds "Bolt"; "新品" is added.
    EXPECT_EQ(column(data, m, u"品名"_s),
              QStringList({u"重複"_s, u"重複"_s, u"BOLT"_s, u"新品"_s}));
    // 新品 is added with the Null unit and price it was listed with.
    EXPECT_EQ(column(data, m, u"単位"_s), QStringList({u"本"_s, u"箱"_s, u"本"_s, u"<null>"_s}));
    EXPECT_EQ(column(data, m, u"単価"_s),
              QStringList({u"123456.78"_s, u"2"_s, u"4"_s, u"<null>"_s}));
    // The listed exemption overwrites the first 重複 row, False becoming True.
    EXPECT_EQ(column(data, m, u"非課税"_s),
              QStringList({u"True"_s, u"False"_s, u"False"_s, u"False"_s}));
    EXPECT_EQ(column(data, m, u"ふりがな"_s).first(), u"ちょうふく"_s);
    // The ticks are not stored and stay in the list.
    EXPECT_EQ(column(work, w, u"チェック"_s).first(), u"True"_s);
}

TEST_F(ProductList, ABulkStoreThatFailsWritesNothing) {
    addProduct(data, u"商品マスタ"_s, {u"既存"_s, u"個"_s, price(u"1"), false, u"a"_s, u"x"_s});
    addProduct(work, u"w商品マスタ"_s, {u"既存"_s, u"箱"_s, price(u"9"), false, u"b"_s, u"y"_s});
    addProduct(work, u"w商品マスタ"_s, {u"新規"_s, u"箱"_s, price(u"9"), false, u"b"_s, u"y"_s});
    // Inserting 新規 is refused.
    refuseWrites(data, u"商品マスタ"_s, u"INSERT"_s);

    const zemko::Outcome<QList<int>> r = Entry商品情報(data, work);
    EXPECT_FALSE(r.ok());
    ASSERT_TRUE(r.failure());
    EXPECT_EQ(r.failure()->what, u"商品情報を登録できませんでした。"_s);
    // detail carries the database's error text, including the trigger's message.
    EXPECT_TRUE(r.failure()->detail.contains(u"refused by test"_s));
    // 既存 keeps unit 個, so no part of the store is kept.
    EXPECT_EQ(column(data, u"商品マスタ"_s, u"単位"_s), QStringList({u"個"_s}));
}

// A listed row that holds a value but no name cannot be stored: 登録 stores none of the list and
// names the rows. Blank rows, and a nameless row as the master holds it, lose nothing and are
// passed over.
TEST_F(ProductList, RowsWithValuesButNoNameKeepTheWholeListBack) {
    using zemko::Value;
    const Value none = Value::null();
    const Product named{u"ボルト"_s, u"本"_s, price(u"12"), false, u"ぼると"_s, u"部品"_s};
    const Product stored{u"既存"_s, u"個"_s, price(u"1"), false, u"きそん"_s, {}};
    // A product without a name, as an old version's data can hold one.
    const Product storedNameless{none, u"個"_s, price(u"1"), false, u"ん"_s, u"部品"_s};
    // Every field Null and the exemption false: a row with nothing in it.
    const Product blank{none, none, none, false, none, none};
    struct ListRow {
        Product product;
        bool ticked = false;
    };
    struct Case {
        const char* what;
        QList<ListRow> rows;
        QList<int> refused;
    };
    // Refused rows are 1-based positions in the work table. In the several-rows case, row 1 (unit
    // only), row 4 (price only) and row 5 (a blank name with a reading) are refused, row 2 is
    // named and row 3 is blank. Blank and whitespace-only texts count as empty, a price of 0 and a
    // ticked exemption count as values, and the nameless row is passed over only while it matches
    // the stored one, so changing its price to 2 refuses it.
    const Case cases[] = {
        {"a blank row among named ones",
         {{named}, {blank}, {{u""_s, u""_s, none, false, u""_s, u""_s}}},
         {}},
        {"a blank row ticked for deletion", {{named}, {blank, true}}, {}},
        {"blanks alone, the name's included",
         {{{u"　 "_s, u" "_s, none, false, u"　"_s, u"\t"_s}}, {named}},
         {}},
        {"the price 777 alone", {{named}, {{none, none, price(u"777"), false, none, none}}}, {2}},
        {"the price 0 alone", {{{none, none, price(u"0"), false, none, none}}}, {1}},
        {"the reading alone", {{{none, none, none, false, u"ななし"_s, none}}}, {1}},
        {"the exemption ticked alone", {{named}, {{none, none, none, true, none, none}}}, {2}},
        {"a unit under an empty name", {{{u""_s, u"個"_s, none, false, none, none}}}, {1}},
        {"a category under a name of blanks",
         {{named}, {{u"　　"_s, none, none, false, none, u"部品"_s}}},
         {2}},
        {"several rows, each named",
         {{{none, u"本"_s, none, false, none, none}},
          {named},
          {blank},
          {{none, none, price(u"5"), false, none, none}},
          {{u" "_s, none, none, false, u"から"_s, none}}},
         {1, 4, 5}},
        {"the stored nameless product as it is", {{named}, {storedNameless}}, {}},
        {"the stored nameless product with another price",
         {{named}, {{none, u"個"_s, price(u"2"), false, u"ん"_s, u"部品"_s}}},
         {2}},
    };
    const QString m = u"商品マスタ"_s;
    const QString w = u"w商品マスタ"_s;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the same two master rows and only its own list.
        data.execute(u"DELETE FROM 商品マスタ"_s);
        work.execute(u"DELETE FROM w商品マスタ"_s);
        addProduct(data, m, stored);
        addProduct(data, m, storedNameless);
        for (const ListRow& row : c.rows)
            addProduct(work, w, row.product, row.ticked);
        // Kept so a refused store can be shown to have changed nothing.
        const QStringList names = column(data, m, u"品名"_s);
        const QStringList prices = column(data, m, u"単価"_s);

        // The check on its own and the store must name the same rows.
        const zemko::Outcome<QList<int>> checked = UnnamedRows(data, work);
        ASSERT_TRUE(checked.ok());
        EXPECT_EQ(*checked, c.refused);
        const zemko::Outcome<QList<int>> r = Entry商品情報(data, work);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(*r, c.refused);
        if (!c.refused.isEmpty()) {
            // Nothing stored; the list keeps every row as typed.
            EXPECT_EQ(column(data, m, u"品名"_s), names);
            EXPECT_EQ(column(data, m, u"単価"_s), prices);
            EXPECT_EQ(column(work, w, u"品名"_s).size(), c.rows.size());
            continue;
        }
        // Stored: the named rows, and no row without a name beyond the one stored before.
        const bool listsNamed = std::any_of(c.rows.cbegin(), c.rows.cend(), [](const ListRow& r) {
            return r.product.品名 == Value(u"ボルト"_s);
        });
        EXPECT_EQ(column(data, m, u"品名"_s),
                  listsNamed ? QStringList({u"既存"_s, u"<null>"_s, u"ボルト"_s})
                             : QStringList({u"既存"_s, u"<null>"_s}));
        EXPECT_EQ(column(data, m, u"単価"_s), listsNamed ? QStringList({u"1"_s, u"1"_s, u"12"_s})
                                                         : QStringList({u"1"_s, u"1"_s}));
    }
}

TEST_F(ProductList, TheNoticeNamesTheRowsAndWhatTheyNeed) {
    const ScreenMessage one = UnnamedRowsMessage({3});
    EXPECT_EQ(one.group, u"その他"_s);
    EXPECT_EQ(one.kind, u"メッセージ"_s);
    // The text is three lines: the reason, the rows, and what to do with them.
    EXPECT_EQ(one.text, u"品名のない行があるため登録できません。\n3行目\n"
                        u"品名を記入するか、その行の入力をすべて消してください。"_s);
    // Several rows are joined with 、 on the middle line.
    EXPECT_TRUE(UnnamedRowsMessage({2, 5, 7}).text.contains(u"\n2行目、5行目、7行目\n"_s));
    // A long list names its first ten rows and counts the rest.
    QList<int> many;
    // Thirteen rows, 2 through 26: the first ten are named and the other three counted as ほか3行.
    for (int row = 1; row <= 13; ++row)
        many << row * 2;
    EXPECT_TRUE(UnnamedRowsMessage(many).text.contains(
        u"\n2行目、4行目、6行目、8行目、10行目、12行目、14行目、16行目、18行目、20行目 ほか3行\n"_s));
}

TEST_F(ProductList, DeleteRemovesEveryMasterRowOfATickedName) {
    for (const char16_t* name : {u"甲", u"乙", u"甲", u"丙"})
        addProduct(data, u"商品マスタ"_s, {qs(name), u"個"_s, price(u"1"), false, {}, {}});
    const QString w = u"w商品マスタ"_s;
    addProduct(work, w, {u"甲"_s, {}, {}, false, {}, {}}, true);
    addProduct(work, w, {u"乙"_s, {}, {}, false, {}, {}}, false);
    addProduct(work, w, {u"無い名前"_s, {}, {}, false, {}, {}}, true);

    // The count is of master rows removed: both 甲 rows make 2, and the ticked 無い名前 adds nothing.
    zemko::Outcome<int> r = Delete商品(data, work);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.value(), 2);
    EXPECT_EQ(column(data, u"商品マスタ"_s, u"品名"_s), QStringList({u"乙"_s, u"丙"_s}));
    // Every ticked row leaves the list, 無い名前 included, even though it matched nothing in the
    // master.
    EXPECT_EQ(column(work, w, u"品名"_s), QStringList({u"乙"_s}));

    // Nothing ticked: nothing changes.
    r = Delete商品(data, work);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.value(), 0);
    EXPECT_EQ(column(data, u"商品マスタ"_s, u"品名"_s), QStringList({u"乙"_s, u"丙"_s}));
}

TEST_F(ProductList, ADeleteThatFailsChangesNeitherDatabase) {
    addProduct(data, u"商品マスタ"_s, {u"甲"_s, {}, {}, false, {}, {}});
    addProduct(data, u"商品マスタ"_s, {u"乙"_s, {}, {}, false, {}, {}});
    addProduct(work, u"w商品マスタ"_s, {u"甲"_s, {}, {}, false, {}, {}}, true);
    addProduct(work, u"w商品マスタ"_s, {u"乙"_s, {}, {}, false, {}, {}}, true);
    // Only the deletion of 乙 aborts, so the deletion of 甲 must be undone as well.
    data.execute(u"CREATE TRIGGER refuse_乙 BEFORE DELETE ON 商品マスタ WHEN old.品名 = '乙' "
                 u"BEGIN SELECT RAISE(ABORT, 'refused by test'); END"_s);

    const zemko::Outcome<int> r = Delete商品(data, work);
    EXPECT_FALSE(r.ok());
    ASSERT_TRUE(r.failure());
    EXPECT_EQ(r.failure()->what, u"商品情報を削除できませんでした。"_s);
    EXPECT_EQ(column(data, u"商品マスタ"_s, u"品名"_s), QStringList({u"甲"_s, u"乙"_s}));
    EXPECT_EQ(column(work, u"w商品マスタ"_s, u"品名"_s), QStringList({u"甲"_s, u"乙"_s}));
}

TEST_F(ProductList, CodeListsTakeTheNamedSlotsInSlotOrder) {
    // Overwrites the sname of the コードマスタ row chosen by kcode and code.
    auto setSlot = [this](const char16_t* kind, const char16_t* code, zemko::Value name) {
        data.updateRows(u"コードマスタ"_s, {{u"sname"_s, name}}, u"kcode = ? AND code = ?"_s,
                        {qs(kind), qs(code)});
    };
    setSlot(u"単位", u"03", u"箱"_s);
    setSlot(u"単位", u"01", u"個"_s);
    setSlot(u"商品区分", u"02", u"部品"_s);
    setSlot(u"商品区分", u"05", u""_s); // an empty text is a name
    setSlot(u"備考", u"01", u"至急"_s);
    // A leftover row in the reference table, which the read must replace.
    work.execute(u"INSERT INTO w単位参照 (sname) VALUES ('古い')"_s);

    const zemko::Outcome<QStringList> units = Read単位(data, work);
    EXPECT_TRUE(units.ok());
    // Only the slots set here come back, in code order, so 01 comes before 03; the 備考 slot belongs
    // to another kind and is left out.
    EXPECT_EQ(units.value(), QStringList({u"個"_s, u"箱"_s}));
    EXPECT_EQ(column(work, u"w単位参照"_s, u"sname"_s), QStringList({u"個"_s, u"箱"_s}));
    const zemko::Outcome<QStringList> categories = Read商品区分(data, work);
    EXPECT_EQ(categories.value(), QStringList({u"部品"_s, u""_s}));
    EXPECT_EQ(column(work, u"w商品区分参照"_s, u"sname"_s), QStringList({u"部品"_s, u""_s}));
}

TEST(ProductListRules, PricePatternAndInputMethodByColumn) {
    EXPECT_EQ(PricePattern(u"使用しない"), u"#,###"_s);
    // Every 小数 value other than 使用しない, the empty one included, gives the standard pattern.
    for (const char16_t* other : {u"数量+単価", u"数量", u"単価", u""})
        EXPECT_EQ(PricePattern(other), u"standard"_s);
    const bool open[] = {false, true, true, false, false, true, true};
    // Checks the input method rule for column indexes 0 through 6.
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(ImeOpenIn(c), open[c]) << c;
}

} // namespace

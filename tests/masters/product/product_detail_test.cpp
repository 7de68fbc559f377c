/*
 * Tests the single-product panel logic against the delivered databases: checking a name, building
 * the confirmation messages, storing one product by name, deleting every row of a name, and what
 * happens when a write fails. Each test seeds 商品マスタ with addProduct, calls the logic on the
 * fixture's data connection, then reads columns back in rowid order to see what changed. Names are
 * matched without regard to ASCII letter case, as the Bolt, BOLT and bolt rows show.
 */
#include "product_fixture.h"

#include "masters/product/logic/product_detail.h"

using namespace Qt::Literals::StringLiterals;
using namespace zemko::masters::product;
using namespace zemko::test;

namespace {

using ProductDetailPanel = ProductDatabases;

TEST_F(ProductDetailPanel, NameChecksAndConfirmations) {
    // An empty name yields the その他/メッセージ notice, and the second argument chooses between two
    // spellings of the same request.
    EXPECT_EQ(CheckDetailName(u"", false),
              ScreenMessage({u"その他"_s, u"メッセージ"_s, u"品名を記入してください。"_s}));
    EXPECT_EQ(CheckDetailName(u"", true),
              ScreenMessage({u"その他"_s, u"メッセージ"_s, u"品名を記入して下さい。"_s}));
    // A name of one space passes the check, so blanks are not trimmed here.
    EXPECT_FALSE(CheckDetailName(u" ", false));
    EXPECT_EQ(ConfirmStoreMessage(u"ボルト"), ScreenMessage({u"登録"_s, u"確認"_s, u"ボルト"_s}));
    EXPECT_EQ(ConfirmDeleteMessage(u"ボルト"),
              ScreenMessage({u"削除"_s, u"伝票確認2"_s, u"ボルト"_s}));
}

TEST_F(ProductDetailPanel, StoreChangesTheFirstRowOfTheNameOrAddsOne) {
    const QString m = u"商品マスタ"_s;
    addProduct(data, m, {u"Bolt"_s, u"個"_s, price(u"1"), true, u"a"_s, u"x"_s});
    addProduct(data, m, {u"Bolt"_s, u"箱"_s, price(u"2"), false, u"b"_s, u"y"_s});

    // BOLT matches the first Bolt row without regard to case, so that row takes every field, the
    // new spelling included, while the second Bolt row keeps 箱 and 2.
    ProductDetail p{u"BOLT"_s, u"本"_s, price(u"123456.5"), false, u"ぼると"_s, u"部品"_s};
    EXPECT_TRUE(Entry商品詳細(data, p).ok());
    // ナット has no row yet, so it is appended, and its Null price is stored as Null.
    p = {u"ナット"_s, u""_s, zemko::Value::null(), true, u""_s, u""_s};
    EXPECT_TRUE(Entry商品詳細(data, p).ok());

    EXPECT_EQ(column(data, m, u"品名"_s), QStringList({u"BOLT"_s, u"Bolt"_s, u"ナット"_s}));
    EXPECT_EQ(column(data, m, u"単価"_s), QStringList({u"123456.5"_s, u"2"_s, u"<null>"_s}));
    EXPECT_EQ(column(data, m, u"非課税"_s), QStringList({u"False"_s, u"False"_s, u"True"_s}));
    EXPECT_EQ(column(data, m, u"単位"_s), QStringList({u"本"_s, u"箱"_s, u""_s}));
}

TEST_F(ProductDetailPanel, DeleteRemovesEveryRowOfTheName) {
    const QString m = u"商品マスタ"_s;
    for (const char16_t* name : {u"Bolt", u"ナット", u"BOLT"})
        addProduct(data, m, {qs(name), {}, {}, false, {}, {}});
    // Lower-case bolt removes both Bolt and BOLT and leaves only ナット.
    EXPECT_TRUE(Delete商品詳細(data, u"bolt").ok());
    EXPECT_EQ(column(data, m, u"品名"_s), QStringList({u"ナット"_s}));
    // A name with no rows still succeeds and changes nothing.
    EXPECT_TRUE(Delete商品詳細(data, u"無い名前").ok());
    EXPECT_EQ(column(data, m, u"品名"_s), QStringList({u"ナット"_s}));
}

TEST_F(ProductDetailPanel, FailuresLeaveTheMasterAsItWas) {
    const QString m = u"商品マスタ"_s;
    addProduct(data, m, {u"ナット"_s, u"個"_s, {}, false, {}, {}});
    // With UPDATE and DELETE refused on the master, storing over the existing ナット row and deleting
    // it both fail.
    refuseWrites(data, m, u"UPDATE"_s);
    refuseWrites(data, m, u"DELETE"_s);

    const zemko::Outcome<> stored = Entry商品詳細(data, {u"ナット"_s, u"箱"_s, {}, false, {}, {}});
    ASSERT_TRUE(stored.failure());
    EXPECT_EQ(stored.failure()->what, u"商品情報を登録できませんでした。"_s);
    const zemko::Outcome<> deleted = Delete商品詳細(data, u"ナット");
    ASSERT_TRUE(deleted.failure());
    EXPECT_EQ(deleted.failure()->what, u"商品情報を削除できませんでした。"_s);
    // The unit is still 個, so the refused store left the row untouched.
    EXPECT_EQ(column(data, m, u"単位"_s), QStringList({u"個"_s}));
}

} // namespace

/*
 * Tests the supplier lookups against 仕入先マスタ. FillIn仕入先 decides which detail fields change when the
 * supplier box is left. Seek仕入先情報 returns the raw fields. AddCmb仕入先名 builds the supplier list. The
 * fixture adds five suppliers covering full details, null details, empty details, a null
 * honorific, and a name that contains a quote.
 */
#include "order/logic/supplier_entry.h"
#include "tests/order_logic/order_fixture.h"

using namespace zemko::order;
using namespace Qt::Literals::StringLiterals;
using zemko::Value;
using zemko::test::qs;

namespace {

const Value none = Value::null();

class SupplierEntry : public zemko::test::OrderDatabases {
protected:
    void SetUp() override {
        OrderDatabases::SetUp();
        addSupplier(u"山田商店"_s, u"〒100-0001\r\n東京都千代田区"_s, u"御中"_s, u"やまだ"_s);
        addSupplier(u"詳細なし"_s, none, u"様"_s, u"しょうさい"_s);
        addSupplier(u"空の詳細"_s, u""_s, u"様"_s, u"からの"_s);
        addSupplier(u"敬称なし"_s, u"大阪府"_s, none, u"けいしょう"_s);
        // The apostrophe in O'Hara checks that a name with a quote is still found.
        addSupplier(u"O'Hara"_s, u"札幌"_s, u"殿"_s, u"あ"_s);
    }
};

// In SupplierFill, nullopt leaves a field on the screen as it is, and an empty QString clears it.
// So a blank entry clears only the details, and a supplier with a null honorific keeps the one
// shown. Only whole names match.
TEST_F(SupplierEntry, FillInOnLeavingTheSupplierBox) {
    struct Case {
        const char16_t* typed;
        SupplierFill expected;
    } cases[] = {
        {u"山田商店", {u"〒100-0001\r\n東京都千代田区"_s, u"御中"_s}},
        {u"", {QString(), std::nullopt}},                // empties the details only
        {u"知らない会社", {std::nullopt, std::nullopt}}, // not in the master
        {u"詳細なし", {std::nullopt, std::nullopt}},     // no details: nothing changes
        {u"空の詳細", {std::nullopt, std::nullopt}},
        {u"敬称なし", {u"大阪府"_s, std::nullopt}}, // keeps the honorific shown
        {u"O'Hara", {u"札幌"_s, u"殿"_s}},
        {u"山田", {std::nullopt, std::nullopt}}, // whole names only
    };
    for (const Case& c : cases)
        EXPECT_EQ(FillIn仕入先(data, qs(c.typed)), c.expected) << qs(c.typed).toStdString();
}

TEST_F(SupplierEntry, SeekGivesNullsForAnUnknownName) {
    const zemko::Outcome<SupplierSeekRec> known = Seek仕入先情報(data, u"敬称なし");
    EXPECT_EQ(known->仕入先情報, Value(u"大阪府"));
    EXPECT_EQ(known->敬称, none);
    // "%" finds nothing, so the name is not taken as a pattern.
    const zemko::Outcome<SupplierSeekRec> unknown = Seek仕入先情報(data, u"%");
    EXPECT_EQ(unknown->仕入先情報, none);
    EXPECT_EQ(unknown->敬称, none);
}

TEST_F(SupplierEntry, ALookUpTheDatabaseRefusesChangesNothingAndGivesItsError) {
    // Renaming the table makes every lookup fail. The seek returns nulls, the fill changes
    // nothing, and both carry the same failure.
    data.execute(u"ALTER TABLE 仕入先マスタ RENAME TO 仕入先マスタ_old"_s);
    const zemko::Outcome<SupplierSeekRec> seek = Seek仕入先情報(data, u"山田商店");
    EXPECT_EQ(seek->仕入先情報, none);
    EXPECT_EQ(seek->敬称, none);
    ASSERT_FALSE(seek.ok());
    EXPECT_TRUE(seek.failure()->detail.contains(u"仕入先マスタ"))
        << seek.failure()->detail.toStdString();
    const zemko::Outcome<SupplierFill> fill = FillIn仕入先(data, u"山田商店"_s);
    EXPECT_EQ(fill->仕入先情報, std::nullopt);
    EXPECT_EQ(fill->敬称, std::nullopt);
    EXPECT_EQ(fill.failure(), seek.failure());
}

TEST_F(SupplierEntry, TheSupplierListIsInReadingOrder) {
    // A row without a name is skipped.
    data.insertRow(u"仕入先マスタ"_s, {{u"仕入先名"_s, none}, {u"ふりがな"_s, u"ん"_s}});
    // The list is sorted by ふりがな: あ, からの, けいしょう, しょうさい, やまだ.
    const auto list = AddCmb仕入先名(data);
    ASSERT_TRUE(list);
    EXPECT_EQ(*list, (QStringList{u"O'Hara"_s, u"空の詳細"_s, u"敬称なし"_s, u"詳細なし"_s,
                                  u"山田商店"_s}));
    data.execute(u"DELETE FROM 仕入先マスタ WHERE 仕入先名 IS NOT NULL"_s);
    // If only nameless rows remain, the result is an empty list that clears the drop-downs. A
    // master with no rows at all gives no result, and the lists are left as they were.
    EXPECT_EQ(AddCmb仕入先名(data), QStringList()) << "rows without names empty the lists";
    data.execute(u"DELETE FROM 仕入先マスタ"_s);
    EXPECT_FALSE(AddCmb仕入先名(data)) << "an empty master leaves the lists as they were";
}

} // namespace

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
        addSupplier(qs(u"山田商店"), qs(u"〒100-0001\r\n東京都千代田区"), qs(u"御中"),
                    qs(u"やまだ"));
        addSupplier(qs(u"詳細なし"), none, qs(u"様"), qs(u"しょうさい"));
        addSupplier(qs(u"空の詳細"), qs(u""), qs(u"様"), qs(u"からの"));
        addSupplier(qs(u"敬称なし"), qs(u"大阪府"), none, qs(u"けいしょう"));
        addSupplier(qs(u"O'Hara"), qs(u"札幌"), qs(u"殿"), qs(u"あ"));
    }
};

TEST_F(SupplierEntry, FillInOnLeavingTheSupplierBox) {
    struct Case {
        const char16_t* typed;
        SupplierFill expected;
    } cases[] = {
        {u"山田商店", {qs(u"〒100-0001\r\n東京都千代田区"), qs(u"御中")}},
        {u"", {QString(), std::nullopt}},                // empties the details only
        {u"知らない会社", {std::nullopt, std::nullopt}}, // not in the master
        {u"詳細なし", {std::nullopt, std::nullopt}},     // no details: nothing changes
        {u"空の詳細", {std::nullopt, std::nullopt}},
        {u"敬称なし", {qs(u"大阪府"), std::nullopt}}, // keeps the honorific shown
        {u"O'Hara", {qs(u"札幌"), qs(u"殿")}},
        {u"山田", {std::nullopt, std::nullopt}}, // whole names only
    };
    for (const Case& c : cases)
        EXPECT_EQ(FillIn仕入先(data, qs(c.typed)), c.expected) << qs(c.typed).toStdString();
}

TEST_F(SupplierEntry, SeekGivesNullsForAnUnknownName) {
    const SupplierSeekRec known = Seek仕入先情報(data, u"敬称なし");
    EXPECT_EQ(known.仕入先情報, Value(u"大阪府"));
    EXPECT_EQ(known.敬称, none);
    const SupplierSeekRec unknown = Seek仕入先情報(data, u"%");
    EXPECT_EQ(unknown.仕入先情報, none);
    EXPECT_EQ(unknown.敬称, none);
}

TEST_F(SupplierEntry, ALookUpTheDatabaseRefusesChangesNothingAndGivesItsError) {
    data.execute(u"ALTER TABLE 仕入先マスタ RENAME TO 仕入先マスタ_old"_s);
    const SupplierSeekRec seek = Seek仕入先情報(data, u"山田商店");
    EXPECT_EQ(seek.仕入先情報, none);
    EXPECT_EQ(seek.敬称, none);
    EXPECT_TRUE(seek.error.contains(u"仕入先マスタ")) << seek.error.toStdString();
    const SupplierFill fill = FillIn仕入先(data, qs(u"山田商店"));
    EXPECT_EQ(fill.仕入先情報, std::nullopt);
    EXPECT_EQ(fill.敬称, std::nullopt);
    EXPECT_EQ(fill.error, seek.error);
}

TEST_F(SupplierEntry, TheSupplierListIsInReadingOrder) {
    // A row without a name is skipped.
    data.insertRow(QStringLiteral("仕入先マスタ"),
                   {{QStringLiteral("仕入先名"), none}, {QStringLiteral("ふりがな"), qs(u"ん")}});
    const auto list = AddCmb仕入先名(data);
    ASSERT_TRUE(list);
    EXPECT_EQ(*list, (QStringList{qs(u"O'Hara"), qs(u"空の詳細"), qs(u"敬称なし"), qs(u"詳細なし"),
                                  qs(u"山田商店")}));
    data.execute(QStringLiteral("DELETE FROM 仕入先マスタ WHERE 仕入先名 IS NOT NULL"));
    EXPECT_EQ(AddCmb仕入先名(data), QStringList()) << "rows without names empty the lists";
    data.execute(QStringLiteral("DELETE FROM 仕入先マスタ"));
    EXPECT_FALSE(AddCmb仕入先名(data)) << "an empty master leaves the lists as they were";
}

} // namespace

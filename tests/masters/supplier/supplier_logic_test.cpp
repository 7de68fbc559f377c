#include "masters/supplier/logic/supplier_detail.h"
#include "masters/supplier/logic/supplier_list.h"
#include "tests/masters/masters_fixture.h"

namespace zemko::test {
namespace {

using namespace Qt::Literals::StringLiterals;
using zemko::masters::SupplierSearch;
using SupplierLogic = MasterDatabases;

// Suppliers whose names hold the characters a pattern match would take as wildcards.
class SupplierSearches : public MasterDatabases {
protected:
    void SetUp() override {
        MasterDatabases::SetUp();
        const std::pair<const char16_t*, const char16_t*> rows[] = {
            {u"山田商店", u"やまだ"}, {u"ABC工業", u"えーびーしー"}, {u"100%ストア", u"ひゃくぱー"},
            {u"1000ストア", u"せん"}, {u"A_B商会", u"えーびー"},     {u"AxB商会", u"えーえっくす"},
            {u"O'Neil", u"おにーる"}, {u"[株]丸*?", u"まる"},
        };
        for (const auto& [name, reading] : rows)
            addSupplier(qs(name), u"東京都"_s, qs(reading), u"御中"_s);
    }
    zemko::Outcome<zemko::masters::SupplierCount> search(const QString& name, const QString& kana,
                                                         const QString& order = u"名称順"_s) {
        return zemko::masters::Read仕入先マスタ(data, work, SupplierSearch{name, kana, order});
    }
};

TEST_F(SupplierSearches, ContainsMatchesAreLiteralAndBothOrdersSort) {
    struct Case {
        QString name, kana, order;
        QStringList listed;
    };
    const QStringList byName{u"100%ストア"_s, u"1000ストア"_s, u"ABC工業"_s,  u"A_B商会"_s,
                             u"AxB商会"_s,    u"O'Neil"_s,     u"[株]丸*?"_s, u"山田商店"_s};
    const QList<Case> cases = {
        {{}, {}, u"名称順"_s, byName},
        {{},
         {},
         u"ふりがな順"_s,
         {u"AxB商会"_s, u"A_B商会"_s, u"ABC工業"_s, u"O'Neil"_s, u"1000ストア"_s, u"100%ストア"_s,
          u"[株]丸*?"_s, u"山田商店"_s}},
        // Only "ふりがな順" sorts by reading; the settings' "ふりがな" does not.
        {{}, {}, u"ふりがな"_s, byName},
        {{}, {}, {}, byName},
        {u"100%"_s, {}, {}, {u"100%ストア"_s}},
        {u"A_B"_s, {}, {}, {u"A_B商会"_s}},
        {u"O'N"_s, {}, {}, {u"O'Neil"_s}},
        {u"[株]"_s, {}, {}, {u"[株]丸*?"_s}},
        {u"*?"_s, {}, {}, {u"[株]丸*?"_s}},
        {u"abc"_s, {}, {}, {u"ABC工業"_s}},
        {u"商"_s, {}, {}, {u"A_B商会"_s, u"AxB商会"_s, u"山田商店"_s}},
        {{}, u"えーびー"_s, {}, {u"ABC工業"_s, u"A_B商会"_s}},
        {u"商"_s, u"えーびー"_s, {}, {u"A_B商会"_s}},
        {u"無い"_s, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(c.name + u" / "_s + c.kana + u" / "_s + c.order).toStdString());
        const auto r = search(c.name, c.kana, c.order);
        ASSERT_TRUE(r.ok()) << r.failure()->detail.toStdString();
        EXPECT_EQ(listedNames(), c.listed);
        EXPECT_EQ(r->countText, QString::number(c.listed.size()) + u"/8"_s);
        EXPECT_EQ(work.scalar(u"SELECT count(*) FROM w仕入先マスタ WHERE チェック <> 0"_s).toInt(),
                  0);
    }
}

TEST(SupplierOrder, StoredReadingOrderShowsAsTheBoxsOwnItem) {
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"ふりがな", u"ふりがな順"}, // the settings' name of the reading order
        {u"ふりがな順", u"ふりがな順"}, {u"名称順", u"名称順"}, {u"", u""},
        {u"ふりがな ", u"ふりがな "}, // any other text as stored
    };
    for (const auto& [stored, shownText] : cases)
        EXPECT_EQ(zemko::masters::SupplierOrderShown(qs(stored)), qs(shownText));
}

TEST_F(SupplierLogic, CountTextIsEmptyOnlyWhenBothCountsAreZero) {
    EXPECT_EQ(zemko::masters::SupplierCountText(0, 0), QString());
    EXPECT_EQ(zemko::masters::SupplierCountText(0, 12), u"0/12"_s);
    EXPECT_EQ(zemko::masters::SupplierCountText(3, 12), u"3/12"_s);
    EXPECT_EQ(zemko::masters::SupplierCountText(10000, 10000), u"10000/10000"_s);

    auto r = zemko::masters::Read仕入先マスタ(data, work, {});
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r->countText, QString());
    // A row without a name is listed but not counted.
    addSupplier(u"山田商店"_s);
    data.execute(u"INSERT INTO 仕入先マスタ (仕入先情報) VALUES ('名無し')"_s);
    r = zemko::masters::Read仕入先マスタ(data, work, {});
    EXPECT_EQ(listedNames().size(), 2);
    EXPECT_EQ(r->countText, u"1/1"_s);
}

TEST_F(SupplierLogic, BulkStoreWritesEachNamedRowIntoTheFirstSupplierOfItsName) {
    addSupplier(u"山田商店"_s, u"旧1"_s, u"やまだ"_s, u"様"_s);
    addSupplier(u"山田商店"_s, u"旧2"_s, u"やまだ"_s, u"様"_s);
    addSupplier(u"abc"_s, u"旧3"_s);
    addSupplier(u"old"_s, u"旧4"_s);
    ASSERT_TRUE(zemko::masters::Read仕入先マスタ(data, work, {}).ok());
    // List order by name: abc, old, 山田商店 (1), 山田商店 (2).
    work.execute(u"UPDATE w仕入先マスタ SET 仕入先情報 = '新1' WHERE rowid = 3"_s);
    work.execute(u"UPDATE w仕入先マスタ SET 仕入先情報 = '新2', 敬称 = '' WHERE rowid = 4"_s);
    work.execute(
        u"UPDATE w仕入先マスタ SET 仕入先名 = 'ABC', 仕入先情報 = '新3' WHERE rowid = 1"_s);
    work.execute(u"UPDATE w仕入先マスタ SET 仕入先名 = 'new' WHERE rowid = 2"_s);
    // Rows without a name are no suppliers.
    work.execute(
        u"INSERT INTO w仕入先マスタ (仕入先名, 仕入先情報) VALUES (NULL, 'x'), ('', 'y')"_s);

    ASSERT_TRUE(zemko::masters::Entry仕入先情報(data, work).ok());
    EXPECT_EQ(suppliers(), (QStringList{
                               u"山田商店|新2|やまだ|"_s, // the later listed row's values remain
                               u"山田商店|旧2|やまだ|様"_s,
                               u"ABC|新3|<null>|<null>"_s, // found by name regardless of case
                               u"old|旧4|<null>|<null>"_s, // a renamed row adds a supplier
                               u"new|旧4|<null>|<null>"_s,
                           }));
}

TEST_F(SupplierLogic, DeleteRemovesEverySupplierOfATickedName) {
    addSupplier(u"山田商店"_s, u"1"_s);
    addSupplier(u"山田商店"_s, u"2"_s);
    addSupplier(u"abc"_s);
    addSupplier(u"残す"_s);
    ASSERT_TRUE(zemko::masters::Read仕入先マスタ(data, work, {}).ok());

    // Nothing ticked changes nothing.
    ASSERT_TRUE(zemko::masters::Delete仕入先(data, work).ok());
    EXPECT_EQ(suppliers().size(), 4);
    EXPECT_EQ(listedNames().size(), 4);

    work.execute(u"UPDATE w仕入先マスタ SET チェック = 1 WHERE 仕入先名 = 'abc'"_s);
    work.execute(u"UPDATE w仕入先マスタ SET チェック = 1 WHERE rowid = (SELECT max(rowid) FROM "
                 u"w仕入先マスタ WHERE 仕入先名 = '山田商店')"_s);
    ASSERT_TRUE(zemko::masters::Delete仕入先(data, work).ok());
    EXPECT_EQ(suppliers(), QStringList{u"残す|<null>|<null>|<null>"_s});
    EXPECT_EQ(listedNames(), (QStringList{u"山田商店"_s, u"残す"_s}));
}

TEST_F(SupplierLogic, DetailStoreAndDeleteWorkByName) {
    addSupplier(u"O'Neil"_s, u"旧"_s, u"おにーる"_s, u"様"_s);
    addSupplier(u"O'Neil"_s, u"二番目"_s);
    ASSERT_TRUE(
        zemko::masters::Entry仕入先詳細(data, {u"o'neil"_s, {}, u"オニール"_s, u"御中"_s}).ok());
    ASSERT_TRUE(zemko::masters::Entry仕入先詳細(data, {u" 新規 "_s, u"住所"_s, {}, {}}).ok());
    EXPECT_EQ(suppliers(), (QStringList{u"o'neil||オニール|御中"_s,
                                        u"O'Neil|二番目|<null>|<null>"_s, u" 新規 |住所||"_s}));

    ASSERT_TRUE(zemko::masters::Delete仕入先詳細(data, u"無い"_s).ok());
    EXPECT_EQ(suppliers().size(), 3);
    ASSERT_TRUE(zemko::masters::Delete仕入先詳細(data, u"O'NEIL"_s).ok());
    EXPECT_EQ(suppliers(), QStringList{u" 新規 |住所||"_s});
}

TEST_F(SupplierLogic, TheListIsMovedToTheExactNameOnly) {
    const QStringList listed{u"abc"_s, u"ＡＢＣ"_s, u"ABC"_s, u"ABC"_s};
    EXPECT_EQ(zemko::masters::FindListedSupplier(listed, u"ABC"), 2);
    EXPECT_EQ(zemko::masters::FindListedSupplier(listed, u"ＡＢＣ"), 1);
    EXPECT_EQ(zemko::masters::FindListedSupplier(listed, u"Abc"), -1);
}

TEST_F(SupplierLogic, RefusedWritesChangeNothingAndAFailedSearchListsNothing) {
    addSupplier(u"山田商店"_s, u"旧"_s);
    ASSERT_TRUE(zemko::masters::Read仕入先マスタ(data, work, {}).ok());
    work.execute(u"UPDATE w仕入先マスタ SET 仕入先情報 = '新', チェック = 1"_s);
    // A new supplier listed before the refused update: its insert is undone too.
    work.execute(u"INSERT INTO w仕入先マスタ (仕入先名) VALUES ('一番')"_s);
    work.execute(u"UPDATE w仕入先マスタ SET rowid = 0 WHERE 仕入先名 = '一番'"_s);
    const QStringList before = suppliers();

    refuse(data, u"UPDATE"_s, u"仕入先マスタ"_s);
    const auto store = zemko::masters::Entry仕入先情報(data, work);
    EXPECT_FALSE(store.ok());
    EXPECT_TRUE(store.failure()->detail.contains(u"refused"_s));
    EXPECT_EQ(suppliers(), before);
    EXPECT_FALSE(zemko::masters::Entry仕入先詳細(data, {u"山田商店"_s, {}, {}, {}}).ok());
    EXPECT_EQ(suppliers(), before);

    refuse(data, u"DELETE"_s, u"仕入先マスタ"_s);
    EXPECT_FALSE(zemko::masters::Delete仕入先(data, work).ok());
    EXPECT_FALSE(zemko::masters::Delete仕入先詳細(data, u"山田商店"_s).ok());
    EXPECT_EQ(suppliers(), before);
    EXPECT_EQ(listedNames(), (QStringList{u"一番"_s, u"山田商店"_s}));

    data.execute(u"ALTER TABLE 仕入先マスタ RENAME TO 仕入先マスタ_away"_s);
    const auto r = zemko::masters::Read仕入先マスタ(data, work, {});
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.failure()->detail.isEmpty());
    EXPECT_TRUE(listedNames().isEmpty());
}

TEST_F(SupplierLogic, AClearingThatFailsAfterAFailedSearchAddsItsReason) {
    addSupplier(u"山田商店"_s, u"旧"_s);
    ASSERT_TRUE(zemko::masters::Read仕入先マスタ(data, work, {}).ok());
    // The main database is detached again after a search: the next one attaches it anew.
    EXPECT_THROW(work.execute(u"SELECT count(*) FROM zemko_main.仕入先マスタ"_s), zemko::db::Error);
    ASSERT_TRUE(zemko::masters::Read仕入先マスタ(data, work, {}).ok());

    refuse(work, u"DELETE"_s, u"w仕入先マスタ"_s);
    const auto r = zemko::masters::Read仕入先マスタ(data, work, {});
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.failure()->detail.count(u"refused"_s), 2)
        << "the search's error and the clearing's";
    EXPECT_EQ(listedNames(), QStringList{u"山田商店"_s}) << "the list stays as it was";
    EXPECT_THROW(work.execute(u"SELECT count(*) FROM zemko_main.仕入先マスタ"_s), zemko::db::Error)
        << "detached on the error path too";
}

} // namespace
} // namespace zemko::test

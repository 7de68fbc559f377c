/*
 * Exercises the supplier list and detail logic directly against the data and work databases of
 * MasterDatabases, with no screen. Read仕入先マスタ fills w仕入先マスタ from 仕入先マスタ and returns the count
 * text. Entry仕入先情報 and Delete仕入先 write the listed rows back. Entry仕入先詳細 and Delete仕入先詳細 act on a
 * single name. Most tests run a search first and then edit w仕入先マスタ with SQL in place of user
 * edits. They then call a store or delete and compare suppliers() and listedNames(). refuse()
 * makes a database reject a kind of statement on a table, so the failure paths can be checked.
 */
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
    // Besides the wildcard names, it adds look-alikes that a wildcard reading would also catch.
    // For example, "100%" read as a pattern would also match 1000ストア, and "A_B" would also match
    // AxB商会.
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
    // The order defaults to 名称順, so cases can leave it out.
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
    // Reading order is traced through the readings: えーえっくす < えーびー < えーびーしー < おにーる < せん < ひゃくぱー <
    // まる < やまだ. "abc" finds ABC工業, so name matching ignores case. The kana "えーびー" is contained in
    // both えーびー and えーびーしー, and those two list in name order.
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
        // The count text is the listed rows over all eight suppliers; for example, "商" lists three
        // and gives "3/8".
        EXPECT_EQ(r->countText, QString::number(c.listed.size()) + u"/8"_s);
        // Every search lists rows unticked, so a later delete acts only on rows ticked after the
        // search.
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
    // Only the exact text "ふりがな" is mapped to the box item "ふりがな順"; a trailing space is enough to
    // keep the stored text unchanged.
    for (const auto& [stored, shownText] : cases)
        EXPECT_EQ(zemko::masters::SupplierOrderShown(qs(stored)), qs(shownText));
}

TEST_F(SupplierLogic, CountTextIsEmptyOnlyWhenBothCountsAreZero) {
    // Both numbers are zero only when the master holds no named supplier, and then the label stays
    // empty rather than showing "0/0".
    EXPECT_EQ(zemko::masters::SupplierCountText(0, 0), QString());
    EXPECT_EQ(zemko::masters::SupplierCountText(0, 12), u"0/12"_s);
    EXPECT_EQ(zemko::masters::SupplierCountText(3, 12), u"3/12"_s);
    EXPECT_EQ(zemko::masters::SupplierCountText(10000, 10000), u"10000/10000"_s);

    auto r = zemko::masters::Read仕入先マスタ(data, work, {});
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r->countText, QString());
    // A row without a name is listed but not counted.
    addSupplier(u"山田商店"_s);
    // This nameless row is listed but left out of both numbers, so the text is "1/1" while two
    // rows are listed.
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
    // The search puts rows into the work table in name order, so rowid 1 is abc, 2 is old, 3 is
    // the first 山田商店 and 4 is the second 山田商店.
    ASSERT_TRUE(zemko::masters::Read仕入先マスタ(data, work, {}).ok());
    // List order by name: abc, old, 山田商店 (1), 山田商店 (2).
    work.execute(u"UPDATE w仕入先マスタ SET 仕入先情報 = '新1' WHERE rowid = 3"_s);
    work.execute(u"UPDATE w仕入先マスタ SET 仕入先情報 = '新2', 敬称 = '' WHERE rowid = 4"_s);
    work.execute(
        u"UPDATE w仕入先マスタ SET 仕入先名 = 'ABC', 仕入先情報 = '新3' WHERE rowid = 1"_s);
    work.execute(u"UPDATE w仕入先マスタ SET 仕入先名 = 'new' WHERE rowid = 2"_s);

    // Rows 3 and 4 both name 山田商店, so both write into the first stored 山田商店, and row 4, written
    // later, wins with 新2 and an empty honorific. The second stored 山田商店 keeps 旧2. Row 1, renamed
    // ABC, finds abc regardless of case and overwrites it. Row 2, renamed new, matches no supplier
    // and so adds one, while old stays.
    const auto stored = zemko::masters::Entry仕入先情報(data, work);
    ASSERT_TRUE(stored.ok());
    // The returned list holds the refused row numbers; empty means everything was stored.
    EXPECT_TRUE(stored->isEmpty());
    EXPECT_EQ(suppliers(), (QStringList{
                               u"山田商店|新2|やまだ|"_s, // the later listed row's values remain
                               u"山田商店|旧2|やまだ|様"_s,
                               u"ABC|新3|<null>|<null>"_s, // found by name regardless of case
                               u"old|旧4|<null>|<null>"_s, // a renamed row adds a supplier
                               u"new|旧4|<null>|<null>"_s,
                           }));
}

// A listed row that holds a value but no name cannot be stored: 登録 stores none of the list and
// names the rows. Blank rows, and a nameless row as the master holds it, lose nothing and are
// passed over.
TEST_F(SupplierLogic, RowsWithValuesButNoNameKeepTheWholeListBack) {
    const Value none = Value::null();
    // A row as the work table would hold it after editing; ticked maps to the チェック column.
    struct Row {
        Value name, info, reading, honorific;
        bool ticked = false;
        bool operator==(const Row&) const = default;
    };
    const Row named{u"山田商店"_s, u"東京都"_s, u"やまだ"_s, u"様"_s};
    const Row blank{none, none, none, none};
    struct Case {
        const char* what;
        QList<Row> rows;
        QList<int> refused;
    };
    // Row numbers in refused are 1-based positions in rows. Full-width spaces, plain spaces and
    // newlines count as blank. A nameless row equal to the stored nameless supplier (旧住所, ん) is
    // passed over, but the same row with a changed address is refused.
    const Case cases[] = {
        {"a blank row among named ones", {named, blank, {u""_s, u""_s, u""_s, u""_s}}, {}},
        {"a blank row ticked for deletion", {named, {none, none, none, none, true}}, {}},
        {"blanks alone, the name's included", {{u"　"_s, u"\n \n"_s, u" "_s, none}, named}, {}},
        {"an address alone", {named, {none, u"〒100-0001\n東京都千代田区"_s, none, none}}, {2}},
        {"the reading alone", {{u""_s, none, u"ななし"_s, none}}, {1}},
        {"the honorific alone", {named, {none, none, none, u"御中"_s}}, {2}},
        {"an address under a name of blanks", {{u" 　"_s, u"大阪府"_s, none, none}, named}, {1}},
        {"several rows, each named",
         {{none, u"x"_s, none, none}, named, blank, {none, none, u"y"_s, none}},
         {1, 4}},
        {"the stored nameless supplier as it is", {named, {none, u"旧住所"_s, u"ん"_s, none}}, {}},
        {"the stored nameless supplier with another address",
         {named, {none, u"新住所"_s, u"ん"_s, none}},
         {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        data.execute(u"DELETE FROM 仕入先マスタ"_s);
        work.execute(u"DELETE FROM w仕入先マスタ"_s);
        addSupplier(u"既存"_s, u"旧"_s);
        // A supplier without a name, as an old version's data can hold one.
        data.insertRow(u"仕入先マスタ"_s,
                       {{u"仕入先情報"_s, u"旧住所"_s}, {u"ふりがな"_s, u"ん"_s}});
        for (const Row& row : c.rows)
            work.insertRow(u"w仕入先マスタ"_s, {{u"仕入先名"_s, row.name},
                                                {u"仕入先情報"_s, row.info},
                                                {u"ふりがな"_s, row.reading},
                                                {u"敬称"_s, row.honorific},
                                                {u"チェック"_s, row.ticked}});
        const QStringList before = suppliers();

        const auto checked = zemko::masters::UnnamedSupplierRows(data, work);
        ASSERT_TRUE(checked.ok());
        // The check alone and the store report the same rows, so the screen can name them either
        // before or after asking.
        EXPECT_EQ(*checked, c.refused);
        const auto r = zemko::masters::Entry仕入先情報(data, work);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(*r, c.refused);
        // Any refused row keeps the whole list back, named rows included.
        if (!c.refused.isEmpty()) {
            // Nothing stored; the list keeps every row as typed.
            EXPECT_EQ(suppliers(), before);
            EXPECT_EQ(listedNames().size(), c.rows.size());
            continue;
        }
        // Stored: the named rows, and no supplier without a name beyond the one stored before.
        QStringList after = before;
        // Only the named row adds a supplier; blank and passed-over rows add none.
        if (c.rows.contains(named))
            after << u"山田商店|東京都|やまだ|様"_s;
        EXPECT_EQ(suppliers(), after);
    }
}

TEST_F(SupplierLogic, TheNoticeNamesTheRowsAndWhatTheyNeed) {
    const zemko::shell::ScreenMessage m = zemko::masters::UnnamedSupplierRowsMessage({2, 9});
    EXPECT_EQ(m.group, u"その他"_s);
    EXPECT_EQ(m.kind, u"メッセージ"_s);
    // Several row numbers are each followed by 行目 and joined with 、, on a line between the two
    // sentences.
    EXPECT_EQ(m.text, u"発注先名のない行があるため登録できません。\n2行目、9行目\n"
                      u"発注先名を記入するか、その行の入力をすべて消してください。"_s);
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
    // abc is removed. The ticked second 山田商店 removes every supplier of that name from the master,
    // yet the list drops only the ticked row, so the first 山田商店 stays listed.
    ASSERT_TRUE(zemko::masters::Delete仕入先(data, work).ok());
    EXPECT_EQ(suppliers(), QStringList{u"残す|<null>|<null>|<null>"_s});
    EXPECT_EQ(listedNames(), (QStringList{u"山田商店"_s, u"残す"_s}));
}

TEST_F(SupplierLogic, DetailStoreAndDeleteWorkByName) {
    addSupplier(u"O'Neil"_s, u"旧"_s, u"おにーる"_s, u"様"_s);
    addSupplier(u"O'Neil"_s, u"二番目"_s);
    ASSERT_TRUE(
        zemko::masters::Entry仕入先詳細(data, {u"o'neil"_s, {}, u"オニール"_s, u"御中"_s}).ok());
    // The name is stored with its spaces as given, untrimmed.
    ASSERT_TRUE(zemko::masters::Entry仕入先詳細(data, {u" 新規 "_s, u"住所"_s, {}, {}}).ok());
    EXPECT_EQ(suppliers(), (QStringList{u"o'neil||オニール|御中"_s,
                                        u"O'Neil|二番目|<null>|<null>"_s, u" 新規 |住所||"_s}));

    // Deleting a name that no supplier has still succeeds and changes nothing.
    ASSERT_TRUE(zemko::masters::Delete仕入先詳細(data, u"無い"_s).ok());
    EXPECT_EQ(suppliers().size(), 3);
    // Removes both suppliers whose names match O'NEIL regardless of case.
    ASSERT_TRUE(zemko::masters::Delete仕入先詳細(data, u"O'NEIL"_s).ok());
    EXPECT_EQ(suppliers(), QStringList{u" 新規 |住所||"_s});
}

TEST_F(SupplierLogic, TheListIsMovedToTheExactNameOnly) {
    const QStringList listed{u"abc"_s, u"ＡＢＣ"_s, u"ABC"_s, u"ABC"_s};
    // The match is exact and case-sensitive, and full-width letters are distinct. Duplicate names
    // give the first index, 2 rather than 3, and an absent name gives -1.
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
    // rowid 0 puts the new row ahead of the existing one, so its insert comes before the refused
    // update in the store.
    work.execute(u"UPDATE w仕入先マスタ SET rowid = 0 WHERE 仕入先名 = '一番'"_s);
    const QStringList before = suppliers();

    refuse(data, u"UPDATE"_s, u"仕入先マスタ"_s);
    const auto store = zemko::masters::Entry仕入先情報(data, work);
    EXPECT_FALSE(store.ok());
    EXPECT_TRUE(store.failure()->detail.contains(u"refused"_s));
    // Neither the insert nor the partial updates remain after the refused update.
    EXPECT_EQ(suppliers(), before);
    EXPECT_FALSE(zemko::masters::Entry仕入先詳細(data, {u"山田商店"_s, {}, {}, {}}).ok());
    EXPECT_EQ(suppliers(), before);

    refuse(data, u"DELETE"_s, u"仕入先マスタ"_s);
    EXPECT_FALSE(zemko::masters::Delete仕入先(data, work).ok());
    EXPECT_FALSE(zemko::masters::Delete仕入先詳細(data, u"山田商店"_s).ok());
    EXPECT_EQ(suppliers(), before);
    // Failed deletes leave the list as it was, with the ticked row still listed.
    EXPECT_EQ(listedNames(), (QStringList{u"一番"_s, u"山田商店"_s}));

    data.execute(u"ALTER TABLE 仕入先マスタ RENAME TO 仕入先マスタ_away"_s);
    const auto r = zemko::masters::Read仕入先マスタ(data, work, {});
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.failure()->detail.isEmpty());
    // A search that cannot read the master ends with an empty list rather than the old rows.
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
    // The detail carries both failures: the search's own error and the error from clearing the
    // work table afterwards.
    EXPECT_EQ(r.failure()->detail.count(u"refused"_s), 2)
        << "the search's error and the clearing's";
    EXPECT_EQ(listedNames(), QStringList{u"山田商店"_s}) << "the list stays as it was";
    EXPECT_THROW(work.execute(u"SELECT count(*) FROM zemko_main.仕入先マスタ"_s), zemko::db::Error)
        << "detached on the error path too";
}

} // namespace
} // namespace zemko::test

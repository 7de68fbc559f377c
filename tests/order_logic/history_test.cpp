/*
 * Tests Read発注履歴, Clear履歴, AddCmb履歴品名 and Delete履歴 against the fixture's data and work databases.
 * SetUp writes four slips, each a header row plus its item rows, into data. Each test fills the
 * w履歴リスト work table through Read発注履歴 and reads it back in rowid order with listed(). slips() folds
 * consecutive rows of one slip into a single number so condition tests compare slip orders, while
 * items() keeps one entry per row. tick() sets チェック on list rows, and Delete履歴 picks the slips to
 * remove from those ticks.
 */
#include "order/logic/order_history.h"
#include "tests/order_logic/order_fixture.h"

using namespace zemko::order;
using namespace Qt::Literals::StringLiterals;
using zemko::Value;
using zemko::test::money;
using zemko::test::qs;

namespace {

// Null value expected in the shown fields of every row after the first of a slip.
const Value none = Value::null();

// One listed row: slip number, the three 表示 fields, item.
struct Listed {
    Value number;
    // These three are filled only on the first row of each slip and are null on the slip's later
    // rows, as the first test checks.
    Value shownNumber;
    Value shownDate;
    Value shownSupplier;
    Value item;
    // Field-by-field equality lets EXPECT_EQ compare whole rows.
    bool operator==(const Listed&) const = default;
};

// Google Test finds this overload by argument lookup and prints a mismatching Listed as its five
// values.
void PrintTo(const Listed& l, std::ostream* os) {
    *os << "{" << l.number.toString().toStdString() << ", "
        << l.shownNumber.toString().toStdString() << ", " << l.shownDate.toString().toStdString()
        << ", " << l.shownSupplier.toString().toStdString() << ", "
        << l.item.toString().toStdString() << "}";
}

// Fixture whose data database holds slips 1 to 4 and whose work database receives the history
// list.
class History : public zemko::test::OrderDatabases {
protected:
    void SetUp() override {
        OrderDatabases::SetUp();
        const QDate apr(2006, 4, 1), may(2006, 5, 10), jun(2006, 6, 30);
        // Only ナット, the second line of slip 1, is marked 済, so the 未納品 condition should drop
        // exactly that one line.
        slip(1, apr, u"山田商店", {u"ボルト M8", u"ナット", u"ワッシャー"}, {false, true, false});
        // Slip 2's items contain %, _, *, ?, [ and ] so the literal-match test can show that none
        // of them acts as a pattern character.
        slip(2, may, u"O'Brien", {u"100%純正", u"A_B部品", u"星*印", u"なに?", u"[特]品"});
        // Same date and supplier as slip 2, so the two slips can only be ordered by their numbers.
        slip(3, may, u"O'Brien", {u"ボルト"});
        // A converted slip whose date carries a time of day.
        slip(4, zemko::DateTime(jun, QTime(15, 0)), u"山田商店", {u"ボルト長"});
    }
    // Writes one header row and one 発注書 row per item, numbering 行番号 from 0; done is indexed by
    // that number, and an item past the end of done is stored with 済 false.
    void slip(std::int32_t number, const Value& date, const char16_t* supplier,
              std::initializer_list<const char16_t*> items, QList<bool> done = {}) {
        data.insertRow(u"発注書ヘッダ"_s,
                       {{u"伝票番号"_s, number}, {u"日付"_s, date}, {u"仕入先名"_s, qs(supplier)}});
        int n = 0;
        for (const char16_t* item : items) {
            // Each line row repeats the header's number, date and supplier, and 伝票区分 is always 1.
            data.insertRow(u"発注書"_s, {{u"伝票番号"_s, number},
                                         {u"日付"_s, date},
                                         {u"仕入先名"_s, qs(supplier)},
                                         {u"行番号"_s, n},
                                         {u"伝票区分"_s, 1},
                                         {u"品名"_s, qs(item)},
                                         {u"済"_s, n < done.size() && done[n]}});
            ++n;
        }
    }
    // The tests take rowid order to be the order the list is shown in.
    QList<Listed> listed() {
        QList<Listed> rows;
        auto q = work.query(u"SELECT 伝票番号, 表示伝票番号, 表示日付, 表示仕入先名, "
                            "品名 FROM w履歴リスト ORDER BY rowid"_s);
        while (q.next())
            rows << Listed{q.value(0), q.value(1), q.value(2), q.value(3), q.value(4)};
        return rows;
    }
    // Runs the search and keeps a slip number only when it differs from the last one kept; rows
    // for slips 4,3,2,2,2,2,2,1,1,1 give {4,3,2,1}. A failed search is reported with its detail
    // text.
    QList<std::int64_t> slips(const HistoryConditions& c) {
        const zemko::Outcome<int> r = Read発注履歴(data, work, c);
        EXPECT_TRUE(r.ok()) << r.failure()->detail.toStdString();
        QList<std::int64_t> numbers;
        for (const Listed& l : listed())
            if (numbers.isEmpty() || numbers.last() != l.number.toInt())
                numbers << l.number.toInt();
        return numbers;
    }
    // Runs the search and returns one item name per list row, in list order.
    QStringList items(const HistoryConditions& c) {
        EXPECT_TRUE(Read発注履歴(data, work, c).ok());
        QStringList out;
        for (const Listed& l : listed())
            out << l.item.toString();
        return out;
    }
    // Ticks the list rows matching both slip and item; within one slip every fixture item name is
    // distinct, so this ticks one row.
    void tick(std::int32_t number, const char16_t* item) {
        work.updateRows(u"w履歴リスト"_s, {{u"チェック"_s, true}}, u"伝票番号 = ? AND 品名 = ?"_s,
                        {number, qs(item)});
    }
};

// With no conditions all 10 lines are listed: 1 from slip 4, 1 from slip 3, 5 from slip 2 and 3
// from slip 1, newest date first and the higher number first on equal dates.
TEST_F(History, EveryLineNewestSlipFirstWithTheSlipShownOncePerGroup) {
    const zemko::Outcome<int> r = Read発注履歴(data, work, {});
    EXPECT_EQ(r.value(), 10);
    const QList<Listed> rows = listed();
    ASSERT_EQ(rows.size(), 10);
    const Value jun = zemko::DateTime(QDate(2006, 6, 30), QTime(15, 0));
    const Value may = QDate(2006, 5, 10);
    const Value apr = QDate(2006, 4, 1);
    EXPECT_EQ(rows[0], (Listed{4, 4, jun, u"山田商店", u"ボルト長"}));
    // Slips 3 and 2 have the same date and supplier and still start their own groups.
    EXPECT_EQ(rows[1], (Listed{3, 3, may, u"O'Brien", u"ボルト"}));
    EXPECT_EQ(rows[2], (Listed{2, 2, may, u"O'Brien", u"100%純正"}));
    EXPECT_EQ(rows[3], (Listed{2, none, none, none, u"A_B部品"}));
    EXPECT_EQ(rows[6], (Listed{2, none, none, none, u"[特]品"}));
    EXPECT_EQ(rows[7], (Listed{1, 1, apr, u"山田商店", u"ボルト M8"}));
    EXPECT_EQ(rows[8], (Listed{1, none, none, none, u"ナット"}));
    // A fresh list has no row ticked.
    EXPECT_EQ(count(work, u"SELECT count(*) FROM w履歴リスト WHERE チェック = 1"_s), 0);
}

TEST_F(History, Conditions) {
    HistoryConditions c;
    c.仕入先名 = u"山田商店"_s;
    EXPECT_EQ(slips(c), (QList<std::int64_t>{4, 1}));
    // The returned count is the number of listed lines: 1 from slip 4 plus 3 from slip 1.
    EXPECT_EQ(Read発注履歴(data, work, c).value(), 4);
    c.仕入先名 = u"O'Brien"_s;
    EXPECT_EQ(slips(c), (QList<std::int64_t>{3, 2}));
    c.仕入先名 = u"山田"_s;
    EXPECT_EQ(slips(c), QList<std::int64_t>{}) << "the supplier is matched whole";
    c.仕入先名 = u"o'brien"_s;
    EXPECT_EQ(slips(c), (QList<std::int64_t>{3, 2})) << "as master names compare";

    c = {};
    c.開始 = QDate(2006, 5, 10);
    // A start of 2006-05-10 includes slips dated on that day, so 3 and 2 are kept together with 4.
    EXPECT_EQ(slips(c), (QList<std::int64_t>{4, 3, 2}));
    c = {};
    c.終了 = QDate(2006, 5, 10);
    // An end of 2006-05-10 includes that day too; 4 falls out as it is dated later.
    EXPECT_EQ(slips(c), (QList<std::int64_t>{3, 2, 1}));
    c.開始 = QDate(2006, 5, 10);
    EXPECT_EQ(slips(c), (QList<std::int64_t>{3, 2}));
    c.開始 = c.終了 = QDate(2006, 6, 30);
    EXPECT_EQ(slips(c), QList<std::int64_t>{4}) << "a time of day on the last day still counts";
    c.開始 = QDate(2006, 7, 1);
    c.終了 = QDate(2006, 12, 31);
    // A range with no slips gives an empty list.
    EXPECT_EQ(slips(c), QList<std::int64_t>{});

    c = {};
    // Only ナット is 済, so 9 of the 10 lines remain.
    c.未納品 = true;
    EXPECT_FALSE(items(c).contains(u"ナット"_s));
    EXPECT_EQ(items(c).size(), 9);
    c.仕入先名 = u"山田商店"_s;
    c.品名 = u"ボルト"_s;
    // The supplier, item and other conditions combine: ボルト matches as part of a name, giving ボルト長
    // of slip 4 before ボルト M8 of slip 1.
    EXPECT_EQ(items(c), (QStringList{u"ボルト長"_s, u"ボルト M8"_s}));
}

TEST_F(History, TheItemTextIsMatchedLiterally) {
    // Each case lists the expected items in list order; % and _ are wildcards in SQL LIKE and the
    // others are in other pattern syntaxes, yet each must match only names containing it as
    // written. ' and a backslash occur in no item and must find nothing.
    struct Case {
        const char16_t* text;
        QStringList found;
    } cases[] = {
        {u"ボルト", {u"ボルト長"_s, u"ボルト"_s, u"ボルト M8"_s}},
        {u"%", {u"100%純正"_s}},
        {u"_", {u"A_B部品"_s}},
        {u"*", {u"星*印"_s}},
        {u"?", {u"なに?"_s}},
        {u"[", {u"[特]品"_s}},
        {u"[特]", {u"[特]品"_s}},
        {u"'", {}},
        {u"\\", {}},
    };
    for (const Case& c : cases) {
        HistoryConditions h;
        h.品名 = qs(c.text);
        EXPECT_EQ(items(h), c.found) << qs(c.text).toStdString();
    }
}

// Renaming 発注書 makes the second search fail; the list from the first search must not survive, and
// the count comes back as 0.
TEST_F(History, AFailedSearchEndsWithAnEmptyListAndACount) {
    ASSERT_TRUE(Read発注履歴(data, work, {}).ok());
    data.execute(u"ALTER TABLE 発注書 RENAME TO 発注書old"_s);
    const zemko::Outcome<int> r = Read発注履歴(data, work, {});
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.value(), 0);
    EXPECT_TRUE(listed().isEmpty());
}

TEST_F(History, ClearAndTheItemList) {
    ASSERT_TRUE(Read発注履歴(data, work, {}).ok());
    EXPECT_TRUE(Clear履歴(work).ok());
    EXPECT_TRUE(listed().isEmpty());

    // An empty 商品マスタ gives a false result, which the message says leaves the existing items in
    // place.
    EXPECT_FALSE(AddCmb履歴品名(data, u"品名順")) << "an empty master keeps the items";
    addProduct(u"ナット"_s, none, none, false, u"あ"_s);
    addProduct(u"ボルト"_s, none, none, false, u"い"_s);
    addProduct(u"座金"_s, none, none, false, u"う"_s);
    EXPECT_EQ(AddCmb履歴品名(data, u"品名順"), (QStringList{u"ナット"_s, u"ボルト"_s, u"座金"_s}));
    // Giving ナット the kana ん moves it to the end only in the ふりがな order.
    data.execute(u"UPDATE 商品マスタ SET ふりがな = 'ん' WHERE 品名 = 'ナット'"_s);
    EXPECT_EQ(AddCmb履歴品名(data, u"ふりがな"),
              (QStringList{u"ボルト"_s, u"座金"_s, u"ナット"_s}));
}

TEST_F(History, DeletingTickedSlipsDeletesThemWhole) {
    // The confirmation text shown before deleting is fixed.
    EXPECT_EQ(Confirm履歴削除Message(), (ScreenMessage{u"削除"_s, u"指定確認"_s, u"発注書"_s}));
    ASSERT_TRUE(Read発注履歴(data, work, {}).ok());
    // Nothing ticked: nothing happens.
    zemko::Outcome<HistoryDeletion> r = Delete履歴(data, work);
    EXPECT_FALSE(r->anyTicked);
    EXPECT_EQ(listed().size(), 10);

    // One ticked line each of slips 1 and 3 is enough to remove both slips whole, header and every
    // line, from data.
    tick(1, u"ナット");
    tick(3, u"ボルト");
    r = Delete履歴(data, work);
    EXPECT_TRUE(r->anyTicked);
    // Slips are reported in list order, 3 before 1.
    EXPECT_EQ(r->deleted, (QList<std::int32_t>{3, 1}));
    EXPECT_TRUE(r.ok());
    for (std::int32_t n : {1, 3}) {
        EXPECT_EQ(count(data, u"SELECT count(*) FROM 発注書 WHERE 伝票番号 = ?"_s, {n}), 0);
        EXPECT_EQ(count(data, u"SELECT count(*) FROM 発注書ヘッダ WHERE 伝票番号 = ?"_s, {n}), 0);
    }
    // Only the ticked rows leave the list.
    EXPECT_EQ(listed().size(), 8);
    // Slip 1 is gone from data but its two unticked lines stay listed, so 10 − 2 = 8 rows remain.
    EXPECT_EQ(count(work, u"SELECT count(*) FROM w履歴リスト WHERE 伝票番号 = 1"_s), 2);
}

TEST_F(History, ASlipThatCannotBeDeletedStaysWholeAndTicked) {
    ASSERT_TRUE(Read発注履歴(data, work, {}).ok());
    // The trigger aborts deleting the header of slip 2 only.
    data.execute(u"CREATE TRIGGER refuse BEFORE DELETE ON 発注書ヘッダ WHEN "
                 "OLD.伝票番号 = 2 BEGIN SELECT RAISE(ABORT, 'locked'); END"_s);
    tick(4, u"ボルト長");
    tick(2, u"星*印");
    const zemko::Outcome<HistoryDeletion> r = Delete履歴(data, work);
    // A refused slip does not stop the others: 4 is deleted and 2 is reported as failed.
    EXPECT_EQ(r->deleted, QList<std::int32_t>{4});
    EXPECT_EQ(r->failed, QList<std::int32_t>{2});
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.failure()->what, u"伝票を削除できませんでした。"_s);
    // Slip 2 keeps all 5 lines, so its lines and header are deleted together or not at all.
    EXPECT_EQ(count(data, u"SELECT count(*) FROM 発注書 WHERE 伝票番号 = 2"_s), 5);
    // Only slip 2's tick remains, as slip 4's ticked row left the list.
    EXPECT_EQ(count(work, u"SELECT count(*) FROM w履歴リスト WHERE チェック = 1"_s), 1);
    // The failure concerns the slip, not the list rows.
    EXPECT_TRUE(r->listRemoval.ok());
}

TEST_F(History, ADeletedSlipWhoseListRowsCannotGoSaysWhy) {
    ASSERT_TRUE(Read発注履歴(data, work, {}).ok());
    // Every removal from the work list is aborted, after the slip in data has already been
    // deleted.
    work.execute(u"CREATE TRIGGER refuse BEFORE DELETE ON w履歴リスト BEGIN "
                 u"SELECT RAISE(ABORT, 'list locked'); END"_s);
    tick(4, u"ボルト長");
    const zemko::Outcome<HistoryDeletion> r = Delete履歴(data, work);
    EXPECT_EQ(r->deleted, QList<std::int32_t>{4}) << "the slip itself is deleted";
    // The overall result stays ok; the list failure is carried separately in listRemoval with the
    // database's message.
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(count(data, u"SELECT count(*) FROM 発注書ヘッダ WHERE 伝票番号 = 4"_s), 0);
    EXPECT_EQ(count(work, u"SELECT count(*) FROM w履歴リスト WHERE 伝票番号 = 4"_s), 1);
    ASSERT_FALSE(r->listRemoval.ok());
    EXPECT_TRUE(r->listRemoval.failure()->detail.contains(u"list locked"))
        << r->listRemoval.failure()->detail.toStdString();
}

} // namespace

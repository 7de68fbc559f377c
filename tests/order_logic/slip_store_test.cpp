/*
 * Tests how an order slip is stored from the w明細 work table into the data database with Entry発注書,
 * and how the slip-number counter in 自社情報 works through Get次伝票番号 and Proc管理. The SlipStore fixture
 * extends OrderDatabases, which provides the data and work databases. It adds a header builder and
 * helpers that set and read the counter row. Each test fills screen lines with setLine or item,
 * calls Entry発注書, and then queries 発注書, 発注書ヘッダ and the master tables directly. Between stores in
 * one test, Clear明細ワーク must run, or the earlier lines would be stored again. The EntryCheck test
 * needs no database.
 */
#include "order/logic/slip_number.h"
#include "order/logic/slip_read.h"
#include "order/logic/slip_store.h"
#include "tests/order_logic/order_fixture.h"

using namespace zemko::order;
using namespace Qt::Literals::StringLiterals;
using zemko::Value;
using zemko::test::money;
using zemko::test::qs;

namespace {

// Shorthand for the null Value expected in columns that hold nothing.
const Value none = Value::null();

// Fixture whose helpers read and write the data database directly, so each test can check the
// stored rows itself.
class SlipStore : public zemko::test::OrderDatabases {
protected:
    // Builds a header with fixed amounts: 税抜計 300, a null 消費税, and 315 for both 合計 and 発注金額. The
    // header-row check below expects these values back exactly as given.
    SlipHeader header(std::int32_t number, const char16_t* supplier = u"山田商店") {
        SlipHeader h;
        h.伝票番号 = number;
        h.日付 = fixedDate();
        h.仕入先名 = qs(supplier);
        h.敬称 = u"様"_s;
        h.税抜計 = money(300);
        h.消費税 = none;
        h.合計 = money(315);
        h.発注金額 = money(315);
        return h;
    }
    // Deletes every row first, so 自社情報 ends up with exactly one row holding v, which may be null.
    void setCounter(const Value& v) {
        data.execute(u"DELETE FROM 自社情報"_s);
        data.insertRow(u"自社情報"_s, {{u"最大発注書番号"_s, v}});
    }
    // ORDER BY rowid makes the read take the oldest row if the table ever holds more than one.
    Value counter() { return data.scalar(u"SELECT 最大発注書番号 FROM 自社情報 ORDER BY rowid"_s); }
    // Counts the stored 発注書 rows of one slip number.
    std::int64_t lines(std::int32_t number) {
        return count(data, u"SELECT count(*) FROM 発注書 WHERE 伝票番号 = ?"_s, {number});
    }
};

TEST_F(SlipStore, StoresEveryLineThatHoldsAnythingWithItsFields) {
    using C = 明細列;
    // Sets one screen line with every field filled, so the column check below covers each field
    // that is stored.
    setLine(1, {{C::品名, u"A"},
                {C::数量, 2.0},
                {C::単位, u"個"},
                {C::単価, money(100)},
                {C::金額, money(200)},
                {C::備考, u"急ぎ"},
                {C::済, true},
                {C::ふりがな, u"えー"},
                {C::商品区分, u"部品"}});
    // The outer spaces around B are expected to be trimmed, and its 非課税 flag is expected to be
    // kept.
    setLine(2, {{C::品名, u"  B  "}, {C::金額, money(100)}, {C::非課税, true}});
    // The inner space of " 小 計" survives and only the leading space is trimmed, so the stored name
    // is "小 計".
    setLine(3, {{C::品名, u" 小 計"}, {C::金額, money(300)}, {C::小計, true}});
    // Line 4 is blank and left out; line 5 has an amount and no name; line 6 comes after both.
    setLine(5, {{C::金額, money(999)}});
    // This line has a 単価 but no 金額, and its amount is expected to stay null rather than be
    // computed.
    setLine(6, {{C::品名, u"C"}, {C::数量, 1.0}, {C::単位, u"箱"}, {C::単価, money(5)}});

    const zemko::Outcome<StoredSlip> r = Entry発注書(data, work, header(1));
    ASSERT_TRUE(r.ok()) << r.failure()->detail.toStdString();
    EXPECT_FALSE(r.failure());
    EXPECT_EQ(r->lineCount, 5);
    // The completion message carries the supplier name with one leading space.
    EXPECT_EQ(r->completion, (ScreenMessage{u"登録"_s, u"完了"_s, u" 山田商店"_s}));

    // Appending '' turns the stored date into text, so it can be compared with a string.
    auto q = data.query(
        u"SELECT 伝票番号, 日付 || '', 仕入先名, 行番号, 伝票区分, 品名, 数量, 単位, 単価, 金額, "
        "備考, 済, 非課税, ふりがな, 小計 FROM 発注書 ORDER BY 行番号"_s);
    // 行番号 runs 0 to 4 with no gap, although the fourth screen line was blank. 伝票区分 is 1 on every
    // row, and unset flags read as false, not null.
    const QList<QList<Value>> expected = {
        {1, u"2006-07-21", u"山田商店", 0, 1, u"A", 2.0, u"個", money(100), money(200), u"急ぎ",
         true, false, u"えー", false},
        {1, u"2006-07-21", u"山田商店", 1, 1, u"B", none, none, none, money(100), none, false, true,
         none, false},
        {1, u"2006-07-21", u"山田商店", 2, 1, u"小 計", none, none, none, money(300), none, false,
         false, none, true},
        {1, u"2006-07-21", u"山田商店", 3, 1, none, none, none, none, money(999), none, false,
         false, none, false},
        {1, u"2006-07-21", u"山田商店", 4, 1, u"C", 1.0, u"箱", money(5), none, none, false, false,
         none, false},
    };
    int row = 0;
    while (q.next()) {
        // Fails at once if more rows than expected come back, before indexing past the list.
        ASSERT_LT(row, expected.size());
        for (int i = 0; i < expected[row].size(); ++i)
            EXPECT_EQ(q.value(i), expected[row][i]) << "row " << row << " column " << i;
        ++row;
    }
    // Catches the opposite case: fewer rows than expected.
    EXPECT_EQ(row, 5);

    // The header row stores 仕入先情報 as empty text, not null. 件名 and メモ stay null because header()
    // leaves them unset.
    auto h = data.query(u"SELECT 伝票番号, 日付 || '', 仕入先名, 仕入先情報, 敬称, "
                        "件名, メモ, 税抜計, 消費税, 合計, 発注金額 FROM 発注書ヘッダ"_s);
    ASSERT_TRUE(h.next());
    const QList<Value> header = {1,    u"2006-07-21", u"山田商店", u"",        u"様",     none,
                                 none, money(300),    none,        money(315), money(315)};
    for (int i = 0; i < header.size(); ++i)
        EXPECT_EQ(h.value(i), header[i]) << "header column " << i;
    EXPECT_FALSE(h.next());

    // The masters: the supplier, the products, the units of the stored lines.
    EXPECT_EQ(count(data, u"SELECT count(*) FROM 仕入先マスタ WHERE 仕入先名 = "
                          "'山田商店' AND 仕入先情報 = '' AND 敬称 = '様'"_s),
              1);
    // Both named products, A and C, are expected to be added to 商品マスタ.
    EXPECT_EQ(count(data, u"SELECT count(*) FROM 商品マスタ WHERE 品名 IN ('A', 'C')"_s), 2);
    EXPECT_TRUE(slotNames(u"単位").contains(u"個"_s));
    EXPECT_TRUE(slotNames(u"単位").contains(u"箱"_s)) << "line 6 is stored, and so is its unit";
    // With no 自社情報 row before, storing slip 1 creates the row holding 1.
    EXPECT_EQ(counter(), Value(1)) << "the first store adds the 自社情報 row";
}

// Which lines a store keeps, wherever the blank lines stand: the stored lines in order with
// their running numbers, and their amounts adding up to the slip's total as the screen's did.
TEST_F(SlipStore, BlankLinesAreLeftOutWhereverTheyStand) {
    using C = 明細列;
    // One screen line: n is its line number on the screen, and qty and amount may be null.
    struct Line {
        int n;
        const char16_t* name; // nullptr: no name
        Value qty;
        Value amount;
        bool subtotal = false;
    };
    struct Case {
        const char* what;
        QList<Line> lines;
        QString storedNames; // in 行番号 order, "-" for a line without a name
    };
    const QList<Case> cases = {
        {"a blank line in the middle",
         {{1, u"A", 1.0, money(1000)},
          {2, u"B", 2.0, money(3000)},
          {3, u"C", 3.0, money(4500)},
          {4, u"D", 1.0, money(3000)},
          {6, u"コピー用紙A4", 2.0, money(7000)},
          {7, nullptr, 5.0, none}},
         u"A|B|C|D|コピー用紙A4|-"_s},
        {"several blank lines",
         {{2, u"A", 1.0, money(10)},
          {5, u"B", 1.0, money(20)},
          {9, u"C", 1.0, money(30)},
          {99, u"Z", 1.0, money(40)}},
         u"A|B|C|Z"_s},
        {"the first line blank", {{2, u"A", 1.0, money(10)}}, u"A"_s},
        {"a line without a name but with a quantity and an amount",
         {{1, nullptr, 3.0, money(600)}, {2, u"B", 1.0, money(5)}},
         u"-|B"_s},
        {"a subtotal line below a blank line",
         {{1, u"A", 1.0, money(100)},
          {2, u"B", 1.0, money(200)},
          {4, u" 小 計", none, money(300), true}},
         u"A|B|小 計"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing between cases keeps the previous case's lines out. Every case stores under
        // number 7, which replaces the previous case's slip.
        ASSERT_TRUE(Clear明細ワーク(work).ok());
        // Adds up the amounts of the lines that are not subtotals. In the first case that is
        // 1000+3000+4500+3000+7000 = 18500. The last line there has a null amount and is skipped.
        std::int64_t screenTotal = 0; // in the currency's units, as the table holds amounts
        for (const Line& l : c.lines) {
            setLine(l.n, {{C::品名, l.name ? Value(qs(l.name)) : none},
                          {C::数量, l.qty},
                          {C::金額, l.amount},
                          {C::小計, l.subtotal}});
            if (!l.subtotal && !l.amount.isNothing())
                screenTotal += l.amount.toCurrency().units();
        }
        const zemko::Outcome<StoredSlip> r = Entry発注書(data, work, header(7));
        ASSERT_TRUE(r.ok());
        // Every Line in the cases holds a name, a quantity or an amount, so each one is expected
        // to be stored.
        EXPECT_EQ(r->lineCount, c.lines.size());
        EXPECT_EQ(data.scalar(u"SELECT group_concat(coalesce(品名, '-'), '|') FROM (SELECT 品名 "
                              "FROM 発注書 WHERE 伝票番号 = 7 ORDER BY 行番号)"_s),
                  Value(c.storedNames));
        // The stored 行番号 must run 0,1,…,count−1, whatever gaps the screen had.
        EXPECT_EQ(data.scalar(u"SELECT group_concat(行番号, ',') FROM (SELECT 行番号 FROM 発注書 "
                              "WHERE 伝票番号 = 7 ORDER BY 行番号)"_s)
                      .toString(),
                  [&] {
                      QStringList numbers;
                      for (int i = 0; i < c.lines.size(); ++i)
                          numbers << QString::number(i);
                      return numbers.join(u',');
                  }());
        // The sum leaves out subtotal rows, the same as screenTotal does. coalesce turns an empty
        // sum into 0.
        EXPECT_EQ(data.scalar(u"SELECT coalesce(sum(金額), 0) FROM 発注書 WHERE 伝票番号 = 7 "
                              "AND NOT 小計"_s)
                      .toInt(),
                  screenTotal);
    }
}

TEST_F(SlipStore, StoringUnderAUsedNumberReplacesTheWholeSlip) {
    // Three old lines under slip 5. The second store must replace all of them, not only the first.
    for (int n = 1; n <= 3; ++n)
        item(n, u"旧", 1, money(10), money(10));
    ASSERT_TRUE(Entry発注書(data, work, header(5)).ok());
    ASSERT_EQ(lines(5), 3);
    ASSERT_TRUE(Clear明細ワーク(work).ok());
    item(1, u"新", 2, money(20), money(40));
    // The second store changes the supplier, 件名 and a two-line メモ as well, so the whole header is
    // replaced.
    SlipHeader h = header(5, u"別の店");
    h.件名 = u"件名あり"_s;
    h.メモ = u"メモ\r\n二行目"_s;
    ASSERT_TRUE(Entry発注書(data, work, h).ok());
    // Only the single new line remains, and the header keeps one row per number.
    EXPECT_EQ(lines(5), 1);
    EXPECT_EQ(data.scalar(u"SELECT 品名 FROM 発注書 WHERE 伝票番号 = 5"_s), Value(u"新"));
    EXPECT_EQ(count(data, u"SELECT count(*) FROM 発注書ヘッダ WHERE 伝票番号 = 5"_s), 1);
    EXPECT_EQ(data.scalar(u"SELECT 件名 FROM 発注書ヘッダ"_s), Value(u"件名あり"));
    // The CRLF inside メモ is expected to be stored unchanged.
    EXPECT_EQ(data.scalar(u"SELECT メモ FROM 発注書ヘッダ"_s), Value(u"メモ\r\n二行目"));
}

TEST_F(SlipStore, AllNinetyNineLinesAreStored) {
    // Fills all 99 lines, which is as many as the reset work table holds.
    for (int n = 1; n <= 99; ++n)
        item(n, u"品", 1, money(1), money(1));
    const zemko::Outcome<StoredSlip> r = Entry発注書(data, work, header(2));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->lineCount, 99);
    // 行番号 starts at 0, so the last of 99 lines is 98.
    EXPECT_EQ(data.scalar(u"SELECT max(行番号) FROM 発注書"_s), Value(98));
}

// hasRow says whether 自社情報 has a row at all, and before is its counter. stored is the slip number
// used for the store, after is the expected counter, and next is the number proposed afterwards.
struct CounterCase {
    const char* name;
    bool hasRow;
    Value before;
    std::int32_t stored;
    Value after;
    std::int32_t next;
};

class CounterTest : public SlipStore, public ::testing::WithParamInterface<CounterCase> {};

// The counter becomes the larger of its old value and the stored number. A missing row or a null
// counter counts as none, so 1 is proposed.
TEST_P(CounterTest, StoreRaisesTheCounter) {
    const CounterCase& c = GetParam();
    data.execute(u"DELETE FROM 自社情報"_s);
    if (c.hasRow)
        setCounter(c.before);
    // Before the store, the proposal is the counter plus one, or 1 when there is no row or the
    // counter is null.
    EXPECT_EQ(Get次伝票番号(data), c.hasRow && !c.before.isNull() ? c.before.toInt() + 1 : 1);
    item(1, u"A", 1, money(1), money(1));
    ASSERT_TRUE(Entry発注書(data, work, header(c.stored)).ok());
    EXPECT_EQ(counter(), c.after);
    // The store keeps a single 自社情報 row, and adds it when none existed.
    EXPECT_EQ(count(data, u"SELECT count(*) FROM 自社情報"_s), 1);
    EXPECT_EQ(Get次伝票番号(data), c.next);
    // Proc管理 Get gives the same next number as Get次伝票番号.
    EXPECT_EQ(Proc管理(data, u"最大発注書番号", u"Get", 0).value(), Value(c.next));
}

// For example, "lower" stores 5 under a counter of 10, which stays 10 and proposes 11. "higher"
// stores 12, which raises the counter to 12 and proposes 13.
INSTANTIATE_TEST_SUITE_P(Cases, CounterTest,
                         ::testing::Values(CounterCase{"lower", true, 10, 5, 10, 11},
                                           CounterCase{"higher", true, 10, 12, 12, 13},
                                           CounterCase{"null", true, Value::null(), 7, 7, 8},
                                           CounterCase{"norow", false, Value(), 1, 1, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SlipStore, CounterEdges) {
    // An unknown key gives an empty Value.
    EXPECT_EQ(Proc管理(data, u"その他", u"Get", 0).value(), Value());
    // At the largest 32-bit signed value, adding one would overflow, so no number is proposed and
    // Get gives an empty Value.
    setCounter(2147483647);
    EXPECT_EQ(Get次伝票番号(data), std::nullopt) << "no number beyond the largest can be proposed";
    EXPECT_EQ(Proc管理(data, u"最大発注書番号", u"Get", 0).value(), Value());
    setCounter(20);
    // A successful Set returns an empty Value and raises 20 to 30.
    EXPECT_EQ(Proc管理(data, u"最大発注書番号", u"Set", u"30"_s).value(), Value());
    EXPECT_EQ(counter(), Value(30));
    // Empty text is accepted without error. A value lower than the counter, 25, leaves 30 as it
    // is.
    EXPECT_TRUE(Proc管理(data, u"最大発注書番号", u"Set", u""_s).ok());
    EXPECT_TRUE(Proc管理(data, u"最大発注書番号", u"Set", u"25"_s).ok());
    EXPECT_EQ(counter(), Value(30)) << "the counter never goes down";
}

TEST_F(SlipStore, ACounterTheDatabaseRefusesGivesItsErrorToTheCaller) {
    setCounter(20);
    // The trigger aborts every update of 自社情報, so the Set fails inside the database.
    data.execute(u"CREATE TRIGGER refuse BEFORE UPDATE ON 自社情報 "
                 u"BEGIN SELECT RAISE(ABORT, 'counter refused'); END"_s);
    const zemko::Outcome<Value> set = Proc管理(data, u"最大発注書番号", u"Set", u"30"_s);
    // Even on failure the value is an empty Value, and the database's text reaches the failure
    // detail.
    EXPECT_EQ(set.value(), Value());
    ASSERT_FALSE(set.ok());
    EXPECT_TRUE(set.failure()->detail.contains(u"counter refused"))
        << set.failure()->detail.toStdString();
    EXPECT_EQ(counter(), Value(20)) << "the counter stays as it was";

    // After the rename the table is gone, so Get fails too, with a non-empty detail.
    data.execute(u"ALTER TABLE 自社情報 RENAME TO 自社情報_old"_s);
    const zemko::Outcome<Value> get = Proc管理(data, u"最大発注書番号", u"Get", 0);
    EXPECT_EQ(get.value(), Value()) << "an empty number, as before";
    ASSERT_FALSE(get.ok());
    EXPECT_FALSE(get.failure()->detail.isEmpty());
}

// The checks run in field order: number, then date, then supplier. Only the first empty one is
// reported, with the field to focus and a check message. A valid form returns the parsed number,
// here 3.
TEST(EntryCheckTest, TheFirstEmptyFieldIsReported) {
    const ScreenMessage check{u"登録"_s, u"チェック"_s, QString()};
    struct Case {
        const char16_t* no;
        bool date;
        const char16_t* supplier;
        EntryCheckResult expected;
    } cases[] = {
        {u"", false, u"", {false, SlipField::txtNo, check, 0}},
        {u"", true, u"A", {false, SlipField::txtNo, check, 0}},
        {u"3", false, u"", {false, SlipField::dt日付, check, 0}},
        {u"3", true, u"", {false, SlipField::cmb仕入先名, check, 0}},
        {u"3", true, u"A", {true, SlipField::None, {}, 3}},
        {u"x", true, u"A", {false, SlipField::txtNo, {u"入力"_s, u"数字のみ"_s, u"伝票番号"_s}, 0}},
        {u"0", true, u"A", {false, SlipField::txtNo, {u"入力"_s, u"範囲外"_s, u"伝票番号"_s}, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EntryCheck(qs(c.no), c.date, qs(c.supplier)), c.expected)
            << qs(c.no).toStdString() << c.date << qs(c.supplier).toStdString();
    // The confirmation message puts one space before the supplier name.
    EXPECT_EQ(Confirm登録Message(u"山田"), (ScreenMessage{u"登録"_s, u"確認"_s, u" 山田"_s}));
}

TEST_F(SlipStore, AStoreThatFailsHalfwayLeavesTheOldSlipIntact) {
    item(1, u"旧1", 1, money(10), money(10));
    item(2, u"旧2", 1, money(10), money(10));
    SlipHeader old = header(8);
    old.仕入先情報 = u"旧住所"_s;
    // The old slip 8 has two lines and the address 旧住所, so any partial overwrite would show up.
    ASSERT_TRUE(Entry発注書(data, work, old).ok());
    setCounter(8);
    const auto productsBefore = count(data, u"SELECT count(*) FROM 商品マスタ"_s);

    // The database refuses the second line of the new slip.
    data.execute(u"CREATE TRIGGER refuse BEFORE INSERT ON 発注書 WHEN NEW.行番号 = 1 "
                 "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END"_s);
    ASSERT_TRUE(Clear明細ワーク(work).ok());
    // ダース is a new unit that must not reach the 単位 list when the store fails.
    item(1, u"新1", 3, money(7), money(21), u"ダース");
    item(2, u"新2", 3, money(7), money(21));
    // The header is built for 9 and then renumbered, so the replacement really targets the
    // existing slip 8.
    SlipHeader replacement = header(9, u"山田商店");
    replacement.伝票番号 = 8;
    replacement.仕入先情報 = u"新住所"_s;
    const zemko::Outcome<StoredSlip> r = Entry発注書(data, work, replacement);
    EXPECT_FALSE(r.ok());
    ASSERT_TRUE(r.failure());
    // The failure carries a fixed user-facing text plus the database's own message in detail.
    EXPECT_EQ(r.failure()->what, u"伝票を登録できませんでした。"_s);
    EXPECT_TRUE(r.failure()->detail.contains(u"disk I/O error"))
        << r.failure()->detail.toStdString();
    // On failure the value still exists, with an empty completion message.
    EXPECT_EQ(r->completion, ScreenMessage{});

    // Everything is expected as before the failed store: both old lines, the header, the
    // supplier's address, the product count, the unit list and the counter. No transaction may be
    // left open.
    EXPECT_EQ(lines(8), 2);
    EXPECT_EQ(data.scalar(u"SELECT group_concat(品名, ',') FROM (SELECT 品名 FROM "
                          "発注書 WHERE 伝票番号 = 8 ORDER BY 行番号)"_s),
              Value(u"旧1,旧2"));
    EXPECT_EQ(count(data, u"SELECT count(*) FROM 発注書ヘッダ WHERE 伝票番号 = 8"_s), 1);
    EXPECT_EQ(data.scalar(u"SELECT 仕入先情報 FROM 仕入先マスタ"_s), Value(u"旧住所"));
    EXPECT_EQ(count(data, u"SELECT count(*) FROM 商品マスタ"_s), productsBefore);
    EXPECT_FALSE(slotNames(u"単位").contains(u"ダース"_s));
    EXPECT_EQ(counter(), Value(8));
    EXPECT_FALSE(data.inTransaction());
}

// Converted data may hold a line whose name is empty text: only a Null name ends the slip, so
// such a slip read and stored again keeps every line.
TEST_F(SlipStore, AnEmptyNameIsALineAndReadingAndStoringAgainKeepsEveryLine) {
    // Slip 4 is written straight into the tables, bypassing Entry発注書. Its middle line has empty
    // text as its name.
    data.insertRow(u"発注書ヘッダ"_s,
                   {{u"伝票番号"_s, 4}, {u"日付"_s, fixedDate()}, {u"仕入先名"_s, u"山田商店"_s}});
    int n = 0;
    for (const char16_t* name : {u"A", u"", u"C"})
        data.insertRow(u"発注書"_s, {{u"伝票番号"_s, 4},
                                     {u"日付"_s, fixedDate()},
                                     {u"仕入先名"_s, u"山田商店"_s},
                                     {u"行番号"_s, n++},
                                     {u"伝票区分"_s, 1},
                                     {u"品名"_s, qs(name)}});
    // Reading loads the slip into the work table. The empty-text name counts as a line, so 3 lines
    // load.
    const zemko::Outcome<LoadedSlip> loaded = Read発注書(data, work, 4, settings(), fixedDate());
    ASSERT_TRUE(loaded->found);
    ASSERT_EQ(loaded->lineCount, 3);

    const zemko::Outcome<StoredSlip> r = Entry発注書(data, work, header(4));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->lineCount, 3);
    // The empty name is stored back as empty text, so the concatenation keeps two separators:
    // A||C.
    EXPECT_EQ(data.scalar(u"SELECT group_concat(品名, '|') FROM (SELECT 品名 FROM "
                          "発注書 WHERE 伝票番号 = 4 ORDER BY 行番号)"_s),
              Value(u"A||C"));
}

TEST_F(SlipStore, ASlipWithoutADateIsNotStored) {
    SlipHeader h = header(3);
    // A null QDate makes the store fail before any header row is written.
    h.日付 = QDate();
    const zemko::Outcome<StoredSlip> r = Entry発注書(data, work, h);
    EXPECT_FALSE(r.ok());
    ASSERT_TRUE(r.failure());
    EXPECT_EQ(count(data, u"SELECT count(*) FROM 発注書ヘッダ"_s), 0);
}

} // namespace

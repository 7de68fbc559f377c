/*
 * Tests the tables of the work database. Clear明細ワーク resets w明細 to 99 blank lines, either
 * completely or not at all. SetDD品名 copies 商品マスタ into w商品参照 in the chosen order. Clear発注書Work
 * resets the order screen either partly or fully. All of them use the data and work databases of
 * OrderDatabases.
 */
#include "order/logic/line_work_table.h"
#include "order/logic/order_history.h"
#include "order/logic/slip_reset.h"
#include "tests/order_logic/order_fixture.h"

using namespace Qt::Literals::StringLiterals;

using namespace zemko::order;
using zemko::Value;
using zemko::test::money;
using zemko::test::qs;

namespace {

const Value none = Value::null();

using WorkTables = zemko::test::OrderDatabases;

TEST_F(WorkTables, TheResetLeaves99BlankLinesInOrder) {
    using C = 明細列;
    // One filled line is added and the rows above 50 are deleted, so the reset must both clear
    // lines and add the missing ones.
    setLine(7, {{C::品名, u"A"}, {C::金額, money(5)}, {C::済, true}, {C::小計, true}});
    work.execute(u"DELETE FROM w明細 WHERE 行番号 > 50"_s);
    ASSERT_TRUE(Clear明細ワーク(work).ok());
    const QList<明細Line> lines = read明細(work);
    ASSERT_EQ(lines.size(), 99);
    for (int i = 0; i < 99; ++i)
        EXPECT_EQ(lines[i], 明細Line::blank(i + 1));
    // The table's own order (rowid) is the 行番号 order, for readers that open it by name.
    auto q = work.query(u"SELECT 行番号 FROM w明細 ORDER BY rowid"_s);
    for (int n = 1; q.next(); ++n)
        EXPECT_EQ(q.value(0).toInt(), n);
}

TEST_F(WorkTables, AFailedResetLeavesTheTableAsItWas) {
    using C = 明細列;
    setLine(1, {{C::品名, u"残る"}});
    // The trigger makes the reset fail on its sixtieth insert, partway through rebuilding the
    // table.
    work.execute(u"CREATE TRIGGER refuse BEFORE INSERT ON w明細 WHEN NEW.行番号 = 60 "
                 "BEGIN SELECT RAISE(ABORT, 'disk full'); END"_s);
    const zemko::Outcome<> r = Clear明細ワーク(work);
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.failure()->detail.contains(u"disk full"));
    // Still 99 lines, with the old name kept, so the failed reset is undone as a whole.
    EXPECT_EQ(read明細(work).size(), 99);
    EXPECT_EQ(line(1).品名, Value(u"残る"));
}

TEST_F(WorkTables, TheProductDropDownFollowsTheListOrder) {
    // B品 comes first by reading (あ) but last by name, so each sort order gives a different list.
    addProduct(u"B品"_s, u"個"_s, money(2), false, u"あ"_s);
    addProduct(u"A品"_s, none, none, true, u"い"_s);
    auto names = [&] {
        return work
            .scalar(u"SELECT group_concat(品名, ',') FROM (SELECT 品名 FROM "
                    "w商品参照 ORDER BY rowid)"_s)
            .toString();
    };
    ASSERT_TRUE(SetDD品名(data, work, u"品名順").ok());
    EXPECT_EQ(names(), u"A品,B品"_s);
    ASSERT_TRUE(SetDD品名(data, work, u"ふりがな").ok());
    EXPECT_EQ(names(), u"B品,A品"_s);
    // A null order falls back to reading order, the same as ふりがな.
    ASSERT_TRUE(SetDD品名(data, work, Value()).ok());
    EXPECT_EQ(names(), u"B品,A品"_s);
    // The unit price and the 非課税 flag are copied along with each name.
    EXPECT_EQ(work.scalar(u"SELECT 単価 FROM w商品参照 WHERE 品名 = 'B品'"_s), money(2));
    EXPECT_EQ(work.scalar(u"SELECT 非課税 FROM w商品参照 WHERE 品名 = 'A品'"_s), Value(true));
    data.execute(u"DELETE FROM 商品マスタ"_s);
    // With an empty master, the reference table is emptied and the call still succeeds.
    ASSERT_TRUE(SetDD品名(data, work, u"品名順").ok());
    EXPECT_EQ(count(work, u"SELECT count(*) FROM w商品参照"_s), 0);
}

TEST_F(WorkTables, TheFullResetRebuildsTheListsAndProposesTheNextNumber) {
    addProduct(u"ボルト"_s, u"本"_s, money(120), false, u"ぼると"_s);
    addSupplier(u"山田商店"_s, none, none, u"やまだ"_s);
    setSlot(u"単位", u"01", u"個"_s);
    // The counter is 41, so a full reset is expected to propose 42.
    data.insertRow(u"自社情報"_s, {{u"最大発注書番号"_s, 41}});
    work.insertRow(u"w履歴リスト"_s, {{u"品名"_s, u"古い行"_s}});
    using C = 明細列;
    setLine(3, {{C::品名, u"消える"}});

    // A partial reset (false) clears only the lines. It builds no supplier list, proposes no
    // number, and leaves the history table alone.
    const zemko::Outcome<ResetWork> partial = Clear発注書Work(data, work, settings(), false);
    EXPECT_EQ(line(3).品名, none);
    EXPECT_FALSE(partial->仕入先名List);
    EXPECT_EQ(partial->txtNo, QString());
    EXPECT_EQ(count(work, u"SELECT count(*) FROM w履歴リスト"_s), 1);

    // A full reset also rebuilds the lists and the reference tables, empties w履歴リスト, and proposes
    // the counter plus one.
    const zemko::Outcome<ResetWork> full = Clear発注書Work(data, work, settings(), true);
    EXPECT_EQ(full->txtNo, u"42"_s);
    EXPECT_EQ(full->仕入先名List, QStringList{u"山田商店"_s});
    EXPECT_EQ(full->履歴品名List, QStringList{u"ボルト"_s});
    EXPECT_TRUE(full->dd.単位 && full->dd.備考);
    EXPECT_EQ(count(work, u"SELECT count(*) FROM w履歴リスト"_s), 0);
    EXPECT_EQ(count(work, u"SELECT count(*) FROM w商品参照"_s), 1);
    EXPECT_EQ(count(work, u"SELECT count(*) FROM w単位参照"_s), 1);
    EXPECT_EQ(read明細(work).size(), 99);
}

} // namespace

/*
 * Tests deleting lines and inserting subtotal lines in the 99-line w明細 work table. Each test fills
 * lines through the fixture helpers, calls LineDelete or Create小計, and checks the returned status,
 * the moved lines, and that the table is still whole. Refusals, the no-room case and a forced
 * mid-rebuild failure must all leave every line exactly as it was, with no transaction left open.
 */
#include "order/logic/line_operations.h"
#include "tests/order_logic/order_fixture.h"

using namespace Qt::Literals::StringLiterals;

using namespace zemko::order;
using zemko::Value;
using zemko::test::money;
using zemko::test::qs;

namespace {

const Value none = Value::null();
using Status = LineOperation::Status;

class LineOperations : public zemko::test::OrderDatabases {
protected:
    QStringList names() {
        QStringList out;
        for (const 明細Line& l : read明細(work))
            out << (l.品名.isNull() ? QString() : l.品名.toString());
        while (!out.isEmpty() && out.last().isEmpty())
            out.removeLast();
        return out;
    }
    // The table is whole: 99 rows numbered 1..99 in rowid order.
    void expectWhole() {
        // Comparing 行番号 against a counter in rowid order checks that a rebuild also keeps the
        // physical row order, not just the numbers.
        auto q = work.query(u"SELECT 行番号 FROM w明細 ORDER BY rowid"_s);
        int n = 0;
        while (q.next())
            EXPECT_EQ(q.value(0).toInt(), ++n);
        EXPECT_EQ(n, 99);
    }
    // Writes a line shaped like the subtotal lines Create小計 produces: the 小計品名 name, the given
    // amount and the 小計 flag set.
    void subtotal(int n, std::int64_t amount) {
        using C = 明細列;
        setLine(n, {{C::品名, qs(小計品名)}, {C::金額, money(amount)}, {C::小計, true}});
    }
};

TEST_F(LineOperations, DeletingTheFirstLineMovesTheOthersUpWithAllTheirFields) {
    using C = 明細列;
    item(1, u"A", 1, money(1), money(1));
    setLine(2, {{C::品名, u"B"},
                {C::備考, u"備"},
                {C::済, true},
                {C::非課税, true},
                {C::ふりがな, u"びー"},
                {C::商品区分, u"区"},
                {C::数量, 2.0}});
    item(3, u"C", 1, money(3), money(3));
    // Copies every field of B before the delete, so the check after it proves that only 行番号
    // changed when B moved up.
    明細Line oldB = line(2);
    EXPECT_EQ(LineDelete(work, 1)->status, Status::Done);
    expectWhole();
    EXPECT_EQ(names(), (QStringList{u"B"_s, u"C"_s}));
    oldB.行番号 = 1;
    EXPECT_EQ(line(1), oldB);
    EXPECT_EQ(line(3), 明細Line::blank(3));
}

TEST_F(LineOperations, DeletingAMiddleOrTheLastLine) {
    item(1, u"A", 1, money(1), money(1));
    item(3, u"C", 1, money(3), money(3)); // line 2 is blank
    subtotal(4, 4);
    item(99, u"Z", 1, money(9), money(9));
    EXPECT_EQ(LineDelete(work, 2)->status, Status::Done);
    expectWhole();
    EXPECT_EQ(names().mid(0, 3), (QStringList{u"A"_s, u"C"_s, u" 小 計"_s}));
    EXPECT_EQ(line(3).金額, money(4)) << "a moved subtotal keeps its amount";
    EXPECT_EQ(line(98).品名, Value(u"Z"));
    EXPECT_EQ(line(99), 明細Line::blank(99));

    EXPECT_EQ(LineDelete(work, 98)->status, Status::Done);
    expectWhole();
    EXPECT_EQ(line(98), 明細Line::blank(98));
    EXPECT_EQ(line(1).品名, Value(u"A"));
    item(99, u"Y", 1, money(1), money(1));
    EXPECT_EQ(LineDelete(work, 99)->status, Status::Done);
    EXPECT_EQ(line(99), 明細Line::blank(99));
    EXPECT_EQ(names(), (QStringList{u"A"_s, u"C"_s, u" 小 計"_s}));
    // Line numbers outside 1..99 report NoLine instead of Done.
    EXPECT_EQ(LineDelete(work, 0)->status, Status::NoLine);
    EXPECT_EQ(LineDelete(work, 100)->status, Status::NoLine);
}

TEST_F(LineOperations, ASubtotalSumsTheLinesSinceThePreviousSubtotal) {
    item(1, u"A", 1, money(100), money(100));
    item(2, u"B", 1, money(200), money(200));
    item(3, u"C", 1, none, none);
    item(4, u"D", 1, money(300), money(300));
    item(5, u"E", 1, money(5), money(5));
    zemko::Outcome<LineOperation> r = Create小計(work, 5);
    ASSERT_EQ(r->status, Status::Done);
    EXPECT_EQ(r->subtotal, zemko::Currency::fromInteger(600));
    expectWhole();
    明細Line expected = 明細Line::blank(5);
    expected.品名 = u" 小 計"_s;
    expected.金額 = money(600);
    expected.小計 = true;
    EXPECT_EQ(line(5), expected);
    EXPECT_EQ(line(6).品名, Value(u"E"));

    // A later subtotal only counts the lines after the earlier one.
    item(7, u"F", 1, money(50), money(50));
    item(8, u"G", 1, money(70), money(70));
    item(9, u"H", 1, money(1), money(1));
    r = Create小計(work, 9);
    ASSERT_EQ(r->status, Status::Done);
    EXPECT_EQ(line(9).金額, money(5 + 50 + 70));
    EXPECT_EQ(line(10).品名, Value(u"H"));
}

TEST_F(LineOperations, ASubtotalOverLinesWithoutAmountsIsZero) {
    item(1, u"A", 1, none, none);
    item(2, u"B", 1, none, none);
    ASSERT_EQ(Create小計(work, 3)->status, Status::Done);
    // A sum over only null amounts is stored as zero, not as null.
    EXPECT_EQ(line(3).金額, money(0));
    EXPECT_EQ(line(3).小計, Value(true));
}

TEST_F(LineOperations, RefusalsChangeNothing) {
    const auto note = [](const char16_t* text) {
        return ScreenMessage{u"その他"_s, u"注意"_s, qs(text)};
    };
    item(1, u"A", 1, money(1), money(1));
    subtotal(2, 1);
    item(3, u"B", 1, money(1), money(1));
    // line 4 blank
    item(5, u"C", 1, money(1), money(1));
    item(6, u"D", 1, money(1), money(1));
    subtotal(7, 2);
    // The whole table is captured so that, after every refusal, the test can check that no line
    // changed.
    const QList<明細Line> before = read明細(work);
    struct Case {
        int N;
        ScreenMessage refusal;
    } cases[] = {
        {1, note(u"1行目には小計は作成できません。")},
        {2, note(u"小計行を重ねて計を作成することはできません。")},
        {3, note(u"小計の次行には小計は作成できません。")},
        {5, note(u"直前行が空白行のとき小計は作成できません。")},
        {6, note(u"小計の前行には小計は作成できません。")},
    };
    for (const Case& c : cases) {
        const zemko::Outcome<LineOperation> r = Create小計(work, c.N);
        EXPECT_EQ(r->status, Status::Refused) << c.N;
        EXPECT_EQ(r->refusal, c.refusal) << c.N;
    }
    EXPECT_EQ(Create小計(work, 0)->status, Status::NoLine);
    EXPECT_EQ(read明細(work), before);
}

TEST_F(LineOperations, NoRoomWhenLine99IsUsed) {
    const ScreenMessage noRoom{u"行指定"_s, u"余白なし"_s, QString()};
    item(1, u"A", 1, money(1), money(1));
    item(2, u"B", 1, money(1), money(1));
    using C = 明細列;
    // Whatever a store would keep of line 99 keeps the insertion back.
    const std::pair<C, Value> held[] = {{C::金額, money(7)},       {C::品名, Value(u"最後")},
                                        {C::備考, Value(u"至急")}, {C::数量, 5.0},
                                        {C::単位, Value(u"箱")},   {C::単価, money(3)}};
    for (const auto& [column, value] : held) {
        SCOPED_TRACE(fieldName(column).toStdString());
        setLine(99, {{column, value}});
        EXPECT_EQ(Create小計(work, 2)->refusal, noRoom);
        EXPECT_EQ(read明細(work).last().field(column), value) << "line 99 is kept";
        setLine(99, {{column, none}});
    }

    // With line 99 blank the insertion pushes it out; a subtotal on line 99 itself is allowed.
    ASSERT_EQ(Create小計(work, 2)->status, Status::Done);
    expectWhole();
    for (int n = 4; n <= 98; ++n)
        item(n, u"X", 1, money(1), money(1));
    EXPECT_EQ(Create小計(work, 99)->status, Status::Done);
    EXPECT_EQ(line(99).金額, money(96)) << "B on line 3 and the 95 lines of X";
    expectWhole();
}

TEST_F(LineOperations, AFailedRebuildLeavesAll99LinesAsTheyWere) {
    item(1, u"A", 1, money(1), money(1));
    item(2, u"B", 1, money(2), money(2));
    const QList<明細Line> before = read明細(work);
    // The trigger aborts the insert of row 50 partway through the rebuild. This proves that the
    // rows already written are rolled back.
    work.execute(u"CREATE TRIGGER refuse BEFORE INSERT ON w明細 WHEN NEW.行番号 = 50 "
                 "BEGIN SELECT RAISE(ABORT, 'disk full'); END"_s);
    zemko::Outcome<LineOperation> r = LineDelete(work, 1);
    ASSERT_FALSE(r.ok());
    // The database error text is passed through in the failure detail.
    EXPECT_TRUE(r.failure()->detail.contains(u"disk full"));
    EXPECT_EQ(read明細(work), before);
    // Create小計 rebuilds the table the same way, so the same trigger makes it fail and keep every
    // line as well.
    r = Create小計(work, 3);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(read明細(work), before);
    EXPECT_FALSE(work.inTransaction());
}

} // namespace

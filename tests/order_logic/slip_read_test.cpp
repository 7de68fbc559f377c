/*
 * Tests reading a stored slip into the work table with Read発注書, deleting a slip with Delete発注書,
 * and the slip-number box checks. Headers and lines are inserted straight into 発注書ヘッダ and 発注書, or
 * stored through Entry発注書. The read result carries whether the slip was found, its header, the
 * line count and recomputed totals, while w明細 always ends with 99 lines.
 */
#include "order/logic/slip_number.h"
#include "order/logic/slip_read.h"
#include "order/logic/slip_store.h"
#include "tests/order_logic/order_fixture.h"

using namespace Qt::Literals::StringLiterals;

using namespace zemko::order;
using zemko::Value;
using zemko::test::money;
using zemko::test::qs;

namespace {

const Value none = Value::null();

class SlipRead : public zemko::test::OrderDatabases {
protected:
    // Inserts a header with stock values. Extra assignments are appended after the defaults.
    void addHeader(std::int32_t number, zemko::db::Assignments extra = {}) {
        zemko::db::Assignments values{{u"伝票番号"_s, number},
                                      {u"日付"_s, QDate(2006, 4, 1)},
                                      {u"仕入先名"_s, u"山田商店"_s},
                                      {u"仕入先情報"_s, u"東京"_s},
                                      {u"敬称"_s, u"御中"_s}};
        values += extra;
        data.insertRow(u"発注書ヘッダ"_s, values);
    }
    void addLine(std::int32_t number, int 伝票区分, int 行番号, const QString& name,
                 const Value& amount = Value::null()) {
        data.insertRow(u"発注書"_s, {{u"伝票番号"_s, number},
                                     {u"伝票区分"_s, 伝票区分},
                                     {u"行番号"_s, 行番号},
                                     {u"品名"_s, name},
                                     {u"金額"_s, amount}});
    }
};

TEST_F(SlipRead, AStoredSlipComesBackAsItWasStored) {
    using C = 明細列;
    setLine(1, {{C::品名, u"A"},
                {C::数量, 2.5},
                {C::単位, u"個"},
                {C::単価, money(400)},
                {C::金額, money(1000)},
                {C::備考, u"急"},
                {C::済, true},
                {C::ふりがな, u"えー"},
                {C::商品区分, u"部品"}});
    setLine(2, {{C::品名, u"B"}, {C::金額, money(500)}, {C::非課税, true}});
    setLine(3, {{C::品名, u" 小 計"}, {C::金額, money(1500)}, {C::小計, true}});
    SlipHeader h;
    h.伝票番号 = 12;
    h.日付 = QDate(2006, 7, 1);
    h.仕入先名 = u"山田商店"_s;
    h.仕入先情報 = u"〒100-0001\r\n東京都"_s;
    h.敬称 = u"御中"_s;
    h.件名 = u"件名"_s;
    h.税抜計 = money(1500);
    h.消費税 = money(50);
    h.合計 = money(1550);
    h.発注金額 = money(1400); // typed by hand
    // Stores the header together with the current w明細 lines. The work table is then cleared, so
    // the read must refill it from the database alone.
    ASSERT_TRUE(Entry発注書(data, work, h).ok());
    ASSERT_TRUE(Clear明細ワーク(work).ok());

    const zemko::Outcome<LoadedSlip> r = Read発注書(data, work, 12, settings(u"外税"), fixedDate());
    ASSERT_TRUE(r->found);
    EXPECT_EQ(r->lineCount, 3);
    EXPECT_EQ(r->header.日付, QDate(2006, 7, 1));
    EXPECT_EQ(r->header.仕入先名, u"山田商店"_s);
    EXPECT_EQ(r->header.仕入先情報, u"〒100-0001\r\n東京都"_s);
    EXPECT_EQ(r->header.敬称, u"御中"_s);
    EXPECT_EQ(r->header.件名, u"件名"_s);
    EXPECT_EQ(r->header.メモ, QString());
    EXPECT_EQ(r->header.発注金額, money(1400));
    // The totals are recomputed; the stored order amount stays.
    EXPECT_EQ(r->totals.value(), (Totals{money(1500), money(50), money(1550), money(1400)}));

    明細Line a = 明細Line::blank(1);
    a.品名 = u"A";
    a.数量 = 2.5;
    a.単位 = u"個";
    a.単価 = money(400);
    a.金額 = money(1000);
    a.備考 = u"急";
    a.済 = true;
    a.ふりがな = u"えー";
    EXPECT_EQ(line(1), a) << "商品区分 is not stored and comes back empty";
    // The subtotal's name is read back without the leading space it had on screen.
    EXPECT_EQ(line(3).品名, Value(u"小 計"));
    EXPECT_EQ(line(3).小計, Value(true));
    EXPECT_EQ(line(4), 明細Line::blank(4));
    EXPECT_EQ(read明細(work).size(), 99);
}

TEST_F(SlipRead, LinesComeInKindThenLineOrderAndAtMost99) {
    addHeader(3, {{u"発注金額"_s, money(5)}});
    // Lines are inserted out of order, and slip 4's line must not appear in slip 3.
    addLine(3, 2, 0, u"区分2の0"_s);
    addLine(3, 1, 1, u"区分1の1"_s);
    addLine(3, 1, 0, u"区分1の0"_s);
    addLine(4, 1, 0, u"別の伝票"_s);
    zemko::Outcome<LoadedSlip> r = Read発注書(data, work, 3, settings(), fixedDate());
    ASSERT_TRUE(r->found);
    EXPECT_EQ(line(1).品名, Value(u"区分1の0"));
    EXPECT_EQ(line(2).品名, Value(u"区分1の1"));
    EXPECT_EQ(line(3).品名, Value(u"区分2の0"));
    EXPECT_EQ(line(4).品名, none);
    // With only null amounts the untaxed total is 0, tax and total are null, and the stored order
    // amount of 5 is kept.
    EXPECT_EQ(r->totals.value(), (Totals{money(0), none, none, money(5)}));

    for (int i = 0; i < 105; ++i)
        addLine(6, 1, 104 - i, u"L%1"_s.arg(104 - i), money(1));
    addHeader(6);
    r = Read発注書(data, work, 6, settings(u"非課税"), fixedDate());
    EXPECT_EQ(r->lineCount, 99);
    const QList<明細Line> lines = read明細(work);
    ASSERT_EQ(lines.size(), 99);
    EXPECT_EQ(lines.first().品名, Value(u"L0"));
    EXPECT_EQ(lines.last().品名, Value(u"L98"));
    // Under 非課税 settings the total is the 99 loaded amounts of 1 each, and the six dropped lines
    // are not counted.
    EXPECT_EQ(r->totals->合計, money(99));
}

TEST_F(SlipRead, NullHeaderFieldsAndAnUnknownNumber) {
    // A header holding only its number shows how each null field is read.
    data.insertRow(u"発注書ヘッダ"_s, {{u"伝票番号"_s, 9}});
    addLine(9, 1, 0, u"A"_s, money(100));
    zemko::Outcome<LoadedSlip> r = Read発注書(data, work, 9, settings(), fixedDate());
    ASSERT_TRUE(r->found);
    EXPECT_FALSE(r->header.日付.isValid()) << "a Null date empties the date box";
    EXPECT_FALSE(r->header.仕入先名) << "left as the reset left it";
    EXPECT_FALSE(r->header.仕入先情報);
    EXPECT_EQ(r->header.敬称, QString());
    EXPECT_EQ(r->header.発注金額, none);

    // Lines without a header are not shown; the empty slip under today's date.
    using C = 明細列;
    setLine(1, {{C::品名, u"画面の行"}});
    addLine(77, 1, 0, u"見出しなし"_s);
    r = Read発注書(data, work, 77, settings(), fixedDate());
    EXPECT_FALSE(r->found);
    EXPECT_EQ(r->header.日付, fixedDate());
    EXPECT_EQ(r->totals.value(), (Totals{none, none, none, none}));
    const QList<明細Line> lines = read明細(work);
    ASSERT_EQ(lines.size(), 99);
    EXPECT_EQ(lines.first(), 明細Line::blank(1));
}

TEST_F(SlipRead, DeleteRemovesHeaderAndLinesTogether) {
    addHeader(5);
    addLine(5, 1, 0, u"A"_s);
    addLine(5, 1, 1, u"B"_s);
    addHeader(6);
    addLine(6, 1, 0, u"C"_s);
    // Both the header and the lines of slip 5 are removed, and slip 6's line remains.
    EXPECT_EQ(Delete発注書(data, 5), zemko::Outcome<>{});
    EXPECT_EQ(count(data, u"SELECT count(*) FROM 発注書 WHERE 伝票番号 = 5"_s), 0);
    EXPECT_EQ(count(data, u"SELECT count(*) FROM 発注書ヘッダ WHERE 伝票番号 = 5"_s), 0);
    EXPECT_EQ(count(data, u"SELECT count(*) FROM 発注書"_s), 1);
    EXPECT_TRUE(Delete発注書(data, 1234).ok()) << "a number without a slip deletes nothing";
    // The confirmation message carries the slip-number text as its third part.
    EXPECT_EQ(Confirm削除Message(u"6"), (ScreenMessage{u"削除"_s, u"伝票確認"_s, u"6"_s}));

    // A delete that fails halfway deletes nothing of the slip.
    data.execute(u"CREATE TRIGGER refuse BEFORE DELETE ON 発注書ヘッダ BEGIN "
                 "SELECT RAISE(ABORT, 'database is locked'); END"_s);
    const zemko::Outcome<> r = Delete発注書(data, 6);
    EXPECT_FALSE(r.ok());
    ASSERT_TRUE(r.failure());
    EXPECT_EQ(r.failure()->what, u"伝票を削除できませんでした。"_s);
    EXPECT_TRUE(r.failure()->detail.contains(u"database is locked"));
    EXPECT_EQ(count(data, u"SELECT count(*) FROM 発注書 WHERE 伝票番号 = 6"_s), 1);
}

TEST(SlipNumber, TheSlipNumberBoxAcceptsWholeNumbersFrom1) {
    // Text with anything but digits (after trimming spaces) gets the digits message. A number
    // written with a sign or a decimal point, or outside 1..2147483647, gets the range message.
    const ScreenMessage digits{u"入力"_s, u"数字のみ"_s, u"伝票番号"_s};
    const ScreenMessage range{u"入力"_s, u"範囲外"_s, u"伝票番号"_s};
    using K = SlipNumberCheck::Kind;
    struct Case {
        const char16_t* text;
        SlipNumberCheck expected;
    } cases[] = {
        {u"", {K::Empty, 0, {}}},
        {u"1", {K::Valid, 1, {}}},
        {u" 42 ", {K::Valid, 42, {}}},
        {u"2147483647", {K::Valid, 2147483647, {}}},
        {u"abc", {K::Refused, 0, digits}},
        {u"12a", {K::Refused, 0, digits}},
        {u"1 2", {K::Refused, 0, digits}},
        {u"0", {K::Refused, 0, range}},
        {u"-3", {K::Refused, 0, range}},
        {u"2.5", {K::Refused, 0, range}},
        {u"2147483648", {K::Refused, 0, range}},
        {u"99999999999999999999", {K::Refused, 0, range}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Check伝票番号(qs(c.text)), c.expected) << qs(c.text).toStdString();
}

TEST(SlipNumber, NextAndPreviousStayWithinTheRange) {
    // Previous stops at 1 and Next stops at 2147483647. A negative number gives 1, and empty,
    // non-numeric or decimal text gives no number.
    EXPECT_EQ(Previous伝票番号(u"1"), 1);
    EXPECT_EQ(Previous伝票番号(u"10"), 9);
    EXPECT_EQ(Next伝票番号(u"10"), 11);
    EXPECT_EQ(Next伝票番号(u"2147483647"), 2147483647);
    EXPECT_EQ(Previous伝票番号(u"-5"), 1);
    EXPECT_EQ(Next伝票番号(u""), std::nullopt);
    EXPECT_EQ(Previous伝票番号(u"abc"), std::nullopt);
    EXPECT_EQ(Next伝票番号(u"2.5"), std::nullopt);
}

} // namespace

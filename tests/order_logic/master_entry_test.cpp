/*
 * Tests the master-table entry functions. AutoEntryコードマスタ writes a name into the first free (null
 * sname) slot of one kind in コードマスタ, in code order. ReadDD copies slot names into the work
 * database's drop-down tables. AutoEntry商品 and AutoEntry顧客マスタ add or update products and suppliers
 * from slip lines and header boxes, and the Seek functions look them up. Slot names match exactly,
 * while product and supplier names match regardless of ASCII letter case. Failures surface in the
 * returned Outcome, and the OrThrow variant throws instead.
 */
#include "order/logic/line_editing.h"
#include "order/logic/master_entry.h"
#include "order/logic/supplier_entry.h"
#include "tests/order_logic/order_fixture.h"

using namespace Qt::Literals::StringLiterals;

using namespace zemko::order;
using zemko::Value;
using zemko::test::money;
using zemko::test::qs;

namespace {

const Value none = Value::null();

using CodeSlots = zemko::test::OrderDatabases;

TEST_F(CodeSlots, ANewNameTakesTheFirstFreeSlot) {
    setSlot(u"単位", u"01", u"U1"_s);
    setSlot(u"単位", u"02", u"U2"_s);
    setSlot(u"単位", u"03", u"U3"_s);
    // With codes 01 to 03 taken, U4 lands in code 04, the first null slot in code order. A true
    // value means a slot was written.
    EXPECT_TRUE(AutoEntryコードマスタ(data, u"単位", u"U4").value());
    EXPECT_EQ(slotNames(u"単位").mid(0, 5),
              (QStringList{u"U1"_s, u"U2"_s, u"U3"_s, u"U4"_s, u"<null>"_s}));
    // Already there (exact comparison): nothing changes.
    EXPECT_FALSE(AutoEntryコードマスタ(data, u"単位", u"U1").value());
    // Slot names compare case-sensitively, so u1 counts as new and takes slot 05.
    EXPECT_TRUE(AutoEntryコードマスタ(data, u"単位", u"u1").value()) << "case counts";
    EXPECT_EQ(slotNames(u"単位").at(4), u"u1"_s);
    // A freed slot before the others is taken next.
    setSlot(u"単位", u"02", none);
    // Freeing code 02 makes it the first null slot, so U6 goes there and not after the used ones.
    EXPECT_TRUE(AutoEntryコードマスタ(data, u"単位", u"U6").value());
    EXPECT_EQ(slotNames(u"単位").at(1), u"U6"_s);
    // The other kinds are untouched.
    EXPECT_EQ(slotNames(u"備考").count(u"<null>"_s), 30);
}

TEST_F(CodeSlots, AllSlotsTakenOrNoRowsOrNoTextEnterNothing) {
    // Fills codes "01" to "30" (zero-padded to two digits) so that no 備考 slot is free.
    for (int i = 1; i <= 30; ++i)
        setSlot(u"備考", u"%1"_s.arg(i, 2, 10, QChar(u'0')), QString(u"R"_s + QString::number(i)));
    const QStringList before = slotNames(u"備考");
    EXPECT_FALSE(AutoEntryコードマスタ(data, u"備考", u"新しい備考").value());
    EXPECT_EQ(slotNames(u"備考"), before);

    // With every 単位 row removed, entry creates no row. It can only fill slots that already exist.
    data.execute(u"DELETE FROM コードマスタ WHERE kcode = '単位'"_s);
    EXPECT_FALSE(AutoEntryコードマスタ(data, u"単位", u"箱").value());
    EXPECT_EQ(count(data, u"SELECT count(*) FROM コードマスタ WHERE kcode = '単位'"_s), 0);

    // Both a null and an empty name are skipped without writing.
    EXPECT_FALSE(AutoEntryコードマスタ(data, u"敬称", none).value());
    EXPECT_FALSE(AutoEntryコードマスタ(data, u"敬称", u"").value());
    EXPECT_EQ(slotNames(u"敬称").count(u"<null>"_s), 30);
}

TEST_F(CodeSlots, AFailingSaveIsNotReportedAsSaved) {
    // Filling a slot is an UPDATE, so this trigger makes every attempt fail with "locked".
    data.execute(u"CREATE TRIGGER refuse BEFORE UPDATE ON コードマスタ BEGIN "
                 "SELECT RAISE(ABORT, 'locked'); END"_s);
    const zemko::Outcome<bool> refused = AutoEntryコードマスタ(data, u"単位", u"箱");
    // value() is false on failure, and the failure detail carries the database message.
    EXPECT_FALSE(refused.value());
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(refused.failure()->detail.contains(u"locked"))
        << refused.failure()->detail.toStdString();
    // The OrThrow variant reports the same failure as a zemko::db::Error exception.
    EXPECT_THROW(AutoEntryコードマスタOrThrow(data, u"単位", u"箱"), zemko::db::Error);
}

TEST_F(CodeSlots, ReadDDListsTheNamesInCodeOrder) {
    // Slots are written out of code order to show that ReadDD sorts by code, not by write order.
    setSlot(u"単位", u"03", u"U3"_s);
    setSlot(u"単位", u"01", u"U1"_s);
    setSlot(u"単位", u"04", u"U4"_s);
    setSlot(u"単位", u"02", u"U2"_s);
    setSlot(u"備考", u"05", u"R5"_s);
    auto list = [&](const char16_t* table) {
        return work.scalar(u"SELECT group_concat(sname, ',') FROM " + qs(table)).toString();
    };
    // A stale row in w備考参照 shows that a drop-down table is replaced only when its own kind is
    // rebuilt.
    work.insertRow(u"w備考参照"_s, {{u"sname"_s, u"古い"_s}});

    // Rebuilding kind 単位 refills only w単位参照, and the returned flags say which tables were rebuilt.
    zemko::Outcome<DropDownsRebuilt> r = ReadDD(data, work, u"単位");
    EXPECT_TRUE(r->単位);
    EXPECT_FALSE(r->備考);
    EXPECT_EQ(list(u"w単位参照"), u"U1,U2,U3,U4"_s);
    EXPECT_EQ(list(u"w備考参照"), u"古い"_s);

    // A kind with no drop-down table here rebuilds neither table.
    r = ReadDD(data, work, u"敬称");
    EXPECT_FALSE(r->単位 || r->備考);

    // すべて rebuilds both tables and replaces the stale 備考 row with R5.
    r = ReadDD(data, work, u"すべて");
    EXPECT_TRUE(r->単位 && r->備考);
    EXPECT_EQ(list(u"w備考参照"), u"R5"_s);
}

// --- Products and suppliers -------------------------------------------------------------------

class ProductEntry : public zemko::test::OrderDatabases {
protected:
    Value productField(const char16_t* name, const char16_t* field) {
        // The column name is spliced into the SQL text, while the product name is bound as a
        // parameter and matched exactly.
        return data.scalar(u"SELECT " + qs(field) + u" FROM 商品マスタ WHERE 品名 = ?", {qs(name)});
    }
};

TEST_F(ProductEntry, LinesEnterTheirProducts) {
    // B already exists with unit 箱, price 80, a reading and category 部品. Its line carries neither
    // price nor unit.
    addProduct(u"B"_s, u"箱"_s, money(80), false, u"びー"_s, u"部品"_s);
    using C = 明細列;
    setLine(1, {{C::品名, u"A"},
                {C::数量, 10.0},
                {C::単位, u"個"},
                {C::単価, money(50)},
                {C::ふりがな, u"えー"}});
    setLine(2, {{C::品名, u"B"}, {C::数量, 10.0}, {C::非課税, true}}); // no price, no unit
    setLine(3, {{C::品名, u"名前だけ"}});
    setLine(4, {{C::品名, u" 小 計"}, {C::金額, money(500)}, {C::小計, true}});
    setLine(6, {{C::品名, u"  C  "}, {C::単価, money(9)}}); // below a blank line
    AutoEntry商品(data, read明細(work));

    EXPECT_EQ(productField(u"A", u"単価"), money(50));
    EXPECT_EQ(productField(u"A", u"単位"), Value(u"個"));
    EXPECT_EQ(productField(u"A", u"ふりがな"), Value(u"えー"));
    EXPECT_EQ(productField(u"A", u"商品区分"), none);
    // An empty price, unit or reading never wipes the stored one; the rest is written.
    EXPECT_EQ(productField(u"B", u"単価"), money(80));
    EXPECT_EQ(productField(u"B", u"単位"), Value(u"箱"));
    EXPECT_EQ(productField(u"B", u"ふりがな"), Value(u"びー"));
    EXPECT_EQ(productField(u"B", u"非課税"), Value(true));
    EXPECT_EQ(productField(u"B", u"商品区分"), Value(u"部品"));
    // Name-only and subtotal lines enter nothing; the line below the blank one does, trimmed.
    EXPECT_EQ(count(data, u"SELECT count(*) FROM 商品マスタ"_s), 3);
    EXPECT_EQ(productField(u"C", u"単価"), money(9));
    EXPECT_EQ(productField(u"C", u"単位"), none) << "a new product takes what the line has";
}

TEST_F(ProductEntry, ANameWithBlanksUpdatesTheProductAndTheLastLineWins) {
    addProduct(u"A"_s, u"個"_s, money(10));
    using C = 明細列;
    // " A " trims to A and updates the existing row. Both lines update it, so the later price of
    // 30 is the one kept.
    setLine(1, {{C::品名, u" A "}, {C::数量, 1.0}, {C::単価, money(20)}});
    setLine(2, {{C::品名, u"A"}, {C::数量, 1.0}, {C::単価, money(30)}});
    AutoEntry商品(data, read明細(work));
    EXPECT_EQ(count(data, u"SELECT count(*) FROM 商品マスタ"_s), 1);
    EXPECT_EQ(productField(u"A", u"単価"), money(30));
}

// A master name typed in another case of its ASCII letters is the same product or supplier: the
// look-ups find it and the entries update it instead of adding a second row.
TEST_F(ProductEntry, ANameInAnotherLetterCaseIsTheSameMasterRow) {
    addProduct(u"Bolt M8"_s, u"個"_s, money(120), false, u"ぼると"_s);
    // The look-up ignores ASCII letter case and returns the stored unit and price.
    const zemko::Outcome<ProductSeekRec> seek = Seek商品(data, u"BOLT m8"_s);
    EXPECT_EQ(seek->単位, u"個"_s);
    EXPECT_EQ(seek->単価, zemko::Currency::fromInteger(120));
    // Full-width letters are not folded, so no product is found and the unit comes back empty.
    EXPECT_EQ(Seek商品(data, u"ＢＯＬＴ M8"_s)->単位, QString()) << "full-width is another name";

    using C = 明細列;
    setLine(1, {{C::品名, u"bolt m8"}, {C::数量, 1.0}, {C::単価, money(130)}});
    // The lower-case line updates the existing row's price instead of inserting a second product.
    AutoEntry商品(data, read明細(work));
    EXPECT_EQ(count(data, u"SELECT count(*) FROM 商品マスタ"_s), 1);
    EXPECT_EQ(data.scalar(u"SELECT 単価 FROM 商品マスタ"_s), money(130));

    addSupplier(u"Yamada Co."_s, u"東京都"_s, u"御中"_s);
    // Supplier look-up and update follow the same ASCII case rule as products.
    const zemko::Outcome<SupplierSeekRec> supplier = Seek仕入先情報(data, u"YAMADA CO."_s);
    EXPECT_EQ(supplier->仕入先情報, Value(u"東京都"));
    EXPECT_EQ(supplier->敬称, Value(u"御中"));
    AutoEntry顧客マスタ(data, u"yamada co."_s, u"大阪府"_s, u"様"_s);
    EXPECT_EQ(count(data, u"SELECT count(*) FROM 仕入先マスタ"_s), 1);
    EXPECT_EQ(data.scalar(u"SELECT 仕入先情報 FROM 仕入先マスタ"_s), Value(u"大阪府"));
}

// The products and units of a slip are entered as a set; the masters must end exactly as one
// entry per line, in line order, leaves them.
TEST_F(ProductEntry, EnteringASetLeavesTheMastersAsOneEntryPerLine) {
    addProduct(qs(u"Bolt"), qs(u"個"), money(10), false, qs(u"ぼると"), qs(u"部品"));
    // bolt differs from Bolt only in case, and only the first row inserted is matched and updated.
    addProduct(qs(u"bolt"), qs(u"本"), money(11)); // the same name: the first row is the one
    addProduct(qs(u"Nut"), none, money(5), false, qs(u"なっと"));
    // Slots 02 and 05 of 単位 are left free, and every other slot already holds U1 to U30.
    for (int i = 1; i <= 30; ++i)
        setSlot(u"単位", u"%1"_s.arg(i, 2, 10, QChar(u'0')),
                i == 2 || i == 5 ? none : Value(QString(qs(u"U") + QString::number(i))));
    using C = 明細列;
    setLine(1, {{C::品名, u"BOLT"}, {C::数量, 1.0}, {C::単位, u"個"}, {C::単価, money(12)}});
    setLine(2, {{C::品名, u"新品"}, {C::数量, 1.0}, {C::単位, u"箱"}, {C::単価, money(20)}});
    setLine(3, {{C::品名, u" 新品 "}, {C::数量, 2.0}, {C::単位, u""}, {C::ふりがな, u"しん"}});
    setLine(4, {{C::品名, u"nut"}, {C::数量, 1.0}, {C::単価, money(5)}, {C::ふりがな, u"なっと"}});
    setLine(5, {{C::品名, u"名前だけ"}, {C::単位, u"個"}});
    setLine(6, {{C::品名, u"ＢＯＬＴ"}, {C::数量, 3.0}, {C::単位, u"枚"}, {C::非課税, true}});
    setLine(7, {{C::品名, u"新品"}, {C::数量, 1.0}, {C::単位, u"U3"}, {C::単価, money(21)}});
    const QList<明細Line> lines = read明細(work);
    // Unit values are collected per line, in line order, for the list overload of
    // AutoEntryコードマスタOrThrow.
    QList<Value> units;
    for (const 明細Line& l : lines)
        units << l.単位;

    // Dumps every column including rowid in rowid order, so ids and row order must match too, not
    // just the contents.
    auto dump = [&](const char16_t* table) {
        QList<QList<Value>> rows;
        auto q = data.query(u"SELECT rowid, * FROM " + qs(table) + u" ORDER BY rowid");
        while (q.next()) {
            QList<Value> row;
            for (int i = 0; i < q.columnCount(); ++i)
                row << q.value(i);
            rows << row;
        }
        return rows;
    };
    QList<QList<Value>> oneByOneProducts, oneByOneCodes;
    QList<bool> oneByOneEntered;
    {
        // The transaction records what line-by-line entry produces and then undoes it, so the set
        // entry below starts from the same masters.
        zemko::db::Transaction t(data);
        for (const 明細Line& l : lines) {
            AutoEntry商品(data, {l});
            oneByOneEntered << AutoEntryコードマスタOrThrow(data, u"単位", l.単位);
        }
        oneByOneProducts = dump(u"商品マスタ");
        oneByOneCodes = dump(u"コードマスタ");
    } // rolled back

    AutoEntry商品(data, lines);
    // The list overload must return one flag per unit, equal to what the line-by-line calls
    // returned.
    EXPECT_EQ(AutoEntryコードマスタOrThrow(data, u"単位", units), oneByOneEntered);
    EXPECT_EQ(dump(u"商品マスタ"), oneByOneProducts);
    EXPECT_EQ(dump(u"コードマスタ"), oneByOneCodes);
    // What that is: Bolt renamed and repriced, its twin untouched, 新品 and ＢＯＬＴ added, the
    // two free slots taken by 個 and 箱 only.
    EXPECT_EQ(count(data, u"SELECT count(*) FROM 商品マスタ"_s), 5);
    // BOLT now names the Bolt row, so the update writes the typed name as well as the price.
    EXPECT_EQ(productField(u"BOLT", u"単価"), money(12));
    EXPECT_EQ(productField(u"bolt", u"単価"), money(11));
    EXPECT_EQ(productField(u"新品", u"単価"), money(21));
    EXPECT_EQ(productField(u"新品", u"ふりがな"), Value(u"しん"));
    EXPECT_EQ(slotNames(u"単位").at(1), qs(u"個"));
    EXPECT_EQ(slotNames(u"単位").at(4), qs(u"箱"));
    EXPECT_FALSE(slotNames(u"単位").contains(qs(u"枚")));
}

TEST_F(ProductEntry, SupplierUpsertKeepsStoredValuesForEmptyBoxes) {
    // The name contains a quote, an ampersand and a percent sign, and the details contain CR-LF.
    // The stored text must come back unchanged.
    addSupplier(u"O'Brien & 50%"_s, u"〒100-0001\r\n東京都"_s, u"御中"_s, u"おぶらいえん"_s);
    // Empty details and honorific keep the stored values.
    AutoEntry顧客マスタ(data, u"O'Brien & 50%"_s, QString(), QString());
    auto field = [&](const char16_t* name, const char16_t* f) {
        return data.scalar(u"SELECT " + qs(f) + u" FROM 仕入先マスタ WHERE 仕入先名 = ?",
                           {qs(name)});
    };
    EXPECT_EQ(field(u"O'Brien & 50%", u"仕入先情報"), Value(u"〒100-0001\r\n東京都"));
    EXPECT_EQ(field(u"O'Brien & 50%", u"敬称"), Value(u"御中"));
    AutoEntry顧客マスタ(data, u"O'Brien & 50%"_s, u"大阪府"_s, u"様"_s);
    EXPECT_EQ(field(u"O'Brien & 50%", u"仕入先情報"), Value(u"大阪府"));
    EXPECT_EQ(field(u"O'Brien & 50%", u"敬称"), Value(u"様"));
    EXPECT_EQ(field(u"O'Brien & 50%", u"ふりがな"), Value(u"おぶらいえん"));
    // A new supplier takes the boxes as they are, empty text included.
    AutoEntry顧客マスタ(data, u"新規"_s, QString(), u"殿"_s);
    // For a new supplier an empty box is stored as empty text, not null.
    EXPECT_EQ(field(u"新規", u"仕入先情報"), Value(u""));
    EXPECT_EQ(field(u"新規", u"敬称"), Value(u"殿"));
    EXPECT_EQ(count(data, u"SELECT count(*) FROM 仕入先マスタ"_s), 2);
}

} // namespace

/*
 * Tests the code-table logic against the fixture's stored database (data) and work database
 * (work). Readコード表 fills wコードマスタ with the thirty slots of one kind. Deleteコードマスタ drops the ticked
 * slots and moves the rest up. Entryコード表 writes the work rows back, and Clearコード表 blanks the work
 * list. Each test seeds stored rows with setSlot or raw SQL, loads the kind, edits work rows by
 * SQL, then compares workSlots and storedSlots, which render rows as "code=name", against
 * slotRows. The load runs first in every test because the other calls act on the loaded work rows.
 */
#include "masters/code/logic/code_table.h"
#include "tests/masters/masters_fixture.h"

#include <QList>

namespace zemko::test {
namespace {

using namespace Qt::Literals::StringLiterals;
using zemko::masters::SlotCode;
using CodeTable = MasterDatabases;

// The kind most tests load and check.
const QString Unit = u"単位"_s;

// "01=name" for slots 1..30 from a list of names ("" for Null).
QStringList slotRows(const QStringList& names) {
    // Always yields thirty rows: names past the list's end or empty become "<null>", so {"個", {},
    // "kg"} gives 個, <null>, kg, then <null> for the remaining twenty-seven slots.
    QStringList rows;
    for (int n = 1; n <= 30; ++n) {
        const QString name = n <= names.size() ? names.at(n - 1) : QString();
        rows << SlotCode(n) + u'=' + (name.isEmpty() ? u"<null>"_s : name);
    }
    return rows;
}
// Builds "N" followed by SlotCode(n) for each n, giving distinct non-empty names that show which
// slot each one came from.
QStringList numbered(int from, int to) {
    QStringList names;
    for (int n = from; n <= to; ++n)
        names << u"N"_s + SlotCode(n);
    return names;
}

// Only slots 01 to 30 of the loaded kind appear. The 備考 row stays out, code 31 is skipped, and the
// later 02 row "ケース" wins over "箱".
TEST_F(CodeTable, LoadShowsTheThirtySlotsOfTheKindOnly) {
    setSlot(Unit, u"01"_s, u"個"_s);
    setSlot(Unit, u"02"_s, u"箱"_s);
    setSlot(Unit, u"05"_s, u"kg"_s);
    setSlot(u"備考"_s, u"03"_s, u"至急"_s);
    // A code outside the slots is left aside; of two rows of one code the later one fills it.
    data.execute(u"INSERT INTO コードマスタ (kcode, code, sname) VALUES ('単位', '31', '外'), "
                 u"('単位', '02', 'ケース')"_s);
    // The work rows are ticked before the load runs.
    work.execute(u"UPDATE wコードマスタ SET チェック = 1"_s);

    ASSERT_TRUE(zemko::masters::Readコード表(data, work, Unit).ok());
    EXPECT_EQ(workSlots(), slotRows({u"個"_s, u"ケース"_s, {}, {}, u"kg"_s}));
    // ReadCodeNames lists every stored name of the kind, including the code 31 row and both 02
    // rows, so five names here.
    EXPECT_EQ(zemko::masters::ReadCodeNames(data, Unit).value(),
              (QStringList{u"個"_s, u"箱"_s, u"ケース"_s, u"kg"_s, u"外"_s}));
}

// Each case reseeds all thirty stored slots, ticks and edits the work rows, deletes, and expects
// the same names in the work table, its sort copy and the stored rows.
TEST_F(CodeTable, DeleteMovesTheUntickedNamesUpInWorkAndStoredRowsAlike) {
    struct Case {
        const char* what;
        QStringList stored;                   // names of slots 01.. ("" = Null)
        QList<int> ticked;                    // slots ticked before the delete
        QList<std::pair<int, QString>> edits; // names typed since the load
        QStringList expected;                 // names of slots 01.. afterwards
    };
    QStringList gap = numbered(1, 30);
    // gapMoved drops that empty slot, so N04 to N30 each move up one and slot 30 ends empty
    // through slotRows' padding.
    gap[2] = QString(); // slot 03 empty between names
    QStringList gapMoved = gap;
    gapMoved.removeAt(2);
    QStringList without2and4 = numbered(1, 30);
    // Slot 04 (index 3) is removed before slot 02 (index 1), so the first removal does not shift
    // the second.
    without2and4.removeAt(3);
    without2and4.removeAt(1);
    QStringList edited = numbered(1, 30);
    // With nothing ticked, the delete must still store this edit made after the load.
    edited[2] = u"X"_s;
    QList<int> everySlot;
    for (int n = 1; n <= 30; ++n)
        everySlot << n;
    const QList<Case> cases = {
        {"slots 02 and 04 ticked", numbered(1, 30), {2, 4}, {}, without2and4},
        {"nothing ticked stores the edits", numbered(1, 30), {}, {{3, u"X"_s}}, edited},
        {"all ticked frees every slot", numbered(1, 30), everySlot, {}, {}},
        {"an empty ticked slot between names", gap, {3}, {}, gapMoved},
        {"an unticked empty slot moves up like a name", gap, {1}, {}, gap.mid(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int n = 1; n <= 30; ++n) {
            const QString name = n <= c.stored.size() ? c.stored.at(n - 1) : QString();
            // An empty name is stored as Null, and every slot is overwritten, so no case inherits
            // the previous one's result.
            setSlot(Unit, SlotCode(n), name.isEmpty() ? Value::null() : Value(name));
        }
        ASSERT_TRUE(zemko::masters::Readコード表(data, work, Unit).ok());
        for (int slot : c.ticked)
            work.execute(u"UPDATE wコードマスタ SET チェック = 1 WHERE code = ?"_s,
                         {SlotCode(slot)});
        for (const auto& [slot, name] : c.edits)
            work.execute(u"UPDATE wコードマスタ SET sname = ? WHERE code = ?"_s,
                         {name, SlotCode(slot)});

        ASSERT_TRUE(zemko::masters::Deleteコードマスタ(data, work, Unit).ok());
        EXPECT_EQ(workSlots(), slotRows(c.expected));
        EXPECT_EQ(workSlots(u"wコードマスタソート"_s), slotRows(c.expected));
        EXPECT_EQ(storedSlots(Unit), slotRows(c.expected));
    }
}

// Ticked slot 01 keeps 個 because storing ignores ticks. Emptied slot 02 becomes Null, typed slot
// 03 is written, code 31 of 単位 disappears, and the 敬称 row stays as it was.
TEST_F(CodeTable, StoreWritesTheThirtyWorkRowsAndDropsOtherCodesOfTheKind) {
    setSlot(Unit, u"01"_s, u"個"_s);
    setSlot(Unit, u"02"_s, u"箱"_s);
    setSlot(u"敬称"_s, u"01"_s, u"様"_s);
    data.execute(u"INSERT INTO コードマスタ (kcode, code, sname) VALUES ('単位', '31', '外')"_s);
    ASSERT_TRUE(zemko::masters::Readコード表(data, work, Unit).ok());
    work.execute(u"UPDATE wコードマスタ SET sname = 'ダース' WHERE code = '03'"_s);
    // A name emptied in the list frees its slot.
    work.execute(u"UPDATE wコードマスタ SET sname = '' WHERE code = '02'"_s);
    work.execute(u"UPDATE wコードマスタ SET チェック = 1 WHERE code = '01'"_s);

    ASSERT_TRUE(zemko::masters::Entryコード表(data, work, Unit).ok());
    EXPECT_EQ(storedSlots(Unit), slotRows({u"個"_s, {}, u"ダース"_s}));
    EXPECT_EQ(storedSlots(u"敬称"_s), slotRows({u"様"_s}));
    // The ticks stay in the list.
    EXPECT_EQ(work.scalar(u"SELECT チェック FROM wコードマスタ WHERE code = '01'"_s), Value(true));
}

// The cleared list has 98 Null rows labelled 1 to 98, and the stored 単位 rows are unchanged.
TEST_F(CodeTable, ClearMakesNinetyEightBlankRowsAndTouchesNoStoredRow) {
    setSlot(Unit, u"01"_s, u"個"_s);
    ASSERT_TRUE(zemko::masters::Readコード表(data, work, Unit).ok());
    ASSERT_TRUE(zemko::masters::Clearコード表(work).ok());
    const QStringList rows = workSlots();
    ASSERT_EQ(rows.size(), 98);
    EXPECT_EQ(rows.first(), u"1=<null>"_s);
    EXPECT_EQ(rows.last(), u"98=<null>"_s);
    EXPECT_EQ(storedSlots(Unit), slotRows({u"個"_s}));
}

// The empty kind, a quoted SQL fragment, a trailing space and an unknown kind must each fail both
// the store and the delete. The stored row count and every listed kind's thirty slots must stay
// Null.
TEST_F(CodeTable, StoreAndDeleteRunOnlyForTheFourKinds) {
    ASSERT_TRUE(zemko::masters::Readコード表(data, work, Unit).ok());
    const auto before = data.scalar(u"SELECT count(*) FROM コードマスタ"_s);
    for (const QString& kind : {QString(), u"単位' OR '1'='1"_s, u"単位 "_s, u"新区分"_s}) {
        SCOPED_TRACE(kind.toStdString());
        EXPECT_FALSE(zemko::masters::Entryコード表(data, work, kind).ok());
        EXPECT_FALSE(zemko::masters::Deleteコードマスタ(data, work, kind).ok());
    }
    EXPECT_EQ(data.scalar(u"SELECT count(*) FROM コードマスタ"_s), before);
    for (const QString& kind : zemko::masters::CodeKinds())
        EXPECT_EQ(storedSlots(kind), slotRows({}));
}

// The refused INSERT makes the store fail, with "refused" in its detail, and leaves both names
// stored. The refused UPDATE then fails the delete without changing either the stored rows or the
// ticked work list.
TEST_F(CodeTable, AFailedStoreOrDeleteChangesNothing) {
    setSlot(Unit, u"01"_s, u"個"_s);
    setSlot(Unit, u"02"_s, u"箱"_s);
    ASSERT_TRUE(zemko::masters::Readコード表(data, work, Unit).ok());
    work.execute(u"UPDATE wコードマスタ SET チェック = 1 WHERE code = '01'"_s);
    const QStringList listed = workSlots();

    refuse(data, u"INSERT"_s, u"コードマスタ"_s);
    const auto store = zemko::masters::Entryコード表(data, work, Unit);
    EXPECT_FALSE(store.ok());
    EXPECT_TRUE(store.failure()->detail.contains(u"refused"_s));
    EXPECT_EQ(storedSlots(Unit), slotRows({u"個"_s, u"箱"_s}));

    refuse(data, u"UPDATE"_s, u"コードマスタ"_s);
    EXPECT_FALSE(zemko::masters::Deleteコードマスタ(data, work, Unit).ok());
    EXPECT_EQ(storedSlots(Unit), slotRows({u"個"_s, u"箱"_s}));
    EXPECT_EQ(workSlots(), listed);
}

} // namespace
} // namespace zemko::test

/*
 * Tests the print layout record logic without a screen: the four screen instances, the clear of
 * the controls, the read of a 印刷情報 row into PrintLayoutControls and the store back through
 * Entry印刷設定. The PrintLayoutDatabase fixture supplies `data`, plus rowCount() and stored() to look
 * at the table directly. edited() and cleared() give two known sets of controls, so each test can
 * tell which fields an operation wrote and which it left alone. Read returns Outcome<bool>, whose
 * value is true only when a row was found. Store returns Outcome<LayoutStore>, whose sizeNotNumber
 * names a size box that was refused.
 */
#include "print_layout_fixture.h"

#include "printsettings/logic/print_layout_instances.h"

#include <cmath>
#include <limits>

using namespace zemko::printsettings;
using namespace zemko::printsettings::test;
using namespace Qt::Literals::StringLiterals;
using zemko::Value;

namespace {

// The code the record tests read and write. HB5 and HA4B are used where a test needs a code that
// has no row.
const QString Code = u"HA4"_s;

// Controls that differ from every default, so a test sees which ones an operation set.
PrintLayoutControls edited() {
    PrintLayoutControls c;
    c.タイトル1 = u"見積書"_s;
    c.LM = 5.0;
    c.TM = -7.0;
    c.T1 = 3.0;
    c.発注先名サイズ = u"9"_s;
    c.発注先名フォント = u"IPAGothic"_s;
    c.発注先名太字 = true;
    c.自社名サイズ = u"8"_s;
    c.自社名フォント = u"IPAMincho"_s;
    c.自社名太字 = true;
    c.発注先情報サイズ = u"7"_s;
    c.発注先情報フォント = u"IPAPGothic"_s;
    c.自社情報サイズ = u"6"_s;
    c.自社情報フォント = u"IPAPMincho"_s;
    c.自社情報印刷 = false;
    // No clear, read default or store default produces this colour, so a test can see whether the
    // colour was touched.
    c.白紙罫線色 = 12345;
    return c;
}

// Gives the controls as the clear sets them, with the colour set beforehand because Clear印刷設定
// leaves the colour as it is. cleared(0) is what a store followed by a read of a fresh row must
// give back.
PrintLayoutControls cleared(Value colour = 0) {
    PrintLayoutControls c;
    c.白紙罫線色 = colour;
    Clear印刷設定(c);
    return c;
}

// Each screen id maps to a fixed form name, caption, code and target. The target is the caption
// followed by 伝票設定, and the screen tests find it again in the register messages.
TEST(PrintLayoutInstances, CaptionsCodesAndTargets) {
    const struct {
        PrintLayoutScreen id;
        const char16_t* form;
        const char16_t* caption;
        const char16_t* code;
        const char16_t* target;
    } expected[] = {
        {PrintLayoutScreen::HA4, u"SetPrnHA4", u"A4白紙", u"HA4", u"A4白紙 伝票設定"},
        {PrintLayoutScreen::HA4B, u"SetPrnHA4B", u"A4白紙 Type B", u"HA4B",
         u"A4白紙 Type B 伝票設定"},
        {PrintLayoutScreen::HA4C, u"SetPrnHA4C", u"A4白紙 Type C", u"HA4C",
         u"A4白紙 Type C 伝票設定"},
        {PrintLayoutScreen::HB5, u"SetPrnHB5", u"B5白紙", u"HB5", u"B5白紙 伝票設定"},
    };
    for (const auto& e : expected) {
        const PrintLayoutInstance& i = printLayoutInstance(e.id);
        EXPECT_EQ(i.id, e.id);
        EXPECT_EQ(i.formName, qs(e.form));
        EXPECT_EQ(i.caption, qs(e.caption));
        EXPECT_EQ(i.code, qs(e.code));
        EXPECT_EQ(i.target, qs(e.target));
    }
}

TEST(PrintLayoutClear, PutsTheScreenDefaultsAndLeavesTheColour) {
    PrintLayoutControls c = edited();
    // Every field of edited() differs from the values checked below, so each assertion proves that
    // the clear wrote that field.
    Clear印刷設定(c);
    EXPECT_EQ(c.タイトル1, u"発注書"_s);
    EXPECT_EQ(c.LM, Value(0));
    EXPECT_EQ(c.TM, Value(0));
    EXPECT_EQ(c.T1, Value(0));
    EXPECT_EQ(c.自社名サイズ, u"16"_s);
    EXPECT_EQ(c.発注先名サイズ, u"14"_s);
    EXPECT_EQ(c.発注先情報サイズ, u"11"_s);
    EXPECT_EQ(c.自社情報サイズ, u"11"_s);
    for (FontRow row : allFontRows)
        EXPECT_EQ(c.font(row), u"ＭＳ Ｐ明朝"_s) << fontRowLabel(row).toStdString();
    EXPECT_FALSE(c.自社名太字);
    EXPECT_FALSE(c.発注先名太字);
    EXPECT_TRUE(c.自社情報印刷);
    EXPECT_EQ(c.白紙罫線色, Value(12345)) << "the colour is not part of the clear";
}

using PrintLayoutRecord = PrintLayoutDatabase;

TEST_F(PrintLayoutRecord, ReadWithoutARowLeavesEveryControl) {
    PrintLayoutControls c = edited();
    const zemko::Outcome<bool> r = Read印刷設定(data, Code, c);
    EXPECT_FALSE(r.value());
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(c, edited());
}

// Only 型番 is set, so every other column is Null. The read defaults differ from the clear: sizes
// are 14/14/12/12 instead of 16/14/11/11, and fonts read back empty instead of the clear's font.
TEST_F(PrintLayoutRecord, ReadOfAnAllNullRow) {
    data.execute(u"INSERT INTO 印刷情報 (型番) VALUES ('HA4')"_s);
    // Both states of the bold boxes: a Null switch leaves either as it is.
    for (bool bold : {false, true}) {
        PrintLayoutControls c = edited();
        c.発注先名太字 = bold;
        c.自社名太字 = bold;
        // Unticked beforehand, so the assertion below shows that a Null switch ticks it.
        c.自社情報印刷 = false;
        ASSERT_EQ(Read印刷設定(data, Code, c), zemko::Outcome<bool>(true));
        EXPECT_EQ(c.タイトル1, u"発注書"_s);
        EXPECT_EQ(c.LM.toInt(), 0);
        EXPECT_EQ(c.TM.toInt(), 0);
        EXPECT_EQ(c.T1.toInt(), 0);
        // LM reads as the number 0, not as an empty value.
        EXPECT_FALSE(c.LM.isNothing());
        for (FontRow row : allFontRows)
            EXPECT_EQ(c.font(row), QString()) << "a Null font reads back empty";
        EXPECT_EQ(c.自社名サイズ, u"14"_s);
        EXPECT_EQ(c.発注先名サイズ, u"14"_s);
        EXPECT_EQ(c.発注先情報サイズ, u"12"_s);
        EXPECT_EQ(c.自社情報サイズ, u"12"_s);
        EXPECT_EQ(c.発注先名太字, bold);
        EXPECT_EQ(c.自社名太字, bold);
        EXPECT_TRUE(c.自社情報印刷) << "a Null switch ticks 自社情報印刷";
        EXPECT_EQ(c.白紙罫線色, Value(12345)) << "a Null colour leaves the box";
    }
}

// Null and 0 both fall back to the read defaults of each row. Any other number, negative ones
// included, is shown as stored, and whole numbers lose their decimal part (14.0 shows as "14").
TEST_F(PrintLayoutRecord, ReadOfStoredSizes) {
    // Each row of the table: the stored value of all four size columns, and what the four size
    // boxes show (自社名, 発注先名, 発注先情報, 自社情報).
    const struct {
        Value stored;
        const char16_t* expected[4];
    } cases[] = {
        {Value::null(), {u"14", u"14", u"12", u"12"}}, {0.0, {u"14", u"14", u"12", u"12"}},
        {10.5, {u"10.5", u"10.5", u"10.5", u"10.5"}},  {14.0, {u"14", u"14", u"14", u"14"}},
        {-3.0, {u"-3", u"-3", u"-3", u"-3"}},
    };
    data.execute(u"INSERT INTO 印刷情報 (型番) VALUES ('HA4')"_s);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.stored.toString().toStdString());
        // The 発注先 boxes are stored in the columns 仕入先名サイズ and 仕入先情報サイズ. The same update runs on
        // the one row for every case.
        data.execute(u"UPDATE 印刷情報 SET 自社名サイズ = ?, 仕入先名サイズ = ?, "
                     u"仕入先情報サイズ = ?, 自社情報サイズ = ?"_s,
                     {k.stored, k.stored, k.stored, k.stored});
        PrintLayoutControls c = edited();
        ASSERT_EQ(Read印刷設定(data, Code, c), zemko::Outcome<bool>(true));
        EXPECT_EQ(c.自社名サイズ, qs(k.expected[0]));
        EXPECT_EQ(c.発注先名サイズ, qs(k.expected[1]));
        EXPECT_EQ(c.発注先情報サイズ, qs(k.expected[2]));
        EXPECT_EQ(c.自社情報サイズ, qs(k.expected[3]));
    }
}

// Each switch is set opposite to its stored value, so every change the assertions see comes from
// the row.
TEST_F(PrintLayoutRecord, ReadOfSwitchesAndColour) {
    data.execute(u"INSERT INTO 印刷情報 (型番, 仕入先名太字, 自社名太字, 自社情報印刷, 白紙罫線色) "
                 u"VALUES ('HA4', 1, 0, 0, 255)"_s);
    PrintLayoutControls c = edited();
    c.発注先名太字 = false;
    c.自社名太字 = true;
    c.自社情報印刷 = true;
    ASSERT_EQ(Read印刷設定(data, Code, c), zemko::Outcome<bool>(true));
    EXPECT_TRUE(c.発注先名太字);
    EXPECT_FALSE(c.自社名太字);
    EXPECT_FALSE(c.自社情報印刷);
    EXPECT_EQ(c.白紙罫線色.toInt(), 255);
}

TEST_F(PrintLayoutRecord, StoreOfTheClearedScreenAddsTheRow) {
    // Storing a code that has no row inserts one. LayoutStore{} means no size was refused.
    ASSERT_EQ(Entry印刷設定(data, Code, cleared(0)), LayoutStore{});
    EXPECT_EQ(rowCount(), 1);
    EXPECT_EQ(stored(Code, u"型番"_s), Value(Code));
    EXPECT_EQ(stored(Code, u"タイトル1"_s), Value(u"発注書"_s));
    for (const char16_t* column : {u"LM", u"TM", u"T1", u"白紙罫線色"})
        EXPECT_EQ(stored(Code, qs(column)).toInt(), 0) << qs(column).toStdString();
    for (const char16_t* column :
         {u"自社名フォント", u"自社情報フォント", u"仕入先名フォント", u"仕入先情報フォント"})
        EXPECT_EQ(stored(Code, qs(column)), Value(u"ＭＳ Ｐ明朝"_s));
    EXPECT_EQ(stored(Code, u"自社名サイズ"_s), Value(16.0));
    EXPECT_EQ(stored(Code, u"仕入先名サイズ"_s), Value(14.0));
    EXPECT_EQ(stored(Code, u"仕入先情報サイズ"_s), Value(11.0));
    EXPECT_EQ(stored(Code, u"自社情報サイズ"_s), Value(11.0));
    EXPECT_EQ(stored(Code, u"自社名太字"_s), Value(false));
    EXPECT_EQ(stored(Code, u"仕入先名太字"_s), Value(false));
    EXPECT_EQ(stored(Code, u"自社情報印刷"_s), Value(true));
    // The columns the screen does not edit stay Null in an inserted row.
    for (const char16_t* column :
         {u"タイトル2", u"タイトル3", u"T2", u"T3", u"TM1", u"TM2", u"TM3"})
        EXPECT_TRUE(stored(Code, qs(column)).isNull()) << qs(column).toStdString();

    // Read back, the cleared values come again (sizes as stored, not the read defaults).
    PrintLayoutControls back = edited();
    ASSERT_EQ(Read印刷設定(data, Code, back), zemko::Outcome<bool>(true));
    // The round trip gives exactly cleared(0), because the stored sizes 16/14/11/11 are non-zero
    // and so read back as stored rather than as the read defaults.
    EXPECT_EQ(back, cleared(0));
}

// Empty boxes are stored with a fallback for each column: the title as empty text, LM and TM as
// Null, T1 as 0, the sizes as 14/14/11/12 and the fonts as Null. The size fallbacks match neither
// the clear nor the read defaults.
TEST_F(PrintLayoutRecord, EmptyBoxesStoreTheirDefaultsAndReadBack) {
    PrintLayoutControls c = cleared(255);
    c.タイトル1.clear();
    c.LM = Value::null();
    c.TM = Value::null();
    c.T1 = Value::null();
    for (FontRow row : allFontRows) {
        c.size(row).clear();
        c.font(row).clear();
    }
    ASSERT_EQ(Entry印刷設定(data, Code, c), LayoutStore{});
    EXPECT_EQ(stored(Code, u"タイトル1"_s), Value(QString())) << "an empty title is stored";
    EXPECT_TRUE(stored(Code, u"LM"_s).isNull());
    EXPECT_TRUE(stored(Code, u"TM"_s).isNull());
    EXPECT_EQ(stored(Code, u"T1"_s), Value(0)) << "T1 is 0 whenever its box is empty";
    EXPECT_EQ(stored(Code, u"自社名サイズ"_s), Value(14.0));
    EXPECT_EQ(stored(Code, u"仕入先名サイズ"_s), Value(14.0));
    EXPECT_EQ(stored(Code, u"仕入先情報サイズ"_s), Value(11.0));
    EXPECT_EQ(stored(Code, u"自社情報サイズ"_s), Value(12.0));
    for (const char16_t* column :
         {u"自社名フォント", u"自社情報フォント", u"仕入先名フォント", u"仕入先情報フォント"})
        EXPECT_TRUE(stored(Code, qs(column)).isNull()) << "an empty font box stores Null";

    PrintLayoutControls back = edited();
    ASSERT_EQ(Read印刷設定(data, Code, back), zemko::Outcome<bool>(true));
    EXPECT_EQ(back.タイトル1, QString()) << "only a Null title reads as 発注書";
    EXPECT_EQ(back.LM.toInt(), 0);
    EXPECT_EQ(back.TM.toInt(), 0);
    EXPECT_EQ(back.自社名サイズ, u"14"_s);
    EXPECT_EQ(back.発注先名サイズ, u"14"_s);
    EXPECT_EQ(back.発注先情報サイズ, u"11"_s);
    EXPECT_EQ(back.自社情報サイズ, u"12"_s);
    for (FontRow row : allFontRows)
        EXPECT_EQ(back.font(row), QString()) << "an empty font reads back empty";
    EXPECT_EQ(back.白紙罫線色.toInt(), 255);

    // Only the clear fills the empty font boxes again; the read left them empty.
    Clear印刷設定(back);
    for (FontRow row : allFontRows)
        EXPECT_EQ(back.font(row), u"ＭＳ Ｐ明朝"_s) << "the clear proposes the font again";
}

TEST_F(PrintLayoutRecord, StoreOfEditedValuesRoundTrips) {
    PrintLayoutControls c = edited();
    c.自社名サイズ = u"10.5"_s;
    c.発注先名サイズ = u" １２ "_s; // full-width digits, blanks around
    ASSERT_EQ(Entry印刷設定(data, Code, c), LayoutStore{});
    EXPECT_EQ(stored(Code, u"自社名サイズ"_s), Value(10.5));
    EXPECT_EQ(stored(Code, u"仕入先名サイズ"_s), Value(12.0));
    // The 5.0 and -7.0 from edited() are stored and compare equal to the whole numbers 5 and -7.
    EXPECT_EQ(stored(Code, u"LM"_s), Value(5));
    EXPECT_EQ(stored(Code, u"TM"_s), Value(-7));
    EXPECT_EQ(stored(Code, u"白紙罫線色"_s), Value(12345));
    EXPECT_EQ(stored(Code, u"自社情報印刷"_s), Value(false));
    EXPECT_EQ(stored(Code, u"仕入先名太字"_s), Value(true));

    PrintLayoutControls back = cleared(0);
    ASSERT_EQ(Read印刷設定(data, Code, back), zemko::Outcome<bool>(true));
    PrintLayoutControls expected = c;
    expected.発注先名サイズ = u"12"_s;
    EXPECT_EQ(back.タイトル1, expected.タイトル1);
    for (FontRow row : allFontRows) {
        EXPECT_EQ(back.size(row), expected.size(row));
        EXPECT_EQ(back.font(row), expected.font(row));
    }
    EXPECT_EQ(back.LM.toInt(), 5);
    EXPECT_EQ(back.TM.toInt(), -7);
    EXPECT_EQ(back.T1.toInt(), 3);
    EXPECT_TRUE(back.発注先名太字);
    EXPECT_TRUE(back.自社名太字);
    EXPECT_FALSE(back.自社情報印刷);
    EXPECT_EQ(back.白紙罫線色.toInt(), 12345);
}

TEST_F(PrintLayoutRecord, ASizeThatIsNoNumberStoresNothing) {
    // The first such box from the top is named; an existing row keeps every value.
    ASSERT_EQ(Entry印刷設定(data, Code, cleared()), LayoutStore{});
    PrintLayoutControls c = edited();
    c.自社名サイズ = u"abc"_s;
    c.自社情報サイズ = u"12pt"_s;
    // Both 自社名 ("abc") and 自社情報 ("12pt") are refused. The result is still ok, because a refusal is
    // not a database failure, and sizeNotNumber names 自社名, the upper of the two rows.
    zemko::Outcome<LayoutStore> r = Entry印刷設定(data, Code, c);
    ASSERT_TRUE(r.ok());
    ASSERT_TRUE(r->sizeNotNumber);
    EXPECT_EQ(*r->sizeNotNumber, FontRow::CompanyName);
    EXPECT_EQ(fontRowLabel(*r->sizeNotNumber), u"自社名"_s);
    // The row written by the first store keeps its title and its size.
    EXPECT_EQ(stored(Code, u"タイトル1"_s), Value(u"発注書"_s));
    EXPECT_EQ(stored(Code, u"自社名サイズ"_s), Value(16.0));

    // On a code without a row no row is added.
    c.自社名サイズ = u"12"_s;
    // With 自社名 now valid, 自社情報 is the first refused row, and the code HB5 gets no new row.
    r = Entry印刷設定(data, u"HB5"_s, c);
    ASSERT_TRUE(r.ok());
    ASSERT_TRUE(r->sizeNotNumber);
    EXPECT_EQ(fontRowLabel(*r->sizeNotNumber), u"自社情報"_s);
    EXPECT_EQ(rowCount(), 1);
}

TEST_F(PrintLayoutRecord, StoreEditsTheFirstRowOfTheCodeOnly) {
    // Three rows, two of them with code HA4. Only the first of those, by rowid, is updated, and
    // its columns outside the screen (タイトル2, T2) keep their values.
    data.execute(
        u"INSERT INTO 印刷情報 (型番, タイトル1, タイトル2, T2) VALUES "
        u"('HA4', '一', '残す', 9), ('HA4', '二', NULL, NULL), ('HB5', '三', NULL, NULL)"_s);
    ASSERT_EQ(Entry印刷設定(data, Code, edited()), LayoutStore{});
    EXPECT_EQ(rowCount(), 3);
    const auto titles = [&] {
        QStringList list;
        // Ordered by rowid, so the list follows the order of insertion.
        zemko::db::Query q = data.query(u"SELECT タイトル1 FROM 印刷情報 ORDER BY rowid"_s);
        while (q.next())
            list << q.value(0).toString();
        return list;
    };
    EXPECT_EQ(titles(), (QStringList{u"見積書"_s, u"二"_s, u"三"_s}));
    EXPECT_EQ(stored(Code, u"タイトル2"_s), Value(u"残す"_s)) << "columns the screen does not edit";
    EXPECT_EQ(stored(Code, u"T2"_s), Value(9));
}

TEST_F(PrintLayoutRecord, AStoreTheDatabaseRefusesChangesNothing) {
    ASSERT_EQ(Entry印刷設定(data, Code, cleared()), LayoutStore{});
    // The trigger makes SQLite abort any UPDATE. The failure detail carries the trigger's message,
    // and the row keeps its cleared title.
    data.execute(u"CREATE TRIGGER refuse BEFORE UPDATE ON 印刷情報 "
                 u"BEGIN SELECT RAISE(ABORT, 'row is locked'); END"_s);
    const zemko::Outcome<LayoutStore> r = Entry印刷設定(data, Code, edited());
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.failure()->detail.contains(u"row is locked"_s))
        << r.failure()->detail.toStdString();
    EXPECT_EQ(stored(Code, u"タイトル1"_s), Value(u"発注書"_s));

    // An INSERT for a code without a row aborts the same way: nothing is added and the count stays
    // 1.
    data.execute(u"CREATE TRIGGER refuseNew BEFORE INSERT ON 印刷情報 "
                 u"BEGIN SELECT RAISE(ABORT, 'no new rows'); END"_s);
    EXPECT_FALSE(Entry印刷設定(data, u"HA4B"_s, edited()).ok());
    EXPECT_EQ(rowCount(), 1);
}

TEST_F(PrintLayoutRecord, AMissingTableIsReportedByReadAndStore) {
    // Without the table, Read fails with a non-empty detail, its value is false and the controls
    // are untouched. Entry fails as well.
    data.execute(u"DROP TABLE 印刷情報"_s);
    PrintLayoutControls c = edited();
    const zemko::Outcome<bool> read = Read印刷設定(data, Code, c);
    EXPECT_FALSE(read.value());
    ASSERT_FALSE(read.ok());
    EXPECT_FALSE(read.failure()->detail.isEmpty());
    EXPECT_EQ(c, edited());
    const zemko::Outcome<LayoutStore> store = Entry印刷設定(data, Code, c);
    ASSERT_FALSE(store.ok());
    EXPECT_FALSE(store.failure()->detail.isEmpty());
}

TEST_F(PrintLayoutRecord, AColumnTheRowLacksLeavesItsControl) {
    // An older table without the colour and the bold switches.
    data.execute(u"DROP TABLE 印刷情報"_s);
    // Only the columns present are read. タイトル1 and LM take the row's values, and every other
    // control keeps its value from edited().
    data.execute(u"CREATE TABLE 印刷情報 (型番 TEXT(10), タイトル1 TEXT(255), LM INTEGER)"_s);
    data.execute(u"INSERT INTO 印刷情報 VALUES ('HA4', '注文書', 20)"_s);
    PrintLayoutControls c = edited();
    ASSERT_EQ(Read印刷設定(data, Code, c), zemko::Outcome<bool>(true));
    PrintLayoutControls expected = edited();
    expected.タイトル1 = u"注文書"_s;
    expected.LM = 20;
    EXPECT_EQ(c, expected);
}

// readSizeText trims blanks and accepts full-width digits and a full-width point. An empty or
// blank text is Empty. A unit, a comma, "inf" or a value out of double range such as 1e999 gives
// NotNumber. points is 0 for both.
TEST(PrintLayoutSizeText, WhatCountsAsANumber) {
    using K = SizeText::Kind;
    const struct {
        const char16_t* text;
        K kind;
        double points;
    } cases[] = {
        {u"", K::Empty, 0},         {u"   ", K::Empty, 0},     {u"16", K::Number, 16},
        {u"10.5", K::Number, 10.5}, {u" 9 ", K::Number, 9},    {u"１０．５", K::Number, 10.5},
        {u"-3", K::Number, -3},     {u"abc", K::NotNumber, 0}, {u"12pt", K::NotNumber, 0},
        {u"1,2", K::NotNumber, 0},  {u"inf", K::NotNumber, 0}, {u"1e999", K::NotNumber, 0},
    };
    for (const auto& k : cases) {
        const SizeText s = readSizeText(qs(k.text));
        EXPECT_EQ(s.kind, k.kind) << qs(k.text).toStdString();
        EXPECT_EQ(s.points, k.points) << qs(k.text).toStdString();
    }
    // sizeToText prints whole numbers without a decimal part and gives 10.1 back exactly.
    EXPECT_EQ(sizeToText(14), u"14"_s);
    EXPECT_EQ(sizeToText(10.5), u"10.5"_s);
    EXPECT_EQ(sizeToText(10.1), u"10.1"_s);
}

} // namespace

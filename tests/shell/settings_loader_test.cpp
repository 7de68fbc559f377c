/*
 * Tests how Read自社情報 fills the program-wide CompanySettings from the first row of the given
 * database's 自社情報 table, and how Read印刷情報 fills PrnInfo[0] from the 印刷情報 row whose 型番 matches.
 * Each test starts from the fixture's fresh delivered databases, with CompanySettings, PrnInfo and
 * PrnInfoIndex reset, so it sees only the state it builds. A null column takes its default, while
 * a stored value, even empty text, is kept; the one exception is a zero screen size in the
 * settings. A column or table that cannot be read leaves its member as it was and is reported
 * through SkippedSteps or a failed Outcome.
 */
#include "shell/company_settings.h"
#include "shell/print_info.h"
#include "shell/shared_module.h"
#include "shell_fixture.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace zemko::shell;
using zemko::Value;

namespace {

class CompanySettingsLoader : public zemko::test::ShellDatabases {};

// When the delivered table holds no row, the read still succeeds, and no member gets a value, not
// even its default.
TEST_F(CompanySettingsLoader, EmptyTableLeavesEveryMemberUnset) {
    EXPECT_TRUE(Read自社情報(DataDB).ok());
    EXPECT_EQ(CompanySettings, CompanySettingsRec{});
    EXPECT_TRUE(CompanySettings.自社名.isEmpty());
    // An unset member is told apart from a stored empty text.
    EXPECT_NE(CompanySettings.自社名, Value(u""));
}

// A later read that finds no row keeps what an earlier read loaded, so the stored name and the
// defaulted 年号 both survive the delete.
TEST_F(CompanySettingsLoader, ReloadWithEmptyTableChangesNothing) {
    DataDB.insertRow(u"自社情報"_s, {{u"自社名"_s, Value(u"ゼムコ商店")}});
    EXPECT_TRUE(Read自社情報(DataDB).ok());
    DataDB.execute(u"DELETE FROM 自社情報"_s);
    EXPECT_TRUE(Read自社情報(DataDB).ok());
    EXPECT_EQ(CompanySettings.自社名, Value(u"ゼムコ商店"));
    EXPECT_EQ(CompanySettings.年号, Value(u"和暦"));
}

TEST_F(CompanySettingsLoader, EmptyRowLoadsEveryDefault) {
    // A row holding only Version leaves every described column null, so each member takes its
    // default.
    DataDB.insertRow(u"自社情報"_s, {{u"Version"_s, Value(u"2.30")}});
    EXPECT_TRUE(Read自社情報(DataDB).ok());
    // Each member pointer is paired with its expected default, and the index i in the failure
    // message shows which entry differs; for example, member 4 is 税区分.
    const std::pair<Value CompanySettingsRec::*, Value> expected[] = {
        {&CompanySettingsRec::自社名, u""},
        {&CompanySettingsRec::自社情報, u""},
        {&CompanySettingsRec::年号, u"和暦"},
        {&CompanySettingsRec::税端数, u"四捨五入"},
        {&CompanySettingsRec::税区分, u"内税"},
        {&CompanySettingsRec::商品表示順, u"品名順"},
        {&CompanySettingsRec::仕入先情報表示順, u"名称順"},
        {&CompanySettingsRec::印刷用紙, u"A4白紙"},
        {&CompanySettingsRec::小数, u"使用しない"},
        {&CompanySettingsRec::行端数, u"四捨五入"},
        {&CompanySettingsRec::仕入先リンクアプリ, u""},
        {&CompanySettingsRec::仕入先リンクパス, u""},
        {&CompanySettingsRec::商品リンクアプリ, u""},
        {&CompanySettingsRec::商品リンクパス, u""},
        {&CompanySettingsRec::自社名画面サイズ, 16},
        {&CompanySettingsRec::自社名画面フォント, u"ＭＳ Ｐ明朝"},
        {&CompanySettingsRec::自社名画面文字色, 0},
        {&CompanySettingsRec::自社情報画面サイズ, 12},
        {&CompanySettingsRec::自社情報画面フォント, u"ＭＳ Ｐ明朝"},
        {&CompanySettingsRec::自社情報画面文字色, 0},
    };
    int i = 0;
    for (const auto& [member, value] : expected) {
        EXPECT_EQ(CompanySettings.*member, value) << "member " << i;
        ++i;
    }
}

TEST_F(CompanySettingsLoader, StoredValuesLoadAsStoredAndZeroSizesTakeTheirDefaults) {
    struct Case {
        Value nameSize, detailSize;
        Value expectedName, expectedDetail;
    };
    // Each case is {stored name size, stored detail size, expected name size, expected detail
    // size}. Zero and null both fall back to 16 and 12, while 9 and 20 are kept as stored.
    const Case cases[] = {
        {0, 0, 16, 12},
        {9, 20, 9, 20},
        {Value::null(), 0, 16, 12},
    };
    for (const Case& c : cases) {
        // The table is emptied first, so each case's row is the only one and the read cannot pick
        // up the previous case's row.
        DataDB.execute(u"DELETE FROM 自社情報"_s);
        DataDB.insertRow(u"自社情報"_s, {{u"自社名"_s, Value(u"ゼムコ商店")},
                                         {u"年号"_s, Value(u"西暦")},
                                         {u"自社名画面サイズ"_s, c.nameSize},
                                         {u"自社情報画面サイズ"_s, c.detailSize},
                                         {u"自社名画面文字色"_s, 255}});
        EXPECT_TRUE(Read自社情報(DataDB).ok());
        EXPECT_EQ(CompanySettings.自社名画面サイズ, c.expectedName);
        EXPECT_EQ(CompanySettings.自社情報画面サイズ, c.expectedDetail);
        EXPECT_EQ(CompanySettings.自社名, Value(u"ゼムコ商店"));
        EXPECT_EQ(CompanySettings.年号, Value(u"西暦"));
        // A colour of 255 loads as stored, and this line also shows that a stored colour is not
        // replaced the way a zero size is.
        EXPECT_EQ(CompanySettings.自社名画面文字色, Value(255));
    }
}

// Empty text counts as a stored value, because only null selects the default; so 年号 stays empty
// instead of becoming 和暦.
TEST_F(CompanySettingsLoader, StoredEmptyTextIsKeptButNullTakesTheDefault) {
    DataDB.insertRow(u"自社情報"_s, {{u"自社名"_s, Value(u"")}, {u"年号"_s, Value(u"")}});
    EXPECT_TRUE(Read自社情報(DataDB).ok());
    EXPECT_EQ(CompanySettings.自社名, Value(u""));
    EXPECT_EQ(CompanySettings.年号, Value(u"")); // a stored value, not Null
}

// With two rows present, the first one inserted is the one read, and the second never overwrites
// it.
TEST_F(CompanySettingsLoader, OnlyTheFirstRowIsLoaded) {
    DataDB.insertRow(u"自社情報"_s, {{u"自社名"_s, Value(u"一番目")}});
    DataDB.insertRow(u"自社情報"_s, {{u"自社名"_s, Value(u"二番目")}});
    EXPECT_TRUE(Read自社情報(DataDB).ok());
    EXPECT_EQ(CompanySettings.自社名, Value(u"一番目"));
}

TEST_F(CompanySettingsLoader, MissingColumnKeepsItsMemberAndTheOthersLoad) {
    // The table is rebuilt with only two columns, so every other described column fails to read
    // while the row itself is still found.
    DataDB.executeScript(u"DROP TABLE 自社情報; CREATE TABLE 自社情報 (自社名 TEXT, 年号 TEXT);"
                         u"INSERT INTO 自社情報 VALUES ('新', NULL);"_s);
    // This member is preset so the test can show that an unreadable column leaves its member
    // untouched, neither cleared nor defaulted.
    CompanySettings.小数 = Value(u"数量");
    const SkippedSteps skipped = Read自社情報(DataDB);
    EXPECT_EQ(CompanySettings.自社名, Value(u"新"));
    // The 年号 column exists but holds NULL, so it takes its default like any null column.
    EXPECT_EQ(CompanySettings.年号, Value(u"和暦"));
    EXPECT_EQ(CompanySettings.小数, Value(u"数量"));
    // 税区分 was never set and its column is missing, so it stays unset and does not get its default.
    EXPECT_TRUE(CompanySettings.税区分.isEmpty());
    // Every column that could not be read is named, and only those.
    EXPECT_EQ(skipped.errors.size(), 18);
    // The count of 18 is the 20 members listed in EmptyRowLoadsEveryDefault less the two columns
    // present, 自社名 and 年号.
    EXPECT_TRUE(skipped.errors.join(u'\n').contains(u"小数"));
    EXPECT_FALSE(skipped.errors.join(u'\n').contains(u"年号"));
}

// Dropping the whole table must not throw. The read keeps every member and passes on the
// database's reason, which names the table.
TEST_F(CompanySettingsLoader, MissingTableKeepsEverything) {
    DataDB.execute(u"DROP TABLE 自社情報"_s);
    CompanySettings.年号 = Value(u"西暦");
    SkippedSteps skipped;
    EXPECT_NO_THROW(skipped = Read自社情報(DataDB));
    EXPECT_EQ(CompanySettings.年号, Value(u"西暦"));
    EXPECT_TRUE(skipped.errors.join(u'\n').contains(u"自社情報")) << "the reason is passed on";
}

// The loaders read the main database they are given; the program's DataDB stays out of it.
TEST_F(CompanySettingsLoader, TheLoadersReadTheDatabaseTheyAreGiven) {
    // This creates a second, separate set of delivered databases, so rows put there can be told
    // apart from those in DataDB.
    zemko::test::TempDir otherDir;
    zemko::db::Database other =
        zemko::db::Database::open(zemko::test::makeDatabases(otherDir).data);
    other.insertRow(u"自社情報"_s, {{u"自社名"_s, Value(u"別の会社")}});
    other.insertRow(u"印刷情報"_s, {{u"型番"_s, Value(u"HA4")}, {u"LM"_s, 44}});
    EXPECT_TRUE(Read自社情報(DataDB).ok());
    EXPECT_TRUE(CompanySettings.自社名.isEmpty());
    EXPECT_TRUE(Read自社情報(other).ok());
    EXPECT_EQ(CompanySettings.自社名, Value(u"別の会社"));
    // A return of -1 means the database read has no row with that code. A return of 0 means the
    // row was found and loaded into PrnInfo[0].
    EXPECT_EQ(Read印刷情報(DataDB, u"HA4"_s).value(), -1);
    EXPECT_EQ(Read印刷情報(other, u"HA4"_s).value(), 0);
    EXPECT_EQ(PrnInfo[0].LM, Value(44));
}

class PrintInfoLoader : public zemko::test::ShellDatabases {};

TEST_F(PrintInfoLoader, FoundRowLoadsAsStored) {
    DataDB.insertRow(u"印刷情報"_s, {{u"型番"_s, Value(u"HA4")},
                                     {u"タイトル1"_s, Value(u"注文書")},
                                     {u"LM"_s, 120},
                                     {u"TM"_s, -60},
                                     {u"仕入先名サイズ"_s, 14.5},
                                     {u"仕入先名太字"_s, true},
                                     {u"自社名サイズ"_s, 0},
                                     {u"白紙罫線色"_s, 255},
                                     {u"自社情報印刷"_s, false},
                                     {u"自社情報フォント"_s, Value(u"ＭＳ ゴシック")}});
    // A stored value loads unchanged whatever its type: negative integers, fractions, booleans and
    // font names.
    EXPECT_EQ(Read印刷情報(DataDB, u"HA4"_s).value(), 0);
    const PrnInfoRec& r = PrnInfo[0];
    EXPECT_EQ(r.型番, Value(u"HA4"));
    EXPECT_EQ(r.タイトル1, Value(u"注文書"));
    EXPECT_EQ(r.LM, Value(120));
    EXPECT_EQ(r.TM, Value(-60));
    EXPECT_EQ(r.仕入先名サイズ, Value(14.5));
    EXPECT_EQ(r.仕入先名太字, Value(true));
    EXPECT_EQ(r.自社名サイズ, Value(0.0)); // a stored 0 size stays 0
    EXPECT_EQ(r.白紙罫線色, Value(255));
    EXPECT_EQ(r.自社情報印刷, Value(false));
    EXPECT_EQ(r.自社情報フォント, Value(u"ＭＳ ゴシック"));
    // 予備 is not a described print column, and printInfoColumn refuses it, so the loader never
    // fills it.
    EXPECT_TRUE(r.予備.isEmpty());
    EXPECT_FALSE(PrnInfoIndex.has_value()); // the loader leaves it to the print path
}

// A row with only 型番 leaves every other column null. The expected record spells out each default
// and leaves 予備 unset.
TEST_F(PrintInfoLoader, RowWithOnlyTheCodeLoadsDefaults) {
    DataDB.insertRow(u"印刷情報"_s, {{u"型番"_s, Value(u"HB5")}});
    ASSERT_EQ(Read印刷情報(DataDB, u"HB5"_s).value(), 0);
    PrnInfoRec expected;
    expected.型番 = u"HB5";
    expected.タイトル1 = expected.タイトル2 = expected.タイトル3 = u"";
    expected.LM = expected.TM = expected.T1 = expected.T2 = expected.T3 = 0;
    expected.TM1 = expected.TM2 = expected.TM3 = 0;
    expected.仕入先名フォント = expected.仕入先情報フォント = u"";
    expected.自社名フォント = expected.自社情報フォント = u"";
    expected.仕入先名サイズ = 12;
    expected.仕入先情報サイズ = 11;
    expected.自社名サイズ = 12;
    expected.自社情報サイズ = 11;
    expected.仕入先名太字 = expected.自社名太字 = false;
    expected.白紙罫線色 = 0;
    expected.自社情報印刷 = true;
    EXPECT_EQ(PrnInfo[0], expected);
}

// A code with no row returns -1 and leaves PrnInfo[0] holding the layout loaded before.
TEST_F(PrintInfoLoader, MissingCodeReturnsMinusOneAndKeepsTheLastLayout) {
    DataDB.insertRow(u"印刷情報"_s, {{u"型番"_s, Value(u"HA4")}, {u"LM"_s, 300}});
    ASSERT_EQ(Read印刷情報(DataDB, u"HA4"_s).value(), 0);
    EXPECT_EQ(Read印刷情報(DataDB, u"HB5"_s).value(), -1);
    EXPECT_EQ(PrnInfo[0].型番, Value(u"HA4"));
    EXPECT_EQ(PrnInfo[0].LM, Value(300));
}

// The code is bound as a parameter and not pasted into the SQL. A quote inside the code matches
// its own row, and a text shaped like a condition matches nothing.
TEST_F(PrintInfoLoader, CodeIsABoundValue) {
    DataDB.insertRow(u"印刷情報"_s, {{u"型番"_s, Value(u"H'A4")}, {u"LM"_s, 5}});
    DataDB.insertRow(u"印刷情報"_s, {{u"型番"_s, Value(u"HA4")}, {u"LM"_s, 9}});
    EXPECT_EQ(Read印刷情報(DataDB, u"H'A4"_s).value(), 0);
    EXPECT_EQ(PrnInfo[0].LM, Value(5));
    EXPECT_EQ(Read印刷情報(DataDB, u"' OR '1'='1"_s).value(), -1);
    EXPECT_EQ(PrnInfo[0].LM, Value(5));
}

// With the table gone, the value is still -1, but the outcome fails with a fixed message plus the
// database's reason. PrnInfo stays at its reset value.
TEST_F(PrintInfoLoader, UnreadableTableReturnsMinusOne) {
    DataDB.execute(u"DROP TABLE 印刷情報"_s);
    const zemko::Outcome<int> load = Read印刷情報(DataDB, u"HA4"_s);
    EXPECT_EQ(load.value(), -1);
    EXPECT_EQ(PrnInfo[0], PrnInfoRec{});
    ASSERT_FALSE(load.ok());
    EXPECT_EQ(load.failure()->what, u"印刷設定を読み込めませんでした。"_s);
    EXPECT_TRUE(load.failure()->detail.contains(u"印刷情報")) << "the reason is passed on";
}

TEST_F(PrintInfoLoader, AColumnThatCannotBeReadKeepsItsMemberAndIsReported) {
    // Renaming LM makes just that one column unreadable while the 型番 row is still found.
    DataDB.executeScript(u"ALTER TABLE 印刷情報 RENAME COLUMN LM TO LM_old;"
                         u"INSERT INTO 印刷情報 (型番, TM) VALUES ('HA4', 40);"_s);
    // LM is preset to show that the unreadable column keeps its member. The outcome still yields 0
    // but is not ok, and its detail names LM.
    PrnInfo[0].LM = 77;
    const zemko::Outcome<int> load = Read印刷情報(DataDB, u"HA4"_s);
    EXPECT_EQ(load.value(), 0);
    EXPECT_EQ(PrnInfo[0].LM, Value(77));
    EXPECT_EQ(PrnInfo[0].TM, Value(40));
    ASSERT_FALSE(load.ok());
    EXPECT_TRUE(load.failure()->detail.contains(u"LM")) << load.failure()->detail.toStdString();
}

} // namespace

/*
 * Tests two upgrade steps, each of which returns SkippedSteps listing every step that could not
 * run while later steps still go on. CreateNewTable reads the field list in the work database's
 * テーブル更新情報 and adds each listed field that its main-database table lacks. It also records the
 * tables it went through in 更新テーブル名 and stamps 自社情報 with Version and LastUpdate.
 * CreateMissingIndexes makes the delivered indexes again. SchemaUpgrade empties the field list so
 * each test lists only its own fields, while DeliveredSchemaUpgrade keeps the delivered list.
 */
#include "shell/company_settings.h"
#include "shell/schema_upgrade.h"
#include "shell/shared_module.h"
#include "shell_fixture.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace zemko::shell;
using zemko::Value;
using zemko::db::ColumnType;

namespace {

QString s(const char16_t* t) {
    return QString::fromUtf16(t);
}

// One row of テーブル更新情報. type is a Value so a test can list a null type as well as type names, and
// size is the row's 長さ, given for dbText rows and 0 for the others.
struct Listed {
    const char16_t* table;
    const char16_t* field;
    Value type;
    int size;
};

// Each test lists its own fields, in place of the delivered list.
class SchemaUpgrade : public zemko::test::ShellDatabases {
protected:
    // Runs after the base SetUp has made both databases, so the rows it deletes are the ones
    // delivered with the work database.
    void SetUp() override {
        ShellDatabases::SetUp();
        WorkDB.execute(u"DELETE FROM テーブル更新情報"_s);
    }
    void list(std::initializer_list<Listed> rows) {
        for (const Listed& r : rows) {
            WorkDB.insertRow(u"テーブル更新情報"_s, {{u"テーブル名"_s, Value(r.table)},
                                                     {u"フィールド名"_s, Value(r.field)},
                                                     {u"型"_s, r.type},
                                                     {u"長さ"_s, r.size}});
        }
    }
    // The fields of the delivered tables that the tests below list.
    void listDeliveredFields() {
        // The types and lengths match the delivered tables, so listing these adds nothing to a
        // delivered database; tests drop a field first to see it added again.
        list({{u"発注書", u"伝票番号", u"dbLong", 0},
              {u"発注書", u"日付", u"dbDate", 0},
              {u"発注書", u"品名", u"dbText", 50},
              {u"発注書", u"金額", u"dbCurrency", 0},
              {u"発注書", u"小計", u"dbBoolean", 0},
              {u"商品マスタ", u"品名", u"dbText", 50},
              {u"商品マスタ", u"ふりがな", u"dbText", 255},
              {u"自社情報", u"印刷用紙", u"dbText", 30},
              {u"自社情報", u"Version", u"dbText", 10},
              {u"自社情報", u"LastUpdate", u"dbText", 10}});
    }
    // Looks the column up by exact name and returns Other when it is missing, so a test expecting
    // a real type fails instead of reading an absent column.
    ColumnType typeOf(const QString& table, const QString& column) {
        for (const auto& c : DataDB.columns(table)) {
            if (c.name == column)
                return c.type;
        }
        return ColumnType::Other;
    }
    bool has(const QString& table, const QString& column) {
        for (const auto& c : DataDB.columns(table)) {
            if (c.name == column)
                return true;
        }
        return false;
    }
    int columnCount(const QString& table) { return static_cast<int>(DataDB.columns(table).size()); }
    // Returned as a list, so tests that compare it check the order as well as the names.
    QStringList workTableNames() {
        QStringList names;
        auto q = WorkDB.query(u"SELECT テーブル名 FROM 更新テーブル名"_s);
        while (q.next())
            names << q.value(0).toString();
        return names;
    }
};

class DeliveredSchemaUpgrade : public zemko::test::ShellDatabases {};

// Column counts are taken first: the delivered list names only fields the delivered tables already
// have, so the upgrade must add none and only insert the one settings row stamped 2.30.
TEST_F(DeliveredSchemaUpgrade, DeliveredDatabasesNeedNoFieldAndGetTheirSettingsRow) {
    QMap<QString, int> before;
    for (const QString& table : DataDB.tables())
        before[table] = static_cast<int>(DataDB.columns(table).size());
    EXPECT_TRUE(CreateNewTable(DataDB, WorkDB).ok());
    for (const QString& table : DataDB.tables())
        EXPECT_EQ(DataDB.columns(table).size(), before.value(table)) << table.toStdString();
    EXPECT_EQ(DataDB.scalar(u"SELECT count(*) FROM 自社情報"_s), Value(1));
    EXPECT_EQ(DataDB.scalar(u"SELECT Version FROM 自社情報"_s), Value(u"2.30"));
    // Every listed field was found in its table.
    EXPECT_EQ(WorkDB.scalar(u"SELECT count(*) FROM テーブル更新情報 WHERE 存在 = 0 AND "
                            u"テーブル名 = (SELECT テーブル名 FROM 更新テーブル名 "
                            u"ORDER BY rowid DESC LIMIT 1)"_s),
              Value(0));
}

// The upgrade works on the pair of databases it is given; DataDB and WorkDB stay as they are.
TEST_F(DeliveredSchemaUpgrade, UpgradesTheDatabasesItIsGiven) {
    // A second pair of databases in a folder of its own. The upgrade must write its stamp and its
    // table list there and leave the fixture's DataDB and WorkDB without either.
    zemko::test::TempDir otherDir;
    const zemko::test::DatabasePaths paths = zemko::test::makeDatabases(otherDir);
    zemko::db::Database data = zemko::db::Database::open(paths.data);
    zemko::db::Database work = zemko::db::Database::open(paths.work);
    EXPECT_TRUE(CreateNewTable(data, work).ok());
    EXPECT_EQ(data.scalar(u"SELECT Version FROM 自社情報"_s), Value(u"2.30"));
    EXPECT_EQ(DataDB.scalar(u"SELECT count(*) FROM 自社情報"_s), Value(0));
    EXPECT_EQ(WorkDB.scalar(u"SELECT count(*) FROM 更新テーブル名"_s), Value(0));
    EXPECT_NE(work.scalar(u"SELECT count(*) FROM 更新テーブル名"_s), Value(0));
}

// The delivered 自社情報 starts empty. The upgrade inserts exactly one row with only Version and
// LastUpdate set, and the other columns stay null until Read自社情報 loads defaults into
// CompanySettings.
TEST_F(SchemaUpgrade, DeliveredDatabaseGetsItsSettingsRowAndNoField) {
    listDeliveredFields();
    const int before = columnCount(u"発注書"_s);
    EXPECT_TRUE(CreateNewTable(DataDB, WorkDB).ok());
    EXPECT_EQ(columnCount(u"発注書"_s), before);
    auto q = DataDB.query(u"SELECT * FROM 自社情報"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(u"Version"), Value(u"2.30"));
    EXPECT_EQ(q.value(u"LastUpdate"), Value(u"2006/07/21"));
    EXPECT_TRUE(q.value(u"自社名").isNull());
    EXPECT_TRUE(q.value(u"印刷用紙").isNull());
    EXPECT_FALSE(q.next());
    // Each listed table appears once, in the order it was first listed, even though 発注書 has five
    // listed fields.
    EXPECT_EQ(workTableNames(), (QStringList{u"発注書"_s, u"商品マスタ"_s, u"自社情報"_s}));

    // The loader then applies every default.
    EXPECT_TRUE(Read自社情報(DataDB).ok());
    EXPECT_EQ(CompanySettings.年号, Value(u"和暦"));
    EXPECT_EQ(CompanySettings.自社名画面サイズ, Value(16));
}

TEST_F(SchemaUpgrade, PaperFieldHoldsThirtyCharacters) {
    listDeliveredFields();
    EXPECT_TRUE(CreateNewTable(DataDB, WorkDB).ok());
    // Eleven mixed-width characters plus nineteen full-width Ｘ make thirty, the length listed for
    // 印刷用紙; the value must come back whole.
    const QString thirty = u"A4白紙 Type C"_s + QString(19, u'Ｘ');
    ASSERT_EQ(thirty.size(), 30);
    DataDB.updateRows(u"自社情報"_s, {{u"印刷用紙"_s, thirty}}, u"1"_s);
    EXPECT_EQ(DataDB.scalar(u"SELECT 印刷用紙 FROM 自社情報"_s), Value(thirty));
}

TEST_F(SchemaUpgrade, OlderDatabaseGetsItsMissingFieldsWithTheirTypes) {
    // Dropping 小計 and ふりがな turns the delivered tables into an older layout, and the inserted rows
    // show what existing data reads in the fields once they are added back.
    DataDB.executeScript(u"ALTER TABLE 発注書 DROP COLUMN 小計;"
                         u"ALTER TABLE 商品マスタ DROP COLUMN ふりがな;"
                         u"INSERT INTO 発注書 (伝票番号, 品名) VALUES (1, '鉛筆');"
                         u"INSERT INTO 商品マスタ (品名) VALUES ('鉛筆');"_s);
    listDeliveredFields();
    EXPECT_TRUE(CreateNewTable(DataDB, WorkDB).ok());

    ASSERT_TRUE(has(u"発注書"_s, u"小計"_s));
    ASSERT_TRUE(has(u"商品マスタ"_s, u"ふりがな"_s));
    EXPECT_EQ(typeOf(u"発注書"_s, u"小計"_s), ColumnType::Boolean);
    EXPECT_EQ(typeOf(u"商品マスタ"_s, u"ふりがな"_s), ColumnType::Text);
    // Existing rows read False for the boolean and Null for the text.
    EXPECT_EQ(DataDB.scalar(u"SELECT 小計 FROM 発注書"_s), Value(false));
    EXPECT_TRUE(DataDB.scalar(u"SELECT ふりがな FROM 商品マスタ"_s).isNull());
    // The new text field accepts the empty text.
    DataDB.updateRows(u"商品マスタ"_s, {{u"ふりがな"_s, Value(u"")}}, u"1"_s);
    EXPECT_EQ(DataDB.scalar(u"SELECT ふりがな FROM 商品マスタ"_s), Value(u""));
    EXPECT_EQ(DataDB.scalar(u"SELECT Version FROM 自社情報"_s), Value(u"2.30"));
}

// Lists one field for each type name. dbBoolean, dbText, the three integer names, dbDate and
// dbCurrency are added with their column types. dbMemo, dbDouble, a null type and the lower-case
// dbtext are passed over, and the field listed after them is still added.
TEST_F(SchemaUpgrade, EveryTypeNameMapsToItsFieldTypeAndUnknownNamesArePassedOver) {
    DataDB.execute(u"CREATE TABLE 追加先 (名前 TEXT)"_s);
    list({{u"追加先", u"真偽", u"dbBoolean", 0},
          {u"追加先", u"文字", u"dbText", 20},
          {u"追加先", u"整数", u"dbInteger", 0},
          {u"追加先", u"バイト", u"dbByte", 0},
          {u"追加先", u"長整数", u"dbLong", 0},
          {u"追加先", u"日付", u"dbDate", 0},
          {u"追加先", u"金額", u"dbCurrency", 0},
          {u"追加先", u"メモ", u"dbMemo", 0},
          {u"追加先", u"実数", u"dbDouble", 0},
          {u"追加先", u"空型", Value::null(), 0},
          {u"追加先", u"小文字", u"dbtext", 10},
          {u"追加先", u"後の行", u"dbText", 10}});
    EXPECT_TRUE(CreateNewTable(DataDB, WorkDB).ok());
    const std::pair<const char16_t*, ColumnType> added[] = {
        {u"真偽", ColumnType::Boolean},   {u"文字", ColumnType::Text},
        {u"整数", ColumnType::Integer},   {u"バイト", ColumnType::Integer},
        {u"長整数", ColumnType::Integer}, {u"日付", ColumnType::DateTime},
        {u"金額", ColumnType::Currency},  {u"後の行", ColumnType::Text},
    };
    for (const auto& [name, type] : added)
        EXPECT_EQ(typeOf(u"追加先"_s, s(name)), type) << s(name).toStdString();
    for (const char16_t* skipped : {u"メモ", u"実数", u"空型", u"小文字"})
        EXPECT_FALSE(has(u"追加先"_s, s(skipped))) << s(skipped).toStdString();
}

// No table is created for a listed field whose table the main database lacks; the field listed for
// 発注書 in the same run is still added.
TEST_F(SchemaUpgrade, TableTheMainDatabaseLacksIsNotCreated) {
    list({{u"無い表", u"列", u"dbText", 10}, {u"発注書", u"追加列", u"dbLong", 0}});
    EXPECT_TRUE(CreateNewTable(DataDB, WorkDB).ok());
    EXPECT_FALSE(DataDB.hasTable(u"無い表"_s));
    EXPECT_TRUE(has(u"発注書"_s, u"追加列"_s));
}

// A 自社情報 row that already carries Version 2.30 makes the upgrade stop before it changes anything.
// No field is added, 更新テーブル名 keeps the previous run's row, the 存在 flag stays set and LastUpdate
// keeps its old date.
TEST_F(SchemaUpgrade, StampedDatabaseStopsAtTheVersionCheck) {
    DataDB.insertRow(u"自社情報"_s,
                     {{u"Version"_s, Value(u"2.30")}, {u"LastUpdate"_s, Value(u"2001/01/01")}});
    WorkDB.insertRow(u"更新テーブル名"_s, {{u"テーブル名"_s, Value(u"前回")}});
    list({{u"発注書", u"追加列", u"dbLong", 0}});
    WorkDB.execute(u"UPDATE テーブル更新情報 SET 存在 = 1"_s);

    EXPECT_TRUE(CreateNewTable(DataDB, WorkDB).ok());

    EXPECT_FALSE(has(u"発注書"_s, u"追加列"_s));
    EXPECT_EQ(workTableNames(), QStringList{u"前回"_s});
    EXPECT_EQ(WorkDB.scalar(u"SELECT 存在 FROM テーブル更新情報"_s), Value(true));
    EXPECT_EQ(DataDB.scalar(u"SELECT LastUpdate FROM 自社情報"_s), Value(u"2001/01/01"));
}

// The first run stamps 2.30, so on the second run a field listed in between is not added and no
// second settings row is inserted.
TEST_F(SchemaUpgrade, SecondStartAfterAnUpgradeDoesNothing) {
    listDeliveredFields();
    EXPECT_TRUE(CreateNewTable(DataDB, WorkDB).ok());
    list({{u"発注書", u"後から", u"dbLong", 0}});
    EXPECT_TRUE(CreateNewTable(DataDB, WorkDB).ok());
    EXPECT_FALSE(has(u"発注書"_s, u"後から"_s));
    EXPECT_EQ(DataDB.scalar(u"SELECT count(*) FROM 自社情報"_s), Value(1));
}

// With two settings rows, the stamp replaces 2.20 on the first row only and the second row's
// Version stays null.
TEST_F(SchemaUpgrade, OlderStampIsReplacedOnTheFirstRow) {
    DataDB.insertRow(u"自社情報"_s,
                     {{u"自社名"_s, Value(u"一番目")}, {u"Version"_s, Value(u"2.20")}});
    DataDB.insertRow(u"自社情報"_s, {{u"自社名"_s, Value(u"二番目")}});
    EXPECT_TRUE(CreateNewTable(DataDB, WorkDB).ok());
    auto q = DataDB.query(u"SELECT 自社名, Version, LastUpdate FROM 自社情報"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(1), Value(u"2.30"));
    EXPECT_EQ(q.value(2), Value(u"2006/07/21"));
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.value(1).isNull());
}

// With no Version column the upgrade can write only LastUpdate, so the version check never finds a
// stamp and the next call adds the newly listed field; the row count staying at 1 shows that the
// second run reuses the existing row.
TEST_F(SchemaUpgrade, SettingsTableWithoutVersionGetsOnlyTheDateAndRunsAgain) {
    DataDB.execute(u"ALTER TABLE 自社情報 DROP COLUMN Version"_s);
    EXPECT_TRUE(CreateNewTable(DataDB, WorkDB).ok());
    EXPECT_EQ(DataDB.scalar(u"SELECT LastUpdate FROM 自社情報"_s), Value(u"2006/07/21"));
    // Without the stamp the next start runs the upgrade again.
    list({{u"発注書", u"後から", u"dbLong", 0}});
    EXPECT_TRUE(CreateNewTable(DataDB, WorkDB).ok());
    EXPECT_TRUE(has(u"発注書"_s, u"後から"_s));
    EXPECT_EQ(DataDB.scalar(u"SELECT count(*) FROM 自社情報"_s), Value(1));
}

// When the list includes 自社情報's own Version field, the column is added before the stamp is
// written, so the existing row ends up with 2.30.
TEST_F(SchemaUpgrade, ListedVersionFieldIsAddedAndStamped) {
    DataDB.executeScript(u"ALTER TABLE 自社情報 DROP COLUMN Version;"
                         u"INSERT INTO 自社情報 (自社名) VALUES ('旧');"_s);
    listDeliveredFields();
    EXPECT_TRUE(CreateNewTable(DataDB, WorkDB).ok());
    EXPECT_EQ(DataDB.scalar(u"SELECT Version FROM 自社情報"_s), Value(u"2.30"));
}

// With both work tables dropped the field-list steps have nothing to read; the call must not throw
// and must still stamp, and it returns errors that name the missing table.
TEST_F(SchemaUpgrade, MissingWorkTablesDoNotStopTheStamp) {
    WorkDB.executeScript(u"DROP TABLE テーブル更新情報; DROP TABLE 更新テーブル名;"_s);
    SkippedSteps skipped;
    EXPECT_NO_THROW(skipped = CreateNewTable(DataDB, WorkDB));
    EXPECT_EQ(DataDB.scalar(u"SELECT Version FROM 自社情報"_s), Value(u"2.30"));
    // Each step that could not run says why; the stamp still went in.
    EXPECT_FALSE(skipped.ok());
    // The errors are joined so the check passes whichever of them names the table.
    EXPECT_TRUE(skipped.errors.join(u'\n').contains(u"更新テーブル名"))
        << skipped.errors.join(u'\n').toStdString();
}

// The refused field CODE must give exactly one error, which names it, and the field listed after
// it is still added.
TEST_F(SchemaUpgrade, AFieldTheDatabaseRefusesIsPassedOverAndReported) {
    // SQLite refuses a second field whose name differs from an existing one only in case.
    DataDB.execute(u"CREATE TABLE 追加先 (code TEXT)"_s);
    list({{u"追加先", u"CODE", u"dbText", 10}, {u"追加先", u"後の列", u"dbLong", 0}});
    const SkippedSteps skipped = CreateNewTable(DataDB, WorkDB);
    EXPECT_TRUE(has(u"追加先"_s, u"後の列"_s)) << "the next field still runs";
    EXPECT_EQ(DataDB.scalar(u"SELECT Version FROM 自社情報"_s), Value(u"2.30"));
    ASSERT_EQ(skipped.errors.size(), 1) << skipped.errors.join(u'\n').toStdString();
    EXPECT_TRUE(skipped.errors.first().contains(u"CODE")) << skipped.errors.first().toStdString();
}

} // namespace

namespace {

// name -> the statement SQLite keeps for it, of every index of the main database.
QMap<QString, QString> indexesOf(zemko::db::Database& db) {
    QMap<QString, QString> out;
    // IF NOT EXISTS is removed so an index made with that clause compares equal to the same index
    // made without it; automatic indexes, whose sql is NULL, are left out.
    auto q = db.query(s(u"SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT "
                        u"NULL"));
    while (q.next())
        out.insert(q.value(0).toString(),
                   q.value(1).toString().replace(s(u"IF NOT EXISTS "), QString()));
    return out;
}

} // namespace

// The delivered database serves as the reference. The test records its indexes, adds a slip and
// drops every index, then checks that CreateMissingIndexes makes them again without changing any
// table's columns or rows.
TEST_F(DeliveredSchemaUpgrade, IndexesAreAddedToADatabaseThatLacksThemAndOnlyThem) {
    const QMap<QString, QString> delivered = indexesOf(DataDB);
    ASSERT_TRUE(delivered.contains(s(u"発注書_仕入先名_日付")));
    // The supplier index compares text with NOCASE, which lets the case-insensitive search at the
    // end of this test use it.
    EXPECT_TRUE(delivered.value(s(u"発注書_仕入先名_日付")).contains(s(u"COLLATE NOCASE")));

    // A delivered database already has them all: nothing changes.
    EXPECT_TRUE(CreateMissingIndexes(DataDB).ok());
    EXPECT_EQ(indexesOf(DataDB), delivered);

    // A database of an older version, with a slip on it: every index gone.
    DataDB.execute(s(u"INSERT INTO 発注書 (伝票番号, 仕入先名, 日付, 品名) "
                     u"VALUES (1, 'Acme', '2026-12-01', 'ボルト')"));
    for (const QString& name : delivered.keys())
        DataDB.execute(u"DROP INDEX " + zemko::db::Database::quoteIdentifier(name));
    QMap<QString, int> columnsBefore;
    for (const QString& table : DataDB.tables())
        columnsBefore[table] = static_cast<int>(DataDB.columns(table).size());
    ASSERT_TRUE(indexesOf(DataDB).isEmpty());

    EXPECT_TRUE(CreateMissingIndexes(DataDB).ok());
    EXPECT_EQ(indexesOf(DataDB), delivered); // the same names with the same definitions
    for (const QString& table : DataDB.tables())
        EXPECT_EQ(DataDB.columns(table).size(), columnsBefore.value(table)) << table.toStdString();
    // The slip inserted before the drop is still there after the indexes are made again.
    EXPECT_EQ(DataDB.scalar(s(u"SELECT count(*) FROM 発注書")), Value(1));

    // The supplier search can use the new index whatever the letter case of the text.
    auto plan = DataDB.query(s(u"EXPLAIN QUERY PLAN SELECT 品名 FROM 発注書 WHERE 仕入先名 = ? "
                               u"COLLATE NOCASE AND 日付 >= ?"),
                             {Value(u"acme"), Value(u"2026-01-01")});
    QString detail;
    // Column 3 of EXPLAIN QUERY PLAN is each step's detail text; the details are joined so the
    // index name is found in whichever step uses it.
    while (plan.next())
        detail += plan.value(3).toString();
    EXPECT_TRUE(detail.contains(s(u"発注書_仕入先名_日付"))) << detail.toStdString();
}

// With 発注書 renamed away, the two errors must both mention it, while 商品マスタ_品名_nocase, dropped as
// well, is still made again.
TEST_F(DeliveredSchemaUpgrade, AnIndexThatCannotBeMadeIsPassedOverWithTheDatabasesText) {
    DataDB.execute(s(u"DROP INDEX 発注書_仕入先名_日付"));
    DataDB.execute(s(u"DROP INDEX 商品マスタ_品名_nocase"));
    DataDB.execute(s(u"ALTER TABLE 発注書 RENAME TO 発注書_旧"));
    // Both indexes of the missing table fail, each with the database's text.
    const SkippedSteps skipped = CreateMissingIndexes(DataDB);
    ASSERT_EQ(skipped.errors.size(), 2);
    for (const QString& error : skipped.errors)
        EXPECT_TRUE(error.contains(s(u"発注書"))) << error.toStdString();
    // The others are still made.
    EXPECT_EQ(DataDB.scalar(s(u"SELECT count(*) FROM sqlite_master WHERE name = "
                              u"'商品マスタ_品名_nocase'")),
              Value(1));
}

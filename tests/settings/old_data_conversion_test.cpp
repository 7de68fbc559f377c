#include "settings/logic/old_data_conversion.h"
#include "tests/settings/settings_fixture.h"
#include "tests/support/shared_data.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace zemko::test {
namespace {

using namespace Qt::Literals::StringLiterals;
using zemko::Currency;
using zemko::DateTime;
using zemko::Value;
using zemko::db::Database;
using zemko::settings::ConvertOldData;

// The old database as the Access reader hands it back: the old tables in a private in-memory
// database, with the reader's declared types.
class OldDatabase {
public:
    OldDatabase() : db(Database::openMemory()) {}

    void create自社情報() {
        db.executeScript(
            u"CREATE TABLE 自社情報 (自社名 TEXT, 自社情報 TEXT, 年号 TEXT, 税区分 TEXT, "
            u"税端数 TEXT, 行端数 TEXT, 小数 TEXT, 最大発注書番号 INTEGER, 印刷用紙 TEXT, "
            u"商品リンクアプリ TEXT, 商品リンクパス TEXT, 仕入先リンクアプリ TEXT, "
            u"仕入先リンクパス TEXT, 郵便番号辞書パス TEXT, YubinDataPath TEXT, "
            u"YubinLocalEria TEXT, YubinLocalEriaSw BOOLEAN, Version TEXT, "
            u"LastUpdate TEXT, 商品表示順 TEXT, 旧フィールド TEXT);"_s);
    }
    void create仕入先マスタ() {
        db.executeScript(u"CREATE TABLE 仕入先マスタ (仕入先名 TEXT, 仕入先情報 TEXT, "
                         u"ふりがな TEXT, 敬称 TEXT);"_s);
    }
    // Without 単位: an old table that lacks one copied field.
    void create商品マスタWithout単位() {
        db.executeScript(u"CREATE TABLE 商品マスタ (品名 TEXT, 単価 CURRENCY, 非課税 BOOLEAN, "
                         u"ふりがな TEXT);"_s);
    }
    void createコードマスタ() {
        db.executeScript(u"CREATE TABLE コードマスタ (kcode TEXT, code TEXT, sname TEXT);"_s);
    }
    void create発注書ヘッダ() {
        db.executeScript(
            u"CREATE TABLE 発注書ヘッダ (伝票番号 INTEGER, 仕入先名 TEXT, 日付 DATETIME, "
            u"消費税 CURRENCY, 税抜計 CURRENCY, 合計 CURRENCY, 発注金額 CURRENCY, "
            u"敬称 TEXT, 済 BOOLEAN, 仕入先情報 TEXT, 件名 TEXT, メモ TEXT);"_s);
    }
    void create発注書() {
        db.executeScript(u"CREATE TABLE 発注書 (伝票番号 INTEGER, 日付 DATETIME, 仕入先名 TEXT, "
                         u"行番号 INTEGER, 伝票区分 INTEGER, 品名 TEXT, 数量 DOUBLE, 単位 TEXT, "
                         u"単価 CURRENCY, 金額 CURRENCY, 備考 TEXT, 済 BOOLEAN, 非課税 BOOLEAN, "
                         u"ふりがな TEXT);"_s);
    }

    void header(const Value& number, const Value& supplier, const QString& date, int amount) {
        // The date goes in as stored text, so that a fraction of a second survives.
        db.execute(u"INSERT INTO 発注書ヘッダ (伝票番号, 仕入先名, 日付, 合計, 発注金額, 済) "
                   u"VALUES (?, ?, ?, ?, ?, NULL)"_s,
                   {number, supplier, date.isEmpty() ? Value::null() : Value(date),
                    Currency::fromInteger(amount).units(), Currency::fromInteger(amount).units()});
    }
    void line(const Value& number, const Value& supplier, const QString& date, const Value& row,
              const QString& item, double quantity) {
        db.execute(
            u"INSERT INTO 発注書 (伝票番号, 日付, 仕入先名, 行番号, 伝票区分, 品名, 数量, 済) "
            u"VALUES (?, ?, ?, ?, 1, ?, ?, 0)"_s,
            {number, date.isEmpty() ? Value::null() : Value(date), supplier, row, item, quantity});
    }

    Database db;
};

class OldDataConversion : public SettingsDatabases {
protected:
    // A full old database with every hard case in it.
    void fillOld() {
        old.create自社情報();
        old.db.insertRow(u"自社情報"_s, {{u"自社名"_s, u"旧ゼムコ"_s},
                                         {u"年号"_s, u"西暦"_s},
                                         {u"最大発注書番号"_s, 30},
                                         {u"商品表示順"_s, u"ふりがな"_s},
                                         {u"YubinLocalEriaSw"_s, true},
                                         {u"Version"_s, u"1.50"_s},
                                         {u"LastUpdate"_s, u"2001/04/01"_s}});
        old.create仕入先マスタ();
        old.db.insertRow(u"仕入先マスタ"_s, {{u"仕入先名"_s, u"O'Brien商会"_s},
                                             {u"ふりがな"_s, u"おぶらいえん"_s},
                                             {u"敬称"_s, u"御中"_s}});
        // Two old rows without a name: one current row holds them.
        old.db.insertRow(u"仕入先マスタ"_s,
                         {{u"仕入先名"_s, Value::null()}, {u"ふりがな"_s, u"ななし1"_s}});
        old.db.insertRow(u"仕入先マスタ"_s,
                         {{u"仕入先名"_s, Value::null()}, {u"ふりがな"_s, u"ななし2"_s}});
        old.create商品マスタWithout単位();
        // The same name twice: read in ふりがな order, the later one stands.
        old.db.insertRow(u"商品マスタ"_s, {{u"品名"_s, u"ボルト"_s},
                                           {u"単価"_s, Currency::fromInteger(20)},
                                           {u"ふりがな"_s, u"ぼると2"_s}});
        old.db.insertRow(u"商品マスタ"_s, {{u"品名"_s, u"ボルト"_s},
                                           {u"単価"_s, Currency::fromInteger(10)},
                                           {u"ふりがな"_s, u"ぼると1"_s}});
        old.db.insertRow(u"商品マスタ"_s, {{u"品名"_s, u"ナット"_s},
                                           {u"単価"_s, Currency::fromInteger(5)},
                                           {u"非課税"_s, true},
                                           {u"ふりがな"_s, u"なっと"_s}});
        // No コードマスタ: a missing table.
        old.create発注書ヘッダ();
        old.header(1, u"O'Brien商会"_s, u"2001-05-01 10:20:30.600"_s, 1000);
        old.header(2, Value::null(), u"2001-05-02"_s, 2000);
        old.header(Value::null(), u"番号なし"_s, u"2001-05-03"_s, 3000);
        old.create発注書();
        old.line(1, u"O'Brien商会"_s, u"2001-05-01 10:20:30.600"_s, 0, u"ボルト"_s, 2);
        old.line(1, u"O'Brien商会"_s, u"2001-05-01 10:20:30.600"_s, 1, u"ナット"_s, 3);
        old.line(1, u"O'Brien商会"_s, u"2001-05-01 10:20:30.600"_s, 1, u"ナット改"_s, 4);
        old.line(2, Value::null(), u"2001-05-02"_s, 0, u"名前なし"_s, 1);
        old.line(3, u"日付なし"_s, QString(), 0, u"日付なし品"_s, 1);
        old.line(4, u"行なし"_s, u"2001-05-04"_s, Value::null(), u"行番号なし"_s, 1);
    }

    OldDatabase old;
};

TEST_F(OldDataConversion, StepsAndTheirProgressTexts) {
    const auto& steps = zemko::settings::ConversionSteps();
    ASSERT_EQ(steps.size(), 6);
    const QStringList tables = {u"自社情報"_s,     u"仕入先マスタ"_s, u"商品マスタ"_s,
                                u"コードマスタ"_s, u"発注書ヘッダ"_s, u"発注書"_s};
    const QStringList texts = {
        u"自社情報を変換しています････"_s,     u"仕入先情報を変換しています････"_s,
        u"商品情報を変換しています････"_s,     u"コード表を変換しています････"_s,
        u"発注書をコンバートしています････"_s, u"発注書をコンバートしています････"_s};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(steps[i].table, tables[i]);
        EXPECT_EQ(steps[i].progress, texts[i]);
    }
    // On an old database without any table every step still runs and nothing changes.
    const auto before = snapshot(data);
    QList<int> seen;
    const auto report = ConvertOldData(old.db, data, [&](int step) { seen << step; });
    EXPECT_EQ(seen, (QList<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(report.nothingToConvert);
    EXPECT_EQ(report.endText(), u"変換するデータが見つかりませんでした。"_s);
    EXPECT_EQ(snapshot(data), before);

    // One old table, even an empty one, is something to convert.
    old.create仕入先マスタ();
    const auto empty = ConvertOldData(old.db, data);
    EXPECT_EQ(empty, zemko::settings::ConversionReport{});
    EXPECT_EQ(empty.endText(), u"コンバートが終了しました"_s);
    EXPECT_EQ(snapshot(data), before);
}

TEST_F(OldDataConversion, CopiesEveryTableByItsKeyAndASecondRunChangesNothing) {
    fillOld();
    data.insertRow(u"自社情報"_s, {{u"自社名"_s, u"今のゼムコ"_s},
                                   {u"仕入先情報表示順"_s, u"ふりがな"_s},
                                   {u"自社名画面サイズ"_s, 20},
                                   {u"自社情報画面文字色"_s, 255},
                                   {u"最大発注書番号"_s, 12}});
    data.insertRow(u"商品マスタ"_s,
                   {{u"品名"_s, u"ボルト"_s}, {u"単位"_s, u"本"_s}, {u"商品区分"_s, u"金物"_s}});
    data.insertRow(u"仕入先マスタ"_s, {{u"仕入先名"_s, u"残る仕入先"_s}});
    // A master name is matched without regard to ASCII letter case.
    data.insertRow(u"仕入先マスタ"_s,
                   {{u"仕入先名"_s, u"o'brien商会"_s}, {u"電話番号"_s, u"03"_s}});
    const QString codesBefore = snapshot(data).value(u"コードマスタ"_s);

    // The header and the line without a number are left out and counted.
    zemko::settings::ConversionReport expected;
    expected.rowsWithoutNumber = {{u"発注書ヘッダ"_s, 1}, {u"発注書"_s, 1}};
    const auto report = ConvertOldData(old.db, data);
    EXPECT_EQ(report, expected);
    EXPECT_EQ(report.endText(),
              u"コンバートが終了しました\n番号のない行: 発注書ヘッダ 1件, 発注書 1件"_s);
    const auto once = snapshot(data);

    // 自社情報: the twenty copied fields, the screen fields of the current row kept.
    auto settings = [&](const char16_t* field) {
        return scalar(u"SELECT "_s + qs(field) + u" FROM 自社情報"_s);
    };
    EXPECT_EQ(count(u"自社情報"_s), 1);
    EXPECT_EQ(settings(u"自社名"), Value(u"旧ゼムコ"_s));
    EXPECT_EQ(settings(u"年号"), Value(u"西暦"_s));
    EXPECT_EQ(settings(u"最大発注書番号").toInt(), 30);
    EXPECT_EQ(settings(u"Version"), Value(u"1.50"_s));
    EXPECT_EQ(settings(u"YubinLocalEriaSw"), Value(true));
    EXPECT_EQ(settings(u"仕入先情報表示順"), Value(u"ふりがな"_s));
    EXPECT_EQ(settings(u"自社名画面サイズ").toInt(), 20);
    EXPECT_EQ(settings(u"自社情報画面文字色").toInt(), 255);

    // Suppliers: the apostrophe matched like any character, the two nameless rows as one.
    EXPECT_EQ(count(u"仕入先マスタ"_s), 3);
    EXPECT_EQ(scalar(u"SELECT 敬称 FROM 仕入先マスタ WHERE 仕入先名 = ?"_s, {u"O'Brien商会"_s}),
              Value(u"御中"_s));
    EXPECT_EQ(scalar(u"SELECT 電話番号 FROM 仕入先マスタ WHERE 仕入先名 = ?"_s, {u"O'Brien商会"_s}),
              Value(u"03"_s));
    EXPECT_EQ(scalar(u"SELECT ふりがな FROM 仕入先マスタ WHERE 仕入先名 IS NULL"_s),
              Value(u"ななし2"_s));

    // Products: the later of the same name stands; the missing 単位 keeps the current value.
    EXPECT_EQ(count(u"商品マスタ"_s), 2);
    EXPECT_EQ(scalar(u"SELECT 単価 FROM 商品マスタ WHERE 品名 = 'ボルト'"_s),
              Value(Currency::fromInteger(20)));
    EXPECT_EQ(scalar(u"SELECT 単位 FROM 商品マスタ WHERE 品名 = 'ボルト'"_s), Value(u"本"_s));
    EXPECT_EQ(scalar(u"SELECT 商品区分 FROM 商品マスタ WHERE 品名 = 'ボルト'"_s), Value(u"金物"_s));
    EXPECT_TRUE(scalar(u"SELECT 単位 FROM 商品マスタ WHERE 品名 = 'ナット'"_s).isNull());
    EXPECT_EQ(scalar(u"SELECT 非課税 FROM 商品マスタ WHERE 品名 = 'ナット'"_s), Value(true));

    // The missing code table leaves the code slots as they were.
    EXPECT_EQ(once.value(u"コードマスタ"_s), codesBefore);

    // Headers: the one without a number passed over; Null 済 leaves the column's default.
    EXPECT_EQ(count(u"発注書ヘッダ"_s), 2);
    EXPECT_EQ(scalar(u"SELECT 日付 FROM 発注書ヘッダ WHERE 伝票番号 = 1"_s).toDateTime(),
              DateTime(QDate(2001, 5, 1), QTime(10, 20, 30)));
    EXPECT_EQ(scalar(u"SELECT 済 FROM 発注書ヘッダ WHERE 伝票番号 = 1"_s), Value(false));
    EXPECT_EQ(scalar(u"SELECT 発注金額 FROM 発注書ヘッダ WHERE 伝票番号 = 2"_s),
              Value(Currency::fromInteger(2000)));

    // Lines: the repeated key as one line (the later read stands), the line without 行番号
    // passed over, the Null supplier and the Null date kept.
    EXPECT_EQ(count(u"発注書"_s), 4);
    EXPECT_EQ(scalar(u"SELECT 品名 FROM 発注書 WHERE 伝票番号 = 1 AND 行番号 = 1"_s),
              Value(u"ナット改"_s));
    EXPECT_EQ(scalar(u"SELECT count(*) FROM 発注書 WHERE 伝票番号 = 4"_s).toInt(), 0);
    EXPECT_TRUE(scalar(u"SELECT 日付 FROM 発注書 WHERE 伝票番号 = 3"_s).isNull());

    // A second run finds every row it wrote: the same tables as after one run.
    EXPECT_EQ(ConvertOldData(old.db, data), expected);
    EXPECT_EQ(snapshot(data), once);
}

TEST_F(OldDataConversion, TheCounterOfSlipNumbersIsNeverLowered) {
    old.create自社情報();
    struct Case {
        Value current, old, result;
    };
    const Case cases[] = {
        {50, 30, 50},
        {10, 30, 30},
        {Value::null(), 30, 30},
        {50, Value::null(), 50},
        {Value::null(), Value::null(), Value::null()},
    };
    for (const Case& c : cases) {
        data.execute(u"DELETE FROM 自社情報"_s);
        old.db.execute(u"DELETE FROM 自社情報"_s);
        data.insertRow(u"自社情報"_s, {{u"最大発注書番号"_s, c.current}});
        old.db.insertRow(u"自社情報"_s, {{u"最大発注書番号"_s, c.old}, {u"自社名"_s, u"旧"_s}});
        ConvertOldData(old.db, data);
        EXPECT_EQ(scalar(u"SELECT 最大発注書番号 FROM 自社情報"_s), c.result)
            << c.current.toString().toStdString() << " " << c.old.toString().toStdString();
        EXPECT_EQ(scalar(u"SELECT 自社名 FROM 自社情報"_s), Value(u"旧"_s));
    }
    // Without a current row the old row is added with its counter.
    data.execute(u"DELETE FROM 自社情報"_s);
    ConvertOldData(old.db, data);
    EXPECT_EQ(count(u"自社情報"_s), 1);
}

TEST_F(OldDataConversion, AnOldSlipOverACurrentSlipOfAnotherSupplierOrDateIsLeftOut) {
    auto current = [&](int number, const QString& supplier, QDate date) {
        data.insertRow(u"発注書ヘッダ"_s, {{u"伝票番号"_s, number},
                                           {u"仕入先名"_s, supplier},
                                           {u"日付"_s, date},
                                           {u"合計"_s, Currency::fromInteger(1)}});
        data.insertRow(u"発注書"_s, {{u"伝票番号"_s, number},
                                     {u"仕入先名"_s, supplier},
                                     {u"日付"_s, date},
                                     {u"行番号"_s, 0},
                                     {u"伝票区分"_s, 1},
                                     {u"品名"_s, u"今の品"_s}});
    };
    current(5, u"今の仕入先"_s, QDate(2006, 7, 1));
    current(6, u"同じ仕入先"_s, QDate(2006, 7, 2));
    current(8, u"日付違い"_s, QDate(2006, 7, 3));
    old.create発注書ヘッダ();
    old.create発注書();
    old.header(5, u"旧仕入先"_s, u"2001-01-01"_s, 500);
    old.line(5, u"旧仕入先"_s, u"2001-01-01"_s, 0, u"旧の品"_s, 1);
    old.header(6, u"同じ仕入先"_s, u"2006-07-02"_s, 600);
    old.line(6, u"同じ仕入先"_s, u"2006-07-02"_s, 0, u"旧の品6"_s, 1);
    old.header(7, u"新しい仕入先"_s, u"2001-01-07"_s, 700);
    old.line(7, u"新しい仕入先"_s, u"2001-01-07"_s, 0, u"旧の品7"_s, 1);
    old.header(8, u"日付違い"_s, u"2006-07-03 00:00:01"_s, 800);
    old.line(8, u"日付違い"_s, u"2006-07-03 00:00:01"_s, 0, u"旧の品8"_s, 1);
    // Lines without a header in the old file, over a current slip of another supplier.
    old.line(6, u"別の仕入先"_s, u"2006-07-02"_s, 1, u"紛れた行"_s, 1);

    const auto report = ConvertOldData(old.db, data);
    EXPECT_EQ(report.skippedSlips, (QList<qint64>{5, 8}));
    EXPECT_EQ(report.endText(), u"コンバートが終了しました\n変換しなかった伝票番号: 5, 8"_s);

    auto total = [&](int number) {
        return scalar(u"SELECT 合計 FROM 発注書ヘッダ WHERE 伝票番号 = ?"_s, {number});
    };
    auto items = [&](int number) {
        return scalar(u"SELECT group_concat(品名, ',') FROM (SELECT 品名 FROM 発注書 "
                      u"WHERE 伝票番号 = ? ORDER BY 行番号, rowid)"_s,
                      {number})
            .toString();
    };
    EXPECT_EQ(total(5), Value(Currency::fromInteger(1)));
    EXPECT_EQ(items(5), u"今の品"_s);
    EXPECT_EQ(total(8), Value(Currency::fromInteger(1)));
    EXPECT_EQ(items(8), u"今の品"_s);
    // The same slip is written over; a line of the old slip with its own key is added to it.
    EXPECT_EQ(total(6), Value(Currency::fromInteger(600)));
    EXPECT_EQ(items(6), u"旧の品6,紛れた行"_s);
    EXPECT_EQ(total(7), Value(Currency::fromInteger(700)));
    EXPECT_EQ(items(7), u"旧の品7"_s);
}

TEST_F(OldDataConversion, ARefusedRowIsLeftOutAndCounted) {
    fillOld();
    // Two suppliers and a product the database refuses: the rest of the run is written.
    old.db.insertRow(u"仕入先マスタ"_s, {{u"仕入先名"_s, u"拒否"_s}, {u"ふりがな"_s, u"あ"_s}});
    old.db.insertRow(u"仕入先マスタ"_s, {{u"仕入先名"_s, u"拒否2"_s}, {u"ふりがな"_s, u"い"_s}});
    data.execute(
        u"CREATE TRIGGER refuse BEFORE INSERT ON 仕入先マスタ WHEN NEW.仕入先名 LIKE '拒否%' "
        u"BEGIN SELECT RAISE(ABORT, '拒否します'); END"_s);
    data.execute(u"CREATE TRIGGER ignore BEFORE INSERT ON 商品マスタ WHEN NEW.品名 = 'ナット' "
                 u"BEGIN SELECT RAISE(IGNORE); END"_s);

    const auto report = ConvertOldData(old.db, data);
    EXPECT_EQ(report.refusedRows,
              (QList<zemko::settings::TableRows>{{u"仕入先マスタ"_s, 2}, {u"商品マスタ"_s, 1}}));
    EXPECT_TRUE(
        report.endText().contains(u"\n登録できなかった行: 仕入先マスタ 2件, 商品マスタ 1件"_s))
        << report.endText().toStdString();
    EXPECT_TRUE(report.endText().startsWith(u"コンバートが終了しました\n"_s));
    EXPECT_EQ(count(u"仕入先マスタ"_s), 2);
    EXPECT_EQ(count(u"商品マスタ"_s), 1);
    EXPECT_EQ(count(u"発注書"_s), 4);
    EXPECT_EQ(scalar(u"SELECT 自社名 FROM 自社情報"_s), Value(u"旧ゼムコ"_s));
    EXPECT_FALSE(data.inTransaction());
}

TEST_F(OldDataConversion, AFailureOnTheWayLeavesTheDatabaseAsItWas) {
    struct Case {
        const char16_t* what;
        const char16_t* sql;
    };
    // A failure in the last step, after the settings, the masters and the headers were written:
    // a trigger that ends the transaction, and a table the current database has lost.
    const Case cases[] = {
        {u"rollback", u"CREATE TRIGGER fail AFTER INSERT ON 発注書 WHEN NEW.品名 = 'ナット' "
                      u"BEGIN SELECT RAISE(ROLLBACK, '止まります'); END"},
        {u"lost table", u"DROP TABLE 発注書"},
    };
    fillOld();
    for (const Case& c : cases) {
        SCOPED_TRACE(qs(c.what).toStdString());
        TempDir folder;
        const DatabasePaths fresh = makeDatabases(folder);
        Database current = Database::open(fresh.data);
        current.insertRow(u"自社情報"_s, {{u"自社名"_s, u"今"_s}, {u"最大発注書番号"_s, 3}});
        current.execute(qs(c.sql));
        const auto before = snapshot(current);
        QList<int> steps;
        EXPECT_THROW(ConvertOldData(old.db, current, [&](int step) { steps << step; }),
                     zemko::db::Error);
        EXPECT_EQ(steps.size(), 6);
        EXPECT_FALSE(current.inTransaction());
        EXPECT_EQ(snapshot(current), before);
        current.close();
    }
}

TEST_F(OldDataConversion, AKilledRunLeavesTheDatabaseAsItWas) {
    fillOld();
    for (int i = 0; i < 200; ++i) {
        old.line(100 + i, u"大量"_s, u"2001-06-01"_s, 0, u"品"_s, 1);
        old.header(100 + i, u"大量"_s, u"2001-06-01"_s, 1);
    }
    data.insertRow(u"自社情報"_s, {{u"自社名"_s, u"今"_s}, {u"最大発注書番号"_s, 3}});
    const QString path = paths.data;
    data.close();
    for (int stopAt = 1; stopAt < 6; ++stopAt) {
        SCOPED_TRACE(stopAt);
        Database before = Database::open(path);
        const auto expected = snapshot(before);
        before.close();
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The program as a user's kill finds it: in the middle of the run, before step
            // `stopAt`, with the steps before it written into the open transaction.
            close(ready[0]);
            Database own = Database::open(path);
            ConvertOldData(old.db, own, [&](int step) {
                if (step != stopAt)
                    return;
                const char byte = 1;
                if (write(ready[1], &byte, 1) != 1)
                    _exit(3);
                for (;;)
                    pause();
            });
            _exit(2);
        }
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the run never reached the step";
        close(ready[0]);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        Database after = Database::open(path);
        EXPECT_EQ(snapshot(after), expected);
        after.close();
    }
    // And the same run left alone converts everything.
    Database own = Database::open(path);
    ConvertOldData(old.db, own);
    EXPECT_EQ(own.scalar(u"SELECT count(*) FROM 発注書ヘッダ"_s).toInt(), 202);
    EXPECT_EQ(own.scalar(u"SELECT count(*) FROM 発注書"_s).toInt(), 204);
    own.close();
    data = Database::open(path);
}

TEST_F(OldDataConversion, ANameReadTwiceGivesOneRowAfterAnInsertIntoAnotherTable) {
    // The usual way up from an old version: the first start adds the settings row, then the
    // conversion runs on the same connection; the first supplier gets that row's rowid.
    for (const char16_t* table : {u"仕入先マスタ", u"商品マスタ", u"自社情報"})
        data.execute(u"DELETE FROM "_s + qs(table));
    data.insertRow(u"自社情報"_s, {{u"Version"_s, u"2.30"_s}});
    ASSERT_EQ(data.lastInsertRowId(), 1);
    old.create仕入先マスタ();
    old.db.insertRow(
        u"仕入先マスタ"_s,
        {{u"仕入先名"_s, u"青木商店"_s}, {u"ふりがな"_s, u"あおき"_s}, {u"敬称"_s, u"様"_s}});
    old.db.insertRow(
        u"仕入先マスタ"_s,
        {{u"仕入先名"_s, u"青木商店"_s}, {u"ふりがな"_s, u"あおき2"_s}, {u"敬称"_s, u"御中"_s}});
    old.db.insertRow(u"仕入先マスタ"_s,
                     {{u"仕入先名"_s, u"井上商会"_s}, {u"ふりがな"_s, u"いのうえ"_s}});
    old.create商品マスタWithout単位();
    old.db.insertRow(u"商品マスタ"_s, {{u"品名"_s, u"ボルト"_s},
                                       {u"単価"_s, Currency::fromInteger(10)},
                                       {u"ふりがな"_s, u"ぼると1"_s}});
    old.db.insertRow(u"商品マスタ"_s, {{u"品名"_s, u"ボルト"_s},
                                       {u"単価"_s, Currency::fromInteger(20)},
                                       {u"ふりがな"_s, u"ぼると2"_s}});

    ConvertOldData(old.db, data);
    EXPECT_EQ(count(u"仕入先マスタ"_s), 2);
    EXPECT_EQ(scalar(u"SELECT 敬称 FROM 仕入先マスタ WHERE 仕入先名 = '青木商店'"_s),
              Value(u"御中"_s));
    EXPECT_EQ(count(u"商品マスタ"_s), 1);
    EXPECT_EQ(scalar(u"SELECT 単価 FROM 商品マスタ"_s), Value(Currency::fromInteger(20)));
}

TEST_F(OldDataConversion, ValuesTheProgramCannotUseAreLeftOutAndNamed) {
    old.create自社情報();
    old.db.insertRow(u"自社情報"_s, {{u"自社名"_s, u"旧"_s}, {u"最大発注書番号"_s, 2147483647}});
    old.create発注書ヘッダ();
    old.create発注書();
    // Slip numbers: usable at both ends, then zero, negative, too large, a fraction and text.
    // They are named in reading order (by number).
    const Value numbers[] = {1, 2147483647, 0, -4, 2147483648LL, 2.5, u"十"_s};
    for (const Value& n : numbers) {
        old.header(n, u"仕入先"_s, u"2001-02-03"_s, 100);
        old.line(n, u"仕入先"_s, u"2001-02-03"_s, 0, u"品"_s, 1);
    }
    // Dates that are no dates, in a header and in one line of a slip whose header is sound.
    old.header(20, u"仕入先"_s, u"あした"_s, 100);
    old.line(20, u"仕入先"_s, u"あした"_s, 0, u"品"_s, 1);
    old.header(21, u"仕入先"_s, u"2001-02-03"_s, 100);
    old.line(21, u"仕入先"_s, u"2001-02-03"_s, 0, u"品"_s, 1);
    old.line(21, u"仕入先"_s, u"2001-13-45"_s, 1, u"品"_s, 1);
    // A slip without a date at all is kept.
    old.header(22, u"仕入先"_s, QString(), 100);

    const auto report = ConvertOldData(old.db, data);
    EXPECT_EQ(report.unusableSlipNumbers,
              (QStringList{u"-4"_s, u"0"_s, u"2.5"_s, u"2147483648"_s, u"十"_s}))
        << report.endText().toStdString();
    EXPECT_EQ(report.slipsWithBadDates, (QList<qint64>{20, 21}));
    EXPECT_EQ(report.unusableCounter, u"2147483647"_s);
    EXPECT_EQ(report.endText(), u"コンバートが終了しました\n"
                                u"使えない伝票番号: -4, 0, 2.5, 2147483648, 十\n"
                                u"日付が正しくない伝票番号: 20, 21\n"
                                u"使えない最大発注書番号: 2147483647"_s);

    EXPECT_EQ(scalar(u"SELECT group_concat(伝票番号, ',') FROM (SELECT 伝票番号 FROM 発注書ヘッダ "
                     u"ORDER BY 伝票番号)"_s)
                  .toString(),
              u"1,22,2147483647"_s);
    EXPECT_EQ(scalar(u"SELECT group_concat(伝票番号, ',') FROM (SELECT 伝票番号 FROM 発注書 "
                     u"ORDER BY 伝票番号)"_s)
                  .toString(),
              u"1,2147483647"_s);
    // The settings row is converted without its counter.
    EXPECT_EQ(scalar(u"SELECT 自社名 FROM 自社情報"_s), Value(u"旧"_s));
    EXPECT_TRUE(scalar(u"SELECT 最大発注書番号 FROM 自社情報"_s).isNothing());

    // A usable counter below the top is copied.
    old.db.execute(u"UPDATE 自社情報 SET 最大発注書番号 = 2147483646"_s);
    EXPECT_TRUE(ConvertOldData(old.db, data).unusableCounter.isEmpty());
    EXPECT_EQ(scalar(u"SELECT 最大発注書番号 FROM 自社情報"_s).toInt(), 2147483646);
}

TEST_F(OldDataConversion, AnOldTableWithoutItsOrderingFieldIsNamed) {
    old.db.executeScript(u"CREATE TABLE 仕入先マスタ (仕入先名 TEXT, 敬称 TEXT);"_s);
    old.db.insertRow(u"仕入先マスタ"_s, {{u"仕入先名"_s, u"読めない"_s}});
    const auto report = ConvertOldData(old.db, data);
    EXPECT_TRUE(report.nothingToConvert);
    EXPECT_EQ(report.unreadableTables, (QStringList{u"仕入先マスタ"_s}));
    EXPECT_EQ(report.endText(),
              u"変換するデータが見つかりませんでした。\n読めなかった表: 仕入先マスタ"_s);
    old.create商品マスタWithout単位();
    const auto second = ConvertOldData(old.db, data);
    EXPECT_FALSE(second.nothingToConvert);
    EXPECT_EQ(second.endText(), u"コンバートが終了しました\n読めなかった表: 仕入先マスタ"_s);
    EXPECT_EQ(count(u"仕入先マスタ"_s), 0);
}

// --- The whole run from the data folder ---------------------------------------------------------

class ConversionRun : public SettingsDatabases {
protected:
    QString oldFile() const { return dir.file(qs(zemko::settings::OldDatabaseFileName)); }
    zemko::Outcome<zemko::settings::Conversion> run() {
        QList<int> steps;
        auto r = zemko::settings::RunConversion(dir.path(), data, [&](int s) { steps << s; });
        stepsSeen = steps;
        return r;
    }
    QList<int> stepsSeen;
};

TEST_F(ConversionRun, WithoutTheOldFileNothingHappens) {
    const auto before = snapshot(data);
    auto r = run();
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(r->found);
    EXPECT_TRUE(stepsSeen.isEmpty());
    EXPECT_EQ(snapshot(data), before);
    EXPECT_EQ(qs(zemko::settings::NotFoundText), u"Access97のデータは見つかりませんでした。"_s);
    // A folder of that name is no file either.
    ASSERT_TRUE(QDir(dir.path()).mkdir(qs(zemko::settings::OldDatabaseFileName)));
    const auto again = run();
    ASSERT_TRUE(again.ok());
    EXPECT_FALSE(again->found);
}

// A pipe of that name is there but is no file: it is refused with the reason, never opened (an
// open would wait for a writer for ever).
TEST_F(ConversionRun, APipeOfTheOldFilesNameIsRefusedWithTheReason) {
    ASSERT_EQ(::mkfifo(oldFile().toLocal8Bit().constData(), 0600), 0);
    const auto before = snapshot(data);
    auto r = run();
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.failure()->what, qs(zemko::settings::UnreadableText));
    EXPECT_FALSE(r->stepsBegan);
    EXPECT_TRUE(r.failure()->detail.contains(u"通常のファイルではありません"_s))
        << r.failure()->detail.toStdString();
    EXPECT_TRUE(stepsSeen.isEmpty());
    EXPECT_EQ(snapshot(data), before);
}

TEST_F(ConversionRun, ADamagedFileGivesTheFailureNoticeAndConvertsNothing) {
    ZEMKO_REQUIRE_SHARED(nwind, "jet/nwind.mdb");
    QFile source(nwind);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QFile target(oldFile());
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    target.write(source.read(100000)); // cut off in the middle of a page
    target.close();
    const auto before = snapshot(data);
    auto r = run();
    ASSERT_FALSE(r.ok());
    EXPECT_FALSE(r->stepsBegan);
    EXPECT_EQ(r.failure()->what, u"旧データを読み込めませんでした。"_s);
    EXPECT_TRUE(r.failure()->detail.contains(oldFile())) << r.failure()->detail.toStdString();
    EXPECT_TRUE(stepsSeen.isEmpty());
    EXPECT_EQ(snapshot(data), before);
}

TEST_F(ConversionRun, AJetFileOfAnotherLayoutConvertsNothingAndEndsCleanly) {
    ZEMKO_REQUIRE_SHARED(nwind, "jet/nwind.mdb");
    ASSERT_TRUE(QFile::copy(nwind, oldFile()));
    const auto before = snapshot(data);
    auto r = run();
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r->found);
    EXPECT_TRUE(r->report.nothingToConvert);
    EXPECT_EQ(r->report.endText(), u"変換するデータが見つかりませんでした。"_s);
    EXPECT_EQ(stepsSeen, (QList<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(snapshot(data), before);
    // The old file is only read.
    QFile a(nwind), b(oldFile());
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
}

} // namespace
} // namespace zemko::test

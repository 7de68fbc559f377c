// The delivered databases hold every table and field the program uses, with their types, their
// Null rules and their delivered rows.
#include "platform/db/database.h"
#include "tests/support/delivered_databases.h"
#include "tests/tools/dictionary_searches.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace zemko;
using namespace zemko::db;

namespace {

// The three delivered database files. In the first test a spec's file indexes
// expectedTables[int(file)], so the order Main, Work, Yubin fixes slots 0, 1 and 2.
enum class File { Main, Work, Yubin };

// One expected column: its name and the ColumnType that Database::columns must report for it.
struct Field {
    const char16_t* name;
    ColumnType type;
};

// One expected table: the file that holds it, its name, and its columns in declared order. The
// first test compares them position by position, so the order of fields matters.
struct TableSpec {
    File file;
    const char16_t* table;
    std::initializer_list<Field> fields;
};

// Short aliases keep the table list below compact; each stands for the ColumnType on its line.
constexpr auto T = ColumnType::Text;
constexpr auto I = ColumnType::Integer;
constexpr auto D = ColumnType::Double;
constexpr auto C = ColumnType::Currency;
constexpr auto DT = ColumnType::DateTime;
constexpr auto B = ColumnType::Boolean;

// Shared by w明細 and w明細ソート, so both must match column for column. Unlike 発注書, it has 商品区分 and
// lacks 伝票番号, 日付, 仕入先名 and 伝票区分.
const std::initializer_list<Field> lineFields = {
    {u"行番号", I}, {u"品名", T}, {u"数量", D},   {u"単位", T},     {u"単価", C},     {u"金額", C},
    {u"備考", T},   {u"済", B},   {u"非課税", B}, {u"ふりがな", T}, {u"商品区分", T}, {u"小計", B}};
// Shared by wコードマスタ and wコードマスタソート. Its 行番号 is the column the auto-numbering test reads back.
const std::initializer_list<Field> codeWorkFields = {
    {u"行番号", I}, {u"チェック", B}, {u"code", T}, {u"sname", T}};

// Every table of the three files. The first test also fails on any table not listed here, so a
// table added to a delivered file needs its spec here too.
const TableSpec tables[] = {
    {File::Main,
     u"発注書ヘッダ",
     {{u"伝票番号", I},
      {u"日付", DT},
      {u"仕入先名", T},
      {u"仕入先情報", T},
      {u"敬称", T},
      {u"件名", T},
      {u"メモ", T},
      {u"税抜計", C},
      {u"消費税", C},
      {u"合計", C},
      {u"発注金額", C},
      {u"済", B}}},
    {File::Main,
     u"発注書",
     {{u"伝票番号", I},
      {u"日付", DT},
      {u"仕入先名", T},
      {u"行番号", I},
      {u"伝票区分", I},
      {u"品名", T},
      {u"数量", D},
      {u"単位", T},
      {u"単価", C},
      {u"金額", C},
      {u"備考", T},
      {u"済", B},
      {u"非課税", B},
      {u"ふりがな", T},
      {u"小計", B}}},
    {File::Main,
     u"仕入先マスタ",
     {{u"仕入先名", T}, {u"仕入先情報", T}, {u"ふりがな", T}, {u"敬称", T}, {u"電話番号", T}}},
    {File::Main,
     u"商品マスタ",
     {{u"品名", T},
      {u"単位", T},
      {u"単価", C},
      {u"非課税", B},
      {u"ふりがな", T},
      {u"商品区分", T}}},
    {File::Main, u"コードマスタ", {{u"kcode", T}, {u"code", T}, {u"sname", T}}},
    {File::Main, u"都道府県", {{u"都道府県", T}, {u"かな", T}, {u"都道府県コード", T}}},
    {File::Main,
     u"自社情報",
     {{u"自社名", T},
      {u"自社情報", T},
      {u"年号", T},
      {u"税端数", T},
      {u"税区分", T},
      {u"商品表示順", T},
      {u"仕入先情報表示順", T},
      {u"印刷用紙", T},
      {u"小数", T},
      {u"行端数", T},
      {u"仕入先リンクアプリ", T},
      {u"仕入先リンクパス", T},
      {u"商品リンクアプリ", T},
      {u"商品リンクパス", T},
      {u"自社名画面サイズ", I},
      {u"自社名画面フォント", T},
      {u"自社名画面文字色", I},
      {u"自社情報画面サイズ", I},
      {u"自社情報画面フォント", T},
      {u"自社情報画面文字色", I},
      {u"最大発注書番号", I},
      {u"Version", T},
      {u"LastUpdate", T},
      {u"YubinLocalEria", T},
      {u"YubinLocalEriaSw", B},
      {u"郵便番号辞書パス", T},
      {u"YubinDataPath", T}}},
    {File::Main,
     u"印刷情報",
     {{u"型番", T},
      {u"タイトル1", T},
      {u"タイトル2", T},
      {u"タイトル3", T},
      {u"LM", I},
      {u"TM", I},
      {u"T1", I},
      {u"T2", I},
      {u"T3", I},
      {u"TM1", I},
      {u"TM2", I},
      {u"TM3", I},
      {u"仕入先名フォント", T},
      {u"仕入先名サイズ", D},
      {u"仕入先名太字", B},
      {u"仕入先情報フォント", T},
      {u"仕入先情報サイズ", D},
      {u"自社名フォント", T},
      {u"自社名サイズ", D},
      {u"自社名太字", B},
      {u"自社情報フォント", T},
      {u"自社情報サイズ", D},
      {u"白紙罫線色", I},
      {u"自社情報印刷", B}}},

    {File::Work, u"w明細", lineFields},
    {File::Work, u"w明細ソート", lineFields},
    {File::Work,
     u"w商品参照",
     {{u"品名", T}, {u"単位", T}, {u"単価", C}, {u"非課税", B}, {u"ふりがな", T}}},
    {File::Work, u"w単位参照", {{u"sname", T}}},
    {File::Work, u"w備考参照", {{u"sname", T}}},
    {File::Work, u"w商品区分参照", {{u"sname", T}}},
    {File::Work,
     u"w履歴リスト",
     {{u"チェック", B},
      {u"伝票番号", I},
      {u"表示伝票番号", I},
      {u"日付", DT},
      {u"表示日付", DT},
      {u"仕入先名", T},
      {u"表示仕入先名", T},
      {u"品名", T},
      {u"済", B}}},
    {File::Work,
     u"w仕入先マスタ",
     {{u"チェック", B}, {u"仕入先名", T}, {u"仕入先情報", T}, {u"ふりがな", T}, {u"敬称", T}}},
    {File::Work,
     u"w商品マスタ",
     {{u"チェック", B},
      {u"品名", T},
      {u"単位", T},
      {u"単価", C},
      {u"非課税", B},
      {u"ふりがな", T},
      {u"商品区分", T}}},
    {File::Work, u"wコードマスタ", codeWorkFields},
    {File::Work, u"wコードマスタソート", codeWorkFields},
    {File::Work,
     u"YoltHint",
     {{u"FormName", T}, {u"CtlName", T}, {u"FormTitle", T}, {u"Contents", T}}},
    {File::Work,
     u"テーブル更新情報",
     {{u"テーブル名", T}, {u"フィールド名", T}, {u"型", T}, {u"長さ", I}, {u"存在", B}}},
    {File::Work, u"更新テーブル名", {{u"テーブル名", T}}},

    {File::Yubin,
     u"郵便番号",
     {{u"番号", T},
      {u"県かな", T},
      {u"市町村かな", T},
      {u"町名かな", T},
      {u"県漢字", T},
      {u"市町村漢字", T},
      {u"町名漢字", T}}},
    {File::Yubin, u"市町村名", {{u"県漢字", T}, {u"市町村かな", T}, {u"市町村漢字", T}}},
    {File::Yubin, u"町名", {{u"町名漢字", T}, {u"町名かな", T}}},
};

// Turns a null-terminated UTF-16 literal from the specs into a QString; without a length,
// fromUtf16 reads up to the terminator.
QString s(const char16_t* text) {
    return QString::fromUtf16(text);
}

// Each test gets freshly made copies of the three databases in its own temporary directory, so
// rows one test inserts never reach another.
class DeliveredSchema : public ::testing::Test {
protected:
    void SetUp() override {
        // makeDatabases creates the files under dir and returns their paths. The connections must
        // be opened after it, from those paths.
        paths = test::makeDatabases(dir);
        main = Database::open(paths.data);
        work = Database::open(paths.work);
        yubin = Database::open(paths.yubin);
    }
    // Maps a spec's File to its open connection; anything that is neither Main nor Work falls
    // through to yubin.
    Database& db(File f) { return f == File::Main ? main : f == File::Work ? work : yubin; }

    // Declared before the connections, so it is destroyed after they close their files.
    test::TempDir dir;
    test::DatabasePaths paths;
    Database main, work, yubin;
};

} // namespace

TEST_F(DeliveredSchema, EveryTableHoldsExactlyItsFieldsWithTheirTypes) {
    // One set of table names per File, indexed by int(file). It is filled while the specs are
    // checked and compared with the actual tables afterwards.
    QSet<QString> expectedTables[3];
    for (const TableSpec& def : tables) {
        const QString table = s(def.table);
        expectedTables[int(def.file)] << table;
        const QList<ColumnInfo> columns = db(def.file).columns(table);
        // An ASSERT rather than an EXPECT: with a different count, columns[i] below could run past
        // the end of the list.
        ASSERT_EQ(columns.size(), qsizetype(def.fields.size())) << table.toStdString();
        // Walks the initializer_list alongside the column list; i is the matching position in
        // columns.
        int i = 0;
        for (const Field& f : def.fields) {
            EXPECT_EQ(columns[i].name, s(f.name)) << table.toStdString();
            // On a mismatch the message shows the declared SQL type, so the failure names what the
            // schema really says.
            EXPECT_EQ(columns[i].type, f.type)
                << table.toStdString() << "." << columns[i].name.toStdString() << " is "
                << columns[i].declaredType.toStdString();
            ++i;
        }
    }
    // Nothing beyond them (sqlite_sequence belongs to the auto-numbered work tables).
    for (File f : {File::Main, File::Work, File::Yubin}) {
        // sqlite_sequence is skipped because SQLite creates it itself for AUTOINCREMENT tables.
        QSet<QString> actual;
        for (const QString& t : db(f).tables())
            if (t != u"sqlite_sequence")
                actual << t;
        // A set comparison, so a missing table and an extra one both fail, and order does not
        // count.
        EXPECT_EQ(actual, expectedTables[int(f)]);
    }
}

TEST_F(DeliveredSchema, UnwrittenColumnsReadNullExceptBooleans) {
    // An order amount that is not written reads back Null; a flag reads False.
    main.insertRow(u"発注書ヘッダ"_s, {{u"伝票番号"_s, 1}, {u"仕入先情報"_s, u""_s}});
    // The first five columns were left unwritten: 件名 is text and the rest are currency, and each
    // must read Null. 済 at index 5 must read false, so it needs a default.
    Query header = main.query(u"SELECT 税抜計, 消費税, 合計, 発注金額, 件名, 済, 仕入先情報 "
                              u"FROM 発注書ヘッダ"_s);
    ASSERT_TRUE(header.next());
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(header.value(i).isNull()) << i;
    EXPECT_EQ(header.value(5), Value(false));
    EXPECT_EQ(header.value(6), Value(u""_s)); // the empty text stays empty, not Null

    main.insertRow(u"発注書"_s, {{u"伝票番号"_s, 1}});
    // Adding the three flags checks them in one query; the sum is 0 when each defaulted to false.
    EXPECT_EQ(main.scalar(u"SELECT 済 + 非課税 + 小計 FROM 発注書"_s).toInt(), 0);

    // The print-layout loader turns an empty 自社情報印刷 into True, so it must be able to be Null.
    main.insertRow(u"印刷情報"_s, {{u"型番"_s, u"HA4"_s}});
    // Unlike the flags of 発注書, neither bold flag nor 自社情報印刷 has a default here: all four read Null
    // after an insert that names only 型番.
    Query layout = main.query(u"SELECT 自社情報印刷, 仕入先名太字, 自社名太字, 仕入先名サイズ "
                              u"FROM 印刷情報"_s);
    ASSERT_TRUE(layout.next());
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(layout.value(i).isNull()) << i;

    // A size with a fraction survives.
    main.execute(u"UPDATE 印刷情報 SET 自社名サイズ = ?"_s, {10.5});
    // Comparing with Value(10.5) shows the Double column keeps the fraction rather than rounding
    // it to an integer.
    EXPECT_EQ(main.scalar(u"SELECT 自社名サイズ FROM 印刷情報"_s), Value(10.5));

    // The settings row added with only the stamps leaves every setting Null.
    main.insertRow(u"自社情報"_s, {{u"Version"_s, u"2.30"_s}, {u"LastUpdate"_s, u"2006/07/21"_s}});
    EXPECT_TRUE(main.scalar(u"SELECT 自社名画面サイズ FROM 自社情報"_s).isNull());
    // The one Boolean of 自社情報 still reads false, while the integer setting above reads Null.
    EXPECT_EQ(main.scalar(u"SELECT YubinLocalEriaSw FROM 自社情報"_s), Value(false));

    // Work grids: a new line holds False in its flags.
    work.insertRow(u"w明細"_s, {{u"行番号"_s, 1}});
    EXPECT_EQ(work.scalar(u"SELECT 済 + 非課税 + 小計 FROM w明細"_s).toInt(), 0);
    work.insertRow(u"w履歴リスト"_s, {{u"伝票番号"_s, 1}});
    EXPECT_EQ(work.scalar(u"SELECT チェック FROM w履歴リスト"_s), Value(false));
}

TEST_F(DeliveredSchema, CodeWorkTablesNumberTheirRowsInTheOrderAdded) {
    // Both code work tables share codeWorkFields. Three rows go into each naming only code, so 行番号
    // and チェック must come from the schema.
    for (const char16_t* table : {u"wコードマスタ", u"wコードマスタソート"}) {
        for (int n = 0; n < 3; ++n)
            work.insertRow(s(table), {{u"code"_s, QString::number(n)}});
        Query q =
            work.query(u"SELECT 行番号, チェック, code FROM " + s(table) + u" ORDER BY 行番号");
        // Starts at 0, so the first 行番号 must be positive, and each later one must exceed the one
        // before. Gaps are allowed.
        std::int64_t last = 0;
        for (int n = 0; n < 3; ++n) {
            ASSERT_TRUE(q.next());
            EXPECT_GT(q.value(0).toInt(), last);
            last = q.value(0).toInt();
            EXPECT_EQ(q.value(1), Value(false));
            // Rows read in 行番号 order must come back in insertion order, with code n on the nth
            // row.
            EXPECT_EQ(q.value(2).toString(), QString::number(n));
        }
    }
}

TEST_F(DeliveredSchema, CodeMasterHoldsThirtyFreeSlotsOfEachKind) {
    // 120 rows is 4 kinds × 30 slots, so no kcode exists beyond the four below.
    EXPECT_EQ(main.scalar(u"SELECT count(*) FROM コードマスタ"_s).toInt(), 120);
    for (const char16_t* kind : {u"単位", u"商品区分", u"備考", u"敬称"}) {
        Query q = main.query(
            u"SELECT code, sname FROM コードマスタ WHERE kcode = ? ORDER BY code"_s, {s(kind)});
        for (int n = 1; n <= 30; ++n) {
            ASSERT_TRUE(q.next()) << n;
            // Codes are two digits, zero-padded: n = 1 gives "01" and n = 30 gives "30". Padding
            // makes the text ORDER BY match the numeric order.
            EXPECT_EQ(q.value(0).toString(), u"%1"_s.arg(n, 2, 10, QLatin1Char('0')));
            // Every slot is delivered free, with a Null sname.
            EXPECT_TRUE(q.value(1).isNull());
        }
        // No 31st row for the kind.
        EXPECT_FALSE(q.next());
    }
}

TEST_F(DeliveredSchema, PrefecturesInJisOrderWithHalfWidthReadings) {
    Query q = main.query(
        u"SELECT 都道府県, かな, 都道府県コード FROM 都道府県 ORDER BY 都道府県コード"_s);
    QSet<QString> names;
    int n = 0;
    while (q.next()) {
        ++n;
        // Codes run from 01 to 47 without gaps: the nth row in code order must carry n padded to
        // two digits.
        EXPECT_EQ(q.value(2).toString(), u"%1"_s.arg(n, 2, 10, QLatin1Char('0')));
        names << q.value(0).toString();
        const QString kana = q.value(1).toString();
        ASSERT_FALSE(kana.isEmpty());
        // Each character must lie in U+FF61..U+FF9F, the halfwidth katakana block, which includes
        // the halfwidth sound marks ﾞ and ﾟ.
        for (QChar c : kana)
            EXPECT_TRUE(c.unicode() >= 0xFF61 && c.unicode() <= 0xFF9F)
                << kana.toStdString() << " is not half-width katakana";
    }
    EXPECT_EQ(n, 47);
    // 47 rows and 47 distinct names together rule out a duplicated prefecture.
    EXPECT_EQ(names.size(), 47);
    // Fixed rows looked up by code, including the first and last codes, check names and readings
    // exactly.
    const struct {
        const char16_t* code;
        const char16_t* name;
        const char16_t* kana;
    } samples[] = {{u"01", u"北海道", u"ﾎｯｶｲﾄﾞｳ"},
                   {u"13", u"東京都", u"ﾄｳｷｮｳﾄ"},
                   {u"26", u"京都府", u"ｷｮｳﾄﾌ"},
                   {u"27", u"大阪府", u"ｵｵｻｶﾌ"},
                   {u"47", u"沖縄県", u"ｵｷﾅﾜｹﾝ"}};
    for (const auto& p : samples) {
        Query row = main.query(u"SELECT 都道府県, かな FROM 都道府県 WHERE 都道府県コード = ?"_s,
                               {s(p.code)});
        ASSERT_TRUE(row.next());
        EXPECT_EQ(row.value(0).toString(), s(p.name));
        EXPECT_EQ(row.value(1).toString(), s(p.kana));
    }
}

// The schema upgrade's field list names every main field that it could add, with the type and
// size the main database declares; memo texts and fractional numbers have no type it can create.
TEST_F(DeliveredSchema, UpgradeFieldListCoversEveryMainFieldWithANamedType) {
    // Keyed by (table, field), holding the listed (type name, length) from the upgrade list.
    QMap<QPair<QString, QString>, QPair<QString, Value>> listed;
    Query rows =
        work.query(u"SELECT テーブル名, フィールド名, 型, 長さ, 存在 FROM テーブル更新情報"_s);
    while (rows.next()) {
        const auto key = qMakePair(rows.value(0).toString(), rows.value(1).toString());
        // A second row for the same key fails here, and the insert then keeps only the later one.
        EXPECT_FALSE(listed.contains(key)) << "listed twice: " << key.second.toStdString();
        listed.insert(key, qMakePair(rows.value(2).toString(), rows.value(3)));
        // 存在 must read false in every delivered row.
        EXPECT_EQ(rows.value(4), Value(false));
    }

    // Counts the main fields that must be listed, for comparison with listed.size() at the end.
    int expected = 0;
    for (const TableSpec& def : tables) {
        if (def.file != File::Main)
            continue;
        const QString table = s(def.table);
        for (const ColumnInfo& c : main.columns(table)) {
            const auto key = qMakePair(table, c.name);
            const std::string where = QString(table + u'.' + c.name).toStdString();
            // A Text column whose declared type has no "(" is taken as a memo text with no size.
            const bool memo = c.type == ColumnType::Text && !c.declaredType.contains(u'(');
            if (memo || c.type == ColumnType::Double) {
                EXPECT_FALSE(listed.contains(key)) << where << " has no type the upgrade knows";
                continue;
            }
            ++expected;
            ASSERT_TRUE(listed.contains(key)) << where << " is not listed";
            const QString type = listed[key].first;
            switch (c.type) {
            case ColumnType::Text: {
                EXPECT_EQ(type, u"dbText") << where;
                // Takes the text between the parentheses; a declared type ending "(30)" gives
                // "30", which must equal the listed 長さ.
                const QString size = c.declaredType.section(u'(', 1).section(u')', 0, 0);
                EXPECT_EQ(listed[key].second.toInt(), size.toInt()) << where;
                break;
            }
            case ColumnType::Integer:
                // Any of the three integer type names is accepted for an Integer column.
                EXPECT_TRUE(type == u"dbLong" || type == u"dbInteger" || type == u"dbByte")
                    << where;
                break;
            case ColumnType::Currency:
                EXPECT_EQ(type, u"dbCurrency") << where;
                break;
            case ColumnType::DateTime:
                EXPECT_EQ(type, u"dbDate") << where;
                break;
            case ColumnType::Boolean:
                EXPECT_EQ(type, u"dbBoolean") << where;
                break;
            // Memo texts and Doubles were skipped above, so reaching here means some other
            // ColumnType.
            default:
                ADD_FAILURE() << where << " has an unexpected type";
            }
        }
    }
    // Every key matched above was counted, so a larger listed map means a row names a field the
    // main database lacks.
    EXPECT_EQ(listed.size(), expected) << "rows naming fields the main database lacks";
    // The one width the program itself relies on.
    EXPECT_EQ(listed[qMakePair(u"自社情報"_s, u"印刷用紙"_s)], qMakePair(u"dbText"_s, Value(30)));
}

TEST_F(DeliveredSchema, DictionarySearchesUseItsIndexes) {
    // The shared helper checks the search plans; it is handed the Yubin connection, which holds
    // 郵便番号, 市町村名 and 町名.
    test::expectIndexedDictionarySearches(yubin);
}

// The postal-code dictionary: reading Japan Post's KEN_ALL.CSV, and the dictionary made from the
// real ken_all.zip.
#include "platform/db/database.h"
#include "tests/support/delivered_databases.h"
#include "tests/support/shared_data.h"
#include "tests/tools/dictionary_searches.h"
#include "tools/delivered_databases.h"
#include "tools/ken_all.h"

#include <QSet>
#include <QStringEncoder>
#include <gtest/gtest.h>
#include <memory>

using namespace Qt::Literals::StringLiterals;

using namespace zemko;
using tools::PostalRecord;

namespace {

QByteArray cp932(const QString& text) {
    QStringEncoder encoder("windows-31j");
    QByteArray bytes = encoder(text);
    EXPECT_FALSE(encoder.hasError());
    return bytes;
}

QString line(const QString& code, const QString& townKana, const QString& town,
             const QString& cityKana = u"ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ"_s, const QString& city = u"札幌市中央区"_s) {
    return u"01101,\"060  \",\"" + code + u"\",\"ﾎｯｶｲﾄﾞｳ\",\"" + cityKana + u"\",\"" + townKana +
           u"\",\"北海道\",\"" + city + u"\",\"" + town + u"\",0,0,0,0,0,0\r\n";
}

} // namespace

TEST(KenAll, MergesSplitRecordsAndNullsPlaceholders) {
    const QString csv =
        line(u"0600000"_s, u"ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ"_s, u"以下に掲載がない場合"_s) +
        // Name and reading split over three lines.
        line(u"0660005"_s, u"ｷｮｳﾜ(88-2､271-10､"_s, u"協和（８８－２、２７１－１０、"_s) +
        line(u"0660005"_s, u"343-2､404-1､"_s, u"３４３－２、４０４－１、"_s) +
        line(u"0660005"_s, u"427-3ﾊﾞﾝﾁ)"_s, u"４２７－３番地）"_s) +
        // Name split, reading repeated in full on every line.
        line(u"6028134"_s, u"ｲｯﾁｮｳﾒ"_s, u"一町目（大宮通椹木町下る、"_s) +
        line(u"6028134"_s, u"ｲｯﾁｮｳﾒ"_s, u"丸太町通大宮東入）"_s) +
        // Closed on its own line: nothing to merge; the next line is a record of its own.
        line(u"0600042"_s, u"ｵｵﾄﾞｵﾘﾆｼ(1-19ﾁｮｳﾒ)"_s, u"大通西（１～１９丁目）"_s) +
        line(u"0600042"_s, u"ｵｵﾄﾞｵﾘﾆｼ"_s, u"大通西"_s) +
        // An opening parenthesis never closed before the code changes: kept as it stands.
        line(u"0600043"_s, u"ﾋｶﾞｼ(1"_s, u"東（１"_s) +
        line(u"3060433"_s, u"ｻｶｲﾏﾁﾉﾂｷﾞﾆﾊﾞﾝﾁｶﾞｸﾙﾊﾞｱｲ"_s, u"境町の次に番地がくる場合"_s,
             u"ｻｼﾏｸﾞﾝｻｶｲﾏﾁ"_s, u"猿島郡境町"_s) +
        // Characters only CP932 (not strict Shift-JIS) has.
        line(u"1000001"_s, u"ﾀｶﾀﾞ"_s, u"髙田①～"_s);

    const QList<PostalRecord> records = tools::parseKenAll(cp932(csv));
    ASSERT_EQ(records.size(), 8);

    EXPECT_EQ(records[0].code, u"0600000");
    EXPECT_TRUE(records[0].town.isNull());
    EXPECT_TRUE(records[0].townKana.isNull());
    EXPECT_EQ(records[0].city, u"札幌市中央区");
    EXPECT_EQ(records[0].cityKana, u"ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ");
    EXPECT_EQ(records[0].pref, u"北海道");
    EXPECT_EQ(records[0].prefKana, u"ﾎｯｶｲﾄﾞｳ");

    EXPECT_EQ(records[1].town,
              u"協和（８８－２、２７１－１０、３４３－２、４０４－１、４２７－３番地）");
    EXPECT_EQ(records[1].townKana, u"ｷｮｳﾜ(88-2､271-10､343-2､404-1､427-3ﾊﾞﾝﾁ)");
    EXPECT_EQ(records[2].town, u"一町目（大宮通椹木町下る、丸太町通大宮東入）");
    EXPECT_EQ(records[2].townKana, u"ｲｯﾁｮｳﾒ");
    EXPECT_EQ(records[3].town, u"大通西（１～１９丁目）");
    EXPECT_EQ(records[4].town, u"大通西");
    EXPECT_EQ(records[5].town, u"東（１");
    EXPECT_EQ(records[6].code, u"3060433");
    EXPECT_TRUE(records[6].town.isNull());
    EXPECT_TRUE(records[6].townKana.isNull());
    EXPECT_EQ(records[6].city, u"猿島郡境町");
    EXPECT_EQ(records[7].town, u"髙田①～");
}

TEST(KenAll, RefusesWhatIsNotKenAll) {
    const QByteArray cases[] = {
        QByteArray("01101,\"060  \",\"0600000\",\"\x82\"\r\n"), // a cut double-byte character
        QByteArray("01101,\"060  \",\"0600000\"\r\n"),          // too few fields
    };
    for (const QByteArray& bytes : cases)
        EXPECT_THROW(tools::parseKenAll(bytes), db::Error) << bytes.toStdString();
    EXPECT_THROW(tools::readKenAllCsv(u"/nonexistent/ken_all.zip"_s), db::Error);
}

TEST(KenAll, StoresNullsAsNull) {
    test::TempDir dir;
    db::Database yubin = db::Database::create(dir.file(u"y.db"_s));
    yubin.executeScript(tools::dataFile(u"yubin_schema.sql"_s));
    PostalRecord placeholder{u"0600000"_s, u"ﾎｯｶｲﾄﾞｳ"_s,      u"ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ"_s, QString(),
                             u"北海道"_s,  u"札幌市中央区"_s, QString()};
    PostalRecord town = placeholder;
    town.code = u"0640941"_s;
    town.town = u"旭ケ丘"_s;
    town.townKana = u"ｱｻﾋｶﾞｵｶ"_s;
    tools::insertPostalRecords(yubin, {placeholder, town});
    EXPECT_EQ(
        yubin.scalar(u"SELECT count(*) FROM 郵便番号 WHERE 町名漢字 IS NULL AND 町名かな IS NULL"_s)
            .toInt(),
        1);
    EXPECT_EQ(yubin.scalar(u"SELECT 町名漢字 FROM 郵便番号 WHERE 番号 = '0640941'"_s).toString(),
              u"旭ケ丘");
}

// The dictionary made from the real ken_all.zip, once for all the tests below.
class RealDictionary : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = std::make_unique<test::TempDir>();
        paths = test::makeDatabases(*dir, test::Dictionary::FromKenAll);
    }
    static void TearDownTestSuite() { dir.reset(); }
    void SetUp() override {
        yubin = db::Database::open(paths.yubin);
        main = db::Database::open(paths.data);
    }

    static std::unique_ptr<test::TempDir> dir;
    static test::DatabasePaths paths;
    db::Database yubin, main;
};
std::unique_ptr<test::TempDir> RealDictionary::dir;
test::DatabasePaths RealDictionary::paths;

// Each test makes the dictionary (about a second), so the checks are grouped.
TEST_F(RealDictionary, HoldsTheEditionWithSplitRecordsWhole) {
    // 124,629 lines, of which 308 continue a record split over several lines.
    EXPECT_EQ(yubin.scalar(u"SELECT count(*) FROM 郵便番号"_s).toInt(), 124321);
    EXPECT_EQ(yubin.scalar(u"SELECT count(*) FROM 市町村名"_s).toInt(), 0);
    EXPECT_EQ(yubin.scalar(u"SELECT count(*) FROM 町名"_s).toInt(), 0);

    db::Query code =
        yubin.query(u"SELECT 県漢字, 市町村漢字, 町名漢字, 県かな, 市町村かな, 町名かな "
                    u"FROM 郵便番号 WHERE 番号 = ?"_s,
                    {u"1000001"_s});
    ASSERT_TRUE(code.next());
    const char16_t* expected[] = {u"東京都", u"千代田区", u"千代田", u"ﾄｳｷｮｳﾄ", u"ﾁﾖﾀﾞｸ", u"ﾁﾖﾀﾞ"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(code.value(i).toString(), QString::fromUtf16(expected[i])) << i;
    EXPECT_FALSE(code.next());

    db::Query split = yubin.query(u"SELECT 町名漢字, 町名かな FROM 郵便番号 WHERE 番号 = ? AND "
                                  u"町名漢字 LIKE ? ESCAPE '\\'"_s,
                                  {u"0660005"_s, db::beginsWithPattern(u"協和（８８")});
    ASSERT_TRUE(split.next());
    EXPECT_EQ(split.value(0).toString(),
              u"協和（８８－２、２７１－１０、３４３－２、４０４－１、４２７－３、４３１－１２、"
              u"４４３－６、６０８－２、６４１－８、８１４、８４２－５、１１３７－３、１３９２、"
              u"１６５７、１７５２番地）");
    EXPECT_EQ(split.value(1).toString(), u"ｷｮｳﾜ(88-2､271-10､343-2､404-1､427-3､431-12､443-6､608-2､"
                                         u"641-8､814､842-5､1137-3､1392､1657､1752ﾊﾞﾝﾁ)");
    EXPECT_FALSE(split.next());
    // No town name is left open.
    EXPECT_EQ(yubin
                  .scalar(u"SELECT count(*) FROM 郵便番号 WHERE instr(町名漢字, '（') > 0 AND "
                          u"instr(町名漢字, '）') = 0"_s)
                  .toInt(),
              0);

    db::Query placeholder = yubin.query(
        u"SELECT 町名漢字, 町名かな, 市町村漢字 FROM 郵便番号 WHERE 番号 = ?"_s, {u"0600000"_s});
    ASSERT_TRUE(placeholder.next());
    EXPECT_TRUE(placeholder.value(0).isNull());
    EXPECT_TRUE(placeholder.value(1).isNull());
    EXPECT_EQ(placeholder.value(2).toString(), u"札幌市中央区");
    EXPECT_EQ(yubin
                  .scalar(u"SELECT count(*) FROM 郵便番号 WHERE 町名漢字 LIKE ? ESCAPE '\\' "
                          u"OR 町名漢字 = '以下に掲載がない場合'"_s,
                          {db::containsPattern(u"の次に番地がくる場合")})
                  .toInt(),
              0);
    // The edition has 1874 rows "以下に掲載がない場合" and 17 rows "…の次に番地がくる場合".
    EXPECT_EQ(yubin.scalar(u"SELECT count(*) FROM 郵便番号 WHERE 町名漢字 IS NULL"_s).toInt(),
              1874 + 17);
}

TEST_F(RealDictionary, SuitsThePrefectureTableAndTheLookups) {
    const std::int64_t most = yubin
                                  .scalar(u"SELECT max(n) FROM (SELECT count(*) AS n FROM 郵便番号 "
                                          u"GROUP BY 県漢字)"_s)
                                  .toInt();
    EXPECT_GT(most, 0);
    EXPECT_LE(most, 30000);

    QSet<QString> dictionary;
    db::Query d = yubin.query(u"SELECT DISTINCT 県漢字, 県かな FROM 郵便番号"_s);
    while (d.next())
        dictionary << d.value(0).toString() + u'|' + d.value(1).toString();
    QSet<QString> prefectures;
    db::Query p = main.query(u"SELECT 都道府県, かな FROM 都道府県"_s);
    while (p.next())
        prefectures << p.value(0).toString() + u'|' + p.value(1).toString();
    EXPECT_EQ(prefectures, dictionary);

    test::expectIndexedDictionarySearches(yubin);
    EXPECT_EQ(yubin
                  .scalar(u"SELECT count(*) FROM 郵便番号 WHERE 番号 LIKE ? ESCAPE '\\'"_s,
                          {db::beginsWithPattern(u"100")})
                  .toInt(),
              yubin.scalar(u"SELECT count(*) FROM 郵便番号 WHERE 番号 >= '100' AND 番号 < '101'"_s)
                  .toInt());
}

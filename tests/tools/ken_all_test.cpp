// The postal-code dictionary: reading Japan Post's KEN_ALL.CSV, and the dictionary made from the
// real ken_all.zip.
#include "platform/db/database.h"
#include "tests/support/delivered_databases.h"
#include "tests/support/shared_data.h"
#include "tests/tools/dictionary_searches.h"
#include "tools/delivered_databases.h"
#include "tools/ken_all.h"

#include <QHash>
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

    // The merged records lose their bracketed remarks as a whole.
    EXPECT_EQ(records[1].code, u"0660005");
    EXPECT_EQ(records[1].town, u"協和");
    EXPECT_EQ(records[1].townKana, u"ｷｮｳﾜ");
    EXPECT_EQ(records[2].code, u"6028134");
    EXPECT_EQ(records[2].town, u"一町目");
    EXPECT_EQ(records[2].townKana, u"ｲｯﾁｮｳﾒ");
    EXPECT_EQ(records[3].town, u"大通西");
    EXPECT_EQ(records[3].townKana, u"ｵｵﾄﾞｵﾘﾆｼ");
    EXPECT_EQ(records[4].town, u"大通西");
    EXPECT_EQ(records[5].code, u"0600043");
    EXPECT_EQ(records[5].town, u"東");
    EXPECT_EQ(records[5].townKana, u"ﾋｶﾞｼ");
    EXPECT_EQ(records[6].code, u"3060433");
    EXPECT_TRUE(records[6].town.isNull());
    EXPECT_TRUE(records[6].townKana.isNull());
    EXPECT_EQ(records[6].city, u"猿島郡境町");
    EXPECT_EQ(records[7].town, u"髙田①～");
}

// What every user of KEN_ALL cleans: no remark of Japan Post's becomes part of an address.
TEST(KenAll, RemovesJapanPostsRemarks) {
    const QString csv =
        line(u"1000301"_s, u"ﾄｼﾏﾑﾗｲﾁｴﾝ"_s, u"利島村一円"_s, u"ﾄｼﾏﾑﾗ"_s, u"利島村"_s) +
        line(u"9580061"_s, u"ｱﾜｼﾏｳﾗﾑﾗｲﾁｴﾝ"_s, u"粟島浦村一円"_s, u"ｲﾜﾌﾈｸﾞﾝｱﾜｼﾏｳﾗﾑﾗ"_s,
             u"岩船郡粟島浦村"_s) +
        // A real 大字 named 一円.
        line(u"5220317"_s, u"ｲﾁｴﾝ"_s, u"一円"_s, u"ｲﾇｶﾐｸﾞﾝﾀｶﾞﾁｮｳ"_s, u"犬上郡多賀町"_s) +
        line(u"1500002"_s, u"ｼﾌﾞﾔ(ﾂｷﾞﾉﾋﾞﾙｦﾉｿﾞｸ)"_s, u"渋谷（次のビルを除く）"_s, u"ｼﾌﾞﾔｸ"_s,
             u"渋谷区"_s) +
        line(u"9806190"_s, u"ﾁｭｳｵｳｱｴﾙ(ﾁｶｲ･ｶｲｿｳﾌﾒｲ)"_s, u"中央アエル（地階・階層不明）"_s) +
        line(u"9806112"_s, u"ﾁｭｳｵｳｱｴﾙ(12ｶｲ)"_s, u"中央アエル（１２階）"_s) +
        line(u"4506203"_s, u"ﾒｲｴｷﾐｯﾄﾞﾗﾝﾄﾞｽｸｴｱ(ｺｳｿｳﾄｳ)(3ｶｲ)"_s,
             u"名駅ミッドランドスクエア（高層棟）（３階）"_s) +
        line(u"0050863"_s, u"ﾄｷﾜ(ｿﾉﾀ)"_s, u"常盤（その他）"_s) +
        // A remark split over two lines, with brackets of another kind inside.
        line(u"9790622"_s, u"ｹｶﾞﾔ(ﾏｴｶﾜﾊﾗ232-244､311ﾊﾞﾝﾁ"_s,
             u"毛萱（前川原２３２～２４４、３１１番地"_s, u"ﾌﾀﾊﾞｸﾞﾝﾄﾐｵｶﾏﾁ"_s, u"双葉郡富岡町"_s) +
        line(u"9790622"_s, u"ﾄｳｷｮｳﾃﾞﾝﾘｮｸﾌｸｼﾏﾀﾞｲ2ｹﾞﾝｼﾘｮｸﾊﾂﾃﾞﾝｼｮｺｳﾅｲ)"_s,
             u"〔東京電力福島第二原子力発電所構内〕）"_s, u"ﾌﾀﾊﾞｸﾞﾝﾄﾐｵｶﾏﾁ"_s, u"双葉郡富岡町"_s);

    const QList<PostalRecord> records = tools::parseKenAll(cp932(csv));
    const struct {
        const char16_t* code;
        const char16_t* town;
        const char16_t* townKana;
    } expected[] = {
        {u"1000301", u"", u""},
        {u"9580061", u"", u""},
        {u"5220317", u"一円", u"ｲﾁｴﾝ"},
        {u"1500002", u"渋谷", u"ｼﾌﾞﾔ"},
        {u"9806190", u"中央アエル", u"ﾁｭｳｵｳｱｴﾙ"},
        {u"9806112", u"中央アエル（１２階）", u"ﾁｭｳｵｳｱｴﾙ(12ｶｲ)"},
        {u"4506203", u"名駅ミッドランドスクエア（３階）", u"ﾒｲｴｷﾐｯﾄﾞﾗﾝﾄﾞｽｸｴｱ(3ｶｲ)"},
        {u"0050863", u"常盤", u"ﾄｷﾜ"},
        {u"9790622", u"毛萱", u"ｹｶﾞﾔ"},
    };
    ASSERT_EQ(records.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(QString::fromUtf16(expected[i].code).toStdString());
        EXPECT_EQ(records[i].code, QString::fromUtf16(expected[i].code));
        EXPECT_EQ(records[i].town, QString::fromUtf16(expected[i].town));
        EXPECT_EQ(records[i].townKana, QString::fromUtf16(expected[i].townKana));
        // Empty, not Null: the whole municipality's row is still listed with its city.
        EXPECT_FALSE(records[i].town.isNull());
    }
}

// "以下に掲載がない場合" says how to write an address listed nowhere else, and so does "…の次に…
// 番地がくる場合" where the place before "の次に" is the municipality itself: no town. Where that
// place is a town of the municipality, the town is that place.
TEST(KenAll, ThePlaceBeforeTheNumberIsTheTownUnlessItIsTheMunicipality) {
    const struct {
        const char16_t* city;
        const char16_t* town;
        const char16_t* townKana;
        const char16_t* expectedTown; // nullptr: Null, with a Null reading
        const char16_t* expectedKana;
    } cases[] = {
        {u"札幌市中央区", u"以下に掲載がない場合", u"ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ", nullptr, nullptr},
        {u"猿島郡境町", u"境町の次に番地がくる場合", u"ｻｶｲﾏﾁﾉﾂｷﾞﾆﾊﾞﾝﾁｶﾞｸﾙﾊﾞｱｲ", nullptr, nullptr},
        {u"岡谷市", u"岡谷市の次に番地がくる場合", u"ｵｶﾔｼﾉﾂｷﾞﾆﾊﾞﾝﾁｶﾞｸﾙﾊﾞｱｲ", nullptr, nullptr},
        {u"北都留郡小菅村", u"小菅村の次に１～６６３番地がくる場合",
         u"ｺｽｹﾞﾑﾗﾉﾂｷﾞﾆ1-663ﾊﾞﾝﾁｶﾞｸﾙﾊﾞｱｲ", nullptr, nullptr},
        {u"北都留郡小菅村", u"小菅村の次に６６４番地以降がくる場合",
         u"ｺｽｹﾞﾑﾗﾉﾂｷﾞﾆ664ﾊﾞﾝﾁｲｺｳｶﾞｸﾙﾊﾞｱｲ", nullptr, nullptr},
        {u"仲多度郡琴平町", u"琴平町の次に４２７番地以降がくる場合（川西）",
         u"ｺﾄﾋﾗﾁｮｳﾉﾂｷﾞﾆ427ﾊﾞﾝﾁｲｺｳｶﾞｸﾙﾊﾞｱｲ(ｶﾜﾆｼ)", nullptr, nullptr},
        {u"札幌市中央区", u"中央区の次に番地がくる場合", u"ﾁｭｳｵｳｸﾉﾂｷﾞﾆﾊﾞﾝﾁｶﾞｸﾙﾊﾞｱｲ", nullptr,
         nullptr},
        // A town of the municipality.
        {u"西海市", u"大島町の次に番地がくる場合", u"ｵｵｼﾏﾁｮｳﾉﾂｷﾞﾆﾊﾞﾝﾁｶﾞｸﾙﾊﾞｱｲ", u"大島町",
         u"ｵｵｼﾏﾁｮｳ"},
        // Only the end of the municipality's name is not the municipality.
        {u"板野郡北島町", u"島町の次に番地がくる場合", u"ｼﾏﾁｮｳﾉﾂｷﾞﾆﾊﾞﾝﾁｶﾞｸﾙﾊﾞｱｲ", u"島町",
         u"ｼﾏﾁｮｳ"},
        // A note after the sentence goes where it tells nothing apart, as on any town.
        {u"西海市", u"大島町の次に１～９番地がくる場合（北）", u"ｵｵｼﾏﾁｮｳﾉﾂｷﾞﾆ1-9ﾊﾞﾝﾁｶﾞｸﾙﾊﾞｱｲ(ｷﾀ)",
         u"大島町", u"ｵｵｼﾏﾁｮｳ"},
    };
    for (const auto& c : cases) {
        const QString town = QString::fromUtf16(c.town);
        SCOPED_TRACE(town.toStdString());
        const QList<PostalRecord> records =
            tools::parseKenAll(cp932(line(u"8572427"_s, QString::fromUtf16(c.townKana), town,
                                          u"ｼ"_s, QString::fromUtf16(c.city))));
        ASSERT_EQ(records.size(), 1);
        if (!c.expectedTown) {
            EXPECT_TRUE(records[0].town.isNull()) << records[0].town.toStdString();
            EXPECT_TRUE(records[0].townKana.isNull()) << records[0].townKana.toStdString();
            continue;
        }
        EXPECT_EQ(records[0].town, QString::fromUtf16(c.expectedTown));
        EXPECT_EQ(records[0].townKana, QString::fromUtf16(c.expectedKana));
    }

    // Where such notes are what tells two codes of the town apart, they stay.
    const QList<PostalRecord> records = tools::parseKenAll(
        cp932(line(u"8572427"_s, u"ｵｵｼﾏﾁｮｳﾉﾂｷﾞﾆ1-9ﾊﾞﾝﾁｶﾞｸﾙﾊﾞｱｲ(ｷﾀ)"_s,
                   u"大島町の次に１～９番地がくる場合（北）"_s, u"ｻｲｶｲｼ"_s, u"西海市"_s) +
              line(u"8572428"_s, u"ｵｵｼﾏﾁｮｳﾉﾂｷﾞﾆ10ﾊﾞﾝﾁｲｺｳｶﾞｸﾙﾊﾞｱｲ(ﾐﾅﾐ)"_s,
                   u"大島町の次に１０番地以降がくる場合（南）"_s, u"ｻｲｶｲｼ"_s, u"西海市"_s)));
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].town, u"大島町（北）");
    EXPECT_EQ(records[0].townKana, u"ｵｵｼﾏﾁｮｳ(ｷﾀ)");
    EXPECT_EQ(records[1].town, u"大島町（南）");
    EXPECT_EQ(records[1].townKana, u"ｵｵｼﾏﾁｮｳ(ﾐﾅﾐ)");
}

// A note goes only where the town stays distinct without it: where it is what tells one postal
// code of the municipality from another, the town and its reading keep it.
TEST(KenAll, KeepsTheNotesThatTellCodesApart) {
    const QString mito = u"ﾐﾄｼ"_s, mitoCity = u"水戸市"_s;
    const QString csv =
        line(u"0030022"_s, u"ﾅﾝｺﾞｳﾄﾞｵﾘ(ﾐﾅﾐ)"_s, u"南郷通（南）"_s) +
        line(u"0030023"_s, u"ﾅﾝｺﾞｳﾄﾞｵﾘ(ｷﾀ)"_s, u"南郷通（北）"_s) +
        // A Kyoto town: the street list split over lines, the plain reading repeated on each.
        line(u"6040094"_s, u"ｶﾒﾔﾁｮｳ"_s, u"亀屋町（釜座通竹屋町下る、"_s) +
        line(u"6040094"_s, u"ｶﾒﾔﾁｮｳ"_s, u"夷川通新町西入）"_s) +
        line(u"6040865"_s, u"ｶﾒﾔﾁｮｳ"_s, u"亀屋町（竹屋町通烏丸西入）"_s) +
        // A list of 字 against the rest of the town.
        line(u"0050841"_s, u"ｲｼﾔﾏ(ｱｻﾞｶﾐ､ｱｻﾞｼﾓ)"_s, u"石山（字上、字下）"_s) +
        line(u"0050842"_s, u"ｲｼﾔﾏ(ｿﾉﾀ)"_s, u"石山（その他）"_s) +
        // A remark that tells nothing apart goes even there; the reading's pair goes with it.
        line(u"0600001"_s, u"ｷﾀ1ｼﾞｮｳ(ﾂｷﾞﾉﾋﾞﾙｦﾉｿﾞｸ)"_s, u"北一条（次のビルを除く）"_s) +
        line(u"0600002"_s, u"ｷﾀ1ｼﾞｮｳ(1-3ﾁｮｳﾒ)"_s, u"北一条（１～３丁目）"_s) +
        // A bracket nested in the reading, where the name uses 「」.
        line(u"3703321"_s, u"ｲｽﾞﾐｻﾜ(ｴﾎﾞｼ(ﾊﾙﾅｺﾊﾝ)､77ﾘﾝﾊﾝ)"_s,
             u"泉沢（烏帽子「榛名湖畔」、７７林班）"_s) +
        line(u"3703322"_s, u"ｲｽﾞﾐｻﾜ"_s, u"泉沢"_s) +
        // One code under two notes, and the same town in two municipalities: nothing to tell.
        line(u"0600042"_s, u"ｵｵﾄﾞｵﾘﾆｼ(1-19ﾁｮｳﾒ)"_s, u"大通西（１～１９丁目）"_s) +
        line(u"0600042"_s, u"ｵｵﾄﾞｵﾘﾆｼ(20-28ﾁｮｳﾒ)"_s, u"大通西（２０～２８丁目）"_s) +
        line(u"0640801"_s, u"ﾎﾝﾁｮｳ(1ﾁｮｳﾒ)"_s, u"本町（１丁目）"_s) +
        line(u"3100815"_s, u"ﾎﾝﾁｮｳ(2ﾁｮｳﾒ)"_s, u"本町（２丁目）"_s, mito, mitoCity);

    const QList<PostalRecord> records = tools::parseKenAll(cp932(csv));
    const struct {
        const char16_t* code;
        const char16_t* town;
        const char16_t* townKana;
    } expected[] = {
        {u"0030022", u"南郷通（南）", u"ﾅﾝｺﾞｳﾄﾞｵﾘ(ﾐﾅﾐ)"},
        {u"0030023", u"南郷通（北）", u"ﾅﾝｺﾞｳﾄﾞｵﾘ(ｷﾀ)"},
        {u"6040094", u"亀屋町（釜座通竹屋町下る、夷川通新町西入）", u"ｶﾒﾔﾁｮｳ"},
        {u"6040865", u"亀屋町（竹屋町通烏丸西入）", u"ｶﾒﾔﾁｮｳ"},
        {u"0050841", u"石山（字上、字下）", u"ｲｼﾔﾏ(ｱｻﾞｶﾐ､ｱｻﾞｼﾓ)"},
        {u"0050842", u"石山（その他）", u"ｲｼﾔﾏ(ｿﾉﾀ)"},
        {u"0600001", u"北一条", u"ｷﾀ1ｼﾞｮｳ"},
        {u"0600002", u"北一条（１～３丁目）", u"ｷﾀ1ｼﾞｮｳ(1-3ﾁｮｳﾒ)"},
        {u"3703321", u"泉沢（烏帽子「榛名湖畔」、７７林班）", u"ｲｽﾞﾐｻﾜ(ｴﾎﾞｼ(ﾊﾙﾅｺﾊﾝ)､77ﾘﾝﾊﾝ)"},
        {u"3703322", u"泉沢", u"ｲｽﾞﾐｻﾜ"},
        {u"0600042", u"大通西", u"ｵｵﾄﾞｵﾘﾆｼ"},
        {u"0600042", u"大通西", u"ｵｵﾄﾞｵﾘﾆｼ"},
        {u"0640801", u"本町", u"ﾎﾝﾁｮｳ"},
        {u"3100815", u"本町", u"ﾎﾝﾁｮｳ"},
    };
    ASSERT_EQ(records.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(QString::fromUtf16(expected[i].town).toStdString());
        EXPECT_EQ(records[i].code, QString::fromUtf16(expected[i].code));
        EXPECT_EQ(records[i].town, QString::fromUtf16(expected[i].town));
        EXPECT_EQ(records[i].townKana, QString::fromUtf16(expected[i].townKana));
    }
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

    // A record split over several lines is one row, its note whole: it tells the code from
    // 協和（その他） of the same city.
    db::Query split =
        yubin.query(u"SELECT 町名漢字, 町名かな FROM 郵便番号 WHERE 番号 = ? ORDER BY 町名かな"_s,
                    {u"0660005"_s});
    ASSERT_TRUE(split.next());
    EXPECT_EQ(split.value(0).toString(),
              u"協和（８８－２、２７１－１０、３４３－２、４０４－１、４２７－３、４３１－１２、"
              u"４４３－６、６０８－２、６４１－８、８１４、８４２－５、１１３７－３、１３９２、"
              u"１６５７、１７５２番地）");
    EXPECT_EQ(split.value(1).toString(),
              u"ｷｮｳﾜ(88-2､271-10､343-2､404-1､427-3､431-12､443-6､608-2､641-8､814､842-5､1137-3､"
              u"1392､1657､1752ﾊﾞﾝﾁ)");
    EXPECT_FALSE(split.next());

    db::Query placeholder = yubin.query(
        u"SELECT 町名漢字, 町名かな, 市町村漢字 FROM 郵便番号 WHERE 番号 = ?"_s, {u"0600000"_s});
    ASSERT_TRUE(placeholder.next());
    EXPECT_TRUE(placeholder.value(0).isNull());
    EXPECT_TRUE(placeholder.value(1).isNull());
    EXPECT_EQ(placeholder.value(2).toString(), u"札幌市中央区");
    EXPECT_EQ(yubin
                  .scalar(u"SELECT count(*) FROM 郵便番号 WHERE 町名漢字 LIKE ? ESCAPE '\\' "
                          u"OR 町名漢字 = '以下に掲載がない場合'"_s,
                          {db::containsPattern(u"がくる場合")})
                  .toInt(),
              0);
    // The edition has 1874 rows "以下に掲載がない場合" and 21 rows "…の次に…番地がくる場合", of
    // which one names a town.
    EXPECT_EQ(yubin.scalar(u"SELECT count(*) FROM 郵便番号 WHERE 町名漢字 IS NULL"_s).toInt(),
              1874 + 20);
}

// Of Japan Post's 21 rows "…の次に…番地がくる場合", 20 name the municipality itself before
// "の次に" and so no town; 8572427 of 西海市 names its town 大島町.
TEST_F(RealDictionary, TheTownBeforeTheNumberIsTheTown) {
    int rows = 0;
    for (const PostalRecord& r :
         tools::readKenAllRecords(tools::readKenAllCsv(test::kenAllZip()))) {
        if (!r.town.contains(u"の次に"))
            continue;
        ++rows;
        SCOPED_TRACE(QString(r.code + u' ' + r.city + u' ' + r.town).toStdString());
        db::Query q = yubin.query(u"SELECT 町名漢字, 町名かな FROM 郵便番号 "
                                  u"WHERE 番号 = ? AND 市町村漢字 = ?"_s,
                                  {r.code, r.city});
        ASSERT_TRUE(q.next());
        if (r.code == u"8572427") {
            EXPECT_EQ(r.city, u"西海市");
            EXPECT_EQ(q.value(0), Value(u"大島町"_s));
            EXPECT_EQ(q.value(1), Value(u"ｵｵｼﾏﾁｮｳ"_s));
        } else {
            EXPECT_TRUE(q.value(0).isNull()) << q.value(0).toString().toStdString();
            EXPECT_TRUE(q.value(1).isNull()) << q.value(1).toString().toStdString();
        }
        EXPECT_FALSE(q.next());
    }
    EXPECT_EQ(rows, 21);
    // 大島町 is listed with the other towns of 西海市, as the code's town.
    EXPECT_EQ(yubin
                  .scalar(u"SELECT group_concat(番号) FROM 郵便番号 WHERE 県漢字 = ? AND "
                          u"市町村漢字 = ? AND 町名漢字 = ?"_s,
                          {u"長崎県"_s, u"西海市"_s, u"大島町"_s})
                  .toString(),
              u"8572427");
}

TEST_F(RealDictionary, HoldsOnlyTheNotesThatTellCodesApart) {
    const struct {
        const char16_t* code;
        const char16_t* town;
        const char16_t* townKana;
    } expected[] = {
        {u"1000301", u"", u""},         // 利島村一円: the whole village
        {u"1500002", u"渋谷", u"ｼﾌﾞﾔ"}, // 渋谷（次のビルを除く）
        {u"5220317", u"一円", u"ｲﾁｴﾝ"}, // a real 大字 of 多賀町
        {u"9790622", // a note of two lines with 〔〕 inside, against 毛萱（その他）
         u"毛萱（前川原２３２～２４４、３１１、３１２、３３７～８６２番地〔東京電力福島第二原子力発"
         u"電所構内〕）",
         u"ｹｶﾞﾔ(ﾏｴｶﾜﾊﾗ232-244､311､312､337-862ﾊﾞﾝﾁﾄｳｷｮｳﾃﾞﾝﾘｮｸﾌｸｼﾏﾀﾞｲ2ｹﾞﾝｼﾘｮｸﾊﾂﾃﾞﾝｼｮｺｳﾅｲ)"},
        {u"9806190", u"中央アエル", u"ﾁｭｳｵｳｱｴﾙ"}, // （地階・階層不明）
        {u"9806101", u"中央アエル（１階）", u"ﾁｭｳｵｳｱｴﾙ(1ｶｲ)"},
        {u"0030022", u"南郷通（南）", u"ﾅﾝｺﾞｳﾄﾞｵﾘ(ﾐﾅﾐ)"},  // against 南郷通（北）
        {u"5191707", u"島ケ原（大道）", u"ｼﾏｶﾞﾊﾗ(ｵｵﾄﾞｳ)"}, // one of nine 島ケ原 of 伊賀市
        {u"6040865",
         u"亀屋町（竹屋町通烏丸西入、竹屋町通両替町東入、竹屋町通両替町西入、竹屋町通室町東入、両替"
         u"町通室町下る）",
         u"ｶﾒﾔﾁｮｳ"}, // one of five 亀屋町 of 中京区
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(QString::fromUtf16(e.code).toStdString());
        db::Query q = yubin.query(u"SELECT 町名漢字, 町名かな FROM 郵便番号 WHERE 番号 = ?"_s,
                                  {QString::fromUtf16(e.code)});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0), Value(QString::fromUtf16(e.town)));
        EXPECT_EQ(q.value(1), Value(QString::fromUtf16(e.townKana)));
        EXPECT_FALSE(q.next());
    }
    // The remarks that tell nothing apart are gone everywhere.
    const char16_t* remarks[] = {u"一円",           u"（次のビルを除く）",
                                 u"(ﾂｷﾞﾉﾋﾞﾙｦﾉｿﾞｸ)", u"（地階・階層不明）",
                                 u"(ﾁｶｲ･ｶｲｿｳﾌﾒｲ)",  u"以下に掲載がない場合"};
    for (const char16_t* remark : remarks) {
        EXPECT_EQ(yubin
                      .scalar(u"SELECT count(*) FROM 郵便番号 WHERE (町名漢字 LIKE ?1 ESCAPE '\\' "
                              u"OR 町名かな LIKE ?1 ESCAPE '\\') AND 町名漢字 <> '一円'"_s,
                              {db::containsPattern(QString::fromUtf16(remark))})
                      .toInt(),
                  0)
            << QString::fromUtf16(remark).toStdString();
    }
    // 23 municipalities are a single "…一円" row; they stay listed with their city.
    EXPECT_EQ(yubin.scalar(u"SELECT count(*) FROM 郵便番号 WHERE 町名漢字 = ''"_s).toInt(), 22);
}

// Choosing by address gives the right code: a town name names no more postal codes of its
// municipality than the same name does in KEN_ALL itself (split records joined), where only
// 新潟市北区 東栄町 has two.
TEST_F(RealDictionary, NoTownNamesMoreCodesThanInKenAll) {
    QHash<QString, QSet<QString>> kenAll; // prefecture|city|town → codes
    for (const PostalRecord& r : tools::readKenAllRecords(tools::readKenAllCsv(test::kenAllZip())))
        kenAll[r.pref + u'|' + r.city + u'|' + r.town].insert(r.code);

    db::Query shared = yubin.query(
        u"SELECT 県漢字 || '|' || 市町村漢字 || '|' || 町名漢字, group_concat(DISTINCT 番号) "
        u"FROM 郵便番号 WHERE 町名漢字 IS NOT NULL GROUP BY 県漢字, 市町村漢字, 町名漢字 "
        u"HAVING count(DISTINCT 番号) > 1"_s);
    QStringList names;
    while (shared.next()) {
        const QString name = shared.value(0).toString();
        names << name;
        const QStringList codes = shared.value(1).toString().split(u',');
        EXPECT_TRUE(kenAll.value(name).contains(QSet<QString>(codes.begin(), codes.end())))
            << name.toStdString() << ": " << codes.join(u' ').toStdString();
    }
    EXPECT_EQ(names, QStringList{u"新潟県|新潟市北区|東栄町"_s});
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

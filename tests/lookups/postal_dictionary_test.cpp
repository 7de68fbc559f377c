#include "lookups/yubin/postal_dictionary.h"
#include "platform/db/error.h"
#include "platform/db/sqlite_logs.h"
#include "tests/support/delivered_databases.h"
#include "tests/support/failure_of.h"
#include "tools/delivered_databases.h"

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>

using namespace zemko;
using namespace zemko::lookups;
using zemko::test::failureOf;
using namespace Qt::Literals::StringLiterals;

namespace {

template <class L> bool listed(const zemko::Outcome<L>& l) {
    return l.ok() && l->listed();
}

QString cell(const Listing& l, int row, PostalColumn c) {
    return l.rows[row][int(c)].toString();
}

bool lastRowBlank(const Listing& l) {
    if (l.rows.isEmpty())
        return false;
    for (const Value& v : l.rows.last())
        if (!v.isEmpty())
            return false;
    return true;
}

QStringList column(db::Database& db, const QString& sql) {
    QStringList values;
    db::Query q = db.query(sql);
    while (q.next())
        values << q.value(0).toString();
    return values;
}

} // namespace

// The delivered databases with the full dictionary, made once for the suite.
class RealDictionary : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = std::make_unique<test::TempDir>();
        paths = test::makeDatabases(*dir, test::Dictionary::FromKenAll);
    }
    static void TearDownTestSuite() { dir.reset(); }

    void SetUp() override {
        dictionary = std::make_unique<PostalDictionary>(db::Database::openReadOnly(paths.data),
                                                        db::Database::open(paths.yubin));
    }

    static inline std::unique_ptr<test::TempDir> dir;
    static inline test::DatabasePaths paths;
    std::unique_ptr<PostalDictionary> dictionary;
};

TEST_F(RealDictionary, SevenDigitCodeListsItsRowsAndPresetsTheBoxes) {
    const zemko::Outcome<CodeListing> l = dictionary->Seek郵便番号(u"1000001"_s);
    ASSERT_TRUE(listed(l));
    ASSERT_EQ(l->count(), 1);
    EXPECT_TRUE(lastRowBlank(*l));
    EXPECT_EQ(cell(*l, 0, PostalColumn::町名漢字), u"千代田"_s);
    EXPECT_EQ(cell(*l, 0, PostalColumn::県かな), u"ﾄｳｷｮｳﾄ"_s);
    ASSERT_TRUE(l->preset);
    EXPECT_EQ(l->preset->prefecture, u"東京都"_s);
    EXPECT_EQ(l->preset->city, u"千代田区"_s);
    EXPECT_EQ(l->preset->town, u"千代田"_s);

    // A code shared by several rows lists every one; the preset is the first.
    const QString shared =
        dictionary->dictionary()
            .scalar(u"SELECT 番号 FROM 郵便番号 GROUP BY 番号 HAVING count(*) > 1 "
                    u"ORDER BY 番号 LIMIT 1"_s)
            .toString();
    const int rows = int(dictionary->dictionary()
                             .scalar(u"SELECT count(*) FROM 郵便番号 WHERE 番号 = ?"_s, {shared})
                             .toInt());
    const zemko::Outcome<CodeListing> several = dictionary->Seek郵便番号(shared);
    EXPECT_EQ(several->count(), rows);
    ASSERT_TRUE(several->preset);
    EXPECT_EQ(several->preset->town, cell(*several, 0, PostalColumn::町名漢字));

    // A code that does not exist: the blank row alone, no preset.
    const zemko::Outcome<CodeListing> none = dictionary->Seek郵便番号(u"0000000"_s);
    EXPECT_TRUE(listed(none));
    EXPECT_EQ(none->rows.size(), 1);
    EXPECT_FALSE(none->preset);
}

TEST_F(RealDictionary, OtherLengthsSearchByBeginning) {
    const zemko::Outcome<CodeListing> l = dictionary->Seek郵便番号(u"100"_s);
    ASSERT_TRUE(listed(l));
    const int expected =
        int(dictionary->dictionary()
                .scalar(u"SELECT count(*) FROM 郵便番号 WHERE substr(番号, 1, 3) = "
                        u"'100' AND 市町村漢字 IS NOT NULL"_s)
                .toInt());
    EXPECT_EQ(l->count(), expected);
    EXPECT_GT(expected, 100);
    EXPECT_FALSE(l->preset) << "a begins-with search never presets";
    for (int r = 0; r < l->count(); ++r) {
        ASSERT_TRUE(cell(*l, r, PostalColumn::番号).startsWith(u"100"_s));
        if (r > 0) {
            ASSERT_LE(cell(*l, r - 1, PostalColumn::番号), cell(*l, r, PostalColumn::番号));
        }
    }
    // One row found by its beginning still presets nothing.
    const QString prefix = dictionary->dictionary()
                               .scalar(u"SELECT substr(番号, 1, 6) AS p FROM 郵便番号 WHERE "
                                       u"市町村漢字 IS NOT NULL GROUP BY p HAVING count(*) = 1 "
                                       u"LIMIT 1"_s)
                               .toString();
    const zemko::Outcome<CodeListing> single = dictionary->Seek郵便番号(prefix);
    EXPECT_EQ(single->count(), 1);
    EXPECT_FALSE(single->preset);

    EXPECT_EQ(dictionary->Seek郵便番号(u"10000011"_s)->count(), 0) << "8 digits find nothing";
    EXPECT_EQ(dictionary->Seek郵便番号(u"1%"_s)->count(), 0) << "% stands for itself";
    EXPECT_EQ(dictionary->Seek郵便番号(u"10_"_s)->count(), 0) << "_ stands for itself";
}

TEST_F(RealDictionary, ReadingSearchesContainTheTextLiterally) {
    const zemko::Outcome<Listing> city = dictionary->Seek市町村かな(false, u"ｼﾌﾞﾔ"_s);
    ASSERT_TRUE(listed(city));
    ASSERT_GT(city->count(), 0);
    for (int r = 0; r < city->count(); ++r) {
        ASSERT_TRUE(cell(*city, r, PostalColumn::市町村かな).contains(u"ｼﾌﾞﾔ"_s));
        if (r > 0) {
            const QString a = cell(*city, r - 1, PostalColumn::市町村かな);
            const QString b = cell(*city, r, PostalColumn::市町村かな);
            ASSERT_TRUE(a < b || (a == b && cell(*city, r - 1, PostalColumn::番号) <=
                                                cell(*city, r, PostalColumn::番号)));
        }
    }
    EXPECT_TRUE(lastRowBlank(*city));

    const zemko::Outcome<Listing> town = dictionary->Seek市町村かな(true, u"ｺｳｷｮｶﾞｲｴﾝ"_s);
    ASSERT_EQ(town->count(), 1);
    EXPECT_EQ(cell(*town, 0, PostalColumn::番号), u"1000002"_s);

    // Wildcards of the query language stand for themselves.
    // The readings have no size to hold their boxes to: a text of any length is searched.
    for (const QString& text :
         {u"%"_s, u"ｼ%ﾔ"_s, u"_"_s, u"*"_s, u"?"_s, QString(60000, u'%'), QString(40000, u'ｼ')}) {
        SCOPED_TRACE(text.toStdString());
        const zemko::Outcome<Listing> l = dictionary->Seek市町村かな(false, text);
        EXPECT_TRUE(listed(l));
        EXPECT_EQ(l->count(), 0);
    }
    // A reading that matches far more than the limit: the blank row alone.
    const zemko::Outcome<Listing> wide = dictionary->Seek市町村かな(true, u"ｳ"_s);
    EXPECT_TRUE(wide.ok() && wide->tooMany);
    EXPECT_EQ(wide->rows.size(), 1);
}

// The type-ahead keys never give ﾞ, ﾟ or small kana, so the readings are compared without them;
// typed hiragana and full-width katakana search as the half-width kana the dictionary holds.
TEST_F(RealDictionary, EveryReadingCanBeReached) {
    const std::pair<QString, QString> prefectures[] = {
        {u"ｷ"_s, u"京都府"_s},   // ｷｮｳﾄﾌ sorts before ｷﾞﾌｹﾝ
        {u"ｷﾌ"_s, u"岐阜県"_s},  // ｷﾞﾌｹﾝ
        {u"ｸ"_s, u"熊本県"_s},   // ｸﾏﾓﾄｹﾝ sorts before ｸﾞﾝﾏｹﾝ
        {u"ｸﾝ"_s, u"群馬県"_s},  // ｸﾞﾝﾏｹﾝ
        {u"ｷﾖ"_s, u"京都府"_s},  // the small ｮ taken as large
        {u"ｷﾞﾌ"_s, u"岐阜県"_s}, // a reading typed with its voiced mark still matches
    };
    for (const auto& [typed, name] : prefectures) {
        SCOPED_TRACE(typed.toStdString());
        EXPECT_EQ(dictionary->Get都道府県名(typed).value(), name);
    }
    ASSERT_TRUE(listed(dictionary->read市町村(u"東京都"_s)));
    EXPECT_EQ(dictionary->Get市町村名(u"ｼﾌﾔ"_s).value(), u"渋谷区"_s);
    // A reading that begins with exactly what was typed comes first.
    EXPECT_EQ(dictionary->Get市町村名(u"ﾁﾖ"_s).value(), u"千代田区"_s); // not ﾁｮｳﾌｼ
    EXPECT_EQ(dictionary->Get市町村名(u"ﾁﾖｳ"_s).value(), u"調布市"_s);  // ﾁｮｳﾌｼ
    ASSERT_TRUE(listed(dictionary->read町名(u"東京都"_s, u"渋谷区"_s)));
    EXPECT_EQ(dictionary->Get町名(u"ｴﾋｽ"_s).value(), u"恵比寿"_s);

    const int halfWidth = dictionary->Seek市町村かな(false, u"ｼﾌﾞﾔ"_s)->count();
    ASSERT_GT(halfWidth, 0);
    for (const QString& typed : {u"しぶや"_s, u"シブヤ"_s}) {
        SCOPED_TRACE(typed.toStdString());
        const zemko::Outcome<Listing> l = dictionary->Seek市町村かな(false, typed);
        EXPECT_EQ(l->count(), halfWidth);
        EXPECT_EQ(cell(*l, 0, PostalColumn::市町村漢字), u"渋谷区"_s);
    }
    EXPECT_EQ(dictionary->Seek市町村かな(true, u"えびす"_s)->count(),
              dictionary->Seek市町村かな(true, u"ｴﾋﾞｽ"_s)->count());
}

TEST_F(RealDictionary, NullTownsAreListedOnlyByTheSearches) {
    // 1000000 is the "以下に掲載がない場合" row of 千代田区: a town without a name.
    const zemko::Outcome<CodeListing> code = dictionary->Seek郵便番号(u"1000000"_s);
    ASSERT_EQ(code->count(), 1);
    EXPECT_TRUE(code->rows[0][int(PostalColumn::町名漢字)].isNull());
    const zemko::Outcome<Listing> reading = dictionary->Seek市町村かな(false, u"ﾁﾖﾀﾞｸ"_s);
    bool found = false;
    for (int r = 0; r < reading->count(); ++r)
        found = found || cell(*reading, r, PostalColumn::番号) == u"1000000"_s;
    EXPECT_TRUE(found);

    const zemko::Outcome<NameListing> towns = dictionary->read町名(u"東京都"_s, u"千代田区"_s);
    ASSERT_TRUE(listed(towns));
    for (int r = 0; r < towns->count(); ++r)
        ASSERT_FALSE(towns->rows[r][int(PostalColumn::町名漢字)].isNothing());
    EXPECT_FALSE(towns->names.contains(QString()));
    const zemko::Outcome<NameListing> cities = dictionary->read市町村(u"東京都"_s);
    for (int r = 0; r < cities->count(); ++r)
        ASSERT_NE(cell(*cities, r, PostalColumn::番号), u"1000000"_s);
}

TEST_F(RealDictionary, CityAndTownListsFillTheWorkTablesOncePerRun) {
    const zemko::Outcome<NameListing> cities = dictionary->read市町村(u"東京都"_s);
    ASSERT_TRUE(listed(cities));
    EXPECT_TRUE(cities->hadRows);
    EXPECT_EQ(cities->names.count(u"千代田区"_s), 1);
    QStringList unique = cities->names;
    EXPECT_EQ(unique.removeDuplicates(), 0);
    db::Database& y = dictionary->dictionary();
    EXPECT_EQ(column(y, u"SELECT 市町村漢字 FROM 市町村名 ORDER BY rowid"_s), cities->names);
    const int rows = int(y.scalar(u"SELECT count(*) FROM 郵便番号 WHERE 県漢字 = '東京都' AND "
                                  u"町名漢字 IS NOT NULL"_s)
                             .toInt());
    EXPECT_EQ(cities->count(), rows);
    EXPECT_EQ(dictionary->Get市町村名(u"ﾁﾖ"_s).value(), u"千代田区"_s);
    EXPECT_EQ(dictionary->Get市町村名(u"ﾝﾝ"_s).value(), QString());

    const zemko::Outcome<NameListing> towns = dictionary->read町名(u"東京都"_s, u"千代田区"_s);
    ASSERT_TRUE(listed(towns));
    EXPECT_EQ(column(y, u"SELECT 町名漢字 FROM 町名 ORDER BY rowid"_s), towns->names);
    EXPECT_EQ(cell(*towns, 0, PostalColumn::市町村漢字), u"千代田区"_s);
    EXPECT_EQ(dictionary->Get町名(u"ｺｳｷｮ"_s).value(), u"皇居外苑"_s);

    const zemko::Outcome<Listing> one =
        dictionary->ReadGrid町名(u"東京都"_s, u"千代田区"_s, u"皇居外苑"_s);
    ASSERT_EQ(one->count(), 1);
    EXPECT_EQ(cell(*one, 0, PostalColumn::番号), u"1000002"_s);

    // A prefecture without rows: the blank row, the work table emptied, the names kept by the
    // caller (hadRows is false).
    const zemko::Outcome<NameListing> none = dictionary->read市町村(u"どこでもない県"_s);
    EXPECT_TRUE(listed(none));
    EXPECT_FALSE(none->hadRows);
    EXPECT_EQ(none->rows.size(), 1);
    EXPECT_EQ(y.scalar(u"SELECT count(*) FROM 市町村名"_s).toInt(), 0);
}

TEST_F(RealDictionary, PrefecturesAndTheirTypeAhead) {
    const QStringList names = dictionary->readPrefectures();
    ASSERT_EQ(names.size(), 47);
    EXPECT_EQ(names.first(), u"北海道"_s);
    EXPECT_EQ(names.last(), u"沖縄県"_s);
    EXPECT_EQ(dictionary->Get都道府県名(u"ﾄｳｷ"_s).value(), u"東京都"_s);
    // Several prefectures begin with ｱ: the one whose reading sorts first.
    EXPECT_EQ(dictionary->Get都道府県名(u"ｱ"_s).value(), u"愛知県"_s);
    EXPECT_EQ(dictionary->Get都道府県名(u"ﾝ"_s).value(), QString());
    // Every prefecture of the list is written as the dictionary writes it.
    for (const QString& name : names)
        EXPECT_GT(dictionary->dictionary()
                      .scalar(u"SELECT count(*) FROM 郵便番号 WHERE 県漢字 = ?"_s, {name})
                      .toInt(),
                  0)
            << name.toStdString();
}

TEST(PostalDictionaryLimit, ListsThirtyThousandAndRefusesOneMore) {
    test::TempDir dir;
    const test::DatabasePaths paths = test::makeDatabases(dir);
    db::Database y = db::Database::open(paths.yubin);
    {
        db::Transaction tx(y);
        for (int i = 0; i < PostalDictionary::RowLimit + 1; ++i)
            y.execute(
                u"INSERT INTO 郵便番号 VALUES (?, 'ﾃｽﾄｹﾝ', 'ﾃｽﾄｼ', ?, 'テスト県', 'テスト市', ?)"_s,
                {Value(QString::asprintf("%07d", i)), Value(u"ﾏﾁ"_s + QString::number(i)),
                 Value(u"町"_s + QString::number(i))});
        tx.commit();
    }
    PostalDictionary dictionary(db::Database::openReadOnly(paths.data), y);
    y.execute(u"INSERT INTO 市町村名 VALUES ('前', 'ﾏｴ', '前の市')"_s);

    const zemko::Outcome<Listing> over = dictionary.Seek市町村かな(true, u"ﾏﾁ"_s);
    EXPECT_TRUE(over.ok() && over->tooMany);
    EXPECT_EQ(over->rows.size(), 1);
    const zemko::Outcome<NameListing> overCities = dictionary.read市町村(u"テスト県"_s);
    EXPECT_TRUE(overCities.ok() && overCities->tooMany);
    EXPECT_FALSE(overCities->hadRows);
    EXPECT_EQ(column(y, u"SELECT 市町村漢字 FROM 市町村名"_s), QStringList{u"前の市"_s})
        << "a failed listing leaves the work table as it was";

    y.execute(u"DELETE FROM 郵便番号 WHERE 番号 = '0030000'"_s);
    const zemko::Outcome<Listing> at = dictionary.Seek市町村かな(true, u"ﾏﾁ"_s);
    ASSERT_TRUE(listed(at));
    EXPECT_EQ(at->count(), PostalDictionary::RowLimit);
    EXPECT_EQ(at->rows.size(), PostalDictionary::RowLimit + 1);
    EXPECT_TRUE(lastRowBlank(*at)) << "the blank row is row 30000";
    const zemko::Outcome<NameListing> cities = dictionary.read市町村(u"テスト県"_s);
    EXPECT_TRUE(listed(cities));
    EXPECT_EQ(cities->names, QStringList{u"テスト市"_s});
}

// A dictionary or main database the queries cannot run on.
TEST(PostalDictionaryLimit, RefusedQueriesSayWhy) {
    test::TempDir dir;
    const test::DatabasePaths paths = test::makeDatabases(dir);
    db::Database y = db::Database::open(paths.yubin);
    y.execute(u"DROP TABLE 郵便番号"_s);
    y.execute(u"DROP TABLE 町名"_s);
    db::Database main = db::Database::open(paths.data);
    main.execute(u"DROP TABLE 都道府県"_s);
    PostalDictionary dictionary(main, y);
    // The work table the dictionary keeps in the connection's temporary store.
    y.execute(u"DROP TABLE temp.町名"_s);

    const auto refusedWithBlankRow = [](const auto& l) {
        ASSERT_FALSE(l.ok());
        EXPECT_FALSE(l.failure()->detail.isEmpty());
        EXPECT_EQ(l->rows.size(), 1);
    };
    refusedWithBlankRow(dictionary.Seek郵便番号(u"1000001"_s));
    refusedWithBlankRow(dictionary.Seek市町村かな(false, u"ｱ"_s));
    refusedWithBlankRow(dictionary.read市町村(u"東京都"_s));
    refusedWithBlankRow(dictionary.read町名(u"東京都"_s, u"港区"_s));
    refusedWithBlankRow(dictionary.ReadGrid町名(u"a"_s, u"b"_s, u"c"_s));
    EXPECT_THROW((void)dictionary.readPrefectures(), db::Error);
    EXPECT_EQ(dictionary.Get都道府県名(u"ﾄ"_s).value(), QString());
    EXPECT_EQ(dictionary.Get町名(u"ﾄ"_s).value(), QString());
    // The type-ahead's failure goes to the caller.
    EXPECT_TRUE(dictionary.Get都道府県名(u"ﾄ"_s).failure()->detail.contains(u"都道府県"_s));
    EXPECT_TRUE(dictionary.Get町名(u"ﾄ"_s).failure()->detail.contains(u"町名"_s));
}

namespace {} // namespace

// A change another program left unfinished in the dictionary waits in its journal, and the lookup,
// which only reads, may not undo it: opening the dictionary says so, and what undoes it for the
// dictionary, which the user did not make: the maker run on the data folder, which recovers a
// dictionary it may write, or, for one it may not, the dictionary and its journal removed and
// made again. Done as it says, the dictionary reads again, without the unfinished change.
TEST(UnfinishedChangeOfTheDictionary, SaysWhatUndoesItAndSoItIs) {
    const struct {
        const char* name;
        bool writeProtected;
        qsizetype rowsAfter; // the made-again dictionary has no rows: no ken_all.zip is given
    } cases[] = {
        {"a dictionary that may be written: the maker recovers it", false, 2000},
        {"a write-protected dictionary: removed and made again", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const test::DatabasePaths paths = test::makeDatabases(dir);
        test::leaveAnUnfinishedChange(paths.yubin);
        if (::testing::Test::HasFatalFailure())
            return;
        if (c.writeProtected) {
            ASSERT_TRUE(QFile::setPermissions(paths.yubin, QFile::ReadOwner | QFile::ReadGroup |
                                                               QFile::ReadOther));
        }
        const QString journal = db::rollbackJournalOf(QFileInfo(paths.yubin).canonicalFilePath());
        const QString folder = QFileInfo(paths.yubin).absolutePath();

        // The database layer's own words, with the journal, and then the dictionary's remedy.
        const QString failure = failureOf([&] { openDictionary(paths.yubin); });
        EXPECT_TRUE(failure.startsWith(paths.yubin + u": "_s)) << failure.toStdString();
        EXPECT_TRUE(failure.contains(u"「"_s + journal + u"」に残っていて"_s))
            << failure.toStdString();
        EXPECT_TRUE(failure.endsWith(undoingOfTheDictionary(paths.yubin))) << failure.toStdString();
        // The remedy names the maker and Japan Post's file with the folder where they lie.
        const QString program = QFileInfo(QFile::symLinkTarget(u"/proc/self/exe"_s)).absolutePath();
        EXPECT_TRUE(undoingOfTheDictionary(paths.yubin)
                        .contains(u"「"_s + program + u"/zemko-makedb "_s + folder + u"」"_s))
            << failure.toStdString();
        EXPECT_TRUE(undoingOfTheDictionary(paths.yubin)
                        .contains(u"「"_s + program + u"/zemko-makedb "_s + folder + u' ' +
                                  program + u"/ken_all.zip」"_s))
            << failure.toStdString();

        if (c.writeProtected) {
            ASSERT_TRUE(QFile::remove(paths.yubin));
            ASSERT_TRUE(QFile::remove(journal));
        }
        (void)tools::makeDeliveredDatabases(folder, {});
        db::Database dictionary = openDictionary(paths.yubin);
        EXPECT_EQ(dictionary.scalar(u"SELECT count(*) FROM 郵便番号"_s).toInt(), c.rowsAfter);
        EXPECT_EQ(
            dictionary.scalar(u"SELECT count(*) FROM 郵便番号 WHERE 町名漢字 = 'x'"_s).toInt(), 0)
            << "the unfinished change is still there";
        EXPECT_FALSE(QFileInfo::exists(journal));
    }
}

/*
 * Checks how a local area text splits into a prefecture and the rest, and when the settings table
 * yields a local area at all. SplitLocalEria is checked with and without a prefecture list;
 * ReadLocalEria gives a value only when the switch is on and the area is set, and throws db::Error
 * when the column or table is gone.
 */
#include "lookups/yubin/local_area.h"
#include "platform/db/error.h"
#include "tests/support/delivered_databases.h"

#include <gtest/gtest.h>

using namespace zemko;
using namespace zemko::lookups;
using namespace Qt::Literals::StringLiterals;

TEST(SplitLocalEria, TakesTheLongestPrefectureNameThenFallsBackToTheMarks) {
    const QStringList prefectures = {u"北海道"_s,   u"東京都"_s, u"京都府"_s,
                                     u"神奈川県"_s, u"大阪府"_s, u"鹿児島県"_s};
    struct Case {
        QString area;
        std::optional<LocalArea> expected;
    };
    // Text with neither a listed prefecture nor a mark gives no split, as does empty text. 府中都県
    // ends at its first 県, so the rest is empty.
    const Case cases[] = {
        {u"神奈川県横浜市中区"_s, LocalArea{u"神奈川県"_s, u"横浜市中区"_s}},
        {u"北海道札幌市"_s, LocalArea{u"北海道"_s, u"札幌市"_s}},
        {u"京都府京都市"_s, LocalArea{u"京都府"_s, u"京都市"_s}},
        // The marks alone would cut after 府: the prefecture name wins.
        {u"東京都府中市"_s, LocalArea{u"東京都"_s, u"府中市"_s}},
        {u"大阪府"_s, LocalArea{u"大阪府"_s, QString()}},
        // No prefecture name begins the text: the first 県, else 道, 府, 都.
        {u"架空県架空市"_s, LocalArea{u"架空県"_s, u"架空市"_s}},
        {u"府中都県"_s, LocalArea{u"府中都県"_s, QString()}},
        {u"とある道の町"_s, LocalArea{u"とある道"_s, u"の町"_s}},
        {u"横浜市"_s, std::nullopt},
        {QString(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area.toStdString());
        EXPECT_EQ(SplitLocalEria(c.area, prefectures), c.expected);
    }
    // Without the prefecture list the marks decide, as the old split did.
    EXPECT_EQ(SplitLocalEria(u"東京都府中市"_s, {}), (LocalArea{u"東京都府"_s, u"中市"_s}));
}

TEST(ReadLocalEria, ReadsTheFirstSettingsRowAndFailsWithoutTheFields) {
    test::TempDir dir;
    const test::DatabasePaths paths = test::makeDatabases(dir);
    db::Database main = db::Database::open(paths.data);
    // Emptied first, so that the settings row inserted below is the only row.
    main.execute(u"DELETE FROM 自社情報"_s);
    EXPECT_EQ(ReadLocalEria(main), std::nullopt) << "no row";
    main.insertRow(u"自社情報"_s,
                   {{u"YubinLocalEriaSw"_s, false}, {u"YubinLocalEria"_s, u"東京都港区"_s}});
    EXPECT_EQ(ReadLocalEria(main), std::nullopt) << "switch off";
    // The switch is now on but the area is NULL, which still gives nothing.
    main.execute(u"UPDATE 自社情報 SET YubinLocalEriaSw = 1, YubinLocalEria = NULL"_s);
    EXPECT_EQ(ReadLocalEria(main), std::nullopt) << "no area";
    main.execute(u"UPDATE 自社情報 SET YubinLocalEria = '東京都港区'"_s);
    EXPECT_EQ(ReadLocalEria(main), std::optional<QString>(u"東京都港区"_s));

    // Missing fields are a thrown db::Error, not an empty result like the cases above.
    main.execute(u"ALTER TABLE 自社情報 DROP COLUMN YubinLocalEria"_s);
    EXPECT_THROW((void)ReadLocalEria(main), db::Error);
    main.execute(u"DROP TABLE 自社情報"_s);
    EXPECT_THROW((void)ReadLocalEria(main), db::Error);
}

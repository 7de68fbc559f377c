/*
 * Tests for ResetAllData on the data database. SetUp puts one row in each of six business tables
 * and names one code slot. The first test checks that the reset empties those tables and keeps
 * every コードマスタ row while clearing sname. It also checks that 都道府県, the table list, and the work
 * and yubin databases stay the same, and that a second run also succeeds. Another test makes one
 * delete fail and expects the whole reset undone. The last test checks the two catalogue messages
 * and the statement count.
 */
#include "settings/logic/data_reset.h"
#include "tests/settings/settings_fixture.h"

namespace zemko::test {
namespace {

using namespace Qt::Literals::StringLiterals;
using zemko::Value;

class DataReset : public SettingsDatabases {
protected:
    void SetUp() override {
        SettingsDatabases::SetUp();
        data.insertRow(u"仕入先マスタ"_s, {{u"仕入先名"_s, u"山田商店"_s}});
        data.insertRow(u"商品マスタ"_s, {{u"品名"_s, u"ボルト"_s}});
        data.insertRow(u"自社情報"_s, {{u"自社名"_s, u"ゼムコ"_s}, {u"最大発注書番号"_s, 12}});
        data.insertRow(u"発注書ヘッダ"_s, {{u"伝票番号"_s, 12}, {u"仕入先名"_s, u"山田商店"_s}});
        data.insertRow(u"発注書"_s, {{u"伝票番号"_s, 12}, {u"品名"_s, u"ボルト"_s}});
        data.insertRow(u"印刷情報"_s, {{u"型番"_s, u"HA4"_s}});
        // One slot is given a name, so the test can see that the reset sets every sname back to
        // NULL.
        data.execute(
            u"UPDATE コードマスタ SET sname = '個' WHERE kcode = '単位' AND code = '01'"_s);
    }
};

TEST_F(DataReset, EmptiesTheBusinessTablesAndFreesEveryCodeSlot) {
    const qint64 slotRows = count(u"コードマスタ"_s);
    // This is a precondition on the fixture's code table; the reset must leave exactly this many
    // rows.
    ASSERT_EQ(slotRows, 120);
    const qint64 prefectures = count(u"都道府県"_s);
    ASSERT_GT(prefectures, 0);
    const auto workBefore = snapshot(work);
    // The yubin database is opened on its own from the fixture paths, only to prove that the reset
    // does not touch it.
    auto yubin = zemko::db::Database::open(paths.yubin);
    const auto yubinBefore = snapshot(yubin);
    const auto prefecturesBefore = snapshot(data).value(u"都道府県"_s);
    const QStringList tablesBefore = data.tables();

    EXPECT_TRUE(zemko::settings::ResetAllData(data).ok());

    for (const QString& table : {u"仕入先マスタ"_s, u"商品マスタ"_s, u"自社情報"_s, u"発注書"_s,
                                 u"発注書ヘッダ"_s, u"印刷情報"_s})
        EXPECT_EQ(count(table), 0) << table.toStdString();
    EXPECT_EQ(count(u"コードマスタ"_s), slotRows);
    EXPECT_EQ(scalar(u"SELECT count(*) FROM コードマスタ WHERE sname IS NOT NULL"_s).toInt(), 0);
    EXPECT_EQ(snapshot(data).value(u"都道府県"_s), prefecturesBefore);
    EXPECT_EQ(data.tables(), tablesBefore);
    EXPECT_EQ(snapshot(work), workBefore);
    EXPECT_EQ(snapshot(yubin), yubinBefore);

    // Again on empty tables: no failure.
    EXPECT_TRUE(zemko::settings::ResetAllData(data).ok());
}

TEST_F(DataReset, AFailureChangesNothing) {
    // The trigger aborts any delete on 印刷情報. Deletes already run on other tables must be rolled
    // back, so the snapshot matches and no transaction is left open.
    data.execute(u"CREATE TRIGGER keep BEFORE DELETE ON 印刷情報 BEGIN "
                 u"SELECT RAISE(ABORT, '消せません'); END"_s);
    const auto before = snapshot(data);
    const zemko::Outcome<> reset = zemko::settings::ResetAllData(data);
    ASSERT_FALSE(reset.ok());
    const auto& failure = reset.failure();
    EXPECT_EQ(failure->what, u"データを初期化できませんでした。"_s);
    EXPECT_TRUE(failure->detail.contains(u"消せません"_s));
    EXPECT_EQ(snapshot(data), before);
    EXPECT_FALSE(data.inTransaction());
}

TEST(DataResetMessages, ConfirmationAndNotice) {
    using zemko::settings::CatalogueMessage;
    EXPECT_EQ(zemko::settings::Confirm初期化Message(),
              (CatalogueMessage{u"その他"_s, u"確認"_s, u"すべてのデータを初期化します。"_s}));
    EXPECT_EQ(
        zemko::settings::Done初期化Message(),
        (CatalogueMessage{u"その他"_s, u"メッセージ"_s, u"すべてのデータを初期化しました"_s}));
    EXPECT_EQ(zemko::settings::ResetStatements().size(), 7);
}

} // namespace
} // namespace zemko::test

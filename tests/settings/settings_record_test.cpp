/*
 * Checks the settings record logic against the delivered databases. Read設定 fills a form from the
 * single 自社情報 row, or keeps the shown form when there is no row. Store設定 writes a form while
 * keeping fields the screen does not edit. The tests also cover how sizes are validated and
 * parsed, full-width digits included, and how the link rule proposes database paths. Most tests
 * start from clearedForm, insert or update the row directly, then call the logic and compare whole
 * forms or single columns. The link rule test needs no database.
 */
#include "settings/logic/link_rule.h"
#include "settings/logic/settings_record.h"
#include "tests/settings/settings_fixture.h"

namespace zemko::test {
namespace {

using namespace Qt::Literals::StringLiterals;
using zemko::Value;
using zemko::settings::ClearedSettings;
using zemko::settings::SettingsForm;

using SettingsRecord = SettingsDatabases;

// The form a screen shows after loading on a table without a row.
SettingsForm clearedForm() {
    // Fields not assigned here keep SettingsForm's defaults. The tests compare whole forms, so the
    // cleared state and this function must list the same values.
    SettingsForm f;
    f.年号 = u"和暦"_s;
    f.税端数 = u"四捨五入"_s;
    f.税区分 = u"内税"_s;
    f.印刷用紙 = u"A4白紙"_s;
    f.小数 = u"使用しない"_s;
    f.行端数 = u"四捨五入"_s;
    f.自社名画面サイズ = u"16"_s;
    f.自社名画面フォント = u"ＭＳ Ｐ明朝"_s;
    f.自社名画面文字色 = 0;
    f.自社情報画面サイズ = u"12"_s;
    f.自社情報画面フォント = u"ＭＳ Ｐ明朝"_s;
    f.自社情報画面文字色 = 0;
    return f;
}

TEST_F(SettingsRecord, ClearedControlsAndTheChoiceLists) {
    // ClearedSettings must match clearedForm field for field.
    EXPECT_EQ(ClearedSettings(), clearedForm());
    const auto& lists = zemko::settings::ChoiceLists();
    // Lists 0, 4, 8 and 9 are checked by position, so their order in ChoiceLists matters.
    ASSERT_EQ(lists.size(), 10);
    EXPECT_EQ(lists[0].combo, u"cmb年号"_s);
    EXPECT_EQ(lists[4].items,
              (QStringList{u"A4白紙"_s, u"A4白紙 Type B"_s, u"A4白紙 Type C"_s, u"B5白紙"_s}));
    EXPECT_TRUE(lists[8].items.isEmpty()); // the supplier link offers nothing
    EXPECT_EQ(lists[9].items, zemko::settings::LinkApplications());
}

TEST_F(SettingsRecord, ReadWithoutRowKeepsWhatTheControlsShow) {
    // The delivered 自社情報 table starts without a row, and this test relies on that.
    ASSERT_EQ(count(u"自社情報"_s), 0);
    SettingsForm shown = clearedForm();
    shown.自社名 = u"前の値"_s;
    // With no row, the form passed in comes back unchanged, including the non-default 自社名, and the
    // result still counts as ok.
    const auto r = zemko::settings::Read設定(data, shown);
    EXPECT_FALSE(r->rowFound);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r->form, shown);
}

TEST_F(SettingsRecord, ReadAllNullRowShowsTheDefaultsForNull) {
    // Only Version is set, so every other column of the row is Null.
    data.insertRow(u"自社情報"_s, {{u"Version"_s, u"2.30"_s}});
    const auto r = zemko::settings::Read設定(data, ClearedSettings());
    ASSERT_TRUE(r->rowFound);
    SettingsForm expected = clearedForm();
    // Null display orders are shown as 品名順 and 名称順. A Null 行端数, however, shows as empty text, so
    // this differs from the cleared form.
    expected.商品表示順 = u"品名順"_s;
    expected.仕入先情報表示順 = u"名称順"_s;
    expected.行端数 = QString(); // not 四捨五入
    EXPECT_EQ(r->form, expected);
}

TEST_F(SettingsRecord, ReadShowsStoredSizesAndZeroAsTheDefault) {
    struct Case {
        Value name, details;
        QString nameShown, detailsShown;
    };
    // Zero and Null both read as the defaults 16 and 12. Any other stored number is shown as
    // written, and 10.5 keeps its fraction.
    const Case cases[] = {
        {0, 0, u"16"_s, u"12"_s},
        {9, 11, u"9"_s, u"11"_s},
        {10.5, 20, u"10.5"_s, u"20"_s},
        {Value::null(), Value::null(), u"16"_s, u"12"_s},
    };
    data.insertRow(u"自社情報"_s, {{u"Version"_s, u"2.30"_s}});
    for (const Case& c : cases) {
        // The empty condition updates every row, here the single inserted one, so each case
        // overwrites the previous one.
        data.updateRows(u"自社情報"_s,
                        {{u"自社名画面サイズ"_s, c.name}, {u"自社情報画面サイズ"_s, c.details}},
                        {});
        const auto r = zemko::settings::Read設定(data, ClearedSettings());
        EXPECT_EQ(r->form.自社名画面サイズ, c.nameShown) << c.name.toString().toStdString();
        EXPECT_EQ(r->form.自社情報画面サイズ, c.detailsShown);
    }
}

TEST_F(SettingsRecord, StoringTheClearedScreenStoresTheEmptyControlDefaults) {
    // There is no row yet, so the store inserts one.
    const auto r = zemko::settings::Store設定(data, ClearedSettings());
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(r.failure());
    ASSERT_EQ(count(u"自社情報"_s), 1);
    auto field = [&](const char16_t* name) {
        return scalar(u"SELECT "_s + qs(name) + u" FROM 自社情報"_s);
    };
    EXPECT_EQ(field(u"自社名"), Value(u""_s)); // the empty text, not Null
    EXPECT_EQ(field(u"自社情報"), Value(u""_s));
    EXPECT_EQ(field(u"行端数"), Value(u"四捨五入"_s));
    EXPECT_EQ(field(u"商品表示順"), Value(u"品名順"_s));
    EXPECT_EQ(field(u"仕入先情報表示順"), Value(u"名称順"_s));
    // The four link fields are stored as Null, whereas 自社名 and 自社情報 are stored as empty text.
    for (const char16_t* link :
         {u"仕入先リンクアプリ", u"仕入先リンクパス", u"商品リンクアプリ", u"商品リンクパス"})
        EXPECT_TRUE(field(link).isNull()) << qs(link).toStdString();
    // Sizes and the colour are stored as numbers.
    EXPECT_EQ(field(u"自社名画面サイズ").toInt(), 16);
    EXPECT_EQ(field(u"自社情報画面サイズ").toInt(), 12);
    EXPECT_EQ(field(u"自社名画面文字色").toInt(), 0);
    // Fields the screen does not edit take the table's defaults in a new row.
    EXPECT_TRUE(field(u"最大発注書番号").isNull());
    EXPECT_TRUE(field(u"Version").isNull());
}

// An empty name size is stored as 14, not the 16 that reading shows for zero. An empty 年号 is
// stored as 和暦, and a single blank in 自社名 is kept as it is.
TEST_F(SettingsRecord, EmptySizesStoreFourteenAndTwelveAndABlankIsNotEmpty) {
    // A row already exists with a counter of 41 and a Version, so the store must update that row
    // rather than insert a second one.
    data.insertRow(u"自社情報"_s, {{u"最大発注書番号"_s, 41}, {u"Version"_s, u"2.30"_s}});
    SettingsForm form = clearedForm();
    form.自社名 = u" "_s;
    form.自社名画面サイズ = QString();
    form.自社情報画面サイズ = QString();
    form.年号 = QString();
    form.商品表示順 = u"よみ順"_s; // no item of the list: stored as it stands
    form.自社名画面文字色 = 255;
    ASSERT_TRUE(zemko::settings::Store設定(data, form).ok());
    EXPECT_EQ(scalar(u"SELECT 自社名 FROM 自社情報"_s), Value(u" "_s));
    EXPECT_EQ(scalar(u"SELECT 自社名画面サイズ FROM 自社情報"_s).toInt(), 14);
    EXPECT_EQ(scalar(u"SELECT 自社情報画面サイズ FROM 自社情報"_s).toInt(), 12);
    EXPECT_EQ(scalar(u"SELECT 年号 FROM 自社情報"_s), Value(u"和暦"_s));
    // The counter and the stamp stay, and the table keeps its one row.
    EXPECT_EQ(scalar(u"SELECT 最大発注書番号 FROM 自社情報"_s).toInt(), 41);
    EXPECT_EQ(scalar(u"SELECT Version FROM 自社情報"_s), Value(u"2.30"_s));
    EXPECT_EQ(count(u"自社情報"_s), 1);

    // Reading back shows 14, because a stored non-zero size is shown as written. The value 商品表示順
    // that is not in the list survives the round trip.
    const auto back = zemko::settings::Read設定(data, ClearedSettings())->form;
    EXPECT_EQ(back.自社名画面サイズ, u"14"_s);
    EXPECT_EQ(back.商品表示順, u"よみ順"_s);
    EXPECT_EQ(back.自社名画面文字色, Value(255));
}

// The values include a single quote, a CR LF pair, backslashes and a fractional size, all of which
// must come back unchanged.
TEST_F(SettingsRecord, StoreAndReadGiveBackTheSameForm) {
    SettingsForm form = clearedForm();
    form.自社名 = u"株式会社 O'Brien"_s;
    form.自社情報 = u"〒100-0001\r\n東京都千代田区"_s;
    form.年号 = u"西暦"_s;
    form.税区分 = u"外税"_s;
    form.小数 = u"数量+単価"_s;
    form.商品表示順 = u"ふりがな"_s;
    form.仕入先情報表示順 = u"ふりがな"_s;
    form.仕入先リンクアプリ = u"旧アプリ"_s;
    form.仕入先リンクパス = u"c:\\old.mdb"_s;
    form.商品リンクアプリ = u"Kimet 請求書 Pro"_s;
    form.商品リンクパス = u"/home/user/kimet.db"_s;
    form.自社名画面サイズ = u"10.5"_s;
    form.自社情報画面フォント = u"ＭＳ ゴシック"_s;
    form.自社情報画面文字色 = 0x0000FF;
    ASSERT_TRUE(zemko::settings::Store設定(data, form).ok());
    EXPECT_EQ(zemko::settings::Read設定(data, ClearedSettings())->form, form);
}

TEST_F(SettingsRecord, ASizeThatIsNoNumberIsReportedAndNothingIsStored) {
    SettingsForm form = clearedForm();
    // The cleared sizes of 16 and 12 are numbers, so no problem is reported.
    EXPECT_FALSE(zemko::settings::CheckSizes(form));
    form.自社情報画面サイズ = u"abc"_s;
    const auto problem = zemko::settings::CheckSizes(form);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->control, u"txt自社情報サイズ"_s);
    EXPECT_EQ(problem->label, u"自社情報"_s);
    // With both sizes bad, 自社名 is reported, so it is checked before 自社情報.
    form.自社名画面サイズ = u"1 6"_s;
    EXPECT_EQ(zemko::settings::CheckSizes(form)->label, u"自社名"_s);

    // A size that is not a number also makes the store refuse, and nothing is written.
    const auto r = zemko::settings::Store設定(data, form);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(count(u"自社情報"_s), 0);
}

TEST_F(SettingsRecord, SizesAndFontPickerStartsReadFullWidthDigits) {
    struct Case {
        const char16_t* text;
        std::optional<double> size; // nothing: no number
    };
    // Full-width digits and the full-width stop are accepted, as are surrounding half- or
    // full-width blanks. An inner blank or a trailing unit makes the text no number. CheckSizes
    // and FontPickerStartOf must agree on every case.
    const Case cases[] = {
        {u"12", 12},       {u"１２", 12}, {u"１０．５", 10.5}, {u" 9 ", 9},
        {u"　１１　", 11}, {u"abc", {}},  {u"1 6", {}},        {u"１２ｐｔ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        SettingsForm form = clearedForm();
        form.自社名画面サイズ = QString::fromUtf16(c.text);
        EXPECT_EQ(zemko::settings::CheckSizes(form).has_value(), !c.size.has_value());
        // The 16 is the row's size, which the picker takes only when the size box is empty.
        const auto start =
            zemko::settings::FontPickerStartOf(u"ＭＳ Ｐ明朝"_s, form.自社名画面サイズ, 16);
        EXPECT_EQ(start.has_value(), c.size.has_value());
        if (start && c.size) {
            EXPECT_EQ(start->size, *c.size);
        }
    }
    // Empty boxes: the default font and the row's size.
    EXPECT_EQ(zemko::settings::FontPickerStartOf(QString(), QString(), 11),
              (zemko::settings::FontPickerStart{u"ＭＳ Ｐ明朝"_s, 11}));

    SettingsForm form = clearedForm();
    form.自社名画面サイズ = u"２０"_s;
    // The full-width text ２０ is stored as the number 20.
    ASSERT_TRUE(zemko::settings::Store設定(data, form).ok());
    EXPECT_EQ(data.scalar(u"SELECT 自社名画面サイズ FROM 自社情報"_s).toDouble(), 20);
}

TEST_F(SettingsRecord, AFailedStoreGivesTheFailureNotice) {
    // A trigger that aborts every insert makes the store fail inside the database.
    data.execute(u"CREATE TRIGGER refuse BEFORE INSERT ON 自社情報 BEGIN "
                 u"SELECT RAISE(ABORT, '書き込めません'); END"_s);
    const auto r = zemko::settings::Store設定(data, ClearedSettings());
    EXPECT_FALSE(r.ok());
    ASSERT_TRUE(r.failure());
    // The notice has fixed text, while the detail carries the database's own message, and no row
    // is left behind.
    EXPECT_EQ(r.failure()->what, u"設定を登録できませんでした。"_s);
    EXPECT_TRUE(r.failure()->detail.contains(u"書き込めません"_s));
    EXPECT_EQ(count(u"自社情報"_s), 0);
}

TEST(LinkRule, PathsOfTheLinkedApplications) {
    using zemko::settings::LinkPathFor;
    using zemko::settings::LinkPathOnLeaving;
    // Only an exact match finds a path: a lower-case initial, a trailing blank, a full-width
    // letter or an empty name each give the empty path.
    const std::pair<QString, QString> table[] = {
        {u"Pirel 見積書 Pro"_s, u"c:\\Program Files\\PirelPro\\data\\PirelData2K.mdb"_s},
        {u"Kimet 請求書 Pro"_s, u"c:\\Program Files\\KimetPro\\data\\KimetData2K.mdb"_s},
        {u"Dovan 納品書 Pro"_s, u"c:\\Program Files\\DovanPro\\data\\DovanData2K.mdb"_s},
        {u"kimet 請求書 Pro"_s, QString()},  // case must match
        {u"Kimet 請求書 Pro "_s, QString()}, // and blanks
        {u"Ｋimet 請求書 Pro"_s, QString()}, // and width
        {QString(), QString()},
    };
    for (const auto& [application, path] : table)
        EXPECT_EQ(LinkPathFor(application), path) << application.toStdString();

    // Only a changed choice proposes a path; passing through keeps the path.
    EXPECT_FALSE(LinkPathOnLeaving(u"Kimet 請求書 Pro", u"Kimet 請求書 Pro"));
    EXPECT_FALSE(LinkPathOnLeaving(u"", u""));
    // The arguments are the old choice, then the new one. Moving from empty to Dovan proposes
    // Dovan's path.
    EXPECT_EQ(LinkPathOnLeaving(u"", u"Dovan 納品書 Pro"), LinkPathFor(u"Dovan 納品書 Pro"));
    // A change to empty, or to an application with no known path, proposes the empty path rather
    // than nothing.
    EXPECT_EQ(LinkPathOnLeaving(u"Dovan 納品書 Pro", u""), QString());
    EXPECT_EQ(LinkPathOnLeaving(u"Dovan 納品書 Pro", u"旧アプリ"), QString());
}

} // namespace
} // namespace zemko::test

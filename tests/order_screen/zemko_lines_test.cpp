// The order screen's opening, its line grid and its line buttons.
#include "platform/ui/date_box.h"
#include "platform/ui/ime.h"
#include "platform/ui/twips.h"
#include "tests/support/print_qstring.h"
#include "zemko_fixture.h"

#include <QLabel>
#include <QTabWidget>

using namespace zemko::test;
using namespace Qt::Literals::StringLiterals;
using zemko::Currency;
using zemko::Value;
using zemko::ui::MessageAnswer;

namespace {

Value yen(int amount) {
    return Value(Currency::fromInteger(amount));
}

// The date boxes of the two pages: patterns, calendar headings and places by the date style.
struct DateLayout {
    const char16_t* slipPattern;
    const char16_t* slipHeading;
    int slipLeft, slipWidth;
    const char16_t* rangePattern;
    const char16_t* rangeHeading;
    int startWidth, endLeft, tildeLeft;
};

void expectDateLayout(QWidget* screen, const DateLayout& l) {
    using zemko::ui::DateBox;
    using zemko::ui::twipsToPixels;
    auto* slip = screen->findChild<DateBox*>(u"dt日付"_s);
    auto* start = screen->findChild<DateBox*>(u"txt開始"_s);
    auto* end = screen->findChild<DateBox*>(u"txt終了"_s);
    auto* tilde = screen->findChild<QLabel*>(u"Label28"_s);
    ASSERT_TRUE(slip && start && end && tilde);
    EXPECT_EQ(slip->pattern(), s(l.slipPattern));
    EXPECT_EQ(slip->editPattern(), s(l.slipPattern));
    EXPECT_EQ(slip->calendarHeadingPattern(), s(l.slipHeading));
    EXPECT_EQ(slip->x(), twipsToPixels(l.slipLeft));
    EXPECT_EQ(slip->width(), twipsToPixels(l.slipWidth));
    for (DateBox* box : {start, end}) {
        EXPECT_EQ(box->pattern(), s(l.rangePattern));
        EXPECT_EQ(box->calendarHeadingPattern(), s(l.rangeHeading));
        EXPECT_EQ(box->width(), twipsToPixels(l.startWidth));
    }
    EXPECT_EQ(start->x(), twipsToPixels(945));
    EXPECT_EQ(end->x(), twipsToPixels(l.endLeft));
    EXPECT_EQ(tilde->x(), twipsToPixels(l.tildeLeft));
}

TEST_F(OrderScreen, OpensWithAnEmptySlipOf99LinesAndEveryNamedControl) {
    zemko::shell::CompanySettings.自社名画面フォント = u"ＭＳ 明朝"_s;
    zemko::shell::CompanySettings.自社名画面サイズ = 14;
    zemko::shell::CompanySettings.自社名画面文字色 = 0x0000FF; // red, as an RGB number
    open();

    EXPECT_EQ(screen->windowTitle(), u"Qeb発注書"_s);
    auto* tabs = child<QTabWidget>(u"SSTab1");
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), u"発注書"_s);
    EXPECT_EQ(tabs->tabText(1), u"履歴"_s);

    for (const char16_t* name :
         {u"imContainer3D1",  u"imContainer3D2",  u"imContainer3D3",    u"imContainer3D4",
          u"lbl自社名",       u"lbl自社情報",     u"Label13",           u"txtNo",
          u"dt日付",          u"cmb仕入先名",     u"cmd顧客参照",       u"cmd郵便",
          u"cmb敬称",         u"txt仕入先情報",   u"Label16",           u"txt件名",
          u"Label11",         u"txtメモ",         u"cmd前伝票",         u"cmd次伝票",
          u"cmdHint",         u"Grid明細",        u"DD商品参照",        u"DD単位参照",
          u"DD備考参照",      u"cmd商品参照",     u"cmd商品リンク参照", u"cmd小計",
          u"Label9",          u"num税抜計",       u"Label10",           u"num消費税",
          u"Label12",         u"num合計",         u"lbl合計",           u"num発注金額",
          u"cmd閉じる",       u"cmd登録",         u"cmd削除",           u"cmdクリア",
          u"cmd印刷",         u"cmd仕入先マスタ", u"cmd商品",           u"cmd単位",
          u"cmd行削除",       u"Cn印刷選択",      u"CnEntryMsg",        u"EntryMsg",
          u"cmb履歴仕入先名", u"cmb履歴品名",     u"txt開始",           u"Label28",
          u"txt終了",         u"chk未納品",       u"Grid履歴リスト",    u"num登録件数",
          u"CnRirekiMsg",     u"lblRirekiMsg",    u"cmd読込",           u"cmd履歴削除",
          u"cmd履歴クリア",   u"cmd発注書",       u"cmd履歴閉じる",     u"cmdHint1"})
        EXPECT_NE(screen->findChild<QObject*>(s(name)), nullptr) << s(name).toStdString();

    // 99 blank lines, numbered 1 to 99, in the table and in the grid.
    EXPECT_EQ(zemko::shell::WorkDB.scalar(u"SELECT COUNT(*) FROM w明細"_s).toInt(), 99);
    EXPECT_EQ(zemko::shell::WorkDB
                  .scalar(u"SELECT COUNT(*) FROM w明細 WHERE 品名 IS NULL AND 金額 IS NULL AND "
                          "小計 = 0 AND 済 = 0"_s)
                  .toInt(),
              99);
    ASSERT_EQ(lines()->rowCount(), 99);
    EXPECT_EQ(lines()->visibleRowCount(), 12);
    for (int row : {0, 50, 98})
        EXPECT_EQ(lines()->value(row, col(明細列::行番号)), Value(row + 1));

    // Today's date in the era pattern, "様", the first slip number, empty totals.
    EXPECT_EQ(child<zemko::ui::DateBox>(u"dt日付")->date(), today());
    EXPECT_EQ(child<zemko::ui::DateBox>(u"dt日付")->text(), u"平成18年07月21日"_s);
    expectDateLayout(screen.get(), {u"gggee年mm月dd日", u"gggee年mm月", 8580, 2235,
                                    u"ggg ee年mm月dd日", u"ggg ee年 mm月", 2370, 3780, 3450});
    EXPECT_EQ(text(u"cmb敬称"), u"様"_s);
    EXPECT_EQ(child<QComboBox>(u"cmb敬称")->count(), 3);
    EXPECT_EQ(text(u"txtNo"), u"1"_s);
    for (const char16_t* box : {u"num税抜計", u"num消費税", u"num合計", u"num発注金額"})
        EXPECT_TRUE(amount(box).isNull()) << s(box).toStdString();

    // The company name in the font, size and colour of the settings.
    auto* name = child<QLabel>(u"lbl自社名");
    EXPECT_EQ(name->text(), u"ゼムコ商事"_s);
    EXPECT_EQ(name->font().family(), u"ＭＳ 明朝"_s);
    EXPECT_EQ(name->font().pointSize(), 14);
    EXPECT_EQ(name->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // The address label's size setting is Null: it keeps the size it had.
    EXPECT_EQ(child<QLabel>(u"lbl自社情報")->font().pointSize(), 9);

    // The lookups are enabled; the masters wait for their screens.
    for (const char16_t* button :
         {u"cmd顧客参照", u"cmd商品参照", u"cmd商品リンク参照", u"cmd郵便"})
        EXPECT_TRUE(child<QPushButton>(button)->isEnabled()) << s(button).toStdString();
    for (const char16_t* button : {u"cmd仕入先マスタ", u"cmd商品", u"cmd単位"})
        EXPECT_FALSE(child<QPushButton>(button)->isEnabled()) << s(button).toStdString();
    EXPECT_TRUE(child<QPushButton>(u"cmd印刷")->isEnabled());
}

TEST_F(OrderScreen, ASecondShowOfTheOpenScreenChangesNothing) {
    zemko::ui::ScreenRegistry::registerScreen(u"Zemko"_s, [] { return new zemko::order::Zemko; });
    QWidget* first = zemko::ui::ScreenRegistry::show(u"Zemko"_s);
    ASSERT_NE(first, nullptr);
    auto* no = first->findChild<zemko::ui::TextBox*>(u"txtNo"_s);
    no->setText(u"77"_s);
    zemko::shell::WorkDB.execute(u"UPDATE w明細 SET 品名 = 'ボルト' WHERE 行番号 = 1"_s);
    EXPECT_EQ(zemko::ui::ScreenRegistry::show(u"Zemko"_s), first);
    EXPECT_EQ(no->text(), u"77"_s);
    EXPECT_EQ(line(1, u"品名"), Value(u"ボルト"_s));
    delete first;
}

TEST_F(OrderScreen, MasterButtonsShowTheirScreensThroughTheRegistry) {
    auto* shown = new QWidget;
    zemko::ui::ScreenRegistry::registerScreen(u"Frm商品情報"_s, [shown] { return shown; });
    open();
    EXPECT_TRUE(child<QPushButton>(u"cmd商品")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(u"cmd仕入先マスタ")->isEnabled());
    click(u"cmd商品");
    EXPECT_EQ(zemko::ui::ScreenRegistry::find(u"Frm商品情報"_s), shown);
    delete shown;
}

TEST_F(OrderScreen, WesternDatesAndDecimalQuantityFollowTheSettings) {
    zemko::shell::CompanySettings.年号 = u"西暦"_s;
    zemko::shell::CompanySettings.小数 = u"数量"_s;
    open();
    EXPECT_EQ(child<zemko::ui::DateBox>(u"dt日付")->text(), u"2006年07月21日"_s);
    expectDateLayout(screen.get(), {u"yyyy年mm月dd日", u"yyyy年mm月", 8820, 1950, u"yyyy/mm/dd",
                                    u"yyyy年 mm月", 1590, 3000, 2670});
    EXPECT_EQ(lines()->columns()[col(明細列::数量)].pattern.toLower(), u"standard"_s);
    EXPECT_EQ(lines()->columns()[col(明細列::単価)].pattern, u"#,###"_s);
    EXPECT_EQ(history()->columns()[col(履歴列::表示日付)].pattern, u"yyyy/mm/dd"_s);
    auto* products = screen->findChild<zemko::ui::GridDropDown*>(u"DD商品参照"_s);
    ASSERT_NE(products, nullptr);
    EXPECT_EQ(products->columns()[2].pattern, u"#,###"_s);

    // Settings stored while the screen is open: the company label follows at the next reset,
    // the number formats only when the screen is opened again.
    zemko::shell::CompanySettings.小数 = u"数量+単価"_s;
    zemko::shell::CompanySettings.自社名 = u"新社名"_s;
    click(u"cmdクリア");
    EXPECT_EQ(child<QLabel>(u"lbl自社名")->text(), u"新社名"_s);
    EXPECT_EQ(lines()->columns()[col(明細列::単価)].pattern, u"#,###"_s);
    EXPECT_EQ(products->columns()[2].pattern, u"#,###"_s);
}

TEST_F(OrderScreen, ProductNameFillsTheLineAndQuantityGivesTheAmountAndTotals) {
    zemko::shell::DataDB.insertRow(u"商品マスタ"_s, {{u"品名"_s, u"ボルト"_s},
                                                     {u"単位"_s, u"個"_s},
                                                     {u"単価"_s, yen(120)},
                                                     {u"非課税"_s, false},
                                                     {u"ふりがな"_s, u"ぼると"_s}});
    open();

    typeCell(0, col(明細列::品名), u"  ボルト  "_s);
    EXPECT_EQ(line(1, u"品名"), Value(u"ボルト"_s));
    EXPECT_EQ(line(1, u"単位"), Value(u"個"_s));
    EXPECT_EQ(line(1, u"単価"), yen(120));
    EXPECT_EQ(line(1, u"ふりがな"), Value(u"ぼると"_s));
    EXPECT_TRUE(line(1, u"金額").isNull());
    EXPECT_FALSE(zemko::shell::LinesEdited); // a name alone is no amount edit

    typeCell(0, col(明細列::数量), u"3"_s);
    EXPECT_EQ(line(1, u"数量"), Value(3.0));
    EXPECT_EQ(line(1, u"金額"), yen(360));
    EXPECT_EQ(lines()->text(0, col(明細列::金額)), u"360"_s);
    EXPECT_TRUE(zemko::shell::LinesEdited);
    EXPECT_EQ(amount(u"num税抜計"), yen(360));
    EXPECT_EQ(amount(u"num消費税"), yen(18));
    EXPECT_EQ(amount(u"num合計"), yen(378));
    EXPECT_EQ(amount(u"num発注金額"), yen(378)); // follows the total once amounts were edited

    // A name that is not in the master empties what the product had filled in.
    typeCell(0, col(明細列::品名), u"ナット"_s);
    EXPECT_TRUE(line(1, u"単位").isNull());
    EXPECT_TRUE(line(1, u"単価").isNull());
    EXPECT_EQ(line(1, u"数量"), Value(3.0));

    // The clear button: 99 blank lines again, without a question; LinesEdited stays.
    click(u"cmdクリア");
    EXPECT_TRUE(presenter.boxes().isEmpty());
    EXPECT_EQ(zemko::shell::WorkDB.scalar(u"SELECT COUNT(*) FROM w明細 WHERE 品名 IS NULL"_s),
              Value(99));
    EXPECT_EQ(lines()->rowCount(), 99);
    EXPECT_TRUE(lines()->text(0, col(明細列::品名)).isEmpty());
    EXPECT_TRUE(amount(u"num発注金額").isNull());
    EXPECT_TRUE(zemko::shell::LinesEdited);
}

TEST_F(OrderScreen, PickFromTheProductDropDownCopiesTheProductAndGoesToQuantity) {
    zemko::shell::DataDB.insertRow(u"商品マスタ"_s, {{u"品名"_s, u"アンカー"_s},
                                                     {u"単位"_s, u"本"_s},
                                                     {u"単価"_s, yen(80)},
                                                     {u"非課税"_s, true},
                                                     {u"ふりがな"_s, u"あんかー"_s}});
    open();
    focus(lines());
    lines()->setCurrentCell(2, col(明細列::品名));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_NE(combo, nullptr);
    combo->showPopup();
    combo->view()->setCurrentIndex(combo->model()->index(0, 0));
    QTest::keyClick(combo->view(), Qt::Key_Enter);
    QApplication::processEvents();

    EXPECT_EQ(lines()->currentRow(), 2);
    EXPECT_EQ(lines()->currentColumn(), col(明細列::数量));
    lines()->setCurrentRow(3); // the line is written when another line becomes current
    EXPECT_EQ(line(3, u"品名"), Value(u"アンカー"_s));
    EXPECT_EQ(line(3, u"単位"), Value(u"本"_s));
    EXPECT_EQ(line(3, u"単価"), yen(80));
    EXPECT_EQ(line(3, u"非課税"), Value(true));
    EXPECT_EQ(line(3, u"ふりがな"), Value(u"あんかー"_s));
}

TEST_F(OrderScreen, LongNamesAreCutAndAnEditEndedByLeavingTheGridIsWritten) {
    open();
    // 30 double-byte characters are 60 bytes: the first 25 stay.
    const QString name = QString(30, QChar(u'部'));
    focus(lines());
    lines()->setCurrentCell(0, col(明細列::品名));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_NE(combo, nullptr);
    combo->setEditText(name);
    leave();
    EXPECT_EQ(line(1, u"品名"), Value(name.left(25)));
    EXPECT_EQ(lines()->currentColumn(), col(明細列::行番号)); // parked in the hidden column
}

TEST_F(OrderScreen, RefusedAndOutOfRangeEntriesNeverReachTheTable) {
    open();
    typeCell(0, col(明細列::数量), u"2"_s);
    typeCell(0, col(明細列::単価), u"500"_s);
    ASSERT_EQ(line(1, u"金額"), yen(1000));

    // Letters in a price: refused, the cell shows its previous value again.
    typeCell(0, col(明細列::単価), u"abc"_s);
    EXPECT_EQ(line(1, u"単価"), yen(500));
    EXPECT_EQ(lines()->text(0, col(明細列::単価)), u"500"_s);
    EXPECT_EQ(line(1, u"金額"), yen(1000));

    // A comma that groups no thousands makes no number: "1,5" is refused, never 15. One that
    // does is taken.
    for (const int column : {col(明細列::数量), col(明細列::単価)}) {
        for (const QString& typed : {u"1,5"_s, u"12,34"_s, u"1,2345"_s}) {
            SCOPED_TRACE(typed.toStdString());
            typeCell(0, column, typed);
            EXPECT_EQ(line(1, u"金額"), yen(1000));
        }
    }
    EXPECT_EQ(line(1, u"数量"), Value(2.0));
    EXPECT_EQ(line(1, u"単価"), yen(500));
    typeCell(0, col(明細列::単価), u"1,250"_s);
    EXPECT_EQ(line(1, u"金額"), yen(2500));
    typeCell(0, col(明細列::単価), u"500"_s);

    // A quantity beyond 999999.99: emptied, no amount, and the cursor goes back to 数量.
    typeCell(0, col(明細列::数量), u"1000000"_s);
    EXPECT_TRUE(line(1, u"数量").isNull());
    EXPECT_TRUE(line(1, u"金額").isNull());
    EXPECT_EQ(lines()->currentRow(), 0);
    EXPECT_EQ(lines()->currentColumn(), col(明細列::数量));

    // The bound itself is kept.
    typeCell(0, col(明細列::数量), u"999999"_s);
    EXPECT_EQ(line(1, u"数量"), Value(999999.0));

    // An amount beyond 9999999999 with Enter: emptied, and the cursor stays in it.
    typeCell(0, col(明細列::金額), u"10000000000"_s);
    EXPECT_TRUE(line(1, u"金額").isNull());
    EXPECT_EQ(lines()->currentRow(), 0);
    EXPECT_EQ(lines()->currentColumn(), col(明細列::金額));
    EXPECT_TRUE(presenter.boxes().isEmpty());
}

TEST_F(OrderScreen, NumberCellsKeepTheirBoundsAndEmptyWhatLiesBeyond) {
    open();
    const struct {
        int column;
        const char16_t* field;
        const char16_t* typed;
        bool kept;
    } cases[] = {
        {col(明細列::数量), u"数量", u"999999", true},
        {col(明細列::数量), u"数量", u"-999999.99", true},
        {col(明細列::数量), u"数量", u"-1000000", false},
        {col(明細列::単価), u"単価", u"99999999.99", true},
        {col(明細列::単価), u"単価", u"-99999999.99", true},
        {col(明細列::単価), u"単価", u"100000000", false},
        {col(明細列::金額), u"金額", u"9999999999", true},
        {col(明細列::金額), u"金額", u"-9999999999", true},
        {col(明細列::金額), u"金額", u"9999999999.5", false},
    };
    int row = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(s(c.typed).toStdString());
        typeCell(row, c.column, s(c.typed));
        const Value stored = line(row + 1, c.field);
        if (c.kept) {
            EXPECT_EQ(stored.toDouble(), s(c.typed).toDouble());
        } else {
            EXPECT_TRUE(stored.isNull());
            EXPECT_EQ(lines()->currentRow(), row);
            EXPECT_EQ(lines()->currentColumn(), c.column);
        }
        ++row;
    }
    EXPECT_TRUE(presenter.boxes().isEmpty());
}

// A number the column shows as nothing (0 under "#,###") is written as Null, like an emptied
// cell, so the product master keeps its price when the slip is stored.
TEST_F(OrderScreen, CellsThatShowNothingReachTheTableAsNull) {
    zemko::shell::DataDB.insertRow(u"商品マスタ"_s, {{u"品名"_s, u"ボルト"_s},
                                                     {u"単位"_s, u"個"_s},
                                                     {u"単価"_s, yen(120)},
                                                     {u"非課税"_s, false},
                                                     {u"ふりがな"_s, u"ぼると"_s}});
    open();
    typeCell(0, col(明細列::品名), u"ボルト"_s);
    typeCell(0, col(明細列::数量), u"3"_s);
    typeCell(0, col(明細列::単価), u"0"_s);
    EXPECT_EQ(lines()->text(0, col(明細列::単価)), QString());
    EXPECT_TRUE(line(1, u"単価").isNull());
    EXPECT_TRUE(line(1, u"金額").isNull());
    EXPECT_EQ(line(1, u"非課税"), Value(false)); // yes/no cells are never Null
    typeCell(0, col(明細列::単位), QString());
    EXPECT_TRUE(line(1, u"単位").isNull());

    child<zemko::ui::ComboBox>(u"cmb仕入先名")->setText(u"山田商店"_s);
    presenter.answer(MessageAnswer::Yes);
    click(u"cmd登録");
    ASSERT_EQ(presenter.boxes().size(), 2);
    EXPECT_EQ(data(u"SELECT 単価 FROM 商品マスタ WHERE 品名 = ?"_s, {u"ボルト"_s}), yen(120));
}

// A master the database cannot read: the line and the supplier boxes are filled as for an unknown
// name, and the failure notice says why, once for each look-up.
TEST_F(OrderScreen, AMasterLookUpTheDatabaseRefusesShowsTheNoticeAndFillsAsUnknown) {
    open();
    zemko::shell::DataDB.execute(u"ALTER TABLE 商品マスタ RENAME TO 商品マスタ_away"_s);
    typeCell(0, col(明細列::品名), u"ボルト"_s);
    EXPECT_EQ(line(1, u"品名"), Value(u"ボルト"_s));
    EXPECT_TRUE(line(1, u"単価").isNull());
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_EQ(presenter.last().title, u"エラー"_s);
    EXPECT_EQ(presenter.last().icon, zemko::ui::MessageIcon::Exclamation);
    EXPECT_TRUE(presenter.last().text.startsWith(u"商品マスタを読み込めませんでした。\n\n"_s))
        << presenter.last().text.toStdString();

    presenter.reset();
    zemko::shell::DataDB.execute(u"ALTER TABLE 仕入先マスタ RENAME TO 仕入先マスタ_away"_s);
    auto* details = child<zemko::ui::TextBox>(u"txt仕入先情報");
    details->setText(u"前の詳細"_s);
    auto* supplier = child<zemko::ui::ComboBox>(u"cmb仕入先名");
    focus(supplier);
    supplier->setText(u"山田商店"_s);
    leave();
    EXPECT_EQ(details->text(), u"前の詳細"_s) << "nothing changes";
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_TRUE(presenter.last().text.startsWith(u"仕入先マスタを読み込めませんでした。\n\n"_s))
        << presenter.last().text.toStdString();
}

// A row the work table refuses: the grid's own text in a plain box with OK only and no title of
// its own, shown once.
TEST_F(OrderScreen, GridDataErrorShowsAPlainBox) {
    open();
    zemko::shell::WorkDB.execute(u"CREATE TRIGGER refuse BEFORE UPDATE ON w明細 "
                                 "BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
    typeCell(0, col(明細列::備考), u"至急"_s);
    ASSERT_EQ(presenter.boxes().size(), 1);
    const zemko::ui::MessageBox box = presenter.last();
    EXPECT_TRUE(box.title.isEmpty());
    EXPECT_TRUE(box.text.contains(u"refused"_s));
    EXPECT_EQ(box.buttons, zemko::ui::MessageButtons::Ok);
    EXPECT_EQ(box.icon, zemko::ui::MessageIcon::None);
    EXPECT_TRUE(line(1, u"備考").isNull());
}

TEST_F(OrderScreen, InputMethodIsOnInTextColumnsOnly) {
    open();
    const struct {
        int column;
        bool open;
    } cases[] = {{col(明細列::品名), true},  {col(明細列::数量), false}, {col(明細列::単位), true},
                 {col(明細列::単価), false}, {col(明細列::金額), false}, {col(明細列::備考), true},
                 {col(明細列::済), false},   {col(明細列::品名), true}};
    for (const auto& c : cases) {
        lines()->setCurrentCell(3, c.column);
        const auto request = zemko::ui::lastImeRequest();
        ASSERT_TRUE(request.has_value());
        EXPECT_EQ(request->window.data(), lines());
        EXPECT_EQ(request->open, c.open) << "column " << c.column;
    }
}

TEST_F(OrderScreen, EnterInAmountGoesToTheNextLineAndStaysOnTheLast) {
    open();
    typeCell(4, col(明細列::金額), u"700"_s);
    EXPECT_EQ(line(5, u"金額"), yen(700));
    EXPECT_EQ(lines()->currentRow(), 5);
    EXPECT_EQ(lines()->currentColumn(), col(明細列::品名));
    EXPECT_TRUE(zemko::shell::LinesEdited);

    typeCell(98, col(明細列::金額), u"5"_s);
    EXPECT_EQ(line(99, u"金額"), yen(5));
    EXPECT_EQ(lines()->currentRow(), 98);
    EXPECT_EQ(lines()->currentColumn(), col(明細列::品名));
}

TEST_F(OrderScreen, NewUnitEntersTheCodeMasterAndItsDropDown) {
    open();
    auto* units = screen->findChild<zemko::ui::GridDropDown*>(u"DD単位参照"_s);
    ASSERT_NE(units, nullptr);
    const int before = units->rowCount();
    typeCell(0, col(明細列::単位), u"ケース"_s);
    EXPECT_EQ(line(1, u"単位"), Value(u"ケース"_s));
    EXPECT_EQ(units->rowCount(), before + 1);
    EXPECT_EQ(units->value(units->rowCount() - 1, 0), Value(u"ケース"_s));
}

// The unit and remark drop-downs are headed by the caption of the column they serve.
TEST_F(OrderScreen, DropDownsAreHeadedByTheirColumnsCaption) {
    open();
    const std::pair<const char16_t*, const char16_t*> lists[] = {{u"DD単位参照", u"単位"},
                                                                 {u"DD備考参照", u"備　考"}};
    for (const auto& [name, heading] : lists) {
        auto* list = screen->findChild<zemko::ui::GridDropDown*>(s(name));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->model()->headerData(0, Qt::Horizontal).toString(), s(heading));
    }
}

// Every stop of the window's real focus chain, walked once round from the window itself, in the
// order Tab visits them. A stop inside one of the page's named controls is that control (a
// control made of several widgets counts once); any other stop is named by its class and object
// name, so an extra stop anywhere shows up in the walk.
QStringList tabStops(QWidget* screen) {
    const QStringList named = {
        u"SSTab1"_s, // its tab bar
        u"txtNo"_s,
        u"cmd前伝票"_s,
        u"cmd次伝票"_s,
        u"cmdHint"_s,
        u"dt日付"_s,
        u"cmb仕入先名"_s,
        u"cmd顧客参照"_s,
        u"cmd郵便"_s,
        u"cmb敬称"_s,
        u"txt仕入先情報"_s,
        u"txt件名"_s,
        u"cmd商品参照"_s,
        u"cmd商品リンク参照"_s,
        u"cmd小計"_s,
        u"Grid明細"_s,
        u"txtメモ"_s,
        u"num税抜計"_s,
        u"num消費税"_s,
        u"num合計"_s,
        u"num発注金額"_s,
        u"cmd閉じる"_s,
        u"cmd登録"_s,
        u"cmd削除"_s,
        u"cmdクリア"_s,
        u"cmd印刷"_s,
        u"cmd仕入先マスタ"_s,
        u"cmd商品"_s,
        u"cmd単位"_s,
        u"cmd行削除"_s,
    };
    const auto owner = [&](QWidget* w) -> QString {
        for (QWidget* p = w; p && p != screen; p = p->parentWidget())
            if (named.contains(p->objectName()))
                return p->objectName();
        return QString::fromLatin1(w->metaObject()->className()) + u'(' + w->objectName() + u')';
    };
    QStringList stops;
    for (QWidget* w = screen->nextInFocusChain(); w != screen && stops.size() < 200;
         w = w->nextInFocusChain()) {
        const bool tabbable = (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
                              w->isVisibleTo(screen) && !w->focusProxy();
        if (!tabbable)
            continue;
        const QString name = owner(w);
        if (stops.isEmpty() || stops.last() != name)
            stops << name;
    }
    return stops;
}

TEST_F(OrderScreen, TabRunsThroughThePageTopToBottomLeftToRight) {
    open();
    QWidget* start = child<zemko::ui::TextBox>(u"txtNo")->lineEdit();
    // Without lookup components and master screens their buttons are disabled, and Tab passes
    // them by; with them, Tab stops at each in its place.
    const QStringList disabled = {
        u"cmd顧客参照"_s,     u"cmd郵便"_s, u"cmd商品参照"_s, u"cmd商品リンク参照"_s,
        u"cmd仕入先マスタ"_s, u"cmd商品"_s, u"cmd単位"_s};
    for (const QString& name : disabled)
        screen->findChild<QPushButton*>(name)->setEnabled(true);
    const QStringList expected = {
        u"SSTab1"_s,          u"txtNo"_s,
        u"cmd前伝票"_s,       u"cmd次伝票"_s,
        u"cmdHint"_s,         u"dt日付"_s,
        u"cmb仕入先名"_s,     u"cmd顧客参照"_s,
        u"cmd郵便"_s,         u"cmb敬称"_s,
        u"txt仕入先情報"_s,   u"txt件名"_s,
        u"cmd商品参照"_s,     u"cmd商品リンク参照"_s,
        u"cmd小計"_s,         u"Grid明細"_s,
        u"txtメモ"_s,         u"num税抜計"_s,
        u"num消費税"_s,       u"num合計"_s,
        u"num発注金額"_s,     u"cmd閉じる"_s,
        u"cmd登録"_s,         u"cmd削除"_s,
        u"cmdクリア"_s,       u"cmd印刷"_s,
        u"cmd仕入先マスタ"_s, u"cmd商品"_s,
        u"cmd単位"_s,         u"cmd行削除"_s,
    };
    EXPECT_EQ(tabStops(screen.get()), expected);

    // Real Tab presses along the header.
    focus(start);
    QStringList visited;
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(screen->windowHandle(), Qt::Key_Tab);
        QApplication::processEvents();
        QWidget* f = QApplication::focusWidget();
        while (f && f->objectName().isEmpty())
            f = f->parentWidget();
        visited << (f ? f->objectName() : QString());
    }
    EXPECT_EQ(visited, expected.mid(2, 7));
}

// A slip of n lines whose amounts are 100, 200, ... is loaded into the grid.
class LineButtons : public OrderScreen {
protected:
    void loadLines(int n) {
        QList<StoredLine> items;
        for (int i = 1; i <= n; ++i)
            items.append({u"品"_s + QString::number(i), 1, 100 * i, 100 * i});
        storeSlip(1, u"山田商店"_s, today(), items);
        open();
        load(1);
        ASSERT_EQ(line(n, u"金額"), yen(100 * n));
    }
};

TEST_F(LineButtons, LineDeletionMovesTheLinesUpAndRecomputesTheTotals) {
    loadLines(3);
    lines()->setCurrentCell(0, col(明細列::品名));
    click(u"cmd行削除");
    EXPECT_EQ(line(1, u"品名"), Value(u"品2"_s));
    EXPECT_EQ(line(2, u"品名"), Value(u"品3"_s));
    EXPECT_TRUE(line(3, u"品名").isNull());
    EXPECT_EQ(zemko::shell::WorkDB.scalar(u"SELECT COUNT(*) FROM w明細"_s).toInt(), 99);
    EXPECT_EQ(lines()->text(0, col(明細列::品名)), u"品2"_s);
    EXPECT_EQ(lines()->firstVisibleRow(), 0);
    EXPECT_EQ(lines()->currentRow(), 0);
    EXPECT_EQ(amount(u"num税抜計"), yen(500));

    lines()->setCurrentCell(98, col(明細列::品名));
    click(u"cmd行削除");
    EXPECT_EQ(zemko::shell::WorkDB.scalar(u"SELECT COUNT(*) FROM w明細"_s).toInt(), 99);
    EXPECT_EQ(line(2, u"品名"), Value(u"品3"_s));
}

TEST_F(LineButtons, DeletionKeepsThePageAndTheCursorRow) {
    loadLines(40);
    // Lines 21 to 32 in view, the cursor on the third visible row (line 23).
    lines()->setCurrentCell(22, col(明細列::品名));
    lines()->scrollToRow(20);
    ASSERT_EQ(lines()->firstVisibleRow(), 20);
    click(u"cmd行削除");
    EXPECT_EQ(lines()->firstVisibleRow(), 20);
    EXPECT_EQ(lines()->currentRow(), 22);
    EXPECT_EQ(lines()->cellText(col(明細列::品名)), u"品24"_s);
    EXPECT_EQ(line(23, u"品名"), Value(u"品24"_s));

    // A subtotal on the same screen row: same page, the cursor on the new subtotal line.
    click(u"cmd小計");
    EXPECT_EQ(lines()->firstVisibleRow(), 20);
    EXPECT_EQ(lines()->currentRow(), 22);
    EXPECT_EQ(lines()->cellText(col(明細列::品名)), u" 小 計"_s);
    EXPECT_EQ(line(23, u"金額"), yen(100 * (22 * 23 / 2))); // lines 1 to 22
    EXPECT_TRUE(lines()->isAncestorOf(QApplication::focusWidget()));
}

// After a deletion or a subtotal, the cursor stands on the same screen row in the column it was
// in before the button took the focus; in 品名 when that column is hidden.
TEST_F(LineButtons, TheCursorKeepsItsRowAndColumnAfterTheLineButtons) {
    loadLines(6);
    auto pressButton = [&](const char16_t* name) {
        QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton);
        QApplication::processEvents();
    };
    focus(lines());
    lines()->setCurrentCell(2, col(明細列::数量));
    pressButton(u"cmd行削除");
    EXPECT_EQ(line(3, u"品名"), Value(u"品4"_s));
    EXPECT_EQ(lines()->currentRow(), 2);
    EXPECT_EQ(lines()->currentColumn(), col(明細列::数量));
    EXPECT_TRUE(lines()->isAncestorOf(QApplication::focusWidget()));

    lines()->setCurrentCell(3, col(明細列::単価));
    pressButton(u"cmd小計");
    EXPECT_EQ(line(4, u"品名"), Value(u" 小 計"_s));
    EXPECT_EQ(lines()->currentRow(), 3);
    EXPECT_EQ(lines()->currentColumn(), col(明細列::単価));

    // A hidden current column gives 品名.
    lines()->setCurrentCell(0, col(明細列::行番号));
    click(u"cmd行削除");
    EXPECT_EQ(lines()->currentRow(), 0);
    EXPECT_EQ(lines()->currentColumn(), col(明細列::品名));
}

TEST_F(LineButtons, SubtotalSumsSinceThePreviousSubtotalAndRefusesLineOne) {
    loadLines(6);
    lines()->setCurrentCell(3, col(明細列::品名)); // line 4
    click(u"cmd小計");
    EXPECT_EQ(line(4, u"品名"), Value(u" 小 計"_s));
    EXPECT_EQ(line(4, u"小計"), Value(true));
    EXPECT_EQ(line(4, u"金額"), yen(600)); // 100 + 200 + 300
    EXPECT_EQ(line(5, u"品名"), Value(u"品4"_s));
    EXPECT_EQ(lines()->currentRow(), 3);
    EXPECT_EQ(amount(u"num税抜計"), yen(2100)); // the subtotal line does not count

    lines()->setCurrentCell(7, col(明細列::品名)); // line 8, after 品4 to 品6
    click(u"cmd小計");
    EXPECT_EQ(line(8, u"金額"), yen(1500)); // 400 + 500 + 600

    presenter.reset();
    lines()->setCurrentCell(0, col(明細列::品名));
    click(u"cmd小計");
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_EQ(presenter.last().text, u"1行目には小計は作成できません。"_s);
    EXPECT_EQ(line(1, u"品名"), Value(u"品1"_s));

    presenter.reset();
    lines()->setCurrentCell(4, col(明細列::品名)); // directly below a subtotal line
    click(u"cmd小計");
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_EQ(presenter.last().text, u"小計の次行には小計は作成できません。"_s);
}

} // namespace

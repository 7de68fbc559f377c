// The order screen's opening, its line grid and its line buttons.
#include "platform/ui/date_box.h"
#include "platform/ui/ime.h"
#include "platform/ui/twips.h"
#include "shell/message_catalogue.h"
#include "zemko_fixture.h"

#include <QLabel>
#include <QTabWidget>

using namespace zemko::test;
using namespace Qt::Literals::StringLiterals;
using zemko::Currency;
using zemko::Value;
using zemko::ui::MessageAnswer;

namespace {

// Columns of the line grid.
enum Col { No, Name, Qty, Unit, Price, Amount, Remark, Done };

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
    auto* slip = screen->findChild<DateBox*>(s(u"dt日付"));
    auto* start = screen->findChild<DateBox*>(s(u"txt開始"));
    auto* end = screen->findChild<DateBox*>(s(u"txt終了"));
    auto* tilde = screen->findChild<QLabel*>(s(u"Label28"));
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
    zemko::shell::CompanySettings.自社名画面フォント = s(u"ＭＳ 明朝");
    zemko::shell::CompanySettings.自社名画面サイズ = 14;
    zemko::shell::CompanySettings.自社名画面文字色 = 0x0000FF; // red, as an RGB number
    open();

    EXPECT_EQ(screen->windowTitle(), s(u"Qeb発注書"));
    auto* tabs = child<QTabWidget>(u"SSTab1");
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), s(u"発注書"));
    EXPECT_EQ(tabs->tabText(1), s(u"履歴"));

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
    EXPECT_EQ(zemko::shell::WorkDB.scalar(u"SELECT COUNT(*) FROM w明細"_qs).toInt(), 99);
    EXPECT_EQ(zemko::shell::WorkDB
                  .scalar(u"SELECT COUNT(*) FROM w明細 WHERE 品名 IS NULL AND 金額 IS NULL AND "
                          "小計 = 0 AND 済 = 0"_qs)
                  .toInt(),
              99);
    ASSERT_EQ(lines()->rowCount(), 99);
    EXPECT_EQ(lines()->visibleRowCount(), 12);
    for (int row : {0, 50, 98})
        EXPECT_EQ(lines()->value(row, No), Value(row + 1));

    // Today's date in the era pattern, "様", the first slip number, empty totals.
    EXPECT_EQ(child<zemko::ui::DateBox>(u"dt日付")->date(), today());
    EXPECT_EQ(child<zemko::ui::DateBox>(u"dt日付")->text(), s(u"平成18年07月21日"));
    expectDateLayout(screen.get(), {u"gggee年mm月dd日", u"gggee年mm月", 8580, 2235,
                                    u"ggg ee年mm月dd日", u"ggg ee年 mm月", 2370, 3780, 3450});
    EXPECT_EQ(text(u"cmb敬称"), s(u"様"));
    EXPECT_EQ(child<QComboBox>(u"cmb敬称")->count(), 3);
    EXPECT_EQ(text(u"txtNo"), s(u"1"));
    for (const char16_t* box : {u"num税抜計", u"num消費税", u"num合計", u"num発注金額"})
        EXPECT_TRUE(amount(box).isNull()) << s(box).toStdString();

    // The company name in the font, size and colour of the settings.
    auto* name = child<QLabel>(u"lbl自社名");
    EXPECT_EQ(name->text(), s(u"ゼムコ商事"));
    EXPECT_EQ(name->font().family(), s(u"ＭＳ 明朝"));
    EXPECT_EQ(name->font().pointSize(), 14);
    EXPECT_EQ(name->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // The address label's size setting is Null: it keeps the size it had.
    EXPECT_EQ(child<QLabel>(u"lbl自社情報")->font().pointSize(), 9);

    // The lookups are enabled; the masters wait for their screens.
    for (const char16_t* button : {u"cmd顧客参照", u"cmd商品参照", u"cmd商品リンク参照", u"cmd郵便"})
        EXPECT_TRUE(child<QPushButton>(button)->isEnabled()) << s(button).toStdString();
    for (const char16_t* button : {u"cmd仕入先マスタ", u"cmd商品", u"cmd単位"})
        EXPECT_FALSE(child<QPushButton>(button)->isEnabled()) << s(button).toStdString();
    EXPECT_TRUE(child<QPushButton>(u"cmd印刷")->isEnabled());
}

TEST_F(OrderScreen, ASecondShowOfTheOpenScreenChangesNothing) {
    zemko::ui::ScreenRegistry::registerScreen(s(u"Zemko"), [] { return new zemko::order::Zemko; });
    QWidget* first = zemko::ui::ScreenRegistry::show(s(u"Zemko"));
    ASSERT_NE(first, nullptr);
    auto* no = first->findChild<zemko::ui::TextBox*>(s(u"txtNo"));
    no->setText(s(u"77"));
    zemko::shell::WorkDB.execute(u"UPDATE w明細 SET 品名 = 'ボルト' WHERE 行番号 = 1"_qs);
    EXPECT_EQ(zemko::ui::ScreenRegistry::show(s(u"Zemko")), first);
    EXPECT_EQ(no->text(), s(u"77"));
    EXPECT_EQ(line(1, u"品名"), Value(s(u"ボルト")));
    delete first;
}

TEST_F(OrderScreen, MasterButtonsShowTheirScreensThroughTheRegistry) {
    auto* shown = new QWidget;
    zemko::ui::ScreenRegistry::registerScreen(s(u"Frm商品情報"), [shown] { return shown; });
    open();
    EXPECT_TRUE(child<QPushButton>(u"cmd商品")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(u"cmd仕入先マスタ")->isEnabled());
    click(u"cmd商品");
    EXPECT_EQ(zemko::ui::ScreenRegistry::find(s(u"Frm商品情報")), shown);
    delete shown;
}

TEST_F(OrderScreen, WesternDatesAndDecimalQuantityFollowTheSettings) {
    zemko::shell::CompanySettings.年号 = s(u"西暦");
    zemko::shell::CompanySettings.小数 = s(u"数量");
    open();
    EXPECT_EQ(child<zemko::ui::DateBox>(u"dt日付")->text(), s(u"2006年07月21日"));
    expectDateLayout(screen.get(), {u"yyyy年mm月dd日", u"yyyy年mm月", 8820, 1950, u"yyyy/mm/dd",
                                    u"yyyy年 mm月", 1590, 3000, 2670});
    EXPECT_EQ(lines()->columns()[Qty].pattern.toLower(), s(u"standard"));
    EXPECT_EQ(lines()->columns()[Price].pattern, s(u"#,###"));
    EXPECT_EQ(history()->columns()[4].pattern, s(u"yyyy/mm/dd"));
    auto* products = screen->findChild<zemko::ui::GridDropDown*>(s(u"DD商品参照"));
    ASSERT_NE(products, nullptr);
    EXPECT_EQ(products->columns()[2].pattern, s(u"#,###"));

    // Settings stored while the screen is open: the company label follows at the next reset,
    // the number formats only when the screen is opened again.
    zemko::shell::CompanySettings.小数 = s(u"数量+単価");
    zemko::shell::CompanySettings.自社名 = s(u"新社名");
    click(u"cmdクリア");
    EXPECT_EQ(child<QLabel>(u"lbl自社名")->text(), s(u"新社名"));
    EXPECT_EQ(lines()->columns()[Price].pattern, s(u"#,###"));
    EXPECT_EQ(products->columns()[2].pattern, s(u"#,###"));
}

TEST_F(OrderScreen, ProductNameFillsTheLineAndQuantityGivesTheAmountAndTotals) {
    zemko::shell::DataDB.insertRow(u"商品マスタ"_qs, {{u"品名"_qs, s(u"ボルト")},
                                                      {u"単位"_qs, s(u"個")},
                                                      {u"単価"_qs, yen(120)},
                                                      {u"非課税"_qs, false},
                                                      {u"ふりがな"_qs, s(u"ぼると")}});
    open();

    typeCell(0, Name, s(u"  ボルト  "));
    EXPECT_EQ(line(1, u"品名"), Value(s(u"ボルト")));
    EXPECT_EQ(line(1, u"単位"), Value(s(u"個")));
    EXPECT_EQ(line(1, u"単価"), yen(120));
    EXPECT_EQ(line(1, u"ふりがな"), Value(s(u"ぼると")));
    EXPECT_TRUE(line(1, u"金額").isNull());
    EXPECT_FALSE(zemko::shell::LinesEdited); // a name alone is no amount edit

    typeCell(0, Qty, s(u"3"));
    EXPECT_EQ(line(1, u"数量"), Value(3.0));
    EXPECT_EQ(line(1, u"金額"), yen(360));
    EXPECT_EQ(lines()->text(0, Amount), s(u"360"));
    EXPECT_TRUE(zemko::shell::LinesEdited);
    EXPECT_EQ(amount(u"num税抜計"), yen(360));
    EXPECT_EQ(amount(u"num消費税"), yen(18));
    EXPECT_EQ(amount(u"num合計"), yen(378));
    EXPECT_EQ(amount(u"num発注金額"), yen(378)); // follows the total once amounts were edited

    // A name that is not in the master empties what the product had filled in.
    typeCell(0, Name, s(u"ナット"));
    EXPECT_TRUE(line(1, u"単位").isNull());
    EXPECT_TRUE(line(1, u"単価").isNull());
    EXPECT_EQ(line(1, u"数量"), Value(3.0));

    // The clear button: 99 blank lines again, without a question; LinesEdited stays.
    click(u"cmdクリア");
    EXPECT_TRUE(presenter.boxes().isEmpty());
    EXPECT_EQ(zemko::shell::WorkDB.scalar(u"SELECT COUNT(*) FROM w明細 WHERE 品名 IS NULL"_qs),
              Value(99));
    EXPECT_EQ(lines()->rowCount(), 99);
    EXPECT_TRUE(lines()->text(0, Name).isEmpty());
    EXPECT_TRUE(amount(u"num発注金額").isNull());
    EXPECT_TRUE(zemko::shell::LinesEdited);
}

TEST_F(OrderScreen, PickFromTheProductDropDownCopiesTheProductAndGoesToQuantity) {
    zemko::shell::DataDB.insertRow(u"商品マスタ"_qs, {{u"品名"_qs, s(u"アンカー")},
                                                      {u"単位"_qs, s(u"本")},
                                                      {u"単価"_qs, yen(80)},
                                                      {u"非課税"_qs, true},
                                                      {u"ふりがな"_qs, s(u"あんかー")}});
    open();
    focus(lines());
    lines()->setCurrentCell(2, Name);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_NE(combo, nullptr);
    combo->showPopup();
    combo->view()->setCurrentIndex(combo->model()->index(0, 0));
    QTest::keyClick(combo->view(), Qt::Key_Enter);
    QApplication::processEvents();

    EXPECT_EQ(lines()->currentRow(), 2);
    EXPECT_EQ(lines()->currentColumn(), Qty);
    lines()->setCurrentRow(3); // the line is written when another line becomes current
    EXPECT_EQ(line(3, u"品名"), Value(s(u"アンカー")));
    EXPECT_EQ(line(3, u"単位"), Value(s(u"本")));
    EXPECT_EQ(line(3, u"単価"), yen(80));
    EXPECT_EQ(line(3, u"非課税"), Value(true));
    EXPECT_EQ(line(3, u"ふりがな"), Value(s(u"あんかー")));
}

TEST_F(OrderScreen, LongNamesAreCutAndAnEditEndedByLeavingTheGridIsWritten) {
    open();
    // 30 double-byte characters are 60 bytes: the first 25 stay.
    const QString name = QString(30, QChar(u'部'));
    focus(lines());
    lines()->setCurrentCell(0, Name);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_NE(combo, nullptr);
    combo->setEditText(name);
    leave();
    EXPECT_EQ(line(1, u"品名"), Value(name.left(25)));
    EXPECT_EQ(lines()->currentColumn(), No); // parked in the hidden column
}

TEST_F(OrderScreen, RefusedAndOutOfRangeEntriesNeverReachTheTable) {
    open();
    typeCell(0, Qty, s(u"2"));
    typeCell(0, Price, s(u"500"));
    ASSERT_EQ(line(1, u"金額"), yen(1000));

    // Letters in a price: refused, the cell shows its previous value again.
    typeCell(0, Price, s(u"abc"));
    EXPECT_EQ(line(1, u"単価"), yen(500));
    EXPECT_EQ(lines()->text(0, Price), s(u"500"));
    EXPECT_EQ(line(1, u"金額"), yen(1000));

    // A quantity beyond 999999.99: emptied, no amount, and the cursor goes back to 数量.
    typeCell(0, Qty, s(u"1000000"));
    EXPECT_TRUE(line(1, u"数量").isNull());
    EXPECT_TRUE(line(1, u"金額").isNull());
    EXPECT_EQ(lines()->currentRow(), 0);
    EXPECT_EQ(lines()->currentColumn(), Qty);

    // The bound itself is kept.
    typeCell(0, Qty, s(u"999999"));
    EXPECT_EQ(line(1, u"数量"), Value(999999.0));

    // An amount beyond 9999999999 with Enter: emptied, and the cursor stays in it.
    typeCell(0, Amount, s(u"10000000000"));
    EXPECT_TRUE(line(1, u"金額").isNull());
    EXPECT_EQ(lines()->currentRow(), 0);
    EXPECT_EQ(lines()->currentColumn(), Amount);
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
        {Qty, u"数量", u"999999", true},           {Qty, u"数量", u"-999999.99", true},
        {Qty, u"数量", u"-1000000", false},        {Price, u"単価", u"99999999.99", true},
        {Price, u"単価", u"-99999999.99", true},   {Price, u"単価", u"100000000", false},
        {Amount, u"金額", u"9999999999", true},    {Amount, u"金額", u"-9999999999", true},
        {Amount, u"金額", u"9999999999.5", false},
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
    zemko::shell::DataDB.insertRow(u"商品マスタ"_qs, {{u"品名"_qs, s(u"ボルト")},
                                                      {u"単位"_qs, s(u"個")},
                                                      {u"単価"_qs, yen(120)},
                                                      {u"非課税"_qs, false},
                                                      {u"ふりがな"_qs, s(u"ぼると")}});
    open();
    typeCell(0, Name, s(u"ボルト"));
    typeCell(0, Qty, s(u"3"));
    typeCell(0, Price, s(u"0"));
    EXPECT_EQ(lines()->text(0, Price), QString());
    EXPECT_TRUE(line(1, u"単価").isNull());
    EXPECT_TRUE(line(1, u"金額").isNull());
    EXPECT_EQ(line(1, u"非課税"), Value(false)); // yes/no cells are never Null
    typeCell(0, Unit, QString());
    EXPECT_TRUE(line(1, u"単位").isNull());

    child<zemko::ui::ComboBox>(u"cmb仕入先名")->setText(s(u"山田商店"));
    presenter.answer(MessageAnswer::Yes);
    click(u"cmd登録");
    ASSERT_EQ(presenter.boxes().size(), 2);
    EXPECT_EQ(data(u"SELECT 単価 FROM 商品マスタ WHERE 品名 = ?"_qs, {s(u"ボルト")}), yen(120));
}

// A master the database cannot read: the line and the supplier boxes are filled as for an unknown
// name, and the failure notice says why, once for each look-up.
TEST_F(OrderScreen, AMasterLookUpTheDatabaseRefusesShowsTheNoticeAndFillsAsUnknown) {
    open();
    zemko::shell::DataDB.execute(u"ALTER TABLE 商品マスタ RENAME TO 商品マスタ_away"_s);
    typeCell(0, Name, s(u"ボルト"));
    EXPECT_EQ(line(1, u"品名"), Value(s(u"ボルト")));
    EXPECT_TRUE(line(1, u"単価").isNull());
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_EQ(presenter.last().title, s(u"エラー"));
    EXPECT_EQ(presenter.last().icon, zemko::ui::MessageIcon::Exclamation);
    EXPECT_TRUE(presenter.last().text.startsWith(s(u"商品マスタを読み込めませんでした。\n\n")))
        << presenter.last().text.toStdString();

    presenter.reset();
    zemko::shell::DataDB.execute(u"ALTER TABLE 仕入先マスタ RENAME TO 仕入先マスタ_away"_s);
    auto* details = child<zemko::ui::TextBox>(u"txt仕入先情報");
    details->setText(s(u"前の詳細"));
    auto* supplier = child<zemko::ui::ComboBox>(u"cmb仕入先名");
    focus(supplier);
    supplier->setText(s(u"山田商店"));
    leave();
    EXPECT_EQ(details->text(), s(u"前の詳細")) << "nothing changes";
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_TRUE(presenter.last().text.startsWith(s(u"仕入先マスタを読み込めませんでした。\n\n")))
        << presenter.last().text.toStdString();
}

// A row the work table refuses: the grid's own text in a plain box with OK only and no title of
// its own, shown once.
TEST_F(OrderScreen, GridDataErrorShowsAPlainBox) {
    open();
    zemko::shell::WorkDB.execute(u"CREATE TRIGGER refuse BEFORE UPDATE ON w明細 "
                                 "BEGIN SELECT RAISE(ABORT, 'refused'); END"_qs);
    typeCell(0, Remark, s(u"至急"));
    ASSERT_EQ(presenter.boxes().size(), 1);
    const zemko::ui::MessageBox box = presenter.last();
    EXPECT_TRUE(box.title.isEmpty());
    EXPECT_TRUE(box.text.contains(s(u"refused")));
    EXPECT_EQ(box.buttons, zemko::ui::MessageButtons::Ok);
    EXPECT_EQ(box.icon, zemko::ui::MessageIcon::None);
    EXPECT_TRUE(line(1, u"備考").isNull());
}

TEST_F(OrderScreen, InputMethodIsOnInTextColumnsOnly) {
    open();
    const struct {
        int column;
        bool open;
    } cases[] = {{Name, true},    {Qty, false},   {Unit, true},  {Price, false},
                 {Amount, false}, {Remark, true}, {Done, false}, {Name, true}};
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
    typeCell(4, Amount, s(u"700"));
    EXPECT_EQ(line(5, u"金額"), yen(700));
    EXPECT_EQ(lines()->currentRow(), 5);
    EXPECT_EQ(lines()->currentColumn(), Name);
    EXPECT_TRUE(zemko::shell::LinesEdited);

    typeCell(98, Amount, s(u"5"));
    EXPECT_EQ(line(99, u"金額"), yen(5));
    EXPECT_EQ(lines()->currentRow(), 98);
    EXPECT_EQ(lines()->currentColumn(), Name);
}

TEST_F(OrderScreen, NewUnitEntersTheCodeMasterAndItsDropDown) {
    open();
    auto* units = screen->findChild<zemko::ui::GridDropDown*>(s(u"DD単位参照"));
    ASSERT_NE(units, nullptr);
    const int before = units->rowCount();
    typeCell(0, Unit, s(u"ケース"));
    EXPECT_EQ(line(1, u"単位"), Value(s(u"ケース")));
    EXPECT_EQ(units->rowCount(), before + 1);
    EXPECT_EQ(units->value(units->rowCount() - 1, 0), Value(s(u"ケース")));
}

// The controls of the order page that Tab visits, in the order it visits them; a control made
// of several widgets counts once.
QStringList tabStops(QWidget* screen, QWidget* start) {
    const QStringList named = {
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
    const auto owner = [&](QWidget* w) {
        for (; w && w != screen; w = w->parentWidget())
            if (named.contains(w->objectName()))
                return w->objectName();
        return QString();
    };
    QStringList stops;
    QWidget* w = start;
    do {
        const bool tabbable = (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
                              w->isVisibleTo(screen) && !w->focusProxy();
        const QString name = tabbable ? owner(w) : QString();
        if (!name.isEmpty() && (stops.isEmpty() || stops.last() != name))
            stops << name;
        w = w->nextInFocusChain();
    } while (w != start && stops.size() < 100);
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
    EXPECT_EQ(tabStops(screen.get(), start), expected);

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
    EXPECT_EQ(visited, expected.mid(1, 7));
}

// A slip of n lines whose amounts are 100, 200, ... is loaded into the grid.
class LineButtons : public OrderScreen {
protected:
    void loadLines(int n) {
        QList<StoredLine> items;
        for (int i = 1; i <= n; ++i)
            items.append({s(u"品") + QString::number(i), 1, 100 * i, 100 * i});
        storeSlip(1, s(u"山田商店"), today(), items);
        open();
        load(1);
        ASSERT_EQ(line(n, u"金額"), yen(100 * n));
    }
};

TEST_F(LineButtons, LineDeletionMovesTheLinesUpAndRecomputesTheTotals) {
    loadLines(3);
    lines()->setCurrentCell(0, Name);
    click(u"cmd行削除");
    EXPECT_EQ(line(1, u"品名"), Value(s(u"品2")));
    EXPECT_EQ(line(2, u"品名"), Value(s(u"品3")));
    EXPECT_TRUE(line(3, u"品名").isNull());
    EXPECT_EQ(zemko::shell::WorkDB.scalar(u"SELECT COUNT(*) FROM w明細"_qs).toInt(), 99);
    EXPECT_EQ(lines()->text(0, Name), s(u"品2"));
    EXPECT_EQ(lines()->firstVisibleRow(), 0);
    EXPECT_EQ(lines()->currentRow(), 0);
    EXPECT_EQ(amount(u"num税抜計"), yen(500));

    lines()->setCurrentCell(98, Name);
    click(u"cmd行削除");
    EXPECT_EQ(zemko::shell::WorkDB.scalar(u"SELECT COUNT(*) FROM w明細"_qs).toInt(), 99);
    EXPECT_EQ(line(2, u"品名"), Value(s(u"品3")));
}

TEST_F(LineButtons, DeletionKeepsThePageAndTheCursorRow) {
    loadLines(40);
    // Lines 21 to 32 in view, the cursor on the third visible row (line 23).
    lines()->setCurrentCell(22, Name);
    lines()->scrollToRow(20);
    ASSERT_EQ(lines()->firstVisibleRow(), 20);
    click(u"cmd行削除");
    EXPECT_EQ(lines()->firstVisibleRow(), 20);
    EXPECT_EQ(lines()->currentRow(), 22);
    EXPECT_EQ(lines()->cellText(Name), s(u"品24"));
    EXPECT_EQ(line(23, u"品名"), Value(s(u"品24")));

    // A subtotal on the same screen row: same page, the cursor on the new subtotal line.
    click(u"cmd小計");
    EXPECT_EQ(lines()->firstVisibleRow(), 20);
    EXPECT_EQ(lines()->currentRow(), 22);
    EXPECT_EQ(lines()->cellText(Name), s(u" 小 計"));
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
    lines()->setCurrentCell(2, Qty);
    pressButton(u"cmd行削除");
    EXPECT_EQ(line(3, u"品名"), Value(s(u"品4")));
    EXPECT_EQ(lines()->currentRow(), 2);
    EXPECT_EQ(lines()->currentColumn(), Qty);
    EXPECT_TRUE(lines()->isAncestorOf(QApplication::focusWidget()));

    lines()->setCurrentCell(3, Price);
    pressButton(u"cmd小計");
    EXPECT_EQ(line(4, u"品名"), Value(s(u" 小 計")));
    EXPECT_EQ(lines()->currentRow(), 3);
    EXPECT_EQ(lines()->currentColumn(), Price);

    // A hidden current column gives 品名.
    lines()->setCurrentCell(0, No);
    click(u"cmd行削除");
    EXPECT_EQ(lines()->currentRow(), 0);
    EXPECT_EQ(lines()->currentColumn(), Name);
}

TEST_F(LineButtons, SubtotalSumsSinceThePreviousSubtotalAndRefusesLineOne) {
    loadLines(6);
    lines()->setCurrentCell(3, Name); // line 4
    click(u"cmd小計");
    EXPECT_EQ(line(4, u"品名"), Value(s(u" 小 計")));
    EXPECT_EQ(line(4, u"小計"), Value(true));
    EXPECT_EQ(line(4, u"金額"), yen(600)); // 100 + 200 + 300
    EXPECT_EQ(line(5, u"品名"), Value(s(u"品4")));
    EXPECT_EQ(lines()->currentRow(), 3);
    EXPECT_EQ(amount(u"num税抜計"), yen(2100)); // the subtotal line does not count

    lines()->setCurrentCell(7, Name); // line 8, after 品4 to 品6
    click(u"cmd小計");
    EXPECT_EQ(line(8, u"金額"), yen(1500)); // 400 + 500 + 600

    presenter.reset();
    lines()->setCurrentCell(0, Name);
    click(u"cmd小計");
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_EQ(presenter.last().text, s(u"1行目には小計は作成できません。"));
    EXPECT_EQ(line(1, u"品名"), Value(s(u"品1")));

    presenter.reset();
    lines()->setCurrentCell(4, Name); // directly below a subtotal line
    click(u"cmd小計");
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_EQ(presenter.last().text, s(u"小計の次行には小計は作成できません。"));
}

} // namespace

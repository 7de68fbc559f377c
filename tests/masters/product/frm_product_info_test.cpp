// The product master screen: load, the list's formats and Enter rule, its buttons and the
// detail panel, driven as a user drives them.
#include "product_fixture.h"

#include "masters/product/screen/frm_product_info.h"
#include "platform/report/preview_window.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/grid/grid_drop_down.h"
#include "platform/ui/ime.h"
#include "platform/ui/message_presenter.h"
#include "platform/ui/number_box.h"
#include "platform/ui/screen_registry.h"
#include "platform/ui/text_box.h"
#include "platform/ui/text_fitting.h"
#include "platform/ui/wait_panel.h"
#include "shell/shared_module.h"
#include "tests/support/number_box_entries.h"
#include "tests/support/row_notice.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QtTest/QTest>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace zemko::test;
using zemko::Value;
using zemko::masters::product::Frm商品情報;
using zemko::ui::MessageAnswer;

namespace {

enum Col { Tick, Name, Unit, Price, Exempt, Reading, Category };

class ProductScreen : public ProductDatabases {
protected:
    void SetUp() override {
        ProductDatabases::SetUp();
        using namespace zemko::shell;
        DataDB = data;
        WorkDB = work;
        CompanySettings = {};
        CompanySettings.年号 = u"和暦"_s;
        CompanySettings.小数 = u"使用しない"_s;
        CompanySettings.商品表示順 = u"品名順"_s;
        SetToday(QDate(2006, 7, 21));
        zemko::ui::ScreenRegistry::clear();
    }
    void TearDown() override {
        screen.reset();
        zemko::shell::SetToday(QDate());
        zemko::shell::DataDB = {};
        zemko::shell::WorkDB = {};
        ProductDatabases::TearDown();
    }

    void open() {
        screen = std::make_unique<Frm商品情報>();
        screen->show();
        QApplication::setActiveWindow(screen.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    }
    template <typename T> T* child(const char16_t* name) const {
        T* w = screen->findChild<T*>(qs(name));
        EXPECT_NE(w, nullptr) << qs(name).toStdString();
        return w;
    }
    zemko::ui::DataGrid* grid() const { return child<zemko::ui::DataGrid>(u"Grid商品マスタ"); }
    QString count() const { return child<QLabel>(u"Lbl商品数")->text(); }
    void click(const char16_t* name) { child<QPushButton>(name)->click(); }
    QStringList listed() const {
        QStringList names;
        for (int r = 0; r < grid()->rowCount(); ++r)
            names << grid()->text(r, Name);
        return names;
    }
    QStringList master(const char16_t* field) { return column(data, u"商品マスタ"_s, qs(field)); }

    zemko::ui::ScriptedPresenter presenter;
    zemko::ui::ScopedPresenter scoped{presenter};
    std::unique_ptr<Frm商品情報> screen;
};

TEST_F(ProductScreen, LoadListsEveryProductInTheSettingsOrder) {
    addSampleProducts();
    open();
    EXPECT_EQ(screen->windowTitle(), u"商品情報"_s);
    EXPECT_EQ(listed(), QStringList({u""_s, u"ABC ケーブル"_s, u"O'Brien's 箱"_s, u"a_b テープ"_s,
                                     u"ナット 100%"_s, u"ボルト M8"_s}));
    EXPECT_EQ(count(), u"5/5"_s);
    EXPECT_EQ(child<zemko::ui::ComboBox>(u"cmb表示順")->text(), u"品名順"_s);
    EXPECT_FALSE(child<QWidget>(u"Cn商品詳細")->isVisible());
    EXPECT_FALSE(child<QWidget>(u"CnSyohinMsg")->isVisible());
    EXPECT_TRUE(grid()->hasNewRowLine());
    QStringList headings;
    for (const auto& c : grid()->columns())
        headings << c.caption;
    EXPECT_EQ(headings, QStringList({u""_s, u"品　　　名"_s, u"単位"_s, u"単　価"_s, u"非課税"_s,
                                     u"ふりがな"_s, u"商品区分"_s}));
    // The buttons stand top to bottom under their captions.
    int top = -1;
    const std::pair<const char16_t*, const char16_t*> buttons[] = {
        {u"cmd閉じる", u"閉じる"}, {u"cmd読込", u"読込"},     {u"cmd登録", u"登録"},
        {u"cmd削除", u"削除"},     {u"cmdクリア", u"クリア"}, {u"cmd詳細", u"詳細"},
        {u"cmd新規", u"新規"},     {u"cmd印刷", u"印刷"}};
    for (const auto& [name, caption] : buttons) {
        auto* b = child<QPushButton>(name);
        EXPECT_EQ(b->text(), qs(caption));
        EXPECT_GT(b->y(), top);
        top = b->y();
    }
    // The hint button names the screen, itself and the caption.
    click(u"cmdHint");
    EXPECT_EQ(zemko::shell::HintFormName, u"Frm商品情報"_s);
    EXPECT_EQ(zemko::shell::HintCtlName, u"cmdHint"_s);
    EXPECT_EQ(zemko::shell::HintFormTitle, u"商品情報"_s);
}

TEST_F(ProductScreen, PricesShowBy小数) {
    addProduct(data, u"商品マスタ"_s, {u"甲"_s, {}, price(u"0"), false, {}, {}});
    addProduct(data, u"商品マスタ"_s, {u"乙"_s, {}, price(u"1234.5"), false, {}, {}});
    addProduct(data, u"商品マスタ"_s, {u"丙"_s, {}, {}, false, {}, {}});
    const std::pair<const char16_t*, QStringList> cases[] = {
        {u"使用しない", {u""_s, u"1,235"_s, u""_s}},
        {u"数量", {u""_s, u"1,234.50"_s, u"0.00"_s}},
        {u"単価", {u""_s, u"1,234.50"_s, u"0.00"_s}},
    };
    for (const auto& [setting, shown] : cases) {
        SCOPED_TRACE(qs(setting).toStdString());
        zemko::shell::CompanySettings.小数 = qs(setting);
        open();
        QStringList prices;
        for (int r = 0; r < grid()->rowCount(); ++r) {
            grid()->setCurrentRow(r);
            prices << grid()->cellText(Price);
        }
        EXPECT_EQ(prices, shown); // 丙 (no price), 乙, 甲 by name
        screen.reset();
    }
}

TEST_F(ProductScreen, EnterInTheReadingColumnGoesToTheNextRowsName) {
    addSampleProducts();
    open();
    grid()->setFocus();
    QApplication::processEvents();
    const int last = grid()->rowCount() - 1;
    struct Case {
        int row, column;
        int toRow, toColumn;
    };
    const Case cases[] = {
        {0, Reading, 1, Name},
        {last, Reading, last, Name}, // the last row stays
        {0, Unit, 0, Price},         // any other column: one cell to the right
    };
    for (const Case& c : cases) {
        grid()->setCurrentCell(c.row, c.column);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(grid()->currentRow(), c.toRow) << c.row << "," << c.column;
        EXPECT_EQ(grid()->currentColumn(), c.toColumn) << c.row << "," << c.column;
        EXPECT_TRUE(grid()->hasFocus() || grid()->isAncestorOf(QApplication::focusWidget()));
    }
    // Japanese input is off in the tick, price and exemption columns, on elsewhere.
    for (int c = Tick; c <= Category; ++c) {
        grid()->setCurrentCell(0, c);
        ASSERT_TRUE(zemko::ui::lastImeRequest());
        EXPECT_EQ(zemko::ui::lastImeRequest()->open, c != Tick && c != Price && c != Exempt) << c;
    }
}

TEST_F(ProductScreen, SearchClearAndAFailedSearch) {
    addSampleProducts();
    open();
    child<zemko::ui::TextBox>(u"txt品名")->setText(u"%"_s);
    click(u"cmd読込");
    EXPECT_EQ(listed(), QStringList({u"ナット 100%"_s}));
    EXPECT_EQ(count(), u"1/5"_s);

    click(u"cmdクリア");
    EXPECT_EQ(grid()->rowCount(), 0);
    EXPECT_EQ(count(), u""_s);
    EXPECT_EQ(child<zemko::ui::TextBox>(u"txt品名")->text(), u""_s);
    click(u"cmd読込");
    EXPECT_EQ(count(), u"5/5"_s);

    data.execute(u"ALTER TABLE 商品マスタ RENAME TO 退避"_s);
    click(u"cmd読込");
    EXPECT_EQ(grid()->rowCount(), 0);
    EXPECT_EQ(count(), u""_s);
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_EQ(presenter.last().title, u"エラー"_s);
    EXPECT_TRUE(presenter.last().text.startsWith(u"検索できませんでした。\n\n"_s));
}

TEST_F(ProductScreen, StoreAllAndDeleteTicked) {
    addProduct(data, u"商品マスタ"_s, {u"あ"_s, u"個"_s, price(u"1"), false, u"a"_s, {}});
    addProduct(data, u"商品マスタ"_s, {u"い"_s, u"個"_s, price(u"2"), false, u"b"_s, {}});
    open();
    // An edit of the first row, still pending in the grid, and a new row on the new-row line.
    grid()->setCurrentRow(0);
    grid()->setCellText(Unit, u"箱"_s);
    grid()->setCurrentRow(grid()->rowCount());
    grid()->setCellText(Name, u"う"_s);
    presenter.answer(MessageAnswer::Yes);
    click(u"cmd登録");
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_EQ(presenter.last().text, u"商品情報 を登録します。よろしいですか"_s);
    EXPECT_EQ(master(u"品名"), QStringList({u"あ"_s, u"い"_s, u"う"_s}));
    EXPECT_EQ(master(u"単位"), QStringList({u"箱"_s, u"個"_s, u"<null>"_s}));
    EXPECT_FALSE(child<QWidget>(u"CnSyohinMsg")->isVisible());
    EXPECT_EQ(child<QLabel>(u"LblSyohinMsg")->text(), u"登録中です････"_s);

    // Tick い and delete it.
    grid()->setCurrentRow(1);
    grid()->setCellValue(Tick, true);
    presenter.answer(MessageAnswer::Yes);
    click(u"cmd削除");
    EXPECT_EQ(presenter.last().text, u"指定された 商品情報 を削除します。よろしいですか"_s);
    EXPECT_EQ(master(u"品名"), QStringList({u"あ"_s, u"う"_s}));
    EXPECT_EQ(listed(), QStringList({u"あ"_s, u"う"_s}));
    EXPECT_EQ(presenter.boxes().size(), 2);

    // A store the database refuses: the notice, nothing written.
    refuseWrites(data, u"商品マスタ"_s, u"UPDATE"_s);
    grid()->setCurrentRow(0);
    grid()->setCellText(Unit, u"本"_s);
    presenter.answer(MessageAnswer::Yes);
    click(u"cmd登録");
    ASSERT_EQ(presenter.boxes().size(), 4);
    EXPECT_TRUE(presenter.last().text.startsWith(u"商品情報を登録できませんでした。\n\n"_s));
    EXPECT_EQ(master(u"単位").first(), u"箱"_s);
}

// A new row holding only a price cannot be stored: 登録 names it before asking anything, stores
// nothing, and the row stays with the cursor on its name. The stored product without a name,
// listed as it is, is not named. Emptied, the row is passed over; named, it is stored.
TEST_F(ProductScreen, StoreRefusesARowWithoutANameAndNamesIt) {
    addSampleProducts();
    open();
    const QStringList names = master(u"品名");
    const QStringList prices = master(u"単価");
    const int row = grid()->rowCount();
    grid()->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    grid()->setCurrentCell(row, Price); // the new-row line
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QTest::keyClicks(QApplication::focusWidget(), u"777"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    presenter.reset();
    presenter.answer(MessageAnswer::Yes);
    click(u"cmd登録");
    ASSERT_EQ(presenter.boxes().size(), 1); // the notice, no question
    EXPECT_EQ(presenter.last().title, u"キーチェック"_s);
    EXPECT_EQ(presenter.last().icon, zemko::ui::MessageIcon::Information);
    EXPECT_EQ(presenter.last().text, u"品名のない行があるため登録できません。\n7行目\n"
                                     u"品名を記入するか、その行の入力をすべて消してください。"_s);
    EXPECT_EQ(master(u"品名"), names);
    EXPECT_EQ(master(u"単価"), prices);
    ASSERT_EQ(grid()->rowCount(), row + 1);
    EXPECT_EQ(grid()->text(row, Price), u"777"_s);
    EXPECT_EQ(grid()->currentRow(), row);
    EXPECT_EQ(grid()->currentColumn(), Name);
    EXPECT_TRUE(grid()->hasFocus());

    // Emptied, the row is blank: the question alone, and nothing of it stored.
    ASSERT_TRUE(grid()->setCellText(Price, QString()));
    presenter.reset();
    presenter.answer(MessageAnswer::Yes);
    click(u"cmd登録");
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_EQ(presenter.last().text, u"商品情報 を登録します。よろしいですか"_s);
    EXPECT_EQ(master(u"品名"), names);

    // Named, it is stored with its price.
    grid()->setCurrentRow(row);
    ASSERT_TRUE(grid()->setCellText(Price, u"777"_s));
    ASSERT_TRUE(grid()->setCellText(Name, u"新品"_s));
    presenter.reset();
    presenter.answer(MessageAnswer::Yes);
    click(u"cmd登録");
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_EQ(master(u"品名"), names + QStringList{u"新品"_s});
    EXPECT_EQ(master(u"単価").last(), u"777"_s);
}

// A new row the work table refuses (a full disk) stays on the screen, and nothing that reads
// w商品マスタ back or refills it goes ahead without it, the panel's store and delete included:
// the grid's notice alone, until the table takes the row.
TEST_F(ProductScreen, ARowTheWorkTableRefusesIsNeitherStoredNorDropped) {
    addProduct(data, u"商品マスタ"_s, {u"あ"_s, u"個"_s, price(u"1"), false, u"a"_s, {}});
    open();
    refuseWrites(work, u"w商品マスタ"_s, u"INSERT"_s);
    grid()->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    grid()->setCurrentCell(1, Name); // the new-row line
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    // One key event carrying the text, as the input method hands over a composed word.
    QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, u"ナット"_s,
                        Qt::NoModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_TRUE(presenter.last().text.startsWith(u"行を書き込めませんでした。"_s));
    click(u"cmd新規");
    child<zemko::ui::TextBox>(u"txt品名詳細")->setText(u"あ"_s);
    const QString shown = count();

    for (const char16_t* button : {u"cmd読込", u"cmd登録", u"cmd削除", u"cmdクリア", u"cmd印刷",
                                   u"cmd登録詳細", u"cmd削除詳細"}) {
        SCOPED_TRACE(qs(button).toStdString());
        zemko::shell::ListPrintCount.clear();
        ASSERT_TRUE(zemko::test::onlyTheRowNotice(presenter, [&] { click(button); }));
        EXPECT_EQ(master(u"品名"), QStringList{u"あ"_s});
        EXPECT_EQ(listed(), (QStringList{u"あ"_s, u"ナット"_s}));
        EXPECT_EQ(count(), shown);
        EXPECT_EQ(zemko::shell::ListPrintCount, QString()); // no list printed
        EXPECT_EQ(grid()->currentRow(), 1);
        EXPECT_TRUE(grid()->hasPendingRow());
    }

    // The table takes writes again: the same store goes through with the row.
    work.execute(u"DROP TRIGGER refuse_INSERT"_s);
    presenter.reset();
    presenter.answer(MessageAnswer::Yes);
    click(u"cmd登録");
    ASSERT_EQ(presenter.boxes().size(), 1); // the question; the store reports no completion
    EXPECT_EQ(master(u"品名"), (QStringList{u"あ"_s, u"ナット"_s}));
}

TEST_F(ProductScreen, PanelStoresDeletesAndLocates) {
    addSampleProducts();
    open();
    auto* name = child<zemko::ui::TextBox>(u"txt品名詳細");
    click(u"cmd新規");
    EXPECT_TRUE(child<QWidget>(u"Cn商品詳細")->isVisible());

    // Empty names.
    click(u"cmd登録詳細");
    EXPECT_EQ(presenter.last().text, u"品名を記入してください。"_s);
    EXPECT_EQ(presenter.last().title, u"キーチェック"_s);
    click(u"cmd削除詳細");
    EXPECT_EQ(presenter.last().text, u"品名を記入して下さい。"_s);
    EXPECT_EQ(presenter.boxes().size(), 2);

    // A listed name: stored, the cursor on its row in the name column, the panel emptied.
    name->setText(u"ボルト M8"_s);
    child<zemko::ui::ComboBox>(u"cmb単位")->setText(u"箱"_s);
    child<QCheckBox>(u"Chk非課税")->setChecked(true);
    presenter.answer(MessageAnswer::Yes);
    click(u"cmd登録詳細");
    EXPECT_EQ(presenter.last().text, u"ボルト M8 を登録します。よろしいですか"_s);
    EXPECT_EQ(master(u"単位").first(), u"箱"_s);
    EXPECT_EQ(master(u"非課税").first(), u"True"_s);
    EXPECT_EQ(grid()->currentRow(), listed().indexOf(u"ボルト M8"_s));
    EXPECT_EQ(grid()->currentColumn(), Name);
    EXPECT_EQ(name->text(), u""_s);
    EXPECT_EQ(child<zemko::ui::NumberBox>(u"num単価")->value().toCurrency(), zemko::Currency());
    EXPECT_TRUE(child<QWidget>(u"Cn商品詳細")->isVisible());

    // A name the search excludes: stored, the cursor after the last row.
    child<zemko::ui::TextBox>(u"txt品名")->setText(u"ボルト"_s);
    name->setText(u"ワッシャー"_s);
    presenter.answer(MessageAnswer::Yes);
    click(u"cmd登録詳細");
    EXPECT_EQ(master(u"品名").last(), u"ワッシャー"_s);
    EXPECT_TRUE(grid()->isPastLastRow());

    // Delete.
    name->setText(u"ワッシャー"_s);
    presenter.answer(MessageAnswer::Yes);
    click(u"cmd削除詳細");
    EXPECT_EQ(presenter.last().text, u"ワッシャー を削除します。よろしいですか"_s);
    EXPECT_FALSE(master(u"品名").contains(u"ワッシャー"_s));

    click(u"cmd閉じる詳細");
    EXPECT_FALSE(child<QWidget>(u"Cn商品詳細")->isVisible());
}

// 詳細 puts the listed price into the price box exactly, and 登録 stores it unchanged, also
// beyond the box's range and with decimals.
TEST_F(ProductScreen, DetailKeepsTheListedPriceExactly) {
    addProduct(data, u"商品マスタ"_s,
               {u"高額品"_s, u"台"_s, price(u"123456.78"), true, u"こ"_s, {}});
    open();
    grid()->setCurrentRow(0);
    click(u"cmd詳細");
    auto* priceBox = child<zemko::ui::NumberBox>(u"num単価");
    EXPECT_EQ(child<zemko::ui::TextBox>(u"txt品名詳細")->text(), u"高額品"_s);
    EXPECT_EQ(priceBox->value(), Value(price(u"123456.78")));
    EXPECT_TRUE(child<QCheckBox>(u"Chk非課税")->isChecked());
    // Passing through the box changes nothing.
    priceBox->setFocus();
    QApplication::processEvents();
    child<zemko::ui::TextBox>(u"txtふりがな詳細")->setFocus();
    QApplication::processEvents();
    presenter.answer(MessageAnswer::Yes);
    click(u"cmd登録詳細");
    EXPECT_EQ(master(u"単価"), QStringList({u"123456.78"_s}));
    EXPECT_EQ(master(u"非課税"), QStringList({u"True"_s}));
}

// The control that owns a focus widget: the first of `names` among it and its parents, else the
// widget's own class (an unexpected stop of the tab order).
QString stopOf(QWidget* w, const QStringList& names) {
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (names.contains(p->objectName()))
            return p->objectName();
    }
    return w ? QString::fromLatin1(w->metaObject()->className()) : u"(none)"_s;
}

// Tab walks the screen's controls in order once and wraps round to the name box: no stop that
// the user cannot see, and the grid is one stop.
TEST_F(ProductScreen, TabWalksEveryControlOnceAndWrapsToTheName) {
    addSampleProducts();
    open();
    const QStringList order{u"txt品名"_s,   u"txtかな"_s,   u"cmb商品区分"_s, u"Grid商品マスタ"_s,
                            u"cmd閉じる"_s, u"cmd読込"_s,   u"cmd登録"_s,     u"cmd削除"_s,
                            u"cmdクリア"_s, u"cmd詳細"_s,   u"cmd新規"_s,     u"cmd印刷"_s,
                            u"cmdHint"_s,   u"cmb表示順"_s, u"txt品名"_s};
    child<QWidget>(u"txt品名")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QStringList walked{stopOf(QApplication::focusWidget(), order)};
    for (int i = 1; i < order.size(); ++i) {
        if (walked.last() == u"Grid商品マスタ"_s) {
            // From the last cell of the new-row line Tab leaves the list.
            grid()->setCurrentCell(grid()->rowCount(), Category);
        }
        QTest::keyClick(screen->windowHandle(), Qt::Key_Tab);
        QApplication::processEvents();
        walked << stopOf(QApplication::focusWidget(), order);
    }
    EXPECT_EQ(walked, order);
}

// Ctrl+Tab leaves the list from any cell for the first button after it, Ctrl+Shift+Tab for the
// category box before it, from either pane: a long list is no wall. An entry under way reaches
// the work table on the way out.
TEST_F(ProductScreen, CtrlTabLeavesTheListFromAnyCell) {
    addSampleProducts();
    open();
    const auto key = [this](Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(screen->windowHandle(), k, mods);
        QApplication::processEvents();
    };
    grid()->setFocus(Qt::TabFocusReason);
    grid()->setCurrentCell(1, Reading);
    key(Qt::Key_Z); // opens the cell's editor
    key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), child<QWidget>(u"cmd閉じる"));
    EXPECT_EQ(column(work, u"w商品マスタ"_s, u"ふりがな"_s).value(1), u"z"_s);

    grid()->setFocus(Qt::TabFocusReason);
    grid()->setCurrentCell(2, Name); // the left pane
    key(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), child<QWidget>(u"cmb商品区分"));
    EXPECT_EQ(grid()->currentRow(), 2);
}

// Enter on a focused button presses it: 新規 opens the panel, 登録 of the panel asks.
TEST_F(ProductScreen, EnterPressesTheFocusedButton) {
    open();
    auto* button = child<QPushButton>(u"cmd新規");
    button->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClick(screen->windowHandle(), Qt::Key_Return);
    EXPECT_TRUE(child<QWidget>(u"Cn商品詳細")->isVisible());
    child<zemko::ui::TextBox>(u"txt品名詳細")->setText(u"座金"_s);
    child<QPushButton>(u"cmd登録詳細")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    presenter.answer(MessageAnswer::Yes);
    QTest::keyClick(screen->windowHandle(), Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_EQ(presenter.last().text, u"座金 を登録します。よろしいですか"_s);
    EXPECT_EQ(master(u"品名"), QStringList({u"座金"_s}));
}

// A price typed with decimals into the whole-number price box is refused, never stored as the
// digits on both sides of the point.
TEST_F(ProductScreen, PanelPriceRefusesAFractionAndStoresWhatWasTaken) {
    open();
    click(u"cmd新規");
    child<zemko::ui::TextBox>(u"txt品名詳細")->setText(u"座金"_s);
    auto* priceBox = child<zemko::ui::NumberBox>(u"num単価");
    priceBox->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    priceBox->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), u"1.23456"_s);
    QTest::keyClick(screen->windowHandle(), Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_EQ(presenter.last().text, u"-99,999 から 99,999 までの整数を入力してください。"_s);
    EXPECT_EQ(QApplication::focusWidget(), priceBox);
    EXPECT_EQ(priceBox->value().toCurrency(), zemko::Currency());
    // Typed again as full-width digits, and stored as typed.
    QTest::keyClicks(QApplication::focusWidget(), u"12"_s);
    QKeyEvent wide(QEvent::KeyPress, 0, Qt::NoModifier, u"３"_s);
    QApplication::sendEvent(QApplication::focusWidget(), &wide);
    QTest::keyClick(screen->windowHandle(), Qt::Key_Tab);
    presenter.answer(MessageAnswer::Yes);
    click(u"cmd登録詳細");
    EXPECT_EQ(presenter.boxes().size(), 2);
    EXPECT_EQ(master(u"単価"), QStringList({u"123"_s}));
}

// "1,5" in the price is no 15: it is refused as any other wrong number; a comma between
// thousands is taken, and the product stores the number written.
TEST_F(ProductScreen, PanelPriceTakesACommaOnlyBetweenThousands) {
    open();
    click(u"cmd新規");
    child<zemko::ui::TextBox>(u"txt品名詳細")->setText(u"座金"_s);
    auto* priceBox = child<zemko::ui::NumberBox>(u"num単価");
    priceBox->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    priceBox->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), u"1,5"_s);
    QTest::keyClick(screen->windowHandle(), Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_EQ(presenter.last().title, u"入力注意"_s);
    EXPECT_EQ(QApplication::focusWidget(), priceBox);
    EXPECT_EQ(priceBox->value().toCurrency(), zemko::Currency());
    QTest::keyClicks(QApplication::focusWidget(), u"1,234"_s);
    QTest::keyClick(screen->windowHandle(), Qt::Key_Tab);
    presenter.answer(MessageAnswer::Yes);
    click(u"cmd登録詳細");
    EXPECT_EQ(presenter.boxes().size(), 2);
    EXPECT_EQ(master(u"単価"), QStringList({u"1234"_s}));
}

// Every number box of the screen that the user can type into takes the table of entries as
// the number typed or refuses it.
TEST_F(ProductScreen, EveryNumberBoxTakesOnlyTheNumberTyped) {
    open();
    click(u"cmd新規");
    QStringList typable;
    for (auto* box : screen->findChildren<zemko::ui::NumberBox*>()) {
        if (box->isVisible() && !box->isReadOnly())
            typable << box->objectName();
    }
    EXPECT_EQ(typable, QStringList{u"num単価"_s});
    zemko::test::expectNumberBoxEntries(child<zemko::ui::NumberBox>(u"num単価"), 777);
}

// The list's text columns take no more than their fields in 商品マスタ, typed or pasted; the
// name at most 50 bytes, as an order slip's line.
TEST_F(ProductScreen, ListCellsKeepTheByteLimitsOfTheirFields) {
    open();
    QList<int> limits;
    for (const auto& c : grid()->columns())
        limits << c.maxBytes;
    EXPECT_EQ(limits, (QList<int>{0, 50, 255, 0, 0, 255, 255}));

    struct Case {
        QString input;
        bool pasted;
        QString stored;
    };
    const Case cases[] = {
        {QString(300, u'Q'), true, QString(50, u'Q')},
        {QString(29, u'部'), false, QString(25, u'部')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input.size());
        grid()->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        grid()->setCurrentCell(grid()->rowCount(), Name); // the new-row line
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        if (c.pasted) {
            QApplication::clipboard()->setText(c.input);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        } else {
            for (const QChar ch : c.input) {
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
                QApplication::sendEvent(QApplication::focusWidget(), &press);
            }
        }
        presenter.answer(MessageAnswer::Yes);
        click(u"cmd登録");
        EXPECT_TRUE(master(u"品名").contains(c.stored));
    }
    EXPECT_EQ(master(u"品名").size(), 2);
}

// The search boxes take no more than the fields they search (the name 50 bytes, the reading and
// the category 255), so that the longest paste still searches: 60,000 "%" would otherwise make
// a pattern the database refuses.
TEST_F(ProductScreen, SearchBoxesTakeNoMoreThanTheirFields) {
    addSampleProducts();
    open();
    auto* category = child<zemko::ui::ComboBox>(u"cmb商品区分");
    const struct {
        QWidget* box;
        QChar pasted;
        QString kept;
    } cases[] = {
        {child<zemko::ui::TextBox>(u"txt品名"), u'%', QString(50, u'%')},
        {child<zemko::ui::TextBox>(u"txt品名"), u'部', QString(25, u'部')},
        {child<zemko::ui::TextBox>(u"txtかな"), u'%', QString(255, u'%')},
        {category, u'%', QString(255, u'%')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box->objectName().toStdString() + " " + std::to_string(c.kept.size()));
        click(u"cmdクリア");
        c.box->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        QApplication::clipboard()->setText(QString(60000, c.pasted));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        const QString kept =
            c.box == category ? category->text() : static_cast<zemko::ui::TextBox*>(c.box)->text();
        EXPECT_EQ(kept, c.kept);
        presenter.reset();
        click(u"cmd読込");
        EXPECT_TRUE(presenter.boxes().isEmpty());
        EXPECT_TRUE(listed().isEmpty());
        EXPECT_EQ(count(), u"0/5"_s);
    }
}

// The list's drop-downs are headed by the caption of their column.
TEST_F(ProductScreen, DropDownsShowTheirColumnsCaption) {
    open();
    auto* units = screen->findChild<zemko::ui::GridDropDown*>(u"DD単位参照"_s);
    auto* categories = screen->findChild<zemko::ui::GridDropDown*>(u"DD商品区分"_s);
    ASSERT_NE(units, nullptr);
    ASSERT_NE(categories, nullptr);
    EXPECT_EQ(units->columns().at(0).caption, u"単位"_s);
    EXPECT_EQ(categories->columns().at(0).caption, u"商品区分"_s);
    EXPECT_EQ(units->model()->headerData(0, Qt::Horizontal).toString(), u"単位"_s);
}

// The largest price the list holds shows with all its digits, in the list and in the panel.
TEST_F(ProductScreen, LargestPricesShowWhole) {
    addProduct(data, u"商品マスタ"_s, {u"高額品"_s, {}, price(u"99999999999"), false, {}, {}});
    open();
    EXPECT_EQ(grid()->text(0, Price), u"99,999,999,999"_s);
    grid()->setCurrentRow(0);
    click(u"cmd詳細");
    auto* priceBox = child<zemko::ui::NumberBox>(u"num単価");
    EXPECT_EQ(priceBox->text(), u"99,999,999,999"_s);
    EXPECT_LE(zemko::ui::textWidth(priceBox->font(), priceBox->text()),
              priceBox->contentsRect().width() - 4);
    // The count of a large master shows whole as well.
    auto* label = child<zemko::ui::FittingLabel>(u"Lbl商品数");
    label->setText(u"50000/50000"_s);
    EXPECT_LE(zemko::ui::textWidth(label->drawnFont(), label->text()),
              label->contentsRect().width());
}

TEST_F(ProductScreen, PrintSetsTheCountTextAndPreviews) {
    addSampleProducts();
    open();
    click(u"cmd印刷");
    EXPECT_EQ(zemko::shell::ListPrintCount, u"5/5"_s);
    int previews = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* p = qobject_cast<zemko::report::PreviewWindow*>(w)) {
            ++previews;
            EXPECT_EQ(p->document().page(0).texts(u"txt品名"_s).size(), 6);
            p->close();
        }
    }
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(presenter.boxes().isEmpty());
}

} // namespace

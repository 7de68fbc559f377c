// The supplier master screen: its list side and its detail panel.
#include "lookups/client/scripted_lookups.h"
#include "masters/supplier/screen/frm_supplier.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/text_fitting.h"
#include "platform/ui/wait_panel.h"
#include "tests/masters/screen_fixture.h"
#include "tests/support/row_notice.h"

#include <QClipboard>
#include <QLineEdit>

namespace zemko::test {
namespace {

using namespace Qt::Literals::StringLiterals;
using zemko::ui::MessageAnswer;
using zemko::ui::MessageIcon;

enum Col { Tick, Name, Info, Reading, Honorific };

class SupplierScreen : public MasterScreen<zemko::masters::FrmSupplier> {
protected:
    void SetUp() override {
        MasterScreen::SetUp();
        addSupplier(u"山田商店"_s, u"〒100-0001\n東京都千代田区"_s, u"やまだ"_s, u"御中"_s);
        addSupplier(u"ABC工業"_s, Value::null(), u"わーるど"_s, u"様"_s);
        addSupplier(u"佐藤製作所"_s, u"大阪府"_s, u"さとう"_s, u"殿"_s);
        setSlot(u"敬称"_s, u"01"_s, u"様"_s);
        setSlot(u"敬称"_s, u"03"_s, u"御中"_s);
    }
    zemko::ui::DataGrid* grid() const { return child<zemko::ui::DataGrid>(u"Grid仕入先マスタ"); }
    QWidget* panel() const { return child<QWidget>(u"Cn仕入先詳細"); }
    QStringList listed() const { return column(grid(), Name); }
    // The panel's store or delete answered Yes.
    void yes(const char16_t* button) {
        presenter.reset();
        presenter.answer(MessageAnswer::Yes);
        click(button);
    }
};

TEST_F(SupplierScreen, OpensListingEverySupplierWithEveryControlInPlace) {
    open();
    EXPECT_EQ(screen->windowTitle(), u"発注先情報"_s);
    EXPECT_EQ(screen->objectName(), u"Frm仕入先情報"_s);
    expectPlaces({{u"txt仕入先名", 1200, 120, 2235, 375},
                  {u"txtかな", 4140, 120, 1755, 375},
                  {u"cmb表示順", 7020, 120, 1455, 345},
                  {u"Lbl仕入先数", 9720, 180, 1155, 255},
                  {u"Grid仕入先マスタ", 120, 600, 9855, 6885},
                  {u"CnKokyakuMsg", 4200, 1680, 3180, 525},
                  {u"Cn仕入先詳細", 1920, 2280, 7095, 3555},
                  {u"txt仕入先名詳細", 1260, 600, 4395, 375},
                  {u"txt仕入先情報詳細", 1260, 1380, 4695, 1095},
                  {u"txtふりがな詳細", 1260, 2700, 3075, 375},
                  {u"cmb敬称", 5040, 2700, 915, 360}});
    const std::pair<const char16_t*, const char16_t*> captions[] = {
        {u"cmd閉じる", u"閉じる"},     {u"cmd読込", u"読込"},     {u"cmd登録", u"登録"},
        {u"cmd削除", u"削除"},         {u"cmdクリア", u"クリア"}, {u"cmd詳細", u"詳細"},
        {u"cmd新規", u"新規"},         {u"cmd印刷", u"印刷"},     {u"cmdHint", u""},
        {u"cmd閉じる詳細", u"閉じる"}, {u"cmd登録詳細", u"登録"}, {u"cmd削除詳細", u"削除"},
        {u"cmdクリア詳細", u"クリア"}, {u"cmd郵便", u""}};
    for (const auto& [name, caption] : captions)
        EXPECT_EQ(child<QPushButton>(name)->text(), QString::fromUtf16(caption));
    // The buttons stand in one column, top to bottom in their order.
    int top = -1;
    for (const char16_t* name : {u"cmd閉じる", u"cmd読込", u"cmd登録", u"cmd削除", u"cmdクリア",
                                 u"cmd詳細", u"cmd新規", u"cmd印刷"}) {
        EXPECT_GT(child<QWidget>(name)->y(), top);
        top = child<QWidget>(name)->y();
    }
    EXPECT_EQ(text(u"Label7"), u"発注先詳細"_s);
    EXPECT_EQ(child<QPushButton>(u"cmd郵便")->toolTip(), u"郵便番号検索フォームを開きます"_s);
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_FALSE(child<QWidget>(u"CnKokyakuMsg")->isVisible());

    QStringList headings;
    for (const auto& c : grid()->columns())
        headings << c.caption;
    EXPECT_EQ(headings,
              (QStringList{QString(), u"発注先名"_s, u"仕入先情報"_s, u"ふりがな"_s, u"敬称"_s}));
    EXPECT_TRUE(grid()->columns().at(Tick).tickBox);
    EXPECT_FALSE(grid()->hasNewRowLine());
    EXPECT_EQ(text(u"cmb表示順"), u"名称順"_s);
    EXPECT_EQ(listed(), (QStringList{u"ABC工業"_s, u"佐藤製作所"_s, u"山田商店"_s}));
    EXPECT_EQ(text(u"Lbl仕入先数"), u"3/3"_s);
}

// Ctrl+Tab leaves the list from any cell for the first button after it, Ctrl+Shift+Tab for the
// order box before it; an entry under way reaches the work table on the way out.
TEST_F(SupplierScreen, CtrlTabLeavesTheListFromAnyCell) {
    open();
    const auto key = [this](Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(screen->windowHandle(), k, mods);
        QApplication::processEvents();
    };
    focus(grid());
    grid()->setCurrentCell(0, Name);
    key(Qt::Key_Z); // opens the cell's editor
    key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), child<QWidget>(u"cmd閉じる"));
    EXPECT_EQ(
        work.scalar(u"SELECT 仕入先名 FROM w仕入先マスタ ORDER BY rowid LIMIT 1"_s, {}).toString(),
        u"z"_s);

    focus(grid());
    grid()->setCurrentCell(1, Reading);
    key(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), child<QWidget>(u"cmb表示順"));
    EXPECT_EQ(grid()->currentRow(), 1);
}

TEST_F(SupplierScreen, SearchClearAndTheCountText) {
    zemko::shell::CompanySettings.仕入先情報表示順 = u"ふりがな順"_s;
    open();
    const QStringList byReading{u"佐藤製作所"_s, u"山田商店"_s, u"ABC工業"_s};
    EXPECT_EQ(listed(), byReading);
    // Typing into the order box changes nothing; a picked order applies at the next search.
    auto* order = child<zemko::ui::ComboBox>(u"cmb表示順");
    focus(order);
    QTest::keyClicks(QApplication::focusWidget(), u"x"_s);
    EXPECT_EQ(order->text(), u"ふりがな順"_s);
    order->setText(u"名称順"_s);
    EXPECT_EQ(listed(), byReading);
    click(u"cmd読込");
    EXPECT_EQ(listed(), (QStringList{u"ABC工業"_s, u"佐藤製作所"_s, u"山田商店"_s}));
    setText(u"txt仕入先名", u"商"_s);
    click(u"cmd読込");
    EXPECT_EQ(listed(), QStringList{u"山田商店"_s});
    EXPECT_EQ(text(u"Lbl仕入先数"), u"1/3"_s);
    setText(u"txt仕入先名", u"無い"_s);
    click(u"cmd読込");
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(text(u"Lbl仕入先数"), u"0/3"_s);

    click(u"cmdクリア");
    EXPECT_EQ(text(u"txt仕入先名"), QString());
    EXPECT_EQ(text(u"Lbl仕入先数"), QString());
    EXPECT_EQ(grid()->rowCount(), 0);
    EXPECT_EQ(suppliers().size(), 3);

    data.execute(u"DELETE FROM 仕入先マスタ"_s);
    click(u"cmd読込");
    EXPECT_EQ(text(u"Lbl仕入先数"), QString());
    EXPECT_TRUE(presenter.boxes().isEmpty());
}

// The order the settings store opens the list: their "ふりがな" is the reading order and shows
// as the box's own item.
TEST_F(SupplierScreen, StoredOrderOfTheSettingsOpensTheList) {
    const QStringList byName{u"ABC工業"_s, u"佐藤製作所"_s, u"山田商店"_s};
    const QStringList byReading{u"佐藤製作所"_s, u"山田商店"_s, u"ABC工業"_s};
    const struct {
        const char16_t* stored;
        const char16_t* shown;
        const QStringList& listed;
    } cases[] = {
        {u"ふりがな", u"ふりがな順", byReading},
        {u"名称順", u"名称順", byName},
        {u"", u"", byName},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.stored).toStdString());
        zemko::shell::CompanySettings.仕入先情報表示順 = QString::fromUtf16(c.stored);
        open();
        EXPECT_EQ(text(u"cmb表示順"), QString::fromUtf16(c.shown));
        EXPECT_EQ(listed(), c.listed);
        // クリア presets the box the same way.
        child<zemko::ui::ComboBox>(u"cmb表示順")->setText(u"名称順"_s);
        click(u"cmdクリア");
        EXPECT_EQ(text(u"cmb表示順"), QString::fromUtf16(c.shown));
        click(u"cmd読込");
        EXPECT_EQ(listed(), c.listed);
    }
}

// The list's name, reading and honorific take no more than their fields in 仕入先マスタ, typed
// or pasted; so does the panel's name box.
TEST_F(SupplierScreen, ListCellsAndPanelKeepTheByteLimitsOfTheirFields) {
    open();
    QList<int> limits;
    for (const auto& c : grid()->columns())
        limits << c.maxBytes;
    EXPECT_EQ(limits, (QList<int>{0, 255, 0, 255, 255}));

    grid()->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    grid()->setCurrentCell(0, Name);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QApplication::clipboard()->setText(QString(300, u'株'));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    presenter.answer(MessageAnswer::Yes);
    click(u"cmd登録");
    EXPECT_TRUE(suppliers().contains(QString(127, u'株') + u"|<null>|わーるど|様"_s))
        << suppliers().join(u'\n').toStdString();

    click(u"cmd新規");
    auto* name = child<zemko::ui::TextBox>(u"txt仕入先名詳細");
    name->setFocus();
    QApplication::processEvents();
    QApplication::clipboard()->setText(QString(300, u'Q'));
    QTest::keyClick(name->lineEdit(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(name->text(), QString(255, u'Q'));
}

// The search boxes take no more than the fields they search, so that the longest paste still
// searches: 60,000 "%" would otherwise make a pattern the database refuses.
TEST_F(SupplierScreen, SearchBoxesTakeNoMoreThanTheirFields) {
    open();
    const std::pair<const char16_t*, QString> pastes[] = {
        {u"txt仕入先名", QString(255, u'%')},
        {u"txtかな", QString(255, u'%')},
        {u"txt仕入先名", QString(127, u'株')},
    };
    for (const auto& [name, kept] : pastes) {
        SCOPED_TRACE(QString::fromUtf16(name).toStdString());
        click(u"cmdクリア");
        auto* box = child<zemko::ui::TextBox>(name);
        focus(box);
        QApplication::clipboard()->setText(QString(60000, kept.at(0)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box->text(), kept);
        presenter.reset();
        click(u"cmd読込");
        EXPECT_TRUE(presenter.boxes().isEmpty());
        EXPECT_TRUE(listed().isEmpty());
        EXPECT_EQ(text(u"Lbl仕入先数"), u"0/3"_s);
    }
}

// The count of 50,000 suppliers shows with every digit in its label.
TEST_F(SupplierScreen, CountOfFiftyThousandSuppliersShowsWhole) {
    data.execute(u"WITH RECURSIVE n(i) AS (SELECT 4 UNION ALL SELECT i + 1 FROM n WHERE i < 50000) "
                 u"INSERT INTO 仕入先マスタ (仕入先名) SELECT '発注先' || i FROM n"_s);
    open();
    auto* label = child<zemko::ui::FittingLabel>(u"Lbl仕入先数");
    EXPECT_EQ(label->text(), u"50000/50000"_s);
    EXPECT_EQ(label->geometry(), zemko::ui::twipsRect(9720, 180, 1155, 255));
    EXPECT_LE(zemko::ui::textWidth(label->drawnFont(), label->text()),
              label->contentsRect().width());
}

TEST_F(SupplierScreen, SaveDeleteAndPrintOfTheList) {
    open();
    grid()->setCurrentCell(1, Info);
    ASSERT_TRUE(grid()->setCellText(Info, u"名古屋市"_s));
    presenter.answer(MessageAnswer::Yes);
    click(u"cmd登録");
    ASSERT_EQ(presenter.boxes().size(), 1); // no completion message
    EXPECT_EQ(presenter.last().text, u"仕入先情報 を登録します。よろしいですか"_s);
    EXPECT_EQ(child<QLabel>(u"LblKokyakuMsg")->text(), u"登録中です････"_s);
    EXPECT_FALSE(child<QWidget>(u"CnKokyakuMsg")->isVisible());
    EXPECT_TRUE(suppliers().contains(u"佐藤製作所|名古屋市|さとう|殿"_s));

    grid()->setCurrentCell(0, Tick);
    ASSERT_TRUE(grid()->setCellValue(Tick, true));
    presenter.reset();
    presenter.answer(MessageAnswer::Yes);
    click(u"cmd削除");
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_EQ(presenter.last().text, u"指定された 発注先情報 を削除します。よろしいですか"_s);
    EXPECT_EQ(listed(), (QStringList{u"佐藤製作所"_s, u"山田商店"_s}));
    EXPECT_EQ(suppliers().size(), 2);
    EXPECT_EQ(text(u"Lbl仕入先数"), u"3/3"_s); // the count of the last search

    click(u"cmd印刷");
    EXPECT_EQ(zemko::shell::ListPrintCount, u"3/3"_s);
}

// A listed supplier whose name was emptied keeps its address: 登録 names the row before asking
// anything and stores nothing; the row stays with the cursor on its name. Emptied wholly, the
// row is passed over, and the supplier of the old name stays as stored.
TEST_F(SupplierScreen, StoreRefusesARowWithoutANameAndNamesIt) {
    open();
    const QStringList stored = suppliers();
    ASSERT_EQ(listed(), (QStringList{u"ABC工業"_s, u"佐藤製作所"_s, u"山田商店"_s}));
    grid()->setCurrentCell(2, Name);
    ASSERT_TRUE(grid()->setCellText(Name, QString()));
    presenter.answer(MessageAnswer::Yes);
    click(u"cmd登録");
    ASSERT_EQ(presenter.boxes().size(), 1); // the notice, no question
    EXPECT_EQ(presenter.last().title, u"キーチェック"_s);
    EXPECT_EQ(presenter.last().icon, MessageIcon::Information);
    EXPECT_EQ(presenter.last().text,
              u"発注先名のない行があるため登録できません。\n3行目\n"
              u"発注先名を記入するか、その行の入力をすべて消してください。"_s);
    EXPECT_EQ(suppliers(), stored);
    EXPECT_EQ(grid()->text(2, Info), u"〒100-0001\n東京都千代田区"_s);
    EXPECT_EQ(grid()->currentRow(), 2);
    EXPECT_EQ(grid()->currentColumn(), Name);
    EXPECT_TRUE(grid()->hasFocus());

    for (const int col : {Info, Reading, Honorific})
        ASSERT_TRUE(grid()->setCellText(col, QString()));
    yes(u"cmd登録");
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_EQ(presenter.last().text, u"仕入先情報 を登録します。よろしいですか"_s);
    EXPECT_EQ(suppliers(), stored);
}

TEST_F(SupplierScreen, RefusedWritesOfTheListShowTheNotice) {
    open();
    refuse(data, u"UPDATE"_s, u"仕入先マスタ"_s);
    refuse(data, u"DELETE"_s, u"仕入先マスタ"_s);
    grid()->setCurrentCell(0, Tick);
    ASSERT_TRUE(grid()->setCellValue(Tick, true));
    const std::pair<const char16_t*, QString> cases[] = {
        {u"cmd登録", u"発注先情報を登録できませんでした。"_s},
        {u"cmd削除", u"発注先情報を削除できませんでした。"_s},
    };
    for (const auto& [button, notice] : cases) {
        SCOPED_TRACE(notice.toStdString());
        yes(button);
        ASSERT_EQ(presenter.boxes().size(), 2);
        EXPECT_EQ(presenter.last().title, u"エラー"_s);
        EXPECT_EQ(presenter.last().icon, MessageIcon::Exclamation);
        EXPECT_TRUE(presenter.last().text.startsWith(notice));
        EXPECT_EQ(listed().size(), 3);
        EXPECT_EQ(suppliers().size(), 3);
    }
    EXPECT_FALSE(child<QWidget>(u"CnKokyakuMsg")->isVisible());

    data.execute(u"ALTER TABLE 仕入先マスタ RENAME TO 仕入先マスタ_away"_s);
    presenter.reset();
    click(u"cmd読込");
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_TRUE(presenter.last().text.startsWith(u"検索できませんでした。"_s));
    EXPECT_EQ(grid()->rowCount(), 0);
}

// A row of the list the work table refuses (a full disk) stays on the screen, and nothing that
// reads w仕入先マスタ back or refills it goes ahead without it, the panel's store and delete
// included: the grid's notice alone, until the table takes the row.
TEST_F(SupplierScreen, ARowTheWorkTableRefusesIsNeitherStoredNorDropped) {
    open();
    work.execute(u"CREATE TEMP TRIGGER refuse BEFORE UPDATE ON w仕入先マスタ "
                 "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"_s);
    focus(grid());
    grid()->setCurrentCell(1, Info);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    // One key event carrying the text, as the input method hands over a composed word.
    QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, u"名古屋市"_s,
                        Qt::NoModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_TRUE(presenter.last().text.startsWith(u"行を書き込めませんでした。"_s));
    click(u"cmd新規");
    setText(u"txt仕入先名詳細", u"山田商店"_s);
    const QStringList stored = suppliers();
    const QStringList shown = listed();
    const QString count = text(u"Lbl仕入先数");

    for (const char16_t* button : {u"cmd読込", u"cmd登録", u"cmd削除", u"cmdクリア", u"cmd印刷",
                                   u"cmd登録詳細", u"cmd削除詳細"}) {
        SCOPED_TRACE(QString::fromUtf16(button).toStdString());
        zemko::shell::ListPrintCount.clear();
        ASSERT_TRUE(zemko::test::onlyTheRowNotice(presenter, [&] { click(button); }));
        EXPECT_EQ(suppliers(), stored);
        EXPECT_EQ(listed(), shown);
        EXPECT_EQ(text(u"Lbl仕入先数"), count);
        EXPECT_EQ(zemko::shell::ListPrintCount, QString()); // no list printed
        EXPECT_EQ(grid()->text(1, Info), u"名古屋市"_s);
        EXPECT_EQ(grid()->currentRow(), 1);
        EXPECT_TRUE(grid()->hasPendingRow());
    }

    // The table takes writes again: the same store goes through with the row.
    work.execute(u"DROP TRIGGER refuse"_s);
    yes(u"cmd登録");
    ASSERT_EQ(presenter.boxes().size(), 1); // the question; the store reports no completion
    EXPECT_TRUE(suppliers().contains(u"佐藤製作所|名古屋市|さとう|殿"_s));
}

TEST_F(SupplierScreen, PanelOpensEmptyOrFromTheCurrentRowWithTheHonorifics) {
    open();
    click(u"cmd新規");
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), child<zemko::ui::TextBox>(u"txt仕入先名詳細")->editor());
    auto* honorifics = child<zemko::ui::ComboBox>(u"cmb敬称");
    QStringList items;
    for (int i = 0; i < honorifics->count(); ++i)
        items << honorifics->itemText(i);
    EXPECT_EQ(items, (QStringList{u"様"_s, u"御中"_s}));
    EXPECT_EQ(honorifics->text(), QString());

    grid()->setCurrentCell(0, Name); // ABC工業: no address
    setText(u"txtふりがな詳細", u"残り"_s);
    click(u"cmd詳細");
    EXPECT_EQ(text(u"txt仕入先名詳細"), u"ABC工業"_s);
    EXPECT_EQ(text(u"txt仕入先情報詳細"), QString());
    EXPECT_EQ(text(u"txtふりがな詳細"), u"わーるど"_s);
    EXPECT_EQ(text(u"cmb敬称"), u"様"_s);
    grid()->setCurrentCell(2, Name);
    click(u"cmd詳細");
    EXPECT_EQ(text(u"txt仕入先情報詳細"), u"〒100-0001\n東京都千代田区"_s);

    click(u"cmd閉じる詳細");
    EXPECT_FALSE(panel()->isVisible());
}

TEST_F(SupplierScreen, PostalLookupFillsOnlyAnEmptyDetailsBox) {
    zemko::lookups::ScriptedLookups script;
    zemko::lookups::ScopedLookups scoped(script);
    shell::DataDBPath = dir.file(u"ZemkoData2K.db"_s);
    shell::YubinDBPath = dir.file(u"yubin2000.db"_s);
    open();
    click(u"cmd新規");
    EXPECT_TRUE(child<QPushButton>(u"cmd郵便")->isEnabled());

    script.answerPostal(zemko::lookups::PostalChoice{u"1000001"_s, u"東京都千代田区千代田"_s});
    click(u"cmd郵便");
    EXPECT_EQ(text(u"txt仕入先情報詳細").replace(u"\r\n"_s, u"\n"_s),
              u"〒100-0001\n東京都千代田区千代田"_s);
    ASSERT_EQ(script.calls().size(), 1);
    EXPECT_EQ(script.calls()[0].inputs,
              (QList<std::pair<QString, Value>>{{u"pcData"_s, shell::DataDBPath},
                                                {u"pcYubin"_s, shell::YubinDBPath},
                                                {u"pcColorSet"_s, 1}}));
    EXPECT_TRUE(script.calls()[0].released);

    // Typed details stay as they are; so does an empty box when nothing was chosen.
    setText(u"txt仕入先情報詳細", u"手入力"_s);
    script.answerPostal(zemko::lookups::PostalChoice{u"7654321"_s, u"どこか"_s});
    click(u"cmd郵便");
    EXPECT_EQ(text(u"txt仕入先情報詳細"), u"手入力"_s);
    setText(u"txt仕入先情報詳細", QString());
    click(u"cmd郵便");
    EXPECT_EQ(text(u"txt仕入先情報詳細"), QString());
    EXPECT_TRUE(presenter.boxes().isEmpty());

    // Without the dictionary: the notice, and no lookup.
    shell::YubinDBPath = dir.file(u"missing.db"_s);
    click(u"cmd郵便");
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_TRUE(presenter.last().text.contains(u"郵便番号辞書"_s));
    EXPECT_EQ(script.calls().size(), 3);
    shell::DataDBPath.clear();
    shell::YubinDBPath.clear();
}

TEST_F(SupplierScreen, PanelStoreAndDeleteByName) {
    open();
    click(u"cmd新規");
    // An empty name: the notice, the focus on the name box, nothing stored or deleted.
    for (const char16_t* button : {u"cmd登録詳細", u"cmd削除詳細"}) {
        presenter.reset();
        click(button);
        ASSERT_EQ(presenter.boxes().size(), 1);
        EXPECT_EQ(presenter.last().text, u"発注先名を記入して下さい。"_s);
        EXPECT_EQ(presenter.last().title, u"キーチェック"_s);
        EXPECT_EQ(QApplication::focusWidget(),
                  child<zemko::ui::TextBox>(u"txt仕入先名詳細")->editor());
    }
    EXPECT_EQ(suppliers().size(), 3);

    // A new supplier: stored, the list searched again and moved onto it, the panel emptied.
    setText(u"txt仕入先名詳細", u"O'Neil"_s);
    setText(u"txt仕入先情報詳細", u"札幌市"_s);
    child<zemko::ui::ComboBox>(u"cmb敬称")->setText(u"御中"_s);
    grid()->setCurrentCell(0, Info);
    yes(u"cmd登録詳細");
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_EQ(presenter.last().text, u"O'Neil を登録します。よろしいですか"_s);
    EXPECT_TRUE(suppliers().contains(u"O'Neil|札幌市||御中"_s));
    EXPECT_EQ(text(u"Lbl仕入先数"), u"4/4"_s);
    EXPECT_EQ(grid()->text(grid()->currentRow(), Name), u"O'Neil"_s);
    EXPECT_EQ(grid()->currentColumn(), Name);
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_EQ(text(u"txt仕入先名詳細"), QString());

    // A name the search leaves out: stored, but no row is current.
    setText(u"txt仕入先名", u"山田"_s);
    setText(u"txt仕入先名詳細", u"abc工業"_s);
    yes(u"cmd登録詳細");
    EXPECT_TRUE(suppliers().contains(u"abc工業|||"_s)); // the stored ABC工業, found by name
    EXPECT_EQ(suppliers().size(), 4);
    EXPECT_TRUE(grid()->isPastLastRow());

    // Delete by name.
    setText(u"txt仕入先名詳細", u"O'Neil"_s);
    yes(u"cmd削除詳細");
    EXPECT_EQ(presenter.last().text, u"O'Neil を削除します。よろしいですか"_s);
    EXPECT_EQ(suppliers().size(), 3);
    EXPECT_EQ(text(u"txt仕入先名詳細"), QString());
}

TEST_F(SupplierScreen, RefusedPanelWritesKeepWhatWasTyped) {
    open();
    click(u"cmd新規");
    refuse(data, u"INSERT"_s, u"仕入先マスタ"_s);
    refuse(data, u"DELETE"_s, u"仕入先マスタ"_s);
    // A new name fails on its insert, a stored one on its delete.
    const std::tuple<const char16_t*, QString, QString> cases[] = {
        {u"cmd登録詳細", u"新しい店"_s, u"発注先情報を登録できませんでした。"_s},
        {u"cmd削除詳細", u"山田商店"_s, u"発注先情報を削除できませんでした。"_s},
    };
    for (const auto& [button, name, notice] : cases) {
        SCOPED_TRACE(notice.toStdString());
        setText(u"txt仕入先名詳細", name);
        setText(u"txt仕入先情報詳細", u"横浜市"_s);
        yes(button);
        ASSERT_EQ(presenter.boxes().size(), 2);
        EXPECT_TRUE(presenter.last().text.startsWith(notice));
        EXPECT_EQ(text(u"txt仕入先名詳細"), name);
        EXPECT_EQ(text(u"txt仕入先情報詳細"), u"横浜市"_s);
    }
    EXPECT_EQ(suppliers().size(), 3);
}

} // namespace
} // namespace zemko::test

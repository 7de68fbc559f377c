// The order screen's slips: supplier entry, store, load, delete, and the history page.
#include "platform/ui/date_box.h"
#include "tests/support/row_notice.h"
#include "zemko_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <functional>

using namespace Qt::Literals::StringLiterals;

using namespace zemko::test;
using zemko::Currency;
using zemko::Value;
using zemko::ui::MessageAnswer;
using zemko::ui::MessageButtons;

namespace {

Value yen(int amount) {
    return Value(Currency::fromInteger(amount));
}

class Slips : public OrderScreen {
protected:
    void SetUp() override {
        OrderScreen::SetUp();
        zemko::shell::DataDB.insertRow(u"仕入先マスタ"_s, {{u"仕入先名"_s, u"山田商店"_s},
                                                           {u"仕入先情報"_s, u"東京都千代田区"_s},
                                                           {u"ふりがな"_s, u"やまだ"_s},
                                                           {u"敬称"_s, u"御中"_s}});
    }

    // Header and two lines typed as the user types them.
    void writeSlip(const QString& number) {
        child<zemko::ui::TextBox>(u"txtNo")->setText(number);
        auto* supplier = child<zemko::ui::ComboBox>(u"cmb仕入先名");
        focus(supplier);
        supplier->setText(u"山田商店"_s);
        leave();
        child<zemko::ui::TextBox>(u"txt件名")->setText(u"定期発注"_s);
        typeCell(0, col(明細列::品名), u"ボルト"_s);
        typeCell(0, col(明細列::数量), u"3"_s);
        typeCell(0, col(明細列::単価), u"100"_s);
        typeCell(1, col(明細列::品名), u"ナット"_s);
        typeCell(1, col(明細列::数量), u"2"_s);
        typeCell(1, col(明細列::単価), u"50"_s);
    }
    int storedLines(int number) {
        return data(u"SELECT COUNT(*) FROM 発注書 WHERE 伝票番号 = ?"_s, {number}).toInt();
    }

    // The work database may grow no further. Line 1 carries a long hidden value, so that any
    // change of it needs new pages.
    void fillWorkDatabase() {
        auto& work = zemko::shell::WorkDB;
        work.execute(u"UPDATE w明細 SET 商品区分 = ? WHERE 行番号 = 1"_s, {QString(20000, u'x')});
        work.executeScript(u"VACUUM"_s);
        work.executeScript(u"PRAGMA max_page_count = "_s +
                           work.scalar(u"PRAGMA page_count"_s).toString());
        presenter.reset();
    }
    void makeRoom() {
        zemko::shell::WorkDB.executeScript(u"PRAGMA max_page_count = 1073741823"_s);
        presenter.reset();
    }
};

TEST_F(Slips, LeavingTheSupplierFillsDetailsAndHonorificAndEnterLeadsToTheGrid) {
    open();
    auto* no = child<zemko::ui::TextBox>(u"txtNo");
    focus(no);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    auto* supplier = child<zemko::ui::ComboBox>(u"cmb仕入先名");
    EXPECT_TRUE(supplier->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == supplier);
    EXPECT_EQ(supplier->count(), 1); // the supplier list from the master

    supplier->setText(u"山田商店"_s);
    lines()->setCurrentColumn(col(明細列::数量));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    QApplication::processEvents();
    EXPECT_TRUE(lines()->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(lines()->currentColumn(), col(明細列::品名));
    EXPECT_EQ(text(u"txt仕入先情報"), u"東京都千代田区"_s);
    EXPECT_EQ(text(u"cmb敬称"), u"御中"_s);

    // An unknown name leaves both; an empty one empties the details only.
    focus(supplier);
    supplier->setText(u"新しい店"_s);
    leave();
    EXPECT_EQ(text(u"txt仕入先情報"), u"東京都千代田区"_s);
    focus(supplier);
    supplier->setText(QString());
    leave();
    EXPECT_EQ(text(u"txt仕入先情報"), QString());
    EXPECT_EQ(text(u"cmb敬称"), u"御中"_s);
}

TEST_F(Slips, StoreThenReadBackThroughTheNumberBox) {
    open();
    writeSlip(u"5"_s);
    const Value total = amount(u"num合計");
    ASSERT_EQ(total, yen(420)); // 400 + 5 %
    presenter.answer(MessageAnswer::Yes);
    click(u"cmd登録");

    // The confirmation, then the completion, both naming the supplier.
    ASSERT_EQ(presenter.boxes().size(), 2);
    EXPECT_EQ(presenter.boxes()[0].buttons, MessageButtons::YesNo);
    EXPECT_TRUE(presenter.boxes()[0].text.contains(u"山田商店"_s));
    EXPECT_EQ(presenter.boxes()[1].buttons, MessageButtons::Ok);
    EXPECT_TRUE(presenter.boxes()[1].text.contains(u"山田商店"_s));
    EXPECT_FALSE(child<QWidget>(u"CnEntryMsg")->isVisible());
    EXPECT_EQ(child<QLabel>(u"EntryMsg")->text(), u"登録中です････"_s);

    // Stored, and the screen reset with the next number.
    EXPECT_EQ(storedLines(5), 2);
    EXPECT_EQ(data(u"SELECT 合計 FROM 発注書ヘッダ WHERE 伝票番号 = 5"_s), yen(420));
    EXPECT_EQ(text(u"txtNo"), u"6"_s);
    EXPECT_EQ(text(u"cmb仕入先名"), QString());
    EXPECT_TRUE(line(1, u"品名").isNull());

    // Read back: header, lines, totals; the amounts are no edit.
    load(5);
    EXPECT_EQ(text(u"cmb仕入先名"), u"山田商店"_s);
    EXPECT_EQ(text(u"txt件名"), u"定期発注"_s);
    EXPECT_EQ(lines()->text(0, col(明細列::品名)), u"ボルト"_s);
    EXPECT_EQ(lines()->text(1, col(明細列::金額)), u"100"_s);
    EXPECT_EQ(amount(u"num税抜計"), yen(400));
    EXPECT_EQ(amount(u"num発注金額"), yen(420));
    EXPECT_FALSE(zemko::shell::LinesEdited);
    EXPECT_EQ(child<QLabel>(u"EntryMsg")->text(), u"読込中です･･･"_s);
    EXPECT_FALSE(child<QWidget>(u"CnEntryMsg")->isVisible());

    // Next and previous slip.
    click(u"cmd次伝票");
    EXPECT_EQ(text(u"txtNo"), u"6"_s);
    EXPECT_EQ(text(u"cmb仕入先名"), QString());
    EXPECT_TRUE(lines()->text(0, col(明細列::品名)).isEmpty());
    click(u"cmd前伝票");
    EXPECT_EQ(text(u"txtNo"), u"5"_s);
    EXPECT_EQ(lines()->text(0, col(明細列::品名)), u"ボルト"_s);
}

// The slip's date pasted from a spreadsheet's cell, with the line break the cell ends with, is
// the slip's date after Tab and is stored with the slip. A date that cannot be read is refused
// with the notice, the date before stays and the focus with it.
TEST_F(Slips, APastedDateIsKeptOnTabAndStoredAndAWrongOneIsNoticed) {
    open();
    writeSlip(u"5"_s);
    auto* date = child<zemko::ui::DateBox>(u"dt日付");
    focus(date);
    date->selectAll();
    QApplication::clipboard()->setText(u"2026/12/05\n"_s);
    QTest::keyClick(date, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(date, Qt::Key_Tab);
    EXPECT_FALSE(date->hasFocus());
    EXPECT_EQ(date->date(), QDate(2026, 12, 5));
    EXPECT_EQ(date->text(), u"令和08年12月05日"_s);
    EXPECT_TRUE(presenter.boxes().isEmpty());

    focus(date);
    date->selectAll();
    QTest::keyClicks(date, u"2026/13/40"_s);
    QTest::keyClick(date, Qt::Key_Tab);
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_EQ(presenter.boxes()[0].title, u"入力注意"_s);
    EXPECT_TRUE(date->hasFocus());
    EXPECT_EQ(date->date(), QDate(2026, 12, 5));

    presenter.reset();
    presenter.answer(MessageAnswer::Yes);
    click(u"cmd登録");
    EXPECT_EQ(data(u"SELECT 日付 FROM 発注書ヘッダ WHERE 伝票番号 = 5"_s),
              Value(QDate(2026, 12, 5)));
    EXPECT_EQ(
        data(u"SELECT COUNT(*) FROM 発注書 WHERE 伝票番号 = 5 AND 日付 = ?"_s, {QDate(2026, 12, 5)})
            .toInt(),
        2);
}

TEST_F(Slips, CheckMessageDeclinedConfirmationAndTheNumberBoxRefusals) {
    open();
    child<zemko::ui::TextBox>(u"txtNo")->setText(QString());
    click(u"cmd登録");
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_EQ(presenter.last().text, u"入力必須項目が空白です。"_s);
    EXPECT_TRUE(child<QWidget>(u"txtNo")->isAncestorOf(QApplication::focusWidget()));

    // Declined: nothing stored.
    presenter.reset();
    writeSlip(u"3"_s);
    presenter.answer(MessageAnswer::No);
    click(u"cmd登録");
    EXPECT_EQ(presenter.boxes().size(), 1);
    EXPECT_EQ(storedLines(3), 0);
    EXPECT_EQ(line(1, u"品名"), Value(u"ボルト"_s));

    // Letters in the number box: the message, the box emptied, the lines untouched.
    presenter.reset();
    auto* no = child<zemko::ui::TextBox>(u"txtNo");
    focus(no);
    no->setText(u"abc"_s);
    leave();
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_EQ(presenter.last().text, u"伝票番号には数字以外使用できません"_s);
    EXPECT_EQ(text(u"txtNo"), QString());
    EXPECT_TRUE(no->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(line(1, u"品名"), Value(u"ボルト"_s));
}

TEST_F(Slips, NumberBoxRefusesWhatIsNoSlipNumber) {
    open();
    typeCell(0, col(明細列::品名), u"ボルト"_s);
    auto* no = child<zemko::ui::TextBox>(u"txtNo");
    const struct {
        const char16_t* typed;
        const char16_t* message;
    } cases[] = {
        {u"abc", u"伝票番号には数字以外使用できません"},
        {u"0", u"伝票番号が指定範囲外です。確認してください"},
        {u"-3", u"伝票番号が指定範囲外です。確認してください"},
        {u"1.5", u"伝票番号が指定範囲外です。確認してください"},
        {u"2147483648", u"伝票番号が指定範囲外です。確認してください"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(s(c.typed).toStdString());
        presenter.reset();
        focus(no);
        no->setText(s(c.typed));
        leave();
        ASSERT_EQ(presenter.boxes().size(), 1);
        EXPECT_EQ(presenter.last().text, s(c.message));
        EXPECT_EQ(text(u"txtNo"), QString());
        EXPECT_TRUE(no->isAncestorOf(QApplication::focusWidget()));
        EXPECT_EQ(line(1, u"品名"), Value(u"ボルト"_s)); // nothing was loaded
    }
}

TEST_F(Slips, LoadingByNumberAndByTheButtons) {
    storeSlip(1, u"山田商店"_s, QDate(2006, 7, 1), {{u"品1"_s, 1, 100, 100}}, 999);
    zemko::shell::DataDB.execute(
        u"UPDATE 発注書ヘッダ SET 仕入先名 = NULL, 敬称 = NULL WHERE 伝票番号 = 1"_s);
    open();
    child<zemko::ui::ComboBox>(u"cmb仕入先名")->setText(u"前の発注先"_s);

    // A typed order amount is kept while the other totals are computed from the lines; a Null
    // supplier leaves the box as the reset left it; a Null honorific empties it.
    load(1);
    EXPECT_EQ(amount(u"num発注金額"), yen(999));
    EXPECT_EQ(amount(u"num合計"), yen(105));
    EXPECT_EQ(text(u"cmb仕入先名"), QString());
    EXPECT_EQ(text(u"cmb敬称"), QString());
    EXPECT_EQ(child<zemko::ui::DateBox>(u"dt日付")->date(), QDate(2006, 7, 1));

    // Passing through the number box without changing it loads the slip again: the edit goes.
    typeCell(0, col(明細列::品名), u"変更"_s);
    load(1);
    EXPECT_EQ(line(1, u"品名"), Value(u"品1"_s));

    // 前伝票 at 1 stays at 1 and loads slip 1 again; the focus goes to the supplier.
    typeCell(0, col(明細列::品名), u"変更"_s);
    click(u"cmd前伝票");
    EXPECT_EQ(text(u"txtNo"), u"1"_s);
    EXPECT_EQ(line(1, u"品名"), Value(u"品1"_s));
    EXPECT_TRUE(child<QWidget>(u"cmb仕入先名")->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == child<QWidget>(u"cmb仕入先名"));

    // A number without a slip: an empty slip under that number, today's date, empty totals.
    load(8);
    EXPECT_EQ(text(u"txtNo"), u"8"_s);
    EXPECT_EQ(child<zemko::ui::DateBox>(u"dt日付")->date(), today());
    EXPECT_TRUE(line(1, u"品名").isNull());
    EXPECT_TRUE(amount(u"num合計").isNull());
    EXPECT_TRUE(amount(u"num発注金額").isNull());
    EXPECT_TRUE(presenter.boxes().isEmpty());
}

TEST_F(Slips, FailedStoreShowsTheNoticeAndLeavesSlipAndScreenAsTheyWere) {
    storeSlip(5, u"山田商店"_s, today(), {{u"古い品"_s, 1, 10, 10}});
    open();
    load(5);
    typeCell(1, col(明細列::品名), u"ボルト"_s);
    typeCell(1, col(明細列::数量), u"1"_s);
    zemko::shell::DataDB.execute(u"CREATE TRIGGER refuse BEFORE INSERT ON 発注書ヘッダ "
                                 "BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
    presenter.reset();
    presenter.answer(MessageAnswer::Yes);
    click(u"cmd登録");

    ASSERT_EQ(presenter.boxes().size(), 2); // the confirmation, then the failure notice
    EXPECT_EQ(presenter.last().title, u"エラー"_s);
    EXPECT_TRUE(presenter.last().text.startsWith(u"伝票を登録できませんでした。"_s));
    EXPECT_FALSE(child<QWidget>(u"CnEntryMsg")->isVisible());
    // The stored slip is whole; the screen still shows the edited slip.
    EXPECT_EQ(storedLines(5), 1);
    EXPECT_EQ(data(u"SELECT 品名 FROM 発注書 WHERE 伝票番号 = 5"_s), Value(u"古い品"_s));
    EXPECT_EQ(text(u"txtNo"), u"5"_s);
    EXPECT_EQ(text(u"cmb仕入先名"), u"山田商店"_s);
    EXPECT_EQ(line(2, u"品名"), Value(u"ボルト"_s));
    EXPECT_EQ(lines()->text(1, col(明細列::品名)), u"ボルト"_s);
}

// The work database fills up while a line is typed: the line stays on the screen, nothing is
// stored without it, and once there is room the same line is written and stored.
TEST_F(Slips, ALineTheFullDiskRefusesStaysOnScreenAndIsStoredOnceThereIsRoom) {
    open();
    child<zemko::ui::TextBox>(u"txtNo")->setText(u"5"_s);
    auto* supplier = child<zemko::ui::ComboBox>(u"cmb仕入先名");
    focus(supplier);
    supplier->setText(u"山田商店"_s);
    leave();
    fillWorkDatabase();

    typeCell(0, col(明細列::品名), u"ボルト"_s);
    typeCell(0, col(明細列::数量), u"3"_s);
    typeCell(0, col(明細列::金額), u"500"_s); // Enter in 金額 leaves the line no more
    ASSERT_EQ(presenter.boxes().size(), 3);   // one notice per refused write
    for (const zemko::ui::MessageBox& box : presenter.boxes())
        EXPECT_TRUE(
            box.text.startsWith(u"行を書き込めませんでした。\n\nディスクがいっぱいです。"_s))
            << box.text.toStdString();
    const auto expectTyped = [&] {
        EXPECT_EQ(lines()->currentRow(), 0);
        EXPECT_EQ(lines()->text(0, col(明細列::品名)), u"ボルト"_s);
        EXPECT_EQ(lines()->text(0, col(明細列::数量)), u"3"_s);
        EXPECT_EQ(lines()->text(0, col(明細列::金額)), u"500"_s);
        EXPECT_TRUE(line(1, u"品名").isNull());
    };
    expectTyped();
    EXPECT_EQ(lines()->currentColumn(), col(明細列::金額));

    // Storing now would leave the line out and the reset would wipe it: nothing is stored, and
    // the store asks nothing.
    presenter.reset();
    click(u"cmd登録");
    ASSERT_EQ(presenter.boxes().size(), 1); // the grid's notice alone
    EXPECT_TRUE(presenter.last().text.startsWith(u"行を書き込めませんでした。"_s));
    EXPECT_EQ(data(u"SELECT COUNT(*) FROM 発注書ヘッダ WHERE 伝票番号 = 5"_s), Value(0));
    expectTyped();
    EXPECT_EQ(text(u"txtNo"), u"5"_s);

    // Nor is it printed without the line: the print panel waits for it.
    presenter.reset();
    click(u"cmd印刷");
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_TRUE(presenter.last().text.startsWith(u"行を書き込めませんでした。"_s));
    EXPECT_FALSE(child<QWidget>(u"Cn印刷選択")->isVisible());
    expectTyped();
    presenter.reset();

    // Room made: the same line is written and the slip stored with it and its totals.
    makeRoom();
    presenter.answer(MessageAnswer::Yes);
    click(u"cmd登録");
    ASSERT_EQ(presenter.boxes().size(), 2); // the confirmation, then the completion
    EXPECT_EQ(presenter.last().buttons, MessageButtons::Ok);
    EXPECT_TRUE(presenter.last().text.contains(u"山田商店"_s));
    EXPECT_EQ(storedLines(5), 1);
    EXPECT_EQ(data(u"SELECT 品名 FROM 発注書 WHERE 伝票番号 = 5"_s), Value(u"ボルト"_s));
    EXPECT_EQ(data(u"SELECT 数量 FROM 発注書 WHERE 伝票番号 = 5"_s), Value(3.0));
    EXPECT_EQ(data(u"SELECT 金額 FROM 発注書 WHERE 伝票番号 = 5"_s), yen(500));
    EXPECT_EQ(data(u"SELECT 税抜計 FROM 発注書ヘッダ WHERE 伝票番号 = 5"_s), yen(500));
    EXPECT_EQ(data(u"SELECT 合計 FROM 発注書ヘッダ WHERE 伝票番号 = 5"_s), yen(525));
}

// Every other way of the slip page to read w明細 back or refill it waits as well for a line the
// full disk refuses: the grid's notice alone, the typed line kept, nothing stored or deleted,
// the number shown kept. Once there is room each goes ahead again.
TEST_F(Slips, EveryActionThatRefillsTheLinesWaitsForALineTheFullDiskRefuses) {
    storeSlip(1, u"山田商店"_s, today(), {{u"品1"_s, 1, 10, 10}, {u"品2"_s, 1, 10, 10}});
    storeSlip(2, u"山田商店"_s, today(), {{u"品3"_s, 1, 10, 10}});
    open();
    load(1);
    click(u"cmd印刷"); // the print panel stays open over the slip
    fillWorkDatabase();
    typeCell(0, col(明細列::数量), u"7"_s);
    ASSERT_EQ(presenter.boxes().size(), 1);
    const auto previews = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += w->isVisible() && w->inherits("zemko::report::PreviewWindow");
        return n;
    };

    const std::pair<const char16_t*, std::function<void()>> actions[] = {
        {u"クリア",
         [&] {
             click(u"cmdクリア");
         }},
        {u"削除",
         [&] {
             click(u"cmd削除");
         }},
        {u"前伝票",
         [&] {
             click(u"cmd前伝票");
         }},
        {u"次伝票",
         [&] {
             click(u"cmd次伝票");
         }},
        {u"行削除",
         [&] {
             click(u"cmd行削除");
         }},
        {u"小計",
         [&] {
             click(u"cmd小計");
         }},
        {u"プレビュー",
         [&] {
             click(u"cmdプレビュー");
         }},
        {u"印刷実行",
         [&] {
             click(u"cmd印刷実行");
         }},
        // A number typed: the number goes back to the slip shown, so that no store puts these
        // lines under slip 2.
        {u"伝票番号",
         [&] {
             load(2);
         }},
    };
    for (const auto& [name, action] : actions) {
        SCOPED_TRACE(QString::fromUtf16(name).toStdString());
        ASSERT_TRUE(zemko::test::onlyTheRowNotice(presenter, action));
        EXPECT_EQ(text(u"txtNo"), u"1"_s);
        EXPECT_EQ(lines()->text(0, col(明細列::品名)), u"品1"_s);
        EXPECT_EQ(lines()->text(0, col(明細列::数量)), u"7"_s);
        EXPECT_EQ(lines()->text(1, col(明細列::品名)), u"品2"_s);
        EXPECT_TRUE(lines()->hasPendingRow());
        EXPECT_EQ(line(1, u"数量"), Value(1.0));
        EXPECT_EQ(storedLines(1), 2);
        EXPECT_EQ(storedLines(2), 1);
        EXPECT_EQ(previews(), 0);
    }

    // Room made: the line is written, then the next slip loaded.
    makeRoom();
    click(u"cmd次伝票");
    EXPECT_TRUE(presenter.boxes().isEmpty());
    EXPECT_EQ(text(u"txtNo"), u"2"_s);
    EXPECT_EQ(lines()->text(0, col(明細列::品名)), u"品3"_s);
}

// The line that could not be written is written when the cursor leaves it once there is room,
// and only then do the totals count it.
TEST_F(Slips, ALineWrittenLateComesIntoTheTotals) {
    open();
    fillWorkDatabase();
    typeCell(0, col(明細列::金額), u"500"_s);
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_EQ(amount(u"num税抜計"), yen(0));

    makeRoom();
    lines()->setCurrentRow(1);
    EXPECT_EQ(lines()->currentRow(), 1);
    EXPECT_EQ(line(1, u"金額"), yen(500));
    EXPECT_EQ(amount(u"num税抜計"), yen(500));
    EXPECT_EQ(amount(u"num合計"), yen(525));
    EXPECT_TRUE(presenter.boxes().isEmpty());
}

TEST_F(Slips, ASlipWhoseLinesCannotBeReadIsNotShownAsLoaded) {
    storeSlip(5, u"山田商店"_s, today(), {{u"古い品"_s, 1, 10, 10}});
    open();
    // The header reads, the lines do not.
    zemko::shell::DataDB.execute(u"ALTER TABLE 発注書 RENAME TO 発注書_away"_s);
    presenter.reset();
    load(5);
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_EQ(presenter.last().title, u"エラー"_s);
    EXPECT_TRUE(presenter.last().text.startsWith(u"伝票を読み込めませんでした。"_s));
    // Nothing of the slip is on screen, and no number invites a store over it.
    EXPECT_EQ(text(u"txtNo"), QString());
    EXPECT_EQ(text(u"cmb仕入先名"), QString());
    EXPECT_TRUE(lines()->text(0, col(明細列::品名)).isEmpty());
    zemko::shell::DataDB.execute(u"ALTER TABLE 発注書_away RENAME TO 発注書"_s);
    EXPECT_EQ(storedLines(5), 1);
}

TEST_F(Slips, ASlipWhoseHeaderCannotBeReadIsNotShownAsLoaded) {
    storeSlip(4, u"山田商店"_s, today(), {{u"前の品"_s, 1, 10, 10}});
    storeSlip(5, u"山田商店"_s, today(), {{u"古い品"_s, 1, 10, 10}});
    open();
    load(4);
    ASSERT_EQ(lines()->text(0, col(明細列::品名)), u"前の品"_s);
    zemko::shell::DataDB.execute(u"ALTER TABLE 発注書ヘッダ RENAME COLUMN 件名 TO 件名_away"_s);
    presenter.reset();
    load(5);
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_EQ(presenter.last().title, u"エラー"_s);
    EXPECT_TRUE(presenter.last().text.startsWith(u"伝票を読み込めませんでした。\n\n"_s))
        << presenter.last().text.toStdString();
    // Neither the slip before nor an empty slip stands under the number.
    EXPECT_EQ(text(u"txtNo"), QString());
    EXPECT_EQ(text(u"cmb仕入先名"), QString());
    EXPECT_TRUE(lines()->text(0, col(明細列::品名)).isEmpty());
}

// A reset that fails (the work table refuses its blank lines) shows the notice and leaves no
// number, so the lines still on screen cannot be stored again under a new one.
TEST_F(Slips, AResetThatFailsShowsTheNoticeAndLeavesNoNumber) {
    open();
    writeSlip(u"5"_s);
    zemko::shell::WorkDB.execute(u"CREATE TRIGGER refuse BEFORE INSERT ON w明細 "
                                 "BEGIN SELECT RAISE(ABORT, 'work refused'); END"_s);
    presenter.reset();
    presenter.answer(MessageAnswer::Yes);
    click(u"cmd登録");
    ASSERT_EQ(presenter.boxes().size(), 3); // the question, the completion, the notice
    EXPECT_EQ(presenter.last().title, u"エラー"_s);
    EXPECT_EQ(
        presenter.last().text,
        u"画面を初期化できませんでした。\n\nデータベースの処理に失敗しました。（work refused）"_s);
    EXPECT_EQ(storedLines(5), 2);
    EXPECT_EQ(text(u"txtNo"), QString());
    EXPECT_EQ(lines()->text(0, col(明細列::品名)), u"ボルト"_s); // still there: the reset failed

    presenter.reset();
    click(u"cmd登録");
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_EQ(presenter.last().text, u"入力必須項目が空白です。"_s);
    EXPECT_EQ(data(u"SELECT COUNT(*) FROM 発注書ヘッダ"_s).toInt(), 1);

    // The clear button's reset, once more.
    child<zemko::ui::TextBox>(u"txtNo")->setText(u"9"_s);
    presenter.reset();
    click(u"cmdクリア");
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_TRUE(presenter.last().text.startsWith(u"画面を初期化できませんでした。"_s));
    EXPECT_EQ(text(u"txtNo"), QString());
}

// Sums that the database cannot compute: the three totals stay empty, the order amount keeps
// its value, one notice per recomputation.
TEST_F(Slips, TotalsThatCannotBeComputedStayEmptyWithOneNoticeEachTime) {
    open();
    // Two amounts whose sum overflows the database's integers.
    zemko::shell::WorkDB.execute(u"UPDATE w明細 SET 品名 = '巨大', 金額 = 9223372036854775807 "
                                 "WHERE 行番号 IN (1, 2)"_s);
    auto* orderAmount = child<zemko::ui::NumberBox>(u"num発注金額");
    orderAmount->setValue(yen(777));
    zemko::shell::LinesEdited = true;
    presenter.reset();
    typeCell(2, col(明細列::品名), u"ナット"_s);
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_EQ(presenter.last().title, u"エラー"_s);
    EXPECT_TRUE(presenter.last().text.startsWith(u"合計を計算できませんでした。\n\n"_s))
        << presenter.last().text.toStdString();
    EXPECT_TRUE(amount(u"num税抜計").isNull());
    EXPECT_TRUE(amount(u"num消費税").isNull());
    EXPECT_TRUE(amount(u"num合計").isNull());
    EXPECT_EQ(amount(u"num発注金額"), yen(777));

    // Loading such a slip: loaded, with the notice once.
    zemko::shell::DataDB.insertRow(
        u"発注書ヘッダ"_s,
        {{u"伝票番号"_s, 7}, {u"日付"_s, today()}, {u"仕入先名"_s, u"山田商店"_s}});
    zemko::shell::DataDB.execute(u"INSERT INTO 発注書 (伝票番号, 行番号, 伝票区分, 品名, 金額) "
                                 "VALUES (7, 0, 1, '巨大', 9223372036854775807), "
                                 "(7, 1, 1, '巨大', 9223372036854775807)"_s);
    presenter.reset();
    load(7);
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_TRUE(presenter.last().text.startsWith(u"合計を計算できませんでした。"_s));
    EXPECT_EQ(text(u"txtNo"), u"7"_s);
    EXPECT_EQ(text(u"cmb仕入先名"), u"山田商店"_s);
    EXPECT_TRUE(amount(u"num合計").isNull());
}

TEST_F(Slips, DeleteAsksAndResets) {
    storeSlip(4, u"山田商店"_s, today(), {{u"古い品"_s, 1, 10, 10}});
    open();
    load(4);
    presenter.answer(MessageAnswer::Yes);
    click(u"cmd削除");
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_TRUE(presenter.last().text.contains(u"4"_s));
    EXPECT_EQ(storedLines(4), 0);
    EXPECT_EQ(data(u"SELECT COUNT(*) FROM 発注書ヘッダ"_s).toInt(), 0);
    EXPECT_TRUE(line(1, u"品名").isNull());

    // A number without a slip: still asked, nothing deleted, the screen reset.
    storeSlip(6, u"山田商店"_s, today(), {{u"残す品"_s, 1, 10, 10}});
    child<zemko::ui::TextBox>(u"txtNo")->setText(u"50"_s);
    child<zemko::ui::TextBox>(u"txt件名")->setText(u"件名"_s);
    presenter.reset();
    presenter.answer(MessageAnswer::Yes);
    click(u"cmd削除");
    EXPECT_EQ(presenter.boxes().size(), 1);
    EXPECT_EQ(storedLines(6), 1);
    EXPECT_EQ(text(u"txt件名"), QString());
    EXPECT_NE(text(u"txtNo"), u"50"_s); // the next proposed number
}

TEST_F(Slips, FailedDeleteShowsTheNoticeAndKeepsSlipAndScreen) {
    storeSlip(4, u"山田商店"_s, today(), {{u"古い品"_s, 1, 10, 10}});
    open();
    load(4);
    zemko::shell::DataDB.execute(u"CREATE TRIGGER refuse BEFORE DELETE ON 発注書ヘッダ "
                                 "BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
    presenter.answer(MessageAnswer::Yes);
    click(u"cmd削除");
    ASSERT_EQ(presenter.boxes().size(), 2); // the question, then the failure notice
    EXPECT_EQ(presenter.last().title, u"エラー"_s);
    EXPECT_TRUE(presenter.last().text.startsWith(u"伝票を削除できませんでした。"_s));
    EXPECT_EQ(storedLines(4), 1);
    EXPECT_EQ(text(u"txtNo"), u"4"_s);
    EXPECT_EQ(lines()->text(0, col(明細列::品名)), u"古い品"_s);
}

class History : public Slips {
protected:
    void SetUp() override {
        Slips::SetUp();
        storeSlip(1, u"山田商店"_s, QDate(2006, 7, 1),
                  {{u"ボルト"_s, 1, 10, 10}, {u"ナット"_s, 1, 10, 10}});
        storeSlip(2, u"鈴木商会"_s, QDate(2006, 7, 10), {{u"ワッシャー"_s, 1, 10, 10}});
        storeSlip(3, u"山田商店"_s, QDate(2006, 7, 20),
                  {{u"ボルト"_s, 2, 10, 20}, {u"座金"_s, 3, 5, 15}, {u"ビス"_s, 1, 1, 1}});
        open();
        child<QTabWidget>(u"SSTab1")->setCurrentIndex(1);
        QApplication::processEvents();
    }
    int count() { return amount(u"num登録件数").toInt(); }
    void doubleClick(int row, int column) {
        auto* view = history()->findChild<QTableView*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_NE(view, nullptr);
        const QModelIndex index = view->model()->index(row, column);
        view->scrollTo(index);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        QApplication::processEvents();
    }
};

TEST_F(History, SearchGroupsTheLinesOfASlipAndCountsTheLines) {
    click(u"cmd読込");
    EXPECT_EQ(count(), 6);
    ASSERT_EQ(history()->rowCount(), 6);
    // Newest slip first; its number shown on its first line only.
    EXPECT_EQ(history()->value(0, col(履歴列::伝票番号)), Value(3));
    EXPECT_EQ(history()->value(0, col(履歴列::表示伝票番号)), Value(3));
    EXPECT_TRUE(history()->value(1, col(履歴列::表示伝票番号)).isNull());
    EXPECT_EQ(history()->text(0, col(履歴列::表示日付)), u"H18/07/20"_s);
    EXPECT_FALSE(child<QWidget>(u"CnRirekiMsg")->isVisible());
    EXPECT_EQ(child<QLabel>(u"lblRirekiMsg")->text(), u"読込中です････"_s);

    child<zemko::ui::ComboBox>(u"cmb履歴仕入先名")->setText(u"山田商店"_s);
    child<zemko::ui::DateBox>(u"txt開始")->setDate(QDate(2006, 7, 15));
    click(u"cmd読込");
    EXPECT_EQ(count(), 3);
    child<zemko::ui::DateBox>(u"txt開始")->clear();
    child<zemko::ui::ComboBox>(u"cmb履歴品名")->setText(u"ボル"_s);
    click(u"cmd読込");
    EXPECT_EQ(count(), 2);

    click(u"cmd履歴クリア");
    EXPECT_EQ(history()->rowCount(), 0);
    EXPECT_EQ(text(u"cmb履歴仕入先名"), QString());
    EXPECT_EQ(text(u"cmb履歴品名"), QString());
    EXPECT_TRUE(amount(u"num登録件数").isNull());
}

// The period's boxes take a date pasted with its line break, and refuse with the notice one that
// cannot be read, keeping the date before.
TEST_F(History, PastedPeriodDatesAreTakenAndWrongOnesNoticed) {
    auto* from = child<zemko::ui::DateBox>(u"txt開始");
    focus(from);
    QApplication::clipboard()->setText(u"2006/07/15\r\n"_s);
    QTest::keyClick(from, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(from, Qt::Key_Tab);
    EXPECT_EQ(from->date(), QDate(2006, 7, 15));
    click(u"cmd読込");
    EXPECT_EQ(count(), 3);
    EXPECT_TRUE(presenter.boxes().empty());

    auto* to = child<zemko::ui::DateBox>(u"txt終了");
    focus(to);
    QTest::keyClicks(to, u"2006/13/40"_s);
    QTest::keyClick(to, Qt::Key_Tab);
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_EQ(presenter.boxes()[0].title, u"入力注意"_s);
    EXPECT_TRUE(to->hasFocus());
    EXPECT_TRUE(to->isNull());
}

// The item box takes no more than the lines' 品名 holds, so the longest paste still searches:
// 60,000 "%" would otherwise make a pattern the database refuses.
TEST_F(History, TheItemBoxTakesNoMoreThanTheItemField) {
    auto* item = child<zemko::ui::ComboBox>(u"cmb履歴品名");
    item->lineEdit()->setFocus();
    QApplication::clipboard()->setText(QString(60000, u'%'));
    QTest::keyClick(item->lineEdit(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(item->text(), QString(50, u'%'));
    click(u"cmd読込");
    EXPECT_TRUE(presenter.boxes().empty());
    EXPECT_EQ(count(), 0);

    item->lineEdit()->selectAll();
    QApplication::clipboard()->setText(u"ボルト"_s + QString(30, u'部'));
    QTest::keyClick(item->lineEdit(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(item->text(), u"ボルト"_s + QString(22, u'部'));
}

TEST_F(History, AResetOfTheSlipPageEmptiesTheListButKeepsCountAndConditions) {
    child<zemko::ui::ComboBox>(u"cmb履歴品名")->setText(u"ボル"_s);
    click(u"cmd読込");
    ASSERT_EQ(count(), 2);

    // Delete with nothing ticked: the question still comes, nothing changes.
    presenter.answer(MessageAnswer::Yes);
    click(u"cmd履歴削除");
    EXPECT_EQ(presenter.boxes().size(), 1);
    EXPECT_EQ(history()->rowCount(), 2);
    EXPECT_EQ(data(u"SELECT COUNT(*) FROM 発注書"_s).toInt(), 6);

    click(u"cmdクリア");
    EXPECT_EQ(history()->rowCount(), 0);
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(text(u"cmb履歴品名"), u"ボル"_s);
}

TEST_F(History, DoubleClickOpensTheSlipAlsoFromAGroupsLaterLine) {
    // Every row written to w明細 is counted, so the loads can be compared.
    zemko::shell::WorkDB.execute(u"CREATE TABLE written (n INTEGER)"_s);
    zemko::shell::WorkDB.execute(u"INSERT INTO written VALUES (0)"_s);
    zemko::shell::WorkDB.execute(u"CREATE TRIGGER count_rows AFTER INSERT ON w明細 "
                                 "BEGIN UPDATE written SET n = n + 1; END"_s);
    auto written = [] {
        return zemko::shell::WorkDB.scalar(u"SELECT n FROM written"_s).toInt();
    };
    load(1);
    const auto oneLoad = written();
    ASSERT_GT(oneLoad, 0);

    // The number box had the focus last on the slip page, so it gets it back there.
    focus(child<QWidget>(u"txtNo"));
    child<QTabWidget>(u"SSTab1")->setCurrentIndex(1);
    click(u"cmd読込");
    focus(history());
    const auto before = written();
    doubleClick(4, 7);                      // the second line of slip 1
    EXPECT_EQ(written() - before, oneLoad); // loaded once
    EXPECT_EQ(child<QTabWidget>(u"SSTab1")->currentIndex(), 0);
    EXPECT_EQ(text(u"txtNo"), u"1"_s);
    EXPECT_EQ(text(u"cmb仕入先名"), u"山田商店"_s);
    EXPECT_EQ(lines()->text(1, col(明細列::品名)), u"ナット"_s);
    EXPECT_EQ(history()->rowCount(), 6); // the list stays
}

TEST_F(History, ASearchThatFailsShowsTheNoticeWithAnEmptyListAndTheCount) {
    click(u"cmd読込");
    ASSERT_EQ(count(), 6);
    // The notice comes after the wait notice is gone.
    bool waitShownAtTheNotice = true;
    zemko::ui::ScriptedPresenter watching;
    struct Watch final : zemko::ui::MessagePresenter {
        std::function<void()> onBox;
        zemko::ui::ScriptedPresenter* inner = nullptr;
        zemko::ui::MessageAnswer present(const zemko::ui::MessageBox& box) override {
            onBox();
            return inner->present(box);
        }
    } watch;
    watch.inner = &watching;
    watch.onBox = [&] {
        waitShownAtTheNotice = child<QWidget>(u"CnRirekiMsg")->isVisible();
    };
    zemko::ui::ScopedPresenter scopedWatch(watch);

    zemko::shell::DataDB.execute(u"ALTER TABLE 発注書 RENAME TO 発注書_away"_s);
    click(u"cmd読込");
    ASSERT_EQ(watching.boxes().size(), 1);
    EXPECT_EQ(watching.last().title, u"エラー"_s);
    EXPECT_TRUE(watching.last().text.startsWith(u"履歴を検索できませんでした。\n\n"_s))
        << watching.last().text.toStdString();
    EXPECT_FALSE(waitShownAtTheNotice);
    EXPECT_EQ(history()->rowCount(), 0);
    EXPECT_FALSE(amount(u"num登録件数").isNothing());
    EXPECT_EQ(count(), 0);
    zemko::shell::DataDB.execute(u"ALTER TABLE 発注書_away RENAME TO 発注書"_s);
}

TEST_F(History, DoubleClickTicksAndDeleteRemovesTheTickedSlips) {
    click(u"cmd読込");
    doubleClick(3, 0); // slip 2, listed after the three lines of slip 3
    EXPECT_EQ(history()->value(3, col(履歴列::チェック)), Value(true));
    doubleClick(3, 0);
    EXPECT_EQ(history()->value(3, col(履歴列::チェック)), Value(false));
    doubleClick(3, 0);

    presenter.answer(MessageAnswer::Yes);
    click(u"cmd履歴削除");
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_EQ(data(u"SELECT COUNT(*) FROM 発注書 WHERE 伝票番号 = 2"_s).toInt(), 0);
    EXPECT_EQ(data(u"SELECT COUNT(*) FROM 発注書ヘッダ WHERE 伝票番号 = 2"_s).toInt(), 0);
    EXPECT_EQ(data(u"SELECT COUNT(*) FROM 発注書"_s).toInt(), 5);
    EXPECT_EQ(history()->rowCount(), 5);
    EXPECT_EQ(count(), 6); // the count stays until the next search
}

// A tick the work table refuses stays on the list, and nothing that reads w履歴リスト back or
// refills it goes ahead without it, nor does opening a slip (which refills the lines): the
// grid's notice alone. Once the table takes the tick, the delete goes through.
TEST_F(History, ATickTheWorkTableRefusesIsNeitherDroppedNorLeftOut) {
    click(u"cmd読込");
    zemko::shell::WorkDB.execute(u"CREATE TEMP TRIGGER refuse BEFORE UPDATE ON w履歴リスト "
                                 u"BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"_s);
    doubleClick(3, 0); // slip 2 ticked, not yet written
    presenter.reset();
    const QString number = text(u"txtNo"); // the number the reset proposed

    const std::pair<const char16_t*, std::function<void()>> actions[] = {
        {u"読込",
         [&] {
             click(u"cmd読込");
         }},
        {u"履歴削除",
         [&] {
             click(u"cmd履歴削除");
         }},
        {u"履歴クリア",
         [&] {
             click(u"cmd履歴クリア");
         }},
        {u"発注書",
         [&] {
             click(u"cmd発注書");
         }},
        {u"double click",
         [&] {
             doubleClick(3, col(履歴列::表示仕入先名));
         }},
        // The slip page's reset empties the list too.
        {u"クリア",
         [&] {
             click(u"cmdクリア");
         }},
    };
    for (const auto& [name, action] : actions) {
        SCOPED_TRACE(QString::fromUtf16(name).toStdString());
        ASSERT_TRUE(zemko::test::onlyTheRowNotice(presenter, action));
        EXPECT_EQ(history()->rowCount(), 6);
        EXPECT_EQ(history()->currentRow(), 3);
        EXPECT_EQ(history()->value(3, col(履歴列::チェック)), Value(true));
        EXPECT_TRUE(history()->hasPendingRow());
        EXPECT_EQ(count(), 6);
        EXPECT_EQ(data(u"SELECT COUNT(*) FROM 発注書ヘッダ WHERE 伝票番号 = 2"_s).toInt(), 1);
        EXPECT_EQ(child<QTabWidget>(u"SSTab1")->currentIndex(), 1); // no slip opened
        EXPECT_EQ(text(u"txtNo"), number);
    }

    zemko::shell::WorkDB.execute(u"DROP TRIGGER refuse"_s);
    presenter.reset();
    presenter.answer(MessageAnswer::Yes);
    click(u"cmd履歴削除");
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_EQ(data(u"SELECT COUNT(*) FROM 発注書ヘッダ WHERE 伝票番号 = 2"_s).toInt(), 0);
    EXPECT_EQ(history()->rowCount(), 5);
}

// A deleted slip whose list rows cannot be removed: the slip is gone, its row stays listed, and
// one notice says why.
TEST_F(History, ListRowsThatCannotFollowADeleteShowTheNotice) {
    click(u"cmd読込");
    doubleClick(3, 0); // slip 2
    zemko::shell::WorkDB.execute(u"CREATE TRIGGER refuse BEFORE DELETE ON w履歴リスト "
                                 u"BEGIN SELECT RAISE(ABORT, 'list refused'); END"_s);
    presenter.answer(MessageAnswer::Yes);
    click(u"cmd履歴削除");
    ASSERT_EQ(presenter.boxes().size(), 2); // the question, then the notice
    EXPECT_EQ(presenter.last().title, u"エラー"_s);
    EXPECT_TRUE(presenter.last().text.startsWith(u"履歴を表示できませんでした。\n\n"_s))
        << presenter.last().text.toStdString();
    EXPECT_TRUE(presenter.last().text.contains(u"list refused"_s));
    EXPECT_EQ(data(u"SELECT COUNT(*) FROM 発注書ヘッダ WHERE 伝票番号 = 2"_s).toInt(), 0);
    EXPECT_EQ(history()->rowCount(), 6);
}

} // namespace

/*
 * Tests order printing. GetLineNum請求明細 counts the w明細 lines that hold anything. fillPrintData
 * fills the program-wide print state (PrnData, PrnInfo, PrnInfoIndex, PrnLineNum) from the
 * screen's values, and orderReportInput turns that state into a report input. layoutForPaper maps
 * paper names to layouts. The Cn印刷選択 panel drives preview, print and cancel. OrderPrintTest points
 * the shell's global databases, paths and company settings at fresh databases in a temp dir.
 * PrintPanelTest adds a screen with two focus targets, the panel, and a scripted presenter that
 * records message boxes instead of showing them.
 */
#include "order/print/layout_procedures.h"
#include "order/print/line_count.h"
#include "order/print/print_inputs.h"
#include "order/screen/print_panel.h"
#include "platform/report/output.h"
#include "platform/report/preview_window.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/fonts.h"
#include "platform/ui/message_presenter.h"
#include "shell/shared_module.h"
#include "tests/support/delivered_databases.h"
#include "tests/support/temp_dir.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace zemko::order;
using zemko::orderprint::OrderLayoutId;
using zemko::report::OutputResult;

namespace {

class OrderPrintTest : public ::testing::Test {
protected:
    // The shell's databases, settings and print state are program-wide, so every test must reset
    // them here. Otherwise the values from the previous test would carry over.
    void SetUp() override {
        using namespace zemko::shell;
        zemko::ui::installFontSubstitutions();
        const zemko::test::DatabasePaths paths = zemko::test::makeDatabases(dir);
        DataDBPath = paths.data;
        WorkDBPath = paths.work;
        DataDB = zemko::db::Database::open(paths.data);
        WorkDB = zemko::db::Database::open(paths.work);
        CompanySettings = {};
        CompanySettings.自社名 = u"株式会社ゼムコ"_s;
        CompanySettings.自社情報 = u"東京都"_s;
        CompanySettings.年号 = u"和暦"_s;
        CompanySettings.小数 = u"使用しない"_s;
        CompanySettings.印刷用紙 = u"A4白紙"_s;
        // Clears the print state that fillPrintData and the panel write, so each test starts with
        // no layout row and no lines.
        PrnInfo = {};
        PrnInfoIndex.reset();
        PrnData = {};
        PrnLineNum = 0;
        // By default three lines are filled, which is what the tests expect for PrnLineNum.
        fillLines(3);
    }
    void TearDown() override {
        // Drops the test's dialog runner, whose lambdas capture locals of the finished test.
        zemko::report::setPrintDialogRunner({});
        // Closing a preview also removes top-level children of it (menus), so pick first.
        QList<QPointer<QWidget>> previews;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<zemko::report::PreviewWindow*>(w))
                previews << w;
        }
        // A QPointer turns null if an earlier delete already removed that window, and deleting
        // null does nothing.
        for (const QPointer<QWidget>& w : previews)
            delete w.data();
        zemko::shell::DataDB.close();
        zemko::shell::WorkDB.close();
    }

    // Rewrites all 99 rows. The first `filled` rows hold 品目n with quantity 1, 個, 100 and 100, and
    // the rest hold only their number.
    void fillLines(int filled) {
        auto& work = zemko::shell::WorkDB;
        work.execute(u"DELETE FROM w明細"_s);
        for (int n = 1; n <= 99; ++n) {
            if (n <= filled)
                work.execute(u"INSERT INTO w明細 (行番号, 品名, 数量, 単位, 単価, 金額) "
                             u"VALUES (?, ?, 1, '個', 100, 100)"_s,
                             {n, QString(u"品目"_s + QString::number(n))});
            else
                work.execute(u"INSERT INTO w明細 (行番号) VALUES (?)"_s, {n});
        }
    }
    // Overwrites columns of the row whose 行番号 is n.
    void setLine(int n, const zemko::db::Assignments& values) {
        zemko::shell::WorkDB.updateRows(u"w明細"_s, values, u"行番号 = ?"_s, {n});
    }

    // Static so that the panel's value provider can call it without capturing the fixture.
    static OrderPrintValues values() {
        OrderPrintValues v;
        v.日付 = u"平成18年07月21日"_s;
        v.仕入先名 = u"山田商店"_s;
        v.仕入先情報 = u"東京都渋谷区"_s;
        v.件名 = u"事務用品"_s;
        v.メモ = u"メモ"_s;
        v.敬称 = u"様"_s;
        v.税抜計 = zemko::Currency::fromInteger(300);
        v.消費税 = zemko::Currency::fromInteger(15);
        v.合計 = zemko::Currency::fromInteger(315);
        v.発注金額 = zemko::Currency::fromInteger(315);
        return v;
    }

    // Owns the database and output files for the test's lifetime.
    zemko::test::TempDir dir;
};

// The count reaches the last line that holds anything, so that the pages print every line a
// store keeps, also lines after a gap and lines without a name.
TEST_F(OrderPrintTest, FilledLineCount) {
    using zemko::Currency;
    using zemko::Value;
    const Value blank = Value::null();
    struct Case {
        const char* what;
        int filled;
        QList<std::pair<int, zemko::db::Assignments>> changes;
        int count;
    };
    const QList<Case> cases = {
        {"no line", 0, {}, 0},
        {"a blank line between filled ones",
         5,
         {{4,
           {{u"品名"_s, blank},
            {u"数量"_s, blank},
            {u"単位"_s, blank},
            {u"単価"_s, blank},
            {u"金額"_s, blank}}}},
         5},
        {"a first line with only a remark", 0, {{1, {{u"備考"_s, u"至急"_s}}}}, 1},
        {"a line with only a quantity after a gap", 3, {{40, {{u"数量"_s, 5}}}}, 40},
        {"an amount of 0 without a name", 3, {{4, {{u"金額"_s, Currency::fromInteger(0)}}}}, 4},
        {"an amount without a name", 3, {{4, {{u"金額"_s, Currency::fromInteger(500)}}}}, 4},
        {"a subtotal line",
         2,
         {{3, {{u"品名"_s, u" 小 計"_s}, {u"金額"_s, Currency::fromInteger(200)}}}},
         3},
        {"every line filled", 99, {}, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fillLines(c.filled);
        for (const auto& [n, values] : c.changes)
            setLine(n, values);
        EXPECT_EQ(GetLineNum請求明細().value(), c.count);
    }

    // A work database without the table counts nothing.
    zemko::test::TempDir other;
    auto empty = zemko::db::Database::create(other.file(u"x.db"_s));
    // The value is 0 and the failure names the missing table.
    const zemko::Outcome<std::int16_t> none = GetLineNum請求明細(empty);
    EXPECT_EQ(none.value(), 0);
    ASSERT_FALSE(none.ok());
    EXPECT_TRUE(none.failure()->detail.contains(u"w明細"_s)) << "the reason is passed on";
}

TEST_F(OrderPrintTest, PrintDataFromTheScreensValues) {
    using namespace zemko::shell;
    OrderPrintValues v = values();
    // A null 税抜計 and an empty date are expected to reach PrnData unchanged.
    v.税抜計 = zemko::Value::null();
    v.日付 = QString();
    EXPECT_TRUE(fillPrintData(OrderLayoutId::HA4C, v).ok());
    EXPECT_EQ(PrnData.日付, QString());
    EXPECT_EQ(PrnData.仕入先名, u"山田商店"_s);
    EXPECT_EQ(PrnData.仕入先情報, u"東京都渋谷区"_s);
    EXPECT_EQ(PrnData.件名, u"事務用品"_s);
    EXPECT_EQ(PrnData.メモ, u"メモ"_s);
    EXPECT_EQ(PrnData.敬称, u"様"_s);
    EXPECT_TRUE(PrnData.税抜計.isNull());
    EXPECT_EQ(PrnData.合計, zemko::Value(zemko::Currency::fromInteger(315)));
    // PrnLineNum comes from the three filled lines, not from the screen's values.
    EXPECT_EQ(PrnLineNum, 3);
    // Without a 印刷情報 row for HA4C, PrnInfoIndex is −1.
    EXPECT_EQ(PrnInfoIndex, -1); // no 印刷情報 row for HA4C

    // Once HA4C has its own row, the index becomes 0. Switching to HB5, which has no row, brings
    // it back to −1.
    DataDB.execute(u"INSERT INTO 印刷情報 (型番, タイトル1) VALUES ('HA4C', '注文書')"_s);
    EXPECT_TRUE(fillPrintData(OrderLayoutId::HA4C, v).ok());
    EXPECT_EQ(PrnInfoIndex, 0);
    EXPECT_EQ(PrnInfo[0].タイトル1, zemko::Value(u"注文書"_s));
    EXPECT_TRUE(fillPrintData(OrderLayoutId::HB5, v).ok());
    EXPECT_EQ(PrnInfoIndex, -1);
}

// The report's input is what the program-wide variables hold after filling the print data; the
// 印刷情報 row goes with it only when the load found the layout's own row.
TEST_F(OrderPrintTest, ReportInputFromTheProgramWideVariables) {
    using namespace zemko::shell;
    zemko::shell::DataDB.execute(
        u"INSERT INTO 印刷情報 (型番, タイトル1) VALUES ('HA4', 'A4の題')"_s);
    // The print switches set before the fill are expected to survive it.
    PrnData.日付印刷 = true;
    PrnData.金額印刷 = false;
    EXPECT_TRUE(fillPrintData(OrderLayoutId::HA4, values()).ok());
    zemko::orderprint::OrderReportInput input = orderReportInput();
    EXPECT_EQ(input.data.仕入先名, u"山田商店"_s);
    EXPECT_EQ(input.data.発注金額, zemko::Value(zemko::Currency::fromInteger(315)));
    EXPECT_TRUE(input.data.日付印刷);
    EXPECT_FALSE(input.data.金額印刷);
    EXPECT_EQ(input.lineCount, 3);
    ASSERT_TRUE(input.layoutRow.has_value());
    EXPECT_EQ(input.layoutRow->タイトル1, zemko::Value(u"A4の題"_s));
    EXPECT_EQ(input.company, CompanySettings);
    EXPECT_EQ(input.workDBPath, WorkDBPath);

    // HB5 has no row: PrnInfo[0] still holds HA4's, which does not reach HB5's report.
    EXPECT_TRUE(fillPrintData(OrderLayoutId::HB5, values()).ok());
    EXPECT_EQ(PrnInfo[0].タイトル1, zemko::Value(u"A4の題"_s));
    EXPECT_FALSE(orderReportInput().layoutRow.has_value());
    // A reset index also yields no layout row.
    PrnInfoIndex.reset();
    EXPECT_FALSE(orderReportInput().layoutRow.has_value());
}

TEST_F(OrderPrintTest, PaperTexts) {
    OrderLayoutId id{};
    const std::pair<QString, OrderLayoutId> papers[] = {{u"A4白紙"_s, OrderLayoutId::HA4},
                                                        {u"A4白紙 Type B"_s, OrderLayoutId::HA4B},
                                                        {u"A4白紙 Type C"_s, OrderLayoutId::HA4C},
                                                        {u"B5白紙"_s, OrderLayoutId::HB5}};
    // Each of the four paper texts maps to its own layout.
    for (const auto& [paper, expected] : papers) {
        ASSERT_TRUE(layoutForPaper(paper, id));
        EXPECT_EQ(id, expected);
    }
    // Only exact texts match: a trailing space or a shortened name is refused.
    EXPECT_FALSE(layoutForPaper(u"A4白紙 "_s, id));
    EXPECT_FALSE(layoutForPaper(u"B5"_s, id));
}

// Adds a screen holding the panel and two focus targets. Its message boxes go to a scripted
// presenter.
class PrintPanelTest : public OrderPrintTest {
protected:
    void SetUp() override {
        OrderPrintTest::SetUp();
        screen.resize(600, 400);
        supplier = new QLineEdit(&screen);
        supplier->setObjectName(u"cmb仕入先名"_s);
        grid = new QLineEdit(&screen);
        grid->setObjectName(u"Grid明細"_s);
        panel = new Cn印刷選択(&screen);
        panel->setValuesProvider([] { return values(); });
        // After a print the focus goes to the supplier box, and after a cancel to the grid. The
        // tests tell which path ran by which one has focus.
        panel->setFocusAfterPrint(supplier);
        panel->setFocusAfterCancel(grid);
        screen.show();
        // Makes the screen active, so the focus checks can succeed.
        QApplication::setActiveWindow(&screen);
        // While this object lives, message boxes are recorded in boxes. It is reset before the
        // base TearDown closes the databases.
        presenter = std::make_unique<zemko::ui::ScopedPresenter>(boxes);
    }
    void TearDown() override {
        presenter.reset();
        OrderPrintTest::TearDown();
    }

    template <typename T> T* child(const char16_t* name) {
        return panel->findChild<T*>(QString::fromUtf16(name));
    }
    void click(const char16_t* name) {
        QPushButton* b = child<QPushButton>(name);
        ASSERT_NE(b, nullptr);
        b->click();
    }
    // Returns the last visible preview window among the top-level widgets, or null if there is
    // none.
    zemko::report::PreviewWindow* openPreview() {
        zemko::report::PreviewWindow* found = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<zemko::report::PreviewWindow*>(w); p && p->isVisible())
                found = p;
        return found;
    }

    QWidget screen;
    QLineEdit* supplier = nullptr;
    QLineEdit* grid = nullptr;
    Cn印刷選択* panel = nullptr;
    zemko::ui::ScriptedPresenter boxes;
    std::unique_ptr<zemko::ui::ScopedPresenter> presenter;
};

TEST_F(PrintPanelTest, OpeningTicksTheSwitchesAndListsThePapers) {
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(panel->objectName(), u"Cn印刷選択"_s);
    zemko::shell::CompanySettings.印刷用紙 = u"A4白紙 Type C"_s;
    // The panel is opened twice with 単価 unticked in between. The second open is expected to tick
    // every switch again.
    panel->open();
    panel->chk単価印刷()->setChecked(false);
    panel->open();
    EXPECT_TRUE(panel->isVisible());
    auto* paper = child<zemko::ui::ComboBox>(u"cmb用紙選択");
    ASSERT_NE(paper, nullptr);
    ASSERT_EQ(paper->count(), 4);
    EXPECT_EQ(paper->itemText(0), u"A4白紙"_s);
    EXPECT_EQ(paper->itemText(3), u"B5白紙"_s);
    // The current paper comes from CompanySettings.印刷用紙.
    EXPECT_EQ(paper->text(), u"A4白紙 Type C"_s);
    for (const char16_t* name : {u"chk日付印刷", u"chk単価印刷", u"chk金額印刷"})
        EXPECT_TRUE(child<QCheckBox>(name)->isChecked());
    EXPECT_EQ(child<QPushButton>(u"cmdプレビュー")->text(), u"ﾌﾟﾚﾋﾞｭｰ"_s);
    EXPECT_EQ(child<QPushButton>(u"cmd印刷実行")->toolTip(), u"印刷を実行します。"_s);

    // Typing and Delete change nothing.
    paper->setFocus();
    QTest::keyClicks(paper, u"xyz"_s);
    QTest::keyClick(paper, Qt::Key_Delete);
    QTest::keyClick(paper, Qt::Key_Backspace);
    EXPECT_EQ(paper->text(), u"A4白紙 Type C"_s);
}

TEST_F(PrintPanelTest, PreviewShowsTheChosenLayoutModeless) {
    zemko::shell::CompanySettings.印刷用紙 = u"A4白紙 Type C"_s;
    // Only Type C's own 印刷情報 row may reach its report.
    zemko::shell::DataDB.execute(u"INSERT INTO 印刷情報 (型番, タイトル1) VALUES "
                                 u"('HA4', 'A4の題'), ('HA4C', 'Cの題')"_s);
    panel->open();
    panel->chk日付印刷()->setChecked(false);
    click(u"cmdプレビュー");

    // A preview hides the panel, shows no message, and copies the switches into PrnData.
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_FALSE(zemko::shell::PrnData.日付印刷);
    EXPECT_TRUE(zemko::shell::PrnData.単価印刷);
    EXPECT_TRUE(zemko::shell::PrnData.金額印刷);
    EXPECT_EQ(zemko::shell::PrnData.仕入先名, u"山田商店"_s);
    EXPECT_EQ(zemko::shell::PrnInfoIndex, 0);

    zemko::report::PreviewWindow* preview = openPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview, panel->lastResult().preview);
    // With no parent, the preview is its own top-level window.
    EXPECT_EQ(preview->parentWidget(), nullptr); // lives on beside the order screen
    EXPECT_FALSE(preview->isModal());
    EXPECT_EQ(preview->windowTitle(), u"発注書"_s);
    EXPECT_EQ(preview->document().orientation, QPageLayout::Landscape);
    EXPECT_EQ(preview->document().pageCount(), 1);
    // The date text is empty because 日付印刷 was unticked.
    EXPECT_EQ(preview->document().page(0).text(u"txtCday"_s)->text, QString());
    EXPECT_EQ(preview->document().page(0).text(u"Lblタイトル"_s)->text, u"Cの題"_s);
    EXPECT_TRUE(supplier->hasFocus());

    // Every preview opens a further window with pages of its own.
    fillLines(31);
    panel->open();
    click(u"cmdプレビュー");
    ASSERT_NE(panel->lastResult().preview, nullptr);
    EXPECT_NE(panel->lastResult().preview, preview);
    EXPECT_TRUE(panel->lastResult().preview->isVisible());
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(panel->lastResult().preview->document().pageCount(), 2);
    EXPECT_EQ(preview->document().pageCount(), 1);
}

// Print data that cannot be read in full: the preview still comes with what was read (the
// layout's own design), and one notice lists what was passed over.
TEST_F(PrintPanelTest, APrintLayoutThatCannotBeReadShowsTheNoticeAndStillPreviews) {
    zemko::shell::CompanySettings.印刷用紙 = u"A4白紙"_s;
    // Without 印刷情報 the layout row cannot be read. The preview still opens, with PrnInfoIndex at −1
    // and one error notice.
    zemko::shell::DataDB.execute(u"ALTER TABLE 印刷情報 RENAME TO 印刷情報_away"_s);
    panel->open();
    click(u"cmdプレビュー");
    ASSERT_NE(panel->lastResult().preview, nullptr);
    EXPECT_EQ(panel->lastResult().preview->document().pageCount(), 1);
    EXPECT_EQ(zemko::shell::PrnInfoIndex, -1);
    EXPECT_EQ(zemko::shell::PrnLineNum, 3);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.last().title, u"エラー"_s);
    EXPECT_TRUE(boxes.last().text.startsWith(u"印刷設定を読み込めませんでした。\n\n"_s))
        << boxes.last().text.toStdString();
    // Restores the table's name after the test.
    zemko::shell::DataDB.execute(u"ALTER TABLE 印刷情報_away RENAME TO 印刷情報"_s);
}

TEST_F(PrintPanelTest, PreviewOfAnOrderWithoutLinesShowsNoPage) {
    // With no lines, the preview opens with zero pages and no notice.
    fillLines(0);
    panel->open();
    click(u"cmdプレビュー");
    ASSERT_NE(panel->lastResult().preview, nullptr);
    EXPECT_EQ(panel->lastResult().preview->document().pageCount(), 0);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(PrintPanelTest, PrintGoesThroughThePrinterDialog) {
    int dialogs = 0;
    const QString pdf = dir.file(u"printed.pdf"_s);
    // The runner stands in for the printer dialog. It checks that the dialog's parent is the
    // screen and sends the output to a PDF file.
    zemko::report::setPrintDialogRunner([&](QPrinter& printer, QWidget* parent) {
        ++dialogs;
        EXPECT_EQ(parent, &screen);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    zemko::shell::CompanySettings.印刷用紙 = u"B5白紙"_s;
    panel->open();
    click(u"cmd印刷実行");
    EXPECT_EQ(dialogs, 1);
    // A finished print gives Done, opens no preview, writes a non-empty file and puts focus on the
    // supplier box.
    EXPECT_EQ(panel->lastResult().result, OutputResult::Done);
    EXPECT_EQ(panel->lastResult().preview, nullptr);
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(supplier->hasFocus());
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_EQ(openPreview(), nullptr);

    // No lines: nothing to print, no dialog.
    fillLines(0);
    panel->open();
    click(u"cmd印刷実行");
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(panel->lastResult().result, OutputResult::NoPages);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(PrintPanelTest, CancelledPrinterDialogPrintsAndSaysNothing) {
    // Returning false acts as a cancelled dialog: the result is Cancelled with no notice.
    zemko::report::setPrintDialogRunner([](QPrinter&, QWidget*) { return false; });
    panel->open();
    click(u"cmd印刷実行");
    EXPECT_EQ(panel->lastResult().result, OutputResult::Cancelled);
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(PrintPanelTest, FailuresShowTheNoticeAndLeaveTheScreenAlone) {
    // A printer that cannot write.
    zemko::report::setPrintDialogRunner([&](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        // The folder does not exist, so writing the PDF fails and shows an exclamation notice.
        printer.setOutputFileName(dir.file(u"no/such/folder/out.pdf"_s));
        return true;
    });
    panel->open();
    click(u"cmd印刷実行");
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.last().title, u"エラー"_s);
    EXPECT_EQ(boxes.last().icon, zemko::ui::MessageIcon::Exclamation);
    EXPECT_TRUE(boxes.last().text.startsWith(u"印刷できませんでした。\n\n"_s))
        << boxes.last().text.toStdString();
    EXPECT_FALSE(panel->isVisible());

    // A work table that cannot be read: no preview opens.
    zemko::shell::WorkDBPath = dir.file(u"missing.db"_s);
    panel->open();
    click(u"cmdプレビュー");
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_TRUE(boxes.last().text.startsWith(u"印刷できませんでした。"_s));
    EXPECT_EQ(openPreview(), nullptr);
    EXPECT_FALSE(panel->isVisible());
    // The lines on the screen are untouched.
    EXPECT_EQ(GetLineNum請求明細().value(), 3);
}

TEST_F(PrintPanelTest, PrintingFromThePreviewThatFailsShowsTheNotice) {
    panel->open();
    click(u"cmdプレビュー");
    zemko::report::PreviewWindow* preview = panel->lastResult().preview;
    ASSERT_NE(preview, nullptr);
    zemko::report::setPrintDialogRunner([&](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.file(u"no/such/folder/out.pdf"_s));
        return true;
    });
    // A print started from the preview that fails shows the notice and leaves the preview open.
    preview->print();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.last().title, u"エラー"_s);
    EXPECT_TRUE(boxes.last().text.startsWith(u"印刷できませんでした。"_s));
    EXPECT_TRUE(preview->isVisible());
}

TEST_F(PrintPanelTest, UnknownPaperPrintsNothingAndCancelClosesThePanel) {
    // ハガキ is not a known paper: the box shows it, but a print opens no dialog and shows no notice.
    zemko::shell::CompanySettings.印刷用紙 = u"ハガキ"_s;
    int dialogs = 0;
    zemko::report::setPrintDialogRunner([&](QPrinter&, QWidget*) { return ++dialogs, false; });
    panel->open();
    EXPECT_EQ(panel->cmb用紙選択()->text(), u"ハガキ"_s);
    click(u"cmd印刷実行");
    EXPECT_EQ(dialogs, 0);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(boxes.boxes().isEmpty());

    // A cancel must leave PrnData untouched, and must send the focus to the grid.
    zemko::shell::PrnData.仕入先名 = u"前回"_s;
    panel->open();
    click(u"cmd印刷選択キャンセル");
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_EQ(zemko::shell::PrnData.仕入先名, u"前回"_s);
}

} // namespace

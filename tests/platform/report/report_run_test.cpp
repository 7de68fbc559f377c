/*
 * Runs a ScriptedReport over small tables from makeRows and checks the events it records, how rows
 * are split over pages, where items land in twips, and how handler changes, layout actions, stop,
 * page removal, paper sizes, output formats and failures behave. Most tests build the same design
 * with buildDesign, run it once, then look up items on the resulting Document's pages by control
 * name. Handlers set through onStart, onHeader and onDetail act during the run. CountedPaging
 * subclasses ScriptedReport to take over paging from its own overrides.
 */
#include "report_fixture.h"

#include "platform/report/error.h"
#include "platform/report/text_metrics.h"

#include <gtest/gtest.h>

using namespace zemko::report;
using zemko::report::test::ScriptedReport;

namespace {

// Header 1000, rows 5000, footer 1000 on A4 with margins of 1000: rows start at 2000 and two
// fit above the footer (which starts at 14838).
void buildDesign(ScriptedReport& r, const zemko::db::Database& db) {
    zemko::report::test::useSimplePage(r);
    r.caption = u"一覧"_qs;
    r.pageHeader().height = 1000;
    r.pageHeader().addLabel(u"Lblタイトル"_qs, 100, 0, 3000, 400, u"一覧表"_qs);
    r.pageHeader().addPageCounter(u"cp"_qs, 8000, 0, 500, 300);
    r.detail().height = 5000;
    r.detail().addField(u"txt名前"_qs, 0, 100, 3000, 300, u"名前"_qs);
    // With #,##0 the amounts print with thousands separators, e.g. 2,050 for row r2, as the first
    // test checks.
    r.detail().addField(u"txt金額"_qs, 3000, 100, 2000, 300, u"金額"_qs, u"#,##0"_qs);
    // Unbound field with fixed text, so each row shows the same "memo" unless a handler changes
    // it.
    r.detail().addField(u"txtメモ"_qs, 5000, 100, 2000, 300).text = u"memo"_qs;
    // Drawn near the band's bottom: on page one the second row's copy lands at y 2000 + 5000 +
    // 4900 = 11900.
    r.detail().addLine(u"Line1"_qs, 0, 4900, 9000, 4900);
    r.pageFooter().height = 1000;
    r.pageFooter().addLabel(u"LblFoot"_qs, 0, 0, 2000, 300, u"以上"_qs);
    r.dataSource().setDatabase(db);
    r.dataSource().setTable(u"rows"_qs);
}

// Gathers the text of every item named `name` on the page, in the order page.texts returns them,
// which the tests compare against row order.
QStringList texts(const Page& page, const QString& name) {
    QStringList list;
    for (const TextItem* t : page.texts(name))
        list << t->text;
    return list;
}

// Each test gets its own temporary directory, where makeRows and the database tests write their
// files.
class ReportRunTest : public ::testing::Test {
protected:
    zemko::test::TempDir dir;
};

TEST_F(ReportRunTest, EventsComeInTheirFixedOrderAndPagesBreakWhenFull) {
    auto db = zemko::report::test::makeRows(dir, 5);
    ScriptedReport r;
    buildDesign(r, db);
    r.run();

    // format:N and before:N name the row at position N. format:2 comes before footer1 and header2
    // because the row is formatted, found not to fit, and then printed (before:2) on the new page.
    // format:eof is one last detail format at the end of the data, with no before event, so it
    // prints nothing.
    EXPECT_EQ(r.events.join(u' '), u"start header1 format:0 before:0 format:1 before:1 "
                                   u"format:2 footer1 header2 before:2 format:3 before:3 "
                                   u"format:4 footer2 header3 before:4 format:eof footer3 end"_qs);

    const Document& doc = r.document();
    // Five rows at two per page give pages of 2, 2 and 1 rows.
    ASSERT_EQ(doc.pageCount(), 3);
    EXPECT_EQ(doc.title, u"一覧"_qs);
    EXPECT_EQ(texts(doc.page(0), u"txt名前"_qs), QStringList({u"r0"_qs, u"r1"_qs}));
    EXPECT_EQ(texts(doc.page(1), u"txt名前"_qs), QStringList({u"r2"_qs, u"r3"_qs}));
    EXPECT_EQ(texts(doc.page(2), u"txt名前"_qs), QStringList({u"r4"_qs}));
    EXPECT_EQ(texts(doc.page(1), u"txt金額"_qs), QStringList({u"2,050"_qs, u"3,050"_qs}));

    // Positions: left margin 1000 added to x, sections stacked from the top margin, the footer
    // at the bottom margin.
    const Page& p1 = doc.page(0);
    // Design x 100 plus left margin 1000 gives 1100. Header y 0 plus top margin 1000 gives 1000.
    EXPECT_EQ(p1.text(u"Lblタイトル"_qs)->rect, QRect(1100, 1000, 3000, 400));
    const QList<const TextItem*> names = p1.texts(u"txt名前"_qs);
    // Row r0's band starts at 2000, so its field at y 100 sits at 2100. Row r1's band starts at
    // 7000, giving 7100.
    EXPECT_EQ(names[0]->rect, QRect(1000, 2100, 3000, 300));
    EXPECT_EQ(names[1]->rect, QRect(1000, 7100, 3000, 300));
    EXPECT_EQ(p1.lines(u"Line1"_qs)[1]->from, QPoint(1000, 11900));
    // The footer's top is the sheet height 16838 minus bottom margin 1000 minus footer height
    // 1000, i.e. 14838.
    EXPECT_EQ(p1.text(u"LblFoot"_qs)->rect.top(), 16838 - 1000 - 1000);
    // Even with a single row on the page, the footer stays at the bottom margin rather than
    // following the row.
    EXPECT_EQ(doc.page(2).text(u"LblFoot"_qs)->rect.top(), 14838);
    EXPECT_EQ(p1.bandCount(SectionKind::Detail), 2);

    // The page counter shows each page's number.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(doc.page(i).text(u"cp"_qs)->text, QString::number(i + 1));
        EXPECT_EQ(doc.page(i).number, i + 1);
    }
}

TEST_F(ReportRunTest, HandlerChangesStayInForceForTheRestOfTheRun) {
    auto db = zemko::report::test::makeRows(dir, 5);
    ScriptedReport r;
    buildDesign(r, db);
    r.onHeader = [](ScriptedReport& rep) {
        if (rep.pageNumber() == 1) {
            rep.pageHeader().label(u"Lblタイトル"_qs)->text = u"変更後"_qs;
        } else {
            // Later pages see what page one set, and may change more.
            EXPECT_EQ(rep.pageHeader().label(u"Lblタイトル"_qs)->text, u"変更後"_qs);
            // Pages two and three get a 500 header, so their rows start at 1000 + 500 and the
            // first field sits at 1600.
            rep.pageHeader().height = 500;
        }
    };
    r.onDetail = [](ScriptedReport& rep) {
        // Position 1 is row r1. Changes made here still apply to every later row.
        if (rep.dataSource().position() == 1) {
            Field* memo = rep.detail().field(u"txtメモ"_qs);
            memo->font.size = 14.5;
            memo->font.bold = true;
            memo->color = QColor(Qt::red);
            // Left 6000 plus margin 1000 gives x 7000. Top 200 plus r1's band top 7000 gives y
            // 7200.
            memo->move(6000, 200);
            rep.detail().line(u"Line1"_qs)->visible = false;
        }
    };
    r.run();
    const Document& doc = r.document();
    ASSERT_EQ(doc.pageCount(), 3);
    EXPECT_EQ(doc.page(0).text(u"Lblタイトル"_qs)->text, u"変更後"_qs);
    EXPECT_EQ(doc.page(2).text(u"Lblタイトル"_qs)->text, u"変更後"_qs);

    const QList<const TextItem*> firstPage = doc.page(0).texts(u"txtメモ"_qs);
    // Row r0 was laid out before the handler ran, so it keeps a default Font and its design left
    // of 5000 + 1000.
    EXPECT_EQ(firstPage[0]->font, Font{});
    EXPECT_EQ(firstPage[0]->rect.topLeft(), QPoint(6000, 2100));
    EXPECT_EQ(firstPage[1]->font, (Font{u"ＭＳ Ｐゴシック"_qs, 14.5, true}));
    EXPECT_EQ(firstPage[1]->color, QColor(Qt::red));
    EXPECT_EQ(firstPage[1]->rect.topLeft(), QPoint(7000, 7200));
    // Row r4 on page three still carries the size set while r1 was formatted.
    EXPECT_EQ(doc.page(2).text(u"txtメモ"_qs)->font.size, 14.5);
    // Only r0 on page one kept the line, because it was hidden from r1 onward.
    EXPECT_EQ(doc.page(0).lines(u"Line1"_qs).size(), 1);
    EXPECT_TRUE(doc.page(1).lines(u"Line1"_qs).isEmpty());

    // The shorter header of later pages moves their rows up.
    EXPECT_EQ(doc.page(1).texts(u"txt名前"_qs)[0]->rect.top(), 1000 + 500 + 100);
}

// Paging driven by the handler alone: three rows on page one, four on later pages, whatever the
// page has room for; blank rows fill the last page; the page after the last is stopped and
// removed at the end.
class CountedPaging : public ScriptedReport {
public:
    // Pages kept after reportEnd removes the rest.
    int totalPages = 2;
    // Rows printed on the current page, counted in detailBeforePrint.
    int rowsOnPage = 0;
    // Three rows for page one, raised to four when the first forced break happens.
    int rowLimit = 3;
    // Stays -1 until reportEnd records the page count before removal.
    int pageCountAtEnd = -1;
    bool stoppedPageHadFooter = true;

protected:
    // Trace with five rows: page one prints r0–r2. Formatting r3 finds the count at 3, resets it,
    // raises the limit to 4 and breaks the page. Page two prints r3, r4 and two eof rows marked
    // (空), and the next eof format breaks again. Page three fills with four eof rows, and the next
    // format stops the run because the page number exceeds totalPages.
    void detailFormat() override {
        ScriptedReport::detailFormat();
        if (rowsOnPage >= rowLimit) {
            if (pageNumber() > totalPages) {
                stop();
                return;
            }
            rowsOnPage = 0;
            rowLimit = 4;
            newPageBeforeRow();
        }
        // At the end of data the row is relabelled and printed without advancing, so the eof row
        // repeats until the paging above stops it.
        if (dataSource().eof()) {
            detail().field(u"txt名前"_qs)->text = u"(空)"_qs;
            setLayoutAction(LayoutAction::PrintWithoutAdvancing);
        }
    }
    // Counts only rows that actually print, not every format call.
    void detailBeforePrint() override {
        ScriptedReport::detailBeforePrint();
        ++rowsOnPage;
    }
    void reportEnd() override {
        ScriptedReport::reportEnd();
        pageCountAtEnd = document().pageCount();
        const Page& last = document().page(pageCountAtEnd - 1);
        stoppedPageHadFooter = last.bandCount(SectionKind::PageFooter) > 0;
        // Removes from the last page down so the indexes of pages still to be removed do not
        // shift.
        for (int i = document().pageCount() - 1; i >= totalPages; --i)
            document().removePage(i);
    }
};

TEST_F(ReportRunTest, StopAndRowsThatDoNotAdvanceFillTheLastPage) {
    auto db = zemko::report::test::makeRows(dir, 5);
    CountedPaging r;
    buildDesign(r, db);
    // Without automatic breaks, only newPageBeforeRow starts a page, so rows may run past the
    // footer's usual place.
    r.autoPageBreak = false;
    r.detail().height = 6000; // four rows of 6000 do not fit: the footer goes below them
    r.run();

    // Page 3 was opened for the row after page 2's limit and stopped when it was full.
    EXPECT_EQ(r.pageCountAtEnd, 3);
    EXPECT_FALSE(r.stoppedPageHadFooter);
    EXPECT_EQ(r.events.last(), u"end"_qs);
    // Pages one and two got footers, while stopped page three did not.
    EXPECT_EQ(r.events.filter(u"footer"_qs).size(), 2);

    const Document& doc = r.document();
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(texts(doc.page(0), u"txt名前"_qs), QStringList({u"r0"_qs, u"r1"_qs, u"r2"_qs}));
    EXPECT_EQ(texts(doc.page(1), u"txt名前"_qs),
              QStringList({u"r3"_qs, u"r4"_qs, u"(空)"_qs, u"(空)"_qs}));
    // Past the last row the bound fields hold nothing.
    EXPECT_EQ(texts(doc.page(1), u"txt金額"_qs),
              QStringList({u"3,050"_qs, u"4,050"_qs, QString(), QString()}));

    // Four rows of 6000 after a header of 1000 end at 26000; the footer follows them instead
    // of overlapping them.
    const Page& p2 = doc.page(1);
    EXPECT_EQ(p2.bands.last().section, SectionKind::PageFooter);
    // 1000 top margin plus 1000 header plus 4 × 6000 rows gives 26000, below the 16838 sheet.
    EXPECT_EQ(p2.bands.last().top, 1000 + 1000 + 4 * 6000);
}

TEST_F(ReportRunTest, PrintWithoutAdvancingRepeatsTheSameRow) {
    auto db = zemko::report::test::makeRows(dir, 3);
    ScriptedReport r;
    buildDesign(r, db);
    // Rows of 500 let all five printed bands fit on one page.
    r.detail().height = 500;
    int repeats = 0;
    r.onDetail = [&](ScriptedReport& rep) {
        // The handler holds r1 back twice, so r1 is formatted three times and printed three times
        // before r2 follows.
        if (rep.dataSource().position() == 1 && repeats < 2) {
            ++repeats;
            rep.setLayoutAction(LayoutAction::PrintWithoutAdvancing);
        }
    };
    r.run();
    ASSERT_EQ(r.document().pageCount(), 1);
    EXPECT_EQ(texts(r.document().page(0), u"txt名前"_qs),
              QStringList({u"r0"_qs, u"r1"_qs, u"r1"_qs, u"r1"_qs, u"r2"_qs}));
    EXPECT_EQ(r.events.filter(u"format:1"_qs).size(), 3);
}

TEST_F(ReportRunTest, StopFromADetailEventKeepsThePagesLaidOutSoFar) {
    auto db = zemko::report::test::makeRows(dir, 5);
    ScriptedReport r;
    buildDesign(r, db);
    r.onDetail = [](ScriptedReport& rep) {
        // Stopping at row r3 records format:3 and then end. r3 is not printed and page two gets no
        // footer.
        if (rep.dataSource().position() == 3)
            rep.stop();
    };
    r.run();
    EXPECT_EQ(r.events.join(u' '),
              u"start header1 format:0 before:0 format:1 before:1 format:2 footer1 header2 "
              u"before:2 format:3 end"_qs);
    ASSERT_EQ(r.document().pageCount(), 2);
    EXPECT_EQ(texts(r.document().page(1), u"txt名前"_qs), QStringList({u"r2"_qs}));
    EXPECT_EQ(r.document().page(1).bandCount(SectionKind::PageFooter), 0);
}

TEST_F(ReportRunTest, AnEmptyTablePrintsOnePageWithHeaderAndFooter) {
    auto db = zemko::report::test::makeRows(dir, 0);
    ScriptedReport r;
    buildDesign(r, db);
    r.run();
    // An empty table still gets one format:eof call and one page with header and footer but no
    // detail band.
    EXPECT_EQ(r.events.join(u' '), u"start header1 format:eof footer1 end"_qs);
    ASSERT_EQ(r.document().pageCount(), 1);
    EXPECT_EQ(r.document().page(0).bandCount(SectionKind::Detail), 0);
}

TEST_F(ReportRunTest, PagesAreNumberedFromZeroAndCanBeRemoved) {
    auto db = zemko::report::test::makeRows(dir, 5);
    ScriptedReport r;
    buildDesign(r, db);
    r.run();
    Document& doc = r.document();
    // Removing a page shifts later indexes down, but each page keeps the number it was laid out
    // with.
    doc.removePage(1);
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(doc.page(0).number, 1);
    EXPECT_EQ(doc.page(1).number, 3);
    // With two pages left, index 2 is out of range.
    EXPECT_THROW(doc.removePage(2), Error);
    EXPECT_THROW(doc.removePage(-1), Error);
    EXPECT_THROW((void)doc.page(2), Error);
    doc.removePage(1);
    doc.removePage(0);
    EXPECT_TRUE(doc.isEmpty());
}

TEST(ReportPaper, SheetSizesInTwips) {
    struct Case {
        QPageSize::PageSizeId paper;
        QPageLayout::Orientation orientation;
        QSize twips;
    };
    // Sizes are in twips, 1440 per inch. A4 is 210 × 297 mm, i.e. 11906 × 16838, and landscape
    // swaps them.
    const Case cases[] = {
        {QPageSize::A4, QPageLayout::Portrait, {11906, 16838}},
        {QPageSize::A4, QPageLayout::Landscape, {16838, 11906}},
        // 182 x 257 mm, not ISO B5 (176 x 250 mm)
        {QPageSize::JisB5, QPageLayout::Portrait, {10318, 14570}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PageSettings::paperTwips(c.paper, c.orientation), c.twips) << c.paper;
}

TEST_F(ReportRunTest, LandscapeMovesTheFooterToTheShorterSheetsBottom) {
    auto db = zemko::report::test::makeRows(dir, 1);
    ScriptedReport r;
    buildDesign(r, db);
    // onStart runs before any page is laid out, so the new orientation and margin apply from page
    // one.
    r.onStart = [](ScriptedReport& rep) {
        rep.pageSettings.orientation = QPageLayout::Landscape;
        rep.pageSettings.bottomMargin = 300;
    };
    r.run();
    const Document& doc = r.document();
    EXPECT_EQ(doc.orientation, QPageLayout::Landscape);
    // 842 × 595 points is A4 landscape (at 72 points per inch).
    EXPECT_EQ(doc.pageLayout().fullRectPoints().size(), QSize(842, 595));
    // Landscape height 11906 minus bottom margin 300 minus footer height 1000 gives 10606.
    EXPECT_EQ(doc.page(0).text(u"LblFoot"_qs)->rect.top(), 11906 - 300 - 1000);
}

TEST_F(ReportRunTest, BoundFieldsShowTheirColumnUnderTheOutputFormat) {
    auto db = zemko::db::Database::create(dir.file(u"w.db"_qs));
    db.execute(u"CREATE TABLE t (k INTEGER, 数量 DOUBLE, 金額 CURRENCY, 日付 DATETIME, "
               u"名 TEXT)"_qs);
    // Stored out of key order: rows come in the table's own order.
    db.execute(u"INSERT INTO t VALUES (2, 1234.5, 12345670000, '2006-07-21', 'b')"_qs);
    // Inserted after k=2, and the expected texts show k=2 printed first.
    db.execute(u"INSERT INTO t VALUES (1, 0, 0, NULL, NULL)"_qs);
    ScriptedReport r;
    r.detail().height = 300;
    r.detail().addField(u"txtK"_qs, 0, 0, 500, 300, u"k"_qs);
    r.detail().addField(u"txt数量"_qs, 0, 0, 500, 300, u"数量"_qs, u"#,##0.00"_qs);
    // With #,### a zero prints empty, while 1234.5 rounds to 1,235.
    r.detail().addField(u"txt数量2"_qs, 0, 0, 500, 300, u"数量"_qs, u"#,###"_qs);
    // 12345670000 currency units print as 1,234,567, so a unit is one ten-thousandth.
    r.detail().addField(u"txt金額"_qs, 0, 0, 500, 300, u"金額"_qs, u"#,##0"_qs);
    r.detail().addField(u"txt日付"_qs, 0, 0, 500, 300, u"日付"_qs, u"yyyy/mm/dd"_qs);
    // Without a format the date still prints as 2006/07/21.
    r.detail().addField(u"txt日付2"_qs, 0, 0, 500, 300, u"日付"_qs);
    r.detail().addField(u"txt名"_qs, 0, 0, 500, 300, u"名"_qs);
    r.dataSource().setDatabasePath(db.path());
    r.dataSource().setTable(u"t"_qs);
    QList<zemko::Value> values;
    r.onDetail = [&](ScriptedReport& rep) {
        // Collected at each detail format, so the eof format adds a third, null value.
        values << rep.detail().field(u"txt金額"_qs)->value();
    };
    r.run();

    const Page& page = r.document().page(0);
    EXPECT_EQ(texts(page, u"txtK"_qs), QStringList({u"2"_qs, u"1"_qs}));
    EXPECT_EQ(texts(page, u"txt数量"_qs), QStringList({u"1,234.50"_qs, u"0.00"_qs}));
    EXPECT_EQ(texts(page, u"txt数量2"_qs), QStringList({u"1,235"_qs, QString()}));
    EXPECT_EQ(texts(page, u"txt金額"_qs), QStringList({u"1,234,567"_qs, u"0"_qs}));
    EXPECT_EQ(texts(page, u"txt日付"_qs), QStringList({u"2006/07/21"_qs, QString()}));
    EXPECT_EQ(texts(page, u"txt日付2"_qs), QStringList({u"2006/07/21"_qs, QString()}));
    EXPECT_EQ(texts(page, u"txt名"_qs), QStringList({u"b"_qs, QString()}));
    ASSERT_EQ(values.size(), 3); // two rows and the end of the data
    EXPECT_EQ(values[0], zemko::Value(zemko::Currency::fromUnits(12345670000)));
    EXPECT_TRUE(values[2].isNull());
}

TEST_F(ReportRunTest, FailuresReachTheCaller) {
    auto db = zemko::report::test::makeRows(dir, 2);
    {
        ScriptedReport r;
        buildDesign(r, db);
        r.dataSource().setTable(u"missing"_qs);
        EXPECT_THROW(r.run(), Error);
        // A second run throws as well, even though the first one failed.
        EXPECT_THROW(r.run(), Error); // a report runs once
    }
    {
        ScriptedReport r;
        buildDesign(r, db);
        r.detail().addField(u"txtX"_qs, 0, 0, 100, 100, u"nosuchcolumn"_qs);
        try {
            r.run();
            FAIL() << "an unknown column must fail";
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().contains(u"nosuchcolumn"_qs)) << e.what();
        }
    }
    {
        ScriptedReport r;
        buildDesign(r, db);
        r.dataSource().setDatabasePath(dir.file(u"nothere.db"_qs));
        // A missing database file fails with the database layer's Error type.
        EXPECT_THROW(r.run(), zemko::db::Error);
    }
    {
        ScriptedReport r;
        buildDesign(r, db);
        r.onDetail = [](ScriptedReport& rep) {
            if (rep.dataSource().position() == 1)
                throw std::runtime_error("handler failed");
        };
        // A handler's own exception reaches the caller unchanged, and the page already begun stays
        // in the document.
        EXPECT_THROW(r.run(), std::runtime_error);
        EXPECT_EQ(r.document().pageCount(), 1);
    }
    {
        // Names are unique within a section, whatever their letter case.
        ScriptedReport r;
        r.detail().addLine(u"Line1"_qs, 0, 0, 0, 0);
        // Line1 and line1 clash in the same section, but the same name in another section is
        // allowed.
        EXPECT_THROW(r.detail().addLine(u"line1"_qs, 0, 0, 0, 0), Error);
        EXPECT_NO_THROW(r.pageHeader().addLine(u"Line1"_qs, 0, 0, 0, 0));
    }
}

TEST_F(ReportRunTest, AHandlerThatNeverStopsEndsWithAnError) {
    auto db = zemko::report::test::makeRows(dir, 1);
    ScriptedReport r;
    buildDesign(r, db);
    // The eof row never advances, so the run never reaches its end on its own.
    r.onDetail = [](ScriptedReport& rep) {
        if (rep.dataSource().eof())
            rep.setLayoutAction(LayoutAction::PrintWithoutAdvancing);
    };
    EXPECT_THROW(r.run(), Error);
    // With automatic breaks, pages are added until Report::maxPages and then the run fails.
    EXPECT_EQ(r.document().pageCount(), Report::maxPages);

    ScriptedReport onePage;
    buildDesign(onePage, db);
    onePage.autoPageBreak = false;
    onePage.onDetail = r.onDetail;
    // With breaks off the run still fails, and stays on its single page.
    EXPECT_THROW(onePage.run(), Error);
    EXPECT_EQ(onePage.document().pageCount(), 1);
}

} // namespace

// A detail box that can grow takes every line of its text; the row grows with it, what lies
// below the box moves down, and a grown row that no longer fits goes to the next page under a
// repeated page header.
TEST_F(ReportRunTest, ACanGrowBoxGrowsItsRowAndARowThatDoesNotFitMovesOn) {
    const Font font{u"ＭＳ Ｐゴシック"_qs, 12, false};
    auto lines = [](int n) {
        QStringList l;
        for (int i = 0; i < n; ++i)
            l << u"行"_qs + QString::number(i);
        // Lines are joined with CR LF. textLinesHeight gives the height they take in the chosen
        // font.
        return l.join(u"\r\n"_qs);
    };
    // Rows start at 2000 and the footer at 14838: the second row is made so tall that the
    // third (1000 high) no longer fits under it.
    int n = 1;
    // Finds the smallest n for which row one (1000), the grown row (700 + text height) and a third
    // 1000 row no longer fit between 2000 and 14838.
    while (2000 + 1000 + 700 + textLinesHeight(lines(n), font) + 1000 <= 14838)
        ++n;
    const int grown = textLinesHeight(lines(n), font);
    // The grown row itself must still fit under the first row, or it would move on instead.
    ASSERT_LE(2000 + 1000 + 700 + grown, 14838);

    auto db = zemko::report::test::makeRows(dir, 3);
    ScriptedReport r;
    zemko::report::test::useSimplePage(r);
    r.pageHeader().height = 1000;
    r.pageHeader().addLabel(u"Lblタイトル"_qs, 100, 0, 3000, 400, u"一覧表"_qs);
    r.detail().height = 1000;
    r.detail().addField(u"txt名前"_qs, 3000, 100, 2000, 300, u"名前"_qs);
    // Box 300 high. The grown row's height is 1000 − 300 + grown, the 700 + grown checked below.
    Field& info = r.detail().addField(u"txt情報"_qs, 0, 100, 3000, 300);
    info.font = font;
    info.canGrow = true;
    r.detail().addLine(u"Line1"_qs, 0, 900, 9000, 900);
    r.pageFooter().height = 1000;
    r.dataSource().setDatabase(db);
    r.dataSource().setTable(u"rows"_qs);
    r.onDetail = [&](ScriptedReport& s) {
        // Only row r1 (position 1) gets n lines, while the others get a single line that fits
        // without growth.
        s.detail().field(u"txt情報")->text = s.dataSource().position() == 1 ? lines(n) : u"一行"_qs;
    };
    r.run();

    const Document& doc = r.document();
    ASSERT_EQ(doc.pageCount(), 2);
    const Page& p1 = doc.page(0);
    ASSERT_EQ(p1.bandCount(SectionKind::Detail), 2);
    QList<int> heights;
    for (const Band& b : p1.bands)
        if (b.section == SectionKind::Detail)
            heights << b.height;
    EXPECT_EQ(heights, QList<int>({1000, 700 + grown}));

    const QList<const TextItem*> info1 = p1.texts(u"txt情報"_qs);
    EXPECT_EQ(info1[0]->rect, QRect(1000, 2100, 3000, 300)); // one line fits: no growth
    // Row r1's band starts at 3000, so the grown box sits at 3100 with its full text height.
    EXPECT_EQ(info1[1]->rect, QRect(1000, 3100, 3000, grown));
    // This field starts level with the box, not below it, so it stays at 3100.
    EXPECT_EQ(p1.texts(u"txt名前"_qs)[1]->rect, QRect(4000, 3100, 2000, 300));
    // The line lies below the box and moves down by grown − 300: 3000 + 900 + grown − 300.
    EXPECT_EQ(p1.lines(u"Line1"_qs)[1]->from, QPoint(1000, 3000 + 900 + grown - 300));

    const Page& p2 = doc.page(1);
    EXPECT_EQ(texts(p2, u"Lblタイトル"_qs), QStringList({u"一覧表"_qs}));
    EXPECT_EQ(texts(p2, u"txt名前"_qs), QStringList({u"r2"_qs}));
    // Row r2 moved to page two and starts at 2000 under the repeated header, so its field sits at
    // 2100.
    EXPECT_EQ(p2.text(u"txt名前"_qs)->rect.top(), 2100);
}

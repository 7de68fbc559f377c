/*
 * Tests the order report's paging and geometry for each layout: how many pages a given number of
 * filled lines gives, and that every page carries exactly its row limit, padded with blank rows.
 * They also check page numbers, the twip positions of bands and rows, paper settings and margin
 * offsets taken from the layout row, and that repeated runs give the same output. Each test fills
 * the fixture's input with fillLines or setLine, calls run for a layout id and reads the resulting
 * document's pages by control name. The last test compares heading separators with row separators
 * on an unrun report from createOrderReport.
 */
#include "order_report_fixture.h"

#include <QPageSize>

using namespace Qt::Literals::StringLiterals;

using namespace zemko::orderprint;
using namespace zemko::orderprint::test;
using zemko::report::SectionKind;

namespace {

// One boundary case: a layout, how many filled lines go in, and the page total that must come out.
struct PageCase {
    OrderLayoutId layout;
    int lines;
    int pages;
};

// The boundary line counts of every layout's page-total table.
const PageCase pageCases[] = {
    {OrderLayoutId::HA4, 1, 1},   {OrderLayoutId::HA4, 30, 1},  {OrderLayoutId::HA4, 31, 2},
    {OrderLayoutId::HA4, 70, 2},  {OrderLayoutId::HA4, 71, 3},  {OrderLayoutId::HA4, 99, 3},
    {OrderLayoutId::HA4B, 16, 1}, {OrderLayoutId::HA4B, 17, 2}, {OrderLayoutId::HA4B, 38, 2},
    {OrderLayoutId::HA4B, 39, 3}, {OrderLayoutId::HA4B, 60, 3}, {OrderLayoutId::HA4B, 61, 4},
    {OrderLayoutId::HA4B, 82, 4}, {OrderLayoutId::HA4B, 83, 5}, {OrderLayoutId::HA4B, 99, 5},
    {OrderLayoutId::HA4C, 17, 1}, {OrderLayoutId::HA4C, 18, 2}, {OrderLayoutId::HA4C, 41, 2},
    {OrderLayoutId::HA4C, 42, 3}, {OrderLayoutId::HA4C, 65, 3}, {OrderLayoutId::HA4C, 66, 4},
    {OrderLayoutId::HA4C, 89, 4}, {OrderLayoutId::HA4C, 90, 5}, {OrderLayoutId::HA4C, 99, 5},
    {OrderLayoutId::HB5, 11, 1},  {OrderLayoutId::HB5, 12, 2},  {OrderLayoutId::HB5, 29, 2},
    {OrderLayoutId::HB5, 30, 3},  {OrderLayoutId::HB5, 47, 3},  {OrderLayoutId::HB5, 48, 4},
    {OrderLayoutId::HB5, 65, 4},  {OrderLayoutId::HB5, 66, 5},  {OrderLayoutId::HB5, 83, 5},
    {OrderLayoutId::HB5, 84, 6},  {OrderLayoutId::HB5, 99, 6},
};

// The table implies first and later page sizes of 30/40 for HA4, 16/22 for HA4B, 17/24 for HA4C
// and 11/18 for HB5. For HA4, 30 lines fit page one, 31 spill onto page two, and 70 = 30 + 40
// still fit two pages.
TEST_F(OrderReportTest, PageTotalAndRowsPerPageAtTheBoundaries) {
    for (const PageCase& c : pageCases) {
        const OrderLayout& l = orderLayout(c.layout);
        // Labels every failure inside the loop with the layout name and line count, since all
        // cases share one test.
        SCOPED_TRACE(QString(l.reportName + u" lines "_s + QString::number(c.lines)).toStdString());
        fillLines(c.lines);
        const auto r = run(c.layout);
        EXPECT_EQ(r->TotalPages, c.pages);
        const auto& doc = r->document();
        // A hard assert, so the page loop below never indexes a page that was not produced.
        ASSERT_EQ(doc.pageCount(), c.pages);
        // A running line number across pages, so each row is checked against its position in the
        // whole table, not just on its page.
        int line = 0;
        for (int p = 0; p < doc.pageCount(); ++p) {
            const auto& page = doc.page(p);
            // Page one uses firstPageLines, every later page nextPageLines.
            const int limit = p == 0 ? l.firstPageLines : l.nextPageLines;
            // Every page holds exactly its row limit, filled lines first, then empty rows.
            EXPECT_EQ(page.bandCount(SectionKind::Detail), limit) << "page " << p + 1;
            const QStringList names = texts(page, u"txt品名"_s);
            ASSERT_EQ(names.size(), limit);
            for (const QString& name : names) {
                ++line;
                // Rows up to c.lines must read 品目N, and all later rows must be empty. For HA4 with
                // 31 lines, page two starts with 品目31 and its next 39 rows are blank.
                EXPECT_EQ(name, line <= c.lines ? u"品目"_s + QString::number(line) : QString())
                    << "row " << line;
            }
            // cp holds the 1-based current page and tcp the page total.
            EXPECT_EQ(textOf(page, u"cp"_s), QString::number(p + 1));
            EXPECT_EQ(textOf(page, u"tcp"_s), QString::number(c.pages));
            EXPECT_EQ(page.bandCount(SectionKind::PageHeader), 1);
            EXPECT_EQ(page.bandCount(SectionKind::PageFooter), 1);
        }
    }
}

// With no filled line, no layout prints a page of blank rows: the total is 0 and the document is
// empty.
TEST_F(OrderReportTest, NoFilledLineGivesNoPage) {
    fillLines(0);
    for (OrderLayoutId id : allLayouts) {
        const auto r = run(id);
        EXPECT_EQ(r->TotalPages, 0);
        EXPECT_TRUE(r->document().isEmpty()) << r->layout().reportName.toStdString();
    }
}

TEST_F(OrderReportTest, NinetyNineLinesFillTheLastPageWithBlankRuledRows) {
    fillLines(99);
    // Blank rows left on the last page: HA4 30+40+40 = 110 rows minus 99 gives 11; HA4B 16+4×22 =
    // 104 gives 5; HA4C 17+4×24 = 113 gives 14; HB5 11+5×18 = 101 gives 2.
    const std::pair<OrderLayoutId, int> blanks[] = {{OrderLayoutId::HA4, 11},
                                                    {OrderLayoutId::HA4B, 5},
                                                    {OrderLayoutId::HA4C, 14},
                                                    {OrderLayoutId::HB5, 2}};
    for (const auto& [id, expectedBlanks] : blanks) {
        const auto r = run(id);
        SCOPED_TRACE(r->layout().reportName.toStdString());
        const auto& last = r->document().page(r->document().pageCount() - 1);
        const QStringList names = texts(last, u"txt品名"_s);
        ASSERT_EQ(names.size(), r->layout().nextPageLines);
        EXPECT_EQ(names.count(QString()), expectedBlanks);
        // The row just before the blanks holds the last filled line.
        EXPECT_EQ(names[names.size() - expectedBlanks - 1], u"品目99"_s);
        // Blank rows print no number, unit or remark, but every rule of the row.
        for (const char16_t* field : {u"txt数量", u"txt単位", u"txt単価", u"txt金額", u"txt備考"}) {
            const QStringList values = texts(last, QString::fromUtf16(field));
            // Starts at the first blank row. It is bounded by values.size(), so a field with fewer
            // entries is never read out of range.
            for (int i = names.size() - expectedBlanks; i < values.size(); ++i)
                EXPECT_EQ(values[i], QString()) << QString::fromUtf16(field).toStdString();
        }
        // Each of these rules appears once per row, so its count equals the row count, blank rows
        // included.
        for (const char16_t* rule : {u"Line25", u"Line26", u"Line29", u"Line33"})
            EXPECT_EQ(last.lines(QString::fromUtf16(rule)).size(), names.size());
    }
}

TEST_F(OrderReportTest, RowsPrintWhereTheyStandInTheTable) {
    // Lines 1 to 3, a blank line 4, line 5: the count says 3, line 5 still prints in place.
    fillLines(5);
    setLine(4, {{u"品名"_s, zemko::Value::null()},
                {u"数量"_s, zemko::Value::null()},
                {u"単位"_s, zemko::Value::null()},
                {u"単価"_s, zemko::Value::null()},
                {u"金額"_s, zemko::Value::null()},
                {u"備考"_s, zemko::Value::null()}});
    input.lineCount = 3;
    const auto r = run(OrderLayoutId::HA4);
    ASSERT_EQ(r->document().pageCount(), 1);
    const QStringList names = texts(r->document().page(0), u"txt品名"_s);
    EXPECT_EQ(names.mid(0, 6),
              QStringList({u"品目1"_s, u"品目2"_s, u"品目3"_s, QString(), u"品目5"_s, QString()}));

    // A line that falls after the last counted page does not print.
    setLine(45, {{u"品名"_s, u"品目45"_s}, {u"金額"_s, zemko::Currency::fromInteger(4500)}});
    const auto cut = run(OrderLayoutId::HA4);
    ASSERT_EQ(cut->document().pageCount(), 1);
    EXPECT_FALSE(cut->document().page(0).allTexts().contains(u"品目45"_s));
}

// Every value is in twips. HA4 has left and top margins of 600 and 800, a page-one header of 3550
// and rows 330 high.
TEST_F(OrderReportTest, RowsAndSectionsStandAtTheirTwips) {
    fillLines(31);
    const auto r = run(OrderLayoutId::HA4);
    const auto& doc = r->document();
    ASSERT_EQ(doc.pageCount(), 2);
    // Margins 600 / 800; header 3550, rows of 330 on page one.
    const auto& p1 = doc.page(0);
    EXPECT_EQ(p1.bands[0].top, 800);
    EXPECT_EQ(p1.bands[0].height, 3550);
    const auto rows = p1.texts(u"txt品名"_s);
    // Row text starts 120 to the right of the left margin and 30 below the row top: x = 720, y =
    // 800 + 3550 + 30 = 4380.
    EXPECT_EQ(rows[0]->rect, QRect(600 + 120, 800 + 3550 + 30, 4620, 255));
    // The 30th row (index 29): 4350 + 29 × 330 + 30 = 13950.
    EXPECT_EQ(rows[29]->rect.top(), 800 + 3550 + 29 * 330 + 30);
    // Line25 starts at the foot of row one: y = 4350 + 330 = 4680.
    EXPECT_EQ(p1.lines(u"Line25"_s)[0]->from, QPoint(600 + 80, 800 + 3550 + 330));
    // The page footer, 2000 high, ends at the bottom margin of 300.
    const auto* memo = p1.text(u"txtメモ"_s);
    ASSERT_NE(memo, nullptr);
    // 16838 twips is the A4 height. The footer top is 16838 − 300 − 2000 = 14538, and the memo
    // sits 75 below that, at 14613.
    EXPECT_EQ(memo->rect.top(), 16838 - 300 - 2000 + 75);
    // Page two: header 1170, then the rows.
    const auto& p2 = doc.page(1);
    EXPECT_EQ(p2.bands[0].height, 1170);
    // Page two's shorter header puts its first row at 800 + 1170 + 30 = 2000.
    EXPECT_EQ(p2.texts(u"txt品名"_s)[0]->rect.top(), 800 + 1170 + 30);
    EXPECT_EQ(p2.texts(u"txt品名"_s)[0]->text, u"品目31"_s);
}

// Page settings and the document must agree on paper and orientation for each layout. Margins are
// in twips, and only HB5 has a nonzero right margin.
TEST_F(OrderReportTest, PaperOrientationMarginsAndCaptionPerLayout) {
    struct Expect {
        OrderLayoutId id;
        QPageSize::PageSizeId paper;
        QPageLayout::Orientation orientation;
        int left, top, right, bottom;
        QString caption;
    };
    const Expect expects[] = {
        {OrderLayoutId::HA4, QPageSize::A4, QPageLayout::Portrait, 600, 800, 0, 300, u"発注書"_s},
        {OrderLayoutId::HA4B, QPageSize::A4, QPageLayout::Portrait, 800, 800, 0, 300, u"発注書"_s},
        {OrderLayoutId::HA4C, QPageSize::A4, QPageLayout::Landscape, 1000, 800, 0, 300,
         u"発注書"_s},
        {OrderLayoutId::HB5, QPageSize::JisB5, QPageLayout::Portrait, 800, 900, 100, 300,
         u"B5発注書"_s},
    };
    for (const Expect& e : expects) {
        const auto r = run(e.id);
        SCOPED_TRACE(r->layout().reportName.toStdString());
        EXPECT_EQ(r->pageSettings.paperSize, e.paper);
        EXPECT_EQ(r->pageSettings.orientation, e.orientation);
        EXPECT_EQ(r->pageSettings.leftMargin, e.left);
        EXPECT_EQ(r->pageSettings.topMargin, e.top);
        EXPECT_EQ(r->pageSettings.rightMargin, e.right);
        EXPECT_EQ(r->pageSettings.bottomMargin, e.bottom);
        // The document title carries the layout's caption.
        EXPECT_EQ(r->document().title, e.caption);
        EXPECT_EQ(r->document().paperSize, e.paper);
        EXPECT_EQ(r->document().orientation, e.orientation);
    }
    // JIS B5 is 182 x 257 mm; Type C lies on its side.
    const QSize b5 = run(OrderLayoutId::HB5)->document().paperTwips();
    // 182 mm is about 10318 twips and 257 mm about 14570. The tolerance of 2 absorbs rounding.
    EXPECT_NEAR(b5.width(), 182 / 25.4 * 1440, 2);
    EXPECT_NEAR(b5.height(), 257 / 25.4 * 1440, 2);
    const QSize tyC = run(OrderLayoutId::HA4C)->document().paperTwips();
    EXPECT_GT(tyC.width(), tyC.height());
}

// LM and TM are added to the layout's own margins: 600 + 100 = 700 and 800 − 50 = 750, so a
// negative value moves the page up. Row capacity stays at 30.
TEST_F(OrderReportTest, MarginsFollowLmAndTmWithoutChangingTheRows) {
    // emplace makes a default row in which only LM and TM are set.
    input.layoutRow.emplace();
    input.layoutRow->LM = 100;
    input.layoutRow->TM = -50;
    fillLines(31);
    const auto r = run(OrderLayoutId::HA4);
    EXPECT_EQ(r->pageSettings.leftMargin, 700);
    EXPECT_EQ(r->pageSettings.topMargin, 750);
    ASSERT_EQ(r->document().pageCount(), 2);
    EXPECT_EQ(r->document().page(0).bandCount(SectionKind::Detail), 30);
    // Header controls move with the new margins: 6520 and 992 are offsets from them.
    EXPECT_EQ(r->document().page(0).text(u"txt自社名"_s)->rect.topLeft(),
              QPoint(700 + 6520, 750 + 992));

    // Without a row of its own the layout keeps its own margins.
    input.layoutRow.reset();
    const auto plain = run(OrderLayoutId::HA4);
    EXPECT_EQ(plain->pageSettings.leftMargin, 600);
    EXPECT_EQ(plain->pageSettings.topMargin, 800);
}

// Two runs of the same layout must give equal texts on every page, so a run must not leave changes
// in the layout the next run prints from.
TEST_F(OrderReportTest, EveryPrintStartsFromTheStoredDesign) {
    fillLines(45);
    for (OrderLayoutId id : allLayouts) {
        const auto first = run(id);
        const auto second = run(id);
        ASSERT_EQ(first->document().pageCount(), second->document().pageCount());
        for (int p = 0; p < first->document().pageCount(); ++p)
            EXPECT_EQ(first->document().page(p).allTexts(), second->document().page(p).allTexts());
        // The page-one header of the second print is complete again.
        EXPECT_EQ(textOf(second->document().page(0), u"txt自社名"_s), u"株式会社ゼムコ"_s);
    }
}

TEST_F(OrderReportTest, HeadingSeparatorsLineUpWithTheRowSeparators) {
    for (OrderLayoutId id : allLayouts) {
        // Built with createOrderReport and never run, so the design's own line positions are
        // compared.
        auto r = createOrderReport(id, input);
        const OrderLayout& l = r->layout();
        SCOPED_TRACE(l.reportName.toStdString());
        // HB5 names its fifth row rule Line45, and the other layouts Line33. The matching header
        // separator name comes from bandSeparator5.
        const QString rowRule5 = id == OrderLayoutId::HB5 ? u"Line45"_s : u"Line33"_s;
        const std::pair<QString, QString> pairs[] = {{u"Line36"_s, u"Line29"_s},
                                                     {u"Line37"_s, u"Line30"_s},
                                                     {u"Line38"_s, u"Line31"_s},
                                                     {u"Line39"_s, u"Line32"_s},
                                                     {l.bandSeparator5, rowRule5}};
        for (const auto& [head, row] : pairs) {
            ASSERT_NE(r->pageHeader().line(head), nullptr) << head.toStdString();
            ASSERT_NE(r->detail().line(row), nullptr) << row.toStdString();
            // A heading separator and its row separator must share the same x1.
            EXPECT_EQ(r->pageHeader().line(head)->x1, r->detail().line(row)->x1);
        }
        // laterSeparatorX must list the five header separator positions in the order of pairs. The
        // bound of 5 matches the five entries of pairs.
        for (std::size_t k = 0; k < 5; ++k)
            EXPECT_EQ(l.laterSeparatorX[k], r->pageHeader().line(pairs[k].first)->x1);
    }
}

} // namespace

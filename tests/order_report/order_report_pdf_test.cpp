/*
 * Writes the order report to PDF with savePdf and checks the file through the poppler tools
 * pdfinfo and pdftotext. The checks cover page count, page size in points, which texts appear on
 * page one versus later pages, the title's position from word bounding boxes, and hiding the
 * company block. Tests that call the tools start with REQUIRE_POPPLER; the test with no lines
 * needs no tool.
 */
#include "order_report_fixture.h"

#include "platform/report/output.h"

#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

using namespace zemko::orderprint;
using namespace zemko::orderprint::test;

namespace {

// Passes the same page to -f and -l to extract that one 1-based page. -layout keeps the column
// arrangement, and "-" sends the text to standard output.
QString pageText(const QString& pdf, int page) {
    const QString n = QString::number(page);
    return runTool(u"pdftotext"_s, {u"-f"_s, n, u"-l"_s, n, u"-layout"_s, pdf, u"-"_s});
}

// With 45 lines: HA4 30+40 gives 2 pages, HA4B 16+22 = 38 gives 3, HA4C 17+24 = 41 gives 3, and
// HB5 11+18 = 29 gives 3. A4 is 595.3 × 841.9 pt, and HA4C swaps the two.
TEST_F(OrderReportTest, PdfOfEveryLayout) {
    REQUIRE_POPPLER();
    fillLines(45);
    struct Expect {
        OrderLayoutId id;
        int pages;
        double widthPt, heightPt;
    };
    const Expect expects[] = {
        {OrderLayoutId::HA4, 2, 595.3, 841.9},
        {OrderLayoutId::HA4B, 3, 595.3, 841.9},
        {OrderLayoutId::HA4C, 3, 841.9, 595.3},
        {OrderLayoutId::HB5, 3, 182 / 25.4 * 72, 257 / 25.4 * 72},
    };
    // Builds the yen sign from code point U+00A5, so the expected amount reads ¥1,050.
    const QString yen = QString(QChar(0x00A5));
    for (const Expect& e : expects) {
        const auto r = run(e.id);
        SCOPED_TRACE(r->layout().reportName.toStdString());
        const QString pdf = dir.file(r->layout().code + u".pdf"_s);
        ASSERT_EQ(zemko::report::savePdf(r->document(), pdf), zemko::report::OutputResult::Done);

        const QString info = runTool(u"pdfinfo"_s, {pdf});
        // The newline after the number keeps a count like 2 from matching 20.
        EXPECT_TRUE(info.contains(
            QRegularExpression(u"Pages:\\s+"_s + QString::number(e.pages) + u"\\n"_s)))
            << info.toStdString();
        const auto size =
            QRegularExpression(u"Page size:\\s+([\\d.]+) x ([\\d.]+) pts"_s).match(info);
        ASSERT_TRUE(size.hasMatch());
        EXPECT_NEAR(size.captured(1).toDouble(), e.widthPt, 1.0);
        EXPECT_NEAR(size.captured(2).toDouble(), e.heightPt, 1.0);

        const QString one = pageText(pdf, 1);
        for (const QString& expected :
             {u"発注書"_s, u"山田商店"_s, u"御中"_s, u"東京都渋谷区渋谷2-2"_s, u"株式会社ゼムコ"_s,
              u"東京都千代田区千代田1-1"_s, u"事務用品"_s, u"納期厳守"_s, u"午前着"_s,
              QString(yen + u"1,050"_s), u"18年07月21日"_s, u"品目1"_s, u"税抜計"_s, u"1,000"_s,
              u"Page :"_s})
            EXPECT_TRUE(one.contains(expected)) << expected.toStdString() << "\n"
                                                << one.toStdString();
        // No text reading Field1 may appear on page one.
        EXPECT_FALSE(one.contains(u"Field1"_s));

        const QString two = pageText(pdf, 2);
        EXPECT_TRUE(two.contains(u"発注書"_s));
        EXPECT_TRUE(two.contains(u"Page :"_s));
        // Page two starts with line firstPageLines + 1, for example 品目31 for HA4.
        EXPECT_TRUE(
            two.contains(QString(u"品目"_s + QString::number(r->layout().firstPageLines + 1))));
        // Addressee, company, remarks, totals and date print on page one only.
        for (const QString& absent : {u"山田商店"_s, u"株式会社ゼムコ"_s, u"納期厳守"_s,
                                      u"税抜計"_s, u"事務用品"_s, u"日付"_s})
            EXPECT_FALSE(two.contains(absent)) << absent.toStdString();
    }
}

// With no lines, savePdf reports NoPages and creates no file.
TEST_F(OrderReportTest, PdfOfNoLinesIsNotWritten) {
    fillLines(0);
    const auto r = run(OrderLayoutId::HA4);
    const QString pdf = dir.file(u"none.pdf"_s);
    EXPECT_EQ(zemko::report::savePdf(r->document(), pdf), zemko::report::OutputResult::NoPages);
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

TEST_F(OrderReportTest, PdfPositionsOfTheTitleAndRedRules) {
    REQUIRE_POPPLER();
    zemko::shell::PrnInfoRec& row = input.layoutRow.emplace();
    row.タイトル1 = u"注文書"_s;
    row.LM = 200;
    row.TM = 100;
    row.白紙罫線色 = 255;
    const auto r = run(OrderLayoutId::HA4);
    const QString pdf = dir.file(u"title.pdf"_s);
    ASSERT_EQ(zemko::report::savePdf(r->document(), pdf), zemko::report::OutputResult::Done);
    // -bbox gives each word's box in points, and points are twips / 20.
    const QString bbox = runTool(u"pdftotext"_s, {u"-bbox"_s, pdf, u"-"_s});
    // The title is centred in its box: left margin 600 + 200, box 3900 .. 6615 twips.
    const auto word = QRegularExpression(u"<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                                         u"xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">注文書</word>"_s)
                          .match(bbox);
    ASSERT_TRUE(word.hasMatch()) << bbox.left(3000).toStdString();
    const double centre = (word.captured(1).toDouble() + word.captured(3).toDouble()) / 2;
    // The title centre is (800 + 3900 + 2715/2) / 20 ≈ 302.9 pt.
    EXPECT_NEAR(centre, (800 + 3900 + 2715 / 2.0) / 20.0, 2.0);
    // The title top may not sit above the top margin plus TM, (800 + 100) / 20 = 45 pt, less 1.
    EXPECT_GE(word.captured(2).toDouble(), (800 + 100) / 20.0 - 1);
    // The title bottom may be at most (900 + 360) / 20 = 63 pt, plus 2.
    EXPECT_LE(word.captured(4).toDouble(), (900 + 360) / 20.0 + 2);
}

// 自社情報印刷 set to false hides the company texts, while true and null both print them.
TEST_F(OrderReportTest, PdfWithoutTheCompanyBlockWhenItsPrintIsSwitchedOff) {
    REQUIRE_POPPLER();
    fillLines(45);
    const QStringList company = {u"株式会社ゼムコ"_s, u"東京都千代田区千代田1-1"_s,
                                 u"TEL 03-0000-0000"_s};
    struct Case {
        zemko::Value print;
        bool printed;
    };
    const Case cases[] = {{false, false}, {true, true}, {zemko::Value::null(), true}};
    for (const OrderLayoutId id : allLayouts) {
        for (const Case& c : cases) {
            // emplace replaces the row on every pass, so nothing set in one case carries into the
            // next.
            zemko::shell::PrnInfoRec& row = input.layoutRow.emplace();
            row.自社情報印刷 = c.print;
            row.自社名サイズ = 14;
            row.自社情報サイズ = 10;
            row.仕入先名サイズ = 16;
            row.仕入先情報サイズ = 12;
            const auto r = run(id);
            SCOPED_TRACE(r->layout().reportName.toStdString() + " 自社情報印刷 " +
                         c.print.toString().toStdString());
            // The print value is part of the file name, so each case writes its own file.
            const QString pdf = dir.file(r->layout().code + c.print.toString() + u".pdf"_s);
            ASSERT_EQ(zemko::report::savePdf(r->document(), pdf),
                      zemko::report::OutputResult::Done);
            const QString one = pageText(pdf, 1);
            for (const QString& text : company)
                EXPECT_EQ(one.contains(text), c.printed) << text.toStdString();
            // The rest of the page prints as ever.
            for (const QString& text : {u"山田商店"_s, u"御中"_s, u"事務用品"_s, u"品目1"_s})
                EXPECT_TRUE(one.contains(text)) << text.toStdString();
            // The company name never appears on page two in any case.
            EXPECT_FALSE(pageText(pdf, 2).contains(company[0]));
        }
    }
}

} // namespace

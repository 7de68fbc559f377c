#include "report_fixture.h"

#include "platform/report/error.h"
#include "platform/report/output.h"
#include "platform/report/painter.h"
#include "platform/report/preview_window.h"

#include <QAction>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <cmath>
#include <gtest/gtest.h>

using namespace zemko::report;
using zemko::report::test::ScriptedReport;

namespace {

// A small report on JIS B5: a title at a known place and one row per record.
Document makeDocument(const zemko::test::TempDir& dir, int rows, int rowHeight = 500) {
    QFont::insertSubstitution(u"ＭＳ Ｐゴシック"_qs, u"IPAPGothic"_qs);
    auto db = zemko::report::test::makeRows(dir, rows);
    ScriptedReport r;
    r.caption = u"B5発注書"_qs;
    r.pageSettings.paperSize = QPageSize::JisB5;
    r.pageSettings.leftMargin = 800;
    r.pageSettings.topMargin = 900;
    r.pageSettings.bottomMargin = 300;
    r.pageHeader().height = 1000;
    Label& title = r.pageHeader().addLabel(u"Lblタイトル"_qs, 1200, 200, 4000, 400, u"発注書"_qs);
    title.font.size = 18;
    title.font.bold = true;
    r.pageHeader().addPageCounter(u"cp"_qs, 8000, 200, 500, 300);
    r.pageHeader().addFrame(u"Shape2"_qs, 0, 700, 9000, 300).color = QColor(Qt::red);
    r.detail().height = rowHeight;
    r.detail().addField(u"txt品名"_qs, 100, 50, 4000, 300, u"名前"_qs).font.size = 12;
    r.detail().addField(u"txt金額"_qs, 4200, 50, 2000, 300, u"金額"_qs, u"#,##0"_qs).alignment =
        Qt::AlignRight | Qt::AlignVCenter;
    r.detail().addLine(u"Line25"_qs, 0, rowHeight - 10, 9000, rowHeight - 10).style = Qt::DotLine;
    r.pageFooter().height = 600;
    Field& memo = r.pageFooter().addField(u"txtメモ"_qs, 0, 0, 3000, 600);
    memo.text = u"一行目\r\n二行目"_qs;
    Field& wrapped = r.pageFooter().addField(u"txtWrap"_qs, 5000, 0, 800, 900);
    wrapped.text = u"alpha beta gamma"_qs;
    wrapped.wordWrap = true;
    r.dataSource().setDatabase(db);
    r.dataSource().setTable(u"rows"_qs);
    r.run();
    return r.takeDocument();
}

QString tool(const QString& name) {
    return QStandardPaths::findExecutable(name);
}

QString runTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pdfPageCount(const QString& pdf) {
    const QString info = runTool(tool(u"pdfinfo"_qs), {pdf});
    const auto m = QRegularExpression(u"Pages:\\s+(\\d+)"_qs).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

#define REQUIRE_POPPLER()                                                                          \
    if (tool(u"pdftotext"_qs).isEmpty() || tool(u"pdfinfo"_qs).isEmpty())                          \
    GTEST_SKIP() << "pdftotext/pdfinfo (poppler-utils) are not installed"

class ReportOutputTest : public ::testing::Test {
protected:
    void TearDown() override { setPrintDialogRunner({}); }
    zemko::test::TempDir dir;
};

TEST_F(ReportOutputTest, PdfHoldsThePagesTextsAndPositions) {
    REQUIRE_POPPLER();
    // Rows of 500 twips from 900 + 1000 down to the footer at 14570 - 300 - 600: 23 a page.
    const Document doc = makeDocument(dir, 30);
    ASSERT_EQ(doc.pageCount(), 2);
    const QString pdf = dir.file(u"out.pdf"_qs);
    ASSERT_EQ(savePdf(doc, pdf), OutputResult::Done);

    EXPECT_EQ(pdfPageCount(pdf), 2);
    const QString info = runTool(tool(u"pdfinfo"_qs), {pdf});
    const auto size = QRegularExpression(u"Page size:\\s+([\\d.]+) x ([\\d.]+) pts"_qs).match(info);
    ASSERT_TRUE(size.hasMatch()) << info.toStdString();
    // 182 x 257 mm
    EXPECT_NEAR(size.captured(1).toDouble(), 182 / 25.4 * 72, 0.5);
    EXPECT_NEAR(size.captured(2).toDouble(), 257 / 25.4 * 72, 0.5);
    EXPECT_TRUE(info.contains(u"B5発注書"_qs)) << info.toStdString();

    const QString page1 =
        runTool(tool(u"pdftotext"_qs), {u"-f"_qs, u"1"_qs, u"-l"_qs, u"1"_qs, pdf, u"-"_qs});
    EXPECT_TRUE(page1.contains(u"発注書"_qs)) << page1.toStdString();
    EXPECT_TRUE(page1.contains(u"r22"_qs));
    EXPECT_FALSE(page1.contains(u"r23"_qs));
    EXPECT_TRUE(page1.contains(u"22,050"_qs));
    EXPECT_TRUE(page1.contains(u"一行目"_qs));
    EXPECT_TRUE(page1.contains(u"二行目"_qs));
    const QString page2 =
        runTool(tool(u"pdftotext"_qs), {u"-f"_qs, u"2"_qs, u"-l"_qs, u"2"_qs, pdf, u"-"_qs});
    EXPECT_TRUE(page2.contains(u"r29"_qs));

    // The title starts at left margin 800 + 1200 = 2000 twips = 100 pt, inside its box from
    // 900 + 200 = 1100 twips (55 pt) down.
    const QString bbox = runTool(tool(u"pdftotext"_qs),
                                 {u"-bbox"_qs, u"-f"_qs, u"1"_qs, u"-l"_qs, u"1"_qs, pdf, u"-"_qs});
    const auto word =
        QRegularExpression(u"<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                           u"yMax=\"([\\d.]+)\">発注書</word>"_qs)
            .match(bbox);
    ASSERT_TRUE(word.hasMatch()) << bbox.left(2000).toStdString();
    EXPECT_NEAR(word.captured(1).toDouble(), 100.0, 1.0);
    EXPECT_GE(word.captured(2).toDouble(), 55.0 - 0.5);
    EXPECT_LE(word.captured(4).toDouble(), 55.0 + 20.0 + 0.5);
    // Three 18-point full-width characters.
    EXPECT_NEAR(word.captured(3).toDouble() - word.captured(1).toDouble(), 54.0, 2.0);
    // A right-aligned amount ends at the right edge of its box: 800 + 4200 + 2000 = 7000 twips.
    const auto amount =
        QRegularExpression(u"xMax=\"([\\d.]+)\" yMax=\"[\\d.]+\">50</word>"_qs).match(bbox);
    ASSERT_TRUE(amount.hasMatch());
    EXPECT_NEAR(amount.captured(1).toDouble(), 350.0, 1.0);

    // A field with word wrap breaks its text into lines inside its box.
    auto wordTop = [&](const QString& w) {
        const auto m =
            QRegularExpression(u"yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" yMax=\"[\\d.]+\">"_qs + w +
                               u"</word>"_qs)
                .match(bbox);
        return m.hasMatch() ? m.captured(1).toDouble() : -1.0;
    };
    EXPECT_GT(wordTop(u"alpha"_qs), 0);
    EXPECT_GT(wordTop(u"beta"_qs), wordTop(u"alpha"_qs) + 5);
    EXPECT_GT(wordTop(u"gamma"_qs), wordTop(u"beta"_qs) + 5);

    // The Japanese texts are drawn with the IPA font that stands in for the stored name.
    const QString fonts = tool(u"pdffonts"_qs);
    if (!fonts.isEmpty()) {
        EXPECT_TRUE(runTool(fonts, {pdf}).contains(u"IPAPGothic"_qs));
    }
}

TEST_F(ReportOutputTest, PdfOfNoPagesOrToAnUnwritablePlace) {
    const Document empty;
    const QString pdf = dir.file(u"empty.pdf"_qs);
    EXPECT_EQ(savePdf(empty, pdf), OutputResult::NoPages);
    EXPECT_FALSE(QFile::exists(pdf));

    const Document doc = makeDocument(dir, 2);
    const QString bad = dir.file(u"no/such/folder/out.pdf"_qs);
    try {
        savePdf(doc, bad);
        FAIL() << "writing into a missing folder must fail";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains(bad)) << e.what();
    }
}

TEST_F(ReportOutputTest, PrintingGoesThroughTheDialog) {
    REQUIRE_POPPLER();
    const Document doc = makeDocument(dir, 30);
    const QString out = dir.file(u"printed.pdf"_qs);
    int asked = 0;

    // Cancelled: nothing printed.
    setPrintDialogRunner([&](QPrinter& printer, QWidget*) {
        ++asked;
        EXPECT_EQ(printer.docName(), u"B5発注書"_qs);
        EXPECT_EQ(printer.fromPage(), 1);
        EXPECT_EQ(printer.toPage(), 2);
        EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::JisB5);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out);
        return false;
    });
    EXPECT_EQ(printWithDialog(doc), OutputResult::Cancelled);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(QFile::exists(out));

    // No pages: no dialog, nothing printed.
    EXPECT_EQ(printWithDialog(Document{}), OutputResult::NoPages);
    EXPECT_EQ(asked, 1);

    // Accepted: every page.
    setPrintDialogRunner([&](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out);
        return true;
    });
    EXPECT_EQ(printWithDialog(doc), OutputResult::Done);
    EXPECT_EQ(pdfPageCount(out), 2);
    const QString text = runTool(tool(u"pdftotext"_qs), {out, u"-"_qs});
    EXPECT_TRUE(text.contains(u"r29"_qs));

    // A page range chosen in the dialog.
    const QString second = dir.file(u"second.pdf"_qs);
    setPrintDialogRunner([&](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(second);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 2);
        return true;
    });
    EXPECT_EQ(printWithDialog(doc), OutputResult::Done);
    EXPECT_EQ(pdfPageCount(second), 1);
    const QString page = runTool(tool(u"pdftotext"_qs), {second, u"-"_qs});
    EXPECT_TRUE(page.contains(u"r29"_qs));
    EXPECT_FALSE(page.contains(u"r0\n"_qs));

    // A printer that cannot print is reported, not a crash.
    setPrintDialogRunner([&](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.file(u"missing/folder/x.pdf"_qs));
        return true;
    });
    EXPECT_THROW(printWithDialog(doc), Error);
}

TEST_F(ReportOutputTest, PreviewShowsThePagesAndPrints) {
    const Document doc = makeDocument(dir, 30);
    auto* window = new PreviewWindow(doc);
    window->previewWidget()->updatePreview();
    EXPECT_EQ(window->shownPageCount(), 2);
    EXPECT_EQ(window->windowTitle(), u"B5発注書"_qs);
    EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_FALSE(window->isModal());

    // Printing from the preview: a failure becomes a signal, a cancel says nothing.
    QSignalSpy failed(window, &PreviewWindow::printFailed);
    setPrintDialogRunner([&](QPrinter& printer, QWidget* parent) {
        EXPECT_EQ(parent, window);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.file(u"missing/folder/x.pdf"_qs));
        return true;
    });
    window->print();
    ASSERT_EQ(failed.size(), 1);
    EXPECT_FALSE(failed.first().first().toString().isEmpty());
    setPrintDialogRunner([](QPrinter&, QWidget*) { return false; });
    window->print();
    EXPECT_EQ(failed.size(), 1);
    delete window;

    // A document without pages: nothing to show, nothing to print.
    auto* empty = new PreviewWindow(Document{});
    empty->previewWidget()->updatePreview();
    EXPECT_EQ(empty->shownPageCount(), 0);
    EXPECT_FALSE(empty->findChild<QAction*>(u"previewPrint"_qs)->isEnabled());
    delete empty;
}

TEST_F(ReportOutputTest, PreviewRunsAReportThatHasNotRun) {
    auto db = zemko::report::test::makeRows(dir, 3);
    ScriptedReport r;
    r.caption = u"一覧"_qs;
    r.detail().height = 300;
    r.detail().addField(u"txt名前"_qs, 0, 0, 2000, 300, u"名前"_qs);
    r.dataSource().setDatabase(db);
    r.dataSource().setTable(u"rows"_qs);
    PreviewWindow* window = showPreview(r);
    EXPECT_TRUE(r.hasRun());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->document().pageCount(), 1);
    window->close(); // deletes itself

    ScriptedReport broken;
    broken.dataSource().setTable(u"missing"_qs);
    broken.dataSource().setDatabase(db);
    EXPECT_THROW(showPreview(broken), Error);
}

TEST_F(ReportOutputTest, PaintingScalesTwipsToTheDevice) {
    // One page with a frame 1440 twips from the corner, painted at 96 dpi: 96 pixels.
    Document doc;
    Page& page = doc.appendPage();
    page.items.append(FrameItem{u"f"_qs, SectionKind::Detail, QRect(1440, 1440, 1440, 1440),
                                QColor(Qt::black), 15, Qt::SolidLine});
    // Sizes that make no sense draw nothing, or something, but never fail.
    for (double size : {0.0, -5.0, std::nan(""), 1e12}) {
        TextItem t;
        t.rect = QRect(0, 0, 1000, 300);
        t.text = u"x"_qs;
        t.font.size = size;
        page.items.append(t);
    }
    QImage image(300, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(96.0 / 1440, 96.0 / 1440);
    paintPage(painter, doc.page(0));
    painter.end();
    EXPECT_NE(image.pixel(96, 140), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(140, 140), qRgb(255, 255, 255)); // not filled
    EXPECT_EQ(image.pixel(90, 140), qRgb(255, 255, 255));
}

} // namespace

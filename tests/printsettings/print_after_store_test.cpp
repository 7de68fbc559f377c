// A layout stored on its settings screen and then an order printed to PDF: the print shows the
// stored title, font, size, bold switch, rule colour and margin shifts.
#include "screen_fixture.h"

#include "order/print/print_inputs.h"
#include "orderprint/order_report.h"
#include "platform/report/output.h"
#include "platform/ui/fonts.h"
#include "platform/ui/number_box.h"
#include "platform/ui/text_box.h"

#include <QCheckBox>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QToolButton>

using namespace zemko::printsettings;
using namespace zemko::printsettings::test;
using namespace Qt::Literals::StringLiterals;
using zemko::orderprint::OrderLayoutId;

namespace {

// Runs the executable found on the search path, waits up to 60 seconds and returns its standard
// output decoded as UTF-8.
QString runTool(const QString& name, const QStringList& args) {
    QProcess p;
    p.start(QStandardPaths::findExecutable(name), args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A word's box on page one, in points.
struct WordBox {
    // Coordinates are in points, as pdftotext reports them; found stays false when the word is
    // missing.
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    bool found = false;
    double centreX() const { return (xMin + xMax) / 2; }
    double height() const { return yMax - yMin; }
};

// Asks pdftotext for page one only, with -bbox word boxes written to standard output, and matches
// the first word element whose text is exactly the escaped word. With no match it returns a
// default box with found false, so callers assert found before using the coordinates.
WordBox wordBox(const QString& pdf, const QString& word) {
    const QString bbox =
        runTool(u"pdftotext"_s, {u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, u"-bbox"_s, pdf, u"-"_s});
    const auto m = QRegularExpression(u"<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                                      u"xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">"_s +
                                      QRegularExpression::escape(word) + u"</word>"_s)
                       .match(bbox);
    if (!m.hasMatch())
        return {};
    return {m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
            m.captured(4).toDouble(), true};
}

// Page one rendered at `dpi`.
QImage render(const QString& pdf, int dpi) {
    // With -singlefile, pdftoppm writes stem plus ".png" (for plain.pdf, plain.pdf.page.png), so
    // each render of the same PDF overwrites the previous image.
    const QString stem = pdf + u".page"_s;
    runTool(u"pdftoppm"_s, {u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, u"-r"_s, QString::number(dpi),
                            u"-png"_s, u"-singlefile"_s, pdf, stem});
    return QImage(stem + u".png"_s);
}

int countPixels(const QImage& image, QRect area, bool (*test)(QRgb)) {
    // A null area means the whole image; any other area is clipped to the image so pixel() stays
    // in range. The loops include the bottom and right edges.
    area = area.isNull() ? image.rect() : area.intersected(image.rect());
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += test(image.pixel(x, y)) ? 1 : 0;
    return n;
}

bool isRed(QRgb p) {
    return qRed(p) > 180 && qGreen(p) < 100 && qBlue(p) < 100;
}
bool isInk(QRgb p) {
    return qGray(p) < 128;
}

// SetUp gives the order fixed company settings and print switches, and fills w明細 with 99 rows.
// Only rows 1 to 3 carry an item at 1 × 100, so the amounts add up to the 300 total used in print.
class PrintAfterStore : public SetPrnScreen {
protected:
    void SetUp() override {
        SetPrnScreen::SetUp();
        zemko::ui::installFontSubstitutions();
        using namespace zemko::shell;
        CompanySettings.自社名 = u"株式会社ゼムコ"_s;
        CompanySettings.自社情報 = u"東京都千代田区"_s;
        CompanySettings.年号 = u"和暦"_s;
        CompanySettings.小数 = u"使用しない"_s;
        PrnData = {};
        PrnData.日付印刷 = true;
        PrnData.単価印刷 = true;
        PrnData.金額印刷 = true;
        WorkDB.execute(u"DELETE FROM w明細"_s);
        for (int n = 1; n <= 99; ++n) {
            if (n <= 3)
                WorkDB.execute(u"INSERT INTO w明細 (行番号, 品名, 数量, 単位, 単価, 金額) "
                               u"VALUES (?, ?, 1, '個', 100, 100)"_s,
                               {n, QString(u"品目"_s + QString::number(n))});
            else
                WorkDB.execute(u"INSERT INTO w明細 (行番号) VALUES (?)"_s, {n});
        }
    }

    // Prints the order in the A4 layout as the order screen does and saves it as a PDF.
    QString print(const QString& name, zemko::report::Font* supplierFont = nullptr) {
        // Fixed order values; fillPrintData must succeed for the A4 layout before the report is
        // built and run.
        zemko::order::OrderPrintValues v;
        v.日付 = u"平成18年07月21日"_s;
        v.仕入先名 = u"山田商店"_s;
        v.仕入先情報 = u"東京都渋谷区"_s;
        v.敬称 = u"御中"_s;
        v.合計 = zemko::Currency::fromInteger(300);
        EXPECT_TRUE(zemko::order::fillPrintData(OrderLayoutId::HA4, v).ok());
        auto report = zemko::orderprint::createOrderReport(OrderLayoutId::HA4,
                                                           zemko::order::orderReportInput());
        report->run();
        // When asked, the font of the supplier-name item on page one is copied out; supplierFont
        // stays unchanged if that item is absent.
        if (supplierFont) {
            const zemko::report::TextItem* t = report->document().page(0).text(u"txt仕入先名");
            if (t)
                *supplierFont = t->font;
        }
        const QString pdf = dir.file(name);
        EXPECT_EQ(zemko::report::savePdf(report->document(), pdf),
                  zemko::report::OutputResult::Done);
        return pdf;
    }

    // The Yes answer is queued before the click, since registering asks a question first; the last
    // box must be the completion notice.
    void store(SetPrnForm* form) {
        presenter.answer(zemko::ui::MessageAnswer::Yes);
        child<QToolButton>(form, u"cmd登録")->click();
        ASSERT_EQ(presenter.last().title, u"登録完了"_s);
    }
};

// The reload after the register button: a layout that cannot be read again keeps what PrnInfo
// held, and the notice says so.
TEST_F(PrintAfterStore, AReloadThatCannotReadTheLayoutShowsTheNotice) {
    SetPrnForm* form = open(PrintLayoutScreen::HA4);
    zemko::shell::PrnInfo[0].タイトル1 = u"今の題"_s;
    // Renaming the table makes the reload after registering fail, while PrnInfo still holds the
    // title set above.
    zemko::shell::DataDB.execute(u"ALTER TABLE 印刷情報 RENAME TO 印刷情報_old"_s);
    // Reset so that the count of boxes covers only this click.
    presenter.reset();
    presenter.answer(zemko::ui::MessageAnswer::No);
    child<QToolButton>(form, u"cmd登録")->click();
    ASSERT_EQ(presenter.boxes().size(), 2); // the question, then the notice
    EXPECT_EQ(presenter.last().title, u"エラー"_s);
    EXPECT_TRUE(presenter.last().text.startsWith(u"印刷設定を読み込めませんでした。\n\n"_s))
        << presenter.last().text.toStdString();
    EXPECT_EQ(zemko::shell::PrnInfo[0].タイトル1, zemko::Value(u"今の題"_s));
    zemko::shell::DataDB.execute(u"ALTER TABLE 印刷情報_old RENAME TO 印刷情報"_s);
}

TEST_F(PrintAfterStore, TheNextPrintShowsTheStoredLayout) {
    // Every check below reads the PDFs through poppler tools, so the test is skipped without them.
    for (const char16_t* t : {u"pdftotext", u"pdffonts", u"pdftoppm"}) {
        if (QStandardPaths::findExecutable(qs(t)).isEmpty())
            GTEST_SKIP() << "poppler-utils are not installed";
    }
    const QString plain = print(u"plain.pdf"_s);
    ASSERT_EQ(zemko::shell::PrnInfoIndex, -1) << "no row yet: the report's own design";

    SetPrnForm* form = open(PrintLayoutScreen::HA4);
    child<zemko::ui::TextBox>(form, u"txtタイトル1")->setText(u"注文書"_s);
    child<zemko::ui::NumberBox>(form, u"numLM")->setValue(200);
    child<zemko::ui::NumberBox>(form, u"numTM")->setValue(100);
    // Each queued answer is used by the double-click that follows it: the font answer by the font
    // box's editor, the colour answer by the rule-colour picture.
    dialogs.fontAnswers.push_back(FontChoice{u"ＭＳ ゴシック"_s, 20, true});
    QTest::mouseDClick(child<zemko::ui::TextBox>(form, u"txt発注先名フォント")->editor(),
                       Qt::LeftButton);
    dialogs.colourAnswers.push_back(QColor(255, 0, 0));
    QTest::mouseDClick(child<QWidget>(form, u"Pic罫線色"), Qt::LeftButton);
    store(form);
    EXPECT_EQ(zemko::shell::PrnInfo[0].タイトル1, zemko::Value(u"注文書"_s));
    EXPECT_EQ(zemko::shell::PrnInfo[0].白紙罫線色, zemko::Value(255));

    zemko::report::Font boldFont;
    const QString styled = print(u"styled.pdf"_s, &boldFont);
    EXPECT_EQ(boldFont, (zemko::report::Font{u"ＭＳ ゴシック"_s, 20, true}));
    // Storing again with bold off gives a print that differs from the styled one only in bold.
    child<QCheckBox>(form, u"chk発注先名太字")->setChecked(false);
    store(form);
    zemko::report::Font regularFont;
    const QString regular = print(u"regular.pdf"_s, &regularFont);
    EXPECT_FALSE(regularFont.bold);

    // Title and margins: the title moves right by LM and down by TM (20 twips to the point).
    const WordBox before = wordBox(plain, u"発注書"_s);
    // LM 200 twips is 10 points to the right and TM 100 twips is 5 points down, each with a
    // tolerance of 1 point.
    const WordBox after = wordBox(styled, u"注文書"_s);
    ASSERT_TRUE(before.found);
    ASSERT_TRUE(after.found);
    // The stored title replaces the design's title rather than being printed next to it.
    EXPECT_FALSE(wordBox(styled, u"発注書"_s).found);
    EXPECT_NEAR(after.centreX() - before.centreX(), 200 / 20.0, 1.0);
    EXPECT_NEAR(after.yMin - before.yMin, 100 / 20.0, 1.0);

    // The supplier name in the stored font and size (the design prints it at 16 points).
    // "ＭＳ ゴシック" prints in the font that stands in for it; the design uses only the P fonts.
    const QRegularExpression gothic(u"^(\\w+\\+)?IPAGothic\\s"_s,
                                    QRegularExpression::MultilineOption);
    // The pattern allows a subset prefix such as "ABCDEF+" before the font name at the start of a
    // line of the pdffonts listing.
    const QString fonts = runTool(u"pdffonts"_s, {styled});
    EXPECT_TRUE(fonts.contains(gothic)) << fonts.toStdString();
    EXPECT_FALSE(runTool(u"pdffonts"_s, {plain}).contains(gothic));
    const WordBox name16 = wordBox(plain, u"山田商店"_s);
    const WordBox name20 = wordBox(styled, u"山田商店"_s);
    ASSERT_TRUE(name16.found);
    ASSERT_TRUE(name20.found);
    // A 20-point name over a 16-point one gives a height ratio of 1.25, allowed to be off by 0.08.
    EXPECT_NEAR(name20.height() / name16.height(), 20.0 / 16.0, 0.08);

    // Bold: the same name at the same size carries more ink than in the regular print.
    const int dpi = 150;
    // Converts a word box from points to pixels at 150 dpi: the factor is 150/72, about 2.08, so
    // xMin 100 points becomes pixel 208.
    const auto pixels = [dpi](const WordBox& b) {
        const double f = dpi / 72.0;
        return QRect(QPoint(int(b.xMin * f), int(b.yMin * f)),
                     QPoint(int(b.xMax * f), int(b.yMax * f)));
    };
    const WordBox nameRegular = wordBox(regular, u"山田商店"_s);
    ASSERT_TRUE(nameRegular.found);
    const int boldInk = countPixels(render(styled, dpi), pixels(name20), isInk);
    const int regularInk = countPixels(render(regular, dpi), pixels(nameRegular), isInk);
    // Bold must carry more than 10% more dark pixels; with 1000 in the regular print, the bold one
    // needs over 1100.
    EXPECT_GT(boldInk, regularInk * 11 / 10) << boldInk << " vs " << regularInk;

    // The rules and headings in the stored colour.
    EXPECT_GT(countPixels(render(styled, 60), {}, isRed), 500);
    EXPECT_LT(countPixels(render(plain, 60), {}, isRed), 20);
}

} // namespace

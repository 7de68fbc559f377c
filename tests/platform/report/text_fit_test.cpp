// Texts of one line that do not fit their box are drawn narrower, then smaller, never cut off.
#include "platform/report/output.h"
#include "platform/report/text_fit.h"
#include "tests/support/temp_dir.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageSize>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace zemko::report;
using namespace Qt::Literals::StringLiterals;

namespace {

TextItem item(const QString& text, int width, Qt::Alignment alignment = Qt::AlignRight,
              double points = 12) {
    QFont::insertSubstitution(u"ＭＳ Ｐゴシック"_s, u"IPAPGothic"_s);
    TextItem t;
    t.name = u"txt"_s;
    t.rect = QRect(1440, 1440, width, 300);
    t.text = text;
    t.font.size = points;
    t.alignment = alignment | Qt::AlignVCenter;
    t.color = Qt::black;
    return t;
}

double naturalWidth(const TextItem& t) {
    return QFontMetricsF(reportFont(t.font)).size(Qt::TextSingleLine, t.text).width();
}

TEST(TextFit, OneLineNarrowerThenSmallerUntilItFits) {
    const QString number = u"-99,999,999.99"_s;
    const double natural = naturalWidth(item(number, 1));
    ASSERT_GT(natural, 1000);

    // Wide enough: drawn as it is.
    {
        const TextFit fit = fitText(item(number, static_cast<int>(natural) + 1));
        EXPECT_FALSE(fit.condensed());
        EXPECT_EQ(fit.font.pixelSize(), 240);
        EXPECT_NEAR(fit.width(), natural, 0.01);
    }
    // A little too narrow: condensed at its own size, leaving the gap free.
    {
        const int box = static_cast<int>(natural * 0.9);
        const TextFit fit = fitText(item(number, box));
        EXPECT_TRUE(fit.condensed());
        EXPECT_EQ(fit.font.pixelSize(), 240);
        EXPECT_NEAR(fit.width(), box - fittedTextGap, 0.5);
        EXPECT_GE(fit.horizontalScale, minimumCondense);
    }
    // Far too narrow: condensed to the limit and made smaller.
    {
        const int box = static_cast<int>(natural * 0.4);
        const TextFit fit = fitText(item(number, box));
        EXPECT_LT(fit.font.pixelSize(), 240);
        EXPECT_GE(fit.horizontalScale, minimumCondense - 0.02);
        EXPECT_LE(fit.horizontalScale, 1.0);
        EXPECT_LE(fit.width(), box - fittedTextGap + 0.01);
        EXPECT_GT(fit.width(), box - fittedTextGap - 5);
    }
    // Every box width, from roomy to absurdly small: the drawn width never exceeds the box.
    for (int box = 2000; box >= 20; box -= 37) {
        for (const QString& text : {number, u"Page :"_s, u"品名の長い商品名称"_s}) {
            const TextItem t = item(text, box, Qt::AlignLeft, 11.5);
            const TextFit fit = fitText(t);
            const double drawn = QFontMetricsF(fit.font).size(Qt::TextSingleLine, text).width() *
                                 fit.horizontalScale;
            EXPECT_LE(drawn, box + 0.01) << text.toStdString() << " in " << box;
        }
    }
}

TEST(TextFit, TextsOfSeveralLinesAndOddSizesAreLeftAlone) {
    TextItem lines = item(u"一行目がとても長い住所の行です\n二行目"_s, 300, Qt::AlignLeft);
    EXPECT_FALSE(isSingleLine(lines));
    EXPECT_FALSE(fitText(lines).condensed());
    EXPECT_EQ(fitText(lines).font.pixelSize(), 240);
    lines.text = u"一行目がとても長い住所の行です\r二行目"_s;
    EXPECT_FALSE(fitText(lines).condensed());

    TextItem wrapped = item(u"alpha beta gamma delta"_s, 300, Qt::AlignLeft);
    wrapped.wordWrap = true;
    EXPECT_FALSE(isSingleLine(wrapped));
    EXPECT_FALSE(fitText(wrapped).condensed());

    for (double size : {0.0, -3.0, std::nan("")}) {
        const TextFit fit = fitText(item(u"12,345"_s, 100, Qt::AlignRight, size));
        EXPECT_FALSE(fit.condensed());
    }
    EXPECT_FALSE(fitText(item(QString(), 10)).condensed());
    EXPECT_FALSE(fitText(item(u"1"_s, 0)).condensed());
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

// The painted text, as a PDF reader sees it: the whole number, inside its box.
TEST(TextFit, PdfShowsTheWholeTextInsideItsBox) {
    if (tool(u"pdftotext"_s).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    zemko::test::TempDir dir;
    Document doc;
    Page& page = doc.appendPage();
    // Boxes in whole points: 1440 twips from the corner, 300 and 200 twips apart.
    struct Box {
        QString text;
        int width;
        Qt::Alignment alignment;
    };
    const Box boxes[] = {
        {u"1,120.00"_s, 600, Qt::AlignRight},       // a little too narrow
        {u"-9,999,999,999"_s, 600, Qt::AlignRight}, // far too narrow
        {u"12,345.00"_s, 3000, Qt::AlignRight},     // wide enough
        {u"Page:"_s, 300, Qt::AlignLeft},           // a label too narrow for its colon
        {u"100,000,000"_s, 700, Qt::AlignHCenter},
    };
    int y = 1440;
    for (const Box& b : boxes) {
        TextItem t = item(b.text, b.width, b.alignment);
        t.rect.moveTop(y);
        page.items.append(t);
        y += 400;
    }
    const QString pdf = dir.file(u"fit.pdf"_s);
    ASSERT_EQ(savePdf(doc, pdf), OutputResult::Done);
    const QString bbox = runTool(tool(u"pdftotext"_s), {u"-bbox"_s, pdf, u"-"_s});
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.text.toStdString());
        const auto m =
            QRegularExpression(
                uR"re(<word xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)" yMax="[\d.]+">)re"_s +
                QRegularExpression::escape(b.text) + u"</word>"_s)
                .match(bbox);
        ASSERT_TRUE(m.hasMatch()) << bbox.toStdString();
        const double left = m.captured(1).toDouble() * 20;
        const double right = m.captured(2).toDouble() * 20;
        EXPECT_GE(left, 1440 - 5);
        EXPECT_LE(right, 1440 + b.width + 5);
        if (b.alignment == Qt::AlignRight) { // the right edge stays where it was
            EXPECT_NEAR(right, 1440 + b.width, 10);
        }
    }
}

} // namespace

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
            const double drawn =
                QFontMetricsF(fit.font).size(Qt::TextSingleLine, fit.text).width() *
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

// A text that would have to be drawn narrower than half its width is drawn at half its width and
// cut with "…" at the box; a number never is.
TEST(TextFit, IllegiblyNarrowTextIsCutWithAnEllipsisButANumberIsNot) {
    const QString name = QString(300, u'株');
    const TextItem t = item(name, 3685, Qt::AlignLeft);
    const TextFit fit = fitText(t);
    ASSERT_TRUE(fit.text.endsWith(u"…"_s));
    const QString kept = fit.text.chopped(1);
    EXPECT_TRUE(name.startsWith(kept));
    EXPECT_GT(kept.size(), 20);
    // Half as wide as the text in its own font, and inside the box with the gap free.
    const double own = QFontMetricsF(reportFont(t.font)).horizontalAdvance(fit.text);
    EXPECT_NEAR(fit.width() / own, minimumFitRatio, 0.02);
    EXPECT_LE(fit.width(), 3685 - fittedTextGap + 0.01);
    // One more character would not fit.
    const QString longer = name.left(kept.size() + 1) + u"…"_s;
    EXPECT_GT(QFontMetricsF(fit.font).horizontalAdvance(longer) * fit.horizontalScale,
              3685 - fittedTextGap);

    // Just legible: narrowed, not cut.
    const QString shorter = QString(40, u'株');
    const double natural = naturalWidth(item(shorter, 1));
    const TextFit narrowed = fitText(item(shorter, static_cast<int>(natural * 0.55) + 40));
    EXPECT_EQ(narrowed.text, shorter);

    // Numbers, with a currency sign and blanks too, keep every digit however narrow the box.
    for (const QString& number : {u"-9,999,999,999"_s, u"\u00A5 12,345,678,901"_s, u"0.50"_s}) {
        EXPECT_TRUE(isNumberText(number)) << number.toStdString();
        EXPECT_EQ(fitText(item(number, 200)).text, number);
    }
    for (const QString& text : {u"登録数 : 1/2"_s, u"-"_s, u"1a"_s, u"TEL 03"_s})
        EXPECT_FALSE(isNumberText(text)) << text.toStdString();
}

// In a box that grows, a line wider than the box is broken between two characters: every line
// fits, and the lines together are the text.
TEST(TextFit, WrapLinesBreaksBetweenCharactersUntilEveryLineFits) {
    Font font;
    font.size = 12;
    QFont::insertSubstitution(u"ＭＳ Ｐゴシック"_s, u"IPAPGothic"_s);
    const QFontMetricsF metrics(reportFont(font));
    const QString address = u"東京都千代田区丸の内一丁目一番𠮷野ビル"_s;
    const QString phone = u"TEL 03-1234-5678 FAX 03-1234-5679"_s;
    const QString text = u"〒100-0005\r\n"_s + address + u"\r\n"_s + phone;
    const int width = 2000;
    ASSERT_GT(metrics.horizontalAdvance(address), width);
    ASSERT_GT(metrics.horizontalAdvance(phone), width);

    const QString wrapped = wrapLines(text, font, width);
    const QStringList lines = wrapped.split(u'\n');
    EXPECT_GT(lines.size(), 4);
    for (const QString& line : lines) {
        EXPECT_LE(metrics.horizontalAdvance(line), width) << line.toStdString();
        EXPECT_FALSE(line.isEmpty());
        EXPECT_FALSE(line.front().isLowSurrogate()) << "a character split";
    }
    QString joined = lines.join(QString());
    EXPECT_EQ(joined, QString(text).remove(u'\r').remove(u'\n'));
    EXPECT_EQ(lines.first(), u"〒100-0005"_s);
    // Each piece is as long as fits: the next character would not.
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        if (lines[i] == u"〒100-0005"_s || !lines[i + 1].size())
            continue;
        const QString more = lines[i] + lines[i + 1].front();
        if (address.contains(more) || phone.contains(more)) {
            EXPECT_GT(metrics.horizontalAdvance(more), width) << more.toStdString();
        }
    }

    // Lines that fit leave the text as it is, its line breaks included.
    EXPECT_EQ(wrapLines(text, font, 20000), text);
    // A character wider than the box stands on a line of its own.
    EXPECT_EQ(wrapLines(u"東京"_s, font, 10), u"東\n京"_s);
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

// The painted text, as a PDF reader sees it: the whole number, inside its box; a text too
// narrow to read cut with "…" inside its box.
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
        // a label too narrow for its colon, still legible
        {u"Page:"_s, static_cast<int>(naturalWidth(item(u"Page:"_s, 1)) * 0.7) + fittedTextGap,
         Qt::AlignLeft},
        {QString(60, u'株'), 1500, Qt::AlignLeft}, // illegibly narrow: cut with "…"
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
        // Every number whole; the text too narrow to read, as far as it fits, and "…".
        const QString drawn = fitText(item(b.text, b.width, b.alignment)).text;
        EXPECT_EQ(drawn.endsWith(u"…"_s), b.text.startsWith(u"株"_s));
        const auto m =
            QRegularExpression(
                uR"re(<word xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)" yMax="[\d.]+">)re"_s +
                QRegularExpression::escape(drawn) + u"</word>"_s)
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

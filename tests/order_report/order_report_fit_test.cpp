// The largest numbers the order screen accepts print whole, in every layout: every digit reaches
// the PDF, and every text lies inside its box (a text cut off at its box still reaches pdftotext
// whole, so the widths are compared with the boxes, in the page primitives and in the PDF).
#include "order_report_fixture.h"

#include "platform/report/output.h"
#include "platform/report/text_fit.h"

#include <QFontMetricsF>
#include <QRegularExpression>

using namespace zemko::orderprint;
using namespace zemko::orderprint::test;
using namespace Qt::Literals::StringLiterals;
using zemko::Currency;
using zemko::report::Page;
using zemko::report::TextItem;

namespace {

// One word of `pdftotext -bbox`, in points.
struct Word {
    QString text;
    QRectF box;
};

QList<Word> pdfWords(const QString& pdf, int page) {
    const QString n = QString::number(page);
    const QString xml = runTool(u"pdftotext"_s, {u"-bbox"_s, u"-f"_s, n, u"-l"_s, n, pdf, u"-"_s});
    static const QRegularExpression re(
        uR"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"_s);
    QList<Word> words;
    for (auto it = re.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        QString text = m.captured(5);
        text.replace(u"&amp;"_s, u"&"_s).replace(u"&lt;"_s, u"<"_s).replace(u"&gt;"_s, u">"_s);
        words.append({text, QRectF(topLeft, bottomRight)});
    }
    return words;
}

QRectF inPoints(const QRect& twips) {
    return QRectF(twips.x() / 20.0, twips.y() / 20.0, twips.width() / 20.0, twips.height() / 20.0);
}

// The largest values of the order screen's boxes and columns, with the sign given.
struct Extremes {
    double quantity;      // 数量: ±999,999.99
    Currency price;       // 単価: ±99,999,999.99
    Currency amount;      // 金額 and every total: ±9,999,999,999
    QString quantityText; // as printed under the decimal setting
    QString priceText;
    QString amountText;
};

class OrderReportFitTest : public OrderReportTest {
protected:
    // Every line of the order holds the extremes; so do the totals and the order amount.
    void fillWithExtremes(const Extremes& e, int lines) {
        fillLines(lines);
        for (int n = 1; n <= lines; ++n)
            setLine(n, {{u"数量"_s, e.quantity}, {u"単価"_s, e.price}, {u"金額"_s, e.amount}});
        zemko::shell::PrnDataRec& data = input.data;
        data.税抜計 = data.消費税 = data.合計 = data.発注金額 = e.amount;
    }
};

const Currency maxPrice = Currency::fromUnits(999'999'999'900);
const Currency maxAmount = Currency::fromInteger(9'999'999'999);

TEST_F(OrderReportFitTest, LargestNumbersPrintWholeInsideTheirBoxes) {
    REQUIRE_POPPLER();
    struct Case {
        QString setting; // 小数
        Extremes e;
    };
    const Case cases[] = {
        {u"数量+単価"_s,
         {999'999.99, maxPrice, maxAmount, u"999,999.99"_s, u"99,999,999.99"_s,
          u"9,999,999,999"_s}},
        {u"数量+単価"_s,
         {-999'999.99, -maxPrice, -maxAmount, u"-999,999.99"_s, u"-99,999,999.99"_s,
          u"-9,999,999,999"_s}},
        // Whole numbers: the largest values round up to one more digit.
        {u"使用しない"_s,
         {-999'999.99, -maxPrice, -maxAmount, u"-1,000,000"_s, u"-100,000,000"_s,
          u"-9,999,999,999"_s}},
    };
    const QString yen = QString(QChar(0x00A5));
    for (const Case& c : cases) {
        input.company.小数 = c.setting;
        for (OrderLayoutId id : allLayouts) {
            // Two pages: page one with the totals and a later page with its own page group.
            fillWithExtremes(c.e, orderLayout(id).firstPageLines + 1);
            auto report = createOrderReport(id, input);
            report->run();
            const auto& doc = report->document();
            SCOPED_TRACE(report->layout().reportName.toStdString() + " " + c.setting.toStdString() +
                         " " + c.e.amountText.toStdString());
            ASSERT_EQ(doc.pageCount(), 2);

            const QString pdf = dir.file(report->layout().code + u".pdf"_s);
            ASSERT_EQ(zemko::report::savePdf(doc, pdf), zemko::report::OutputResult::Done);

            for (int p = 0; p < doc.pageCount(); ++p) {
                SCOPED_TRACE("page " + std::to_string(p + 1));
                const Page& page = doc.page(p);
                // The primitives hold the numbers as formatted.
                if (p == 0) {
                    EXPECT_EQ(textOf(page, u"txt数量"_s), c.e.quantityText);
                    EXPECT_EQ(textOf(page, u"txt単価"_s), c.e.priceText);
                    EXPECT_EQ(textOf(page, u"txt金額"_s), c.e.amountText);
                    for (const QString& total : {u"txt税抜計"_s, u"txt消費税"_s, u"txt合計"_s})
                        EXPECT_EQ(textOf(page, total), c.e.amountText);
                    EXPECT_EQ(textOf(page, u"txt発注金額"_s), yen + c.e.amountText);
                }

                // Every text of one line, measured in the font it is drawn with, fits its box.
                for (const auto& item : page.items) {
                    const auto* t = std::get_if<TextItem>(&item);
                    if (!t || t->text.isEmpty() || !zemko::report::isSingleLine(*t))
                        continue;
                    const zemko::report::TextFit fit = zemko::report::fitText(*t);
                    const double drawn =
                        QFontMetricsF(fit.font).size(Qt::TextSingleLine, t->text).width() *
                        fit.horizontalScale;
                    EXPECT_LE(drawn, t->rect.width() + 0.5)
                        << t->name.toStdString() << " " << t->text.toStdString();
                }

                // In the PDF: every digit of every number, inside the number's box.
                const QList<Word> words = pdfWords(pdf, p + 1);
                const QString pageText =
                    runTool(u"pdftotext"_s, {u"-f"_s, QString::number(p + 1), u"-l"_s,
                                             QString::number(p + 1), pdf, u"-"_s});
                int checked = 0;
                for (const auto& item : page.items) {
                    const auto* t = std::get_if<TextItem>(&item);
                    const bool number =
                        t && !t->text.isEmpty() &&
                        (t->name.startsWith(u"txt") || t->name == u"cp"_s || t->name == u"tcp"_s) &&
                        !t->text.contains(QRegularExpression(u"[^-0-9,.\\x{A5}]"_s));
                    if (!number)
                        continue;
                    EXPECT_TRUE(pageText.contains(t->text)) << t->text.toStdString();
                    const QRectF box = inPoints(t->rect);
                    // The word drawn at this box's height with this text.
                    const Word* found = nullptr;
                    for (const Word& w : words) {
                        if (w.text == t->text && w.box.center().y() > box.top() &&
                            w.box.center().y() < box.bottom() && w.box.right() > box.left() &&
                            w.box.left() < box.right())
                            found = &w;
                    }
                    ASSERT_NE(found, nullptr) << t->name.toStdString() << " "
                                              << t->text.toStdString() << " not found whole";
                    EXPECT_GE(found->box.left(), box.left() - 0.5) << t->name.toStdString();
                    EXPECT_LE(found->box.right(), box.right() + 0.5) << t->name.toStdString();
                    ++checked;
                }
                // Page one: the order amount, three totals and the rows' numbers; page two the
                // rows' numbers and the page numbers.
                EXPECT_GT(checked, p == 0 ? 5 : 3);

                // "Page :" keeps its colon, inside its box.
                const TextItem* label = page.text(u"LblPage"_s);
                ASSERT_NE(label, nullptr);
                const QRectF box = inPoints(label->rect);
                bool colon = false;
                for (const Word& w : words) {
                    if (w.text == u":"_s && box.contains(w.box.center()))
                        colon = w.box.right() <= box.right() + 0.5;
                }
                EXPECT_TRUE(colon);
            }
        }
    }
}

} // namespace

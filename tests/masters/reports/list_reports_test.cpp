/*
 * Tests the supplier and product list reports: page breaks from row geometry in twips, rows that
 * grow for details of several lines, fitting of long text checked again in the printed PDF, the
 * print-date and count labels, price formatting, and the preview entry points. Each test fills the
 * work database's w仕入先マスタ or w商品マスタ, builds a report from ListReportInputs, calls run(), then
 * inspects the laid-out pages by item name. The preview test instead goes through the shared shell
 * state and a scripted presenter, and clears WorkDB at its end.
 */
#include "masters/reports/list_reports.h"
#include "masters/reports/product_list_report.h"
#include "masters/reports/supplier_list_report.h"
#include "platform/db/currency.h"
#include "platform/report/output.h"
#include "platform/report/preview_window.h"
#include "platform/report/text_fit.h"
#include "platform/report/text_metrics.h"
#include "platform/ui/fonts.h"
#include "platform/ui/message_presenter.h"
#include "shell/shared_module.h"
#include "tests/support/delivered_databases.h"
#include "tests/support/temp_dir.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace zemko::masters;
using zemko::report::Page;
using zemko::report::TextItem;

namespace {

// Collects the text of every item with that name on the page, in the order the page holds them.
QStringList texts(const Page& page, const QString& name) {
    QStringList list;
    for (const TextItem* t : page.texts(name))
        list << t->text;
    return list;
}

class ListReports : public ::testing::Test {
protected:
    void SetUp() override {
        // Installed before any report is laid out, since row heights and fitting depend on font
        // metrics.
        zemko::ui::installFontSubstitutions();
        const zemko::test::DatabasePaths paths = zemko::test::makeDatabases(dir);
        work = zemko::db::Database::open(paths.work);
    }
    void TearDown() override { work.close(); }

    ListReportInputs inputs(const QString& 年号 = u"西暦"_s, const QString& 小数 = {},
                            const QString& count = u"43/43"_s) {
        // The print date is fixed so the date label can be compared exactly.
        return ListReportInputs{work, 年号, 小数, count, QDate(2006, 7, 21)};
    }
    void addSuppliers(int n, const QString& info) {
        // Names are numbered from 発注先0, so the row that lands on a later page can be named.
        for (int i = 0; i < n; ++i)
            work.insertRow(u"w仕入先マスタ"_s,
                           {{u"仕入先名"_s, QString(u"発注先"_s + QString::number(i))},
                            {u"仕入先情報"_s, info},
                            {u"ふりがな"_s, u"はっちゅうさき"_s},
                            {u"敬称"_s, u"御中"_s}});
    }
    void addProduct(const zemko::Value& price, const zemko::Value& exempt) {
        work.insertRow(u"w商品マスタ"_s,
                       {{u"品名"_s, u"品"_s}, {u"単価"_s, price}, {u"非課税"_s, exempt}});
    }

    zemko::test::TempDir dir;
    zemko::db::Database work;
};

// Rows of 350 twips under a header of 1065, between the top margin of 600 and the bottom margin
// of 300 of A4 (16838 high): 42 rows fit on a page.
TEST_F(ListReports, SupplierListPagesByGeometryAndRepeatsTheHeader) {
    addSuppliers(43, u"〒100-0001 東京都千代田区"_s);
    SupplierListReport r(inputs());
    r.run();
    const auto& doc = r.document();
    ASSERT_EQ(doc.pageCount(), 2);
    // (16838 − 600 − 300 − 1065) / 350 = 14873 / 350 = 42 rows on page one; the 43rd goes to page
    // two.
    EXPECT_EQ(doc.page(0).texts(u"txt仕入先名"_s).size(), 42);
    EXPECT_EQ(texts(doc.page(1), u"txt仕入先名"_s), QStringList({u"発注先42"_s}));
    for (const Page& p : doc.pages()) {
        EXPECT_EQ(texts(p, u"Label1"_s), QStringList({u"発注先情報"_s}));
        EXPECT_EQ(texts(p, u"Lbl印刷日"_s), QStringList({u"印刷日 : 2006/07/21"_s}));
        EXPECT_EQ(texts(p, u"Lbl登録数"_s), QStringList({u"登録数 : 43/43"_s}));
        // Each page carries one Line2 of the repeated header.
        EXPECT_EQ(p.lines(u"Line2"_s).size(), 1);
    }
    // The first row under the header: top margin 600 + header 1065 + 30; left margin 900.
    EXPECT_EQ(doc.page(0).text(u"txt仕入先名"_s)->rect,
              QRect(900 + 142, 600 + 1065 + 30, 3685, 283));
    // The second page's first row sits at the same height, below the repeated header.
    EXPECT_EQ(doc.page(1).text(u"txt仕入先名"_s)->rect.top(), 600 + 1065 + 30);
}

TEST_F(ListReports, SupplierDetailsOfSeveralLinesGrowTheirRow) {
    const QString info = u"〒100-0001\r\n東京都千代田区千代田1-1\r\nTEL 03-1234-5678"_s;
    addSuppliers(43, info);
    SupplierListReport r(inputs());
    r.run();
    // The height of the three-line details in the report font must exceed one 285-twip line, or
    // the row would not grow.
    const int grown = zemko::report::textLinesHeight(info, {u"ＭＳ Ｐゴシック"_s, 12, false});
    ASSERT_GT(grown, 285);
    // The row grows by the text's height beyond one line: 350 + grown − 285.
    const int row = 350 + grown - 285;
    const int perPage = (16838 - 300 - 600 - 1065) / row;
    const auto& doc = r.document();
    // Ceiling division: any leftover rows take one more page.
    ASSERT_EQ(doc.pageCount(), (43 + perPage - 1) / perPage);
    const Page& p = doc.page(0);
    EXPECT_EQ(p.texts(u"txt仕入先情報"_s).size(), perPage);
    EXPECT_EQ(p.texts(u"txt仕入先情報"_s)[1]->rect,
              QRect(900 + 3975, 600 + 1065 + row + 30, 3525, grown));
    EXPECT_EQ(p.texts(u"txt仕入先情報"_s)[1]->text, info);
    // The dotted rule stays under its row; the other fields keep their place.
    EXPECT_EQ(p.lines(u"Line1"_s)[0]->from.y(), 600 + 1065 + 330 + grown - 285);
    // txt敬称 keeps its one-line height although its row has grown.
    EXPECT_EQ(p.texts(u"txt敬称"_s)[1]->rect.height(), 283);
    for (const Page& page : doc.pages())
        EXPECT_EQ(texts(page, u"Lbl登録数"_s), QStringList({u"登録数 : 43/43"_s}));
}

// A details line wider than its box goes on on the next line of the same row, broken between
// two characters, and the row grows for it; a name too long to read at half its width is cut
// with "…" at its box. Checked in the laid-out page and in the PDF it prints to.
TEST_F(ListReports, SupplierListLosesNoCharacterOfLongDetailsOrNames) {
    const QString address = u"東京都千代田区丸の内一丁目一番地東京ビルディング二十階"_s;
    const QString phone = u"TEL 03-1234-5678 FAX 03-1234-5679"_s;
    const QString info = u"〒100-0005\r\n"_s + address + u"\r\n"_s + phone;
    // Three hundred characters, far wider than the name box.
    const QString longName = QString(300, u'株');
    work.insertRow(u"w仕入先マスタ"_s, {{u"仕入先名"_s, longName},
                                        {u"仕入先情報"_s, info},
                                        {u"ふりがな"_s, u"かぶ"_s},
                                        {u"敬称"_s, u"御中"_s}});
    addSuppliers(1, u"大阪府"_s);
    SupplierListReport r(inputs());
    r.run();
    const Page& page = r.document().page(0);

    const zemko::report::Font font{u"ＭＳ Ｐゴシック"_s, 12, false};
    const QFontMetricsF metrics(zemko::report::reportFont(font));
    const TextItem* details = page.texts(u"txt仕入先情報"_s)[0];
    // Breaking inserts \n; every line must fit 3525 twips, and joining them restores the text
    // without its CR/LF, so no character is lost.
    const QStringList lines = details->text.split(u'\n');
    ASSERT_GT(lines.size(), 3);
    for (const QString& line : lines)
        EXPECT_LE(metrics.horizontalAdvance(line), 3525) << line.toStdString();
    EXPECT_EQ(lines.join(QString()), QString(info).remove(u'\r').remove(u'\n'));
    // The row is as high as its lines; the next row and the rule move down with it.
    const int grown = zemko::report::textLinesHeight(details->text, font);
    EXPECT_EQ(details->rect.height(), grown);
    EXPECT_EQ(page.lines(u"Line1"_s)[0]->from.y(), 600 + 1065 + 330 + grown - 285);
    EXPECT_EQ(page.texts(u"txt仕入先名"_s)[1]->rect.top(), 600 + 1065 + 350 + grown - 285 + 30);

    const TextItem* name = page.texts(u"txt仕入先名"_s)[0];
    EXPECT_EQ(name->text, longName); // the field holds the whole name
    // The cut text is squeezed to about minimumFitRatio of its natural width and ends with …
    // inside the box.
    const zemko::report::TextFit fit = zemko::report::fitText(*name);
    ASSERT_TRUE(fit.text.endsWith(u"…"_s));
    EXPECT_LE(fit.width(), name->rect.width());
    EXPECT_NEAR(fit.width() /
                    QFontMetricsF(zemko::report::reportFont(font)).horizontalAdvance(fit.text),
                zemko::report::minimumFitRatio, 0.02);

    // The PDF: every piece of the details and the cut name, each inside its box.
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const QString pdf = dir.file(u"suppliers.pdf"_s);
    ASSERT_EQ(zemko::report::savePdf(r.document(), pdf), zemko::report::OutputResult::Done);
    QProcess tool;
    // -bbox reports each word's box in points, for page 1 only; multiplying by 20 turns points
    // into twips to compare with the page rectangles.
    tool.start(QStandardPaths::findExecutable(u"pdftotext"_s),
               {u"-bbox"_s, u"-l"_s, u"1"_s, pdf, u"-"_s});
    ASSERT_TRUE(tool.waitForFinished(60000));
    const QString bbox = QString::fromUtf8(tool.readAllStandardOutput());
    const QRegularExpression word(
        uR"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"_s);
    QString inDetails;
    bool nameFound = false;
    for (auto it = word.globalMatch(bbox); it.hasNext();) {
        const auto m = it.next();
        const QRectF box(QPointF(m.captured(1).toDouble() * 20, m.captured(2).toDouble() * 20),
                         QPointF(m.captured(3).toDouble() * 20, m.captured(4).toDouble() * 20));
        const QString text = m.captured(5);
        // Words whose centre lies within 10 twips of the details box are taken as its pieces, in
        // print order.
        if (details->rect.adjusted(-10, -10, 10, 10).contains(box.center().toPoint())) {
            EXPECT_LE(box.right(), details->rect.right() + 10) << text.toStdString();
            inDetails += text;
        }
        if (text.startsWith(u"株株株"_s)) {
            nameFound = true;
            EXPECT_EQ(text, fit.text);
            EXPECT_LE(box.right(), name->rect.right() + 10);
        }
    }
    // pdftotext splits words at spaces, so spaces are removed before comparing.
    EXPECT_EQ(inDetails, QString(info).remove(u'\r').remove(u'\n').remove(u' '));
    EXPECT_TRUE(nameFound) << bbox.toStdString();
}

TEST_F(ListReports, PrintDateByDateStyleAndCountText) {
    struct Case {
        QString 年号;
        QString count;
        QString date;
        QString countText;
    };
    // An empty 年号 prints the same era-style date as 和暦, and an empty count still prints the label
    // with nothing after it.
    const Case cases[] = {
        {u"西暦"_s, u"12/40"_s, u"印刷日 : 2006/07/21"_s, u"登録数 : 12/40"_s},
        {u"和暦"_s, u""_s, u"印刷日 : H18/07/21"_s, u"登録数 : "_s},
        {u""_s, u"0/3"_s, u"印刷日 : H18/07/21"_s, u"登録数 : 0/3"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.年号.toStdString());
        SupplierListReport s(inputs(c.年号, {}, c.count));
        s.run();
        ProductListReport p(inputs(c.年号, {}, c.count));
        p.run();
        // An empty work table still prints its page header.
        for (const auto* doc : {&s.document(), &p.document()}) {
            ASSERT_EQ(doc->pageCount(), 1);
            EXPECT_EQ(texts(doc->page(0), u"Lbl印刷日"_s), QStringList({c.date}));
            EXPECT_EQ(texts(doc->page(0), u"Lbl登録数"_s), QStringList({c.countText}));
        }
    }
}

TEST_F(ListReports, ProductPricesBy小数AndTheExemptionMark) {
    const zemko::Value prices[] = {
        zemko::Value::null(), zemko::Currency::fromInteger(0), *zemko::Currency::parse(u"0.5"),
        *zemko::Currency::parse(u"12.34"), zemko::Currency::fromInteger(1234)};
    for (const zemko::Value& v : prices)
        addProduct(v, false);
    addProduct(zemko::Currency::fromInteger(1), true);
    struct Case {
        QString 小数;
        QStringList prices;
    };
    // Null and zero both print empty. With 単価 or 数量+単価 two decimals show and the leading zero is
    // dropped, so 0.5 prints .50; with 使用しない or 数量 prices round to whole numbers, so 0.5 prints 1
    // and 12.34 prints 12.
    const Case cases[] = {
        {u"単価"_s, {u""_s, u""_s, u".50"_s, u"12.34"_s, u"1,234.00"_s, u"1.00"_s}},
        {u"数量+単価"_s, {u""_s, u""_s, u".50"_s, u"12.34"_s, u"1,234.00"_s, u"1.00"_s}},
        {u"使用しない"_s, {u""_s, u""_s, u"1"_s, u"12"_s, u"1,234"_s, u"1"_s}},
        {u"数量"_s, {u""_s, u""_s, u"1"_s, u"12"_s, u"1,234"_s, u"1"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.小数.toStdString());
        ProductListReport r(inputs(u"西暦"_s, c.小数));
        r.run();
        const Page& p = r.document().page(0);
        EXPECT_EQ(texts(p, u"txt単価"_s), c.prices);
        EXPECT_EQ(texts(p, u"txt非課税"_s),
                  QStringList({u""_s, u""_s, u""_s, u""_s, u""_s, u"○"_s}));
        EXPECT_EQ(texts(p, u"Label1"_s), QStringList({u"商品情報"_s}));
    }
}

// The calls the screens use: the shared state in, a preview window out, or the failure notice.
TEST_F(ListReports, PreviewShowsTheReportOrTheFailureNotice) {
    using namespace zemko::shell;
    // The preview calls take their inputs from this shared state rather than from arguments.
    WorkDB = work;
    CompanySettings = {};
    CompanySettings.年号 = u"西暦"_s;
    CompanySettings.小数 = u"単価"_s;
    ListPrintCount = u"1/1"_s;
    addProduct(zemko::Currency::fromInteger(5), true);
    // Records message boxes rather than showing them, so notices can be counted and read.
    zemko::ui::ScriptedPresenter presenter;
    zemko::ui::ScopedPresenter scoped(presenter);

    PreviewProductList(nullptr);
    PreviewSupplierList(nullptr);
    QList<zemko::report::PreviewWindow*> windows;
    // The previews are found among the top-level widgets and closed here.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* preview = qobject_cast<zemko::report::PreviewWindow*>(w))
            windows << preview;
    ASSERT_EQ(windows.size(), 2);
    QStringList titles;
    for (auto* w : windows) {
        titles << w->document().title;
        if (w->document().title == u"商品情報"_s) {
            EXPECT_EQ(texts(w->document().page(0), u"Lbl登録数"_s),
                      QStringList({u"登録数 : 1/1"_s}));
        }
        w->close();
    }
    titles.sort();
    EXPECT_EQ(titles, QStringList({u"商品情報"_s, u"発注先情報"_s}));
    // Success shows no notice.
    EXPECT_TRUE(presenter.boxes().isEmpty());

    // A work database that refuses: the notice, and no window.
    work.execute(u"DROP TABLE w商品マスタ"_s);
    PreviewProductList(nullptr);
    // The failure yields exactly one notice, titled エラー.
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_EQ(presenter.last().title, u"エラー"_s);
    EXPECT_TRUE(presenter.last().text.startsWith(u"印刷できませんでした。\n\n"_s));
    // Clears the shared handle so it does not outlive this fixture's connection.
    WorkDB = {};
}

} // namespace

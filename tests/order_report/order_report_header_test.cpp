/*
 * Checks, control by control, what the order reports put on their pages in the four layouts. Each
 * test adjusts the fixture's input or its w明細 rows, runs a report and reads the page primitives by
 * control name. It covers the header and totals on page one, the reduced header and empty footer
 * on later pages, and twip positions measured from the margins. It also covers the print switches,
 * decimal settings, item-name sizing, unit cutting, print-layout-row overrides, dates and the
 * yen-signed order amount. A test that switches a setting off sets it back before the next block,
 * which expects SetUp's values.
 */
#include "order_report_fixture.h"

#include "shell/print_info.h"
#include "shell/shared_module.h"

using namespace Qt::Literals::StringLiterals;

using namespace zemko::orderprint;
using namespace zemko::orderprint::test;
using zemko::report::Page;
using zemko::report::SectionKind;

namespace {

const QString yen = QString(QChar(0x00A5));

// Expected positions are written as this margin corner plus the control's offset in the layout,
// both in twips.
QPoint origin(const OrderReport& r) {
    return QPoint(r.pageSettings.leftMargin, r.pageSettings.topMargin);
}

// SetUp's one row fits on one page in every layout, so page one must hold the whole header and the
// totals.
TEST_F(OrderReportTest, PageOneCarriesTheWholeHeaderAndTheTotals) {
    for (OrderLayoutId id : allLayouts) {
        const auto r = run(id);
        const OrderLayout& l = r->layout();
        SCOPED_TRACE(l.reportName.toStdString());
        ASSERT_EQ(r->document().pageCount(), 1);
        const Page& p = r->document().page(0);

        EXPECT_EQ(textOf(p, l.titleLabel), u"発注書"_s);
        EXPECT_EQ(textOf(p, u"txt仕入先名"_s), u"山田商店"_s);
        EXPECT_EQ(textOf(p, u"txt敬称"_s), u"御中"_s);
        EXPECT_EQ(textOf(p, u"txt仕入先情報"_s), input.data.仕入先情報);
        EXPECT_EQ(textOf(p, u"txt自社名"_s), u"株式会社ゼムコ"_s);
        EXPECT_EQ(textOf(p, u"txt自社情報"_s), input.company.自社情報.toString());
        EXPECT_EQ(textOf(p, u"txt件名"_s), u"事務用品"_s);
        EXPECT_EQ(textOf(p, u"txtメモ"_s), u"納期厳守\n午前着"_s);
        EXPECT_EQ(textOf(p, u"txt発注金額"_s), yen + u"1,050"_s);
        EXPECT_EQ(textOf(p, u"Lbl発注金額"_s), u"発注金額"_s);
        EXPECT_EQ(textOf(p, u"Lbl日付"_s), u"日付"_s);
        // The screen date 平成18年07月21日 prints with a space after the era name.
        EXPECT_EQ(textOf(p, u"txtCday"_s), u"平成 18年07月21日"_s);
        EXPECT_EQ(textOf(p, u"LblPage"_s), u"Page :"_s);
        EXPECT_EQ(textOf(p, u"cp"_s), u"1"_s);
        EXPECT_EQ(textOf(p, u"tcp"_s), u"1"_s);
        EXPECT_EQ(textOf(p, u"txt税抜計"_s), u"1,000"_s);
        EXPECT_EQ(textOf(p, u"txt消費税"_s), u"50"_s);
        EXPECT_EQ(textOf(p, u"txt合計"_s), u"1,050"_s);
        // HB5 names its total label differently from the three other layouts.
        EXPECT_EQ(textOf(p, u"Lbl合計"_s), id == OrderLayoutId::HB5 ? u"税込合計"_s : u"合　計"_s);
        // Design-time placeholder texts must appear nowhere on the page, whichever control would
        // hold them.
        for (const QString& placeholder : {u"Field1"_s, u"住所"_s, u"敬称"_s, u"自社名"_s})
            EXPECT_FALSE(p.allTexts().contains(placeholder)) << placeholder.toStdString();
        for (const char16_t* name : {u"Line1", u"Line19", u"Line40", u"Line41"})
            EXPECT_EQ(p.lines(QString::fromUtf16(name)).size(), 1);
        EXPECT_EQ(p.frames(u"Shape3"_s).size(), 1);

        // The page-number group stands where page one puts it.
        const char16_t* group[] = {u"LblPage", u"cp", u"LblPageSrash", u"tcp"};
        // left[k] belongs to group[k], so the two arrays keep the same order.
        for (std::size_t k = 0; k < 4; ++k)
            EXPECT_EQ(p.text(QString::fromUtf16(group[k]))->rect.topLeft(),
                      origin(*r) + QPoint(l.firstPageGroup.left[k], l.firstPageGroup.top))
                << QString::fromUtf16(group[k]).toStdString();
    }
}

// Pins concrete coordinates per layout, in twips, each written as a sum of two terms. A control
// that moves in one layout then shows here even where a test reading positions from the layout's
// own tables would still pass.
TEST_F(OrderReportTest, PageOneGroupAndFramesAsEachLayoutPlacesThem) {
    const auto a4 = run(OrderLayoutId::HA4);
    const Page& p = a4->document().page(0);
    EXPECT_EQ(p.text(u"LblPage"_s)->rect.topLeft(), QPoint(600 + 5740, 800 + 638));
    EXPECT_EQ(p.text(u"tcp"_s)->rect.topLeft(), QPoint(600 + 6874, 800 + 638));
    EXPECT_EQ(p.frames(u"Shape2"_s)[0]->rect, QRect(600 + 70, 800 + 3200, 10810, 354));
    EXPECT_EQ(p.frames(u"Shape3"_s)[0]->rect.left(), 600 + 7750);

    const auto tyC = run(OrderLayoutId::HA4C);
    const Page& c = tyC->document().page(0);
    EXPECT_EQ(c.text(u"LblPage"_s)->rect.topLeft(), QPoint(1000 + 13394, 800 + 70));
    EXPECT_EQ(c.text(u"txt合計"_s)->rect.left(), 1000 + 13390);
    EXPECT_EQ(c.text(u"Lbl税抜計"_s)->rect.left(), 1000 + 7170);
    EXPECT_EQ(c.lines(u"Line51"_s)[0]->from.x(), 1000 + 13476);
    EXPECT_EQ(c.frames(u"Shape3"_s)[0]->rect.size(), QSize(8000, 400));

    const auto b5 = run(OrderLayoutId::HB5);
    const Page& b = b5->document().page(0);
    EXPECT_EQ(b.frames(u"Shape2"_s)[0]->rect, QRect(800 + 10, 900 + 3180, 9080, 370));
    EXPECT_EQ(b.frames(u"Shape3"_s)[0]->rect.size(), QSize(3047, 1205));
    EXPECT_EQ(b.text(u"LblPage"_s)->rect.topLeft(), QPoint(800 + 4677, 900 + 425));

    const auto tyB = run(OrderLayoutId::HA4B);
    const Page& tb = tyB->document().page(0);
    EXPECT_EQ(tb.lines(u"Line44"_s)[0]->from.x(), 800 + 8646);
    EXPECT_EQ(tb.frames(u"Shape2"_s)[0]->rect.width(), 10430);
}

// 99 rows give every layout at least three pages. Each page after the first is checked, with cp
// expected as n + 1 because n counts from zero, and tcp as the page count.
TEST_F(OrderReportTest, LaterPagesPrintTheReducedHeaderAndAnEmptyFooter) {
    fillLines(99);
    for (OrderLayoutId id : allLayouts) {
        const auto r = run(id);
        const OrderLayout& l = r->layout();
        SCOPED_TRACE(l.reportName.toStdString());
        const auto& doc = r->document();
        ASSERT_GE(doc.pageCount(), 3);
        const QPoint o = origin(*r);
        for (int n = 1; n < doc.pageCount(); ++n) {
            const Page& p = doc.page(n);
            EXPECT_EQ(textOf(p, l.titleLabel), u"発注書"_s);
            EXPECT_EQ(textOf(p, u"cp"_s), QString::number(n + 1));
            EXPECT_EQ(textOf(p, u"tcp"_s), QString::number(doc.pageCount()));
            // A null item means the control is not drawn at all, which is stronger than an empty
            // text.
            for (const char16_t* hidden :
                 {u"txt仕入先情報", u"txt仕入先名", u"Lbl発注金額", u"txt発注金額", u"Lbl件名",
                  u"txt件名", u"txt敬称", u"Lbl日付", u"txtCday", u"txt自社名", u"txt自社情報",
                  u"txtメモ", u"Lbl税抜計", u"Lbl税計", u"Lbl合計", u"txt税抜計", u"txt消費税",
                  u"txt合計"})
                EXPECT_EQ(p.text(QString::fromUtf16(hidden)), nullptr)
                    << QString::fromUtf16(hidden).toStdString();
            for (const char16_t* hidden : {u"Line1", u"Line19", u"Line40", u"Line41"})
                EXPECT_TRUE(p.lines(QString::fromUtf16(hidden)).isEmpty());
            for (const QString& rule : l.footerRules)
                EXPECT_TRUE(p.lines(rule).isEmpty()) << rule.toStdString();
            EXPECT_TRUE(p.frames(u"Shape3"_s).isEmpty());

            // The heading band moved up under the title.
            ASSERT_EQ(p.frames(u"Shape2"_s).size(), 1);
            // The band spans 800 to 1170 twips below the origin, 370 high. That is why each
            // separator runs from 800 to 1170, the headings sit at 880 and the first band is 1170
            // high.
            EXPECT_EQ(p.frames(u"Shape2"_s)[0]->rect,
                      QRect(o.x() + l.laterBandLeft, o.y() + 800, l.laterBandWidth, 370));
            const QString separators[] = {u"Line36"_s, u"Line37"_s, u"Line38"_s, u"Line39"_s,
                                          l.bandSeparator5};
            for (std::size_t k = 0; k < 5; ++k) {
                const auto* line = p.lines(separators[k]).value(0);
                ASSERT_NE(line, nullptr);
                EXPECT_EQ(line->from, o + QPoint(l.laterSeparatorX[k], 800));
                EXPECT_EQ(line->to, o + QPoint(l.laterSeparatorX[k], 1170));
            }
            for (const char16_t* heading :
                 {u"Lbl品名", u"Lbl数量", u"Lbl単位", u"Lbl単価", u"Lbl金額", u"Lbl備考"})
                EXPECT_EQ(p.text(QString::fromUtf16(heading))->rect.top(), o.y() + 880);
            EXPECT_EQ(p.bands[0].height, 1170);
            const auto footer = std::find_if(p.bands.begin(), p.bands.end(), [](const auto& b) {
                return b.section == SectionKind::PageFooter;
            });
            ASSERT_NE(footer, p.bands.end());
            // The footer keeps its 800-twip height though nothing prints in it.
            EXPECT_EQ(footer->height, 800);

            const char16_t* group[] = {u"LblPage", u"cp", u"LblPageSrash", u"tcp"};
            for (std::size_t k = 0; k < 4; ++k)
                EXPECT_EQ(p.text(QString::fromUtf16(group[k]))->rect.topLeft(),
                          o + QPoint(l.laterPageGroup.left[k], l.laterPageGroup.top));
        }
    }
}

TEST_F(OrderReportTest, LaterPageGroupPerLayout) {
    fillLines(99);
    const auto a4 = run(OrderLayoutId::HA4);
    EXPECT_EQ(a4->document().page(2).text(u"LblPage"_s)->rect.topLeft(),
              QPoint(600 + 9142, 800 + 80));
    const auto b5 = run(OrderLayoutId::HB5);
    EXPECT_EQ(b5->document().page(1).text(u"LblPage"_s)->rect.topLeft(),
              QPoint(800 + 6900, 900 + 425));
    const auto tyC = run(OrderLayoutId::HA4C);
    // Type C puts its page group at one position on every page, page one included.
    for (const Page& p : tyC->document().pages())
        EXPECT_EQ(p.text(u"LblPage"_s)->rect.topLeft(), QPoint(1000 + 13394, 800 + 70));
    // The one-row totals box of Type C prints on page one only.
    EXPECT_EQ(tyC->document().page(0).lines(u"Line47"_s).size(), 1);
    EXPECT_TRUE(tyC->document().page(1).lines(u"Line47"_s).isEmpty());
}

// 45 rows make HA4 two pages. The totals come from input, not the rows, so page one prints SetUp's
// 1,050, and page two has no total or memo item.
TEST_F(OrderReportTest, TotalsPrintInPageOnesFooterOnly) {
    fillLines(45);
    const auto r = run(OrderLayoutId::HA4);
    ASSERT_EQ(r->document().pageCount(), 2);
    EXPECT_EQ(textOf(r->document().page(0), u"txt合計"_s), u"1,050"_s);
    EXPECT_EQ(textOf(r->document().page(0), u"tcp"_s), u"2"_s);
    EXPECT_EQ(r->document().page(1).text(u"txt合計"_s), nullptr);
    EXPECT_EQ(r->document().page(1).text(u"txtメモ"_s), nullptr);

    // Empty and zero totals print nothing; a million takes its groups.
    input.data.税抜計 = zemko::Value::null();
    input.data.消費税 = zemko::Currency::fromInteger(0);
    input.data.合計 = zemko::Currency::fromInteger(1234567);
    const auto again = run(OrderLayoutId::HB5);
    const Page& p = again->document().page(0);
    EXPECT_EQ(textOf(p, u"txt税抜計"_s), QString());
    EXPECT_EQ(textOf(p, u"txt消費税"_s), QString());
    EXPECT_EQ(textOf(p, u"txt合計"_s), u"1,234,567"_s);
}

TEST_F(OrderReportTest, EachPrintSwitchOff) {
    // Each block switches one flag off and restores it, so the next block starts from SetUp's
    // switches.
    fillLines(3);
    {
        input.data.日付印刷 = false;
        const auto r = run(OrderLayoutId::HA4);
        const Page& p = r->document().page(0);
        EXPECT_EQ(textOf(p, u"txtCday"_s), QString());
        // The switch blanks the date value but leaves its label.
        EXPECT_EQ(textOf(p, u"Lbl日付"_s), u"日付"_s);
        input.data.日付印刷 = true;
    }
    {
        // Whatever the decimal setting: with two decimals a price would print even for 0.
        input.data.単価印刷 = false;
        // Row 2 gets a zero price, which a decimal setting would show as 0.00, so an empty text
        // proves the switch and not the format.
        setLine(2, {{u"単価"_s, zemko::Currency::fromInteger(0)}});
        for (const QString& setting : {u"使用しない"_s, u"数量+単価"_s, u"単価"_s}) {
            SCOPED_TRACE(setting.toStdString());
            input.company.小数 = setting;
            const auto r = run(OrderLayoutId::HA4);
            const Page& p = r->document().page(0);
            for (const QString& price : texts(p, u"txt単価"_s))
                EXPECT_EQ(price, QString());
            // Amounts still print: 100, 200 and 300, from fillLines' k pieces at 100.
            EXPECT_EQ(texts(p, u"txt金額"_s).mid(0, 3),
                      QStringList({u"100"_s, u"200"_s, u"300"_s}));
        }
        input.company.小数 = u"使用しない"_s;
        input.data.単価印刷 = true;
    }
    {
        // Turning amounts off removes the line amounts, the totals' items and the order amount's
        // value; labels, rules, memo and prices stay.
        input.data.金額印刷 = false;
        const auto r = run(OrderLayoutId::HA4);
        const Page& p = r->document().page(0);
        EXPECT_TRUE(p.texts(u"txt金額"_s).isEmpty());
        EXPECT_EQ(p.lines(u"Line33"_s).size(), 30); // the row rules still print
        EXPECT_EQ(textOf(p, u"txt発注金額"_s), QString());
        EXPECT_EQ(textOf(p, u"Lbl発注金額"_s), u"発注金額"_s);
        EXPECT_EQ(p.lines(u"Line40"_s).size(), 1);
        for (const char16_t* total : {u"txt税抜計", u"txt消費税", u"txt合計"})
            EXPECT_EQ(p.text(QString::fromUtf16(total)), nullptr);
        EXPECT_EQ(textOf(p, u"Lbl税抜計"_s), u"税抜計"_s);
        EXPECT_EQ(textOf(p, u"Lbl合計"_s), u"合　計"_s);
        EXPECT_EQ(textOf(p, u"txtメモ"_s), u"納期厳守\n午前着"_s);
        EXPECT_EQ(textOf(p, u"txt単価"_s), u"100"_s);
    }
}

TEST_F(OrderReportTest, DecimalSettingChoosesQuantityAndPriceFormats) {
    fillLines(2);
    // fromUnits counts ten-thousandths here: 15002500 prints as 1,500.25.
    setLine(1, {{u"数量"_s, 12.34}, {u"単価"_s, zemko::Currency::fromUnits(15002500)}});
    setLine(2, {{u"数量"_s, 1234.5}, {u"単価"_s, zemko::Currency::fromInteger(0)}});
    struct Case {
        QString setting;
        QStringList quantities;
        QStringList prices;
    };
    // The setting picks decimals for quantity and price separately. With two decimals 1234.5
    // prints 1,234.50; without them it rounds to 1,235. A zero price prints 0.00 with decimals and
    // nothing without. A null setting behaves like 使用しない.
    const Case cases[] = {
        {u"数量+単価"_s, {u"12.34"_s, u"1,234.50"_s}, {u"1,500.25"_s, u"0.00"_s}},
        {u"数量"_s, {u"12.34"_s, u"1,234.50"_s}, {u"1,500"_s, QString()}},
        {u"単価"_s, {u"12"_s, u"1,235"_s}, {u"1,500.25"_s, u"0.00"_s}},
        {u"使用しない"_s, {u"12"_s, u"1,235"_s}, {u"1,500"_s, QString()}},
        {QString(), {u"12"_s, u"1,235"_s}, {u"1,500"_s, QString()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting.toStdString());
        input.company.小数 = c.setting;
        const auto r = run(OrderLayoutId::HA4);
        const Page& p = r->document().page(0);
        // Only the first three rows are compared; the third row is empty and prints nothing.
        EXPECT_EQ(texts(p, u"txt数量"_s).mid(0, 3), c.quantities + QStringList{QString()});
        EXPECT_EQ(texts(p, u"txt単価"_s).mid(0, 3), c.prices + QStringList{QString()});
        // Line amounts keep "#,##0": an empty amount prints nothing.
        EXPECT_EQ(texts(p, u"txt金額"_s).mid(0, 3), QStringList({u"100"_s, u"200"_s, QString()}));
    }
}

// The name's Shift JIS byte count picks the size. A full-width 品 counts two bytes and a half-width
// ｱ one, so 40 bytes keeps size[0], while 42 and 41 bytes take size[1].
TEST_F(OrderReportTest, ItemNameFontSizeByItsShiftJisLength) {
    fillLines(3);
    setLine(1, {{u"品名"_s, QString(20, QChar(u'品'))}});  // 40 bytes
    setLine(2, {{u"品名"_s, QString(21, QChar(u'品'))}});  // 42 bytes
    setLine(3, {{u"品名"_s, QString(41, QChar(0xFF71))}}); // ｱ x 41: 41 bytes
    struct Case {
        OrderLayoutId id;
        std::array<double, 2> size;
        bool wraps; // a name box two lines high takes a long name on to its second line
    };
    const Case cases[] = {{OrderLayoutId::HA4, {12, 10}, false},
                          {OrderLayoutId::HA4B, {11.5, 11.5}, true},
                          {OrderLayoutId::HA4C, {12, 12}, false},
                          {OrderLayoutId::HB5, {12, 11}, true}};
    for (const auto& [id, size, wraps] : cases) {
        const auto r = run(id);
        SCOPED_TRACE(r->layout().reportName.toStdString());
        const auto rows = r->document().page(0).texts(u"txt品名"_s);
        EXPECT_EQ(rows[0]->font.size, size[0]);
        EXPECT_EQ(rows[1]->font.size, size[1]);
        EXPECT_EQ(rows[2]->font.size, size[1]);
        // The size is chosen row by row, so the empty row after the long names returns to size[0].
        EXPECT_EQ(rows[3]->font.size, size[0]); // the empty row after them
        EXPECT_EQ(rows[1]->wordWrap, wraps);
        // Two lines of the name's size fit the box only where it wraps.
        EXPECT_EQ(rows[1]->rect.height() >= 2 * size[0] * zemko::report::twipsPerPoint, wraps);
    }
}

// Characters are counted as code points, not UTF-16 units. ケースダース keeps ケース, a null unit prints
// empty, and 𠮷入り箱 keeps 𠮷入り, which is four units long.
TEST_F(OrderReportTest, UnitIsCutToThreeCharacters) {
    fillLines(4);
    setLine(1, {{u"単位"_s, u"ケースダース"_s}});
    setLine(2, {{u"単位"_s, u"ダース"_s}});
    setLine(3, {{u"単位"_s, zemko::Value::null()}});
    // 𠮷 is one character in two UTF-16 units: three characters are all four units.
    setLine(4, {{u"単位"_s, u"\U00020BB7入り箱"_s}});
    const auto r = run(OrderLayoutId::HA4B);
    EXPECT_EQ(texts(r->document().page(0), u"txt単位"_s).mid(0, 5),
              QStringList({u"ケース"_s, u"ダース"_s, QString(), u"\U00020BB7入り"_s, QString()}));
}

// The 小計 flag changes nothing in printing: null columns print empty and the amount prints as 300.
TEST_F(OrderReportTest, SubtotalLinePrintsLikeAnyOtherRow) {
    fillLines(3);
    setLine(3, {{u"品名"_s, u" 小 計"_s},
                {u"数量"_s, zemko::Value::null()},
                {u"単位"_s, zemko::Value::null()},
                {u"単価"_s, zemko::Value::null()},
                {u"備考"_s, zemko::Value::null()},
                {u"金額"_s, zemko::Currency::fromInteger(300)},
                {u"小計"_s, true}});
    const auto r = run(OrderLayoutId::HA4);
    const Page& p = r->document().page(0);
    EXPECT_EQ(texts(p, u"txt品名"_s)[2], u" 小 計"_s);
    EXPECT_EQ(texts(p, u"txt数量"_s)[2], QString());
    EXPECT_EQ(texts(p, u"txt金額"_s)[2], u"300"_s);
}

// One print-layout row overrides title, fonts and rule colour for every layout. fillLines(45)
// gives each layout a second page, so the title and colours are checked beyond page one too.
TEST_F(OrderReportTest, PrintLayoutRowSetsTitleFontsAndRuleColour) {
    zemko::shell::PrnInfoRec& row = input.layoutRow.emplace();
    row.タイトル1 = u"注文書"_s;
    row.LM = 0;
    row.TM = 0;
    row.仕入先名フォント = u"ＭＳ 明朝"_s;
    row.仕入先名サイズ = 20.0;
    row.仕入先名太字 = true;
    row.仕入先情報フォント = u"ＭＳ ゴシック"_s;
    row.仕入先情報サイズ = 9.5;
    row.自社名フォント = u""_s;
    row.自社名サイズ = 13.0;
    row.自社名太字 = true;
    row.自社情報フォント = u"ＭＳ Ｐ明朝"_s;
    row.自社情報サイズ = 8.0;
    // The colour's lowest byte is red, as the green and blue cases of PrintLayoutRowEdgeValues
    // show.
    row.白紙罫線色 = 255; // red
    fillLines(45);

    for (OrderLayoutId id : allLayouts) {
        const auto r = run(id);
        const OrderLayout& l = r->layout();
        SCOPED_TRACE(l.reportName.toStdString());
        const auto& doc = r->document();
        ASSERT_GE(doc.pageCount(), 2);
        const Page& p = doc.page(0);
        EXPECT_EQ(textOf(p, l.titleLabel), u"注文書"_s);
        EXPECT_EQ(textOf(doc.page(1), l.titleLabel), u"注文書"_s);

        const auto* supplier = p.text(u"txt仕入先名"_s);
        EXPECT_EQ(supplier->font.family, u"ＭＳ 明朝"_s);
        EXPECT_EQ(supplier->font.size, 20.0);
        EXPECT_TRUE(supplier->font.bold);
        const auto* details = p.text(u"txt仕入先情報"_s);
        EXPECT_EQ(details->font.family, u"ＭＳ ゴシック"_s);
        EXPECT_EQ(details->font.size, 9.5);
        // The row sets no bold for this block, so each layout keeps its own bold, which only HB5
        // sets.
        EXPECT_EQ(details->font.bold, id == OrderLayoutId::HB5); // its bold is not set
        const auto* company = p.text(u"txt自社名"_s);
        // The empty font name keeps the layout's family, ＭＳ Ｐゴシック.
        EXPECT_EQ(company->font.family, u"ＭＳ Ｐゴシック"_s); // an empty name keeps the font
        EXPECT_EQ(company->font.size, 13.0);
        EXPECT_TRUE(company->font.bold);
        EXPECT_EQ(p.text(u"txt自社情報"_s)->font.size, 8.0);
        // Fonts of the other blocks stay as designed.
        EXPECT_EQ(p.text(u"txt件名"_s)->font.family, u"ＭＳ Ｐゴシック"_s);

        // Every rule and frame of every section and page, and the ten labels, in red.
        const QColor red(255, 0, 0);
        // Every line and frame item on every page takes the row colour.
        for (const Page& page : doc.pages()) {
            for (const auto& item : page.items) {
                if (const auto* line = std::get_if<zemko::report::LineItem>(&item)) {
                    EXPECT_EQ(line->color, red) << line->name.toStdString();
                }
                if (const auto* frame = std::get_if<zemko::report::FrameItem>(&item)) {
                    EXPECT_EQ(frame->color, red) << frame->name.toStdString();
                }
            }
        }
        for (const QString& label :
             {l.titleLabel, u"Lbl品名"_s, u"Lbl数量"_s, u"Lbl単位"_s, u"Lbl単価"_s, u"Lbl金額"_s,
              u"Lbl備考"_s, u"Lbl日付"_s, u"LblPage"_s, u"LblPageSrash"_s})
            EXPECT_EQ(p.text(label)->color, red) << label.toStdString();
        // The listed labels and values stay black, and so do the rows on page two.
        for (const QString& black :
             {u"Lbl発注金額"_s, u"Lbl件名"_s, u"Lbl税抜計"_s, u"Lbl税計"_s, u"Lbl合計"_s, u"cp"_s,
              u"tcp"_s, u"txt仕入先名"_s, u"txt自社名"_s, u"txt発注金額"_s, u"txt件名"_s})
            EXPECT_EQ(p.text(black)->color, QColor(Qt::black)) << black.toStdString();
        EXPECT_EQ(doc.page(1).texts(u"txt品名"_s)[0]->color, QColor(Qt::black));
    }
}

TEST_F(OrderReportTest, PrintLayoutRowEdgeValues) {
    // A row as the loader gives it for empty columns: no title, no font names, sizes 12/11,
    // not bold, black rules.
    zemko::shell::PrnInfoRec& row = input.layoutRow.emplace();
    row.タイトル1 = u""_s;
    row.仕入先名フォント = u""_s;
    row.仕入先名サイズ = 12.0;
    row.仕入先名太字 = false;
    row.仕入先情報サイズ = 11.0;
    row.自社名サイズ = 0.0; // 0 or less keeps the layout's size
    row.自社名太字 = false;
    row.自社情報サイズ = -3.0;
    row.白紙罫線色 = 0;
    const auto b5 = run(OrderLayoutId::HB5);
    const Page& p = b5->document().page(0);
    EXPECT_EQ(textOf(p, u"lblタイトル"_s), u"発注書"_s);
    EXPECT_EQ(p.text(u"txt仕入先名"_s)->font.size, 12.0);
    EXPECT_FALSE(p.text(u"txt仕入先名"_s)->font.bold); // the flag replaces the layout's bold
    // 自社名 at size 0 and 自社情報 at size -3 fall back to HB5's design sizes, 14.5 and 10.
    EXPECT_EQ(p.text(u"txt自社名"_s)->font.size, 14.5);
    EXPECT_FALSE(p.text(u"txt自社名"_s)->font.bold);
    EXPECT_EQ(p.text(u"txt自社情報"_s)->font.size, 10.0);
    EXPECT_EQ(p.text(u"txt仕入先情報"_s)->font.size, 11.0);

    // A colour that is no number leaves the rules black.
    row.白紙罫線色 = u"赤"_s;
    const auto a4 = run(OrderLayoutId::HA4);
    EXPECT_EQ(a4->document().page(0).lines(u"Line1"_s)[0]->color, QColor(Qt::black));
    row.白紙罫線色 = 0x00FF00; // green in the second byte
    const auto green = run(OrderLayoutId::HA4);
    EXPECT_EQ(green->document().page(0).lines(u"Line1"_s)[0]->color, QColor(0, 255, 0));
    row.白紙罫線色 = 0xFF0000; // blue in the third byte
    const auto blue = run(OrderLayoutId::HA4);
    EXPECT_EQ(blue->document().page(0).frames(u"Shape2"_s)[0]->color, QColor(0, 0, 255));
}

// Runs the loader on a 印刷情報 row holding only 型番 HA4. Read印刷情報 must find it at index 0, and
// PrnInfo[0] becomes the layout row.
TEST_F(OrderReportTest, PrintLayoutRowWithEmptyColumnsAsTheLoaderGivesIt) {
    zemko::db::Database data = zemko::db::Database::open(paths.data);
    data.execute(u"INSERT INTO 印刷情報 (型番) VALUES ('HA4')"_s);
    ASSERT_EQ(zemko::shell::Read印刷情報(data, u"HA4"_s).value(), 0);
    input.layoutRow = zemko::shell::PrnInfo[0];
    const auto r = run(OrderLayoutId::HA4);
    data.close();
    const Page& p = r->document().page(0);
    EXPECT_EQ(textOf(p, u"Lblタイトル"_s), u"発注書"_s);
    // The layout's font names, the stored default sizes, not bold, black rules.
    const std::pair<const char16_t*, double> sizes[] = {
        {u"txt仕入先名", 12}, {u"txt仕入先情報", 11}, {u"txt自社名", 12}, {u"txt自社情報", 11}};
    for (const auto& [name, size] : sizes) {
        const auto* t = p.text(QString::fromUtf16(name));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->font, (zemko::report::Font{u"ＭＳ Ｐゴシック"_s, size, false}))
            << QString::fromUtf16(name).toStdString();
    }
    EXPECT_EQ(p.lines(u"Line1"_s)[0]->color, QColor(Qt::black));
    // With the loader's row, the HA4 margins stay at 600 and 800 twips.
    EXPECT_EQ(r->pageSettings.leftMargin, 600);
    EXPECT_EQ(r->pageSettings.topMargin, 800);
}

TEST_F(OrderReportTest, LayoutWithoutPrintLayoutRowKeepsItsDesign) {
    // The print path gives no row when the layout has none (PrnInfoIndex -1), whatever PrnInfo
    // holds of another layout.
    input.layoutRow.reset();
    const auto r = run(OrderLayoutId::HA4);
    const Page& p = r->document().page(0);
    EXPECT_EQ(textOf(p, u"Lblタイトル"_s), u"発注書"_s);
    // The design values are 16 for the supplier name, then 12, 14.5 and 10 for the other blocks,
    // with rules three line weights wide.
    EXPECT_EQ(p.text(u"txt仕入先名"_s)->font,
              (zemko::report::Font{u"ＭＳ Ｐゴシック"_s, 16, false}));
    EXPECT_EQ(p.text(u"txt仕入先情報"_s)->font.size, 12);
    EXPECT_EQ(p.text(u"txt自社名"_s)->font.size, 14.5);
    EXPECT_EQ(p.text(u"txt自社情報"_s)->font.size, 10);
    EXPECT_EQ(p.lines(u"Line1"_s)[0]->color, QColor(Qt::black));
    EXPECT_EQ(p.lines(u"Line1"_s)[0]->width, 3 * zemko::report::twipsPerLineWeight);
}

TEST_F(OrderReportTest, DatesInEraAndWesternStyle) {
    struct Case {
        QString screenDate;
        QString 年号;
        QString printed;
    };
    // 和暦 or a null setting keeps the era, with a space after it. 西暦 gives yyyy/MM/dd even from an
    // era date, so 平成01年01月08日 becomes 1989/01/08. A 2019 May 1 date in 和暦 prints as 令和 01, and an
    // empty date prints empty.
    const Case cases[] = {
        {u"平成18年07月21日"_s, u"和暦"_s, u"平成 18年07月21日"_s},
        {u"平成18年07月21日"_s, QString(), u"平成 18年07月21日"_s},
        {u"2006年07月21日"_s, u"西暦"_s, u"2006/07/21"_s},
        {u"2019年05月01日"_s, u"和暦"_s, u"令和 01年05月01日"_s},
        {u"平成01年01月08日"_s, u"西暦"_s, u"1989/01/08"_s},
        {QString(), u"和暦"_s, QString()},
        {QString(), u"西暦"_s, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(c.screenDate + u' ' + c.年号).toStdString());
        // Each case is checked on orderDateText alone and again through a Type C report.
        EXPECT_EQ(orderDateText(c.screenDate, c.年号), c.printed);
        input.data.日付 = c.screenDate;
        input.company.年号 = c.年号;
        const auto r = run(OrderLayoutId::HA4C);
        EXPECT_EQ(textOf(r->document().page(0), u"txtCday"_s), c.printed);
    }
}

TEST_F(OrderReportTest, OrderAmountCarriesTheYenSign) {
    using zemko::Currency;
    // Null and zero give the yen sign alone, and a negative amount keeps its minus after the sign.
    // fromUnits(5005000) is 500.5 and prints rounded to 501.
    EXPECT_EQ(orderAmountText(zemko::Value::null()), yen);
    EXPECT_EQ(orderAmountText(Currency::fromInteger(0)), yen);
    EXPECT_EQ(orderAmountText(Currency::fromInteger(500)), yen + u"500"_s);
    EXPECT_EQ(orderAmountText(Currency::fromInteger(-500)), yen + u"-500"_s);
    EXPECT_EQ(orderAmountText(Currency::fromInteger(1234567)), yen + u"1,234,567"_s);
    EXPECT_EQ(orderAmountText(Currency::fromUnits(5005000)), yen + u"501"_s);
    input.data.発注金額 = zemko::Value::null();
    // A null order amount prints the bare yen sign in the report too.
    EXPECT_EQ(textOf(run(OrderLayoutId::HB5)->document().page(0), u"txt発注金額"_s), yen);
}

} // namespace

/*
 * Builds one order report from a layout and the catalogue, then fills and pages it through the
 * report callbacks. The constructor adds each control that the layout has to its section.
 * reportStart sets the data source, margins, row limits, page total and start placements.
 * pageHeaderFormat counts pages and sets up page one or a later page. detailFormat formats each
 * row and breaks pages by row count. detailBeforePrint counts printed rows, pageFooterFormat fills
 * the totals, and reportEnd removes pages past the total. These callbacks share CurPage,
 * PageLineCount, PageLineMax and TotalPages.
 */
#include "orderprint/order_report.h"

#include "platform/format/date_format.h"
#include "platform/format/number_format.h"
#include "platform/text/characters.h"
#include "platform/text/cp932.h"

#include <QColor>
#include <cmath>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace zemko::orderprint {

namespace {

using zemko::report::Control;
using zemko::report::ControlKind;
using zemko::report::Field;
using zemko::report::Frame;
using zemko::report::Line;
using zemko::report::Section;
using zemko::report::TextControl;

std::size_t index(OrderLayoutId id) {
    return static_cast<std::size_t>(id);
}

// A stored number as a number; nothing for Null, Empty and what is no number.
std::optional<double> numberOf(const zemko::Value& value) {
    using Kind = zemko::Value::Kind;
    // Bool, Int, Double and Currency convert directly; Text is parsed; Empty, Null and Date give
    // nothing.
    switch (value.kind()) {
    case Kind::Bool:
    case Kind::Int:
    case Kind::Double:
    case Kind::Currency:
        return value.toDouble();
    case Kind::Text:
        return zemko::format::parseNumber(value.toString());
    case Kind::Empty:
    case Kind::Null:
    case Kind::Date:
        break;
    }
    return std::nullopt;
}

// A stored RGB colour (red in the lowest byte) as a colour; nothing when it is no whole number.
std::optional<QColor> colourOf(const zemko::Value& value) {
    // Rounds to the nearest whole number and masks one byte per channel; for example, 255 gives
    // pure red and 65280 gives pure green.
    const std::optional<double> n = numberOf(value);
    if (!n || !std::isfinite(*n))
        return std::nullopt;
    const auto rgb = static_cast<std::int64_t>(std::llround(*n));
    return QColor(static_cast<int>(rgb & 0xff), static_cast<int>((rgb >> 8) & 0xff),
                  static_cast<int>((rgb >> 16) & 0xff));
}

// A value that is not a number, is infinite or NaN, or is beyond ±1e6 gives 0, so a bad offset
// leaves the base margin unchanged; 12.5 rounds to 13.
int twipsOf(const zemko::Value& value) {
    const std::optional<double> n = numberOf(value);
    if (!n || !std::isfinite(*n) || std::abs(*n) > 1e6)
        return 0;
    return static_cast<int>(std::lround(*n));
}

const QString numberWithoutZero = u"#,###"_s;

} // namespace

// Worked with the A4 limits (30 and 40): 75 lines give rest 45, so 1 + 1 + 1 = 3 pages; 30 lines
// give 1 page, and 0 lines give 0. A next-page limit of 0 or less returns 1 without dividing.
std::int16_t orderPageTotal(int lines, int firstPageLines, int nextPageLines) {
    if (lines <= 0)
        return 0;
    if (lines <= firstPageLines || nextPageLines <= 0)
        return 1;
    const int rest = lines - firstPageLines;
    return static_cast<std::int16_t>(1 + rest / nextPageLines + (rest % nextPageLines ? 1 : 0));
}

QString orderDateText(const QString& screenDate, const QString& 年号) {
    if (screenDate.isEmpty())
        return {};
    // The order screen shows its date in one of its two patterns; read either back.
    std::optional<QDate> date;
    // The three patterns are tried in this order and the first that parses wins; if none parses,
    // the result is empty.
    for (const char16_t* pattern : {u"gggee年mm月dd日", u"yyyy年mm月dd日", u"ggg ee年mm月dd日"}) {
        date = zemko::format::parseDate(screenDate, QStringView(pattern));
        if (date)
            break;
    }
    if (!date)
        return {};
    // Only the exact era setting 西暦 gives the slashed Western date; any other setting gives the
    // era form.
    return zemko::format::formatDate(*date, 年号 == u"西暦" ? QStringView(u"yyyy/mm/dd")
                                                            : QStringView(u"ggg ee年mm月dd日"));
}

QString orderAmountText(const zemko::Value& amount) {
    // The yen sign itself: the fonts here draw a backslash as a backslash.
    return QString(QChar(0x00A5)) + zemko::format::formatNumber(amount, numberWithoutZero);
}

// The constructor builds the design, so the returned report has all its controls before
// reportStart runs.
std::unique_ptr<OrderReport> createOrderReport(OrderLayoutId id, OrderReportInput input) {
    return std::make_unique<OrderReport>(id, std::move(input));
}

OrderReport::OrderReport(OrderLayoutId id, OrderReportInput input)
    : m_layout(orderLayout(id)), m_input(std::move(input)) {
    buildDesign();
}

// Stored heights are set here and replaced by the run heights in reportStart. The catalogue is
// walked in its stored order, so controls are added in drawing order, and controls absent from
// this layout are skipped.
void OrderReport::buildDesign() {
    const std::size_t i = index(m_layout.id);
    caption = m_layout.caption;
    pageHeader().height = m_layout.storedHeaderHeight;
    detail().height = m_layout.storedDetailHeight;
    pageFooter().height = m_layout.storedFooterHeight;
    // Rows per page are counts of our own; the engine must not break pages by height.
    autoPageBreak = false;

    for (const ControlDesign& c : orderDesign()) {
        const DesignBox& b = c.box[i];
        if (!b.present)
            continue;
        Section& s = section(c.section);
        const QString& name = c.name[i];
        TextControl* t = nullptr;
        switch (c.kind) {
        case DesignKind::Label:
            t = &s.addLabel(name, b.a, b.b, b.c, b.d, c.text[i]);
            break;
        case DesignKind::Field: {
            Field& f = s.addField(name, b.a, b.b, b.c, b.d, c.dataField, c.outputFormat);
            f.text = c.text[i];
            t = &f;
            break;
        }
        case DesignKind::PageCounter:
            t = &s.addPageCounter(name, b.a, b.b, b.c, b.d);
            t->text = c.text[i];
            break;
        case DesignKind::Line:
            // For lines the box is read as x1, y1, x2, y2; lines and frames take only a weight,
            // while text controls get the font settings below.
            s.addLine(name, b.a, b.b, b.c, b.d).weight = c.weight[i];
            break;
        case DesignKind::Frame:
            s.addFrame(name, b.a, b.b, b.c, b.d).weight = c.weight[i];
            break;
        }
        if (t) {
            t->font.family = u"ＭＳ Ｐゴシック"_s;
            t->font.size = c.size[i];
            t->font.bold = c.bold[i];
            t->alignment = c.alignment[i];
            t->wordWrap = c.wordWrap[i];
        }
    }
}

bool OrderReport::hasPrintLayoutRow() const {
    return m_input.layoutRow.has_value();
}

// --- run and paging ---------------------------------------------------------------------------

void OrderReport::reportStart() {
    dataSource().setDatabasePath(m_input.workDBPath);
    dataSource().setTable(u"w明細"_s);

    pageSettings.orientation = m_layout.orientation;
    pageSettings.paperSize = m_layout.paper;
    int left = m_layout.leftMarginBase;
    int top = m_layout.topMarginBase;
    // The print-layout offsets add to the base; for example, the A4 left margin of 600 plus an LM
    // of 120 gives 720.
    if (hasPrintLayoutRow()) {
        const zemko::shell::PrnInfoRec& row = *m_input.layoutRow;
        left += twipsOf(row.LM);
        top += twipsOf(row.TM);
    }
    pageSettings.leftMargin = left;
    pageSettings.topMargin = top;
    pageSettings.rightMargin = m_layout.rightMargin;
    pageSettings.bottomMargin = m_layout.bottomMargin;

    FirstPageLines = m_layout.firstPageLines;
    NextPageLines = m_layout.nextPageLines;
    PageLineCount = 0;
    PageLineMax = FirstPageLines;
    // The page total comes from the line count in the input, not from the rows of w明細, so the two
    // must agree for the paging below to end on the right page.
    TotalPages = orderPageTotal(m_input.lineCount, FirstPageLines, NextPageLines);

    detail().height = m_layout.detailHeight;
    pageHeader().height = m_layout.firstHeaderHeight;
    pageFooter().height = m_layout.firstFooterHeight;

    // A frame name is looked up in the page header first, then in the page footer.
    for (const Placement& p : m_layout.startFrames) {
        if (Frame* f = pageHeader().frame(p.name) ? pageHeader().frame(p.name)
                                                  : pageFooter().frame(p.name))
            f->setGeometry(p.a, p.b, p.c, p.d);
    }
    for (const Placement& p : m_layout.startRules) {
        if (Line* l = pageFooter().line(p.name))
            l->setPoints(p.a, p.b, p.c, p.d);
    }
    for (const TextPlacement& p : m_layout.startTexts) {
        if (TextControl* t = pageFooter().textControl(p.name))
            t->left = p.left;
    }

    // CurPage starts at 0 so that the first pageHeaderFormat makes it 1 and sets up page one.
    PageLineCount = 0;
    CurPage = 0;
}

void OrderReport::pageHeaderFormat() {
    ++CurPage;
    if (CurPage == 1)
        SetHeaderForm1();
    else
        SetHeaderForm2();
}

void OrderReport::detailFormat() {
    const zemko::shell::PrnDataRec& PrnData = m_input.data;
    const zemko::shell::CompanySettingsRec& CompanySettings = m_input.company;
    const QString 小数 = CompanySettings.小数.toString();

    // Quantity and unit price by the decimal setting; the price only when it is to print.
    QString quantityFormat = numberWithoutZero;
    QString priceFormat = numberWithoutZero;
    // Any other setting, including an empty one, keeps both formats without decimals.
    if (小数 == u"数量+単価") {
        quantityFormat = priceFormat = u"#,##0.00"_s;
    } else if (小数 == u"数量") {
        quantityFormat = u"#,##0.00"_s;
    } else if (小数 == u"単価") {
        priceFormat = u"#,##0.00"_s;
    }
    if (Field* f = detail().field(u"txt数量")) {
        f->outputFormat = quantityFormat;
        f->setValue(f->value());
    }
    if (Field* f = detail().field(u"txt単価")) {
        f->outputFormat = priceFormat;
        f->setValue(f->value());
        // Only the shown text is cleared; the field's value is left as it is.
        if (!PrnData.単価印刷)
            f->text.clear();
    }
    // Line amounts keep their own format; they print only when amounts are to print.
    if (Field* f = detail().field(u"txt金額"))
        f->visible = PrnData.金額印刷;
    // Long item names print smaller.
    if (Field* f = detail().field(u"txt品名"); f && m_layout.itemNameSize > 0) {
        // Full-width characters count two bytes, so a name of 21 full-width characters (42 bytes)
        // takes the long size, which is 10 points on A4.
        f->font.size = zemko::text::cp932Length(f->text) > itemNameMaxBytes
                           ? m_layout.itemNameLongSize
                           : m_layout.itemNameSize;
    }

    // Paging: the row limit of the page decides, not the height.
    if (PageLineCount >= PageLineMax) {
        // Worked with 75 lines on A4: at row 31 the count is 30, CurPage 1 is within 3 pages, so a
        // new page opens and the limit becomes 40. When the last counted page fills, CurPage is
        // still equal to TotalPages, so one more page opens; blank rows fill it, and once it is
        // full the run stops.
        if (CurPage <= TotalPages) {
            PageLineCount = 0;
            PageLineMax = NextPageLines;
            newPageBeforeRow();
        } else {
            // A page after the last one has filled up: it is removed at the end.
            stop();
            return;
        }
    }

    // Past the table's last row: a blank ruled row, and the data source stays put so that the
    // page fills up.
    if (dataSource().eof()) {
        // Fills the page with blank rows without moving the data source; with 0 lines, TotalPages
        // is 0, so the first page that fills stops the run.
        Clear明細行();
        setLayoutAction(zemko::report::LayoutAction::PrintWithoutAdvancing);
        return;
    }

    // Only real rows reach this point, and their unit text is cut to its first 3 characters.
    if (Field* f = detail().field(u"txt単位"); f && !f->text.isEmpty())
        f->text = zemko::text::leftCharacters(f->text, 3);
}

void OrderReport::detailBeforePrint() {
    // Counts blank rows too, since every printed row takes a place in the page's limit.
    ++PageLineCount;
}

void OrderReport::Clear明細行() {
    // Only txt-named fields and page counters are cleared; labels, lines and frames keep their
    // drawing, so the blank row stays ruled.
    for (Control* c : detail().controls()) {
        if (!c->name().startsWith(u"txt"))
            continue;
        if (c->kind() == ControlKind::Field || c->kind() == ControlKind::PageCounter) {
            auto* f = static_cast<Field*>(c);
            f->setValue(0);
            f->text.clear();
        }
    }
}

void OrderReport::pageFooterFormat() {
    const zemko::shell::PrnDataRec& PrnData = m_input.data;
    const std::pair<const char16_t*, const zemko::Value*> totals[] = {
        {u"txt税抜計", &PrnData.税抜計},
        {u"txt消費税", &PrnData.消費税},
        {u"txt合計", &PrnData.合計}};
    for (const auto& [name, value] : totals) {
        // The totals are formatted on every page; visibility is set only on page one, because
        // SetHeaderForm2 hides them on later pages.
        if (Field* f = pageFooter().field(name)) {
            f->text = zemko::format::formatNumber(*value, numberWithoutZero);
            if (CurPage == 1)
                f->visible = PrnData.金額印刷;
        }
    }
}

void OrderReport::reportEnd() {
    // Every page after the page total: the page that the last rows opened, and with no lines at
    // all every page.
    for (int page = document().pageCount() - 1; page >= std::max<int>(TotalPages, 0); --page)
        document().removePage(page);
}

// --- page one ---------------------------------------------------------------------------------

void OrderReport::SetHeaderForm1() {
    const zemko::shell::PrnDataRec& PrnData = m_input.data;
    const zemko::shell::CompanySettingsRec& CompanySettings = m_input.company;

    // B5 has no start frames, so its frames are placed here, on page one only.
    if (m_layout.id == OrderLayoutId::HB5) {
        for (const Placement& p : m_layout.firstPageFrames) {
            if (Frame* f = pageHeader().frame(p.name) ? pageHeader().frame(p.name)
                                                      : pageFooter().frame(p.name))
                f->setGeometry(p.a, p.b, p.c, p.d);
        }
    }
    const char16_t* group[] = {u"LblPage", u"cp", u"LblPageSrash", u"tcp"};
    for (std::size_t k = 0; k < 4; ++k) {
        if (TextControl* t = pageHeader().textControl(group[k]))
            t->move(m_layout.firstPageGroup.left[k], m_layout.firstPageGroup.top);
    }

    if (TextControl* t = pageHeader().textControl(u"txtCday"))
        t->text = PrnData.日付印刷 ? orderDateText(PrnData.日付, CompanySettings.年号.toString())
                                   : QString();

    const std::pair<const char16_t*, QString> texts[] = {
        {u"txt仕入先名", PrnData.仕入先名},
        {u"txt仕入先情報", PrnData.仕入先情報},
        {u"txt自社名", CompanySettings.自社名.toString()},
        {u"txt自社情報", CompanySettings.自社情報.toString()},
        {u"txt件名", PrnData.件名},
        {u"txt敬称", PrnData.敬称},
    };
    for (const auto& [name, text] : texts) {
        if (TextControl* t = pageHeader().textControl(name))
            t->text = text;
    }
    if (TextControl* t = pageFooter().textControl(u"txtメモ"))
        t->text = PrnData.メモ;

    if (TextControl* t = pageHeader().textControl(u"txt発注金額"))
        t->text = PrnData.金額印刷 ? orderAmountText(PrnData.発注金額) : QString();

    // Runs after the texts above are set, so the row's title and fonts apply on top of them.
    if (hasPrintLayoutRow())
        applyPrintLayoutRow();

    // The page numbers are set last, after any moves and font changes.
    if (TextControl* t = pageHeader().textControl(u"cp"))
        t->text = QString::number(CurPage);
    if (TextControl* t = pageHeader().textControl(u"tcp"))
        t->text = QString::number(TotalPages);
}

// Must only be called when a print-layout row exists, because it dereferences it without checking.
void OrderReport::applyPrintLayoutRow() {
    const zemko::shell::PrnInfoRec& row = *m_input.layoutRow;

    // An empty title leaves the layout's own caption.
    if (const QString title = row.タイトル1.toString(); !title.isEmpty()) {
        if (TextControl* t = pageHeader().textControl(m_layout.titleLabel))
            t->text = title;
    }

    struct BlockFont {
        const char16_t* field;
        const zemko::Value* name;
        const zemko::Value* size;
        const zemko::Value* bold; // nullptr: the block's bold is left alone
    };
    const BlockFont blocks[] = {
        {u"txt仕入先名", &row.仕入先名フォント, &row.仕入先名サイズ, &row.仕入先名太字},
        {u"txt仕入先情報", &row.仕入先情報フォント, &row.仕入先情報サイズ, nullptr},
        {u"txt自社名", &row.自社名フォント, &row.自社名サイズ, &row.自社名太字},
        {u"txt自社情報", &row.自社情報フォント, &row.自社情報サイズ, nullptr},
    };
    for (const BlockFont& b : blocks) {
        TextControl* t = pageHeader().textControl(b.field);
        if (!t)
            continue;
        if (const QString name = b.name->toString(); !name.isEmpty())
            t->font.family = name;
        // A size of 0 or less (or none at all) would print nothing: the layout's size stays.
        if (const std::optional<double> size = numberOf(*b.size); size && *size > 0)
            t->font.size = *size;
        // The bold setting is applied only to blocks that have a bold field, and only when that
        // field is not null.
        if (b.bold && !b.bold->isNull())
            t->font.bold = b.bold->toBool();
    }

    // 自社情報印刷 unticked: the layout prints without the company block (for stock that carries
    // its own letterhead). Ticked or unset, the block prints.
    if (!row.自社情報印刷.isNothing() && !row.自社情報印刷.toBool()) {
        for (const char16_t* name : {u"txt自社名", u"txt自社情報"}) {
            if (Control* c = pageHeader().control(name))
                c->visible = false;
        }
    }

    const std::optional<QColor> colour = colourOf(row.白紙罫線色);
    // Without a usable colour, rules, frames and labels keep their stored colours.
    if (!colour)
        return;
    // Every line and frame in all three sections takes the colour, not only those in the header.
    for (Section* s : {&pageHeader(), &detail(), &pageFooter()}) {
        for (Control* c : s->controls()) {
            if (c->kind() == ControlKind::Line)
                static_cast<Line*>(c)->color = *colour;
            else if (c->kind() == ControlKind::Frame)
                static_cast<Frame*>(c)->color = *colour;
        }
    }
    const QString labels[] = {m_layout.titleLabel, u"Lbl品名"_s,     u"Lbl数量"_s, u"Lbl単位"_s,
                              u"Lbl単価"_s,        u"Lbl金額"_s,     u"Lbl備考"_s, u"Lbl日付"_s,
                              u"LblPage"_s,        u"LblPageSrash"_s};
    for (const QString& name : labels) {
        if (TextControl* t = pageHeader().label(name))
            t->color = *colour;
    }
}

// --- later pages ------------------------------------------------------------------------------

void OrderReport::SetHeaderForm2() {
    // Nothing in this file makes the hidden controls visible again or restores the page-one
    // heights, so every later page keeps these settings.
    if (m_layout.movesPageGroupOnLaterPages) {
        const char16_t* group[] = {u"LblPage", u"cp", u"LblPageSrash", u"tcp"};
        for (std::size_t k = 0; k < 4; ++k) {
            if (TextControl* t = pageHeader().textControl(group[k]))
                t->move(m_layout.laterPageGroup.left[k], m_layout.laterPageGroup.top);
        }
    }

    for (const char16_t* name :
         {u"txt仕入先情報", u"txt仕入先名", u"Lbl発注金額", u"txt発注金額", u"Lbl件名", u"txt件名",
          u"txt敬称", u"Lbl日付", u"txtCday", u"txt自社名", u"txt自社情報", u"Line1", u"Line19",
          u"Line40", u"Line41"}) {
        if (Control* c = pageHeader().control(name))
            c->visible = false;
    }

    if (Frame* f = pageHeader().frame(u"Shape2"))
        f->setGeometry(m_layout.laterBandLeft, laterBandTop, m_layout.laterBandWidth,
                       laterBandHeight);
    const QString separators[] = {u"Line36"_s, u"Line37"_s, u"Line38"_s, u"Line39"_s,
                                  m_layout.bandSeparator5};
    for (std::size_t k = 0; k < 5; ++k) {
        if (Line* l = pageHeader().line(separators[k])) {
            const int x = m_layout.laterSeparatorX[k];
            // For example, on A4 the first separator, Line36, becomes a vertical rule at x 4819
            // running from 800 to 1170.
            l->setPoints(x, laterBandTop, x, laterBandTop + laterBandHeight);
        }
    }
    for (const char16_t* name :
         {u"Lbl品名", u"Lbl数量", u"Lbl単位", u"Lbl単価", u"Lbl金額", u"Lbl備考"}) {
        if (TextControl* t = pageHeader().textControl(name))
            t->top = laterHeadingTop;
    }
    pageHeader().height = laterHeaderHeight;

    QList<QString> footer = {u"txtメモ"_s, u"Shape3"_s};
    for (const QString& rule : m_layout.footerRules)
        footer << rule;
    footer << u"Lbl税抜計"_s << u"Lbl税計"_s << u"Lbl合計"_s << u"txt税抜計"_s << u"txt消費税"_s
           << u"txt合計"_s;
    for (const QString& name : footer) {
        if (Control* c = pageFooter().control(name))
            c->visible = false;
    }
    pageFooter().height = laterFooterHeight;

    if (TextControl* t = pageHeader().textControl(u"cp"))
        t->text = QString::number(CurPage);
    if (TextControl* t = pageHeader().textControl(u"tcp"))
        t->text = QString::number(TotalPages);
}

} // namespace zemko::orderprint

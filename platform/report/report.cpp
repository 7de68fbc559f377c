/*
 * Runs a banded report once into a Document. run opens the data source and loops over rows: it
 * binds fields, raises the derived class's events, breaks pages, and places each section's
 * controls on the current page as text, line and frame items. beginPage and endPage open and close
 * a page with its header and footer. detailGrowth measures how far canGrow boxes stretch a row,
 * and rowFits checks the row against the top of the footer. m_y, m_rowsOnPage, m_pageNumber and
 * m_stopped carry the position and state between these steps.
 */
#include "platform/report/report.h"

#include "platform/report/error.h"
#include "platform/report/text_fit.h"
#include "platform/report/text_metrics.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace zemko::report {

Report::Report() = default;
Report::~Report() = default;

// Any kind other than the header or the footer, including a value outside the enum, gives the
// detail section.
Section& Report::section(SectionKind kind) {
    switch (kind) {
    case SectionKind::PageHeader:
        return m_pageHeader;
    case SectionKind::PageFooter:
        return m_pageFooter;
    case SectionKind::Detail:
        break;
    }
    return m_detail;
}

void Report::run() {
    if (m_hasRun)
        throw Error(u"レポートは一度しか実行できません: " + caption);
    // The flag is set before anything can throw, so even a failed run cannot be repeated.
    m_hasRun = true;
    m_document = Document{};

    reportStart();
    // The title is taken after reportStart, so a caption set there is used; it is taken again
    // after reportEnd.
    m_document.title = caption;
    m_document.paperSize = pageSettings.paperSize;
    m_document.orientation = pageSettings.orientation;
    m_dataSource.open();
    // A field bound to a missing column fails here, before the first page is begun.
    checkBoundFields();

    // The first page is begun before any row, so an empty data source still yields one page with
    // its header and footer.
    beginPage();
    while (!m_stopped) {
        bindRow();
        // Both settings are reset for each row, so a handler's request applies only to the row
        // being formatted.
        m_layoutAction = LayoutAction::PrintAndAdvance;
        m_newPageBeforeRow = false;
        detailFormat();
        if (m_stopped)
            break;
        // Past the last row only a row that stays where it is can print.
        if (m_dataSource.eof() && m_layoutAction == LayoutAction::PrintAndAdvance)
            break;
        // The growth is measured after detailFormat, so the texts the handler left decide the
        // row's height.
        const Growth growth = detailGrowth();
        const int rowHeight = m_detail.height + growth.extra;
        // m_rowsOnPage > 0 keeps a row that is taller than a whole page from breaking page after
        // page: on a fresh page it is placed even if it overflows.
        if (m_newPageBeforeRow || (autoPageBreak && m_rowsOnPage > 0 && !rowFits(rowHeight))) {
            endPage();
            if (m_stopped)
                break;
            beginPage();
            if (m_stopped)
                break;
        }
        // This runs after any page break, so the handler sees the page and page number that the
        // row lands on.
        detailBeforePrint();
        if (m_stopped)
            break;
        if (m_rowsOnPage >= maxRowsPerPage)
            throw Error(
                u"1 ページの行が %1 を超えたため、レポートを中止しました: "_s.arg(maxRowsPerPage) +
                caption);
        place(m_detail, m_y, growth);
        m_y += rowHeight;
        ++m_rowsOnPage;
        // With PrintWithoutAdvancing the position stays, so the next bindRow gives the same values
        // again.
        if (m_layoutAction == LayoutAction::PrintAndAdvance)
            m_dataSource.moveNext();
    }
    // After stop() the last page gets no footer, and pageFooterFormat is not raised for it.
    if (!m_stopped)
        endPage();

    reportEnd();
    m_document.title = caption;
}

void Report::checkBoundFields() const {
    // Without a table there are no columns to check; fields with an empty dataField are unbound
    // and skipped.
    if (!m_dataSource.hasTable())
        return;
    for (Control* c : m_detail.controls()) {
        if (c->kind() != ControlKind::Field)
            continue;
        const auto* f = static_cast<const Field*>(c);
        if (!f->dataField.isEmpty() && !m_dataSource.hasColumn(f->dataField))
            throw Error(m_dataSource.table() + u": 列 " + f->dataField + u" がありません（" +
                        f->name() + u"）。");
    }
}

void Report::bindRow() {
    for (Control* c : m_detail.controls()) {
        if (c->kind() != ControlKind::Field)
            continue;
        auto* f = static_cast<Field*>(c);
        if (f->dataField.isEmpty())
            continue;
        // On the extra pass past the last row, every bound field holds null.
        f->setValue(m_dataSource.eof() ? zemko::Value::null() : m_dataSource.value(f->dataField));
    }
}

void Report::beginPage() {
    // The check comes before the increment: page 10000 is allowed, and a request for page 10001
    // throws.
    if (m_pageNumber >= maxPages)
        throw Error(u"ページ数が %1 を超えたため、レポートを中止しました: "_s.arg(maxPages) +
                    caption);
    ++m_pageNumber;
    m_document.appendPage().number = m_pageNumber;
    // Page counters in all three sections get the new number before pageHeaderFormat runs.
    for (Section* s : {&m_pageHeader, &m_detail, &m_pageFooter}) {
        for (Control* c : s->controls()) {
            if (c->kind() == ControlKind::PageCounter)
                static_cast<PageCounter*>(c)->setValue(m_pageNumber);
        }
    }
    m_rowsOnPage = 0;
    pageHeaderFormat();
    // The header starts at the top margin, and m_y moves to just below it.
    m_y = pageSettings.topMargin;
    place(m_pageHeader, m_y, Growth{});
    m_y += m_pageHeader.height;
}

void Report::endPage() {
    pageFooterFormat();
    const int footerTop =
        m_document.paperTwips().height() - pageSettings.bottomMargin - m_pageFooter.height;
    // Example: a sheet 16000 twips tall, a bottom margin of 1440 and a 560-twip footer put the
    // footer top at 14000, or at m_y if the rows already end lower down.
    place(m_pageFooter, std::max(footerTop, m_y), Growth{});
}

namespace {

// The text of a box as it is laid out: in a box that grows, a line wider than the box goes on
// on the next line, broken between two characters; a box that does not grow cuts it at its edge.
QString laidOutText(const TextControl& t) {
    return t.canGrow ? wrapLines(t.text, t.font, t.width) : t.text;
}

// The height a can-grow box needs for its text; its own height when the text fits.
int grownHeight(const TextControl& t) {
    // A box never shrinks below its design height; hidden or empty boxes keep that height.
    if (!t.canGrow || !t.visible || t.text.isEmpty())
        return t.height;
    return std::max(t.height, textLinesHeight(laidOutText(t), t.font));
}

} // namespace

// Every kind except Line and Frame is treated as a text box. The anchor is the smallest bottom
// among the growing boxes, and extra is the largest growth. Example: a box at top 0 with height
// 300 growing by 200, and one at top 400 with height 300 growing by 500, give anchor 300 and extra
// 500.
Report::Growth Report::detailGrowth() const {
    Growth g;
    bool grows = false;
    for (Control* c : m_detail.controls()) {
        if (c->kind() == ControlKind::Line || c->kind() == ControlKind::Frame)
            continue;
        const auto* t = static_cast<const TextControl*>(c);
        const int extra = grownHeight(*t) - t->height;
        if (extra <= 0)
            continue;
        const int bottom = t->top + t->height;
        g.anchor = grows ? std::min(g.anchor, bottom) : bottom;
        g.extra = std::max(g.extra, extra);
        grows = true;
    }
    return g;
}

bool Report::rowFits(int rowHeight) const {
    // This is the same limit that endPage uses for the footer's top, so a row fits when it ends at
    // or above the footer.
    const int limit =
        m_document.paperTwips().height() - pageSettings.bottomMargin - m_pageFooter.height;
    return m_y + rowHeight <= limit;
}

void Report::place(const Section& section, int top, const Growth& growth) {
    Page& page = currentPage();
    // The band records where the section starts on the page and its height including any growth.
    page.bands.append(Band{section.kind(), top, section.height + growth.extra});
    const int left = pageSettings.leftMargin;
    // Below the growing boxes everything moves down with the row.
    const auto shift = [&growth](int y) {
        return growth.extra > 0 && y >= growth.anchor ? growth.extra : 0;
    };
    for (Control* c : section.controls()) {
        if (!c->visible)
            continue;
        switch (c->kind()) {
        case ControlKind::Label:
        case ControlKind::Field:
        case ControlKind::PageCounter: {
            const auto* t = static_cast<const TextControl*>(c);
            // Once the row grows at all, each text box takes its grown height, and a box that does
            // not grow keeps its own.
            const int height = growth.extra > 0 ? grownHeight(*t) : t->height;
            page.items.append(
                TextItem{t->name(), section.kind(),
                         QRect(left + t->left, top + t->top + shift(t->top), t->width, height),
                         laidOutText(*t), t->font, t->alignment, t->color, t->wordWrap});
            break;
        }
        case ControlKind::Line: {
            const auto* l = static_cast<const Line*>(c);
            // Both ends move by the shift of the upper end, so the line keeps its shape.
            const int dy = shift(std::min(l->y1, l->y2));
            page.items.append(LineItem{l->name(), section.kind(),
                                       QPoint(left + l->x1, top + l->y1 + dy),
                                       QPoint(left + l->x2, top + l->y2 + dy), l->color,
                                       l->weight * twipsPerLineWeight, l->style});
            break;
        }
        case ControlKind::Frame: {
            const auto* f = static_cast<const Frame*>(c);
            page.items.append(
                FrameItem{f->name(), section.kind(),
                          QRect(left + f->left, top + f->top + shift(f->top), f->width, f->height),
                          f->color, f->weight * twipsPerLineWeight, f->style});
            break;
        }
        }
    }
}

} // namespace zemko::report

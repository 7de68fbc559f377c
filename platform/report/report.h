#pragma once

#include "platform/report/data_source.h"
#include "platform/report/page.h"
#include "platform/report/page_settings.h"
#include "platform/report/section.h"

#include <QString>

namespace zemko::report {

enum class LayoutAction {
    PrintAndAdvance,       // the row prints and the data source moves to the next row
    PrintWithoutAdvancing, // the row prints, the data source stays: the next row is this one again
};

// A banded report: page header, detail and page footer, run once into a Document.
//
// A report is a class derived from this one: its constructor builds the stored design (sections
// and controls), its event handlers change the controls while the run lays the pages out. What a
// handler changes stays in force for the rest of the run; nothing is put back. The run raises:
//
//   reportStart()                   once, before the data source is opened
//   per page:
//     pageHeaderFormat()            at the start of the page, before its header is laid out
//     per row:
//       detailFormat()              the row's bound fields already hold the row's values
//       (page break, when one is due: pageFooterFormat() of the page, pageHeaderFormat() of the
//        next one)
//       detailBeforePrint()         just before the row is laid out on its page
//     pageFooterFormat()            after the page's last row
//   reportEnd()                     once, after the last page; the document's pages are there
//
// After the last row the detail format event comes once more with the data source past its last
// row (dataSource().eof()); unless the handler then asks for PrintWithoutAdvancing, the run ends
// there and that row does not print. With PrintWithoutAdvancing it prints, and the format event
// comes again for the same position, so a handler can fill the page with blank rows.
//
// A page breaks before a row when detailFormat() asks for it (newPageBeforeRow()) and, with
// autoPageBreak, when the row would reach into the page footer; the page header is laid out
// again at the top of the next page. A row's height is the detail section's, grown by its
// canGrow boxes (TextControl::canGrow) to hold their texts as detailFormat() left them. The page
// footer stands at the bottom margin, or right under the last row when the rows reach further down.
class Report {
public:
    Report();
    virtual ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    QString caption; // title of the preview window and name of the print job
    PageSettings pageSettings;
    // Off: pages break only where detailFormat() asks for it, however many rows that puts on a
    // page.
    bool autoPageBreak = true;

    Section& pageHeader() { return m_pageHeader; }
    Section& detail() { return m_detail; }
    Section& pageFooter() { return m_pageFooter; }
    const Section& pageHeader() const { return m_pageHeader; }
    const Section& detail() const { return m_detail; }
    const Section& pageFooter() const { return m_pageFooter; }
    Section& section(SectionKind kind);

    DataSource& dataSource() { return m_dataSource; }
    const DataSource& dataSource() const { return m_dataSource; }

    // Runs the report once: raises the events and lays every page out. A failure (of the data
    // source, of a handler) is thrown to the caller; the pages laid out until then stay in
    // document(). A second call is refused with an Error.
    void run();
    bool hasRun() const { return m_hasRun; }

    const Document& document() const { return m_document; }
    Document& document() { return m_document; }
    // Hands the finished document over (for a preview that outlives the report).
    Document takeDocument() { return std::move(m_document); }

    // The number of the page being laid out (1 for the first page); 0 before the first page.
    int pageNumber() const { return m_pageNumber; }

    // For detailFormat(): ends the run. This row and every later section are not laid out, the
    // pages laid out so far stay, and reportEnd() still follows.
    void stop() { m_stopped = true; }
    bool isStopped() const { return m_stopped; }
    // For detailFormat(): what happens to this row (PrintAndAdvance unless set for the row).
    void setLayoutAction(LayoutAction action) { m_layoutAction = action; }
    LayoutAction layoutAction() const { return m_layoutAction; }
    // For detailFormat(): this row goes to the top of a new page.
    void newPageBeforeRow() { m_newPageBeforeRow = true; }

    // A run that goes on past this many pages, or this many rows on one page, is ended with an
    // Error (a handler that never stops).
    static constexpr int maxPages = 10000;
    static constexpr int maxRowsPerPage = 10000;

protected:
    virtual void reportStart() {}
    virtual void pageHeaderFormat() {}
    virtual void detailFormat() {}
    virtual void detailBeforePrint() {}
    virtual void pageFooterFormat() {}
    virtual void reportEnd() {}

private:
    void checkBoundFields() const;
    void bindRow();
    void beginPage();
    void endPage();
    // How far the detail row grows below its section height, and from where things move down.
    struct Growth {
        int extra = 0;  // twips added to the row
        int anchor = 0; // controls whose top lies at or below this move down by `extra`
    };
    Growth detailGrowth() const;
    bool rowFits(int rowHeight) const;
    void place(const Section& section, int top, const Growth& growth);
    Page& currentPage() { return m_document.page(m_document.pageCount() - 1); }

    Section m_pageHeader{SectionKind::PageHeader};
    Section m_detail{SectionKind::Detail};
    Section m_pageFooter{SectionKind::PageFooter};
    DataSource m_dataSource;
    Document m_document;

    bool m_hasRun = false;
    bool m_stopped = false;
    LayoutAction m_layoutAction = LayoutAction::PrintAndAdvance;
    bool m_newPageBeforeRow = false;
    int m_pageNumber = 0;
    int m_y = 0; // where the next section starts on the current page
    int m_rowsOnPage = 0;
};

} // namespace zemko::report

/*
 * Builds a modeless, self-deleting window around a QPrintPreviewWidget that draws the window's own
 * copy of the document with paintPages onto a PDF-format printer, with a toolbar for printing,
 * paging, zooming and closing. The preview widget asks for its pages through paintRequested, which
 * paintPreview answers. previewChanged and the widget's scroll bars keep the page label current.
 * Printing goes through printWithDialog, and its failures leave the window as printFailed signals.
 * showPreview opens the window, and its Report overload first runs a report that has not run yet.
 */
#include "platform/report/preview_window.h"

#include "platform/report/error.h"
#include "platform/report/output.h"
#include "platform/report/painter.h"
#include "platform/report/report.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace zemko::report {

PreviewWindow::PreviewWindow(Document document, QWidget* parent)
    : QWidget(parent, Qt::Window), m_document(std::move(document)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(u"PreviewWindow"_s);
    setWindowTitle(m_document.title);
    // The preview's printer never prints (printing asks for a printer of its own); as a PDF
    // printer it takes every paper size, so the preview shows the document's own sheet.
    m_printer.setOutputFormat(QPrinter::PdfFormat);
    // The output format is set first, so the paper size that setUpPrinter applies lands on a
    // printer that is already a PDF printer.
    setUpPrinter(m_printer, m_document);

    auto* toolBar = new QToolBar(this);
    toolBar->setObjectName(u"previewToolBar"_s);
    m_preview = new QPrintPreviewWidget(&m_printer, this);
    m_preview->setObjectName(u"previewPages"_s);
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(u"previewPageLabel"_s);

    // Each action's slot is connected with this window as context, so the connection ends with the
    // window; the action is returned so the print action can be kept.
    auto addAction = [&](const QString& objectName, const QString& text, auto slot) {
        QAction* a = toolBar->addAction(text);
        a->setObjectName(objectName);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    m_printAction = addAction(u"previewPrint"_s, u"印刷..."_s, [this] { print(); });
    // A document without pages has nothing to print, so the print action starts disabled.
    m_printAction->setEnabled(!m_document.isEmpty());
    toolBar->addSeparator();
    // The preview widget numbers its pages from 1, so the first page is 1 and the last is
    // pageCount().
    addAction(u"previewFirstPage"_s, u"先頭"_s, [this] { goToPage(1); });
    addAction(u"previewPreviousPage"_s, u"前のページ"_s,
              [this] { goToPage(m_preview->currentPage() - 1); });
    toolBar->addWidget(m_pageLabel);
    addAction(u"previewNextPage"_s, u"次のページ"_s,
              [this] { goToPage(m_preview->currentPage() + 1); });
    addAction(u"previewLastPage"_s, u"最後"_s, [this] { goToPage(m_preview->pageCount()); });
    toolBar->addSeparator();
    addAction(u"previewZoomIn"_s, u"拡大"_s, [this] { m_preview->zoomIn(); });
    addAction(u"previewZoomOut"_s, u"縮小"_s, [this] { m_preview->zoomOut(); });
    addAction(u"previewFitPage"_s, u"ページ全体"_s, [this] { m_preview->fitInView(); });
    addAction(u"previewFitWidth"_s, u"幅に合わせる"_s, [this] { m_preview->fitToWidth(); });
    toolBar->addSeparator();
    addAction(u"previewClose"_s, u"閉じる"_s, [this] { close(); });

    // The widget raises paintRequested whenever it rebuilds its pages, and passes the printer it
    // was built with, m_printer.
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* printer) { paintPreview(printer); });
    connect(m_preview, &QPrintPreviewWidget::previewChanged, this, [this] { updatePageLabel(); });
    // The preview widget says nothing when its current page changes by scrolling: follow its
    // scroll bars, so the label always names the page in view.
    for (QScrollBar* bar : m_preview->findChildren<QScrollBar*>())
        connect(bar, &QScrollBar::valueChanged, this, [this] { updatePageLabel(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(m_preview, 1);

    // A 900 x 1000 window, capped at nine tenths of the primary screen's free area: for example,
    // 1920 x 1040 caps it at 1728 x 936, giving 900 x 936.
    QSize size(900, 1000);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize() * 9 / 10);
    resize(size);
    // The window opens zoomed so that a page fills its width.
    m_preview->fitToWidth();
}

PreviewWindow::~PreviewWindow() {
    // The preview widget refers to m_printer, which goes before the child widgets would.
    delete m_preview;
    // The rest of the children are deleted afterwards by the QWidget destructor; the pointer is
    // cleared so that it does not point at the deleted widget.
    m_preview = nullptr;
}

// This is 0 when paintPreview painted nothing, which happens for a document without pages.
int PreviewWindow::shownPageCount() const {
    return m_preview->pageCount();
}

// An Error from painting is logged with qWarning instead of being thrown out of the widget's
// signal handler.
void PreviewWindow::paintPreview(QPrinter* printer) {
    // A document without pages paints nothing, so the preview shows no page at all.
    if (m_document.isEmpty())
        return;
    try {
        // Pages 0 .. pageCount() - 1 cover the whole document; the title names the target in the
        // error messages.
        paintPages(*printer, m_document, 0, m_document.pageCount() - 1, m_document.title);
    } catch (const Error& e) {
        qWarning("%s", qUtf8Printable(e.message()));
    }
}

// The label is updated right away instead of waiting for a scroll or preview signal.
void PreviewWindow::goToPage(int page) {
    m_preview->setCurrentPage(page);
    updatePageLabel();
}

void PreviewWindow::updatePageLabel() {
    const int count = m_preview->pageCount();
    // The label reads " 3 / 10 " for page 3 of 10; a preview without pages shows " 0 / 0 "
    // explicitly.
    m_pageLabel->setText(count == 0 ? u" 0 / 0 "_s
                                    : u" %1 / %2 "_s.arg(m_preview->currentPage()).arg(count));
}

// An Error gives its own message, and any other std::exception gives its what() text, decoded from
// the local 8-bit encoding.
void PreviewWindow::print() {
    try {
        printWithDialog(m_document, this);
    } catch (const Error& e) {
        emit printFailed(e.message());
    } catch (const std::exception& e) {
        emit printFailed(QString::fromLocal8Bit(e.what()));
    }
}

// The window is a top-level window even with a parent (Qt::Window), and it deletes itself on
// close, so the returned pointer is valid only until then.
PreviewWindow* showPreview(Document document, QWidget* parent) {
    auto* window = new PreviewWindow(std::move(document), parent);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

PreviewWindow* showPreview(Report& report, QWidget* parent) {
    if (!report.hasRun())
        report.run();
    // The report's document is copied into the by-value parameter, so the report keeps its own
    // pages. A failure of run() is thrown before any window exists.
    return showPreview(report.document(), parent);
}

} // namespace zemko::report

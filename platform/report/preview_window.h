#pragma once

#include "platform/report/page.h"

#include <QPrinter>
#include <QWidget>

class QAction;
class QLabel;
class QPrintPreviewWidget;

namespace zemko::report {

class Report;

// A modeless window that shows a finished document page by page and prints it through the
// printer dialog. It keeps its own copy of the pages, so the report can be released as soon as
// the window is shown. It deletes itself when it is closed.
class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    explicit PreviewWindow(Document document, QWidget* parent = nullptr);
    ~PreviewWindow() override;

    const Document& document() const { return m_document; }
    QPrintPreviewWidget* previewWidget() const { return m_preview; }
    // The pages the preview shows (0 for a document without pages).
    int shownPageCount() const;

public slots:
    // Prints through the printer dialog. A document without pages prints nothing; a failure
    // is announced through printFailed(), never thrown out of the event loop.
    void print();

signals:
    void printFailed(const QString& message);

private:
    void paintPreview(QPrinter* printer);
    void goToPage(int page);
    void updatePageLabel();

    Document m_document;
    QPrinter m_printer{QPrinter::HighResolution};
    QPrintPreviewWidget* m_preview = nullptr;
    QLabel* m_pageLabel = nullptr;
    QAction* m_printAction = nullptr;
};

// Shows the document in a new preview window (parented to `parent` when given) and returns it.
PreviewWindow* showPreview(Document document, QWidget* parent = nullptr);
// Runs the report when it has not run yet (its failure is thrown to the caller, and no window
// opens), then shows its pages.
PreviewWindow* showPreview(Report& report, QWidget* parent = nullptr);

} // namespace zemko::report

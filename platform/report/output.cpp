#include "platform/report/output.h"

#include "platform/db/file_head.h"
#include "platform/report/error.h"
#include "platform/report/painter.h"

#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace zemko::report {

namespace {

PrintDialogRunner& dialogRunner() {
    static PrintDialogRunner runner;
    return runner;
}

bool runQPrintDialog(QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setMinMax(printer.fromPage(), printer.toPage());
    return dialog.exec() == QDialog::Accepted;
}

QStringList& protectedFiles() {
    static QStringList files;
    return files;
}

// A print to a file never writes over a file the program has open or keeps: the print dialog
// lets the user name any file, and a database written over with a PDF loses every order, or
// every postal lookup, from then on. The files it keeps count whether open at the moment or not.
void refuseProgramFile(const QString& path) {
    if (path.isEmpty())
        return;
    const auto kept = [&path](const QString& file) {
        return db::namesSameFile(path, file);
    };
    if (db::isOpenInThisProcess(path) ||
        std::any_of(protectedFiles().cbegin(), protectedFiles().cend(), kept))
        throw Error(
            path +
            u": このプログラムが使用中のファイルには出力できません。別のファイル名を指定してください。"_s);
}

QString printerTarget(const QPrinter& printer) {
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return printer.outputFileName().isEmpty() ? u"PDF"_s : printer.outputFileName();
    return printer.printerName().isEmpty() ? u"プリンター"_s : printer.printerName();
}

} // namespace

QStringList setProtectedFiles(QStringList paths) {
    return std::exchange(protectedFiles(), std::move(paths));
}

OutputResult savePdf(const Document& document, const QString& path) {
    if (document.isEmpty())
        return OutputResult::NoPages;
    refuseProgramFile(path);
    QPdfWriter writer(path);
    writer.setResolution(twipsPerInch);
    writer.setPageLayout(document.pageLayout());
    writer.setTitle(document.title);
    writer.setCreator(u"Zemko"_s);
    paintPages(writer, document, 0, document.pageCount() - 1, path);
    return OutputResult::Done;
}

void setUpPrinter(QPrinter& printer, const Document& document) {
    printer.setFullPage(true);
    printer.setPageLayout(document.pageLayout());
    printer.setDocName(document.title);
    printer.setPrintRange(QPrinter::AllPages);
    if (!document.isEmpty())
        printer.setFromTo(1, document.pageCount());
}

void printDocument(const Document& document, QPrinter& printer) {
    if (document.isEmpty())
        return;
    int first = 0;
    int last = document.pageCount() - 1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = printer.fromPage() - 1;
        last = std::min(last, std::max(printer.toPage(), printer.fromPage()) - 1);
    }
    if (first > last)
        return;
    const QString target = printerTarget(printer);
    // A printer with an output file writes that file, whatever the format.
    refuseProgramFile(printer.outputFileName());
    paintPages(printer, document, first, last, target);
    if (printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted)
        throw Error(target + u": 印刷に失敗しました。");
}

PrintDialogRunner setPrintDialogRunner(PrintDialogRunner runner) {
    PrintDialogRunner previous = std::move(dialogRunner());
    dialogRunner() = std::move(runner);
    return previous;
}

OutputResult printWithDialog(const Document& document, QWidget* parent) {
    if (document.isEmpty())
        return OutputResult::NoPages;
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(printer, document);
    const PrintDialogRunner& runner = dialogRunner();
    const bool accepted = runner ? runner(printer, parent) : runQPrintDialog(printer, parent);
    if (!accepted)
        return OutputResult::Cancelled;
    printDocument(document, printer);
    return OutputResult::Done;
}

} // namespace zemko::report

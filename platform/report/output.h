#pragma once

#include "platform/report/page.h"

#include <QString>
#include <functional>

class QPrinter;
class QWidget;

namespace zemko::report {

enum class OutputResult {
    Done,      // the pages were printed or written
    Cancelled, // the user cancelled the printer dialog: nothing was printed
    NoPages,   // the document has no page: nothing was printed or written
};

// Writes the document as a PDF file, one sheet per page, at 1440 dots per inch (one device unit
// per twip) without margins. A document without pages writes no file. A file that cannot be
// written is an Error naming the path.
OutputResult savePdf(const Document& document, const QString& path);

// Prepares a printer for the document: its sheet (paper and orientation, no margins, full
// page), the job name and the page range 1 .. pageCount.
void setUpPrinter(QPrinter& printer, const Document& document);

// Prints the document on a printer that setUpPrinter() prepared, within the page range that the
// printer holds (all pages unless a range was chosen). A printer that fails is an Error.
void printDocument(const Document& document, QPrinter& printer);

// Asks the user for the printer (true: print, false: cancelled). The program shows the
// QPrintDialog; tests install a runner of their own.
using PrintDialogRunner = std::function<bool(QPrinter& printer, QWidget* parent)>;
// Installs a runner for the whole process; an empty one restores the QPrintDialog. Returns the
// runner installed before.
PrintDialogRunner setPrintDialogRunner(PrintDialogRunner runner);

// Prints through the printer dialog. A document without pages shows no dialog and prints
// nothing; a cancelled dialog prints nothing; a failing printer is an Error.
OutputResult printWithDialog(const Document& document, QWidget* parent = nullptr);

} // namespace zemko::report

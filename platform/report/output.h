#pragma once

#include "platform/report/page.h"

#include <QString>
#include <QStringList>
#include <functional>

class QPrinter;
class QWidget;

namespace zemko::report {

enum class OutputResult {
    Done,      // the pages were printed or written
    Cancelled, // the user cancelled the printer dialog: nothing was printed
    NoPages,   // the document has no page: nothing was printed or written
};

// The files that a print to a file must never write over, whatever name the print dialog is given
// for one (a link to it, a link to its folder, a hard link) and whether it is there yet or not: the
// files the program keeps, which the layer that knows them names once at start-up. savePdf and
// printDocument refuse them, as they refuse any file the program has open and any pipe (which
// would keep the print waiting for a reader), with an Error naming the path. Returns the list
// installed before.
QStringList setProtectedFiles(QStringList paths);

// Writes the document as a PDF file, one sheet per page, at 1440 dots per inch (one device unit
// per twip) without margins. A document without pages writes no file. A file that cannot be
// written, or must not be (see setProtectedFiles), is an Error naming the path; so is a file not
// written whole (a full disk), which is removed when the call made it.
OutputResult savePdf(const Document& document, const QString& path);

// Prepares a printer for the document: its sheet (paper and orientation, no margins, full
// page), the job name and the page range 1 .. pageCount.
void setUpPrinter(QPrinter& printer, const Document& document);

// Prints the document on a printer that setUpPrinter() prepared, within the page range that the
// printer holds (all pages unless a range was chosen). A printer that fails is an Error; so is an
// output file that must not be written over (see setProtectedFiles), before anything is written,
// and an output file not written whole (a full disk), which is removed when the call made it.
void printDocument(const Document& document, QPrinter& printer);

// Asks the user for the printer (true: print, false: cancelled). The program shows the
// QPrintDialog; tests install a runner of their own.
using PrintDialogRunner = std::function<bool(QPrinter& printer, QWidget* parent)>;
// Installs a runner for the whole process; an empty one restores the QPrintDialog. Returns the
// runner installed before.
PrintDialogRunner setPrintDialogRunner(PrintDialogRunner runner);

// Prints through the printer dialog. A document without pages shows no dialog and prints
// nothing; a cancelled dialog prints nothing; a failing printer is an Error. An output file named
// in the dialog that must not be written over (see setProtectedFiles) is an Error, refused before
// the dialog itself opens the file to test it.
OutputResult printWithDialog(const Document& document, QWidget* parent = nullptr);

} // namespace zemko::report

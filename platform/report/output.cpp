#include "platform/report/output.h"

#include "platform/db/file_head.h"
#include "platform/report/error.h"
#include "platform/report/painter.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <algorithm>
#include <sys/stat.h>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace zemko::report {

namespace {

PrintDialogRunner& dialogRunner() {
    static PrintDialogRunner runner;
    return runner;
}

QStringList& protectedFiles() {
    static QStringList files;
    return files;
}

// A print to a file never writes over a file the program has open or keeps: the print dialog
// lets the user name any file, and a database written over with a PDF loses every order, or
// every postal lookup, from then on. The files it keeps count whether open at the moment or not.
bool isProgramFile(const QString& path) {
    if (path.isEmpty())
        return false;
    const auto kept = [&path](const QString& file) {
        return db::namesSameFile(path, file);
    };
    return db::isOpenInThisProcess(path) ||
           std::any_of(protectedFiles().cbegin(), protectedFiles().cend(), kept);
}

// A pipe or a socket takes no PDF: opening one to write waits, for ever, for a reader at its
// other end, and the print dialog's own look at the name would hang the program the same way.
bool isPipe(const QString& path) {
    struct stat st {};
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0 &&
           (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode));
}

bool isRefusedName(const QString& path) {
    return isProgramFile(path) || isPipe(path);
}

void refuseProgramFile(const QString& path) {
    if (isProgramFile(path))
        throw Error(
            path +
            u": このプログラムが使用中のファイルには出力できません。別のファイル名を指定してください。"_s);
    if (isPipe(path))
        throw Error(path + u": パイプには出力できません。通常のファイル名を指定してください。"_s);
}

// The print dialog looks at the output file's name when its print button is pressed, before it
// closes, by opening the file to append and removing it again if it was not there: through a link
// that leads to a file not there yet, that open makes the file at the link's end, and the removal
// then takes the link. A kept file named so would be made empty, and the link, gone, would no
// longer lead to it when the print checks the name. So the name is checked as the button is
// pressed, before the dialog looks at it: the button box tells of the press before it tells the
// dialog. A refused name closes the dialog as if accepted, with the name on the printer, for the
// print to refuse it as every other refused name is refused.
bool runQPrintDialog(QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setMinMax(printer.fromPage(), printer.toPage());
    // The field where the dialog takes the output file's name; enabled while printing to a file.
    const QLineEdit* fileName = dialog.findChild<QLineEdit*>(u"filename"_s);
    const QList<QDialogButtonBox*> boxes = dialog.findChildren<QDialogButtonBox*>();
    QString refused;
    for (QDialogButtonBox* box : boxes) {
        QObject::connect(box, &QDialogButtonBox::clicked, &dialog,
                         [&dialog, &refused, fileName, box](QAbstractButton* button) {
                             if (box->buttonRole(button) != QDialogButtonBox::AcceptRole ||
                                 !fileName || !fileName->isEnabled() ||
                                 !isRefusedName(fileName->text()))
                                 return;
                             // Keeps the dialog from hearing of the press.
                             box->blockSignals(true);
                             refused = fileName->text();
                             dialog.done(QDialog::Accepted);
                         });
    }
    const bool accepted = dialog.exec() == QDialog::Accepted;
    for (QDialogButtonBox* box : boxes)
        box->blockSignals(false);
    if (!refused.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(refused);
    }
    return accepted;
}

// Whether the file at path holds a PDF written to its end: Qt's PDF writers report no failed
// write, and a full disk leaves the file empty or cut short after a print that ended as if all
// went well. A PDF written whole ends with its trailer, "startxref", the offset of its
// cross-reference table and "%%EOF", and the table starts at that offset; a file cut short has
// no trailer, and one that lost a piece on the way has its table elsewhere.
bool isWholePdf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    constexpr qint64 tailSize = 64;
    const qint64 size = file.size();
    if (!file.seek(std::max<qint64>(0, size - tailSize)))
        return false;
    static const QRegularExpression trailer(u"startxref\\s+(\\d+)\\s+%%EOF\\s*$"_s);
    const QRegularExpressionMatch match = trailer.match(QString::fromLatin1(file.read(tailSize)));
    if (!match.hasMatch())
        return false;
    bool ok = false;
    const qint64 table = match.captured(1).toLongLong(&ok);
    return ok && table < size && file.seek(table) && file.read(4) == "xref";
}

// After a print to the file at path, which wasThere or not before it: a file not written whole is
// an Error naming it. A file the print made is removed, being nothing but a broken PDF; one that
// was there is left, as the user's own (its name, its rights, its other links), though the print
// has already written over what it held. What is not a file (a device, a pipe) cannot be read
// back and is taken as written.
void checkWrittenWhole(const QString& path, bool wasThere) {
    const QFileInfo written(path);
    if ((written.exists() && !written.isFile()) || isWholePdf(path))
        return;
    if (!wasThere && written.isFile())
        QFile::remove(written.canonicalFilePath());
    throw Error(
        path + u": ファイルに書き込めませんでした（ディスクの空きが足りない可能性があります）。"_s);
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
    const bool wasThere = QFileInfo::exists(path);
    {
        QPdfWriter writer(path);
        writer.setResolution(twipsPerInch);
        writer.setPageLayout(document.pageLayout());
        writer.setTitle(document.title);
        writer.setCreator(u"Zemko"_s);
        paintPages(writer, document, 0, document.pageCount() - 1, path);
    }
    checkWrittenWhole(path, wasThere);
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
    const QString file = printer.outputFileName();
    refuseProgramFile(file);
    const bool wasThere = !file.isEmpty() && QFileInfo::exists(file);
    paintPages(printer, document, first, last, target);
    if (printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted)
        throw Error(target + u": 印刷に失敗しました。");
    if (!file.isEmpty())
        checkWrittenWhole(file, wasThere);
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

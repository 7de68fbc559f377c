#include "masters/reports/list_reports.h"

#include "masters/reports/product_list_report.h"
#include "masters/reports/supplier_list_report.h"
#include "platform/error/error.h"
#include "platform/report/preview_window.h"
#include "platform/ui/message_presenter.h"
#include "shell/shared_module.h"

#include <QWidget>
#include <memory>

namespace zemko::masters {

using namespace Qt::Literals::StringLiterals;

namespace {

const char16_t PrintFailedText[] = u"印刷できませんでした。";

ListReportInputs sharedInputs() {
    using namespace zemko::shell;
    return ListReportInputs{WorkDB, CompanySettings.年号.toString(),
                            CompanySettings.小数.toString(), ListPrintCount, Today()};
}

void preview(zemko::report::Report& report) {
    std::optional<QString> failure;
    try {
        report.run();
        // The preview outlives the screen that asked for it: the user closes it.
        zemko::report::PreviewWindow* window =
            zemko::report::showPreview(report.takeDocument(), nullptr);
        QObject::connect(window, &zemko::report::PreviewWindow::printFailed, window,
                         [](const QString& message) {
                             zemko::ui::showFailure(QString::fromUtf16(PrintFailedText), message);
                         });
    } catch (const zemko::Error& e) {
        failure = e.message();
    }
    if (failure)
        zemko::ui::showFailure(QString::fromUtf16(PrintFailedText), *failure);
}

} // namespace

// The preview window is not the screen's: it stays open after the screen that asked for it has
// closed, so it takes no parent.
void PreviewSupplierList(QWidget* /*parent*/) {
    SupplierListReport report(sharedInputs());
    preview(report);
}

void PreviewProductList(QWidget* /*parent*/) {
    ProductListReport report(sharedInputs());
    preview(report);
}

} // namespace zemko::masters

#include "order/print/layout_procedures.h"

#include "orderprint/order_report.h"
#include "platform/report/preview_window.h"
#include "platform/ui/message_presenter.h"

#include <memory>

namespace zemko::order {

using zemko::orderprint::OrderLayoutId;

OrderPrintResult SetPrnData(OrderLayoutId layout, const OrderPrintValues& values, bool preview,
                            QWidget* parent) {
    zemko::Outcome<> data = fillPrintData(layout, values);
    // A fresh report for every print; it is released when this returns (the preview keeps its
    // own copy of the pages).
    const std::unique_ptr<zemko::orderprint::OrderReport> report =
        zemko::orderprint::createOrderReport(layout, orderReportInput());
    report->run();

    OrderPrintResult result;
    result.data = std::move(data);
    if (preview) {
        // Not owned by the order screen: the preview stays open until the user closes it.
        result.preview = zemko::report::showPreview(report->takeDocument(), nullptr);
        QObject::connect(result.preview, &zemko::report::PreviewWindow::printFailed, result.preview,
                         [](const QString& message) {
                             zemko::ui::showFailure(QString::fromUtf16(PrintFailedText), message);
                         });
    } else {
        result.result = zemko::report::printWithDialog(report->document(), parent);
    }
    return result;
}

bool layoutForPaper(const QString& paper, OrderLayoutId& layout) {
    for (OrderLayoutId id :
         {OrderLayoutId::HA4, OrderLayoutId::HA4B, OrderLayoutId::HA4C, OrderLayoutId::HB5}) {
        if (paper == zemko::orderprint::orderLayout(id).paperChoice) {
            layout = id;
            return true;
        }
    }
    return false;
}

} // namespace zemko::order

#include "order/print/print_inputs.h"

#include "orderprint/order_report.h"
#include "platform/db/error.h"
#include "platform/report/preview_window.h"
#include "platform/ui/message_presenter.h"
#include "shell/print_info.h"
#include "shell/shared_module.h"

using namespace Qt::Literals::StringLiterals;

namespace zemko::order {

using zemko::orderprint::OrderLayoutId;

LineCount GetLineNum請求明細(zemko::db::Database& work) {
    LineCount r;
    std::int16_t& count = r.count;
    try {
        auto q = work.query(u"SELECT 品名, 金額 FROM w明細 ORDER BY 行番号"_s);
        while (q.next()) {
            const zemko::Value name = q.value(0);
            const zemko::Value amount = q.value(1);
            const bool noAmount = amount.isNothing() || amount.toCurrency() == zemko::Currency();
            if (name.isNothing() && noAmount)
                break;
            ++count;
        }
    } catch (const zemko::db::Error& e) {
        // The count carries on past a failure: what was counted stands.
        r.error = e.message();
    }
    return r;
}

LineCount GetLineNum請求明細() {
    return GetLineNum請求明細(zemko::shell::WorkDB);
}

PrintDataResult fillPrintData(OrderLayoutId layout, const OrderPrintValues& values) {
    using namespace zemko::shell;
    PrnData.日付 = values.日付;
    PrnData.仕入先情報 = values.仕入先情報;
    PrnData.仕入先名 = values.仕入先名;
    PrnData.自社名 = CompanySettings.自社名.toString();
    PrnData.自社情報 = CompanySettings.自社情報.toString();
    PrnData.件名 = values.件名;
    PrnData.メモ = values.メモ;
    PrnData.敬称 = values.敬称;
    PrnData.税抜計 = values.税抜計;
    PrnData.消費税 = values.消費税;
    PrnData.合計 = values.合計;
    PrnData.発注金額 = values.発注金額;
    PrintDataResult r;
    const LineCount lines = GetLineNum請求明細();
    PrnLineNum = lines.count;
    if (!lines.error.isEmpty()) {
        r.what << QString::fromUtf16(LinesReadFailedText);
        r.details << lines.error;
    }
    const PrintInfoLoad info = Read印刷情報(DataDB, zemko::orderprint::orderLayout(layout).code);
    PrnInfoIndex = info.index;
    if (!info.error.isEmpty()) {
        r.what << QString::fromUtf16(PrintInfoReadFailedText);
        r.details << info.error;
    }
    return r;
}

OrderPrintResult SetPrnData(OrderLayoutId layout, const OrderPrintValues& values, bool preview,
                            QWidget* parent) {
    PrintDataResult data = fillPrintData(layout, values);
    // A fresh report for every print; it is released when this returns (the preview keeps its
    // own copy of the pages).
    const std::unique_ptr<zemko::orderprint::OrderReport> report =
        zemko::orderprint::createOrderReport(layout);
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

OrderPrintResult SetPrnData発注書A4(const OrderPrintValues& values, bool preview, QWidget* parent) {
    return SetPrnData(OrderLayoutId::HA4, values, preview, parent);
}

OrderPrintResult SetPrnData発注書A4TyB(const OrderPrintValues& values, bool preview,
                                       QWidget* parent) {
    return SetPrnData(OrderLayoutId::HA4B, values, preview, parent);
}

OrderPrintResult SetPrnData発注書A4TyC(const OrderPrintValues& values, bool preview,
                                       QWidget* parent) {
    return SetPrnData(OrderLayoutId::HA4C, values, preview, parent);
}

OrderPrintResult SetPrnData発注書B5(const OrderPrintValues& values, bool preview, QWidget* parent) {
    return SetPrnData(OrderLayoutId::HB5, values, preview, parent);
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

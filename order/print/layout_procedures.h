#pragma once

// The order screen's layout procedures: fill the print data, create a new report of the layout
// with the input gathered from it, run it and preview or print it; and the paper texts of the
// print panel that choose the layout.

#include "order/print/print_inputs.h"
#include "orderprint/order_layout.h"
#include "platform/report/output.h"

#include <QString>

class QWidget;

namespace zemko::report {
class PreviewWindow;
}

namespace zemko::order {

// The outcome of one layout procedure.
struct OrderPrintResult {
    // Preview: Done (the window shows the pages, none for an order without lines). Print:
    // Done, Cancelled (the printer dialog was cancelled) or NoPages (nothing to print).
    zemko::report::OutputResult result = zemko::report::OutputResult::Done;
    // The preview window, which lives on until the user closes it; nullptr when printing.
    zemko::report::PreviewWindow* preview = nullptr;
    zemko::Outcome<> data; // what filling the print data passed over
};

// fillPrintData, then a new report of the layout, run, then shown in a modeless preview window
// (preview true) or printed through the printer dialog with `parent` as its owner. A failure (the
// work table cannot be read, the printer fails) is thrown: a zemko::Error (of the report or the
// database layer) or another std::exception.
OrderPrintResult SetPrnData(zemko::orderprint::OrderLayoutId layout, const OrderPrintValues& values,
                            bool preview, QWidget* parent = nullptr);

// The layout of a paper text of the print panel ("A4白紙", "A4白紙 Type B", "A4白紙 Type C",
// "B5白紙", compared exactly); false for any other text.
bool layoutForPaper(const QString& paper, zemko::orderprint::OrderLayoutId& layout);

// The failure notice of the print path.
inline constexpr char16_t PrintFailedText[] = u"印刷できませんでした。";

} // namespace zemko::order

#pragma once

// The order screen's print path without its window: the print data that the order reports
// read (PrnData, PrnLineNum, PrnInfoIndex), the filled-line count, and the four layout
// procedures that fill the print data, create a report, run it and preview or print it.

#include "orderprint/order_layout.h"
#include "platform/db/database.h"
#include "platform/db/value.h"
#include "platform/report/output.h"

#include <QString>
#include <QStringList>
#include <cstdint>

class QWidget;

namespace zemko::report {
class PreviewWindow;
}

namespace zemko::order {

// What the order screen shows at the moment of the print, as its boxes hold it.
struct OrderPrintValues {
    QString 日付; // the text the date box shows; "" when it holds no date
    QString 仕入先名;
    QString 仕入先情報;
    QString 件名;
    QString メモ;
    QString 敬称;
    // The values of the total boxes; Null for a box whose text is "".
    zemko::Value 税抜計 = zemko::Value::null();
    zemko::Value 消費税 = zemko::Value::null();
    zemko::Value 合計 = zemko::Value::null();
    zemko::Value 発注金額 = zemko::Value::null();
};

// What filling the print data passed over: the print goes on with what was read (the lines
// counted until then, the layout's own design), and the screen shows one notice: the texts in
// what, a blank line, the database's texts in details.
struct [[nodiscard]] PrintDataResult {
    QStringList what;
    QStringList details;

    bool ok() const { return what.isEmpty(); }
};

// The outcome of one layout procedure.
struct OrderPrintResult {
    // Preview: Done (the window shows the pages, none for an order without lines). Print:
    // Done, Cancelled (the printer dialog was cancelled) or NoPages (nothing to print).
    zemko::report::OutputResult result = zemko::report::OutputResult::Done;
    // The preview window, which lives on until the user closes it; nullptr when printing.
    zemko::report::PreviewWindow* preview = nullptr;
    PrintDataResult data; // what filling the print data passed over
};

// The number of rows of w明細, in 行番号 order, before the first row that has no item name and
// no amount (Null or 0). A table that cannot be read counts the rows read until then, and error
// holds the database's text.
struct [[nodiscard]] LineCount {
    std::int16_t count = 0;
    QString error;
};
LineCount GetLineNum請求明細(zemko::db::Database& work);
// The same on the work database of the shell.
LineCount GetLineNum請求明細();

// Writes PrnData from the screen's values (the three switches are left as they are), counts
// the lines into PrnLineNum and loads the layout's 印刷情報 row (PrnInfoIndex). A count or a
// load that fails keeps what was read and is reported in the result.
PrintDataResult fillPrintData(zemko::orderprint::OrderLayoutId layout,
                              const OrderPrintValues& values);

// The layout procedures: fillPrintData, then a new report of the layout, run, then shown in a
// modeless preview window (preview true) or printed through the printer dialog with `parent`
// as its owner. A failure (the work table cannot be read, the printer fails) is thrown: a
// zemko::report::Error, a zemko::db::Error or another std::exception.
OrderPrintResult SetPrnData(zemko::orderprint::OrderLayoutId layout, const OrderPrintValues& values,
                            bool preview, QWidget* parent = nullptr);
OrderPrintResult SetPrnData発注書A4(const OrderPrintValues& values, bool preview,
                                    QWidget* parent = nullptr);
OrderPrintResult SetPrnData発注書A4TyB(const OrderPrintValues& values, bool preview,
                                       QWidget* parent = nullptr);
OrderPrintResult SetPrnData発注書A4TyC(const OrderPrintValues& values, bool preview,
                                       QWidget* parent = nullptr);
OrderPrintResult SetPrnData発注書B5(const OrderPrintValues& values, bool preview,
                                    QWidget* parent = nullptr);

// The layout of a paper text of the print panel ("A4白紙", "A4白紙 Type B", "A4白紙 Type C",
// "B5白紙", compared exactly); false for any other text.
bool layoutForPaper(const QString& paper, zemko::orderprint::OrderLayoutId& layout);

// The failure notice of the print path.
inline constexpr char16_t PrintFailedText[] = u"印刷できませんでした。";
// The notice of a line count that could not read the lines.
inline constexpr char16_t LinesReadFailedText[] = u"明細を読み込めませんでした。";

} // namespace zemko::order

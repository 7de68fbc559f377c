#pragma once

// What the order report is given: the order screen's values go into the program-wide print data
// (PrnData, PrnLineNum, PrnInfoIndex with PrnInfo[0]), and the report's input is gathered from
// those variables, the settings and the work database's path.

#include "orderprint/order_layout.h"
#include "orderprint/order_report_input.h"
#include "platform/db/value.h"
#include "platform/error/outcome.h"

#include <QString>
#include <QStringList>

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

// Writes PrnData from the screen's values (the three switches are left as they are), counts
// the lines into PrnLineNum and loads the layout's 印刷情報 row (PrnInfoIndex). A count or a
// load that fails keeps what was read and fails the outcome: the print goes on with what was read
// (the lines counted until then, the layout's own design), and the screen shows one notice whose
// `what` holds the texts of what was passed over, one a line, and `detail` the database's texts.
zemko::Outcome<> fillPrintData(zemko::orderprint::OrderLayoutId layout,
                               const OrderPrintValues& values);

// The order report's input as the program-wide variables hold it: PrnData, PrnLineNum,
// PrnInfo[0] when PrnInfoIndex is 0 (else no layout row), CompanySettings and WorkDBPath.
zemko::orderprint::OrderReportInput orderReportInput();

} // namespace zemko::order

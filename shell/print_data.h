#pragma once

#include "platform/db/value.h"

#include <QString>

namespace zemko::shell {

// The print data of the order on screen, written by the order screen right before it creates
// an order report and handed to the report in its input.
struct PrnDataRec {
    QString 日付; // the date as the order screen shows it; "" without a date
    QString 仕入先名;
    QString 仕入先情報;
    zemko::Value 税抜計; // amounts; Null when the screen's box is blank
    zemko::Value 消費税;
    zemko::Value 合計;
    zemko::Value 発注金額;
    QString 件名;
    QString メモ;
    QString 敬称;
    bool 日付印刷 = false;
    bool 単価印刷 = false;
    bool 金額印刷 = false;
};

} // namespace zemko::shell

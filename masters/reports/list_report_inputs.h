#pragma once

#include "platform/db/database.h"
#include "platform/report/controls.h"
#include "platform/report/section.h"

#include <QDate>
#include <QString>
#include <QStringView>

namespace zemko::masters {

// What a list report reads besides its work table: the work database, the settings 年号 and
// (product list) 小数, the screen's count text (ListPrintCount) and today's date.
struct ListReportInputs {
    zemko::db::Database work;
    QString 年号;
    QString 小数;
    QString count;
    QDate today;
};

// "印刷日 : " and today's date, "yyyy/mm/dd" under 年号 "西暦" and "gee/mm/dd" otherwise.
QString PrintDateText(QDate today, QStringView 年号);
// "登録数 : " and the count text.
QString CountLabelText(QStringView count);

// The text attributes of the list reports: "ＭＳ Ｐゴシック" at a size, bold or not, aligned.
void setText(zemko::report::TextControl& control, double points, Qt::Alignment alignment,
             bool bold = false);
// A solid or dotted black rule of a weight.
void addRule(zemko::report::Section& section, const QString& name, int x1, int y1, int x2, int y2,
             int weight, Qt::PenStyle style);

} // namespace zemko::masters

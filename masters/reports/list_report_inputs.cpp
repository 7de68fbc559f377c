/*
 * Shared helpers of the list reports: the print-date and count texts of the page header, and the
 * font, alignment and colour given to each label, field and rule. Each helper sets every attribute
 * it touches, so repeated calls replace rather than add.
 */
#include "masters/reports/list_report_inputs.h"

#include "platform/format/date_format.h"

namespace zemko::masters {

using namespace Qt::Literals::StringLiterals;

QString PrintDateText(QDate today, QStringView 年号) {
    // Only the exact text "西暦" picks the Western pattern; any other 年号 gets "gee/mm/dd".
    const QStringView pattern =
        年号 == u"西暦" ? QStringView(u"yyyy/mm/dd") : QStringView(u"gee/mm/dd");
    return u"印刷日 : "_s + zemko::format::formatDate(today, pattern);
}

QString CountLabelText(QStringView count) {
    return u"登録数 : "_s + count.toString();
}

void setText(zemko::report::TextControl& control, double points, Qt::Alignment alignment,
             bool bold) {
    // Each call replaces the control's whole font, its alignment and its colour.
    control.font = zemko::report::Font{u"ＭＳ Ｐゴシック"_s, points, bold};
    control.alignment = alignment;
    control.color = QColor(Qt::black);
}

void addRule(zemko::report::Section& section, const QString& name, int x1, int y1, int x2, int y2,
             int weight, Qt::PenStyle style) {
    zemko::report::Line& line = section.addLine(name, x1, y1, x2, y2);
    line.weight = weight;
    line.style = style;
    line.color = QColor(Qt::black);
}

} // namespace zemko::masters

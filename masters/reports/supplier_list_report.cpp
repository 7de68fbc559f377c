/*
 * Lays out the supplier list over w仕入先マスタ with a 900-twip left margin. The header gets the title,
 * the print date, the count, four headings and two rules, and the detail gets four fields and a
 * dotted rule. It adds no per-row formatting; the paper, the margins and the two header texts come
 * from MasterListReport.
 */
#include "masters/reports/supplier_list_report.h"

namespace zemko::masters {

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr Qt::Alignment leftTop = Qt::AlignLeft | Qt::AlignTop;
constexpr Qt::Alignment leftMiddle = Qt::AlignLeft | Qt::AlignVCenter;
} // namespace

SupplierListReport::SupplierListReport(ListReportInputs inputs)
    : MasterListReport(std::move(inputs), u"w仕入先マスタ"_s, 900) {
    caption = u"発注先情報"_s;

    auto& h = pageHeader();
    h.height = 1065;
    setText(h.addLabel(u"Label1"_s, 213, 71, 1630, 354, u"発注先情報"_s), 14.5, leftMiddle, true);
    setText(h.addLabel(u"Lbl印刷日"_s, 7866, 213, 2268, 283), 12, leftTop);
    setText(h.addLabel(u"Label3"_s, 1276, 700, 1204, 270, u"発注先名"_s), 12, leftTop);
    setText(h.addLabel(u"Label4"_s, 4900, 700, 1418, 270, u"発注先情報"_s), 12, leftTop);
    setText(h.addLabel(u"Label5"_s, 7800, 700, 1134, 270, u"ふりがな"_s), 12, leftTop);
    setText(h.addLabel(u"Label6"_s, 9567, 700, 638, 270, u"敬称"_s), 12, leftTop);
    addRule(h, u"Line2"_s, 80, 980, 10270, 980, 2, Qt::SolidLine);
    addRule(h, u"Line3"_s, 80, 638, 10270, 638, 2, Qt::SolidLine);
    // The count is right-aligned and ends at 7654 (5102 + 2552), just left of the print date at
    // 7866.
    setText(h.addLabel(u"Lbl登録数"_s, 5102, 213, 2552, 283), 12, Qt::AlignRight | Qt::AlignTop);

    auto& d = detail();
    d.height = 600;
    setText(d.addField(u"txt仕入先名"_s, 142, 30, 3685, 283, u"仕入先名"_s), 12, leftMiddle);
    auto& info = d.addField(u"txt仕入先情報"_s, 3975, 30, 3525, 285, u"仕入先情報"_s);
    setText(info, 12, leftMiddle);
    // Supplier details hold several lines (postal code, address, phone): the row grows to show
    // them all.
    info.canGrow = true;
    setText(d.addField(u"txtふりがな"_s, 7583, 30, 1842, 283, u"ふりがな"_s), 12, leftMiddle);
    setText(d.addField(u"txt敬称"_s, 9520, 30, 638, 283, u"敬称"_s), 12,
            Qt::AlignHCenter | Qt::AlignVCenter);
    // A dotted rule at 330 runs under each row, below fields that span 30 to about 315.
    addRule(d, u"Line1"_s, 80, 330, 10270, 330, 1, Qt::DotLine);

    pageFooter().height = 0;
}

} // namespace zemko::masters

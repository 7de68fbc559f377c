/*
 * Lays out the product list. The constructor adds the title, the headings, two rules and the
 * print-date and count labels to the header, plus six fields bound to w商品マスタ columns and a dotted
 * rule to the detail. reportStart picks the price format from 小数 after the base setup.
 * detailBeforePrint rewrites each row's tax flag and price text before that row prints.
 */
#include "masters/reports/product_list_report.h"

#include "platform/format/number_format.h"

namespace zemko::masters {

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr Qt::Alignment leftTop = Qt::AlignLeft | Qt::AlignTop;
constexpr Qt::Alignment leftMiddle = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment centreMiddle = Qt::AlignHCenter | Qt::AlignVCenter;
constexpr Qt::Alignment leftBottom = Qt::AlignLeft | Qt::AlignBottom;
} // namespace

QString ProductListPriceFormat(QStringView 小数) {
    // For example, 小数 "単価" gives "#,###.00", while "数量" or any other text gives "#,###".
    return 小数 == u"数量+単価" || 小数 == u"単価" ? u"#,###.00"_s : u"#,###"_s;
}

ProductListReport::ProductListReport(ListReportInputs inputs)
    : MasterListReport(std::move(inputs), u"w商品マスタ"_s, 700) {
    caption = u"商品情報"_s;

    auto& h = pageHeader();
    h.height = 1095;
    setText(h.addLabel(u"Label1"_s, 213, 71, 1630, 354, u"商品情報"_s), 14.5, leftMiddle, true);
    setText(h.addLabel(u"Label3"_s, 1276, 700, 1204, 270, u"品　　　　名"_s), 12, leftMiddle);
    setText(h.addLabel(u"Label4"_s, 4460, 709, 709, 283, u"単位"_s), 12, centreMiddle);
    setText(h.addLabel(u"Label5"_s, 7400, 709, 1134, 283, u"ふりがな"_s), 12, leftMiddle);
    setText(h.addLabel(u"Label6"_s, 8925, 710, 1245, 285, u"商品区分"_s), 12, centreMiddle);
    // The two solid rules bracket the headings: one at 638 above them and one at 980 below, with
    // the headings lying at about 700 to 709.
    addRule(h, u"Line2"_s, 60, 980, 10600, 980, 2, Qt::SolidLine);
    addRule(h, u"Line3"_s, 60, 638, 10600, 638, 2, Qt::SolidLine);
    setText(h.addLabel(u"Label7"_s, 5600, 709, 708, 260, u"単　価"_s), 12, leftTop);
    setText(h.addLabel(u"Label8"_s, 6460, 709, 850, 260, u"非課税"_s), 12, leftMiddle);
    setText(h.addLabel(u"Lbl印刷日"_s, 8291, 213, 2268, 283), 12, leftTop);
    setText(h.addLabel(u"Lbl登録数"_s, 5528, 213, 2551, 283), 12, Qt::AlignRight | Qt::AlignTop);

    auto& d = detail();
    d.height = 1230;
    setText(d.addField(u"txt品名"_s, 100, 0, 4305, 285, u"品名"_s), 12, leftBottom);
    setText(d.addField(u"txt単位"_s, 4460, 0, 638, 283, u"単位"_s), 12,
            Qt::AlignHCenter | Qt::AlignBottom);
    setText(d.addField(u"txt単価"_s, 5130, 0, 1305, 285, u"単価"_s), 12,
            Qt::AlignRight | Qt::AlignBottom);
    setText(d.addField(u"txt非課税"_s, 6600, 0, 567, 283, u"非課税"_s), 12,
            Qt::AlignHCenter | Qt::AlignBottom);
    setText(d.addField(u"txtふりがな"_s, 7299, 0, 1347, 283, u"ふりがな"_s), 12, leftBottom);
    setText(d.addField(u"txt商品区分"_s, 8780, 0, 1785, 285, u"商品区分"_s), 12, leftBottom);
    // A dotted rule at 330 runs under each row, just below the 285-twip fields.
    addRule(d, u"Line1"_s, 60, 330, 10600, 330, 1, Qt::DotLine);

    pageFooter().height = 0;
}

void ProductListReport::reportStart() {
    MasterListReport::reportStart();
    // The format is set after the base call and before any row prints, so every price uses it.
    detail().field(u"txt単価")->outputFormat = ProductListPriceFormat(inputs().小数);
}

void ProductListReport::detailBeforePrint() {
    zemko::report::Field* exempt = detail().field(u"txt非課税");
    const zemko::Value v = exempt->value();
    // A missing or false value prints nothing; only a true value prints "○".
    exempt->text = !v.isNothing() && v.toBool() ? u"○"_s : QString();
    // "#,###.00" writes zero as ".00": a zero price prints nothing under either format.
    zemko::report::Field* price = detail().field(u"txt単価");
    if (!price->text.isEmpty()) {
        // The printed text is parsed back to a number. For example, "1,200" stays as it is, ".00"
        // parses to 0 and is cleared, and text that does not parse is left unchanged.
        const std::optional<double> n = zemko::format::parseNumber(price->text);
        if (n && *n == 0)
            price->text.clear();
    }
}

} // namespace zemko::masters

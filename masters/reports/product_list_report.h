#pragma once

#include "masters/reports/master_list_report.h"

namespace zemko::masters {

// rpt商品情報: every row of w商品マスタ under a page header with the title "商品情報", the
// column headings, the print date and the count text. Prices print by 小数, zero as nothing;
// a tax-exempt product shows "○".
class ProductListReport : public MasterListReport {
public:
    explicit ProductListReport(ListReportInputs inputs);

protected:
    void reportStart() override;
    void detailBeforePrint() override;
};

// The price format of the product list: "#,###.00" when 小数 is "数量+単価" or "単価", else
// "#,###".
QString ProductListPriceFormat(QStringView 小数);

} // namespace zemko::masters

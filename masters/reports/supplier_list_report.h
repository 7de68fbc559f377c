#pragma once

#include "masters/reports/list_report_inputs.h"
#include "platform/report/report.h"

namespace zemko::masters {

// rpt仕入先情報: every row of w仕入先マスタ, one detail row each (grown to show every line of
// 仕入先情報), under a page header with the title "発注先情報", the column headings, the print
// date and the count text.
class SupplierListReport : public zemko::report::Report {
public:
    explicit SupplierListReport(ListReportInputs inputs);

protected:
    void reportStart() override;
    void pageHeaderFormat() override;

private:
    ListReportInputs m_in;
};

} // namespace zemko::masters

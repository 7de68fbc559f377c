#pragma once

#include "masters/reports/master_list_report.h"

namespace zemko::masters {

// rpt仕入先情報: every row of w仕入先マスタ, one detail row each (grown to show every line of
// 仕入先情報), under a page header with the title "発注先情報", the column headings, the print
// date and the count text.
class SupplierListReport : public MasterListReport {
public:
    explicit SupplierListReport(ListReportInputs inputs);
};

} // namespace zemko::masters

#pragma once

#include "masters/reports/list_report_inputs.h"
#include "platform/report/report.h"

#include <QString>

namespace zemko::masters {

// What the product and the supplier list share: every row of a work table printed on A4
// portrait, under a page header whose print date ("Lbl印刷日") and count ("Lbl登録数") the run
// fills in. A subclass lays out its own header and detail.
class MasterListReport : public zemko::report::Report {
protected:
    MasterListReport(ListReportInputs inputs, QString table, int leftMargin);

    // Binds the work table and sets the paper, the margins and the section heights of the run.
    void reportStart() override;
    void pageHeaderFormat() override;

    const ListReportInputs& inputs() const { return m_in; }

private:
    ListReportInputs m_in;
    QString m_table;
    int m_leftMargin;
};

} // namespace zemko::masters

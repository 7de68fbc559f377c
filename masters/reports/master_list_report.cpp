/*
 * Base of the two list reports. The constructor keeps the inputs and sets every margin to 1440;
 * reportStart then binds the work table and replaces the paper, the margins and the section
 * heights for the run. pageHeaderFormat fills the two header labels, which each subclass must add
 * under those names.
 */
#include "masters/reports/master_list_report.h"

namespace zemko::masters {

MasterListReport::MasterListReport(ListReportInputs inputs, QString table, int leftMargin)
    : m_in(std::move(inputs)), m_table(std::move(table)), m_leftMargin(leftMargin) {
    pageSettings.leftMargin = pageSettings.topMargin = pageSettings.rightMargin =
        pageSettings.bottomMargin = 1440;
}

void MasterListReport::reportStart() {
    dataSource().setDatabase(m_in.work);
    dataSource().setTable(m_table);
    pageSettings.paperSize = QPageSize::A4;
    pageSettings.orientation = QPageLayout::Portrait;
    // The left margin comes from the subclass: 700 for the product list, 900 for the supplier
    // list.
    pageSettings.leftMargin = m_leftMargin;
    pageSettings.topMargin = 600;
    pageSettings.bottomMargin = 300;
    pageSettings.rightMargin = 100;
    // reportStart runs after the subclass constructors, so these heights replace the ones those
    // constructors set.
    pageHeader().height = 1065;
    detail().height = 350;
}

void MasterListReport::pageHeaderFormat() {
    // label() looks the label up by name, so a subclass that lacked Lbl印刷日 or Lbl登録数 would have
    // nothing to fill here.
    pageHeader().label(u"Lbl印刷日")->text = PrintDateText(m_in.today, m_in.年号);
    pageHeader().label(u"Lbl登録数")->text = CountLabelText(m_in.count);
}

} // namespace zemko::masters

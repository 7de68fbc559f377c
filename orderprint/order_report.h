#pragma once

// The printed purchase order: one report routine that serves the four layouts of
// order_layout.h. A report is created fresh for every print in its stored design, run once, then
// previewed or printed, and released.
//
// It reads only its input (order_report_input.h): the print data, the line count, the layout's
// 印刷情報 row, the company settings, and the table w明細 of the work database.

#include "orderprint/order_layout.h"
#include "orderprint/order_report_input.h"
#include "platform/report/report.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace zemko::orderprint {

class OrderReport : public zemko::report::Report {
public:
    OrderReport(OrderLayoutId id, OrderReportInput input);

    const OrderLayout& layout() const { return m_layout; }
    const OrderReportInput& input() const { return m_input; }

    // Page one's header: texts, date, amount, page-number group and the 印刷情報 row.
    void SetHeaderForm1();
    // The header and footer of every later page: the reduced header and an empty footer.
    void SetHeaderForm2();

    // The run's state, for the curious (tests).
    int PageLineCount = 0;
    int PageLineMax = 0;
    int FirstPageLines = 0;
    int NextPageLines = 0;
    std::int16_t TotalPages = 0;
    int CurPage = 0;

protected:
    void reportStart() override;
    void pageHeaderFormat() override;
    void detailFormat() override;
    void detailBeforePrint() override;
    void pageFooterFormat() override;
    void reportEnd() override;

private:
    void buildDesign();
    void Clear明細行();
    void applyPrintLayoutRow();
    bool hasPrintLayoutRow() const;

    const OrderLayout& m_layout;
    const OrderReportInput m_input;
};

// A new report of the layout in its stored design, reading the input.
std::unique_ptr<OrderReport> createOrderReport(OrderLayoutId id, OrderReportInput input);

// The page total of an order of `lines` filled lines: 0 for none, 1 up to the first page's
// limit, then one page per `nextPageLines` more (a part page counting whole).
std::int16_t orderPageTotal(int lines, int firstPageLines, int nextPageLines);

// The printed order date: the date of the print data's 日付 (the order screen's own date text) in
// "yyyy/mm/dd" when 年号 is "西暦", else in "ggg ee年mm月dd日"; "" for an empty or unreadable
// date text.
QString orderDateText(const QString& screenDate, const QString& 年号);

// The printed order amount: the yen sign and the amount as "#,###" (the sign alone for an empty
// amount or 0).
QString orderAmountText(const zemko::Value& amount);

} // namespace zemko::orderprint

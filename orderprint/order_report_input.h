#pragma once

#include "shell/company_settings.h"
#include "shell/print_data.h"
#include "shell/print_info.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace zemko::orderprint {

// Everything an order report reads besides its own design: the order screen fills it from the
// program-wide print data before it creates the report (order/print/print_inputs.h), tests and
// benchmarks fill it directly.
struct OrderReportInput {
    zemko::shell::PrnDataRec data; // the header values, totals and the three print switches
    std::int16_t lineCount = 0;    // the filled order lines, for the page total
    // The 印刷情報 row of the layout being printed; nothing when the layout has no row, and the
    // report keeps its own title, fonts, margins and colours.
    std::optional<zemko::shell::PrnInfoRec> layoutRow;
    zemko::shell::CompanySettingsRec company; // 自社名, 自社情報, 年号 and 小数 are printed
    QString workDBPath; // the work database whose table w明細 holds the order lines
};

} // namespace zemko::orderprint

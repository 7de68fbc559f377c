#pragma once

#include "printsettings/logic/print_layout_instances.h"

#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace zemko::printsettings {

// A sample printout of one layout, drawn from the order report's own design, and where its
// blocks fall on the picture (picture pixels), so the screen can mark them.
struct LayoutSample {
    QPixmap picture;
    QRect page;       // the sheet of paper
    QPoint origin;    // the printing area's top-left corner (the margins LM and TM end here)
    QRect title;      // the printed title
    QRect 自社名;     // the company name
    QRect 自社情報;   // the company details
    QRect 発注先名;   // the supplier name
    QRect 発注先情報; // the supplier details
};

LayoutSample drawLayoutSample(PrintLayoutScreen id, QSize size);

} // namespace zemko::printsettings

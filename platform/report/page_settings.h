#pragma once

#include <QPageLayout>
#include <QPageSize>
#include <QSize>

namespace zemko::report {

// The paper of a report and its four margins in twips. The page header starts at the top
// margin, every section's left edge lies on the left margin, and the page footer ends at the
// bottom margin. B5 of Japanese paper (182 x 257 mm) is QPageSize::JisB5.
struct PageSettings {
    QPageSize::PageSizeId paperSize = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    int leftMargin = 1440;
    int topMargin = 1440;
    int rightMargin = 1440;
    int bottomMargin = 1440;

    // Width and height of the sheet as it is printed (turned for landscape), in twips.
    QSize paperTwips() const { return paperTwips(paperSize, orientation); }
    static QSize paperTwips(QPageSize::PageSizeId paperSize, QPageLayout::Orientation orientation);
};

} // namespace zemko::report

#pragma once

#include <QTabWidget>

namespace zemko::ui {

// The tabbed pages of a screen are a plain QTabWidget: one QWidget page per tab, the current
// tab is currentIndex()/setCurrentIndex() (0 for the first tab), a tab's caption is
// setTabText(). Controls on a page are children of that page.
using TabControl = QTabWidget;

} // namespace zemko::ui

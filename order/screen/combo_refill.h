#pragma once

#include "platform/ui/combo_box.h"

#include <QStringList>

namespace zemko::order {

// Refills a combo's list and keeps the text it shows.
inline void refill(zemko::ui::ComboBox* combo, const QStringList& items) {
    const QString text = combo->text();
    combo->clear();
    combo->addItems(items);
    combo->setText(text);
}

} // namespace zemko::order

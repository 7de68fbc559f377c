/*
 * Adapts the shared font picker and QColorDialog to the LayoutDialogs interface. A cancelled
 * dialog becomes nullopt, and family, points and bold are copied field by field between FontChoice
 * and the picker's stored font.
 */
#include "printsettings/screen/layout_dialogs.h"

#include "platform/ui/font_picker.h"

#include <QColorDialog>

namespace zemko::printsettings {

std::optional<FontChoice> QtLayoutDialogs::chooseFont(QWidget* parent, const FontChoice& start,
                                                      bool withBold) {
    const std::optional<zemko::ui::StoredFont> chosen =
        zemko::ui::pickFont(parent, {start.family, start.points, start.bold}, withBold);
    if (!chosen)
        return std::nullopt;
    return FontChoice{chosen->family, chosen->points, chosen->bold};
}

std::optional<QColor> QtLayoutDialogs::chooseColour(QWidget* parent, const QColor& start) {
    const QColor chosen = QColorDialog::getColor(start, parent);
    // QColorDialog answers a cancel with an invalid colour, so validity is the cancel test.
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

} // namespace zemko::printsettings

#pragma once

#include "printsettings/logic/font_preset.h"

#include <QColor>
#include <QString>
#include <optional>

class QWidget;

namespace zemko::printsettings {

// The font and colour dialogs of the print-layout settings screen. The program uses
// QtLayoutDialogs; tests give the screen one that answers by script.
class LayoutDialogs {
public:
    virtual ~LayoutDialogs() = default;
    // Shows the font dialog on `start`; nullopt when the user cancels. `withBold` is false for
    // the rows that have no bold switch, whose bold the caller ignores.
    virtual std::optional<FontChoice> chooseFont(QWidget* parent, const FontChoice& start,
                                                 bool withBold) = 0;
    // Shows the colour dialog on `start`; nullopt when the user cancels.
    virtual std::optional<QColor> chooseColour(QWidget* parent, const QColor& start) = 0;
};

// The shared font dialog (platform/ui/font_picker.h) and QColorDialog: a stored Windows name
// opens as its stand-in and comes back unchanged when the user leaves the family alone, so the row
// keeps a name that also prints on Windows.
class QtLayoutDialogs final : public LayoutDialogs {
public:
    std::optional<FontChoice> chooseFont(QWidget* parent, const FontChoice& start,
                                         bool withBold) override;
    std::optional<QColor> chooseColour(QWidget* parent, const QColor& start) override;
};

} // namespace zemko::printsettings

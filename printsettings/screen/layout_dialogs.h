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

// The font dialog lists the installed families only, so a stored Windows name ("ＭＳ Ｐ明朝") opens
// as the font that stands in for it here ("IPAPMincho"), and comes back as the stored name when
// the user left the family alone: the row keeps a name that also prints on Windows.
QString dialogFontFamily(const QString& stored);
QString storedFontFamily(const QString& start, const QString& chosen);
// The dialog offers whole sizes only: a fractional size (10.5) opens as the nearest whole one and
// stays as it was when the user left that size alone.
double storedFontSize(double start, double chosen);

// QFontDialog and QColorDialog.
class QtLayoutDialogs final : public LayoutDialogs {
public:
    std::optional<FontChoice> chooseFont(QWidget* parent, const FontChoice& start,
                                         bool withBold) override;
    std::optional<QColor> chooseColour(QWidget* parent, const QColor& start) override;
};

} // namespace zemko::printsettings

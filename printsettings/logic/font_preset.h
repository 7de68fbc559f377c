#pragma once

// The font dialog of one font row: what it opens on and what a chosen font writes back.

#include "printsettings/logic/print_layout_record.h"

#include <QString>
#include <optional>

namespace zemko::printsettings {

// A font as the dialog takes and gives it.
struct FontChoice {
    QString family;
    double points = 0;
    bool bold = false;

    bool operator==(const FontChoice&) const = default;
};

// The size the row's dialog opens on when its size box is empty: 16 for 発注先名, 自社名 and
// 発注先情報, 11 for 自社情報. (Not the clear operation's sizes: those are what the boxes get.)
double fontDialogPresetSize(FontRow row);

// What the row's dialog opens on: the font box's name ("ＭＳ Ｐ明朝" when empty), the size box's
// number (the preset when empty) and, for the rows with a bold switch, the check box; bold is
// off for the other rows. nullopt when the size box holds text that is not a number: then no
// dialog opens.
std::optional<FontChoice> fontDialogStart(const PrintLayoutControls& controls, FontRow row);

// Writes a chosen font into the row: the name into the font box, the size as a single-precision
// number's text ("16", "10.5") into the size box, and bold into the row's check box when it has
// one.
void applyFontChoice(PrintLayoutControls& controls, FontRow row, const FontChoice& choice);

} // namespace zemko::printsettings

/*
 * Turns a font row's boxes into the font the dialog opens on, and writes the dialog's choice back
 * into the same boxes. Both go through the row accessors of PrintLayoutControls, and the size box
 * is parsed by readSizeText.
 */
#include "printsettings/logic/font_preset.h"

namespace zemko::printsettings {

double fontDialogPresetSize(FontRow row) {
    return row == FontRow::CompanyInfo ? 11 : 16;
}

std::optional<FontChoice> fontDialogStart(const PrintLayoutControls& c, FontRow row) {
    const SizeText size = readSizeText(c.size(row));
    if (size.kind == SizeText::Kind::NotNumber)
        return std::nullopt;
    FontChoice start;
    start.family = c.font(row).isEmpty() ? QString::fromUtf16(DefaultFontName) : c.font(row);
    // An Empty size box falls back on the row's preset, for example 11 for 自社情報.
    start.points = size.kind == SizeText::Kind::Number ? size.points : fontDialogPresetSize(row);
    const bool* bold = c.bold(row);
    // Rows without a bold switch give a null pointer, so bold stays off for them.
    start.bold = bold && *bold;
    return start;
}

void applyFontChoice(PrintLayoutControls& c, FontRow row, const FontChoice& choice) {
    c.font(row) = choice.family;
    // The dialog's size is single precision: 10.5 stays "10.5", 12 becomes "12".
    c.size(row) = QString::number(static_cast<double>(static_cast<float>(choice.points)), 'g', 7);
    if (bool* bold = c.bold(row))
        *bold = choice.bold;
}

} // namespace zemko::printsettings

#pragma once

#include "platform/report/page.h"

#include <QFont>

namespace zemko::report {

// How a text is drawn in its box.
//
// A single-line text (no line break, no word wrap) that is wider than its box is drawn condensed
// (narrower glyphs at the same height) until it fits, and when condensing to minimumCondense is
// still not enough, also in a smaller size. A number is never cut: it always prints with all its
// digits. Another text is made no narrower than minimumFitRatio of its own width, where it would
// no longer be legible (a long name turning into a grey hairline): drawn at that width, it is cut
// at a character boundary with "…" at the edge of the box. Every other text is drawn as it is,
// in its own font (a line of a multi-line text that is too wide is cut off at the box, unless the
// box grows: see wrapLines).
struct TextFit {
    QFont font;                   // the font to draw with, sized in twips
    double horizontalScale = 1.0; // 1: the font's own width; below 1: condensed
    QString text;                 // the text as drawn: the item's, or its start and "…"
    // The text's width in `font` without condensing, in twips; measured for single-line texts
    // only (0 for the others).
    double naturalWidth = 0.0;

    // The width a single-line text takes on the page, in twips.
    double width() const { return naturalWidth * horizontalScale; }
    bool condensed() const { return horizontalScale < 1.0; }
};

// Narrowest a text is condensed to before it is also made smaller.
inline constexpr double minimumCondense = 0.6;
// Narrowest a text that is not a number is fitted to, as a share of its own width.
inline constexpr double minimumFitRatio = 0.5;
// What a text that has to be fitted leaves free of its box's width (twips): boxes often start
// or end on a rule, and a number that is fitted to the last twip runs into it. A right-aligned
// text keeps its right edge, so a column of numbers stays aligned.
inline constexpr int fittedTextGap = 40;

// The font of a text item as the painter uses it: the family and weight of `font`, sized in
// twips (the painter's unit), so that it follows the painter's scale on every device. Sizes that
// make no sense are kept within bounds; callers skip a size of 0 or less.
QFont reportFont(const Font& font);

// True for a text that prints on one line: no line break and no word wrap.
bool isSingleLine(const TextItem& item);

// The font and condensing with which the item is drawn.
TextFit fitText(const TextItem& item);

// The item's text as it is drawn: "\r\n" and "\r" become line breaks.
QString printableText(const QString& text);

// True for a text that is a number as the number patterns write it: digits with grouping commas,
// a decimal point, a sign and a currency sign, blanks around them.
bool isNumberText(QStringView text);

// The text with every line that is wider than `width` twips at the font broken at character
// boundaries (never inside a character), so that each line fits; a character wider than the
// box stands on a line of its own. The text is returned unchanged when every line fits.
QString wrapLines(const QString& text, const Font& font, int width);

} // namespace zemko::report

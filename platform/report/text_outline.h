#pragma once

#include <QPainterPath>
#include <functional>

class QFont;
class QPainter;
class QString;

namespace zemko::report {

// Texts with characters that their font lacks, drawn on a painter that records into a QPicture
// (the print preview records every page into one).
//
// Qt draws such a character from a fallback font (𠮷 from Noto CJK beside an IPA font), one
// text item per font. A QPicture keeps each item only as its text and the font the painter was
// given, and when it is played lays that text out afresh as a line of its own, placed from the
// ascent of the font it was given: the fallback run came out lower than the text around it and,
// at the preview's scale, smaller than on paper and in the PDF. Recorded as outlines instead,
// the text keeps Qt's own layout, and the preview stays sharp at every zoom.

// True when `font` has no glyph of its own for a character of `text` (line breaks aside).
bool drawsFromFallbackFont(const QFont& font, const QString& text);

// The outlines of the texts that `draw` draws on the painter it is given (which starts with no
// transformation, its unit being one twip), in that painter's coordinates, glyph for glyph as
// Qt lays them out. Only text is recorded. Empty when a glyph comes as a picture (a colour emoji),
// which has no outline: the caller then draws the text as it always did.
QPainterPath textOutline(const std::function<void(QPainter&)>& draw);

} // namespace zemko::report

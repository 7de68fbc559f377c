#pragma once

#include "platform/report/controls.h"

#include <QString>

namespace zemko::report {

// The height in twips that the lines of a text take at a font (one line per line break), with
// the line spacing the painter draws them with.
int textLinesHeight(const QString& text, const Font& font);

} // namespace zemko::report

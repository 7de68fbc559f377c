#pragma once

#include "platform/report/page.h"

class QPainter;
class QPagedPaintDevice;

namespace zemko::report {

// The one routine that draws pages, for the preview, the printer and PDF alike.

// Draws one page. The painter's unit must be one twip, with the origin at the sheet's top-left
// corner.
void paintPage(QPainter& painter, const Page& page);

// Draws the pages first .. last (numbered from 0) of the document onto a paged device whose
// sheet starts at its origin (a printer in full-page mode, a PDF writer without margins),
// scaled from twips to the device's resolution, one sheet each. A device that cannot be
// painted on, or a page that cannot be started, is an Error naming `target`.
void paintPages(QPagedPaintDevice& device, const Document& document, int first, int last,
                const QString& target);

} // namespace zemko::report

#include "platform/report/text_fit.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace zemko::report {

namespace {

// Larger than any sheet; keeps a wild stored size from overflowing.
constexpr double maxFontPoints = 1000.0;

// The width a single line takes when drawn: what QPainter::drawText lays out (trailing blanks
// do not count, as they do not for the alignment).
double lineWidth(const QFont& font, const QString& text) {
    return QFontMetricsF(font).size(Qt::TextSingleLine, text).width();
}

} // namespace

QFont reportFont(const Font& font) {
    QFont f(font.family);
    const double points = std::min(font.size, maxFontPoints);
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(points * twipsPerPoint))));
    f.setBold(font.bold);
    // Unhinted glyph widths scale with the size, so a text measures the same on the screen, on
    // paper and in a PDF, and what is measured to fit a box fits it on every device.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

bool isSingleLine(const TextItem& item) {
    return !item.wordWrap && !item.text.contains(u'\n') && !item.text.contains(u'\r');
}

QString printableText(const QString& text) {
    QString t = text;
    t.replace(u"\r\n"_s, u"\n"_s);
    t.replace(u'\r', u'\n');
    return t;
}

TextFit fitText(const TextItem& item) {
    TextFit fit;
    fit.font = reportFont(item.font);
    if (item.text.isEmpty() || !(item.font.size > 0))
        return fit;
    if (!isSingleLine(item))
        return fit;
    double natural = lineWidth(fit.font, item.text);
    fit.naturalWidth = natural;
    if (natural <= item.rect.width())
        return fit;
    // A narrow box gives up at most a quarter of its width to the gap.
    const double width = item.rect.width();
    const double box = width - std::min<double>(fittedTextGap, width / 4);
    if (box <= 0)
        return fit;
    if (natural * minimumCondense > box) {
        // Condensing alone would make the glyphs too thin: the size at which the text,
        // condensed to the limit, just fits.
        const int pixels = fit.font.pixelSize();
        const int smaller =
            std::max(1, static_cast<int>(std::floor(pixels * box / (natural * minimumCondense))));
        fit.font.setPixelSize(std::min(pixels, smaller));
        natural = lineWidth(fit.font, item.text);
        fit.naturalWidth = natural;
    }
    // Widths do not scale exactly with whole sizes: condensing takes up what is left over.
    if (natural > box)
        fit.horizontalScale = box / natural;
    return fit;
}

} // namespace zemko::report

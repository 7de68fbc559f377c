#include "platform/report/text_fit.h"

#include <QFontMetricsF>
#include <QTextBoundaryFinder>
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

// The positions after each whole character (grapheme) of the text, in order.
QList<qsizetype> characterEnds(const QString& text) {
    QList<qsizetype> ends;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype p = finder.toNextBoundary(); p > 0; p = finder.toNextBoundary())
        ends.append(p);
    return ends;
}

// The longest start of `text`, in whole characters, whose width with `tail` after it is at most
// `width`; at least one character.
qsizetype fittingStart(const QFont& font, const QString& text, const QString& tail, double width) {
    const QList<qsizetype> ends = characterEnds(text);
    if (ends.isEmpty())
        return 0;
    // Widths grow with the length: the last end that fits, by halving.
    qsizetype low = 0;
    qsizetype high = ends.size() - 1;
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (lineWidth(font, text.left(ends[mid]) + tail) <= width)
            low = mid;
        else
            high = mid - 1;
    }
    return ends[low];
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

bool isNumberText(QStringView text) {
    QStringView s = text.trimmed();
    if (!s.isEmpty() && (s.front() == u'\u00A5' || s.front() == u'\uFFE5' || s.front() == u'$'))
        s = s.sliced(1).trimmed();
    bool digit = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c >= u'0' && c <= u'9')
            digit = true;
        else if (!(c == u',' || c == u'.' || ((c == u'-' || c == u'+') && i == 0)))
            return false;
    }
    return digit;
}

QString wrapLines(const QString& text, const Font& font, int width) {
    if (text.isEmpty() || !(font.size > 0) || width <= 0)
        return text;
    const QFont f = reportFont(font);
    const QStringList lines = printableText(text).split(u'\n');
    bool wrapped = false;
    QStringList out;
    for (QString line : lines) {
        while (lineWidth(f, line) > width) {
            const qsizetype cut = fittingStart(f, line, QString(), width);
            if (cut <= 0 || cut >= line.size())
                break;
            out << line.left(cut);
            line = line.mid(cut);
            wrapped = true;
        }
        out << line;
    }
    return wrapped ? out.join(u'\n') : text;
}

namespace {

// Draws the text of `fit` (in its font, at the width `natural` it has there) `box` twips wide:
// condensed, and when condensing to the limit is not enough, also smaller.
void narrowTo(TextFit& fit, double natural, double box) {
    if (natural * minimumCondense > box) {
        // Condensing alone would make the glyphs too thin: the size at which the text,
        // condensed to the limit, just fits.
        const int pixels = fit.font.pixelSize();
        const int smaller =
            std::max(1, static_cast<int>(std::floor(pixels * box / (natural * minimumCondense))));
        fit.font.setPixelSize(std::min(pixels, smaller));
        natural = lineWidth(fit.font, fit.text);
    }
    fit.naturalWidth = natural;
    // Widths do not scale exactly with whole sizes: condensing takes up what is left over.
    if (natural > box)
        fit.horizontalScale = box / natural;
}

} // namespace

TextFit fitText(const TextItem& item) {
    TextFit fit;
    fit.font = reportFont(item.font);
    fit.text = item.text;
    if (item.text.isEmpty() || !(item.font.size > 0))
        return fit;
    if (!isSingleLine(item))
        return fit;
    const double natural = lineWidth(fit.font, item.text);
    fit.naturalWidth = natural;
    if (natural <= item.rect.width())
        return fit;
    // A narrow box gives up at most a quarter of its width to the gap.
    const double width = item.rect.width();
    const double box = width - std::min<double>(fittedTextGap, width / 4);
    if (box <= 0)
        return fit;
    if (natural * minimumFitRatio <= box || isNumberText(item.text)) {
        narrowTo(fit, natural, box);
        return fit;
    }
    // Narrower would be illegible: drawn at the limit, as much of it as the box holds, with an
    // ellipsis at the edge. In a box too small for one character and the ellipsis, the whole text
    // is narrowed instead.
    TextFit limit = fit;
    narrowTo(limit, natural, natural * minimumFitRatio);
    const QString ellipsis = u"…"_s;
    const double room = box / limit.horizontalScale;
    const qsizetype kept = fittingStart(limit.font, item.text, ellipsis, room);
    const QString cut = item.text.left(kept) + ellipsis;
    const double cutWidth = lineWidth(limit.font, cut);
    if (cutWidth > room) {
        narrowTo(fit, natural, box);
        return fit;
    }
    limit.text = cut;
    limit.naturalWidth = cutWidth;
    return limit;
}

} // namespace zemko::report

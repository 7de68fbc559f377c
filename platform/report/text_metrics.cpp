#include "platform/report/text_metrics.h"

#include <QFont>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace zemko::report {

using namespace Qt::Literals::StringLiterals;

int textLinesHeight(const QString& text, const Font& font) {
    if (text.isEmpty() || !(font.size > 0))
        return 0;
    QString t = text;
    t.replace(u"\r\n"_s, u"\n"_s);
    t.replace(u'\r', u'\n');
    const auto lines = t.count(u'\n') + 1;
    // Sized in twips as the painter sizes it, so the metrics come out in twips.
    QFont f(font.family);
    f.setPixelSize(std::max(1, qRound(std::min(font.size, 1000.0) * twipsPerPoint)));
    f.setBold(font.bold);
    const QFontMetricsF metrics(f);
    // Line after line at the line spacing; the last one needs no leading below it.
    return static_cast<int>(
        std::ceil(metrics.lineSpacing() * static_cast<double>(lines - 1) + metrics.height()));
}

} // namespace zemko::report

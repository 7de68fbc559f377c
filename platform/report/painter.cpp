#include "platform/report/painter.h"

#include "platform/report/error.h"
#include "platform/report/text_fit.h"
#include "platform/report/text_outline.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace zemko::report {

namespace {

QPen rulePen(const QColor& color, int width, Qt::PenStyle style) {
    QPen pen(color, std::max(1, width), style);
    // Square ends close the corners where rules meet; dots and dashes keep their own length.
    pen.setCapStyle(style == Qt::SolidLine ? Qt::SquareCap : Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// Draws a text with characters from a fallback font as QPainter::drawText(box, flags, text)
// draws it, but with its lines spaced and placed by the metrics of the painter's own font.
// Qt gives a line the tallest ascent and descent of every font on it: a Noto CJK glyph (𠮷)
// beside an IPA font makes the line half as tall again, which pushes it down in its box and cuts
// off the bottom of every character on it. Here each baseline stands where it stands for a text
// of the font alone, and the fallback glyph takes its place on it.
void drawInOwnLineMetrics(QPainter& painter, const QRectF& box, int flags, QString text) {
    const QFont font = painter.font();
    const QFontMetricsF own(font);
    text.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode((flags & Qt::TextWordWrap) ? QTextOption::WordWrap
                                                  : QTextOption::ManualWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(box.width());
        height = std::ceil(height + own.leading());
        // The baseline a line of the font alone would have, whatever this line's own ascent.
        line.setPosition(QPointF(0, height + own.ascent() - line.ascent()));
        height += own.ascent() + own.descent();
    }
    layout.endLayout();

    qreal top = box.top();
    if (flags & Qt::AlignBottom)
        top += box.height() - height;
    else if (flags & Qt::AlignVCenter)
        top += (box.height() - height) / 2;
    const bool clip = !(flags & Qt::TextDontClip);
    if (clip) {
        painter.save();
        painter.setClipRect(box, Qt::IntersectClip);
    }
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        qreal left = box.left();
        if (flags & Qt::AlignRight)
            left += box.width() - line.naturalTextWidth();
        else if (flags & Qt::AlignHCenter)
            left += (box.width() - line.naturalTextWidth()) / 2;
        line.draw(&painter, QPointF(left, top));
    }
    if (clip)
        painter.restore();
}

void drawBoxText(QPainter& painter, const QRectF& box, int flags, const QString& text) {
    if (drawsFromFallbackFont(painter.font(), text))
        drawInOwnLineMetrics(painter, box, flags, text);
    else
        painter.drawText(box, flags, text);
}

// Draws the text as it is laid out in its box (the painter's pen and font being set).
void drawText(QPainter& painter, const TextItem& item, const TextFit& fit, int flags) {
    const QRectF box(item.rect);
    if (!fit.condensed()) {
        // Without Qt::TextDontClip a text that does not fit is cut off at the box: only texts
        // of several lines can still overflow here.
        drawBoxText(painter, box, flags, printableText(item.text));
        return;
    }
    // Condensed: drawn into a box as much wider as the painter then narrows it, so that the
    // alignment within the box is kept.
    painter.save();
    painter.translate(box.left(), 0);
    painter.scale(fit.horizontalScale, 1.0);
    drawBoxText(painter, QRectF(0, box.top(), box.width() / fit.horizontalScale, box.height()),
                flags, fit.text);
    painter.restore();
}

void paintText(QPainter& painter, const TextItem& item) {
    // A size of 0 or less (or not a number) draws nothing rather than a default size.
    if (item.text.isEmpty() || !(item.font.size > 0) || item.rect.width() <= 0 ||
        item.rect.height() <= 0)
        return;
    int flags = static_cast<int>(item.alignment);
    if (item.wordWrap)
        flags |= Qt::TextWordWrap;
    const TextFit fit = fitText(item);
    painter.setBrush(Qt::NoBrush);
    // The preview records its pages into a QPicture, which misplaces glyphs of a fallback font
    // (see text_outline.h): there such a text goes in as its outlines, cut off at the box as
    // drawText cuts it.
    const QPaintEngine* engine = painter.paintEngine();
    if (engine && engine->type() == QPaintEngine::Picture &&
        drawsFromFallbackFont(fit.font, fit.condensed() ? fit.text : printableText(item.text))) {
        const QPainterPath outline = textOutline([&](QPainter& recorder) {
            recorder.setFont(fit.font);
            recorder.setPen(item.color);
            drawText(recorder, item, fit, flags);
        });
        if (!outline.isEmpty()) {
            painter.save();
            painter.setClipRect(QRectF(item.rect), Qt::IntersectClip);
            painter.fillPath(outline, item.color);
            painter.restore();
            return;
        }
    }
    painter.setFont(fit.font);
    painter.setPen(item.color);
    drawText(painter, item, fit, flags);
}

} // namespace

void paintPage(QPainter& painter, const Page& page) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const PageItem& item : page.items) {
        if (const auto* text = std::get_if<TextItem>(&item)) {
            paintText(painter, *text);
        } else if (const auto* line = std::get_if<LineItem>(&item)) {
            painter.setPen(rulePen(line->color, line->width, line->style));
            painter.drawLine(line->from, line->to);
        } else if (const auto* frame = std::get_if<FrameItem>(&item)) {
            painter.setPen(rulePen(frame->color, frame->width, frame->style));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRectF(frame->rect));
        }
    }
    painter.restore();
}

void paintPages(QPagedPaintDevice& device, const Document& document, int first, int last,
                const QString& target) {
    first = std::max(first, 0);
    last = std::min(last, document.pageCount() - 1);
    if (first > last)
        return;
    QPainter painter;
    if (!painter.begin(&device))
        throw Error(target + u": 書き込みを開始できませんでした。");
    const double sx = device.logicalDpiX() / double(twipsPerInch);
    const double sy = device.logicalDpiY() / double(twipsPerInch);
    for (int i = first; i <= last; ++i) {
        if (i > first && !device.newPage()) {
            painter.end();
            throw Error(target + u": %1 ページ目を開始できませんでした。"_s.arg(i + 1));
        }
        painter.resetTransform();
        painter.scale(sx, sy);
        paintPage(painter, document.page(i));
    }
    if (!painter.end())
        throw Error(target + u": 書き込みを終えられませんでした。");
}

} // namespace zemko::report

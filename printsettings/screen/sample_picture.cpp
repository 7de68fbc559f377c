/*
 * Draws a scaled sample printout of one order layout onto a pixmap and records where the title and
 * the four address blocks land, in picture pixels. drawLayoutSample maps the screen id to the
 * order layout id by numeric value and hands that layout to SamplePainter. The constructor fits
 * the paper, measured in twips, into the pixmap, and draw walks the shared order design control by
 * control. Header controls sit at the top margin, detail controls repeat once per row below the
 * first header, and footer controls follow the last row. Text controls take sample or design text,
 * shrink to stay on one line, and header ones report their rectangles.
 */
#include "printsettings/screen/sample_picture.h"

#include "orderprint/order_layout.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <cmath>

namespace zemko::printsettings {

using namespace Qt::Literals::StringLiterals;
using zemko::orderprint::ControlDesign;
using zemko::orderprint::DesignKind;
using zemko::orderprint::OrderLayout;
using zemko::orderprint::OrderLayoutId;
using zemko::report::SectionKind;

namespace {

// Texts that make the sample read like an order; other fields show their design text.
QString sampleText(const QString& name, const QString& designText) {
    struct Sample {
        const char16_t* field;
        const char16_t* text;
    };
    static const Sample samples[] = {
        {u"txt自社名", u"株式会社ゼムコ"},
        {u"txt自社情報", u"〒100-0001 東京都千代田区"},
        {u"txt仕入先名", u"山田商店"},
        {u"txt仕入先情報", u"〒150-0002 東京都渋谷区"},
        {u"txt敬称", u"御中"},
        {u"txtCday", u"平成18年07月21日"},
        {u"txt発注金額", u"¥1,050"},
        {u"txt件名", u"事務用品"},
    };
    // Field names are compared exactly and the first match wins; any other name falls through to
    // its design text.
    for (const Sample& s : samples) {
        if (name == QStringView(s.field))
            return QString::fromUtf16(s.text);
    }
    // A design text of Field1, ignoring surrounding spaces, yields an empty string, and an empty
    // text makes drawControl return before choosing a font, so nothing is drawn.
    return designText.trimmed() == u"Field1"_s ? QString() : designText;
}

class SamplePainter {
public:
    SamplePainter(const OrderLayout& layout, QSize size) : m_layout(layout), m_size(size) {
        // QPageSize gives points and ×20 turns them into twips, the unit of the layout's margins
        // and design boxes, so one scale serves both; A4 portrait at 595×842 pt becomes
        // 11900×16840 twips.
        QSizeF paper = QPageSize(layout.paper).size(QPageSize::Point) * 20; // twips
        if (layout.orientation == QPageLayout::Landscape)
            paper.transpose();
        const double margin = 6;
        // The smaller ratio keeps the whole sheet inside the pixmap with 6 pixels spare; for
        // example, a 300×400 pixmap and 11900×16840 twips give min(288/11900, 388/16840) =
        // min(0.0242, 0.0230) = 0.0230 pixels per twip.
        m_scale = std::min((size.width() - 2 * margin) / paper.width(),
                           (size.height() - 2 * margin) / paper.height());
        const QSizeF sheet = paper * m_scale;
        // Centred across the width but top-aligned at the margin, so any spare height stays below
        // the sheet.
        m_page = QRectF(QPointF((size.width() - sheet.width()) / 2, margin), sheet);
    }

    LayoutSample draw() {
        LayoutSample out;
        out.picture = QPixmap(m_size);
        out.picture.fill(QColor(236, 236, 236));
        QPainter p(&out.picture);
        p.setRenderHint(QPainter::Antialiasing);
        // The grey copy offset by 3 pixels is drawn before the white sheet, so only its right and
        // bottom edges remain as a shadow.
        p.fillRect(m_page.translated(3, 3), QColor(170, 170, 170));
        p.fillRect(m_page, Qt::white);
        p.setPen(QPen(QColor(120, 120, 120), 0));
        p.drawRect(m_page);
        out.page = m_page.toAlignedRect();

        // The layout id indexes every control's per-layout arrays (box, name, text, size, bold,
        // weight, alignment), so its numeric value must follow their order.
        const std::size_t i = static_cast<std::size_t>(m_layout.id);
        const int headerTop = m_layout.topMarginBase;
        const int detailTop = headerTop + m_layout.firstHeaderHeight;
        // firstPageLines is clamped to 0..40; a value of 55 draws 40 rows and puts the footer 40
        // detail heights below detailTop.
        const int rows = std::max(0, std::min(m_layout.firstPageLines, 40));
        const int footerTop = detailTop + rows * m_layout.detailHeight;
        // The corner where the left and top margins end, in pixels, which the screen marks with LM
        // and TM.
        out.origin = at(m_layout.leftMarginBase, headerTop).toPoint();

        // Clipping keeps controls that reach past the paper from drawing on the grey background.
        p.setClipRect(m_page);
        for (const ControlDesign& c : zemko::orderprint::orderDesign()) {
            if (!c.box[i].present)
                continue;
            switch (c.section) {
            case SectionKind::PageHeader:
                drawControl(p, c, i, headerTop, out);
                break;
            case SectionKind::Detail:
                for (int row = 0; row < rows; ++row)
                    drawControl(p, c, i, detailTop + row * m_layout.detailHeight, out);
                break;
            case SectionKind::PageFooter:
                drawControl(p, c, i, footerTop, out);
                break;
            }
        }
        return out;
    }

private:
    // Turns twips measured from the sheet's top-left into pixmap pixels.
    QPointF at(double x, double y) const {
        return m_page.topLeft() + QPointF(x * m_scale, y * m_scale);
    }
    QRectF box(const zemko::orderprint::DesignBox& b, int top) const {
        // The first pair of the box is offset by the left margin and the section's top; the second
        // pair is scaled as a size. Lines instead use the second pair as an end point.
        return QRectF(at(m_layout.leftMarginBase + b.a, top + b.b), QSizeF(b.c, b.d) * m_scale);
    }

    void drawControl(QPainter& p, const ControlDesign& c, std::size_t i, int top,
                     LayoutSample& out) {
        const zemko::orderprint::DesignBox& b = c.box[i];
        const QString& name = c.name[i];
        switch (c.kind) {
        case DesignKind::Line:
            // The pen is half the design weight, but never under 0.5; a weight of 3 draws 1.5
            // pixels.
            p.setPen(QPen(Qt::black, std::max(0.5, c.weight[i] * 0.5)));
            p.drawLine(at(m_layout.leftMarginBase + b.a, top + b.b),
                       at(m_layout.leftMarginBase + b.c, top + b.d));
            return;
        case DesignKind::Frame:
            p.setPen(QPen(Qt::black, std::max(0.5, c.weight[i] * 0.5)));
            p.setBrush(Qt::NoBrush);
            p.drawRect(box(b, top));
            return;
        case DesignKind::Label:
        case DesignKind::Field:
        case DesignKind::PageCounter:
            break;
        }
        const QRectF r = box(b, top);
        // Only header controls report rectangles. The title's name comes from the layout, while
        // the four block names are fixed.
        if (c.section == SectionKind::PageHeader) {
            if (name == m_layout.titleLabel)
                out.title = r.toAlignedRect();
            else if (name == u"txt自社名"_s)
                out.自社名 = r.toAlignedRect();
            else if (name == u"txt自社情報"_s)
                out.自社情報 = r.toAlignedRect();
            else if (name == u"txt仕入先名"_s)
                out.発注先名 = r.toAlignedRect();
            else if (name == u"txt仕入先情報"_s)
                out.発注先情報 = r.toAlignedRect();
        }
        // A Field bound to a data field shows nothing; unbound fields, labels and page counters
        // get sample or design text.
        const QString text = c.kind == DesignKind::Field && !c.dataField.isEmpty()
                                 ? QString()
                                 : sampleText(name, c.text[i]);
        if (text.isEmpty())
            return;
        QFont font(u"ＭＳ Ｐゴシック"_s);
        // Design sizes are points: ×20 gives twips and ×scale gives pixels, with a minimum of 4.
        // For example, 10.5 pt at 0.0230 gives lround(4.83) = 5.
        int pixels = std::max(4, static_cast<int>(std::lround(c.size[i] * 20 * m_scale)));
        font.setPixelSize(pixels);
        font.setBold(c.bold[i]);
        // A one-line text stays on one line, made smaller where the stand-in font is wider than
        // the box: wrapped, a narrow heading ("金　額") would show its first character alone.
        const bool oneLine = !text.contains(u'\n');
        if (oneLine) {
            // Shrinks one pixel at a time and stops at 3 pixels even if the text is still wider
            // than its box.
            while (pixels > 3 && QFontMetricsF(font).horizontalAdvance(text) > r.width()) {
                font.setPixelSize(--pixels);
            }
        }
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(
            r, static_cast<int>(c.alignment[i]) | (oneLine ? Qt::TextSingleLine : Qt::TextWordWrap),
            text);
    }

    // A reference, so the layout must outlive the painter; drawLayoutSample builds and uses the
    // painter within one expression.
    const OrderLayout& m_layout;
    QSize m_size;
    double m_scale = 1;
    QRectF m_page;
};

} // namespace

LayoutSample drawLayoutSample(PrintLayoutScreen id, QSize size) {
    // The cast goes by numeric value, so PrintLayoutScreen and OrderLayoutId must list the layouts
    // in the same order.
    const auto layoutId = static_cast<OrderLayoutId>(static_cast<int>(id));
    return SamplePainter(zemko::orderprint::orderLayout(layoutId), size).draw();
}

} // namespace zemko::printsettings

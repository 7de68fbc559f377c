#include "platform/report/output.h"
#include "platform/report/painter.h"
#include "platform/report/preview_window.h"
#include "platform/report/text_fit.h"
#include "platform/report/text_outline.h"
#include "tests/support/temp_dir.h"

#include <QFont>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPicture>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QRawFont>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace zemko::report;

namespace {

// 𠮷 (U+20BB7) is not in the IPA fonts: Qt draws it from a fallback font (Noto CJK); 吉 is.
const QString yoshi = u"\U00020BB7"_s;

QString gothic() {
    QFont::insertSubstitution(u"ＭＳ Ｐゴシック"_s, u"IPAPGothic"_s);
    return u"ＭＳ Ｐゴシック"_s;
}

TextItem textItem(const QString& text, QRect rect, Qt::Alignment alignment, double size = 48) {
    TextItem t;
    t.name = u"t"_s;
    t.rect = rect;
    t.text = text;
    t.font.family = gothic();
    t.font.size = size;
    t.alignment = alignment;
    t.color = Qt::black;
    return t;
}

Page pageWith(const TextItem& item) {
    Page page;
    page.items.append(item);
    return page;
}

// One pixel is 15 twips (96 dpi).
constexpr double pixelsPerTwip = 96.0 / twipsPerInch;

QImage blankImage() {
    QImage image(900, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

QImage paintedDirectly(const Page& page) {
    QImage image = blankImage();
    QPainter painter(&image);
    painter.scale(pixelsPerTwip, pixelsPerTwip);
    paintPage(painter, page);
    return image;
}

// As the preview does: the page recorded into a QPicture, then played onto the screen.
QImage paintedThroughPicture(const Page& page) {
    QPicture picture;
    {
        QPainter recorder(&picture);
        recorder.scale(pixelsPerTwip, pixelsPerTwip);
        paintPage(recorder, page);
    }
    QImage image = blankImage();
    QPainter painter(&image);
    painter.drawPicture(0, 0, picture);
    return image;
}

bool dark(QRgb pixel) {
    return qGray(pixel) < 128;
}

// The ink of each run of columns that holds ink within `area`, left to right: one box per
// character of a line of kanji, which stand apart.
QList<QRect> inkBoxes(const QImage& image, QRect area) {
    area &= image.rect();
    QList<QRect> boxes;
    QRect current;
    for (int x = area.left(); x <= area.right() + 1; ++x) {
        QRect column;
        for (int y = area.top(); x <= area.right() && y <= area.bottom(); ++y)
            if (dark(image.pixel(x, y)))
                column |= QRect(x, y, 1, 1);
        if (!column.isNull()) {
            current |= column;
        } else if (!current.isNull()) {
            boxes.append(current);
            current = QRect();
        }
    }
    return boxes;
}

std::string describe(const QList<QRect>& boxes) {
    std::string s;
    for (const QRect& r : boxes)
        s += "[" + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " +
             std::to_string(r.width()) + "x" + std::to_string(r.height()) + "] ";
    return s;
}

bool sameWithin(const QRect& a, const QRect& b, int pixels) {
    return std::abs(a.left() - b.left()) <= pixels && std::abs(a.top() - b.top()) <= pixels &&
           std::abs(a.right() - b.right()) <= pixels && std::abs(a.bottom() - b.bottom()) <= pixels;
}

#define REQUIRE_FALLBACK_FONT()                                                                    \
    if (inkBoxes(paintedDirectly(pageWith(                                                         \
                     textItem(yoshi, QRect(0, 0, 1440, 1440), Qt::AlignLeft | Qt::AlignTop))),     \
                 QRect(0, 0, 96, 96))                                                              \
            .isEmpty())                                                                            \
    GTEST_SKIP() << "no font draws 𠮷: is fonts-noto-cjk installed?"

TEST(PreviewText, OwnFontAndFallbackCharactersAreTold) {
    const QFont font = reportFont(Font{gothic(), 12, false});
    EXPECT_FALSE(drawsFromFallbackFont(font, u"吉田商店 株式会社\n１２３"_s));
    EXPECT_TRUE(drawsFromFallbackFont(font, u"吉"_s + yoshi + u"家"_s));
    EXPECT_FALSE(drawsFromFallbackFont(font, QString()));
}

// Texts with 𠮷 among characters of their own font, played from a picture, land where they do
// when drawn directly (and so on paper and in the PDF): each character at the same place and
// size, within a pixel of antialiasing.
TEST(PreviewText, FallbackCharactersPlayedFromAPictureLandAsDrawn) {
    REQUIRE_FALLBACK_FONT();
    const QString line = u"吉"_s + yoshi + u"吉"_s;
    const Qt::Alignment topLeft = Qt::AlignLeft | Qt::AlignTop;
    struct Case {
        const char* what;
        TextItem item;
    };
    TextItem wrapped =
        textItem(u"吉"_s + yoshi + u"吉"_s + yoshi, QRect(1500, 600, 2400, 3600), topLeft, 36);
    wrapped.wordWrap = true;
    const Case cases[] = {
        {"left, top", textItem(line, QRect(1500, 1500, 6000, 1500), topLeft)},
        {"centred", textItem(line, QRect(1500, 1500, 6000, 1500), Qt::AlignCenter)},
        {"right, centred vertically",
         textItem(line, QRect(1500, 1500, 6000, 2500), Qt::AlignRight | Qt::AlignVCenter)},
        // Wider than its box: condensed.
        {"condensed", textItem(line + u"吉吉"_s, QRect(1500, 1500, 3800, 1500), topLeft)},
        {"two lines", textItem(u"吉"_s + yoshi + u"\r\n"_s + yoshi + u"吉"_s,
                               QRect(1500, 600, 6000, 3000), topLeft, 36)},
        {"word wrap", wrapped},
        // The second line is cut off at the box.
        {"cut off", textItem(yoshi + u"吉\n吉"_s + yoshi, QRect(1500, 1500, 6000, 1100), topLeft)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Page page = pageWith(c.item);
        const QList<QRect> drawn = inkBoxes(paintedDirectly(page), blankImage().rect());
        const QList<QRect> played = inkBoxes(paintedThroughPicture(page), blankImage().rect());
        ASSERT_GE(drawn.size(), 2) << describe(drawn);
        ASSERT_EQ(played.size(), drawn.size()) << describe(drawn) << "/ " << describe(played);
        for (int i = 0; i < drawn.size(); ++i)
            EXPECT_TRUE(sameWithin(played[i], drawn[i], 1))
                << i << ": " << describe(drawn) << "/ " << describe(played);
    }
}

// A fallback character leaves its line where a line of the font alone stands: the characters
// beside 𠮷 are drawn at the same place and size as beside 吉, in a box just tall enough for
// the font, for every alignment, on several lines, and in the mincho the layouts propose (whose
// ascent is far below Noto CJK's). Qt would give the line Noto's height: pushed down and cut
// off at the bottom.
TEST(PreviewText, AFallbackCharacterLeavesItsLineWhereTheFontAlonePutsIt) {
    REQUIRE_FALLBACK_FONT();
    QFont::insertSubstitution(u"ＭＳ Ｐ明朝"_s, u"IPAPMincho"_s);
    struct Case {
        const char* what;
        const char16_t* family;
        QRect box;
        Qt::Alignment alignment;
        bool wordWrap;
    };
    const Qt::Alignment topLeft = Qt::AlignLeft | Qt::AlignTop;
    // 48 points is 960 twips: the boxes are as tall as the font's line, or a little taller.
    const Case cases[] = {
        {"mincho, tight box", u"ＭＳ Ｐ明朝", QRect(1500, 1500, 6000, 1000), topLeft, false},
        {"gothic, tight box", u"ＭＳ Ｐゴシック", QRect(1500, 1500, 6000, 1000), topLeft, false},
        {"centred", u"ＭＳ Ｐ明朝", QRect(1500, 1200, 6000, 1600), Qt::AlignCenter, false},
        {"bottom right", u"ＭＳ Ｐ明朝", QRect(1500, 1200, 6000, 1600),
         Qt::AlignRight | Qt::AlignBottom, false},
        {"word wrap", u"ＭＳ Ｐ明朝", QRect(1500, 300, 2300, 4000), topLeft, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto painted = [&](const QString& first) {
            TextItem item = textItem(first + u"田吉田吉田"_s, c.box, c.alignment);
            item.font.family = QString::fromUtf16(c.family);
            item.wordWrap = c.wordWrap;
            QList<QRect> boxes = inkBoxes(paintedDirectly(pageWith(item)), blankImage().rect());
            if (!boxes.isEmpty())
                boxes.removeFirst(); // the first character: 𠮷 or 吉
            return boxes;
        };
        const QList<QRect> plain = painted(u"吉"_s);
        const QList<QRect> withFallback = painted(yoshi);
        ASSERT_FALSE(plain.isEmpty());
        ASSERT_EQ(withFallback.size(), plain.size())
            << describe(plain) << "/ " << describe(withFallback);
        for (int i = 0; i < plain.size(); ++i)
            EXPECT_TRUE(sameWithin(withFallback[i], plain[i], 1))
                << i << ": " << describe(plain) << "/ " << describe(withFallback);
    }
}

// What a picture is asked to play back: text items (kept as text) or filled outlines.
class PlaybackCounter final : public QPaintDevice {
public:
    int texts() const { return m_engine.texts; }
    int fills() const { return m_engine.fills; }
    QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 1000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    struct Engine final : QPaintEngine {
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        Type type() const override { return QPaintEngine::User; }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawTextItem(const QPointF&, const QTextItem&) override { ++texts; }
        void drawPath(const QPainterPath&) override { ++fills; }
        int texts = 0;
        int fills = 0;
    };
    mutable Engine m_engine;
};

// A text all in its own font stays text in the preview; only one with a fallback character is
// turned into outlines there. The printer and the PDF always get text.
TEST(PreviewText, OnlyTextsWithFallbackCharactersBecomeOutlines) {
    REQUIRE_FALLBACK_FONT();
    const QRect box(0, 0, 6000, 1000);
    for (const QString& text : QStringList{u"吉田商店"_s, u"吉"_s + yoshi}) {
        SCOPED_TRACE(text.toStdString());
        const Page page = pageWith(textItem(text, box, Qt::AlignLeft | Qt::AlignTop, 12));
        const bool fallback = text.contains(yoshi);

        QPicture picture;
        {
            QPainter recorder(&picture);
            paintPage(recorder, page);
        }
        PlaybackCounter played;
        {
            QPainter painter(&played);
            painter.drawPicture(0, 0, picture);
        }
        EXPECT_EQ(played.texts() > 0, !fallback);
        EXPECT_EQ(played.fills() > 0, fallback);

        PlaybackCounter direct;
        {
            QPainter painter(&direct);
            paintPage(painter, page);
        }
        EXPECT_GT(direct.texts(), 0);
        EXPECT_EQ(direct.fills(), 0);
    }
}

QString tool(const QString& name) {
    return QStandardPaths::findExecutable(name);
}

// The page as the preview window shows it: the bounding box of the white sheet in the widget.
QRect sheetIn(const QImage& image) {
    QRect sheet;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == qRgb(255, 255, 255))
                sheet |= QRect(x, y, 1, 1);
    return sheet;
}

// In the preview window, 𠮷 stands on the line with 吉 at its size, and every character is
// where the PDF of the same page puts it, rendered at the same scale.
TEST(PreviewText, PreviewWindowDrawsFallbackCharactersAsThePdf) {
    REQUIRE_FALLBACK_FONT();
    const QString pdftoppm = tool(u"pdftoppm"_s);
    if (pdftoppm.isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    zemko::test::TempDir dir;
    Document doc;
    doc.title = u"発注書"_s;
    doc.paperSize = QPageSize::JisB5;
    doc.appendPage() = pageWith(textItem(u"吉"_s + yoshi + u"吉"_s, QRect(1000, 1000, 6000, 1500),
                                         Qt::AlignLeft | Qt::AlignVCenter, 60));

    PreviewWindow window(doc);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.resize(800, 1000);
    window.previewWidget()->updatePreview();
    window.previewWidget()->fitInView();
    const QImage shown =
        window.previewWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect sheet = sheetIn(shown);
    ASSERT_GT(sheet.width(), 300);
    const QList<QRect> preview = inkBoxes(shown, sheet.adjusted(2, 2, -2, -2));
    ASSERT_EQ(preview.size(), 3) << describe(preview);
    for (const int i : {0, 2}) {
        EXPECT_NEAR(preview[1].top(), preview[i].top(), 2) << describe(preview);
        EXPECT_NEAR(preview[1].height(), preview[i].height(), 3) << describe(preview);
    }

    const QString pdf = dir.file(u"page.pdf"_s);
    ASSERT_EQ(savePdf(doc, pdf), OutputResult::Done);
    QProcess::execute(pdftoppm, {u"-png"_s, u"-singlefile"_s, u"-scale-to-x"_s,
                                 QString::number(sheet.width()), u"-scale-to-y"_s,
                                 QString::number(sheet.height()), pdf, dir.file(u"page"_s)});
    const QImage printed = QImage(dir.file(u"page.png"_s)).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(printed.isNull());
    QList<QRect> onPaper = inkBoxes(printed, printed.rect().adjusted(2, 2, -2, -2));
    for (QRect& r : onPaper)
        r.translate(sheet.topLeft());
    ASSERT_EQ(onPaper.size(), preview.size()) << describe(onPaper);
    for (int i = 0; i < preview.size(); ++i)
        EXPECT_TRUE(sameWithin(preview[i], onPaper[i], 2))
            << i << ": " << describe(preview) << "/ " << describe(onPaper);
}

} // namespace

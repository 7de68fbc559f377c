#include "platform/report/text_outline.h"

#include "platform/report/controls.h"

#include <QFont>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>
#include <QString>

namespace zemko::report {

namespace {

// A paint engine that keeps what it is asked to fill, in device coordinates. Qt's default
// drawTextItem turns each text item into the outlines of its glyphs, in the font engine that
// item was shaped with (a fallback font included), and fills them through drawPath.
class OutlineEngine final : public QPaintEngine {
public:
    OutlineEngine() : QPaintEngine(QPaintEngine::AllFeatures) {
        m_outline.setFillRule(Qt::WindingFill);
    }

    const QPainterPath& outline() const { return m_outline; }
    bool drewPicture() const { return m_drewPicture; }

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    Type type() const override { return QPaintEngine::User; }

    void drawPath(const QPainterPath& path) override {
        m_outline.addPath(state->transform().map(path));
    }
    // Glyphs that come as pictures (colour emoji) have no outline to keep.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { m_drewPicture = true; }

private:
    QPainterPath m_outline;
    bool m_drewPicture = false;
};

// A device of one twip a unit, large enough for any sheet.
class OutlineDevice final : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &m_engine; }
    const QPainterPath& outline() const { return m_engine.outline(); }
    bool drewPicture() const { return m_engine.drewPicture(); }

protected:
    int metric(PaintDeviceMetric metric) const override {
        constexpr int extent = 1 << 24;
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return extent;
        case PdmWidthMM:
        case PdmHeightMM:
            return static_cast<int>(extent / double(twipsPerInch) * 25.4);
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return twipsPerInch;
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    mutable OutlineEngine m_engine;
};

} // namespace

bool drawsFromFallbackFont(const QFont& font, const QString& text) {
    const QRawFont own = QRawFont::fromFont(font);
    // A font that cannot be looked at is left to draw as it always did.
    if (!own.isValid())
        return false;
    for (const char32_t c : text.toUcs4()) {
        if (c != U'\n' && !own.supportsCharacter(c))
            return true;
    }
    return false;
}

QPainterPath textOutline(const std::function<void(QPainter&)>& draw) {
    OutlineDevice device;
    QPainter painter;
    if (!painter.begin(&device))
        return {};
    draw(painter);
    painter.end();
    return device.drewPicture() ? QPainterPath() : device.outline();
}

} // namespace zemko::report

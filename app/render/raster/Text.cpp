#include "app/render/raster/Text.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QTextOption>

#include "app/render/raster/Canvas.h"
#include "app/render/raster/FontFamilies.h"
#include "app/render/raster/Paint.h"

namespace kavren::Raster {

namespace {

// Where the baseline sits in a character's cell, as a share of the cell's height from its top.
constexpr double kBaseline = 0.82;
// Characters at or below this alpha are not drawn at all.
constexpr double kHiddenAlpha = 0.001;
// A character is never scaled past this height: far beyond any canvas it only shows a piece of
// one stroke, and outlines that large cost the rasteriser seconds.
constexpr double kMaxScaledCell = 8.0 * kMaxCanvasSide;

// Fonts and text layout need the GUI application's font database; without one nothing is drawn.
bool fontsAvailable() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

// Layouts made without a painter measure on a bitmap like the raster canvas.
QImage referenceDevice() { return QImage(1, 1, QImage::Format_ARGB32_Premultiplied); }

double finiteOr0(double v) { return std::isfinite(v) ? v : 0; }

// One character measured and ready to draw: a one-line layout of just that cluster.
struct Glyph {
    std::unique_ptr<QTextLayout> layout;
    double width = 0, height = 0, ascent = 0;
};

// The glyphs of one call, each cluster laid out once however often it appears.
class Glyphs {
public:
    Glyphs(const QFont& font, double tracking, const QPaintDevice* device)
        : font_(font), tracking_(tracking), device_(device) {
        option_.setWrapMode(QTextOption::NoWrap);
        option_.setAlignment(Qt::AlignLeft);
        // One character on its own has no reading direction to follow.
        option_.setTextDirection(Qt::LeftToRight);
    }

    const Glyph& get(const QString& cluster) {
        auto found = glyphs_.find(cluster);
        if (found != glyphs_.end()) return found->second;
        Glyph g;
        g.layout = std::make_unique<QTextLayout>(cluster, font_, device_);
        g.layout->setTextOption(option_);
        g.layout->setCacheEnabled(true);
        g.layout->beginLayout();
        QTextLine line = g.layout->createLine();
        g.layout->endLayout();
        if (line.isValid()) {
            g.width = line.horizontalAdvance() + tracking_;
            g.ascent = line.ascent();
            g.height = line.ascent() + line.descent() + std::max(0.0, line.leading());
        }
        return glyphs_.emplace(cluster, std::move(g)).first->second;
    }

private:
    QFont font_;
    double tracking_;
    const QPaintDevice* device_;
    QTextOption option_;
    std::unordered_map<QString, Glyph> glyphs_;
};

std::vector<QString> clustersOf(const QString& line) {
    std::vector<QString> out;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, line);
    int start = 0;
    while (start < line.size()) {
        int end = finder.toNextBoundary();
        if (end <= start) end = line.size();  // no further boundary: the rest is one character
        out.push_back(line.mid(start, end - start));
        start = end;
    }
    return out;
}

// Tracking is extra advance after every character, added to its measured width. (The font's own
// letter spacing would do the same, but it is lost when the font is made for a device whose
// resolution differs from the screen's.)
double trackingOf(const TextContent& text) {
    return std::clamp(finiteOr0(text.tracking), -double(kMaxCanvasSide), double(kMaxCanvasSide));
}

// The font size in pixels, held to the canvas limit; nothing when it is not above 0.
std::optional<double> fontPixels(const TextContent& text) {
    if (!(text.fontSize > 0)) return std::nullopt;
    return std::min(text.fontSize, double(kMaxCanvasSide));
}

TextBlock layOut(const TextContent& text, double fontSize, Glyphs& glyphs, int width, int height,
                 const std::vector<AnimatorValues>& animators) {
    TextBlock block;
    const QStringList lines = QString::fromStdString(text.string).split(QLatin1Char('\n'), Qt::KeepEmptyParts);

    std::vector<std::vector<QString>> clusters;
    for (const QString& line : lines) {
        clusters.push_back(clustersOf(line));
        double w = 0, h = fontSize;
        for (const QString& c : clusters.back()) {
            const Glyph& g = glyphs.get(c);
            w += g.width;
            h = std::max(h, g.height);
        }
        block.lineWidths.push_back(w);
        block.lineHeights.push_back(h);
        block.width = std::max(block.width, w);
        block.height += h;
    }

    const double x0 = (width - block.width) * 0.5;
    double top = (height - block.height) * 0.5;
    for (std::size_t li = 0; li < clusters.size(); ++li) {
        double x = x0;
        switch (text.alignment) {
        case TextAlign::left: break;
        case TextAlign::center: x += (block.width - block.lineWidths[li]) * 0.5; break;
        case TextAlign::right: x += block.width - block.lineWidths[li]; break;
        }
        const int count = int(clusters[li].size());
        for (int ci = 0; ci < count; ++ci) {
            const QString& c = clusters[li][std::size_t(ci)];
            const Glyph& g = glyphs.get(c);
            block.cells.push_back(
                TextCell{c, int(li), ci, x, top, g.width, g.height, g.ascent, characterLook(animators, ci, count)});
            x += g.width;
        }
        top += block.lineHeights[li];
    }
    return block;
}

// Whether any of the character's ink can reach the canvas. Glyphs may reach beyond their cell (a
// slanted letter, tracking that narrows the cell), so the test is generous.
bool mayShow(const TextCell& cell, int width, int height) {
    const double s = std::fabs(cell.look.scale);
    const double cx = cell.x + cell.width / 2 + cell.look.dx, cy = cell.y + cell.height / 2 + cell.look.dy;
    const double reach = (std::fabs(cell.width) + 2 * cell.height) * s;
    return cx + reach >= 0 && cx - reach <= width && cy + reach >= 0 && cy - reach <= height;
}

}  // namespace

QFont textFont(const TextContent& text, const QPaintDevice* device) {
    loadFontFamilies();
    QFont font;
    font.setFamilies({QString::fromStdString(text.fontName)});
    font.setStyleHint(QFont::SansSerif);
    // Unhinted outlines keep advances fractional and the same at every size, as the layout needs.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    const int dpi = device && device->logicalDpiY() > 0 ? device->logicalDpiY() : 72;
    font.setPointSizeF(fontPixels(text).value_or(1) * 72.0 / dpi);
    return font;
}

TextBlock layoutText(const TextContent& text, const QPaintDevice* device, int width, int height, double time,
                     double seed) {
    const std::optional<double> size = fontPixels(text);
    if (!size || !fontsAvailable()) return {};
    const QImage reference = device ? QImage() : referenceDevice();
    if (!device) device = &reference;
    Glyphs glyphs(textFont(text, device), trackingOf(text), device);
    return layOut(text, *size, glyphs, width, height, evaluateAnimators(text.animators, time, seed));
}

TextFrame textFrame(const TextContent& text, int width, int height, double time, double seed) {
    return {text, width, height, text.color.evaluated(time, seed), evaluateAnimators(text.animators, time, seed)};
}

void drawText(const TextContent& text, QPainter& painter, int width, int height, double time, double seed) {
    drawTextFrame(textFrame(text, width, height, time, seed), painter);
}

void drawTextFrame(const TextFrame& frame, QPainter& painter) {
    const TextContent& text = frame.text;
    const int width = frame.width, height = frame.height;
    const std::optional<double> size = fontPixels(text);
    const QPaintDevice* device = painter.device();
    if (!size || !device || !fontsAvailable()) return;
    Glyphs glyphs(textFont(text, device), trackingOf(text), device);
    const TextBlock block = layOut(text, *size, glyphs, width, height, frame.animators);

    painter.save();
    const double opacity = painter.opacity();
    painter.setPen(QPen(toQColor(frame.color)));
    painter.setBrush(Qt::NoBrush);
    for (const TextCell& cell : block.cells) {
        const CharacterLook& look = cell.look;
        if (!(look.alpha > kHiddenAlpha)) continue;
        if (!std::isfinite(cell.x) || !std::isfinite(cell.y) || !std::isfinite(look.dx) || !std::isfinite(look.dy) ||
            !std::isfinite(look.scale))
            continue;
        if (!mayShow(cell, width, height)) continue;
        painter.save();
        painter.setOpacity(opacity * std::min(1.0, look.alpha));
        painter.translate(cell.x + cell.width / 2 + look.dx, cell.y + cell.height / 2 + look.dy);
        const double reach = kMaxScaledCell / std::max(1.0, cell.height);
        const double scale = std::clamp(look.scale, -reach, reach);
        painter.scale(scale, scale);
        painter.translate(-cell.width / 2, -cell.height / 2);
        glyphs.get(cell.cluster).layout->draw(&painter, QPointF(0, kBaseline * cell.height - cell.ascent));
        painter.restore();
    }
    painter.restore();
}

std::optional<img::Image> textImage(const TextContent& text, int width, int height, double time, double seed) {
    return drawImage(width, height, [&](QPainter& painter) { drawText(text, painter, width, height, time, seed); });
}

}  // namespace kavren::Raster

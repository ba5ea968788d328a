/*
 * Computes geometry and text for the viewer, with no state of its own: widgets call in with the
 * current composition, size or tool. It covers the frame's aspect and its fitted rectangle in the
 * viewer area, and turns area points into frame coordinates. It also gives the size and rate
 * readout, the resolution picker's index, and each tool's help text, command and title.
 */
#include "app/panels/ViewerLayout.h"

#include <algorithm>
#include <cmath>

#include "app/state/NumberText.h"
#include "model/project/CompPreset.h"
#include "model/project/Composition.h"

namespace kavren::viewerLayout {

double frameAspect(const Composition* comp) {
    if (!comp) return 16.0 / 9.0;
    // The height is floored at 1, so a zero-height composition gives its width over 1 rather than
    // a division by zero.
    return double(comp->width) / double(std::max<std::int64_t>(comp->height, 1));
}

QSizeF fittedSize(QSizeF area, double aspect) {
    const double w = area.width();
    const double h = area.height();
    double fw = 0;
    double fh = 0;
    // Example: an area of 1000×400 at 16:9 is wider (2.5 > 1.78), so the height leads. The frame
    // is 388 high and about 690 wide, and fittedRect centres it at x ≈ 155, y = 6.
    if (w / std::max(h, 1.0) > aspect) {
        fh = h - 2 * kFrameMargin;
        fw = fh * aspect;
    } else {
        fw = w - 2 * kFrameMargin;
        fh = fw / aspect;
    }
    // Too small for the margins: nothing to show rather than a negative frame.
    if (!(fw > 0) || !(fh > 0)) return {0, 0};
    return {fw, fh};
}

QRectF fittedRect(QSizeF area, double aspect) {
    const QSizeF size = fittedSize(area, aspect);
    return {(area.width() - size.width()) / 2, (area.height() - size.height()) / 2, size.width(), size.height()};
}

QPointF framePoint(QPointF areaPoint, const QRectF& frame) { return areaPoint - frame.topLeft(); }

QString fpsName(double fps) {
    // Stops at the first catalog rate within tolerance, so catalog order decides between two close
    // rates.
    for (const auto& rate : CompPresetCatalog::frameRates())
        if (std::abs(rate.value - fps) < 0.02)
            return QString::fromUtf8(rate.label.data(), qsizetype(rate.label.size()));
    return formatFixed(fps, 2);
}

QString readout(const Composition* comp) {
    if (!comp) return {};
    return QString::number(comp->width) + QChar(0x00D7) + QString::number(comp->height) + QStringLiteral("  ") +
           fpsName(comp->fps) + QStringLiteral(" fps");
}

int resolutionIndex(double scale) {
    for (std::size_t i = 0; i < kResolutions.size(); ++i)
        if (kResolutions[i].scale == scale) return int(i);
    return -1;
}

QString toolHelp(EditTool tool) {
    switch (tool) {
    case EditTool::selection: return QStringLiteral("Selection: move and trim layers");
    case EditTool::hand: return QStringLiteral("Hand: scroll the view");
    case EditTool::zoom: return QStringLiteral("Zoom: cycle the viewer through quarter, half, and full");
    case EditTool::rotate: return QStringLiteral("Rotate: reveal rotation");
    case EditTool::mask:
        return QStringLiteral("Rectangle: drag in the viewer to draw on a shape layer. Click again for the ellipse.");
    case EditTool::ellipse: return QStringLiteral("Ellipse: drag in the viewer to draw an ellipse on a shape layer");
    case EditTool::pen: return QStringLiteral("Pen: click to add points. Click the first point to close.");
    case EditTool::type: return QStringLiteral("Type: add a text layer");
    case EditTool::panBehind: return QStringLiteral("Pan Behind: move the anchor while the picture stays put");
    case EditTool::camera: return QStringLiteral("Camera: orbit tool. Use Layer > New > Camera for a new camera.");
    }
    return {};
}

std::optional<CommandID> toolCommand(EditTool tool) {
    switch (tool) {
    case EditTool::selection: return CommandID::selectionTool;
    case EditTool::hand: return CommandID::handTool;
    case EditTool::zoom: return CommandID::zoomTool;
    case EditTool::rotate: return CommandID::rotateTool;
    case EditTool::mask: return CommandID::maskTool;
    case EditTool::ellipse: return std::nullopt;
    case EditTool::pen: return CommandID::penTool;
    case EditTool::type: return CommandID::typeTool;
    case EditTool::panBehind: return CommandID::panBehind;
    case EditTool::camera: return CommandID::cameraTool;
    }
    // Reached only for a value outside the listed tools.
    return std::nullopt;
}

QString toolTitle(EditTool tool) {
    const std::string_view t = title(tool);
    return QString::fromUtf8(t.data(), qsizetype(t.size()));
}

}  // namespace kavren::viewerLayout

#include "app/state/ViewerFrame.h"

#include "app/engine/Compositing.h"
#include "app/engine/Geometry.h"
#include "app/engine/Srgb.h"
#include "app/render/raster/Checker.h"
#include "model/scene/Lens.h"

namespace kavren {

double viewerRenderScale(double viewerScale) {
    if (!(viewerScale > 0.1)) return 0.1;
    return viewerScale < 1.0 ? viewerScale : 1.0;
}

QImage renderViewerFrame(FrameRenderer& renderer, const Project& project, const Composition& comp, double time,
                         double viewerScale) {
    CompStack stack;
    img::Image image = renderer.renderComp(project, comp, time, stack, false);
    const int width = static_cast<int>(comp.width);
    const int height = static_cast<int>(comp.height);
    if (auto checker = Raster::checker(width, height)) image = img::sourceOver(image, *checker);
    const double scale = viewerRenderScale(viewerScale);
    if (scale < 0.999) image = img::transform(image, img::Affine::scale(scale, scale));
    image = img::crop(image, img::Rect::xywh(0, 0, double(comp.width) * scale, double(comp.height) * scale));
    return img::toQImage(image, img::pixelsOf(image.extent()));
}

QString frameReadout(const Composition& comp, double time) {
    return QString::fromStdString(comp.name) + QStringLiteral("  ") + QString::number(comp.width) +
           QStringLiteral("\u00D7") + QString::number(comp.height) + QStringLiteral("  ") +
           QString::fromStdString(timecodeString(time, comp.fps, false, 0));
}

}  // namespace kavren

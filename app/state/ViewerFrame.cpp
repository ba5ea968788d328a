#include "app/state/ViewerFrame.h"

#include <optional>
#include <utility>

#include "app/engine/Compositing.h"
#include "app/engine/Geometry.h"
#include "app/engine/Srgb.h"
#include "app/render/raster/Checker.h"
#include "model/scene/Lens.h"

namespace kavren {

namespace {

// The checkerboard behind a composition of `width` × `height` pixels as the viewer shows it at
// `scale`: drawn, read in and scaled once per size and scale on each thread that renders, since
// doing that for every frame cost more than the default project's layers.
std::optional<img::Image> viewerChecker(int width, int height, double scale) {
    struct Kept {
        int width;
        int height;
        double scale;
        std::optional<img::Image> image;
    };
    thread_local std::optional<Kept> kept;
    if (!kept || kept->width != width || kept->height != height || kept->scale != scale) {
        std::optional<img::Image> image = Raster::checker(width, height);
        if (image && scale < 0.999) image = img::transform(*image, img::Affine::scale(scale, scale));
        kept = Kept{width, height, scale, std::move(image)};
    }
    return kept->image;
}

}  // namespace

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
    const double scale = viewerRenderScale(viewerScale);
    // Scaled before it goes over the checker (itself scaled alike), so that blend runs over the
    // viewer's pixels rather than the composition's. Only where a transparent edge meets a square's
    // edge does this differ from blending first, by a fraction of the two greys' difference.
    if (scale < 0.999) image = img::transform(image, img::Affine::scale(scale, scale));
    if (auto checker = viewerChecker(width, height, scale)) image = img::sourceOver(image, *checker);
    image = img::crop(image, img::Rect::xywh(0, 0, double(comp.width) * scale, double(comp.height) * scale));
    return img::toQImage(image, img::pixelsOf(image.extent()));
}

QString frameReadout(const Composition& comp, double time) {
    return QString::fromStdString(comp.name) + QStringLiteral("  ") + QString::number(comp.width) +
           QStringLiteral("\u00D7") + QString::number(comp.height) + QStringLiteral("  ") +
           QString::fromStdString(timecodeString(time, comp.fps, false, 0));
}

}  // namespace kavren

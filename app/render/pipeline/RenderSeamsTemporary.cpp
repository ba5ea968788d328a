// Stand-ins for the families the pipeline calls (RenderSeams.h) until they are built: each does
// nothing, so a frame shows backgrounds, solids, precomps and adjustment layers only. This file
// goes away whole when the real ones arrive.

#include "app/render/Srgb.h"
#include "app/render/pipeline/RenderSeams.h"

namespace kavren {

namespace Raster {

void drawText(const TextContent&, QPainter&, int, int, double, double) {}

}  // namespace Raster

img::Image applyMasks(const img::Image& image, const Layer&, double) { return image; }

img::Image applyTrackMatte(const img::Image& image, const img::Image&, TrackMatte, const img::Rect&) {
    return image;
}

const CameraSettings* activeCameraSettings(const Composition&, double) { return nullptr; }

}  // namespace kavren

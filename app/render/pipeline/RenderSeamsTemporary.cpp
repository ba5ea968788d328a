// Stand-ins for the families the pipeline calls (RenderSeams.h) until they are built: each does
// nothing, so a frame shows backgrounds, solids, precomps and adjustment layers only. This file
// goes away whole when the real ones arrive.

#include "app/render/Srgb.h"
#include "app/render/pipeline/RenderSeams.h"

namespace kavren {

class FootageCache {};

std::shared_ptr<FootageCache> makeFootageCache() { return std::make_shared<FootageCache>(); }

img::Image footageImage(FootageCache&, const Layer&, const Project&, double, bool, int width, int height) {
    // Nothing is decoded yet, so every footage layer shows a flat grey in place of the placeholder.
    return img::Image::constant(img::linearColor(RGBA{0.5, 0.5, 0.5, 1}), img::Rect::xywh(0, 0, width, height));
}

img::Image applyEffect(const img::Image& image, const EffectInstance&, const ContentRect&, double, double,
                       const KernelStore&, const LutTable&) {
    return image;
}

void KernelStore::prepare() { ready = true; }

}  // namespace kavren

/*
 * Builds the generated projects the benchmarks run on. makeBenchProject starts from the default
 * project, drops its compositions and render queue, then fills each new 1920 × 1080 composition
 * with layers from makeLayer, keyframing their position and opacity and adding effects to some.
 * makeLayer picks each layer's kind from its index.
 */
#include "bench/support/BenchProject.h"

#include <string>

#include "model/effects/EffectInstance.h"
#include "model/project/LayerFactories.h"
#include "model/project/ShapeContent.h"

namespace kavren::bench {

namespace {

Layer makeLayer(int index, const Composition& comp) {
    const std::string name = "Layer " + std::to_string(index + 1);
    const double hue = double(index % 17) / 17;
    // The index modulo ten sets the kind: 0, 3, 6 and 9 give solids, 1, 4 and 7 texts, the rest
    // shapes; index 12 gives 2, a shape.
    switch (index % 10) {
    case 0:
    case 3:
    case 6:
    case 9: return LayerFactory::solid(name, comp, RGBA{hue, 0.4, 1 - hue, 1}, 400.0 + index % 7 * 40, 300.0);
    case 1:
    case 4:
    case 7: return LayerFactory::text(name, comp, "Title " + std::to_string(index + 1), 64);
    default:
        return LayerFactory::shape(name, comp, ShapeItem::box(ShapeItemKind::rectangle, 320, 200, 12),
                                   RGBA{1, hue, 0.2, 1}, RGBA::white);
    }
}

}  // namespace

Project makeBenchProject(int compositions, int layersPerComp) {
    Project project = Project::makeDefault();
    project.name = "Bench " + std::to_string(compositions) + "x" + std::to_string(layersPerComp);
    // Cleared so the project holds only the generated compositions and no queue entries.
    project.compositions.clear();
    project.renderQueue.clear();
    for (int c = 0; c < compositions; ++c) {
        Composition comp = Composition::make("Comp " + std::to_string(c + 1), 1920, 1080, 30, 10);
        comp.layers.reserve(std::size_t(layersPerComp));
        for (int i = 0; i < layersPerComp; ++i) {
            Layer layer = makeLayer(i, comp);
            // Integer products modulo the frame spread layers over it; for i = 50, 1850 % 1700 =
            // 150, so x = 250.
            const double x = 100.0 + i * 37 % 1700;
            const double y = 100.0 + i * 53 % 900;
            layer.positionX.upsertKey(0, x, KeyInterpolation::linear);
            layer.positionX.upsertKey(5, x + 200, KeyInterpolation::linear);
            layer.positionY.upsertKey(0, y, KeyInterpolation::linear);
            layer.positionY.upsertKey(5, 1080 - y, KeyInterpolation::linear);
            layer.opacity.upsertKey(0, 0, KeyInterpolation::linear);
            layer.opacity.upsertKey(1, 100, KeyInterpolation::linear);
            // Every eighth layer gets an effect: a blur at multiples of 16 (i = 16), a drop shadow
            // otherwise (i = 8).
            if (i % 8 == 0)
                layer.effects.push_back(
                    EffectInstance::make(i % 16 == 0 ? EffectKind::gaussianBlur : EffectKind::dropShadow));
            comp.layers.push_back(std::move(layer));
        }
        project.compositions.push_back(std::move(comp));
    }
    return project;
}

}  // namespace kavren::bench

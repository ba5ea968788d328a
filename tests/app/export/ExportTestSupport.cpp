/*
 * Builds the marker compositions and render-queue entries that the export tests drive the pipeline
 * with. markerProject gives each composition frame in the chosen range its own solid, coloured
 * with that frame's marker, so the colour of a decoded frame tells which composition frame it
 * shows. renderItem then points a new queue entry at the project's first composition.
 */
#include "ExportTestSupport.h"

#include <utility>

#include "model/project/LayerFactories.h"

namespace kavren::test {

Project markerProject(int width, int height, double fps, double duration, int from, int to) {
    Composition comp = Composition::make("Markers", width, height, fps, duration);
    comp.background = RGBA::black;
    for (int n = from; n < to; ++n) {
        const media::test::Rgb m = media::test::frameMarker(n);
        Layer solid = LayerFactory::solid("Frame " + std::to_string(n), comp,
                                          RGBA{m.r / 255.0, m.g / 255.0, m.b / 255.0, 1}, std::nullopt, std::nullopt);
        // Half a frame either side, so the frame's own time is well inside.
        solid.inPoint = (n - 0.5) / fps;
        solid.outPoint = (n + 0.5) / fps;
        comp.layers.push_back(std::move(solid));
    }
    return Project("Export test", {}, {std::move(comp)}, {}, {});
}

RenderItem renderItem(const Project& project, const std::string& path, ExportCodec codec, bool useWorkArea) {
    RenderItem item;
    item.id = Uuid::random();
    // Only the first composition is exported, so the project must hold at least one.
    item.compID = project.compositions.front().id;
    item.outputPath = path;
    item.codec = codec;
    item.useWorkArea = useWorkArea;
    item.status = "waiting";
    return item;
}

}  // namespace kavren::test

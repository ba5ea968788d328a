/*
 * Decides which layers of a composition are composited by themselves and in what order.
 * matteSources collects the ids of layers lying directly above a layer that uses a track matte.
 * compositingOrder walks from the last index up to index 0, leaves those sources out and lists
 * other layers as met. Each run of consecutive 3D visual non-matte layers is gathered and sorted
 * farthest first by layerDepth under the camera frame.
 */
#include "app/render/pipeline/CompositingOrder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "model/project/LayerKinds.h"

namespace kavren::pipeline {

std::unordered_set<Uuid> matteSources(const Composition& comp) {
    std::unordered_set<Uuid> sources;
    // Starts at 1: layer 0 has no layer above it to serve as its matte.
    for (std::size_t i = 1; i < comp.layers.size(); ++i)
        if (comp.layers[i].trackMatte != TrackMatte::none) sources.insert(comp.layers[i - 1].id);
    return sources;
}

std::vector<std::size_t> compositingOrder(const Composition& comp, double time,
                                          const std::function<const CameraFrame&()>& camera) {
    const auto mattes = matteSources(comp);
    // The empty check skips hashing ids in compositions without mattes.
    const auto isMatte = [&](std::size_t i) { return !mattes.empty() && mattes.contains(comp.layers[i].id); };
    const auto joinsRun = [&](std::size_t i) {
        const Layer& l = comp.layers[i];
        return l.is3D && isVisual(l.kind) && !isMatte(i);
    };

    std::vector<std::size_t> order;
    order.reserve(comp.layers.size());
    std::vector<std::pair<double, std::size_t>> run;
    // Bottom (last index) to top (index 0).
    for (std::size_t next = comp.layers.size(); next > 0;) {
        const std::size_t i = next - 1;
        if (isMatte(i)) {
            --next;
            continue;
        }
        if (!joinsRun(i)) {
            order.push_back(i);
            --next;
            continue;
        }
        run.clear();
        const CameraFrame& cam = camera();
        // Gathers bottom-up, so equal depths keep bottom-before-top order through the stable sort.
        while (next > 0 && joinsRun(next - 1)) {
            const std::size_t k = --next;
            double depth = layerDepth(comp.layers[k], comp, time, cam);
            // A NaN depth would break the ordering; such a layer counts as the farthest.
            if (std::isnan(depth)) depth = std::numeric_limits<double>::infinity();
            run.emplace_back(depth, k);
        }
        // Descending depth, farthest first; NaN depths, made infinite above, come first.
        std::stable_sort(run.begin(), run.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& entry : run) order.push_back(entry.second);
    }
    return order;
}

}  // namespace kavren::pipeline

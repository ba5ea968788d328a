#pragma once

// The frame renderer: one composition at one time into one engine image. The viewer, the RAM
// preview and the movie export all render through `renderComp`; a precomp layer renders its own
// composition through it again.

#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/engine/Image.h"
#include "app/engine/PlacedImage.h"
#include "app/media/FileStamp.h"
#include "app/render/effects/CubeFile.h"
#include "app/render/effects/EffectContext.h"
#include "app/render/pipeline/LayerRasterCache.h"
#include "app/render/raster/Shape.h"
#include "app/render/raster/Text.h"
#include "model/core/Uuid.h"
#include "model/project/Composition.h"
#include "model/project/Layer.h"
#include "model/project/Project.h"
#include "model/scene/Camera.h"
#include "model/scene/Lights.h"

namespace kavren {

class FootageDecoder;

// The ids of the compositions being rendered along one chain of nested precomps.
using CompStack = std::set<Uuid>;

// Not thread-safe: one rendering at a time, and its caches are touched without locks. The images
// it returns share nothing mutable with it and may be used anywhere.
class FrameRenderer {
public:
    // The composition depth at which nesting stops: the eighth composition of a chain shows
    // the nesting solid.
    static constexpr std::size_t kMaxNesting = 7;
    // What stands for a composition nested inside itself or too deep (sRGB).
    static constexpr RGBA kNestingColor{0.6, 0.1, 0.5, 1};

    FrameRenderer();
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // The composition at composition time `time` (seconds, not snapped): an image whose extent is
    // (0, 0, width, height) in engine coordinates. There is always a result. Outside callers pass
    // an empty stack, which holds the same ids again on return. `exact` asks movie sources for
    // frames at exactly the asked time (the export) rather than a nearby one (viewer, preview).
    img::Image renderComp(const Project& project, const Composition& comp, double time, CompStack& stack, bool exact);

    // One layer's finished picture at `time`, placed in the composition's space and cropped to its
    // rectangle, before its opacity and blend mode: what `renderComp` composites. `accum` is the
    // picture of the layers below (the source of adjustment layers); `asMatte` renders the layer
    // as the track matte of the layer below it. Absent when the layer contributes nothing.
    std::optional<img::Image> placedLayer(const Layer& layer, const img::Image& accum, const Project& project,
                                          const Composition& comp, double time, CompStack& stack, bool exact,
                                          bool asMatte);

    // Drops what was read from `path` (decoded stills, the open movie, a .cube table), so that the
    // next frame reads the file again: for a file imported anew or footage removed from the project.
    void forgetFootage(const std::string& path);
    // Drops every decoded still and table, closes every movie and forgets the shapes and texts
    // drawn: for a new or newly opened project.
    void forgetAllFootage();
    // The footage caches, for tests and benchmarks.
    const FootageDecoder& footage() const { return *footage_; }
    // The shape and text layers' kept pictures, for tests.
    const LayerRasterCache<Raster::ShapeFrame>& shapeRasters() const { return shapeRasters_; }
    const LayerRasterCache<Raster::TextFrame>& textRasters() const { return textRasters_; }

    // Loads the .cube file at `path` into the colour tables unless the path is already there; a
    // file that failed before is read again, the user having chosen it anew. A file that cannot be
    // read or parsed leaves no table, and its reason is kept for `lutProblem`. Tables are never
    // reloaded or dropped. Rendering a LUT effect loads its file the same way when it is first
    // drawn, so a project opened from a file needs no call.
    void rememberLUT(const std::string& path);
    const LutTable& luts() const { return luts_; }
    // Nothing when the table of `path` is in the colour tables, so a LUT effect naming it applies
    // it; else why it is not. Reads the file when it was not tried yet or has changed since it
    // failed (a file fixed or put back), so the answer is the one the next frame draws by; else it
    // costs one look at the file.
    std::optional<CubeError> lutProblem(const std::string& path);

private:
    // What every layer of one composition walk shares, worked out at most once per walk.
    struct Walk {
        const Project& project;
        const Composition& comp;
        double time;
        bool exact;
        img::Rect bounds;  // the composition rectangle
        bool anySolo;
        std::optional<CameraFrame> cameraFrame;
        std::optional<std::vector<LightEval>> lightList;

        Walk(const Project& project, const Composition& comp, double time, bool exact);
        const CameraFrame& camera();
        const std::vector<LightEval>& lights();
    };

    // The picture `placedLayer` gives, possibly still deferred (a placed solid): only the blend
    // onto the layers below reads it without making it whole.
    std::optional<img::PlacedImage> placed(const Layer& layer, const img::Image& accum, Walk& walk, CompStack& stack,
                                           bool asMatte);
    // The layer's own picture at its raster size (extent from the origin), before masks; absent
    // when its kind or content gives nothing.
    std::optional<img::Image> source(const Layer& layer, Walk& walk, CompStack& stack, int width, int height);
    // The table of each LUT effect of the layer, loaded on first use. A file that failed is read
    // again only once its size or time of change differs, so a broken table is not parsed anew for
    // every frame, and a missing one costs a look at the folder.
    void loadLuts(const Layer& layer);
    // Reads the file into the tables, or keeps why not under the stamp taken before the read.
    void readLut(const std::string& path, const media::FileStamp& stamp);

    // A composition shown by several precomp layers at one moment is rendered once per frame.
    // Kept only while an outermost call runs, so an edited project never gets an old picture.
    struct NestedKey {
        Uuid comp;
        std::uint64_t timeBits;
        bool exact;
        CompStack stack;  // the nesting guard's view, which decides the picture too
        friend auto operator<=>(const NestedKey&, const NestedKey&) = default;
    };
    // Marks one call from outside (depth 0) or from within; the outermost empties the frames and
    // ends the footage caches' round.
    class Session {
    public:
        explicit Session(FrameRenderer& r);
        ~Session();
        Session(const Session&) = delete;
        Session& operator=(const Session&) = delete;

    private:
        FrameRenderer& renderer_;
    };
    img::Image nestedRender(const Project& project, const Composition& nested, double time, CompStack& stack,
                            bool exact);

    std::map<NestedKey, img::Image> nestedFrames_;
    int depth_ = 0;
    std::shared_ptr<FootageDecoder> footage_;
    LutTable luts_;
    LayerRasterCache<Raster::ShapeFrame> shapeRasters_;
    LayerRasterCache<Raster::TextFrame> textRasters_;
    struct FailedLut {
        media::FileStamp stamp;  // the version that failed
        CubeError why;
    };
    std::map<std::string, FailedLut, std::less<>> failedLuts_;
};

}  // namespace kavren

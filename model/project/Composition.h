#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/core/CowList.h"
#include "model/core/Json.h"
#include "model/core/Uuid.h"
#include "model/core/Values.h"
#include "model/project/Layer.h"
#include "model/project/Marker.h"

namespace kavren {

// A timeline of layers with its frame size, rate, duration and render settings.
//
// Every composition made by the constructor, by `make` or by reading holds 16 <= width, height
// <= 16384, fps >= 1 and 1 / fps <= duration <= maxFrames / fps. Later assignments to the fields
// are not checked.
struct Composition {
    static constexpr std::int64_t minSize = 16;
    static constexpr std::int64_t maxSize = 16384;
    // The most frames a composition holds (2^40, 1160 years at 30 fps). Up to it a frame's time,
    // k / fps as a double, gives k back when multiplied by the rate and rounded, and a whole
    // second's frame count at a rate such as 30000/1001 rounds as exact arithmetic would (the
    // products are off by less than 2^-11 frames, while such a count lies at least 1/2002 of a
    // frame from a half); so the ruler's labels, the playhead's frames and the timecode stay exact.
    // Far above it whole seconds stop being doubles (2^53 s).
    static constexpr double maxFrames = 1099511627776.0;

    // The duration held for `duration` at a rate of `fps` (at least 1): raised to one frame, lowered
    // to maxFrames frames; NaN gives one frame.
    static double heldDuration(double duration, double fps);

    Uuid id;
    std::string name;
    std::int64_t width = minSize;  // pixels
    std::int64_t height = minSize;
    double fps = 1;
    double duration = 1;  // seconds
    RGBA background = RGBA::charcoal;
    CowList<Layer> layers;  // index 0 is the top layer, drawn last
    std::vector<Marker> markers;
    double workAreaStart = 0;  // seconds; not checked against the duration
    double workAreaEnd = 1;
    bool hideShy = false;
    bool motionBlurEnabled = false;
    double shutterAngle = 180;  // degrees
    double shutterPhase = -90;  // degrees
    std::int64_t motionBlurSamples = 16;
    double pixelAspect = 1;
    bool dropFrame = false;
    double previewScale = 1;   // viewer resolution when the composition opens
    double startTimecode = 0;  // seconds added before a time is shown as timecode
    bool preserveFrameRate = false;
    bool preserveResolution = false;
    std::string rendererName = "Classic 3D";
    std::string resizeAnchor = "Center";
    std::optional<Uuid> folderID;  // the bin holding it; absent at top level
    std::int64_t label = 0;

    // Clamps the size to 16…16384, the rate to at least 1 and the duration to heldDuration (a NaN
    // rate or duration takes the lower limit); the work area spans the clamped duration and every
    // other field takes its default.
    Composition(Uuid id, std::string name, std::int64_t width, std::int64_t height, double fps, double duration,
                const RGBA& background);

    // A new composition with a fresh id and the charcoal background.
    static Composition make(std::string name, std::int64_t width, std::int64_t height, double fps, double duration);

    // The first layer from index 0 with this id, or null. The pointer lives until `layers` changes;
    // the non-const one makes that layer this composition's own (see CowList), so it may be written.
    const Layer* layer(const Uuid& layerID) const;
    Layer* layer(const Uuid& layerID);

    friend bool operator==(const Composition&, const Composition&) = default;
    // Requires "width", "height", "fps", "duration", "id" and "name" (read in that order) and
    // builds through the clamping constructor; every other key present replaces its default as it
    // stands, and a missing or null one keeps the default.
    static Composition fromJson(const Json& j);
    void write(json::Writer& out) const;
    Json toJson() const { return json::tree(*this); }
};

}  // namespace kavren

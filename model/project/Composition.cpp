/*
 * Builds compositions, keeps their size, rate and duration within fixed limits, finds layers by
 * id, and moves compositions to and from JSON. Both make and fromJson go through the one
 * constructor, so stored compositions get the same clamping as new ones. fromJson then lays the
 * remaining stored fields over the constructor's values.
 */
#include "model/project/Composition.h"

#include <algorithm>

namespace kavren {

namespace {

// Present keys replace the creation value; missing and null ones keep it.
template <class T>
void readIfPresent(const Json& j, std::string_view key, T& field) {
    if (auto v = json::optional<T>(j, key)) field = std::move(*v);
}

}  // namespace

Composition::Composition(Uuid id_, std::string name_, std::int64_t width_, std::int64_t height_, double fps_,
                         double duration_, const RGBA& background_)
    : id(id_),
      name(std::move(name_)),
      width(std::clamp(width_, minSize, maxSize)),
      height(std::clamp(height_, minSize, maxSize)),
      fps(fps_ > 1 ? fps_ : 1),
      background(background_) {
    // Computed in the body, after fps is set, because heldDuration needs the already-corrected
    // rate. An fps of 0 has become 1 by this point, so 1 / fps cannot divide by zero.
    duration = heldDuration(duration_, fps);
    workAreaStart = 0;
    // The work area starts as the whole held duration.
    workAreaEnd = duration;
}

double Composition::heldDuration(double duration, double fps) {
    const double oneFrame = 1 / fps;
    // The negated test also catches NaN. At 25 fps one frame is 0.04, so a duration of 0.02, 0 or
    // NaN becomes 0.04, and longer durations are capped at maxFrames frames.
    if (!(duration > oneFrame)) return oneFrame;
    return std::min(duration, maxFrames / fps);
}

Composition Composition::make(std::string name, std::int64_t width, std::int64_t height, double fps, double duration) {
    return Composition(Uuid::random(), std::move(name), width, height, fps, duration, RGBA::charcoal);
}

const Layer* Composition::layer(const Uuid& layerID) const {
    const auto it = std::find_if(layers.begin(), layers.end(), [&](const Layer& l) { return l.id == layerID; });
    return it == layers.end() ? nullptr : &*it;
}

Layer* Composition::layer(const Uuid& layerID) {
    // Reuses the const search, then turns the found pointer back into an index. Any index of
    // size() or more is reported as nullptr.
    const std::size_t i = layers.indexOf(std::as_const(*this).layer(layerID));
    return i < layers.size() ? &layers[i] : nullptr;
}

Composition Composition::fromJson(const Json& j) {
    json::requireObject(j);
    const auto w = json::required<std::int64_t>(j, "width");
    const auto h = json::required<std::int64_t>(j, "height");
    const auto fps = json::required<double>(j, "fps");
    const auto duration = json::required<double>(j, "duration");
    const auto id = json::required<Uuid>(j, "id");
    auto name = json::required<std::string>(j, "name");
    // Only background has a fallback among these keys. A missing width, height, fps, duration, id
    // or name fails the read.
    const auto background = json::valueOr<RGBA>(j, "background", RGBA::charcoal);

    Composition c(id, std::move(name), w, h, fps, duration, background);
    readIfPresent(j, "layers", c.layers);
    readIfPresent(j, "markers", c.markers);
    // Stored work-area bounds replace 0 and the held duration as they are read. They are not
    // checked against the duration again.
    readIfPresent(j, "workAreaStart", c.workAreaStart);
    readIfPresent(j, "workAreaEnd", c.workAreaEnd);
    readIfPresent(j, "hideShy", c.hideShy);
    readIfPresent(j, "motionBlurEnabled", c.motionBlurEnabled);
    readIfPresent(j, "shutterAngle", c.shutterAngle);
    readIfPresent(j, "shutterPhase", c.shutterPhase);
    readIfPresent(j, "motionBlurSamples", c.motionBlurSamples);
    readIfPresent(j, "pixelAspect", c.pixelAspect);
    readIfPresent(j, "dropFrame", c.dropFrame);
    readIfPresent(j, "previewScale", c.previewScale);
    readIfPresent(j, "startTimecode", c.startTimecode);
    readIfPresent(j, "preserveFrameRate", c.preserveFrameRate);
    readIfPresent(j, "preserveResolution", c.preserveResolution);
    readIfPresent(j, "rendererName", c.rendererName);
    readIfPresent(j, "resizeAnchor", c.resizeAnchor);
    // Assigned outright rather than through readIfPresent, so a missing or null key gives an empty
    // optional.
    c.folderID = json::optional<Uuid>(j, "folderID");
    readIfPresent(j, "label", c.label);
    return c;
}

// Keys are written in alphabetical order. fromJson reads by name, so the order does not matter
// when reading back.
void Composition::write(json::Writer& out) const {
    json::put(out, "background", background);
    json::put(out, "dropFrame", dropFrame);
    json::put(out, "duration", duration);
    json::put(out, "folderID", folderID);
    json::put(out, "fps", fps);
    json::put(out, "height", height);
    json::put(out, "hideShy", hideShy);
    json::put(out, "id", id);
    json::put(out, "label", label);
    json::put(out, "layers", layers);
    json::put(out, "markers", markers);
    json::put(out, "motionBlurEnabled", motionBlurEnabled);
    json::put(out, "motionBlurSamples", motionBlurSamples);
    json::put(out, "name", name);
    json::put(out, "pixelAspect", pixelAspect);
    json::put(out, "preserveFrameRate", preserveFrameRate);
    json::put(out, "preserveResolution", preserveResolution);
    json::put(out, "previewScale", previewScale);
    json::put(out, "rendererName", rendererName);
    json::put(out, "resizeAnchor", resizeAnchor);
    json::put(out, "shutterAngle", shutterAngle);
    json::put(out, "shutterPhase", shutterPhase);
    json::put(out, "startTimecode", startTimecode);
    json::put(out, "width", width);
    json::put(out, "workAreaEnd", workAreaEnd);
    json::put(out, "workAreaStart", workAreaStart);
}

}  // namespace kavren

/*
 * Builds, copies and serializes layers. A table of member pointers maps each PropID to its
 * transform field. anim, setAnim, prop, fromJson and write all go through that table, so they loop
 * over the PropID cases instead of naming the sixteen fields one by one. duplicated copies the
 * whole layer, then renews its ids, using forEachAnim to reach every keyframe on every track, and
 * shifts its position.
 */
#include "model/project/Layer.h"

#include "model/project/LayerAnims.h"

namespace kavren {

namespace {

constexpr double kDuplicateOffset = 24;  // pixels a duplicate moves right and down

// Member pointers in PropID order, so a property's name and its field cannot drift apart.
constexpr AnimProp1 Layer::*kTransformFields[] = {
    &Layer::anchorX,      &Layer::anchorY,   &Layer::anchorZ,      &Layer::positionX,
    &Layer::positionY,    &Layer::positionZ, &Layer::scaleX,       &Layer::scaleY,
    &Layer::scaleZ,       &Layer::rotation,  &Layer::orientationX, &Layer::orientationY,
    &Layer::orientationZ, &Layer::rotationX, &Layer::rotationY,    &Layer::opacity,
};
// This ties the table's length to the number of PropID cases, so a case added without a field
// fails to compile. Keeping the order in step is still done by hand.
static_assert(std::size(kTransformFields) == json::EnumTraits<PropID>::cases.size());

// The enum's value indexes the table directly. This relies on the PropID cases being numbered from
// 0 in the table's order.
AnimProp1 Layer::*field(PropID id) { return kTransformFields[static_cast<std::size_t>(id)]; }

// The value and every key move by the same amount, so an animated path keeps its shape and is only
// displaced. For example, keys at 960 and 1200 become 984 and 1224.
void shiftForDuplicate(AnimProp1& prop) {
    prop.value += kDuplicateOffset;
    for (auto& key : prop.keyframes) key.value += kDuplicateOffset;
}

}  // namespace

// outPoint is set in the initializer list. The anchor and position replace the zero defaults,
// while scale and opacity keep their default of 100.
Layer::Layer(std::string name_, LayerKind kind_, std::int64_t compWidth, std::int64_t compHeight, double duration)
    : id(Uuid::random()), name(std::move(name_)), kind(kind_), outPoint(duration) {
    // The sizes are converted before halving, so an odd size gives a half pixel instead of being
    // truncated. A width of 15 gives 7.5, and 1920 × 1080 gives a centre of 960, 540.
    const double w = static_cast<double>(compWidth);
    const double h = static_cast<double>(compHeight);
    anchorX = AnimProp1::constant(w * 0.5);
    anchorY = AnimProp1::constant(h * 0.5);
    positionX = AnimProp1::constant(w * 0.5);
    positionY = AnimProp1::constant(h * 0.5);
}

Layer Layer::duplicated() const {
    // This starts as a full value copy of every field; only the ids, the name and the position are
    // changed afterwards.
    Layer copy = *this;
    copy.id = Uuid::random();
    copy.name += " copy";
    // Every key of the copy is its own: a key id shared with the original would select both.
    forEachAnim(copy, [](AnimProp1& prop) {
        for (auto& key : prop.keyframes) key.id = Uuid::random();
    });
    // Only X and Y move, so a duplicate lands 24 pixels right and down on screen while its depth
    // is kept.
    shiftForDuplicate(copy.positionX);
    shiftForDuplicate(copy.positionY);
    for (auto& m : copy.masks) m.id = Uuid::random();
    for (auto& e : copy.effects) e.id = Uuid::random();
    for (auto& m : copy.markers) m.id = Uuid::random();
    if (copy.text)
        for (auto& a : copy.text->animators) a.id = Uuid::random();
    return copy;
}

// This returns a copy, so changing the result leaves the layer untouched; use prop for edits in
// place.
AnimProp1 Layer::anim(PropID pid) const { return this->*field(pid); }

void Layer::setAnim(PropID pid, AnimProp1 value) { this->*field(pid) = std::move(value); }

// The reference stays valid only as long as this layer does.
AnimProp1& Layer::prop(PropID pid) { return this->*field(pid); }

const AnimProp1& Layer::prop(PropID pid) const { return this->*field(pid); }

Layer Layer::fromJson(const Json& object) {
    const json::Fields j(object);
    Layer l;
    l.id = json::required<Uuid>(j, "id");
    l.name = json::required<std::string>(j, "name");
    l.kind = json::required<LayerKind>(j, "kind");
    l.label = json::required<std::int64_t>(j, "label");
    l.visible = json::required<bool>(j, "visible");
    l.solo = json::required<bool>(j, "solo");
    l.shy = json::required<bool>(j, "shy");
    l.locked = json::required<bool>(j, "locked");
    l.is3D = json::required<bool>(j, "is3D");
    l.motionBlur = json::required<bool>(j, "motionBlur");
    l.audioOn = json::optional<bool>(j, "audioOn");
    l.draftQuality = json::optional<bool>(j, "draftQuality");
    l.frameBlend = json::optional<bool>(j, "frameBlend");
    l.effectsOn = json::optional<bool>(j, "effectsOn");
    l.adjustmentOn = json::optional<bool>(j, "adjustmentOn");
    l.blendMode = json::required<LayerBlendMode>(j, "blendMode");
    l.trackMatte = json::required<TrackMatte>(j, "trackMatte");
    l.parentID = json::optional<Uuid>(j, "parentID");
    l.inPoint = json::required<double>(j, "inPoint");
    l.outPoint = json::required<double>(j, "outPoint");
    l.startTime = json::required<double>(j, "startTime");
    l.timeStretch = json::required<double>(j, "timeStretch");
    // The transform is read in PropID case order, each under its traits key. Every one of the
    // sixteen is required, so one missing track rejects the whole layer.
    for (const auto& [pid, key] : json::EnumTraits<PropID>::cases) l.*field(pid) = json::required<AnimProp1>(j, key);
    l.footageID = json::optional<Uuid>(j, "footageID");
    l.solidColor = json::optional<RGBA>(j, "solidColor");
    l.solidWidth = json::optional<double>(j, "solidWidth");
    l.solidHeight = json::optional<double>(j, "solidHeight");
    l.solidPixelAspect = json::optional<double>(j, "solidPixelAspect");
    l.text = json::optional<TextContent>(j, "text");
    l.shape = json::optional<ShapeContent>(j, "shape");
    l.precompID = json::optional<Uuid>(j, "precompID");
    l.camera = json::optional<CameraSettings>(j, "camera");
    l.light = json::optional<LightSettings>(j, "light");
    // These lists are required even when empty, so a file must carry "masks": [] and so on.
    l.masks = json::required<std::vector<Mask>>(j, "masks");
    l.effects = json::required<std::vector<EffectInstance>>(j, "effects");
    l.markers = json::required<std::vector<Marker>>(j, "markers");
    return l;
}

void Layer::write(json::Writer& out) const {
    json::put(out, "id", id);
    json::put(out, "name", name);
    json::put(out, "kind", kind);
    json::put(out, "label", label);
    json::put(out, "visible", visible);
    json::put(out, "solo", solo);
    json::put(out, "shy", shy);
    json::put(out, "locked", locked);
    json::put(out, "is3D", is3D);
    json::put(out, "motionBlur", motionBlur);
    json::put(out, "audioOn", audioOn);
    json::put(out, "draftQuality", draftQuality);
    json::put(out, "frameBlend", frameBlend);
    json::put(out, "effectsOn", effectsOn);
    json::put(out, "adjustmentOn", adjustmentOn);
    json::put(out, "blendMode", blendMode);
    json::put(out, "trackMatte", trackMatte);
    json::put(out, "parentID", parentID);
    json::put(out, "inPoint", inPoint);
    json::put(out, "outPoint", outPoint);
    json::put(out, "startTime", startTime);
    json::put(out, "timeStretch", timeStretch);
    // This uses the same loop and keys as fromJson, so written transforms read back under the same
    // names.
    for (const auto& [pid, key] : json::EnumTraits<PropID>::cases) json::put(out, key, this->*field(pid));
    json::put(out, "footageID", footageID);
    json::put(out, "solidColor", solidColor);
    json::put(out, "solidWidth", solidWidth);
    json::put(out, "solidHeight", solidHeight);
    json::put(out, "solidPixelAspect", solidPixelAspect);
    json::put(out, "text", text);
    json::put(out, "shape", shape);
    json::put(out, "precompID", precompID);
    json::put(out, "camera", camera);
    json::put(out, "light", light);
    json::put(out, "masks", masks);
    json::put(out, "effects", effects);
    json::put(out, "markers", markers);
}

}  // namespace kavren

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
static_assert(std::size(kTransformFields) == json::EnumTraits<PropID>::cases.size());

AnimProp1 Layer::*field(PropID id) { return kTransformFields[static_cast<std::size_t>(id)]; }

void shiftForDuplicate(AnimProp1& prop) {
    prop.value += kDuplicateOffset;
    for (auto& key : prop.keyframes) key.value += kDuplicateOffset;
}

}  // namespace

Layer::Layer(std::string name_, LayerKind kind_, std::int64_t compWidth, std::int64_t compHeight, double duration)
    : id(Uuid::random()), name(std::move(name_)), kind(kind_), outPoint(duration) {
    const double w = static_cast<double>(compWidth);
    const double h = static_cast<double>(compHeight);
    anchorX = AnimProp1::constant(w * 0.5);
    anchorY = AnimProp1::constant(h * 0.5);
    positionX = AnimProp1::constant(w * 0.5);
    positionY = AnimProp1::constant(h * 0.5);
}

Layer Layer::duplicated() const {
    Layer copy = *this;
    copy.id = Uuid::random();
    copy.name += " copy";
    // Every key of the copy is its own: a key id shared with the original would select both.
    forEachAnim(copy, [](AnimProp1& prop) {
        for (auto& key : prop.keyframes) key.id = Uuid::random();
    });
    shiftForDuplicate(copy.positionX);
    shiftForDuplicate(copy.positionY);
    for (auto& m : copy.masks) m.id = Uuid::random();
    for (auto& e : copy.effects) e.id = Uuid::random();
    for (auto& m : copy.markers) m.id = Uuid::random();
    if (copy.text)
        for (auto& a : copy.text->animators) a.id = Uuid::random();
    return copy;
}

AnimProp1 Layer::anim(PropID pid) const { return this->*field(pid); }

void Layer::setAnim(PropID pid, AnimProp1 value) { this->*field(pid) = std::move(value); }

AnimProp1& Layer::prop(PropID pid) { return this->*field(pid); }

const AnimProp1& Layer::prop(PropID pid) const { return this->*field(pid); }

Layer Layer::fromJson(const Json& j) {
    json::requireObject(j);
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
    l.masks = json::required<std::vector<Mask>>(j, "masks");
    l.effects = json::required<std::vector<EffectInstance>>(j, "effects");
    l.markers = json::required<std::vector<Marker>>(j, "markers");
    return l;
}

Json Layer::toJson() const {
    Json j = Json::object();
    json::put(j, "id", id);
    json::put(j, "name", name);
    json::put(j, "kind", kind);
    json::put(j, "label", label);
    json::put(j, "visible", visible);
    json::put(j, "solo", solo);
    json::put(j, "shy", shy);
    json::put(j, "locked", locked);
    json::put(j, "is3D", is3D);
    json::put(j, "motionBlur", motionBlur);
    json::put(j, "audioOn", audioOn);
    json::put(j, "draftQuality", draftQuality);
    json::put(j, "frameBlend", frameBlend);
    json::put(j, "effectsOn", effectsOn);
    json::put(j, "adjustmentOn", adjustmentOn);
    json::put(j, "blendMode", blendMode);
    json::put(j, "trackMatte", trackMatte);
    json::put(j, "parentID", parentID);
    json::put(j, "inPoint", inPoint);
    json::put(j, "outPoint", outPoint);
    json::put(j, "startTime", startTime);
    json::put(j, "timeStretch", timeStretch);
    for (const auto& [pid, key] : json::EnumTraits<PropID>::cases) json::put(j, key, this->*field(pid));
    json::put(j, "footageID", footageID);
    json::put(j, "solidColor", solidColor);
    json::put(j, "solidWidth", solidWidth);
    json::put(j, "solidHeight", solidHeight);
    json::put(j, "solidPixelAspect", solidPixelAspect);
    json::put(j, "text", text);
    json::put(j, "shape", shape);
    json::put(j, "precompID", precompID);
    json::put(j, "camera", camera);
    json::put(j, "light", light);
    json::put(j, "masks", masks);
    json::put(j, "effects", effects);
    json::put(j, "markers", markers);
    return j;
}

}  // namespace kavren

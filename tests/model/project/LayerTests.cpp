/*
 * Tests the Layer model from construction through JSON. They check what the constructor sets, and
 * how duplicated() renews ids while shifting position by 24. They also check reaching animated
 * properties by PropID, PropID titles and the transform lists, and the JSON form with its 35
 * required keys, lenient optional keys and failures naming the bad key. The required-key list is
 * used twice: to check that a plain layer writes only these keys, and to check that dropping any
 * one of them fails. keyed() and withoutKeyIDs() build properties and compare their keys apart
 * from their ids.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/project/Layer.h"
#include "tests/support/ReadErrorSupport.h"

namespace kavren {
namespace layer_tests {

// Shared by the exact-key-count check and the required-key check, so its 35 entries must match
// what a plain layer writes.
const char* const kRequiredKeys[] = {
    "id",           "name",        "kind",       "label",     "visible",    "solo",         "shy",
    "locked",       "is3D",        "motionBlur", "blendMode", "trackMatte", "inPoint",      "outPoint",
    "startTime",    "timeStretch", "anchorX",    "anchorY",   "anchorZ",    "positionX",    "positionY",
    "positionZ",    "scaleX",      "scaleY",     "scaleZ",    "rotation",   "orientationX", "orientationY",
    "orientationZ", "rotationX",   "rotationY",  "opacity",   "masks",      "effects",      "markers",
};

// Each (time, value) pair goes through upsertKey with linear interpolation, so the keys get
// whatever ids upsertKey gives them.
AnimProp1 keyed(std::initializer_list<std::pair<double, double>> keys) {
    AnimProp1 p;
    for (const auto& [t, v] : keys) p.upsertKey(t, v, KeyInterpolation::linear);
    return p;
}

// The property with every key id made nil, to compare what the keys hold.
AnimProp1 withoutKeyIDs(AnimProp1 p) {
    // The property is taken by value, so the caller's keys keep their ids.
    for (auto& key : p.keyframes) key.id = Uuid();
    return p;
}

TEST(Layer, InitialiserCentresOnTheComposition) {
    // Odd sizes show the centre is a true half: 1921 / 2 = 960.5 and 1081 / 2 = 540.5, and the
    // duration 7.5 becomes the out point.
    const Layer l("Solid", LayerKind::solid, 1921, 1081, 7.5);
    EXPECT_FALSE(l.id.isNil());
    EXPECT_EQ(l.name, "Solid");
    EXPECT_EQ(l.kind, LayerKind::solid);
    EXPECT_EQ(l.anchorX, AnimProp1::constant(960.5));
    EXPECT_EQ(l.anchorY, AnimProp1::constant(540.5));
    EXPECT_EQ(l.anchorZ, AnimProp1::constant(0));
    EXPECT_EQ(l.positionX, AnimProp1::constant(960.5));
    EXPECT_EQ(l.positionY, AnimProp1::constant(540.5));
    EXPECT_EQ(l.positionZ, AnimProp1::constant(0));
    // Scale on all three axes and opacity each start at 100, read here through the PropID lookup.
    for (auto p : {PropID::scaleX, PropID::scaleY, PropID::scaleZ, PropID::opacity})
        EXPECT_EQ(l.anim(p), AnimProp1::constant(100));
    EXPECT_EQ(l.inPoint, 0);
    EXPECT_EQ(l.outPoint, 7.5);
    EXPECT_EQ(l.startTime, 0);
    EXPECT_EQ(l.timeStretch, 100);
    EXPECT_TRUE(l.visible);
    EXPECT_FALSE(l.audioOn || l.draftQuality || l.frameBlend || l.effectsOn || l.adjustmentOn);
    EXPECT_FALSE(l.text || l.shape || l.camera || l.light || l.solidColor || l.footageID || l.precompID);
    // Two layers built from the same arguments still get different ids.
    EXPECT_NE(Layer("Solid", LayerKind::solid, 1921, 1081, 7.5).id, l.id);
}

TEST(Layer, DuplicateRenewsOnlyTheNamedIds) {
    Layer l("Title", LayerKind::text, 1920, 1080, 8);
    // The keys 10 and 20 should come back as 34 and 44 in the copy, and the static value 0 as 24.
    l.positionX = keyed({{0, 10}, {2, 20}});
    l.positionX.value = 0;
    l.positionY.expression = "wiggle(2, 5)";
    l.opacity = keyed({{1, 50}});
    l.parentID = Uuid::random();
    l.locked = true;
    l.masks.push_back(Mask{Uuid::random(),
                           "M",
                           MaskKind::pen,
                           MaskMode::add,
                           false,
                           {},
                           {},
                           {},
                           {},
                           {},
                           {},
                           {},
                           {MaskPoint{Uuid::random(), 1, 2, 0, 0, 0, 0}},
                           true});
    l.effects.push_back(EffectInstance::make(EffectKind::glow));
    l.markers.push_back(Marker{Uuid::random(), 1, 0, "Hit"});
    l.text = TextContent("Hi", "Font", 50, RGBA::white, TextAlign::left, 0, {TextAnimator::typewriter(1)});

    // Each duplication appends " copy" to the name, so a copy of a copy gets it twice.
    const Layer d = l.duplicated();
    EXPECT_NE(d.id, l.id);
    EXPECT_EQ(d.name, "Title copy");
    EXPECT_EQ(d.duplicated().name, "Title copy copy");
    EXPECT_EQ(d.positionX.value, 24);
    ASSERT_EQ(d.positionX.keyframes.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_NE(d.positionX.keyframes[i].id, l.positionX.keyframes[i].id);
        EXPECT_EQ(d.positionX.keyframes[i].time, l.positionX.keyframes[i].time);
        EXPECT_EQ(d.positionX.keyframes[i].value, l.positionX.keyframes[i].value + 24);
    }
    // positionY is constant at 1080 / 2 = 540, so the copy holds 564, and its expression is copied
    // unchanged.
    EXPECT_EQ(d.positionY.value, l.positionY.value + 24);
    EXPECT_EQ(d.positionY.expression, l.positionY.expression);
    // Other keys keep their times and values under ids of their own.
    ASSERT_EQ(d.opacity.keyframes.size(), 1u);
    EXPECT_NE(d.opacity.keyframes[0].id, l.opacity.keyframes[0].id);
    // Opacity is not offset: only its key ids differ, so nil-ing the ids makes the two equal.
    EXPECT_EQ(withoutKeyIDs(d.opacity), withoutKeyIDs(l.opacity));
    // positionZ is not shifted; of the position axes only X and Y get the 24 offset.
    EXPECT_EQ(d.positionZ, l.positionZ);
    // The parent link is kept as it is, not renewed.
    EXPECT_EQ(d.parentID, l.parentID);
    EXPECT_TRUE(d.locked);
    EXPECT_NE(d.masks[0].id, l.masks[0].id);
    EXPECT_EQ(d.masks[0].points, l.masks[0].points);
    EXPECT_NE(d.effects[0].id, l.effects[0].id);
    EXPECT_EQ(d.effects[0].params, l.effects[0].params);
    EXPECT_NE(d.markers[0].id, l.markers[0].id);
    EXPECT_EQ(d.markers[0].comment, "Hit");
    // Ids nested inside text animators are renewed too, while their range keys keep times and
    // values.
    EXPECT_NE(d.text->animators[0].id, l.text->animators[0].id);
    EXPECT_EQ(withoutKeyIDs(d.text->animators[0].rangeEnd), withoutKeyIDs(l.text->animators[0].rangeEnd));

    const Layer plain("Null", LayerKind::nullObject, 100, 100, 1);
    // With no text content to copy, the duplicate has none either.
    EXPECT_FALSE(plain.duplicated().text);
}

TEST(Layer, PropertiesByName) {
    Layer l("L", LayerKind::shape, 100, 50, 1);
    for (auto p : json::allCases<PropID>()) {
        SCOPED_TRACE(std::string(json::rawValue(p)));
        // The second key's value is the PropID's integer, so every property gets different
        // content; a case whose integer is 3 gets keys (0, 1) and (1, 3).
        const auto replacement = keyed({{0, 1}, {1, static_cast<double>(static_cast<int>(p))}});
        l.setAnim(p, replacement);
        EXPECT_EQ(l.anim(p), replacement);
        // Each property is written under its raw value as key, holding that property's own JSON.
        EXPECT_EQ(json::toJson(l)[std::string(json::rawValue(p))], json::toJson(replacement));
    }
    // prop() hands back a reference into the layer, so writing through it changes the stored
    // field.
    l.prop(PropID::rotation).value = 33;
    EXPECT_EQ(l.rotation.value, 33);
}

TEST(PropID, TitlesRawValuesAndLists) {
    EXPECT_EQ(title(PropID::rotation), "Rotation");
    // Only rotation gets a different title in 3D; every other PropID has the same title either
    // way.
    EXPECT_EQ(title3D(PropID::rotation), "Z Rotation");
    for (auto p : json::allCases<PropID>()) {
        if (p != PropID::rotation) {
            EXPECT_EQ(title(p), title3D(p));
        }
    }
    EXPECT_EQ(title(PropID::rotationX), "X Rotation");
    // Reading by raw value refuses a display title.
    EXPECT_FALSE(json::enumFromRaw<PropID>("Anchor X"));
    EXPECT_EQ(json::enumFromRaw<PropID>("rotationX"), PropID::rotationX);

    // The flat list has 8 entries ending in rotation then opacity; the spatial list has 16
    // distinct entries, with Y rotation just before Z rotation.
    const auto& flat = transformProperties(false);
    ASSERT_EQ(flat.size(), 8u);
    EXPECT_EQ(flat[6], PropID::rotation);
    EXPECT_EQ(flat[7], PropID::opacity);
    const auto& spatial = transformProperties(true);
    ASSERT_EQ(spatial.size(), 16u);
    EXPECT_EQ(spatial[13], PropID::rotationY);
    EXPECT_EQ(spatial[14], PropID::rotation);
    EXPECT_EQ(std::set<PropID>(spatial.begin(), spatial.end()).size(), 16u);
}

TEST(Layer, PlainLayerWritesExactlyTheRequiredKeys) {
    const Layer l("Plain", LayerKind::adjustment, 640, 480, 3);
    const Json j = json::toJson(l);
    // 35 keys, exactly as many as kRequiredKeys holds, so a plain adjustment layer writes no
    // optional key.
    EXPECT_EQ(j.size(), 35u);
    for (const char* k : kRequiredKeys) EXPECT_TRUE(j.contains(k)) << k;
    EXPECT_EQ(json::fromJson<Layer>(j), l);
    // The second round trip goes through text, so serialize and parse must keep every value
    // exactly.
    EXPECT_EQ(json::fromJson<Layer>(json::parse(json::serialize(j))), l);
}

TEST(Layer, RequiredKeysMissingOrNullFailNamingTheKey) {
    const Json good = json::toJson(Layer("L", LayerKind::solid, 10, 10, 1));
    test::expectEachKeyRequired<Layer>(good, kRequiredKeys);
}

TEST(Layer, OptionalKeysAndLenience) {
    Json j = json::toJson(Layer("L", LayerKind::solid, 10, 10, 1));
    // A null optional flag reads as false, and an unknown key is ignored rather than refused.
    j["audioOn"] = nullptr;
    j["somethingElse"] = 12;
    const Layer l = json::fromJson<Layer>(j);
    EXPECT_FALSE(l.audioOn);

    // Each case sets one key to a bad value and expects the failure to name that key: a
    // capitalised kind, a fractional label, a number for a flag.
    test::expectEachFailsAt<Layer>(j, {
                                          {"unknown kind", "kind", "Solid", "kind"},
                                          {"unknown blend mode", "blendMode", "Normal", "blendMode"},
                                          {"unknown matte", "trackMatte", "matte", "trackMatte"},
                                          {"flag as number", "audioOn", 1, "audioOn"},
                                          {"parent not a uuid", "parentID", "nope", "parentID"},
                                          {"label fractional", "label", 1.5, "label"},
                                          {"property not an object", "opacity", 100, "opacity"},
                                          {"solid colour wrong", "solidColor", Json::array(), "solidColor"},
                                      });
}

TEST(Layer, ValuesReadBackAsStored) {
    Layer l("Odd", LayerKind::solid, 10, 10, 1);
    // Out-of-range values such as negative opacity, zero stretch, a negative label or an in point
    // after the out point are stored and read back unchanged.
    l.opacity = AnimProp1::constant(-40);
    l.timeStretch = 0;
    l.label = -3;
    l.inPoint = 9;
    l.outPoint = 2;
    l.solidWidth = 0;
    EXPECT_EQ(json::fromJson<Layer>(json::toJson(l)), l);
}

}  // namespace layer_tests
}  // namespace kavren

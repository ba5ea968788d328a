/*
 * Checks the LayerSwitch enum and the two functions that read and flip a layer's switches. The raw
 * texts are the eleven case names, which differ from the Layer fields some switches map to.
 * layerSwitchValue gives absent optional fields per-kind defaults. toggleLayerSwitch flips only
 * its own field, works on locked layers, and leaves an optional field present once it has written
 * it.
 */
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include <gtest/gtest.h>

#include "model/project/LayerSwitch.h"

namespace kavren {
namespace layer_switch_tests {

Layer solidLayer() { return Layer("Solid", LayerKind::solid, 640, 360, 10); }

TEST(LayerSwitch, RawTextsAreTheCaseNames) {
    const std::vector<std::string> expected{"visible", "solo",       "audio",      "lock",       "shy", "draft",
                                            "effects", "frameBlend", "motionBlur", "adjustment", "is3D"};
    const auto cases = json::allCases<LayerSwitch>();
    ASSERT_EQ(cases.size(), expected.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(expected[i]);
        EXPECT_EQ(json::rawValue(cases[i]), expected[i]);
        EXPECT_EQ(json::enumFromRaw<LayerSwitch>(expected[i]), cases[i]);
    }
    // The field names of the renamed switches are not raw texts.
    for (const char* fieldName : {"locked", "audioOn", "draftQuality", "effectsOn", "adjustmentOn", "Lock"}) {
        SCOPED_TRACE(fieldName);
        EXPECT_FALSE(json::enumFromRaw<LayerSwitch>(fieldName));
    }
    // Putting the cases in a hash set shows that all eleven are distinct.
    const std::unordered_set<LayerSwitch> distinct(cases.begin(), cases.end());
    EXPECT_EQ(distinct.size(), 11u);
}

TEST(LayerSwitch, AbsentOptionalFieldsReadAsTheirDefaults) {
    struct Row {
        LayerSwitch which;
        bool onSolid;
        bool onAdjustment;
    };
    // Only the adjustment switch depends on kind: it reads on for an adjustment layer and off for
    // a solid.
    const Row rows[] = {
        {LayerSwitch::visible, true, true},      {LayerSwitch::solo, false, false},
        {LayerSwitch::audio, true, true},        {LayerSwitch::lock, false, false},
        {LayerSwitch::shy, false, false},        {LayerSwitch::draft, false, false},
        {LayerSwitch::effects, true, true},      {LayerSwitch::frameBlend, false, false},
        {LayerSwitch::motionBlur, false, false}, {LayerSwitch::adjustment, false, true},
        {LayerSwitch::is3D, false, false},
    };
    const Layer solid = solidLayer();
    const Layer adjustment("Adjustment", LayerKind::adjustment, 640, 360, 10);
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(json::rawValue(row.which)));
        EXPECT_EQ(layerSwitchValue(solid, row.which), row.onSolid);
        EXPECT_EQ(layerSwitchValue(adjustment, row.which), row.onAdjustment);
    }
}

TEST(LayerSwitch, ToggleWritesOnlyItsOwnFieldAndIgnoresTheLock) {
    struct Row {
        LayerSwitch which;
        std::function<void(Layer&)> expectedChange;  // applied to a fresh copy
    };
    const std::vector<Row> rows{
        {LayerSwitch::visible, [](Layer& l) { l.visible = false; }},
        {LayerSwitch::solo, [](Layer& l) { l.solo = true; }},
        {LayerSwitch::audio, [](Layer& l) { l.audioOn = false; }},
        {LayerSwitch::lock, [](Layer& l) { l.locked = false; }},
        {LayerSwitch::shy, [](Layer& l) { l.shy = true; }},
        {LayerSwitch::draft, [](Layer& l) { l.draftQuality = true; }},
        {LayerSwitch::effects, [](Layer& l) { l.effectsOn = false; }},
        {LayerSwitch::frameBlend, [](Layer& l) { l.frameBlend = true; }},
        {LayerSwitch::motionBlur, [](Layer& l) { l.motionBlur = true; }},
        {LayerSwitch::adjustment, [](Layer& l) { l.adjustmentOn = true; }},
        {LayerSwitch::is3D, [](Layer& l) { l.is3D = true; }},
    };
    // Starting locked shows that every switch, the lock included, can be toggled on a locked
    // layer; the expected layer differs from the start in that one field only.
    Layer locked = solidLayer();
    locked.locked = true;
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(json::rawValue(row.which)));
        Layer toggled = locked;
        Layer expected = locked;
        row.expectedChange(expected);
        const bool before = layerSwitchValue(locked, row.which);
        EXPECT_TRUE(toggleLayerSwitch(toggled, row.which));
        EXPECT_EQ(toggled, expected);
        EXPECT_EQ(layerSwitchValue(toggled, row.which), !before);
        // A second toggle returns the read value to where it began.
        EXPECT_TRUE(toggleLayerSwitch(toggled, row.which));
        EXPECT_EQ(layerSwitchValue(toggled, row.which), before);
    }
}

TEST(LayerSwitch, TogglingAnAbsentFieldStoresAPresentFlag) {
    Layer solid = solidLayer();
    // The absent audio flag reads as on, so the first toggle stores false and the second stores
    // true rather than clearing the field.
    toggleLayerSwitch(solid, LayerSwitch::audio);
    EXPECT_EQ(solid.audioOn, std::optional<bool>(false));
    toggleLayerSwitch(solid, LayerSwitch::audio);
    EXPECT_EQ(solid.audioOn, std::optional<bool>(true));  // stays present once written

    Layer adjustment("Adjustment", LayerKind::adjustment, 640, 360, 10);
    toggleLayerSwitch(adjustment, LayerSwitch::adjustment);
    EXPECT_EQ(adjustment.adjustmentOn, std::optional<bool>(false));
    Layer other = solidLayer();
    // The same toggle writes opposite values by kind, since the absent adjustment flag reads on
    // for an adjustment layer and off for a solid.
    toggleLayerSwitch(other, LayerSwitch::adjustment);
    EXPECT_EQ(other.adjustmentOn, std::optional<bool>(true));
}

}  // namespace layer_switch_tests
}  // namespace kavren

/*
 * Tests AppState's camera and light commands on the ContentLayers fixture, whose layers are named
 * Camera, Light and Text. pick selects one of these layers and change edits it directly. Number
 * commands map short keys to single fields, and each command records one undo step named after its
 * key. On an animated property the new value goes into a keyframe at the playhead instead. Focal
 * length also drives the zoom. Each command leaves layers of the wrong kind unchanged.
 */
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/state/ContentLayers.h"

namespace kavren::testing {
namespace camera_light_tests {

// Chooses linear or eased interpolation for keys that commands add.
void setLinearPreference(StateHarness& h, bool linear) {
    AppPreferences prefs = h.preferences->data();
    prefs.spatialInterpolationLinear = linear;
    h.preferences->setData(prefs);
}

// field is a pointer to member, so each case names the one field its key may touch.
TEST(CameraLightCommands, CameraKeysWriteTheirFieldOnly) {
    using F = AnimProp1 CameraSettings::*;
    struct Case {
        const char* name;
        const char* key;
        F field;  // null: nothing changes
    };
    const std::vector<Case> cases{
        {"zoom", "zoom", &CameraSettings::zoom},
        {"focus", "focus", &CameraSettings::focusDistance},
        {"aperture", "aperture", &CameraSettings::aperture},
        {"poiX", "poiX", &CameraSettings::pointOfInterestX},
        {"poiY", "poiY", &CameraSettings::pointOfInterestY},
        {"poiZ", "poiZ", &CameraSettings::pointOfInterestZ},
        {"wrong case", "Zoom", nullptr},
        {"the field's own name", "focusDistance", nullptr},
        {"focal length has its own command", "focal", nullptr},
    };
    // Keys match exactly: a different case, the field's full name, or "focal" changes nothing, yet
    // the step is still recorded under "cam-" plus the key.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContentLayers f;
        f.pick("Camera");
        CameraSettings expected = *f.layer("Camera").camera;
        // -7.5 is written unclamped, so a negative zoom or aperture is expected as given.
        if (c.field) (expected.*c.field).value = -7.5;  // negative values are stored as given
        f.s.setCameraNumber(QString::fromLatin1(c.key), -7.5);
        EXPECT_EQ(*f.layer("Camera").camera, expected);
        EXPECT_EQ(f.s.undoStack().size(), 1u) << "an unknown key still records its step";
        EXPECT_EQ(f.s.undoKey(), QStringLiteral("cam-") + QString::fromLatin1(c.key));
    }
}

TEST(CameraLightCommands, LightKeysWriteTheirFieldOnly) {
    using F = AnimProp1 LightSettings::*;
    struct Case {
        const char* name;
        const char* key;
        F field;
    };
    const std::vector<Case> cases{
        {"intensity", "intensity", &LightSettings::intensity},
        {"cone", "cone", &LightSettings::coneAngle},
        {"feather", "feather", &LightSettings::coneFeather},
        {"falloff", "falloff", &LightSettings::falloff},
        {"poiX", "poiX", &LightSettings::pointOfInterestX},
        {"poiY", "poiY", &LightSettings::pointOfInterestY},
        {"poiZ", "poiZ", &LightSettings::pointOfInterestZ},
        {"wrong case", "Intensity", nullptr},
        {"unknown", "coneAngle", nullptr},
    };
    // Same shape as the camera table, with the undo key prefixed by "light-".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContentLayers f;
        f.pick("Light");
        LightSettings expected = *f.layer("Light").light;
        if (c.field) (expected.*c.field).value = 250;
        f.s.setLightNumber(QString::fromLatin1(c.key), 250);
        EXPECT_EQ(*f.layer("Light").light, expected);
        EXPECT_EQ(f.s.undoStack().size(), 1u);
        EXPECT_EQ(f.s.undoKey(), QStringLiteral("light-") + QString::fromLatin1(c.key));
    }
}

// Runs once per preference to show that an added key's interpolation follows it.
TEST(CameraLightCommands, AnimatedNumbersAreKeyedAfterThePreference) {
    for (const bool linear : {true, false}) {
        SCOPED_TRACE(linear ? "linear preference" : "ease preference");
        ContentLayers f;
        setLinearPreference(f.h, linear);
        // A hold key at time 0 makes each property animated, so later edits add or update keys
        // instead of the constant.
        f.change("Light", [](Layer& l) { l.light->intensity.upsertKey(0, 50, KeyInterpolation::hold); });
        f.change("Camera", [](Layer& l) { l.camera->zoom.upsertKey(0, 900, KeyInterpolation::hold); });
        f.s.assignCurrentTime(1.01);  // frame 25 at 25 fps

        f.pick("Light");
        // At 1.01 s the key is placed on frame 25, time 1.0, beside the key at 0; the constant
        // stays at the fixture's 100.
        f.s.setLightNumber(QStringLiteral("intensity"), 80);
        const AnimProp1& intensity = f.layer("Light").light->intensity;
        ASSERT_EQ(intensity.keyframes.size(), 2u);
        EXPECT_EQ(intensity.value, 100) << "the constant stays";
        EXPECT_DOUBLE_EQ(intensity.keyframes.back().time, 1.0);
        EXPECT_EQ(intensity.keyframes.back().value, 80);
        EXPECT_EQ(intensity.keyframes.back().interpolation, linear ? KeyInterpolation::linear : KeyInterpolation::ease);
        if (!linear) {
            // An eased key is expected to carry an influence of about 33.3333.
            EXPECT_NEAR(intensity.keyframes.back().easeIn.influence, 33.3333, 1e-3);
        }

        // A key already at the playhead takes the value and keeps its hold.
        f.pick("Camera");
        // 0.01 s falls on frame 0, where the hold key already sits, so that key is updated in
        // place and stays hold.
        f.s.assignCurrentTime(0.01);
        f.s.setCameraNumber(QStringLiteral("zoom"), 0);
        const AnimProp1& zoom = f.layer("Camera").camera->zoom;
        ASSERT_EQ(zoom.keyframes.size(), 1u);
        EXPECT_EQ(zoom.keyframes.front().value, 0);
        EXPECT_EQ(zoom.keyframes.front().interpolation, KeyInterpolation::hold);
    }
}

TEST(CameraLightCommands, FocalLengthMovesTheZoom) {
    struct Case {
        const char* name;
        double mm;
        bool focalKeyed;
        bool zoomKeyed;
        double zoom;
    };
    // The expected zoom is the comp width times mm/36: 50 mm on a 1920-wide comp gives 1920×50/36
    // ≈ 2666.67. Below that, the zoom is floored at 1: 0.001 mm would give about 0.053, so 1 is
    // expected, as it is for 0.
    const std::vector<Case> cases{
        {"50 mm, nothing keyed", 50, false, false, 1920 * (50.0 / 36)},
        {"0 mm gives a zoom of 1", 0, false, false, 1},
        {"a tiny lens still gives 1", 0.001, false, false, 1},
        {"only the zoom keyed", 35, false, true, 1920 * (35.0 / 36)},
        {"only the focal length keyed", 85, true, false, 1920 * (85.0 / 36)},
        {"both keyed", 24, true, true, 1920 * (24.0 / 36)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContentLayers f(1920, 1080);
        // Keys always linear, whatever the preference says.
        setLinearPreference(f.h, false);
        f.change("Camera", [&](Layer& l) {
            if (c.focalKeyed) l.camera->focalLength.upsertKey(0, 50, KeyInterpolation::hold);
            if (c.zoomKeyed) l.camera->zoom.upsertKey(0, 2000, KeyInterpolation::hold);
        });
        // 2.03 s lies on frame 51, so keys land at 51/25 = 2.04 s.
        f.s.assignCurrentTime(2.03);  // frame 51 at 25 fps
        f.pick("Camera");
        const CameraSettings before = *f.layer("Camera").camera;
        f.s.setFocalLength(c.mm);
        const CameraSettings& camera = *f.layer("Camera").camera;
        EXPECT_EQ(f.s.undoKey(), QStringLiteral("focal"));
        // With neither property keyed, both constants change and no keys appear.
        if (!c.focalKeyed && !c.zoomKeyed) {
            EXPECT_EQ(camera.focalLength.value, c.mm);
            EXPECT_DOUBLE_EQ(camera.zoom.value, c.zoom);
            EXPECT_TRUE(camera.focalLength.keyframes.empty());
            EXPECT_TRUE(camera.zoom.keyframes.empty());
            continue;
        }
        // If either property is keyed, both get a key and both constants stay as they were.
        EXPECT_EQ(camera.focalLength.value, before.focalLength.value);
        EXPECT_EQ(camera.zoom.value, before.zoom.value);
        for (const AnimProp1* prop : {&camera.focalLength, &camera.zoom}) {
            ASSERT_FALSE(prop->keyframes.empty());
            const auto& key = prop->keyframes.back();
            EXPECT_DOUBLE_EQ(key.time, 2.04);
            EXPECT_EQ(key.interpolation, KeyInterpolation::linear);
        }
        EXPECT_EQ(camera.focalLength.keyframes.back().value, c.mm);
        EXPECT_DOUBLE_EQ(camera.zoom.keyframes.back().value, c.zoom);
    }
}

TEST(CameraLightCommands, FocalLengthNeedsAnActiveComposition) {
    ContentLayers f;
    f.pick("Camera");
    // Without an active composition the command does nothing and records no step, unlike an
    // unknown number key, which still records one.
    f.s.setActiveCompID(std::nullopt);
    const Project before = f.s.project();
    f.s.setFocalLength(50);
    EXPECT_EQ(f.s.project(), before);
    EXPECT_TRUE(f.s.undoStack().empty());
}

// Each command runs against the camera, the light and the text layer; only content of the matching
// kind changes, and one undo step is recorded every time.
TEST(CameraLightCommands, FixedFieldsChangeOnlyTheirOwnContent) {
    struct Case {
        const char* name;
        std::function<void(AppState&)> command;
        QString undoKey;
        std::function<void(Layer&)> expectedOnCamera;  // null: the camera is unchanged
        std::function<void(Layer&)> expectedOnLight;
    };
    const std::vector<Case> cases{
        {"node type", [](AppState& s) { s.setCameraNode(CameraNodeType::twoNode); }, QStringLiteral("camera-node"),
         [](Layer& l) { l.camera->nodeType = CameraNodeType::twoNode; }, nullptr},
        {"depth of field", [](AppState& s) { s.setDOF(true); }, QStringLiteral("dof"),
         [](Layer& l) { l.camera->depthOfField = true; }, nullptr},
        // A point light's cone of 90 stays; a new spot light would have 40.
        {"light type keeps the cone", [](AppState& s) { s.setLightType(LightType::spot); },
         QStringLiteral("light-type"), nullptr, [](Layer& l) { l.light->lightType = LightType::spot; }},
        {"light colour",
         [](AppState& s) {
             s.setLightColor(RGBA{0.2, 0.4, 0.6, 1});
         },
         QStringLiteral("light-color"), nullptr,
         [](Layer& l) {
             l.light->color = RGBA{0.2, 0.4, 0.6, 1};
         }},
        {"shadows on", [](AppState& s) { s.setLightShadows(true); }, QStringLiteral("shadows"), nullptr,
         [](Layer& l) { l.light->castsShadows = true; }},
        {"camera number", [](AppState& s) { s.setCameraNumber(QStringLiteral("aperture"), 2.8); },
         QStringLiteral("cam-aperture"), [](Layer& l) { l.camera->aperture.value = 2.8; }, nullptr},
        {"light number", [](AppState& s) { s.setLightNumber(QStringLiteral("falloff"), 12); },
         QStringLiteral("light-falloff"), nullptr, [](Layer& l) { l.light->falloff.value = 12; }},
    };
    for (const Case& c : cases) {
        for (const char* target : {"Camera", "Light", "Text"}) {
            SCOPED_TRACE(std::string(c.name) + " on " + target);
            ContentLayers f;
            f.pick(target);
            Layer expected = f.layer(target);
            // Text has no expected change, so its layer must come through unchanged.
            const auto& change = std::string(target) == "Camera"  ? c.expectedOnCamera
                                 : std::string(target) == "Light" ? c.expectedOnLight
                                                                  : nullptr;
            if (change) change(expected);
            c.command(f.s);
            EXPECT_EQ(f.layer(target), expected);
            EXPECT_EQ(f.s.undoStack().size(), 1u);
            EXPECT_EQ(f.s.undoKey(), c.undoKey);
        }
    }
    // The fixture's light starts with a cone of 90, and switching to spot keeps it.
    ContentLayers f;
    f.pick("Light");
    EXPECT_EQ(f.layer("Light").light->coneAngle.value, 90);
    f.s.setLightType(LightType::spot);
    EXPECT_EQ(f.layer("Light").light->coneAngle.value, 90);
}

TEST(CameraLightCommands, ShadowsOffStaysPresent) {
    ContentLayers f;
    // Clears the optional shadows flag so the test can tell "false" apart from "absent".
    f.change("Light", [](Layer& l) { l.light->castsShadows.reset(); });
    f.pick("Light");
    f.s.setLightShadows(false);
    // Turning shadows off stores an explicit false rather than leaving the flag empty.
    EXPECT_EQ(f.layer("Light").light->castsShadows, std::optional<bool>(false));
}

TEST(CameraLightCommands, QuickEditsOfOneKeyMerge) {
    ContentLayers f;
    f.pick("Light");
    f.s.setLightNumber(QStringLiteral("cone"), 30);
    // The fake clock moves 0.3 s, close enough that a second edit of the same key joins the first
    // step.
    f.h.clock.t += 0.3;
    f.s.setLightNumber(QStringLiteral("cone"), 35);
    EXPECT_EQ(f.s.undoStack().size(), 1u) << "a cone drag is one step";
    f.h.clock.t += 0.1;
    // A different key never merges, even 0.1 s later.
    f.s.setLightNumber(QStringLiteral("feather"), 20);
    EXPECT_EQ(f.s.undoStack().size(), 2u) << "the feather is a step of its own";
    f.s.undo();
    f.s.undo();
    // Two undos remove both steps and bring the cone back to the fixture's 90.
    EXPECT_EQ(f.layer("Light").light->coneAngle.value, 90);
}

TEST(CameraLightCommands, WrongContentStillEmptiesTheFramesAndRefreshes) {
    ContentLayers f;
    f.h.enterWorkspace();
    f.pick("Text");
    // Seeds the frame cache so the test can see the command empty it.
    f.s.frameCache()[0] = QImage(2, 2, QImage::Format_ARGB32);
    const Layer before = f.layer("Text");
    Recorder recorder(f.s);
    // A camera command while Text is picked leaves the layer alone, but still clears cached
    // frames, signals viewerImage and records a step.
    f.s.setCameraNumber(QStringLiteral("zoom"), 100);
    ASSERT_TRUE(waitForViewer(f.s));
    EXPECT_EQ(f.layer("Text"), before);
    EXPECT_TRUE(f.s.frameCache().empty());
    EXPECT_TRUE(recorder.saw(AppState::Field::viewerImage));
    EXPECT_EQ(f.s.undoStack().size(), 1u);
}

}  // namespace camera_light_tests
}  // namespace kavren::testing

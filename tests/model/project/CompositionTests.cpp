/*
 * Checks the limits Composition enforces and how it reads and writes JSON. make clamps width and
 * height to 16..16384, replaces a zero, negative or NaN rate with 1, and holds the duration
 * between one frame and 2^40 frames, then sets the work area to the whole clamped duration.
 * Reading needs id, name, width, height, fps and duration. Other keys take defaults when absent or
 * null, the same four values are clamped again, and the work area, layers and markers are taken as
 * stored. Read errors name the path of the offending key, and layer() gives mutable access to the
 * first layer with an id.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/project/Composition.h"
#include "tests/support/ReadErrorSupport.h"

namespace kavren {
namespace composition_tests {

TEST(Composition, ClampsOnCreation) {
    struct Case {
        const char* name;
        std::int64_t width, height;
        double fps, duration;
        std::int64_t expectedWidth, expectedHeight;
        double expectedFps, expectedDuration;
    };
    // Each row lists the inputs, then the values expected after make has clamped them.
    const std::vector<Case> cases{
        {"size limits", 0, 20000, 30, 8, 16, 16384, 30, 8},
        {"limits themselves", 16, 16384, 30, 8, 16, 16384, 30, 8},
        {"negative size", -5, 15, 30, 8, 16, 16, 30, 8},
        {"rate 0 and duration 0", 100, 100, 0, 0, 100, 100, 1, 1},
        {"rate 1 and half a second", 100, 100, 1, 0.5, 100, 100, 1, 1},
        {"less than a frame", 100, 100, 24, 0.01, 100, 100, 24, 1.0 / 24},
        {"as given", 1920, 1080, 30, 8, 1920, 1080, 30, 8},
        {"NaN rate and duration", 100, 100, std::nan(""), std::nan(""), 100, 100, 1, 1},
        {"negative rate", 100, 100, -24, 2, 100, 100, 1, 2},
        // The longest duration keeps every frame's time exact: 2^40 frames at the rate.
        {"1e16 s at 30 fps", 100, 100, 30, 1e16, 100, 100, 30, 1099511627776.0 / 30},
        {"1e300 s at 1 fps", 100, 100, 1, 1e300, 100, 100, 1, 1099511627776.0},
        {"infinite at 24 fps", 100, 100, 24, HUGE_VAL, 100, 100, 24, 1099511627776.0 / 24},
        {"the longest itself at 25 fps", 100, 100, 25, 43980465111.04, 100, 100, 25, 43980465111.04},
        {"a thousand years at 30 fps", 100, 100, 30, 3.15e10, 100, 100, 30, 3.15e10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto comp = Composition::make("C", c.width, c.height, c.fps, c.duration);
        EXPECT_EQ(comp.width, c.expectedWidth);
        EXPECT_EQ(comp.height, c.expectedHeight);
        EXPECT_EQ(comp.fps, c.expectedFps);
        EXPECT_EQ(comp.duration, c.expectedDuration);
        // The work area always starts at 0 and ends at the clamped duration, never at the
        // requested one.
        EXPECT_EQ(comp.workAreaStart, 0);
        EXPECT_EQ(comp.workAreaEnd, c.expectedDuration);
    }
}

TEST(Composition, CreationDefaults) {
    const auto id = Uuid::random();
    const Composition c(id, "Main", 640, 480, 25, 4, RGBA::white);
    EXPECT_EQ(c.id, id);
    EXPECT_EQ(c.background, RGBA::white);
    // make without a background gets a default colour of its own, which differs from the white
    // passed to the constructor above.
    EXPECT_EQ(Composition::make("M", 640, 480, 25, 4).background, (RGBA{0.12, 0.12, 0.13, 1}));
    EXPECT_TRUE(c.layers.empty());
    EXPECT_TRUE(c.markers.empty());
    EXPECT_FALSE(c.hideShy || c.motionBlurEnabled || c.dropFrame || c.preserveFrameRate || c.preserveResolution);
    EXPECT_EQ(c.shutterAngle, 180);
    EXPECT_EQ(c.shutterPhase, -90);
    EXPECT_EQ(c.motionBlurSamples, 16);
    EXPECT_EQ(c.pixelAspect, 1);
    EXPECT_EQ(c.previewScale, 1);
    EXPECT_EQ(c.startTimecode, 0);
    EXPECT_EQ(c.rendererName, "Classic 3D");
    EXPECT_EQ(c.resizeAnchor, "Center");
    EXPECT_FALSE(c.folderID);
    EXPECT_EQ(c.label, 0);
}

TEST(Composition, MinimalObjectReadsWithDefaults) {
    const auto id = Uuid::random();
    // Only the six required keys are present, and width, fps and duration are all out of range.
    const Json j = {{"id", id.text()}, {"name", "Min"}, {"width", 8},
                    {"height", 1080},  {"fps", 0.5},    {"duration", 0.25}};
    const auto c = json::fromJson<Composition>(j);
    // Width 8 rises to 16, fps 0.5 to 1, and 0.25 s to one frame at 1 fps, i.e. 1 s; the missing
    // background reads as RGBA::charcoal.
    EXPECT_EQ(c, Composition(id, "Min", 16, 1080, 1, 1, RGBA::charcoal));
    // With no work area stored, its end defaults to the clamped duration and not to the stored
    // 0.25.
    EXPECT_EQ(c.workAreaEnd, 1);

    // An explicit null is read the same as an absent key, so the object reads back equal to the
    // minimal one.
    Json withNulls = j;
    withNulls["background"] = nullptr;
    withNulls["layers"] = nullptr;
    withNulls["shutterAngle"] = nullptr;
    EXPECT_EQ(json::fromJson<Composition>(withNulls), c);
}

TEST(Composition, PresentKeysAreTakenAsTheyStand) {
    auto c = Composition::make("Full", 1920, 1080, 29.97, 10);
    c.layers.push_back(Layer("A", LayerKind::nullObject, 1920, 1080, 10));
    c.layers.push_back(Layer("B", LayerKind::adjustment, 1920, 1080, 10));
    c.markers.push_back(Marker{Uuid::random(), 1, 2, "m"});
    c.workAreaStart = 3;
    c.workAreaEnd = 99;  // beyond the duration: kept
    c.hideShy = c.motionBlurEnabled = c.dropFrame = c.preserveFrameRate = c.preserveResolution = true;
    c.shutterAngle = 720;
    c.shutterPhase = 12;
    c.motionBlurSamples = 0;
    c.pixelAspect = 0.9;
    c.previewScale = 0;  // kept, not corrected
    c.startTimecode = 3600;
    c.rendererName = "Other";
    c.resizeAnchor = "Top Left";
    c.folderID = Uuid::random();
    c.label = 7;
    c.background = RGBA{2, -1, 0.5, 0};
    const Json j = json::toJson(c);
    // Every field is written, giving 26 keys; without a folder there are 25, because folderID is
    // left out rather than written as null.
    EXPECT_EQ(j.size(), 26u);
    EXPECT_EQ(json::fromJson<Composition>(j), c);

    auto topLevel = c;
    topLevel.folderID.reset();
    const Json k = json::toJson(topLevel);
    EXPECT_EQ(k.size(), 25u);
    EXPECT_FALSE(k.contains("folderID"));
    EXPECT_EQ(json::fromJson<Composition>(k), topLevel);
}

TEST(Composition, StoredOutOfRangeValuesReadBackClamped) {
    auto c = Composition::make("C", 100, 100, 30, 2);
    c.width = 4;
    c.height = 50000;
    c.fps = 0;
    c.duration = 0;
    // The clamp also runs on read, so out-of-range values that were set directly on the struct
    // come back corrected.
    const auto back = json::fromJson<Composition>(json::toJson(c));
    EXPECT_EQ(back.width, 16);
    EXPECT_EQ(back.height, 16384);
    EXPECT_EQ(back.fps, 1);
    EXPECT_EQ(back.duration, 1);
    EXPECT_EQ(back.workAreaEnd, 2);  // present in the object, so taken as it stands
}

// A file holding a duration past the longest (written before the limit, or by hand) reads with the
// longest, as a too-short one reads with one frame; its layers, markers and work area are read as
// they stand, so nothing past the end is lost.
TEST(Composition, AStoredDurationPastTheLongestReadsHeld) {
    // Both stored values exceed 2^40 frames at 30 fps.
    for (const double stored : {1e16, 1e300}) {
        SCOPED_TRACE(stored);
        auto c = Composition::make("Long", 640, 360, 30, 10);
        c.layers.push_back(Layer("Late", LayerKind::nullObject, 640, 360, 10));
        c.layers[0].inPoint = 9e15;
        c.layers[0].outPoint = stored;
        c.markers.push_back(Marker{Uuid::random(), 5e15, 2, "late"});
        Json j = json::toJson(c);
        j["duration"] = stored;
        j["workAreaStart"] = 1e15;
        j["workAreaEnd"] = stored;
        const auto back = json::fromJson<Composition>(j);
        // The duration is held at maxFrames / 30, the same value make gives for 1e16 s at 30 fps.
        EXPECT_EQ(back.duration, Composition::maxFrames / 30);
        EXPECT_EQ(back.layers, c.layers);
        EXPECT_EQ(back.markers, c.markers);
        EXPECT_EQ(back.workAreaStart, 1e15);
        EXPECT_EQ(back.workAreaEnd, stored);
        // Writing the object again stores the held duration, so the longer stored value is lost
        // once the file is saved again.
        EXPECT_EQ(json::toJson(back)["duration"], Composition::maxFrames / 30);
    }
}

TEST(Composition, ReadingErrorsNameTheKey) {
    const Json good = json::toJson(Composition::make("C", 100, 100, 30, 2));
    struct Case {
        const char* name;
        Json object;
        const char* path;
    };
    // Each case starts from a valid object and breaks a single key, so the reported path can only
    // come from that key.
    auto without = [&](const char* key) {
        Json j = good;
        j.erase(key);
        return j;
    };
    auto with = [&](const char* key, Json value) {
        Json j = good;
        j[key] = std::move(value);
        return j;
    };
    const std::vector<Case> cases{
        {"no width", without("width"), "width"},
        {"no height", without("height"), "height"},
        {"no fps", without("fps"), "fps"},
        {"no duration", without("duration"), "duration"},
        {"no id", without("id"), "id"},
        {"no name", without("name"), "name"},
        {"width first",
         [&] {
             // With both name and width missing, the error names width, so width is checked before
             // name.
             Json j = without("name");
             j.erase("width");
             return j;
         }(),
         "width"},
        {"fractional width", with("width", 19.5), "width"},
        {"text fps", with("fps", "30"), "fps"},
        {"bad uuid", with("id", "1234"), "id"},
        {"bad background", with("background", "grey"), "background"},
        {"layers not an array", with("layers", Json::object()), "layers"},
        {"bad layer", with("layers", Json::array({Json::object()})), "layers[0].id"},
        {"bad flag", with("hideShy", 0), "hideShy"},
        {"bad samples", with("motionBlurSamples", 1.5), "motionBlurSamples"},
        {"bad folder", with("folderID", 3), "folderID"},
        {"bad label", with("label", "red"), "label"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(test::readFailsAt<Composition>(c.object, c.path));
    }
}

// Two layers share an id here, and layer() returns the first of them, or nullptr when none
// matches.
TEST(Composition, FindsTheFirstLayerWithAnId) {
    auto c = Composition::make("C", 100, 100, 30, 2);
    Layer a("A", LayerKind::nullObject, 100, 100, 2);
    Layer b = a;
    b.name = "B";
    c.layers = {a, b};
    ASSERT_NE(c.layer(a.id), nullptr);
    EXPECT_EQ(c.layer(a.id)->name, "A");
    EXPECT_EQ(c.layer(Uuid::random()), nullptr);
    // The returned pointer points into c.layers, so a write through it changes the stored layer;
    // it is valid only until that vector is reallocated.
    c.layer(a.id)->name = "Renamed";
    EXPECT_EQ(c.layers[0].name, "Renamed");
}

}  // namespace composition_tests
}  // namespace kavren

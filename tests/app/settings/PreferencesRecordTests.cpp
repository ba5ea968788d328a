/*
 * Tests AppPreferences, the record of user preferences, including its default values and its JSON
 * form of exactly 48 keys. Reading is strict: a missing, null or mistyped value makes fromJson
 * throw json::ReadError. Unknown keys and integral reals are still accepted. Writing a NaN or
 * infinite number makes toJson throw json::WriteError. The file also checks PrefPane's order, raw
 * names and titles, and StoredColor's conversion to RGBA and JSON. changedRecord gives a second
 * record that differs from the defaults in many fields.
 */
#include <cmath>
#include <limits>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "app/settings/AppPreferences.h"

namespace kavren {
namespace preferences_record_tests {

// Pins every default field. A change to a default in AppPreferences must be mirrored here.
TEST(AppPreferences, Defaults) {
    const AppPreferences p;
    EXPECT_EQ(p.undoLevels, 50);
    EXPECT_TRUE(p.showToolTips);
    EXPECT_TRUE(p.autoSaveEnabled);
    EXPECT_EQ(p.autoSaveMinutes, 20);
    EXPECT_EQ(p.autoSaveFolder, "");
    EXPECT_FALSE(p.createLayersAtCompositionStart);
    EXPECT_TRUE(p.spatialInterpolationLinear);
    EXPECT_FALSE(p.preserveConstantVertexCount);
    // Doubles are compared exactly, so the defaults must equal these literals bit for bit.
    EXPECT_EQ(p.adaptiveResolution, 0.25);
    EXPECT_TRUE(p.showCacheIndicators);
    EXPECT_EQ(p.motionPathSeconds, 4);
    EXPECT_TRUE(p.showRenderingProgress);
    EXPECT_TRUE(p.hardwareAcceleratePanels);
    EXPECT_EQ(p.stillDuration, 30);
    EXPECT_TRUE(p.stillUsesCompLength);
    EXPECT_EQ(p.sequenceFPS, 30);
    EXPECT_EQ(p.unlabeledAlpha, "Guess");
    EXPECT_EQ(p.overflowVolume, "");
    EXPECT_FALSE(p.segmentMovies);
    EXPECT_EQ(p.segmentMegabytes, 0);
    EXPECT_FALSE(p.showGrid);
    EXPECT_FALSE(p.showGuides);
    EXPECT_FALSE(p.showSafeMargins);
    EXPECT_EQ(p.gridSpacingH, 80);
    EXPECT_EQ(p.gridSpacingV, 80);
    EXPECT_EQ(p.titleSafe, 80);
    EXPECT_EQ(p.actionSafe, 90);
    EXPECT_EQ(p.gridColor, (StoredColor{0.35, 0.55, 0.75, 0.45}));
    EXPECT_EQ(p.guideColor, (StoredColor{0.2, 0.85, 0.45, 0.8}));
    EXPECT_EQ(p.safeColor, (StoredColor{0.95, 0.85, 0.35, 0.7}));
    EXPECT_EQ(p.cacheFolder, "");
    EXPECT_EQ(p.cacheSizeMB, 4096);
    EXPECT_EQ(p.videoPreviewDevice, "None");
    EXPECT_EQ(p.uiBrightness, 0.42);
    EXPECT_EQ(p.highlight, (StoredColor{0.93, 0.72, 0.28, 1}));
    // Ties the highlight default to RGBA::gold, so the two constants cannot drift apart.
    EXPECT_EQ(p.highlight.toRGBA(), RGBA::gold);
    EXPECT_EQ(p.newProjectWidth, 1920);
    EXPECT_EQ(p.newProjectHeight, 1080);
    EXPECT_EQ(p.newProjectFPS, 30);
    EXPECT_EQ(p.newProjectDuration, 10);
    EXPECT_EQ(p.newProjectTemplate, "HD 1080 30");
    EXPECT_TRUE(p.customCompPresets.empty());
    EXPECT_EQ(p.ramReserveGB, 3);
    EXPECT_EQ(p.audioDevice, "System Default");
    EXPECT_EQ(p.audioSampleRate, 48000);
    EXPECT_EQ(p.audioMapping, "Stereo");
    EXPECT_EQ(p.textEngine, "Core Text");
}

// Sixteen names and colours in a fixed order. A new record's fields must equal the static
// accessors, which the store uses when it repairs label lists.
TEST(AppPreferences, DefaultLabels) {
    const std::vector<std::string> names{"Red",      "Yellow", "Aqua",      "Pink",      "Lavender", "Peach",
                                         "Sea Foam", "Blue",   "Green",     "Purple",    "Orange",   "Brown",
                                         "Fuchsia",  "Cyan",   "Sandstone", "Dark Green"};
    const std::vector<StoredColor> colors{
        {0.77, 0.27, 0.28, 1}, {0.9, 0.78, 0.27, 1},  {0.35, 0.72, 0.75, 1}, {0.86, 0.45, 0.67, 1},
        {0.62, 0.52, 0.82, 1}, {0.9, 0.62, 0.45, 1},  {0.45, 0.75, 0.58, 1}, {0.32, 0.48, 0.82, 1},
        {0.35, 0.68, 0.36, 1}, {0.55, 0.36, 0.72, 1}, {0.86, 0.48, 0.22, 1}, {0.55, 0.4, 0.28, 1},
        {0.78, 0.28, 0.62, 1}, {0.28, 0.72, 0.78, 1}, {0.76, 0.66, 0.46, 1}, {0.22, 0.48, 0.32, 1}};
    const AppPreferences p;
    EXPECT_EQ(p.labelNames, names);
    EXPECT_EQ(p.labelColors, colors);
    EXPECT_EQ(AppPreferences::defaultLabelNames(), names);
    EXPECT_EQ(AppPreferences::defaultLabelColors(), colors);
}

// Each change stresses the round trip: a negative integer, fractional minutes, a path with spaces
// and escaped quotes, one-element label lists instead of sixteen, a preset with a long fraction,
// an empty string and a translucent highlight.
AppPreferences changedRecord() {
    AppPreferences p;
    p.undoLevels = -3;
    p.autoSaveMinutes = 0.5;
    p.autoSaveFolder = "/tmp/Ordner mit \"Anführung\"";
    p.labelNames = {"one"};
    p.labelColors = {{0.1, 0.2, 0.3, 0.4}};
    // 24000/1001 has no short decimal form. The dump-and-parse check therefore passes only if
    // numbers are written with enough digits to read back the same double.
    p.customCompPresets = {CompPreset{"mine", "Mine ×", 640, 360, 24000.0 / 1001.0, 0.91, 12.5}};
    p.textEngine = "";
    p.highlight = {0, 1, 0, 0.5};
    return p;
}

// Each record must come back equal both from the Json value and from its dumped text. keys() must
// list 48 distinct names, running from undoLevels to textEngine, and every one must appear in the
// written object.
TEST(AppPreferences, JsonRoundTripHasExactlyTheFortyEightKeys) {
    for (const auto& record : {AppPreferences(), changedRecord()}) {
        const Json j = record.toJson();
        EXPECT_EQ(j.size(), 48u);
        EXPECT_EQ(AppPreferences::fromJson(j), record);
        EXPECT_EQ(AppPreferences::fromJson(json::parse(j.dump())), record);
    }
    const auto& keys = AppPreferences::keys();
    ASSERT_EQ(keys.size(), 48u);
    // Putting the names into a set makes any duplicate shrink the count below 48.
    EXPECT_EQ(std::set<std::string_view>(keys.begin(), keys.end()).size(), 48u);
    EXPECT_EQ(keys.front(), "undoLevels");
    EXPECT_EQ(keys.back(), "textEngine");
    const Json j = AppPreferences().toJson();
    for (const auto key : keys) EXPECT_TRUE(j.contains(std::string(key))) << key;
    // A colour is written as an object with r, g, b and a members.
    EXPECT_EQ(j.at("gridColor"), json::parse(R"({"r":0.35,"g":0.55,"b":0.75,"a":0.45})"));
    EXPECT_EQ(j.at("customCompPresets"), Json::array());
}

// Removing any one key, or setting it to null, must make fromJson throw. No key falls back to a
// default while the record is read.
TEST(AppPreferences, EveryKeyIsRequired) {
    const Json full = changedRecord().toJson();
    for (const auto key : AppPreferences::keys()) {
        SCOPED_TRACE(key);
        // Working on a fresh copy for each key means exactly one key is broken at a time.
        Json j = full;
        j.erase(std::string(key));
        EXPECT_THROW(AppPreferences::fromJson(j), json::ReadError);
        j[std::string(key)] = nullptr;
        EXPECT_THROW(AppPreferences::fromJson(j), json::ReadError);
    }
}

// Each case puts one wrongly typed value into an otherwise valid record. The throw shows that one
// bad value rejects the whole record instead of defaulting that field. Integer fields reject
// 4096.5, although the next test shows they accept 7.0.
TEST(AppPreferences, ValuesOfTheWrongTypeFailTheWholeRecord) {
    struct Case {
        const char* name;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"integer as text", "undoLevels", R"("50")"},
        {"fractional integer", "cacheSizeMB", "4096.5"},
        {"bool as number", "showGrid", "0"},
        {"real as bool", "autoSaveMinutes", "true"},
        {"text as number", "textEngine", "5"},
        {"colour lacking a", "gridColor", R"({"r":1,"g":1,"b":1})"},
        {"colour as array", "highlight", "[1,1,1,1]"},
        {"names holding a number", "labelNames", R"(["Red", 2])"},
        {"colours holding text", "labelColors", R"(["red"])"},
        {"preset lacking duration", "customCompPresets",
         R"([{"id":"a","name":"A","width":1,"height":1,"fps":24,"pixelAspect":1}])"},
        {"preset with fractional width", "customCompPresets",
         R"([{"id":"a","name":"A","width":1.5,"height":1,"fps":24,"pixelAspect":1,"duration":1}])"},
    };
    const Json full = AppPreferences().toJson();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json j = full;
        j[c.key] = json::parse(c.value);
        EXPECT_THROW(AppPreferences::fromJson(j), json::ReadError);
    }
    // A top-level array instead of an object also throws.
    EXPECT_THROW(AppPreferences::fromJson(Json::array()), json::ReadError);
}

TEST(AppPreferences, LenientWhereTheFormatAllows) {
    // An unknown key is read without error and is gone from the next toJson.
    Json j = AppPreferences().toJson();
    j["somethingNew"] = "ignored";
    j["undoLevels"] = json::parse("7.0");  // an integral number is an integer
    j["autoSaveMinutes"] = 3;              // an integer is a real
    j["labelNames"] = Json::array();       // any length reads; the store repairs it
    const auto p = AppPreferences::fromJson(j);
    EXPECT_EQ(p.undoLevels, 7);
    EXPECT_EQ(p.autoSaveMinutes, 3.0);
    EXPECT_TRUE(p.labelNames.empty());
    EXPECT_FALSE(p.toJson().contains("somethingNew"));
}

// NaN and both infinities are tried in three places: a plain real field, a channel inside the
// label colour list, and inside a composition preset. Each must make toJson throw, so no
// non-finite number is ever written.
TEST(AppPreferences, NonFiniteNumbersCannotBeWritten) {
    const double bad[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity()};
    for (const double v : bad) {
        AppPreferences p;
        p.autoSaveMinutes = v;
        EXPECT_THROW(p.toJson(), json::WriteError);
        p = AppPreferences();
        // Index 3 exists only because a new record holds sixteen default colours.
        p.labelColors[3].g = v;
        EXPECT_THROW(p.toJson(), json::WriteError);
        p = AppPreferences();
        p.customCompPresets.push_back(CompPreset{"x", "X", 1, 1, v, 1, 1});
        EXPECT_THROW(p.toJson(), json::WriteError);
    }
}

// allCases must list the fifteen panes in exactly this order. Each raw name must read back through
// enumFromRaw. The lookup is exact: "import" and the title "General" both give std::nullopt.
TEST(PrefPane, FifteenPagesWithTitles) {
    struct Case {
        PrefPane pane;
        const char* raw;
        const char* title;
    };
    const Case cases[] = {
        {PrefPane::general, "general", "General"},
        {PrefPane::previews, "previews", "Previews"},
        {PrefPane::display, "display", "Display"},
        {PrefPane::importPane, "importPane", "Import"},
        {PrefPane::output, "output", "Output"},
        {PrefPane::grids, "grids", "Grids & Guides"},
        {PrefPane::labels, "labels", "Labels"},
        {PrefPane::cache, "cache", "Media & Disk Cache"},
        {PrefPane::video, "video", "Video Preview"},
        {PrefPane::appearance, "appearance", "Appearance"},
        {PrefPane::newProject, "newProject", "New Project"},
        {PrefPane::autoSave, "autoSave", "Auto-Save"},
        {PrefPane::memory, "memory", "Memory & Performance"},
        {PrefPane::audio, "audio", "Audio Hardware"},
        {PrefPane::type, "type", "Type"},
    };
    const auto all = json::allCases<PrefPane>();
    // ASSERT stops the test before the loop could index past the end of cases.
    ASSERT_EQ(all.size(), std::size(cases));
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(cases[i].raw);
        EXPECT_EQ(all[i], cases[i].pane);
        EXPECT_EQ(json::rawValue(cases[i].pane), cases[i].raw);
        EXPECT_EQ(title(cases[i].pane), cases[i].title);
        EXPECT_EQ(json::enumFromRaw<PrefPane>(cases[i].raw), cases[i].pane);
    }
    EXPECT_EQ(json::enumFromRaw<PrefPane>("import"), std::nullopt);
    EXPECT_EQ(json::enumFromRaw<PrefPane>("General"), std::nullopt);
}

// Channels map one to one, both to RGBA and to JSON. A JSON colour without "a" throws, so alpha
// has no default.
TEST(StoredColor, ConvertsChannelForChannel) {
    const StoredColor c{0.1, 0.2, 0.3, 0.4};
    EXPECT_EQ(c.toRGBA(), (RGBA{0.1, 0.2, 0.3, 0.4}));
    EXPECT_EQ(StoredColor::fromRGBA(c.toRGBA()), c);
    EXPECT_EQ(StoredColor::fromJson(c.toJson()), c);
    EXPECT_THROW(StoredColor::fromJson(json::parse(R"({"r":0,"g":0,"b":0})")), json::ReadError);
}

}  // namespace preferences_record_tests
}  // namespace kavren

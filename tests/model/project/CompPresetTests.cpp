/*
 * Pins the built-in composition preset catalog and the JSON form of a preset. The list's length,
 * order and chosen entries are fixed, as is each preset's 10-second duration and its pixel aspect,
 * square except for ntsc and pal. A preset read back from JSON must carry every key with a
 * well-typed value. The last test fixes which pixel-aspect choice each ratio maps to, and the raw
 * strings those choices use in JSON.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "model/project/CompPreset.h"

namespace kavren {
namespace comp_preset_tests {

TEST(CompPresetCatalog, BuiltInList) {
    const auto presets = CompPresetCatalog::builtIn();
    // The count and the indices below fix the catalog's order, so inserting a preset anywhere
    // before the end breaks the checks on entries 1, 6, 15 and 16.
    ASSERT_EQ(presets.size(), 25u);
    // The 23.976 rate is stored as the exact quotient 24000/1001, so a preset holding a rounded
    // decimal such as 23.976 would not compare equal.
    EXPECT_EQ(presets[0], (CompPreset{"hd720-23.976", "HD 720 23.976", 1280, 720, 24000.0 / 1001, 1, 10}));
    EXPECT_EQ(presets[1].id, "hd1080-23.976");
    EXPECT_EQ(presets[1].width, 1920);
    EXPECT_EQ(presets[6].fps, 30000.0 / 1001);
    EXPECT_EQ(presets[6].id, "hd720-29.97");
    EXPECT_EQ(presets[15].id, "hd1080-60");
    EXPECT_EQ(presets[16].name, "UHD 4K 3840\u00D72160");
    EXPECT_EQ(presets.back().id, "pal");
    for (const auto& p : presets) {
        EXPECT_EQ(p.duration, 10) << p.id;
        if (p.id == "ntsc")
            EXPECT_EQ(p.pixelAspect, 0.91);
        else if (p.id == "pal")
            EXPECT_EQ(p.pixelAspect, 1.09);
        else
            EXPECT_EQ(p.pixelAspect, 1) << p.id;
    }
    // Comparing with a second call shows that builtIn yields an equal list each time it is called.
    EXPECT_EQ(CompPresetCatalog::builtIn(), presets);
    ASSERT_EQ(CompPresetCatalog::frameRates().size(), 8u);
    EXPECT_EQ(CompPresetCatalog::frameRates()[6].label, "59.94");
}

TEST(CompPreset, JsonRequiresEveryKey) {
    const auto preset = CompPresetCatalog::builtIn()[3];
    EXPECT_EQ(json::fromJson<CompPreset>(json::toJson(preset)), preset);
    // Each key is removed from a fresh copy, so each throw shows that this key alone is required
    // and has no default.
    for (const char* key : {"id", "name", "width", "height", "fps", "pixelAspect", "duration"}) {
        Json j = json::toJson(preset);
        j.erase(key);
        EXPECT_THROW(json::fromJson<CompPreset>(j), json::ReadError) << key;
    }
    Json fractional = json::toJson(preset);
    // 1920.5 is a number but not an integer, and the reader rejects it instead of truncating it.
    fractional["width"] = 1920.5;
    EXPECT_THROW(json::fromJson<CompPreset>(fractional), json::ReadError);
}

TEST(PixelAspectChoice, Closest) {
    const struct {
        double ratio;
        PixelAspectChoice expected;
    } cases[] = {
        {1.0, PixelAspectChoice::square},          {0.9, PixelAspectChoice::ntsc},
        {1.4, PixelAspectChoice::palWide},         {1.7, PixelAspectChoice::dvcpro},
        {100, PixelAspectChoice::anamorphic},      {0, PixelAspectChoice::ntsc},
        {std::nan(""), PixelAspectChoice::square}, {1.75, PixelAspectChoice::anamorphic},
        {1.27, PixelAspectChoice::ntscWide},
    };
    // The cases pin odd inputs as well as near ones: 0 maps to ntsc, NaN to square, 100 to
    // anamorphic, and 1.75 to anamorphic rather than dvcpro.
    for (const auto& c : cases) EXPECT_EQ(closestPixelAspect(c.ratio), c.expected) << c.ratio;
    EXPECT_EQ(json::rawValue(PixelAspectChoice::hdv), "HDV 1080 (1.33)");
    EXPECT_EQ(json::enumFromRaw<PixelAspectChoice>("Anamorphic 2:1"), PixelAspectChoice::anamorphic);
    // Raw values are matched exactly, so the lower-case spelling of "Anamorphic 2:1" yields no
    // value.
    EXPECT_FALSE(json::enumFromRaw<PixelAspectChoice>("anamorphic"));
}

}  // namespace comp_preset_tests
}  // namespace kavren

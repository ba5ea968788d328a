/*
 * Checks CompSettingsDraft in three directions: the constructor turns a Composition's numbers into
 * the sheet's text fields and menu choices, apply writes a fixed set of those settings back, and
 * previewScale turns the resolution choice into a scale. The table-driven tests run each case
 * under SCOPED_TRACE so a failure names its case. The last test ties filling and applying
 * together, since a custom scale travels through the draft only as percentage text.
 */
#include <vector>

#include <gtest/gtest.h>

#include "app/state/CompSettingsDraft.h"
#include "model/core/Uuid.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {
namespace comp_settings_draft_tests {

// Every setting differs from what Composition::make leaves, so a field copied from the wrong place
// or left at its default fails the comparison.
Composition sampleComp() {
    Composition comp = Composition::make("Shot 4", 1280, 720, 25, 8);
    comp.pixelAspect = 1.21;
    comp.dropFrame = false;
    comp.background = RGBA{0.1, 0.2, 0.3, 0.4};
    comp.resizeAnchor = "Top Left";
    comp.shutterAngle = 90;
    comp.shutterPhase = -45;
    comp.motionBlurSamples = 32;
    comp.preserveFrameRate = true;
    comp.preserveResolution = true;
    comp.rendererName = "Other 3D";
    comp.folderID = Uuid::random();
    return comp;
}

// Numbers become text with fixed decimals: the rate has three places and the duration two.
// presetID reads "custom" and lockAspect is off even for a 1280 × 720 frame, while the aspect is
// computed from the size.
TEST(CompSettingsDraftFill, CopiesAndWritesTheSettings) {
    const Composition comp = sampleComp();
    const CompSettingsDraft d(comp);
    EXPECT_EQ(d.name, "Shot 4");
    EXPECT_EQ(d.presetID, "custom");
    EXPECT_EQ(d.width, "1280");
    EXPECT_EQ(d.height, "720");
    EXPECT_FALSE(d.lockAspect);
    EXPECT_DOUBLE_EQ(d.aspect, 1280.0 / 720.0);
    EXPECT_EQ(d.pixelAspect, 1.21);
    EXPECT_EQ(d.fps, 25);
    EXPECT_EQ(d.fpsChoice, "25");
    EXPECT_EQ(d.customFPS, "25.000");
    EXPECT_FALSE(d.dropFrame);
    EXPECT_EQ(d.resolution, "Full");
    EXPECT_EQ(d.customResolution, "100");
    EXPECT_EQ(d.startTimecode, "00:00:00:00");
    EXPECT_EQ(d.duration, "8.00");
    EXPECT_EQ(d.background, comp.background);
    EXPECT_EQ(d.resizeAnchor, "Top Left");
    EXPECT_EQ(d.shutterAngle, 90);
    EXPECT_EQ(d.shutterPhase, -45);
    EXPECT_EQ(d.motionBlurSamples, 32);
    EXPECT_TRUE(d.preserveFrameRate);
    EXPECT_TRUE(d.preserveResolution);
    EXPECT_EQ(d.rendererName, "Other 3D");
    EXPECT_EQ(d.folderID, comp.folderID);
    EXPECT_EQ(d.tab, "Basic");
}

// The choice is the first menu entry within 0.02 of the rate, else "Custom"; customFPS always has
// three decimals. For example, 23.99 is 0.014 from 23.976 and 0.01 from 24, yet 23.976 is picked
// because it comes first. 30000/1001 = 29.97003 gives "29.97".
TEST(CompSettingsDraftFill, FrameRateLabel) {
    struct Case {
        const char* name;
        double fps;
        const char* choice;
        const char* custom;
    };
    const std::vector<Case> cases{
        {"NTSC ratio", 30000.0 / 1001, "29.97", "29.970"},
        {"30 is not 29.97, which is 0.03 away", 30, "30", "30.000"},
        {"beyond 0.02 of every entry", 29.5, "Custom", "29.500"},
        {"within 0.02 of two entries: the first wins, not the nearest", 23.99, "23.976", "23.990"},
        {"just inside", 25.019, "25", "25.019"},
        {"just outside", 25.021, "Custom", "25.021"},
        {"high rate", 120, "Custom", "120.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Composition comp = Composition::make("C", 64, 64, c.fps, 4);
        const CompSettingsDraft d(comp);
        EXPECT_EQ(d.fpsChoice, c.choice);
        EXPECT_EQ(d.customFPS, c.custom);
        // The numeric rate is stored as given, not rounded to the chosen entry.
        EXPECT_EQ(d.fps, c.fps);
    }
}

// Full matches within 0.01 and is tried first, then Half, Third and Quarter within 0.02. Anything
// else is Custom with the scale as a whole percentage. So 0.97, being 0.03 from 1, is Custom "97",
// while 0.33, being 0.0033 from 1/3, is Third. A named choice leaves customResolution at "100".
TEST(CompSettingsDraftFill, ResolutionByTolerancesInOrder) {
    struct Case {
        const char* name;
        double scale;
        const char* resolution;
        const char* custom;
    };
    const std::vector<Case> cases{
        {"full", 1, "Full", "100"},
        {"full within 0.01", 0.995, "Full", "100"},
        {"0.97 is custom", 0.97, "Custom", "97"},
        {"half", 0.5, "Half", "100"},
        {"half within 0.02", 0.515, "Half", "100"},
        {"third", 1.0 / 3.0, "Third", "100"},
        {"third rounded", 0.33, "Third", "100"},
        {"quarter", 0.25, "Quarter", "100"},
        {"quarter within 0.02", 0.26, "Quarter", "100"},
        {"forty percent", 0.4, "Custom", "40"},
        {"tiny", 0.1, "Custom", "10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Composition comp = Composition::make("C", 64, 64, 30, 4);
        comp.previewScale = c.scale;
        const CompSettingsDraft d(comp);
        EXPECT_EQ(d.resolution, c.resolution);
        EXPECT_EQ(d.customResolution, c.custom);
    }
}

// The start is HH:MM:SS:FF at the composition's rate. For example, 2.5 s at 25 fps is 2 s plus
// 12.5 frames, shown as frame 13. Drop-frame puts ';' before the frames. The duration is seconds
// with two decimals, so 1/3 shows "0.33".
TEST(CompSettingsDraftFill, StartTimecodeAndDuration) {
    struct Case {
        const char* name;
        double fps;
        bool dropFrame;
        double start;
        double duration;
        const char* startText;
        const char* durationText;
    };
    const std::vector<Case> cases{
        {"zero start", 30, false, 0, 10, "00:00:00:00", "10.00"},
        {"an hour in", 25, false, 3600, 8, "01:00:00:00", "8.00"},
        {"start with frames", 25, false, 2.5, 1.0 / 3.0, "00:00:02:13", "0.33"},
        {"drop-frame form", 30000.0 / 1001, true, 0, 5, "00:00:00;00", "5.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Composition comp = Composition::make("C", 64, 64, c.fps, c.duration);
        comp.dropFrame = c.dropFrame;
        comp.startTimecode = c.start;
        const CompSettingsDraft d(comp);
        EXPECT_EQ(d.startTimecode, c.startText);
        EXPECT_EQ(d.duration, c.durationText);
    }
}

// The draft's name, size, rate, duration and folder are left out of apply and stay as they were.
// "Half" becomes previewScale 0.5, and the start timecode text is parsed back into seconds.
TEST(CompSettingsDraftApply, WritesExactlyTheTwelveSettings) {
    const Composition before = Composition::make("Before", 640, 480, 24, 6);
    CompSettingsDraft d;
    d.name = "Ignored";
    d.width = "100";
    d.height = "100";
    d.fps = 25;
    d.duration = "2";
    d.folderID = Uuid::random();
    d.pixelAspect = 2;
    d.dropFrame = true;
    d.resolution = "Half";
    d.startTimecode = "00:00:05:00";
    d.shutterAngle = 45;
    d.shutterPhase = 10;
    d.motionBlurSamples = 8;
    d.preserveFrameRate = true;
    d.preserveResolution = true;
    d.rendererName = "R";
    d.resizeAnchor = "Bottom";
    d.background = RGBA{1, 0, 1, 1};

    Composition comp = before;
    d.apply(comp);
    Composition expected = before;
    expected.pixelAspect = 2;
    expected.dropFrame = true;
    expected.previewScale = 0.5;
    expected.startTimecode = 5;  // at the draft's 25 fps, not the composition's 24
    expected.shutterAngle = 45;
    expected.shutterPhase = 10;
    expected.motionBlurSamples = 8;
    expected.preserveFrameRate = true;
    expected.preserveResolution = true;
    expected.rendererName = "R";
    expected.resizeAnchor = "Bottom";
    expected.background = RGBA{1, 0, 1, 1};
    EXPECT_EQ(comp, expected);
}

// Any count below 2, including zero and negatives, is stored as 2; larger counts are kept.
TEST(CompSettingsDraftApply, SamplesAtLeastTwo) {
    const std::vector<std::pair<std::int64_t, std::int64_t>> cases{{0, 2}, {1, 2}, {-9, 2}, {2, 2}, {3, 3}, {16, 16}};
    for (const auto& [given, stored] : cases) {
        SCOPED_TRACE(given);
        CompSettingsDraft d;
        d.motionBlurSamples = given;
        Composition comp = Composition::make("C", 64, 64, 30, 4);
        d.apply(comp);
        EXPECT_EQ(comp.motionBlurSamples, stored);
    }
}

// Named choices give exact fractions and are matched case-sensitively, so "half" and "" fall back
// to 1. Custom reads the text as a percentage and holds it to 5–100. Text that cannot be read,
// including a leading blank, letters or "inf", gives 1. A negative percentage is readable and is
// raised to 5 %.
TEST(CompSettingsDraftPreview, ScaleOfEachChoice) {
    struct Case {
        const char* name;
        const char* resolution;
        const char* custom;
        double scale;
    };
    const std::vector<Case> cases{
        {"full", "Full", "40", 1},
        {"half", "Half", "100", 0.5},
        {"third", "Third", "100", 1.0 / 3.0},
        {"quarter", "Quarter", "100", 0.25},
        {"custom forty", "Custom", "40", 0.4},
        {"custom held to 5 %", "Custom", "2", 0.05},
        {"custom held to 100 %", "Custom", "250", 1},
        {"custom unreadable", "Custom", "abc", 1},
        {"custom blank", "Custom", " 40", 1},
        {"custom infinite is unreadable", "Custom", "inf", 1},
        {"custom negative", "Custom", "-10", 0.05},
        {"names are exact", "half", "100", 1},
        {"empty", "", "40", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompSettingsDraft d;
        d.resolution = QString::fromUtf8(c.resolution);
        d.customResolution = QString::fromUtf8(c.custom);
        EXPECT_DOUBLE_EQ(d.previewScale(), c.scale);
    }
}

// Filling turns 0.4 into Custom "40", and apply must turn that back into 0.4.
TEST(CompSettingsDraftPreview, ACustomScaleSurvivesTheRoundTrip) {
    Composition comp = Composition::make("C", 64, 64, 30, 4);
    comp.previewScale = 0.4;
    const CompSettingsDraft d(comp);
    Composition back = Composition::make("D", 64, 64, 30, 4);
    d.apply(back);
    EXPECT_DOUBLE_EQ(back.previewScale, 0.4);
}

}  // namespace comp_settings_draft_tests
}  // namespace kavren::testing

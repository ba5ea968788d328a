/*
 * Tests the composition sheet's rules in compsheet: menus, menu lookup, pixel-aspect matching,
 * visibility switches, typed-text parsing, display text, toggles, anchors and titles. Each rule
 * takes a CompSettingsDraft value and returns a result or a new draft, so the tests need no
 * widgets. Most tests build drafts that differ from a default-constructed one in a single field,
 * then compare whole drafts so that any unintended change to another field also fails.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "app/project/CompSettingsRules.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {
namespace comp_settings_rules_tests {

using namespace compsheet;

// Builds a default draft and applies one change, so a case states only the field it cares about.
CompSettingsDraft draftWith(const std::function<void(CompSettingsDraft&)>& change) {
    CompSettingsDraft d;
    change(d);
    return d;
}

// Collects only the labels, for tests whose menu values are checked separately or not at all.
QStringList labelsOf(const std::vector<MenuItem>& items) {
    QStringList labels;
    for (const MenuItem& item : items) labels << item.label;
    return labels;
}

TEST(CompSheetMenus, PresetsAreCustomThenBuiltInThenTheUsersInOrder) {
    std::vector<CompPreset> presets = CompPresetCatalog::builtIn();
    // Adds a user preset after the built-ins to check that user presets come last.
    presets.push_back({"custom-1", "Promo", 1000, 500, 12, 1, 3});
    const std::vector<MenuItem> menu = presetMenu(presets);
    // 27 items are Custom, then 25 built-ins, then the one user preset (27 - 1 - 1 = 25
    // built-ins).
    ASSERT_EQ(menu.size(), 27u);
    EXPECT_EQ(menu.front(), (MenuItem{"Custom", "custom"}));
    EXPECT_EQ(menu[1], (MenuItem{"HD 720 23.976", "hd720-23.976"}));
    EXPECT_EQ(menu[2], (MenuItem{"HD 1080 23.976", "hd1080-23.976"}));
    // Index 25 is the last built-in, and its label uses the multiplication sign U+00D7.
    EXPECT_EQ(menu[25].label, QStringLiteral("PAL D1 720\u00d7576"));
    EXPECT_EQ(menu.back(), (MenuItem{"Promo", "custom-1"}));
}

TEST(CompSheetMenus, FixedLists) {
    EXPECT_EQ(labelsOf(frameRateMenu()),
              (QStringList{"23.976", "24", "25", "29.97", "30", "50", "59.94", "60", "Custom"}));
    // Frame rates are stored by their label text, so each item's value equals its label.
    for (const MenuItem& item : frameRateMenu()) EXPECT_EQ(item.value, item.label);
    EXPECT_EQ(labelsOf(resolutionMenu()), (QStringList{"Full", "Half", "Third", "Quarter", "Custom"}));
    EXPECT_EQ(labelsOf(pixelAspectMenu()),
              (QStringList{"Square Pixels", "D1/DV NTSC (0.91)", "D1/DV NTSC Widescreen (1.21)", "D1/DV PAL (1.09)",
                           "D1/DV PAL Widescreen (1.46)", "Anamorphic 2:1", "HDV 1080 (1.33)", "DVCPRO HD (1.5)"}));
    EXPECT_EQ(labelsOf(rendererMenu()), QStringList{"Classic 3D"});
    EXPECT_EQ(labelsOf(tabMenu()), (QStringList{"Basic", "Advanced"}));
}

TEST(CompSheetMenus, AValueNoItemStandsForShowsNone) {
    const std::vector<MenuItem> presets = presetMenu(CompPresetCatalog::builtIn());
    const std::vector<MenuItem> rates = frameRateMenu();
    struct Case {
        const char* name;
        const std::vector<MenuItem>* items;
        const char* value;
        int index;
    };
    // menuIndex compares values as exact text and returns -1 when no item matches. For example,
    // "29.970" is the same rate as "29.97", but it still matches nothing.
    const std::vector<Case> cases{
        {"the preset id custom", &presets, "custom", 0},
        {"a built-in id", &presets, "hd1080-29.97", 8},
        {"the rate label Custom is no preset id", &presets, "Custom", -1},
        {"an id of a preset deleted since", &presets, "custom-gone", -1},
        {"a rate label", &rates, "29.97", 3},
        {"the rate choice Custom", &rates, "Custom", 8},
        {"the preset id custom is no rate choice", &rates, "custom", -1},
        {"a rate written differently", &rates, "29.970", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(menuIndex(*c.items, QString::fromUtf8(c.value)), c.index);
    }
}

TEST(CompSheetPixelAspect, ShowsTheNearestAndWritesTheChoice) {
    struct Case {
        double ratio;
        int index;
    };
    // The index is the nearest listed ratio. For example, 1.4 is 0.06 from 1.46 but 0.07 from
    // 1.33, so it picks 4. A value of 0.5 falls to 0.91, 2.5 falls to the 2:1 item, and NaN shows
    // Square Pixels.
    const std::vector<Case> cases{
        {1.0, 0}, {0.91, 1}, {0.5, 1},  {1.2, 2}, {1.1, 3},
        {1.4, 4}, {2.5, 5},  {1.33, 6}, {1.5, 7}, {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio);
        EXPECT_EQ(pixelAspectIndex(draftWith([&](CompSettingsDraft& d) { d.pixelAspect = c.ratio; })), c.index);
    }

    const CompSettingsDraft preset = draftWith([](CompSettingsDraft& d) { d.presetID = "hd1080-30"; });
    // Picking an aspect ratio sets it and marks the preset custom.
    const CompSettingsDraft picked = withPixelAspect(preset, 1);
    EXPECT_EQ(picked.pixelAspect, 0.91);
    EXPECT_EQ(picked.presetID, QStringLiteral("custom"));
    CompSettingsDraft expected = preset;
    expected.pixelAspect = 0.91;
    expected.presetID = "custom";
    // Whole-draft equality shows that no other field moved.
    EXPECT_EQ(picked, expected) << "nothing else changes";
    // Indices -1 and 8 lie outside the eight items, so the draft comes back unchanged.
    EXPECT_EQ(withPixelAspect(preset, -1), preset);
    EXPECT_EQ(withPixelAspect(preset, 8), preset);
}

// Visibility tests compare exact text: no case folding and no trimming.
TEST(CompSheetVisibility, ExactTextsOnly) {
    struct Case {
        const char* text;
        bool shown;
    };
    const std::vector<Case> tabs{
        {"Advanced", true}, {"advanced", false}, {"Advanced ", false}, {"Basic", false}, {"", false}};
    for (const Case& c : tabs) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(showsAdvanced(draftWith([&](CompSettingsDraft& d) { d.tab = c.text; })), c.shown);
    }
    const std::vector<Case> customs{{"Custom", true}, {"custom", false}, {"30", false}, {"", false}};
    for (const Case& c : customs) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(showsCustomRate(draftWith([&](CompSettingsDraft& d) { d.fpsChoice = c.text; })), c.shown);
        EXPECT_EQ(showsCustomResolution(draftWith([&](CompSettingsDraft& d) { d.resolution = c.text; })), c.shown);
    }
}

TEST(CompSheetText, WhatATypedTextWrites) {
    struct Case {
        const char* name;
        TextField field;
        const char* text;
        // Holds the fields this case should change; the loop applies them to a copy of the draft
        // before.
        std::function<void(CompSettingsDraft&)> expect;  // applied to the draft before
    };
    const auto keep = [](CompSettingsDraft&) {};
    // Every case starts from preset hd1080-30, so a case that does not set the preset custom shows
    // that it stays untouched.
    const std::vector<Case> cases{
        {"name", TextField::name, "Promo", [](CompSettingsDraft& d) { d.name = "Promo"; }},
        {"custom rate that reads", TextField::customRate, "12.5",
         [](CompSettingsDraft& d) {
             d.customFPS = "12.5";
             d.fps = 12.5;
         }},
        {"custom rate of letters: rate kept", TextField::customRate, "abc",
         [](CompSettingsDraft& d) { d.customFPS = "abc"; }},
        {"custom rate inf: rate kept", TextField::customRate, "inf", [](CompSettingsDraft& d) { d.customFPS = "inf"; }},
        {"custom rate with a trailing blank", TextField::customRate, "25 ",
         [](CompSettingsDraft& d) { d.customFPS = "25 "; }},
        {"resolution percent", TextField::customResolution, "abc",
         [](CompSettingsDraft& d) { d.customResolution = "abc"; }},
        {"start timecode", TextField::startTimecode, "01:00:00:00",
         [](CompSettingsDraft& d) { d.startTimecode = "01:00:00:00"; }},
        {"duration marks the preset custom", TextField::duration, "0:2:15",
         [](CompSettingsDraft& d) {
             d.duration = "0:2:15";
             d.presetID = "custom";
         }},
        {"shutter angle keeps its fraction", TextField::shutterAngle, "270.6",
         [](CompSettingsDraft& d) { d.shutterAngle = 270.6; }},
        {"shutter angle unclamped", TextField::shutterAngle, "720", [](CompSettingsDraft& d) { d.shutterAngle = 720; }},
        {"shutter angle negative", TextField::shutterAngle, "-400",
         [](CompSettingsDraft& d) { d.shutterAngle = -400; }},
        {"shutter angle: letters", TextField::shutterAngle, "abc", keep},
        {"shutter angle: empty", TextField::shutterAngle, "", keep},
        {"shutter angle: a lone minus", TextField::shutterAngle, "-", keep},
        {"shutter angle: digits then a letter", TextField::shutterAngle, "12a", keep},
        {"shutter angle: infinite", TextField::shutterAngle, "inf", keep},
        {"shutter angle: overflow", TextField::shutterAngle, "1e999", keep},
        {"shutter phase", TextField::shutterPhase, "-45.5", [](CompSettingsDraft& d) { d.shutterPhase = -45.5; }},
        {"shutter phase: letters", TextField::shutterPhase, "x", keep},
        {"samples with a plus", TextField::samples, "+24", [](CompSettingsDraft& d) { d.motionBlurSamples = 24; }},
        {"samples negative", TextField::samples, "-5", [](CompSettingsDraft& d) { d.motionBlurSamples = -5; }},
        {"samples zero", TextField::samples, "0", [](CompSettingsDraft& d) { d.motionBlurSamples = 0; }},
        {"samples: a fraction", TextField::samples, "2.5", keep},
        {"samples: an exponent", TextField::samples, "1e3", keep},
        {"samples: empty", TextField::samples, "", keep},
        {"samples: a lone sign", TextField::samples, "-", keep},
        {"samples: beyond 64 bits", TextField::samples, "99999999999999999999", keep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CompSettingsDraft before = draftWith([](CompSettingsDraft& d) { d.presetID = "hd1080-30"; });
        CompSettingsDraft expected = before;
        c.expect(expected);
        EXPECT_EQ(written(before, c.field, QString::fromUtf8(c.text)), expected);
    }
}

TEST(CompSheetText, WhatAFieldShows) {
    struct Case {
        const char* name;
        std::function<void(CompSettingsDraft&)> draft;
        TextField field;
        const char* shown;
    };
    const std::vector<Case> cases{
        {"shutter angle without decimals", [](CompSettingsDraft&) {}, TextField::shutterAngle, "180"},
        {"a fraction rounds", [](CompSettingsDraft& d) { d.shutterAngle = 270.6; }, TextField::shutterAngle, "271"},
        {"shutter phase", [](CompSettingsDraft&) {}, TextField::shutterPhase, "-90"},
        {"samples in decimal", [](CompSettingsDraft& d) { d.motionBlurSamples = -5; }, TextField::samples, "-5"},
        {"texts as typed", [](CompSettingsDraft& d) { d.duration = " 10 s"; }, TextField::duration, " 10 s"},
        {"custom rate as typed", [](CompSettingsDraft& d) { d.customFPS = "abc"; }, TextField::customRate, "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shown(draftWith(c.draft), c.field), QString::fromUtf8(c.shown));
    }
}

TEST(CompSheetToggles, EachWritesItsOwnFlag) {
    struct Case {
        Toggle toggle;
        // A pointer to the bool member, so one loop can check each toggle against its own flag.
        bool CompSettingsDraft::*flag;
    };
    const std::vector<Case> cases{
        {Toggle::dropFrame, &CompSettingsDraft::dropFrame},
        {Toggle::preserveFrameRate, &CompSettingsDraft::preserveFrameRate},
        {Toggle::preserveResolution, &CompSettingsDraft::preserveResolution},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.toggle));
        const CompSettingsDraft on = written(CompSettingsDraft{}, c.toggle, true);
        CompSettingsDraft expected;
        // Only the toggle's own flag may differ from a default draft.
        expected.*c.flag = true;
        EXPECT_EQ(on, expected);
        EXPECT_TRUE(shown(on, c.toggle));
        // Writing false must give back a default draft, so no toggle leaves anything else behind.
        EXPECT_EQ(written(on, c.toggle, false), CompSettingsDraft{});
    }
}

TEST(CompSheetAnchors, NineCellsLitByExactName) {
    EXPECT_EQ(anchors(), (QStringList{"Top Left", "Top", "Top Right", "Left", "Center", "Right", "Bottom Left",
                                      "Bottom", "Bottom Right"}));
    struct Case {
        const char* anchor;
        int lit;  // -1: none
    };
    // A lit value of -1 means no cell lights: lookup is exact, so "center" and "Middle" match
    // none.
    const std::vector<Case> cases{{"Center", 4},  {"Top Left", 0}, {"Bottom Right", 8},
                                  {"center", -1}, {"Middle", -1},  {"", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.anchor);
        const CompSettingsDraft d = draftWith([&](CompSettingsDraft& draft) { draft.resizeAnchor = c.anchor; });
        // Each case checks all nine cells, so exactly the expected one is lit.
        for (int i = 0; i < anchors().size(); ++i) EXPECT_EQ(anchorLit(d, anchors()[i]), i == c.lit) << i;
    }
    EXPECT_EQ(anchorHelp("Top Left"),
              QStringLiteral("When the composition size changes, keep layers anchored to the top left"));
    // The help text ends with the anchor name in lower case.
    EXPECT_TRUE(anchorHelp("Center").endsWith(QStringLiteral(" center")));
}

TEST(CompSheetTitle, NewOrSettings) {
    EXPECT_EQ(title(true), QStringLiteral("New Composition"));
    EXPECT_EQ(title(false), QStringLiteral("Composition Settings"));
}

}  // namespace comp_settings_rules_tests
}  // namespace kavren::testing

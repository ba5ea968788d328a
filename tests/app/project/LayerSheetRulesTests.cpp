/*
 * Checks the pure rules behind the solid, light and camera sheets: picker title tables, mappings
 * between stored values and picker indices, and functions that return an updated copy of a draft
 * for a typed text or a pick. Drafts compare with ==. Each test builds its expected draft by
 * changing one member of a default draft and then compares whole drafts. This proves that an edit
 * touches nothing else. Text fields are named through the SolidText, LightText and CameraText
 * enums, and each enum is paired with a pointer to the draft member it should write.
 */
#include <cmath>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "app/project/LayerSheetRules.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {
namespace layer_sheet_rules_tests {

using namespace layersheet;

// pixelAspectIndex chooses the listed ratio nearest the stored one. 1.05 is 0.04 from PAL 1.09 but
// 0.05 from Square 1.0, so it maps to 3. 0.0 and -3 map to NTSC 0.91, and 50 maps to Anamorphic
// 2.0. NaN, which is nearest to nothing, falls to index 0.
TEST(SolidSheetRules, PixelAspectsByTheirLabelsAndTheNearestShown) {
    EXPECT_EQ(pixelAspectTitles(),
              (QStringList{"Square Pixels", "D1/DV NTSC (0.91)", "D1/DV NTSC Widescreen (1.21)", "D1/DV PAL (1.09)",
                           "D1/DV PAL Widescreen (1.46)", "Anamorphic 2:1", "HDV 1080 (1.33)", "DVCPRO HD (1.5)"}));
    struct Case {
        double ratio;
        int index;
    };
    const std::vector<Case> cases{
        {1.0, 0}, {0.91, 1}, {1.21, 2}, {1.09, 3}, {1.46, 4}, {2.0, 5},          {1.33, 6},
        {1.5, 7}, {0.0, 1},  {1.05, 3}, {50, 5},   {-3, 1},   {std::nan(""), 0},
    };
    for (const Case& c : cases) {
        SolidDraft d;
        d.pixelAspect = c.ratio;
        EXPECT_EQ(pixelAspectIndex(d), c.index) << c.ratio;
    }
}

// In-range indices 0 to 7 write their ratio. Indices -1 and 8 leave the 1.25 as it was. Restoring
// pixelAspect and comparing whole drafts shows the name and every other member untouched.
TEST(SolidSheetRules, APickedAspectWritesItsRatioAndNothingElse) {
    struct Case {
        int index;
        double ratio;
    };
    const std::vector<Case> cases{{0, 1.0}, {1, 0.91}, {5, 2.0}, {7, 1.5}, {-1, 1.25}, {8, 1.25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        SolidDraft before;
        before.pixelAspect = 1.25;
        before.name = QStringLiteral("Kept");
        const SolidDraft after = withPixelAspect(before, c.index);
        EXPECT_EQ(after.pixelAspect, c.ratio);
        SolidDraft rest = after;
        rest.pixelAspect = before.pixelAspect;
        EXPECT_EQ(rest, before);
        // Only in-range picks are expected to map back to the same index. The out-of-range cases
        // still hold 1.25, which matches no entry.
        if (c.index >= 0 && c.index < 8) {
            EXPECT_EQ(pixelAspectIndex(after), c.index) << "the pick shows itself";
        }
    }
}

// Each text goes in verbatim, including a leading space, units, a fraction, a negative sign and an
// empty string. shown returns exactly what was stored, so no parsing happens at the draft level.
TEST(SolidSheetRules, EveryTextIsStoredAsTyped) {
    struct Case {
        SolidText field;
        QString SolidDraft::*text;
    };
    const std::vector<Case> cases{
        {SolidText::name, &SolidDraft::name},
        {SolidText::width, &SolidDraft::width},
        {SolidText::height, &SolidDraft::height},
    };
    for (const Case& c : cases) {
        for (const char* typed : {"abc", " 640", "640 px", "", "1920.5", "-5"}) {
            SCOPED_TRACE(std::string(typed) + " into field " + std::to_string(int(c.field)));
            const SolidDraft after = written(SolidDraft{}, c.field, QString::fromUtf8(typed));
            SolidDraft expected;
            expected.*c.text = QString::fromUtf8(typed);
            EXPECT_EQ(after, expected);
            EXPECT_EQ(shown(after, c.field), QString::fromUtf8(typed));
        }
    }
}

// Without a composition, withCompSize returns the draft unchanged, including unreadable text. With
// a composition, it overwrites both sizes with the composition's integers as decimal text, up to
// 16384 × 9000, and keeps the name and the aspect.
TEST(SolidSheetRules, MakeCompSizeOverwritesBothSizesOrNothingWithoutAComposition) {
    SolidDraft typed;
    typed.width = QStringLiteral("abc");
    typed.height = QStringLiteral("12.5");
    typed.name = QStringLiteral("Backdrop");
    EXPECT_EQ(withCompSize(typed, nullptr), typed);

    struct Case {
        std::int64_t width, height;
        const char* w;
        const char* h;
    };
    const std::vector<Case> cases{{1280, 720, "1280", "720"}, {16, 16, "16", "16"}, {16384, 9000, "16384", "9000"}};
    for (const Case& c : cases) {
        const Composition comp = Composition::make("Main", c.width, c.height, 25, 4);
        const SolidDraft after = withCompSize(typed, &comp);
        EXPECT_EQ(after.width, QString::fromLatin1(c.w));
        EXPECT_EQ(after.height, QString::fromLatin1(c.h));
        EXPECT_EQ(after.name, typed.name);
        EXPECT_EQ(after.pixelAspect, typed.pixelAspect);
    }
}

TEST(LightSheetRules, TypesInPickerOrder) {
    EXPECT_EQ(lightTypeTitles(), (QStringList{"Parallel", "Spot", "Point", "Ambient"}));
    // lightTypeIndex inverts lightTypes, so each type's index is its position in the picker.
    for (int i = 0; i < int(lightTypes().size()); ++i) EXPECT_EQ(lightTypeIndex(lightTypes()[std::size_t(i)]), i);
}

// The light draft keeps texts as typed, including "inf" and a trailing space. Any reading of
// numbers waits until commit.
TEST(LightSheetRules, EveryTextIsStoredAsTyped) {
    struct Case {
        LightText field;
        QString LightDraft::*text;
    };
    const std::vector<Case> cases{
        {LightText::name, &LightDraft::name},           {LightText::intensity, &LightDraft::intensity},
        {LightText::coneAngle, &LightDraft::coneAngle}, {LightText::coneFeather, &LightDraft::coneFeather},
        {LightText::falloff, &LightDraft::falloff},
    };
    for (const Case& c : cases) {
        for (const char* typed : {"abc", "50 ", "-20", "", "inf"}) {
            SCOPED_TRACE(std::string(typed) + " into field " + std::to_string(int(c.field)));
            const LightDraft after = written(LightDraft{}, c.field, QString::fromUtf8(typed));
            LightDraft expected;
            expected.*c.text = QString::fromUtf8(typed);
            EXPECT_EQ(after, expected);
            EXPECT_EQ(shown(after, c.field), QString::fromUtf8(typed));
        }
    }
}

// With no composition, lens arithmetic assumes a 1920-pixel width. Otherwise it uses the
// composition's own width.
TEST(CameraSheetRules, TheWidthOfTheLensArithmetic) {
    EXPECT_EQ(cameraCompWidth(nullptr), 1920.0);
    const Composition comp = Composition::make("Narrow", 1280, 720, 25, 4);
    EXPECT_EQ(cameraCompWidth(&comp), 1280.0);
}

// lensLabel drops the fraction, so 18.75 shows as "18 mm" rather than 19. lensIndex needs an exact
// match, so even 50.0000001 finds no preset and returns -1.
TEST(CameraSheetRules, NodesAndLenses) {
    EXPECT_EQ(cameraNodeTitles(), (QStringList{"One-Node", "Two-Node"}));
    EXPECT_EQ(cameraNodeIndex(CameraNodeType::oneNode), 0);
    EXPECT_EQ(cameraNodeIndex(CameraNodeType::twoNode), 1);
    EXPECT_EQ(lenses(), (std::vector<double>{15, 20, 24, 28, 35, 50, 70, 80, 85, 100, 135, 200}));

    struct Case {
        double lens;
        const char* label;
        int index;
    };
    const std::vector<Case> cases{
        {15, "15 mm", 0},     {50, "50 mm", 5},          {200, "200 mm", 11},
        {18.75, "18 mm", -1}, {50.0000001, "50 mm", -1}, {0, "0 mm", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lens);
        EXPECT_EQ(lensLabel(c.lens), QString::fromUtf8(c.label));
        EXPECT_EQ(lensIndex(c.lens), c.index);
    }
}

// Writing a text never touches the lens. syncAfter names what the sheet must recompute next: a
// zoom edit drives a zoom sync, an angle edit drives an angle sync, and the name, focus and
// aperture drive none. "f/2.8" serves as arbitrary text for every field.
TEST(CameraSheetRules, TextsAndTheSyncEachEditCalls) {
    struct Case {
        CameraText field;
        QString CameraDraft::*text;
        CameraSync sync;
    };
    const std::vector<Case> cases{
        {CameraText::name, &CameraDraft::name, CameraSync::none},
        {CameraText::zoom, &CameraDraft::zoom, CameraSync::zoom},
        {CameraText::angle, &CameraDraft::angle, CameraSync::angle},
        {CameraText::focus, &CameraDraft::focus, CameraSync::none},
        {CameraText::aperture, &CameraDraft::aperture, CameraSync::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.field));
        const CameraDraft after = written(CameraDraft{}, c.field, QStringLiteral("f/2.8"));
        CameraDraft expected;
        expected.*c.text = QStringLiteral("f/2.8");
        EXPECT_EQ(after, expected) << "the typed text alone, lens untouched";
        EXPECT_EQ(shown(after, c.field), QStringLiteral("f/2.8"));
        EXPECT_EQ(syncAfter(c.field), c.sync);
    }
}

}  // namespace layer_sheet_rules_tests
}  // namespace kavren::testing

/*
 * Tests the mask commands of the app state on a ContentLayers fixture. A new mask is sized from
 * the composition rather than the layer, is appended and is selected. The number, mode and
 * inversion setters change only the mask they name, and only when that mask sits on the picked
 * layer. Each command records an undo step whose key names the command but not the mask. Steps
 * with the same key merge unless the fixture's clock is advanced in between.
 */
#include <vector>

#include <gtest/gtest.h>

#include "model/project/LayerFactories.h"
#include "tests/app/state/ContentLayers.h"

namespace kavren::testing {
namespace mask_commands_tests {

// The boxes scale with the 1920×1080 composition: a rectangle is inset by 0.15 of each side (288 =
// 0.15 × 1920, 1344 = 0.7 × 1920), an ellipse by 0.2, and a pen mask spans the whole frame.
TEST(MaskCommands, NewMasksAreSizedToTheComposition) {
    struct Case {
        const char* name;
        MaskKind kind;
        const char* title;
        double x, y, w, h;
    };
    const std::vector<Case> cases{
        {"rectangle", MaskKind::rectangle, "Rectangle Mask", 288, 162, 1344, 756},
        {"ellipse", MaskKind::ellipse, "Ellipse Mask", 384, 216, 1152, 648},
        {"pen", MaskKind::pen, "Pen Mask", 0, 0, 1920, 1080},
    };
    for (const Case& c : cases) {
        // Camera, light and null layers take masks too; the shape layer is smaller than the frame.
        for (const char* target : {"Shape", "Camera", "Null"}) {
            SCOPED_TRACE(std::string(c.name) + " on " + target);
            ContentLayers f(1920, 1080);
            f.pick(target);
            f.s.addMask(c.kind);
            const auto& masks = f.layer(target).masks;
            ASSERT_EQ(masks.size(), 1u);
            const Mask& m = masks[0];
            EXPECT_EQ(m.name, c.title);
            EXPECT_EQ(m.kind, c.kind);
            EXPECT_EQ(m.mode, MaskMode::add);
            EXPECT_FALSE(m.inverted);
            EXPECT_DOUBLE_EQ(m.x.value, c.x);
            EXPECT_DOUBLE_EQ(m.y.value, c.y);
            EXPECT_DOUBLE_EQ(m.width.value, c.w);
            EXPECT_DOUBLE_EQ(m.height.value, c.h);
            EXPECT_EQ(f.s.selectedMaskID(), std::optional<Uuid>(m.id));
            EXPECT_EQ(f.s.undoKey(), QStringLiteral("mask"));
            if (c.kind == MaskKind::pen) {
                ASSERT_EQ(m.points.size(), 4u);
                // The pen outline starts at the left middle, at 0.2 of the width and half the
                // height, and its second point rises to a quarter of the height.
                EXPECT_DOUBLE_EQ(m.points[0].x, 0.2 * 1920);
                EXPECT_DOUBLE_EQ(m.points[0].y, 0.5 * 1080);
                EXPECT_DOUBLE_EQ(m.points[1].y, 0.25 * 1080);
                EXPECT_TRUE(m.closed);
            }
        }
    }
}

TEST(MaskCommands, AMaskGoesLastAndIsSelected) {
    ContentLayers f;
    f.pick("Shape");
    f.s.addMask(MaskKind::rectangle);
    f.s.addMask(MaskKind::ellipse);
    f.s.addMask(MaskKind::pen);
    const auto& masks = f.layer("Shape").masks;
    ASSERT_EQ(masks.size(), 3u);
    EXPECT_EQ(masks[2].kind, MaskKind::pen);
    EXPECT_EQ(f.s.selectedMaskID(), std::optional<Uuid>(masks[2].id));
    // The clock is never advanced between the three adds, so they share one undo step.
    EXPECT_EQ(f.s.undoStack().size(), 1u) << "quick adds merge";
}

TEST(MaskCommands, AddMaskNeedsAnActiveComposition) {
    ContentLayers f;
    f.pick("Shape");
    f.s.setActiveCompID(std::nullopt);
    f.s.addMask(MaskKind::rectangle);
    EXPECT_TRUE(f.s.undoStack().empty());
    // Clearing the active composition stops the add entirely: no undo step is recorded and no mask
    // is selected.
    EXPECT_FALSE(f.s.selectedMaskID());
}

// A shape layer with two masks: a rectangle, then a pen mask.
struct MaskedLayer : ContentLayers {
    MaskedLayer() {
        change("Shape", [&](Layer& l) {
            // Both masks are built for 640×360, so their boxes do not depend on the fixture's
            // composition size.
            l.masks = {LayerFactory::rectangleMask(640, 360), LayerFactory::penMask(640, 360)};
        });
        pick("Shape");
    }
    // Reads the layer again on each call, so values taken after a command reflect the change.
    const Mask& mask(std::size_t i) const { return layer("Shape").masks[i]; }
};

TEST(MaskCommands, MaskKeysWriteTheirFieldOnly) {
    using F = AnimProp1 Mask::*;
    struct Case {
        const char* name;
        std::size_t mask;
        const char* key;
        double value;
        F field;
    };
    // The short keys map to fields ("w" sets width), and values are stored unclamped. A null field
    // marks a key that matches nothing, so the layer must stay unchanged while an undo step is
    // still recorded.
    const std::vector<Case> cases{
        {"negative feather", 0, "feather", -4, &Mask::feather},
        {"opacity above 100", 0, "opacity", 150, &Mask::opacity},
        {"expansion", 0, "expansion", -8, &Mask::expansion},
        {"x", 0, "x", 10, &Mask::x},
        {"y", 0, "y", 11, &Mask::y},
        {"negative w", 0, "w", -12, &Mask::width},
        {"h", 0, "h", 13, &Mask::height},
        {"box of a pen mask", 1, "w", 99, &Mask::width},
        {"the field's own name", 0, "width", 5, nullptr},
        {"wrong case", 0, "Feather", 5, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MaskedLayer f;
        // The other mask is selected so the last check can show that editing a mask does not move
        // the selection.
        const Uuid selected = f.mask(1 - c.mask).id;
        f.s.setSelectedMaskID(selected);
        Layer expected = f.layer("Shape");
        if (c.field) (expected.masks[c.mask].*c.field).value = c.value;
        f.s.setMaskNumber(f.mask(c.mask).id, QString::fromLatin1(c.key), c.value);
        EXPECT_EQ(f.layer("Shape"), expected) << "pen points never move";
        EXPECT_EQ(f.s.undoKey(), QStringLiteral("mask-") + QString::fromLatin1(c.key));
        EXPECT_EQ(f.s.undoStack().size(), 1u);
        EXPECT_EQ(f.s.selectedMaskID(), std::optional<Uuid>(selected));
    }
}

TEST(MaskCommands, AnimatedFeatherIsKeyed) {
    for (const bool linear : {true, false}) {
        SCOPED_TRACE(linear ? "linear preference" : "ease preference");
        MaskedLayer f;
        AppPreferences prefs = f.h.preferences->data();
        prefs.spatialInterpolationLinear = linear;
        f.h.preferences->setData(prefs);
        f.change("Shape", [](Layer& l) { l.masks[0].feather.upsertKey(0, 1, KeyInterpolation::linear); });
        // 0.99 s is frame 24.75, which snaps to frame 25, so the new key lands at 1.0 s.
        f.s.assignCurrentTime(0.99);  // frame 25 at 25 fps
        f.s.setMaskNumber(f.mask(0).id, QStringLiteral("feather"), 20);
        const AnimProp1& feather = f.mask(0).feather;
        ASSERT_EQ(feather.keyframes.size(), 2u);
        EXPECT_DOUBLE_EQ(feather.keyframes[1].time, 1.0);
        EXPECT_EQ(feather.keyframes[1].value, 20);
        EXPECT_EQ(feather.keyframes[1].interpolation, linear ? KeyInterpolation::linear : KeyInterpolation::ease);
        // Once the feather has keyframes, the edit writes a keyframe and leaves the static value
        // at its default 0.
        EXPECT_EQ(feather.value, 0);
    }
}

TEST(MaskCommands, ModeAndInversionSetTheNamedMask) {
    MaskedLayer f;
    f.s.setMaskMode(f.mask(1).id, MaskMode::subtract);
    EXPECT_EQ(f.mask(0).mode, MaskMode::add);
    EXPECT_EQ(f.mask(1).mode, MaskMode::subtract);
    EXPECT_EQ(f.s.undoKey(), QStringLiteral("mask-mode"));
    f.s.setMaskInverted(f.mask(0).id, true);
    f.s.setMaskInverted(f.mask(0).id, true);
    // Calling it twice with true keeps the flag true, which a toggle would not.
    EXPECT_TRUE(f.mask(0).inverted) << "sets, not toggles";
    EXPECT_FALSE(f.mask(1).inverted);
    EXPECT_EQ(f.s.undoKey(), QStringLiteral("mask-invert"));
    f.s.setMaskInverted(f.mask(0).id, false);
    EXPECT_FALSE(f.mask(0).inverted);
}

TEST(MaskCommands, AMaskOfAnotherLayerChangesNothing) {
    MaskedLayer f;
    f.change("Null", [](Layer& l) { l.masks = {LayerFactory::ellipseMask(640, 360)}; });
    const Uuid elsewhere = f.layer("Null").masks[0].id;
    const Project before = f.s.project();
    f.s.setMaskNumber(elsewhere, QStringLiteral("feather"), 5);
    f.s.setMaskMode(elsewhere, MaskMode::intersect);
    f.s.setMaskInverted(elsewhere, true);
    EXPECT_EQ(f.s.project(), before);
    // The project is unchanged, yet an undo step is still recorded.
    EXPECT_FALSE(f.s.undoStack().empty()) << "the funnel still records its step";
}

TEST(MaskCommands, QuickEditsMergeAcrossMasks) {
    MaskedLayer f;
    f.s.setMaskNumber(f.mask(0).id, QStringLiteral("feather"), 5);
    // Each 0.2 s advance stays inside the merge window, so feather edits to two different masks
    // merge.
    f.h.clock.t += 0.2;
    f.s.setMaskNumber(f.mask(1).id, QStringLiteral("feather"), 6);
    EXPECT_EQ(f.s.undoStack().size(), 1u) << "the mask id is not in the key";
    f.h.clock.t += 0.2;
    f.s.setMaskMode(f.mask(0).id, MaskMode::subtract);
    f.h.clock.t += 0.2;
    f.s.setMaskMode(f.mask(0).id, MaskMode::intersect);
    // The mode edits merge with each other but not with the feather step, because the undo key
    // differs.
    EXPECT_EQ(f.s.undoStack().size(), 2u);
    f.s.undo();
    // One undo reverts both mode changes back to add, and the next reverts both feathers.
    EXPECT_EQ(f.mask(0).mode, MaskMode::add) << "both mode changes undo together";
    f.s.undo();
    EXPECT_EQ(f.mask(0).feather.value, 0);
    EXPECT_EQ(f.mask(1).feather.value, 0);
}

}  // namespace mask_commands_tests
}  // namespace kavren::testing

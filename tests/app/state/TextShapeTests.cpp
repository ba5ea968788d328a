/*
 * Tests the text and shape content commands of the editor state on the ContentLayers fixture's
 * "Text" and "Shape" layers. Each command edits the picked layer's content and leaves an undo step
 * under a named undo key. The tables pin which fields each command writes, and how setText
 * re-centres anchors from the text's raster size. They also check how keyed properties gain a key
 * at the current time instead of a new constant, and which inputs are dropped. Most cases build a
 * fresh fixture, so the undo-stack counts start from zero.
 */
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "model/project/TextRasterSize.h"
#include "tests/app/state/ContentLayers.h"

namespace kavren::testing {
namespace text_shape_tests {

TEST(TextContentCommands, SetTextRecentresOnlyUnkeyedAnchors) {
    struct Case {
        const char* name;
        const char* string;
        bool keyX;
        bool keyY;
        double anchorX;  // expected for an unkeyed coordinate
        double anchorY;
    };
    // width = 100 + chars × 62 + 480, height = 100 + lines × 135 + 480 at size 100, tracking 0.
    const std::vector<Case> cases{
        {"two characters", "Hi", false, false, 352, 357.5},
        {"keyed x moves only y", "Hi", true, false, 0, 357.5},
        {"keyed y moves only x", "Hi", false, true, 352, 0},
        {"both keyed move nothing", "Hi", true, true, 0, 0},
        {"multi-line: the longest line and the line count", "ab\nabcd\n", false, false, (580 + 4 * 62) * 0.5,
         (580 + 3 * 135) * 0.5},
        {"the same string re-centres a hand-moved anchor", "Hello", false, false, (580 + 5 * 62) * 0.5,
         (580 + 135) * 0.5},
    };
    // Worked from the size formula above: "Hi" is 580 + 2 × 62 = 704 wide and 580 + 135 = 715
    // high, so its anchor goes to 352, 357.5. "ab\nabcd\n" counts its longest line, 4 characters,
    // and 3 lines, because the trailing newline opens an empty third line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContentLayers f;
        f.change("Text", [&](Layer& l) {
            // Non-zero anchors show that an unkeyed axis is re-centred rather than left where the
            // hand put it, even when the string is the same as before.
            l.anchorX.value = 3;  // moved by hand
            l.anchorY.value = 4;
            // A key at time 0 makes that axis animated; the expectation for it is then the whole
            // property unchanged.
            if (c.keyX) l.anchorX.upsertKey(0, 11, KeyInterpolation::linear);
            if (c.keyY) l.anchorY.upsertKey(0, 12, KeyInterpolation::linear);
            // The position must stay as set, because re-centring moves only the anchor.
            l.positionX.value = 77;
        });
        // Copied rather than referenced, so it keeps the values from before the edit.
        const Layer before = f.layer("Text");
        f.pick("Text");
        f.s.setText(QString::fromUtf8(c.string));
        const Layer& after = f.layer("Text");
        EXPECT_EQ(after.text->string, c.string);
        // Compared whole: a keyed axis must equal its property before the edit, and an unkeyed one
        // must equal the plain constant from the table.
        EXPECT_EQ(after.anchorX, c.keyX ? before.anchorX : AnimProp1::constant(c.anchorX));
        EXPECT_EQ(after.anchorY, c.keyY ? before.anchorY : AnimProp1::constant(c.anchorY));
        EXPECT_EQ(after.positionX, before.positionX);
        EXPECT_EQ(f.s.undoKey(), QStringLiteral("text"));
    }
}

TEST(TextContentCommands, FieldEditsNeverMoveTheAnchor) {
    struct Case {
        const char* name;
        std::function<void(AppState&)> command;
        QString undoKey;
        std::function<void(TextContent&)> expected;
    };
    // Zero and negative sizes are expected to be stored as given, with no clamping.
    const std::vector<Case> cases{
        {"font size 0 is stored", [](AppState& s) { s.setFontSize(0); }, QStringLiteral("font"),
         [](TextContent& t) { t.fontSize = 0; }},
        {"negative font size is stored", [](AppState& s) { s.setFontSize(-12); }, QStringLiteral("font"),
         [](TextContent& t) { t.fontSize = -12; }},
        {"font name", [](AppState& s) { s.setFontName(QStringLiteral("DejaVu Sans")); }, QStringLiteral("font-name"),
         [](TextContent& t) { t.fontName = "DejaVu Sans"; }},
        {"alignment", [](AppState& s) { s.setAlignment(TextAlign::right); }, QStringLiteral("align"),
         [](TextContent& t) { t.alignment = TextAlign::right; }},
        {"tracking", [](AppState& s) { s.setTracking(-3.5); }, QStringLiteral("track"),
         [](TextContent& t) { t.tracking = -3.5; }},
        {"colour",
         [](AppState& s) {
             s.updateTextColor(RGBA{0.1, 0.2, 0.3, 0.4});
         },
         QStringLiteral("text-color"),
         [](TextContent& t) {
             t.color = AnimColor(RGBA{0.1, 0.2, 0.3, 0.4});
         }},
    };
    for (const Case& c : cases) {
        // Each command also runs on the shape layer, which has no text. That layer must come out
        // unchanged, yet an undo step with the same key is still taken.
        for (const char* target : {"Text", "Shape"}) {
            SCOPED_TRACE(std::string(c.name) + " on " + target);
            ContentLayers f;
            f.pick(target);
            Layer expected = f.layer(target);
            // Only a layer with text gets the expected edit applied, so the shape layer's
            // expectation stays as it was.
            if (expected.text) c.expected(*expected.text);
            c.command(f.s);
            // Comparing the whole layer proves that the anchor does not follow a font, alignment,
            // tracking or colour change, unlike setText.
            EXPECT_EQ(f.layer(target), expected) << "anchor and everything else stay";
            EXPECT_EQ(f.s.undoStack().size(), 1u);
            EXPECT_EQ(f.s.undoKey(), c.undoKey);
        }
    }
}

TEST(TextContentCommands, AnimatorsAreAppended) {
    struct Case {
        const char* name;
        TextAnimatorKind kind;
        const char* title;
        double positionY;
    };
    const std::vector<Case> cases{
        {"position", TextAnimatorKind::position, "Position", -40},
        {"opacity", TextAnimatorKind::opacity, "Opacity", 0},
        {"scale", TextAnimatorKind::scale, "Scale", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContentLayers f;
        f.pick("Text");
        // Adding the same kind twice appends two animators with distinct ids; the checks read the
        // second one.
        f.s.addAnimator(c.kind);
        f.s.addAnimator(c.kind);
        const auto& animators = f.layer("Text").text->animators;
        ASSERT_EQ(animators.size(), 2u) << "the same kind twice gives two";
        EXPECT_NE(animators[0].id, animators[1].id);
        const TextAnimator& a = animators[1];
        EXPECT_EQ(a.kind, c.kind);
        EXPECT_EQ(a.name, c.title);
        EXPECT_EQ(a.positionX, AnimProp1::constant(0));
        // Only the position kind starts with a y offset, -40. Opacity and scale start at 100, and
        // the range covers 0 to 100 with no offset.
        EXPECT_EQ(a.positionY, AnimProp1::constant(c.positionY));
        EXPECT_EQ(a.opacity, AnimProp1::constant(100));
        EXPECT_EQ(a.scale, AnimProp1::constant(100));
        EXPECT_EQ(a.rangeStart, AnimProp1::constant(0));
        EXPECT_EQ(a.rangeEnd, AnimProp1::constant(100));
        EXPECT_EQ(a.rangeOffset, AnimProp1::constant(0));
        EXPECT_EQ(f.s.undoKey(), QStringLiteral("animator"));
    }
}

TEST(TextContentCommands, AnimatorOffsetsKeyOrReplaceAndOtherwiseChangeNothing) {
    ContentLayers f;
    f.pick("Text");
    f.s.addAnimator(TextAnimatorKind::position);
    f.s.addAnimator(TextAnimatorKind::position);
    const Uuid first = f.layer("Text").text->animators[0].id;
    const Uuid second = f.layer("Text").text->animators[1].id;
    // Keys at 0 and 4 make the second animator's y animated, while the first animator stays
    // constant.
    f.change("Text", [](Layer& l) {
        l.text->animators[1].positionY.upsertKey(0, 5, KeyInterpolation::ease);
        l.text->animators[1].positionY.upsertKey(4, 9, KeyInterpolation::ease);
    });
    f.s.setCurrentTime(2.013);  // snaps to 2.0 at 25 fps

    f.later();
    // An unkeyed offset is replaced by a constant.
    f.s.setAnimator(first, QStringLiteral("x"), 12);
    EXPECT_EQ(f.layer("Text").text->animators[0].positionX, AnimProp1::constant(12));
    EXPECT_EQ(f.s.undoKey(), QStringLiteral("animator-value"));

    f.later();
    // A keyed offset gains a key at the snapped 2.0, between the keys at 0 and 4. The new key is
    // expected to be linear even though its neighbours ease.
    f.s.setAnimator(second, QStringLiteral("y"), 7);
    const AnimProp1& y = f.layer("Text").text->animators[1].positionY;
    ASSERT_EQ(y.keyframes.size(), 3u);
    EXPECT_DOUBLE_EQ(y.keyframes[1].time, 2.0);
    EXPECT_EQ(y.keyframes[1].value, 7);
    EXPECT_EQ(y.keyframes[1].interpolation, KeyInterpolation::linear);
    EXPECT_EQ(f.layer("Text").text->animators[0].positionY, AnimProp1::constant(-40)) << "the other animator";

    struct Case {
        const char* name;
        Uuid id;
        QString key;
        double value;
        bool stepTaken;
    };
    // An unknown key name, a wrong case included, or an unknown animator still takes an undo step
    // but writes nothing. A non-finite value takes no step at all.
    const std::vector<Case> nothing{
        {"another key", first, QStringLiteral("X"), 3, true},
        {"an unknown animator", Uuid::random(), QStringLiteral("x"), 3, true},
        {"not a number", first, QStringLiteral("x"), std::numeric_limits<double>::quiet_NaN(), false},
        {"infinite", first, QStringLiteral("y"), std::numeric_limits<double>::infinity(), false},
    };
    for (const Case& c : nothing) {
        SCOPED_TRACE(c.name);
        f.later();
        const Layer before = f.layer("Text");
        const std::size_t steps = f.s.undoStack().size();
        f.s.setAnimator(c.id, c.key, c.value);
        EXPECT_EQ(f.layer("Text"), before);
        // The step count tells the two ways of doing nothing apart.
        EXPECT_EQ(f.s.undoStack().size(), steps + (c.stepTaken ? 1 : 0));
    }
}

TEST(TextContentCommands, TypewriterRevealsOverAtMostTwoAndAHalfSeconds) {
    struct Case {
        const char* name;
        double duration;
        double reveal;
    };
    // The reveal ends at 2.5 s or at the composition's end, whichever comes first: a 10 s
    // composition gives 2.5 and a 1.5 s one gives 1.5.
    const std::vector<Case> cases{
        {"long composition", 10, 2.5},
        {"short composition", 1.5, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContentLayers f(640, 360, c.duration);
        f.pick("Text");
        f.s.addAnimator(TextAnimatorKind::typewriter);
        f.pick("Shape");
        f.s.addAnimator(TextAnimatorKind::typewriter);  // dropped: no text
        const auto& animators = f.layer("Text").text->animators;
        ASSERT_EQ(animators.size(), 1u);
        EXPECT_EQ(animators[0].name, "Typewriter");
        const auto& keys = animators[0].rangeEnd.keyframes;
        ASSERT_EQ(keys.size(), 2u);
        EXPECT_EQ(keys[0].time, 0);
        EXPECT_EQ(keys[0].value, 0);
        EXPECT_EQ(keys[1].time, c.reveal);
        EXPECT_EQ(keys[1].value, 100);
        // Adding an animator to the shape created no text content.
        EXPECT_FALSE(f.layer("Shape").text);
    }
}

TEST(ShapeContentCommands, ShapeKeysWriteTheirFieldOnly) {
    using F = AnimProp1 ShapeContent::*;
    struct Case {
        const char* name;
        const char* key;
        double value;
        F field;
    };
    // Keys are short names, not field names: copies, ox, oy, rot and scale write the repeater
    // fields, while the field's own name or a wrong case writes nothing. Values are stored as
    // given, so a trim start of 120 past the end, 2.5 copies and -1 copies all pass unclamped.
    const std::vector<Case> cases{
        {"stroke width", "strokeWidth", 9, &ShapeContent::strokeWidth},
        {"trim start beyond the end", "trimStart", 120, &ShapeContent::trimStart},
        {"trim end", "trimEnd", 40, &ShapeContent::trimEnd},
        {"trim offset", "trimOffset", -30, &ShapeContent::trimOffset},
        {"fractional copies", "copies", 2.5, &ShapeContent::repeaterCopies},
        {"negative copies", "copies", -1, &ShapeContent::repeaterCopies},
        {"offset x", "ox", 12, &ShapeContent::repeaterOffsetX},
        {"offset y", "oy", 13, &ShapeContent::repeaterOffsetY},
        {"rotation", "rot", 45, &ShapeContent::repeaterRotation},
        {"scale", "scale", 80, &ShapeContent::repeaterScale},
        {"the field's own name", "repeaterCopies", 5, nullptr},
        {"wrong case", "StrokeWidth", 5, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContentLayers f;
        f.pick("Shape");
        ShapeContent expected = *f.layer("Shape").shape;
        // A null field means the shape must come out unchanged.
        if (c.field) (expected.*c.field).value = c.value;
        f.s.setShapeNumber(QString::fromLatin1(c.key), c.value);
        EXPECT_EQ(*f.layer("Shape").shape, expected);
        EXPECT_EQ(f.s.undoStack().size(), 1u);
        // The undo key is built from the key text, even for a name that writes nothing.
        EXPECT_EQ(f.s.undoKey(), QStringLiteral("shape-") + QString::fromLatin1(c.key));

        f.later();
        f.pick("Text");
        const Layer text = f.layer("Text");
        // On a layer without shape content the same call changes nothing but still adds a second
        // step.
        f.s.setShapeNumber(QString::fromLatin1(c.key), c.value);
        EXPECT_EQ(f.layer("Text"), text) << "no shape, no change";
        EXPECT_EQ(f.s.undoStack().size(), 2u);
    }
}

TEST(ShapeContentCommands, AnimatedTrimEndIsKeyedAfterThePreference) {
    for (const bool linear : {true, false}) {
        SCOPED_TRACE(linear ? "linear preference" : "ease preference");
        ContentLayers f;
        AppPreferences prefs = f.h.preferences->data();
        prefs.spatialInterpolationLinear = linear;
        f.h.preferences->setData(prefs);
        // A key at 0 makes trim end animated, so the edit adds a key instead of setting the
        // constant.
        f.change("Shape", [](Layer& l) { l.shape->trimEnd.upsertKey(0, 0, KeyInterpolation::linear); });
        f.s.assignCurrentTime(0.5);  // rounds to frame 13 at 25 fps, 0.52 s
        f.pick("Shape");
        f.s.setShapeNumber(QStringLiteral("trimEnd"), 60);
        const AnimProp1& trimEnd = f.layer("Shape").shape->trimEnd;
        ASSERT_EQ(trimEnd.keyframes.size(), 2u);
        EXPECT_DOUBLE_EQ(trimEnd.keyframes[1].time, 0.52);
        EXPECT_EQ(trimEnd.keyframes[1].value, 60);
        // The new key's interpolation comes from the spatial-interpolation preference, not from
        // the existing linear key.
        EXPECT_EQ(trimEnd.keyframes[1].interpolation, linear ? KeyInterpolation::linear : KeyInterpolation::ease);
        // The constant value keeps its starting 100, because a keyed property only gains a key.
        EXPECT_EQ(trimEnd.value, 100);
    }
}

TEST(ShapeContentCommands, ColoursReplaceKeyedColoursWhole) {
    struct Case {
        const char* name;
        const char* layer;
        std::function<void(AppState&, const RGBA&)> command;
        std::function<AnimColor&(Layer&)> colour;
        QString undoKey;
    };
    const std::vector<Case> cases{
        {"fill", "Shape", [](AppState& s, const RGBA& c) { s.setShapeFill(c); },
         [](Layer& l) -> AnimColor& { return l.shape->fill; }, QStringLiteral("fill")},
        {"stroke", "Shape", [](AppState& s, const RGBA& c) { s.setShapeStroke(c); },
         [](Layer& l) -> AnimColor& { return l.shape->stroke; }, QStringLiteral("stroke")},
        {"text", "Text", [](AppState& s, const RGBA& c) { s.updateTextColor(c); },
         [](Layer& l) -> AnimColor& { return l.text->color; }, QStringLiteral("text-color")},
    };
    const RGBA colour{0.25, 0.5, 0.75, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContentLayers f;
        // The colour starts with keys on red and an expression on green. A shape layer also starts
        // with its fill and stroke switched off.
        f.change(c.layer, [&](Layer& l) {
            AnimColor& animated = c.colour(l);
            animated.r.upsertKey(0, 0, KeyInterpolation::linear);
            animated.r.upsertKey(1, 1, KeyInterpolation::linear);
            animated.g.expression = "wiggle(1, 1)";
            if (l.shape) l.shape->fillEnabled = l.shape->strokeEnabled = false;
        });
        f.s.assignCurrentTime(1);  // on a key: still replaced whole
        f.pick(c.layer);
        Layer expected = f.layer(c.layer);
        // The expectation is the whole colour replaced by a plain constant, with the rest of the
        // layer as it was.
        c.colour(expected) = AnimColor(colour);
        c.command(f.s, colour);
        EXPECT_EQ(f.layer(c.layer), expected) << "no keys, no expression, nothing switched on";
        EXPECT_EQ(f.s.undoKey(), c.undoKey);
    }
}

TEST(ShapeContentCommands, FlagsWriteOnlyWhatIsGiven) {
    struct Case {
        const char* name;
        std::optional<bool> fill, stroke, repeater;
        bool fillAfter, strokeAfter, repeaterAfter;
    };
    // The shape starts with fill and stroke on and the repeater off.
    const std::vector<Case> cases{
        {"stroke off", std::nullopt, false, std::nullopt, true, false, false},
        {"fill off", false, std::nullopt, std::nullopt, false, true, false},
        {"repeater on", std::nullopt, std::nullopt, true, true, true, true},
        {"none given", std::nullopt, std::nullopt, std::nullopt, true, true, false},
        {"all given", false, false, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContentLayers f;
        f.pick("Shape");
        // A nullopt leaves that flag as it is; a given value is written whether or not it changes
        // the flag.
        f.s.setShapeFlag(c.fill, c.stroke, c.repeater);
        const ShapeContent& shape = *f.layer("Shape").shape;
        EXPECT_EQ(shape.fillEnabled, c.fillAfter);
        EXPECT_EQ(shape.strokeEnabled, c.strokeAfter);
        EXPECT_EQ(shape.repeaterEnabled, c.repeaterAfter);
        EXPECT_EQ(f.s.undoKey(), QStringLiteral("shape-flag"));
    }
    // Switching fill and then stroke quickly is one step.
    ContentLayers f;
    f.pick("Shape");
    f.s.setShapeFlag(false, std::nullopt, std::nullopt);
    // Only 0.2 s later on the fake clock, the second flag edit joins the first step, so one undo
    // restores both flags.
    f.h.clock.t += 0.2;
    f.s.setShapeFlag(std::nullopt, false, std::nullopt);
    EXPECT_EQ(f.s.undoStack().size(), 1u);
    f.s.undo();
    EXPECT_TRUE(f.layer("Shape").shape->fillEnabled);
    EXPECT_TRUE(f.layer("Shape").shape->strokeEnabled);
}

}  // namespace text_shape_tests
}  // namespace kavren::testing

/*
 * Tests AppState's keyframe editing on the KeyedLayer fixture, whose positionX track holds three
 * keys with the second valued 20. It covers setting interpolation and ease sides, the numeric
 * value prompt, expressions, which track the graph edits, easeGraph's choice of key and
 * applyInterpolation. Each test checks the keys themselves together with the undo key, the undo
 * step count, the selection and focus, and the refusals on a locked layer.
 */
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/state/AppState.h"
#include "tests/app/state/KeyframeTestSupport.h"

namespace kavren::testing {
namespace keyframe_editing_tests {

// Status text expected whenever an edit is refused on the fixture's layer, named Red, while it is
// locked.
const QString kLayerLocked = QStringLiteral("Unlock Red to edit it. The lock switch still turns it off.");

// A non-hold mode also rewrites the previous key's interpolation and easeOut, since they shape the
// same span, while hold leaves the previous key untouched; the next key's easeIn never changes.
TEST(KeyframeEditing, InterpolationChangesTheKeyAndForNonHoldTheOneBefore) {
    struct Case {
        const char* name;
        KeyInterpolation mode;
        TemporalEase ease;
        bool previousFollows;
    };
    const std::vector<Case> cases{
        {"hold", KeyInterpolation::hold, TemporalEase::linear, false},
        {"linear", KeyInterpolation::linear, TemporalEase::linear, true},
        {"ease", KeyInterpolation::ease, TemporalEase::easy, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyedLayer f;
        // Only the middle key is selected, so keys[0] is the one before it and keys[2] the one
        // after.
        f.focusWith({f.keys[1]});
        const AnimProp1::Key before = f.key(f.keys[0]);
        f.state().setSelectedInterpolation(c.mode);
        EXPECT_EQ(f.state().undoKey(), QStringLiteral("interp"));
        const AnimProp1::Key key = f.key(f.keys[1]);
        EXPECT_EQ(key.interpolation, c.mode);
        EXPECT_EQ(key.easeIn, c.ease);
        EXPECT_EQ(key.easeOut, c.ease);
        const AnimProp1::Key previous = f.key(f.keys[0]);
        if (c.previousFollows) {
            EXPECT_EQ(previous.interpolation, c.mode);
            EXPECT_EQ(previous.easeOut, c.ease);
        } else {
            EXPECT_EQ(previous, before);
        }
        EXPECT_EQ(f.key(f.keys[2]).easeIn, TemporalEase{});
    }
}

TEST(KeyframeEditing, InterpolationNeedsFocusLayerAndSelection) {
    KeyedLayer f;
    f.focusWith({});
    const std::size_t steps = f.state().undoStack().size();
    // With nothing selected the call is a no-op and pushes no undo step.
    f.state().setSelectedInterpolation(KeyInterpolation::hold);
    EXPECT_EQ(f.state().undoStack().size(), steps);
}

TEST(KeyframeEditing, EaseSides) {
    struct Case {
        const char* name;
        bool incoming, outgoing;
        TemporalEase in, out;
        KeyInterpolation mode;
    };
    // Setting either side gives ease interpolation with easy on the chosen sides and the default
    // ease elsewhere; setting neither falls back to linear.
    const std::vector<Case> cases{
        {"ease in", true, false, TemporalEase::easy, TemporalEase{}, KeyInterpolation::ease},
        {"ease out", false, true, TemporalEase{}, TemporalEase::easy, KeyInterpolation::ease},
        {"both", true, true, TemporalEase::easy, TemporalEase::easy, KeyInterpolation::ease},
        {"neither", false, false, TemporalEase{}, TemporalEase{}, KeyInterpolation::linear},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyedLayer f;
        f.focusWith({f.keys[1]});
        const std::size_t steps = f.state().undoStack().size();
        f.state().setSelectedEase(c.incoming, c.outgoing);
        // Recorded even when nothing changes.
        EXPECT_EQ(f.state().undoStack().size(), steps + 1);
        EXPECT_EQ(f.state().undoKey(), QStringLiteral("ease-side"));
        const AnimProp1::Key key = f.key(f.keys[1]);
        EXPECT_EQ(key.easeIn, c.in);
        EXPECT_EQ(key.easeOut, c.out);
        EXPECT_EQ(key.interpolation, c.mode);
    }
}

TEST(KeyframeEditing, EaseOnALockedLayerIsRefused) {
    KeyedLayer f;
    f.focusWith({f.keys[1]});
    f.setLocked(true);
    const std::size_t steps = f.state().undoStack().size();
    f.state().setSelectedEase(true, true);
    // The refusal shows the lock text, pushes no step and leaves easeIn at its default.
    EXPECT_EQ(f.state().status(), kLayerLocked);
    EXPECT_EQ(f.state().undoStack().size(), steps);
    EXPECT_EQ(f.key(f.keys[1]).easeIn, TemporalEase{});
}

TEST(KeyframeEditing, PromptShowsTheFormattedValue) {
    struct Case {
        const char* name;
        double value;
        std::string text;
    };
    // Values are shown with two decimals unless within rounding of a whole number: 12.0004 shows
    // as "12", 0.3333 as "0.33" and 2.5 as "2.50".
    const std::vector<Case> cases{
        {"near a whole number", 12.0004, "12"},
        {"two decimals", 2.5, "2.50"},
        {"negative", -1.25, "-1.25"},
        {"rounded", 0.3333, "0.33"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyedLayer f;
        Project project = f.state().project();
        AnimProp1 prop = project.compositions.front().layers.front().anim(PropID::positionX);
        prop.keyframes[1].value = c.value;
        project.compositions.front().layers.front().setAnim(PropID::positionX, prop);
        f.state().setProject(project);

        // Opening the prompt also selects that key alone and focuses its track, so confirming
        // edits the right key.
        f.state().beginKeyValueEdit(f.track, f.layerID, f.keys[1]);
        ASSERT_TRUE(f.state().keyValuePrompt());
        EXPECT_EQ(f.state().keyValuePrompt()->text, c.text);
        EXPECT_EQ(f.state().keyValuePrompt()->keyID, f.keys[1]);
        EXPECT_EQ(f.state().selectedKeyIDs(), std::set<Uuid>{f.keys[1]});
        EXPECT_EQ(f.state().selectedKeyID(), f.keys[1]);
        EXPECT_EQ(f.state().trackFocus(), f.track);
    }
}

TEST(KeyframeEditing, PromptForAnUnknownKeyStaysClosed) {
    KeyedLayer f;
    // A random key id is in no track, so neither the prompt nor the track focus opens.
    f.state().beginKeyValueEdit(f.track, f.layerID, Uuid::random());
    EXPECT_FALSE(f.state().keyValuePrompt());
    EXPECT_FALSE(f.state().trackFocus());
}

TEST(KeyframeEditing, PromptWritesOnlyAWholeFiniteNumber) {
    struct Case {
        const char* name;
        std::string text;
        std::optional<double> written;
    };
    // The whole text must parse as a finite number: "1e2" is accepted, while a leading blank, a
    // comma, trailing text, nan, inf and an overflowing 1e999 are all refused.
    const std::vector<Case> cases{
        {"plain", "12.5", 12.5},
        {"exponent", "1e2", 100},
        {"leading blank", " 12.5", std::nullopt},
        {"empty", "", std::nullopt},
        {"decimal comma", "12,5", std::nullopt},
        {"trailing text", "12.5px", std::nullopt},
        {"not a number", "nan", std::nullopt},
        {"infinity", "inf", std::nullopt},
        {"overflow", "1e999", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyedLayer f;
        f.state().beginKeyValueEdit(f.track, f.layerID, f.keys[1]);
        KeyValuePrompt prompt = *f.state().keyValuePrompt();
        prompt.text = c.text;
        f.state().setKeyValuePrompt(prompt);
        const std::size_t steps = f.state().undoStack().size();
        f.state().applyKeyValueEdit();
        EXPECT_FALSE(f.state().keyValuePrompt());
        // A refused entry leaves the fixture's original value of 20.
        EXPECT_DOUBLE_EQ(f.key(f.keys[1]).value, c.written.value_or(20));
        // Only an accepted value pushes a step; either way the prompt closes.
        EXPECT_EQ(f.state().undoStack().size(), steps + (c.written ? 1 : 0));
        if (c.written) {
            EXPECT_EQ(f.state().undoKey(), QStringLiteral("key-value"));
        }
    }
}

TEST(KeyframeEditing, PromptOnALockedLayerOpensButItsConfirmationIsRefused) {
    KeyedLayer f;
    f.setLocked(true);
    f.state().beginKeyValueEdit(f.track, f.layerID, f.keys[1]);
    // The prompt still opens on a locked layer; the lock is enforced only when it is confirmed.
    ASSERT_TRUE(f.state().keyValuePrompt());
    f.state().applyKeyValueEdit();
    EXPECT_FALSE(f.state().keyValuePrompt());
    // Confirming closes the prompt, shows the lock text and keeps the value at 20.
    EXPECT_EQ(f.state().status(), kLayerLocked);
    EXPECT_DOUBLE_EQ(f.key(f.keys[1]).value, 20);
}

TEST(KeyframeEditing, ExpressionsAreStoredTrimmedEvenWhenInvalid) {
    struct Case {
        const char* name;
        QString text;
        std::optional<std::string> stored;
        bool error;
    };
    // Text is trimmed before storing; all-blank text removes the expression, and invalid text is
    // stored trimmed while an error is set.
    const std::vector<Case> cases{
        {"trimmed", QStringLiteral("   wiggle(2, 20)\n"), "wiggle(2, 20)", false},
        {"blank removes", QStringLiteral("  \n "), std::nullopt, false},
        {"invalid is kept", QStringLiteral("wiggle(2, "), "wiggle(2,", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyedLayer f;
        f.state().select(f.layerID, false);
        Project project = f.state().project();
        AnimProp1 prop = project.compositions.front().layers.front().anim(PropID::positionX);
        // An existing expression and an "old" error are set first, so each case must replace or
        // clear both.
        prop.expression = "time";
        project.compositions.front().layers.front().setAnim(PropID::positionX, prop);
        f.state().setProject(project);
        f.state().setExpressionError(QStringLiteral("old"));

        f.state().setTrackExpression(f.track, c.text);
        EXPECT_EQ(f.prop().expression, c.stored);
        // A valid or blank expression clears the stale error, and an invalid one replaces it with
        // a non-empty message.
        EXPECT_EQ(f.state().expressionError().has_value(), c.error);
        if (c.error) {
            EXPECT_FALSE(f.state().expressionError()->isEmpty());
        }
        EXPECT_EQ(f.state().undoKey(), QStringLiteral("expr"));
    }
}

TEST(KeyframeEditing, ExpressionWithoutAPrimaryLayerOnlyValidates) {
    KeyedLayer f;
    const std::size_t steps = f.state().undoStack().size();
    // No layer is selected, so the text is only validated: the error is set, but no step is pushed
    // and the property keeps no expression.
    f.state().setTrackExpression(f.track, QStringLiteral("wiggle(2, "));
    EXPECT_TRUE(f.state().expressionError());
    EXPECT_EQ(f.state().undoStack().size(), steps);
    EXPECT_FALSE(f.prop().expression);
}

TEST(KeyframeEditing, GraphTrackIsTheFocusElseTheSelectedProperty) {
    KeyedLayer f;
    // With neither focus nor a selected property there is no graph track.
    EXPECT_FALSE(f.state().graphTrack());
    f.state().setSelectedProp(PropID::scaleX);
    EXPECT_EQ(f.state().graphTrack(), TrackProp::transform(PropID::scaleX));
    f.state().setTrackFocus(TrackProp::cameraZoom());
    // Track focus takes precedence over the selected property, even for a camera track.
    EXPECT_EQ(f.state().graphTrack(), TrackProp::cameraZoom());
}

TEST(KeyframeEditing, EaseGraphPicksTheKeyAtThePlayheadElseTheLastStored) {
    // 32 fps: half a frame is 1/64 s, so the distances below are exact. The keys are stored out
    // of time order, so the last stored key is not the latest.
    struct Case {
        const char* name;
        double playhead;
        int expected;
    };
    const std::vector<Case> cases{
        {"0.4 frames from a key", 3.0 + 0.4 / 32, 1},
        {"exactly half a frame", 0.5 + 0.5 / 32, 2},
        {"far from every key", 2.25, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first argument gives the three key times, in stored order, and the second the frame
        // rate.
        KeyedLayer f({0.5, 3.0, 1.5}, 32);
        f.state().select(f.layerID, false);
        f.state().setSelectedProp(PropID::positionX);
        f.state().assignCurrentTime(c.playhead);
        // With no key selected, the chosen key becomes the selection and focus before hold is
        // applied, under the same "interp" undo key.
        f.state().easeGraph(KeyInterpolation::hold);
        const Uuid chosen = f.keys[c.expected];
        EXPECT_EQ(f.state().selectedKeyIDs(), std::set<Uuid>{chosen});
        EXPECT_EQ(f.state().selectedKeyID(), chosen);
        EXPECT_EQ(f.state().trackFocus(), f.track);
        EXPECT_EQ(f.key(chosen).interpolation, KeyInterpolation::hold);
        EXPECT_EQ(f.state().undoKey(), QStringLiteral("interp"));
    }
}

TEST(KeyframeEditing, EaseGraphKeepsAnExistingSelection) {
    KeyedLayer f;
    f.focusWith({f.keys[0]});
    // 1.5 s would otherwise pick a key, but the existing selection of keys[0] wins and keys[1]
    // stays linear.
    f.state().assignCurrentTime(1.5);
    f.state().easeGraph(KeyInterpolation::hold);
    EXPECT_EQ(f.state().selectedKeyIDs(), std::set<Uuid>{f.keys[0]});
    EXPECT_EQ(f.key(f.keys[0]).interpolation, KeyInterpolation::hold);
    EXPECT_EQ(f.key(f.keys[1]).interpolation, KeyInterpolation::linear);
}

TEST(KeyframeEditing, EaseGraphWithoutATrackDoesNothing) {
    KeyedLayer f;
    f.state().select(f.layerID, false);
    const std::size_t steps = f.state().undoStack().size();
    // A selected layer without a selected property or focused track gives no track, so no step is
    // pushed and no key is selected.
    f.state().easeGraph(KeyInterpolation::ease);
    EXPECT_EQ(f.state().undoStack().size(), steps);
    EXPECT_TRUE(f.state().selectedKeyIDs().empty());
}

TEST(KeyframeEditing, ApplyInterpolationActsOnTheSelectedKeyOfTheSelectedProperty) {
    KeyedLayer f;
    f.focusWith({f.keys[2]});
    // As with setSelectedInterpolation, ease reaches the selected key and the one before it, but
    // this path is keyed "ease" rather than "interp".
    f.state().applyInterpolation(KeyInterpolation::ease);
    EXPECT_EQ(f.state().undoKey(), QStringLiteral("ease"));
    EXPECT_EQ(f.key(f.keys[2]).interpolation, KeyInterpolation::ease);
    EXPECT_EQ(f.key(f.keys[1]).interpolation, KeyInterpolation::ease);
    EXPECT_EQ(f.key(f.keys[0]).interpolation, KeyInterpolation::linear);
}

TEST(KeyframeEditing, ApplyInterpolationWithOnlyACameraTrackDoesNothing) {
    KeyedLayer f;
    f.focusWith({f.keys[2]});
    f.state().setSelectedProp(std::nullopt);
    // The focused camera track is not the layer's property, and with no selected property nothing
    // changes and no step is pushed.
    f.state().setTrackFocus(TrackProp::cameraZoom());
    const std::size_t steps = f.state().undoStack().size();
    f.state().applyInterpolation(KeyInterpolation::hold);
    EXPECT_EQ(f.state().undoStack().size(), steps);
    EXPECT_EQ(f.key(f.keys[2]).interpolation, KeyInterpolation::linear);
}

}  // namespace keyframe_editing_tests
}  // namespace kavren::testing

/*
 * Checks that the camera, light, text, shape and mask commands of AppState refuse to act when no
 * layer is primary, when the layer is locked, or when given a NaN or infinite value.
 * `everyCommand` builds a table of commands; each row pairs a command with the layer it edits and
 * a callable that gets the state and the id of the mask `giveMask` puts on the Shape layer. The
 * first test is the control: it proves that every row changes its layer and records one undo step
 * when allowed. This keeps the refusal tests, which only compare the project before and after,
 * from passing for the wrong reason. Each loop pass builds a fresh `ContentLayers`, so no
 * command's edits or undo steps carry into the next, and `SCOPED_TRACE` tags each failure with the
 * row's name.
 */
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "model/project/LayerFactories.h"
#include "tests/app/state/ContentLayers.h"

namespace kavren::testing {
namespace content_command_refusals_tests {

// One row of the command table, kept as data so that all three refusal rules loop over the same
// list.
struct Command {
    const char* name;
    const char* layer;  // the layer of the kind the command edits
    // Only the mask number, mask mode and mask inversion rows use the mask id; every other row
    // ignores it.
    std::function<void(AppState&, const Uuid& maskID)> run;
};

// Every camera, light, text, shape and mask command, with an argument that would change its layer.
std::vector<Command> everyCommand() {
    // Builds QStrings from the Latin-1 literals used as property names and text; only the rows
    // that need such an argument capture it.
    const auto q = [](const char* s) { return QString::fromLatin1(s); };
    // Each argument differs from what `ContentLayers` sets up, for example `twoNode` against the
    // camera's `oneNode` and `spot` against the point light, so the control test can see a change.
    return {
        {"camera node", "Camera", [](AppState& s, const Uuid&) { s.setCameraNode(CameraNodeType::twoNode); }},
        {"focal length", "Camera", [](AppState& s, const Uuid&) { s.setFocalLength(85); }},
        {"depth of field", "Camera", [](AppState& s, const Uuid&) { s.setDOF(true); }},
        {"camera number", "Camera", [q](AppState& s, const Uuid&) { s.setCameraNumber(q("zoom"), 3); }},
        {"light type", "Light", [](AppState& s, const Uuid&) { s.setLightType(LightType::spot); }},
        {"light colour", "Light",
         [](AppState& s, const Uuid&) {
             s.setLightColor(RGBA{0, 1, 0, 1});
         }},
        {"shadows", "Light", [](AppState& s, const Uuid&) { s.setLightShadows(true); }},
        {"light number", "Light", [q](AppState& s, const Uuid&) { s.setLightNumber(q("cone"), 3); }},
        {"text", "Text", [q](AppState& s, const Uuid&) { s.setText(q("Other")); }},
        {"font size", "Text", [](AppState& s, const Uuid&) { s.setFontSize(50); }},
        {"font name", "Text", [q](AppState& s, const Uuid&) { s.setFontName(q("Other")); }},
        {"alignment", "Text", [](AppState& s, const Uuid&) { s.setAlignment(TextAlign::right); }},
        {"tracking", "Text", [](AppState& s, const Uuid&) { s.setTracking(3); }},
        {"text colour", "Text",
         [](AppState& s, const Uuid&) {
             s.updateTextColor(RGBA{0, 1, 0, 1});
         }},
        {"animator", "Text", [](AppState& s, const Uuid&) { s.addAnimator(TextAnimatorKind::scale); }},
        {"fill", "Shape",
         [](AppState& s, const Uuid&) {
             // Green differs from the red fill that `ContentLayers` gives the shape.
             s.setShapeFill(RGBA{0, 1, 0, 1});
         }},
        {"stroke", "Shape",
         [](AppState& s, const Uuid&) {
             // Green differs from the blue stroke that `ContentLayers` gives the shape.
             s.setShapeStroke(RGBA{0, 1, 0, 1});
         }},
        {"flag", "Shape", [](AppState& s, const Uuid&) { s.setShapeFlag(false, std::nullopt, std::nullopt); }},
        {"shape number", "Shape", [q](AppState& s, const Uuid&) { s.setShapeNumber(q("copies"), 7); }},
        {"add mask", "Shape", [](AppState& s, const Uuid&) { s.addMask(MaskKind::ellipse); }},
        {"mask number", "Shape", [q](AppState& s, const Uuid& m) { s.setMaskNumber(m, q("feather"), 3); }},
        {"mask mode", "Shape", [](AppState& s, const Uuid& m) { s.setMaskMode(m, MaskMode::subtract); }},
        {"mask inversion", "Shape", [](AppState& s, const Uuid& m) { s.setMaskInverted(m, true); }},
    };
}

// Gives the shape layer one mask, recording nothing.
Uuid giveMask(ContentLayers& f) {
    // The mask is sized to the default 640×360 composition of `ContentLayers`.
    const Mask mask = LayerFactory::rectangleMask(640, 360);
    // This goes through `change`, so no undo step is recorded and the tests can demand an undo
    // stack of exactly zero or one entry.
    f.change("Shape", [&](Layer& l) { l.masks = {mask}; });
    return mask.id;
}

// Control test: a primary, unlocked layer accepts each command.
TEST(ContentCommandRefusals, EveryCommandChangesItsOwnKindOfLayer) {
    for (const Command& c : everyCommand()) {
        SCOPED_TRACE(c.name);
        ContentLayers f;
        const Uuid mask = giveMask(f);
        const Layer before = f.layer(c.layer);
        // Without this, the command would be refused in the way the next test expects.
        f.pick(c.layer);
        c.run(f.s, mask);
        EXPECT_NE(f.layer(c.layer), before) << "the check below would prove nothing";
        // Exactly one step is expected, so a command must neither record nothing nor record twice.
        EXPECT_EQ(f.s.undoStack().size(), 1u);
    }
}

// `pick` is never called here, so each command runs with no layer chosen.
TEST(ContentCommandRefusals, NothingWithoutAPrimaryLayer) {
    for (const Command& c : everyCommand()) {
        SCOPED_TRACE(c.name);
        ContentLayers f;
        const Uuid mask = giveMask(f);
        const Project before = f.s.project();
        // The status is saved too, so a refusal that only shows a message would still fail the
        // test.
        const QString status = f.s.status();
        c.run(f.s, mask);
        EXPECT_EQ(f.s.project(), before);
        EXPECT_TRUE(f.s.undoStack().empty());
        EXPECT_EQ(f.s.status(), status);
    }
}

TEST(ContentCommandRefusals, ALockedLayerRefusesEveryCommand) {
    for (const Command& c : everyCommand()) {
        SCOPED_TRACE(c.name);
        ContentLayers f;
        const Uuid mask = giveMask(f);
        // The lock is set outside the undo history, so the empty-stack check below sees only what
        // the command records.
        f.change(c.layer, [](Layer& l) { l.locked = true; });
        // The mask selection is cleared first; otherwise the check below could not tell whether
        // "add mask" selected a mask it made.
        f.s.setSelectedMaskID(std::nullopt);
        const Project before = f.s.project();
        f.pick(c.layer);
        c.run(f.s, mask);
        EXPECT_EQ(f.s.project(), before);
        EXPECT_TRUE(f.s.undoStack().empty());
        EXPECT_FALSE(f.s.selectedMaskID()) << "no mask was added, so none is selected";
        // The layer names equal the kind names, so the message reads, for example, "Unlock Shape
        // to edit it. …".
        EXPECT_EQ(f.s.status(), QStringLiteral("Unlock %1 to edit it. The lock switch still turns it off.")
                                    .arg(QString::fromLatin1(c.layer)));
    }
}

// A NaN or infinite number in the project makes it unsaveable, so the commands drop it before
// recording anything.
TEST(ContentCommandRefusals, NonFiniteNumbersAndColoursAreIgnored) {
    // NaN here; infinity follows, and the cases below also use its negation.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const auto q = [](const char* s) { return QString::fromLatin1(s); };
    struct Case {
        const char* name;
        const char* layer;
        std::function<void(AppState&, const Uuid&)> run;
    };
    // Only the commands that take a number or a colour appear here; each case puts the bad value
    // in a different argument or colour channel.
    const std::vector<Case> cases{
        {"focal length NaN", "Camera", [&](AppState& s, const Uuid&) { s.setFocalLength(nan); }},
        {"focal length infinite", "Camera", [&](AppState& s, const Uuid&) { s.setFocalLength(inf); }},
        {"camera number", "Camera", [&](AppState& s, const Uuid&) { s.setCameraNumber(q("zoom"), -inf); }},
        {"light number", "Light", [&](AppState& s, const Uuid&) { s.setLightNumber(q("intensity"), nan); }},
        {"light colour", "Light",
         [&](AppState& s, const Uuid&) {
             s.setLightColor(RGBA{nan, 0, 0, 1});
         }},
        {"font size", "Text", [&](AppState& s, const Uuid&) { s.setFontSize(inf); }},
        {"tracking", "Text", [&](AppState& s, const Uuid&) { s.setTracking(nan); }},
        {"text colour", "Text",
         [&](AppState& s, const Uuid&) {
             s.updateTextColor(RGBA{0, 0, 0, inf});
         }},
        {"fill", "Shape",
         [&](AppState& s, const Uuid&) {
             s.setShapeFill(RGBA{0, nan, 0, 1});
         }},
        {"stroke", "Shape",
         [&](AppState& s, const Uuid&) {
             s.setShapeStroke(RGBA{0, 0, -inf, 1});
         }},
        {"shape number", "Shape", [&](AppState& s, const Uuid&) { s.setShapeNumber(q("copies"), nan); }},
        {"mask number", "Shape", [&](AppState& s, const Uuid& m) { s.setMaskNumber(m, q("w"), inf); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContentLayers f;
        const Uuid mask = giveMask(f);
        // Unlike the refusal tests above, the layer is primary and unlocked, so only the
        // non-finite value can explain a refusal.
        f.pick(c.layer);
        const Project before = f.s.project();
        c.run(f.s, mask);
        EXPECT_EQ(f.s.project(), before);
        EXPECT_TRUE(f.s.undoStack().empty());
    }
}

}  // namespace content_command_refusals_tests
}  // namespace kavren::testing

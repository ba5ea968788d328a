/*
 * Checks how AppState::useTool reacts to each edit tool, using a fresh StateHarness per case and
 * reading back the chosen tool, the status line, the viewer scale, the property filter, the layers
 * and the undo stack. Most tools only set the tool and show a hint. Mask switches to the ellipse
 * on a second press, zoom cycles the viewer scale without touching the status, rotate narrows the
 * timeline to rotation, and type adds a text layer with an undo step. Tests that need layers first
 * load smallProject through show, and the render test waits with waitForViewer before checking
 * what was published.
 */
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {
namespace tool_choice_tests {

// Each row pairs a tool with the exact hint useTool must show, and also checks that choosing a
// tool pushes no undo step.
TEST(ToolChoice, EachToolShowsItsHint) {
    struct Case {
        const char* name;
        EditTool tool;
        const char* hint;
    };
    const std::vector<Case> cases{
        {"selection", EditTool::selection, "Selection tool."},
        {"hand", EditTool::hand, "Hand tool."},
        {"mask", EditTool::mask, "Rectangle tool \u2014 drag in the viewer. Press Q again for the ellipse."},
        {"ellipse chosen directly", EditTool::ellipse, "Ellipse tool \u2014 drag in the viewer."},
        {"pen", EditTool::pen, "Pen tool \u2014 click to add points. Click the first point to close."},
        {"pan behind", EditTool::panBehind, "Pan Behind moves the anchor while the image stays put."},
        {"camera", EditTool::camera, "Camera tool. Use Layer > New > Camera for a new camera."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateHarness h;
        // Every row starts from hand, so the mask row is a first press and not the second press
        // that switches to the ellipse (see the next test).
        h.state->setEditTool(EditTool::hand);
        h.state->useTool(c.tool);
        EXPECT_EQ(h.state->editTool(), c.tool);
        EXPECT_EQ(h.state->status(), QString::fromUtf8(c.hint));
        EXPECT_TRUE(h.state->undoStack().empty());
    }
}

// A second mask press switches to the ellipse, with a longer hint than choosing ellipse directly.
// A third press goes back to the rectangle.
TEST(ToolChoice, MaskPressedTwiceBecomesTheEllipseThenStartsOver) {
    StateHarness h;
    AppState& s = *h.state;
    s.useTool(EditTool::mask);
    s.useTool(EditTool::mask);
    EXPECT_EQ(s.editTool(), EditTool::ellipse);
    EXPECT_EQ(s.status(), QStringLiteral("Ellipse tool \u2014 drag in the viewer to draw on a shape layer."));
    s.useTool(EditTool::mask);
    EXPECT_EQ(s.editTool(), EditTool::mask);
    EXPECT_EQ(s.status(), QStringLiteral("Rectangle tool \u2014 drag in the viewer. Press Q again for the ellipse."));
}

TEST(ToolChoice, ZoomStepsTheScaleAndLeavesTheStatus) {
    struct Case {
        const char* name;
        double before;
        double after;
    };
    const std::vector<Case> cases{
        {"quarter to half", 0.25, 0.5}, {"below 0.4", 0.3, 0.5},      {"0.4 exactly", 0.4, 1.0},
        {"half to full", 0.5, 1.0},     {"0.75 exactly", 0.75, 0.25}, {"full to quarter", 1.0, 0.25},
        {"above full", 2.0, 0.25},      {"tiny", 0.01, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateHarness h;
        h.state->setViewerScale(c.before);
        // A status set beforehand must survive, because zoom writes no hint of its own.
        h.state->setStatus(QStringLiteral("Before"));
        h.state->useTool(EditTool::zoom);
        EXPECT_EQ(h.state->viewerScale(), c.after);
        EXPECT_EQ(h.state->editTool(), EditTool::zoom);
        EXPECT_EQ(h.state->status(), QStringLiteral("Before"));
    }
}

// Four presses from 0.25 trace 0.5, 1.0, 0.25 and then 0.5 again, so the cycle repeats every three
// presses.
TEST(ToolChoice, RepeatedZoomCycles) {
    StateHarness h;
    h.state->setViewerScale(0.25);
    std::vector<double> seen;
    for (int i = 0; i < 4; ++i) {
        h.state->useTool(EditTool::zoom);
        seen.push_back(h.state->viewerScale());
    }
    EXPECT_EQ(seen, (std::vector<double>{0.5, 1.0, 0.25, 0.5}));
}

// With a composition shown and the workspace entered, a zoom step must publish a new viewer image.
// The Recorder is attached only after the scale is set, so earlier renders do not count.
TEST(ToolChoice, ZoomRendersAgain) {
    StateHarness h;
    show(*h.state, smallProject());
    h.enterWorkspace();
    h.state->setViewerScale(0.5);
    Recorder seen(*h.state);
    h.state->useTool(EditTool::zoom);
    // This is an ASSERT so the field check below is skipped when the render never arrives.
    ASSERT_TRUE(waitForViewer(*h.state));
    EXPECT_TRUE(seen.saw(AppState::Field::viewerImage));
}

// Rotate works on the primary layer: it filters the timeline to rotation alone, selects that
// property and expands the layer, all without changing the status.
TEST(ToolChoice, RotateRevealsOnlyRotation) {
    StateHarness h;
    AppState& s = *h.state;
    const Project project = smallProject();
    show(s, project);
    const Uuid layer = project.compositions.front().layers.front().id;
    s.setPrimaryLayerID(layer);
    s.setStatus(QStringLiteral("Before"));
    s.useTool(EditTool::rotate);
    EXPECT_EQ(s.editTool(), EditTool::rotate);
    // The filter is an optional set, and the expected value is a present set holding only
    // rotation, not an empty optional.
    EXPECT_EQ(s.propertyFilter(), std::optional<std::set<PropID>>(std::set<PropID>{PropID::rotation}));
    EXPECT_EQ(s.selectedProp(), PropID::rotation);
    EXPECT_TRUE(s.expandedLayerIDs().contains(layer));
    EXPECT_EQ(s.status(), QStringLiteral("Before"));
}

// Each press inserts a new text layer at the front, above smallProject's one layer. Three layers
// result, with the newest, named Text 2, first.
TEST(ToolChoice, EachTypePressAddsATextLayer) {
    StateHarness h;
    AppState& s = *h.state;
    show(s, smallProject());
    s.useTool(EditTool::type);
    s.useTool(EditTool::type);
    EXPECT_EQ(s.editTool(), EditTool::type);
    const Composition& comp = *s.activeComposition();
    ASSERT_EQ(comp.layers.size(), 3u);
    EXPECT_EQ(comp.layers[0].name, "Text 2");
    EXPECT_EQ(comp.layers[1].name, "Text");
    // Both new layers share the same default string and font size; only their names differ.
    for (int i : {0, 1}) {
        SCOPED_TRACE(i);
        const Layer& layer = comp.layers[std::size_t(i)];
        EXPECT_EQ(layer.kind, LayerKind::text);
        ASSERT_TRUE(layer.text.has_value());
        EXPECT_EQ(layer.text->string, "Text");
        EXPECT_EQ(layer.text->fontSize, 80);
    }
    // The newest layer becomes primary, and each press is its own undo step under the key add.
    EXPECT_EQ(s.primaryLayerID(), comp.layers[0].id);
    EXPECT_EQ(s.undoStack().size(), 2u);
    EXPECT_EQ(s.undoKey(), QStringLiteral("add"));
}

// With no composition at all, type first creates Comp 1 and puts the text layer in it, still as a
// single undo step.
TEST(ToolChoice, TypeWithoutACompositionMakesOne) {
    StateHarness h;
    AppState& s = *h.state;
    s.setProject(Project("Empty", {}, {}, {}, {}));
    s.setActiveCompID(std::nullopt);
    s.useTool(EditTool::type);
    ASSERT_NE(s.activeComposition(), nullptr);
    EXPECT_EQ(s.activeComposition()->name, "Comp 1");
    ASSERT_EQ(s.activeComposition()->layers.size(), 1u);
    EXPECT_EQ(s.activeComposition()->layers[0].name, "Text");
    EXPECT_EQ(s.undoStack().size(), 1u);
}

}  // namespace tool_choice_tests
}  // namespace kavren::testing

/*
 * Checks how a render item becomes a render-queue row, how the render queue panel keeps each row
 * view with its item as the queue changes, and what the align buttons hold and do. `queued` builds
 * the items, and each table test compares every derived field with an expected value. The panel
 * tests push projects through `AppState::setProject` and then read the panel back, so every edit
 * goes through the state, as it does in the app. The last test traces the align buttons'
 * arithmetic on a 20 by 10 solid in a 200 by 100 composition.
 */
#include <vector>

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "app/panels/AlignPanel.h"
#include "app/panels/RenderQueuePanel.h"
#include "app/panels/RenderQueueRowView.h"
#include "model/animation/Evaluate.h"
#include "model/project/LayerFactories.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {
namespace render_queue_align_tests {

// Each call draws a new random id, so two items built from the same arguments stay distinct rows.
// The output path is the same every time, so each expected row carries "/renders/out.mov".
RenderItem queued(const Uuid& comp, const char* status, const char* message = "",
                  ExportCodec codec = ExportCodec::prores422) {
    RenderItem item;
    item.id = Uuid::random();
    item.compID = comp;
    item.outputPath = "/renders/out.mov";
    item.codec = codec;
    item.status = status;
    item.message = message;
    return item;
}

TEST(RenderQueueRow, ReadsTheItem) {
    const Project base = smallProject("Main");
    const Uuid comp = base.compositions.front().id;
    struct Case {
        const char* name;
        RenderItem item;
        // The expected row lists its fields in order. The id is left empty here because each
        // item's id is random; the loop fills it in from the item.
        RenderQueueRow expected;
    };
    const QString idle = "Render this item. When it finishes or fails, this button works again.";
    const QString busy = "Render is in progress. Cancel it from the status bar, then render again.";
    // Each row's codec index is the codec's place in `renderCodecTitles`: ProRes 422 is 0, H.264
    // is 3 and HEVC is 4. A status is capitalised word by word ("two words" becomes "Two Words").
    // A failed item shows its own message, or nothing. An item whose composition is gone is titled
    // "Composition". Only the exact lowercase status "rendering" turns the button off and shows
    // the busy help.
    std::vector<Case> cases{
        {"waiting", queued(comp, "waiting"), {{}, "Main", "/renders/out.mov", 0, false, "Waiting", false, true, idle}},
        {"rendering",
         queued(comp, "rendering", "", ExportCodec::hevc),
         {{}, "Main", "/renders/out.mov", 4, false, "Rendering", false, false, busy}},
        {"done",
         queued(comp, "done", "Wrote out.mov", ExportCodec::h264),
         {{}, "Main", "/renders/out.mov", 3, false, "Done", false, true, idle}},
        {"failed keeps its message as it is",
         queued(comp, "failed", "the disk is full"),
         {{}, "Main", "/renders/out.mov", 0, false, "the disk is full", true, true, idle}},
        {"failed without a message",
         queued(comp, "failed"),
         {{}, "Main", "/renders/out.mov", 0, false, "", true, true, idle}},
        {"a gone composition",
         queued(Uuid::random(), "waiting"),
         {{}, "Composition", "/renders/out.mov", 0, false, "Waiting", false, true, idle}},
        {"status words",
         queued(comp, "two words"),
         {{}, "Main", "/renders/out.mov", 0, false, "Two Words", false, true, idle}},
        {"only exactly rendering disables",
         queued(comp, "Rendering"),
         {{}, "Main", "/renders/out.mov", 0, false, "Rendering", false, true, idle}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The id is copied in before the comparison, because `queued` gave the item a random one.
        c.expected.id = c.item.id;
        EXPECT_EQ(renderQueueRow(base, c.item), c.expected);
    }
    // This order fixes the codec indices in the rows above and the picker index 3 used in the
    // panel test.
    EXPECT_EQ(renderCodecTitles(), QStringList({"ProRes 422", "ProRes 422 HQ", "ProRes 4444", "H.264", "HEVC"}));
}

TEST(RenderQueuePanel, EmptyNoteRowsInPlaceAndControls) {
    StateHarness h;
    AppState& s = *h.state;
    Project project = smallProject("Main");
    const Uuid comp = project.compositions.front().id;
    show(s, project);
    RenderQueuePanel panel(s);
    // With an empty queue the panel shows its note and builds no rows.
    EXPECT_FALSE(panel.emptyNote()->isHidden());
    EXPECT_TRUE(panel.rows().empty());

    project.renderQueue = {queued(comp, "waiting"), queued(comp, "rendering")};
    const Uuid first = project.renderQueue[0].id;
    const Uuid second = project.renderQueue[1].id;
    // Replacing the project is the only trigger here. The panel must hide the note and build both
    // rows from it.
    s.setProject(project);
    EXPECT_TRUE(panel.emptyNote()->isHidden());
    ASSERT_EQ(panel.rows().size(), 2u);
    RenderQueueRowView* row = panel.rows()[0];
    EXPECT_TRUE(panel.rows()[0]->renderButton()->isEnabled());
    // The second item's status is "rendering", so its Render button is off.
    EXPECT_FALSE(panel.rows()[1]->renderButton()->isEnabled());

    // Picking H.264 goes through the state: the path's extension follows, the row view stays.
    row->codecPicker()->setCurrentIndex(3);
    // `QComboBox::setCurrentIndex` does not emit `activated`, so the test emits it by hand, as a
    // user's pick would.
    Q_EMIT row->codecPicker()->activated(3);
    ASSERT_EQ(panel.rows().size(), 2u);
    // The same pointer means the panel updated the existing row view in place and did not rebuild
    // it.
    EXPECT_EQ(panel.rows()[0], row);
    EXPECT_EQ(s.project().renderQueue[0].codec, ExportCodec::h264);
    EXPECT_TRUE(row->pathLabel()->text().endsWith(".mp4")) << row->pathLabel()->text().toStdString();

    // A click toggles the check box, which must write `useWorkArea` into the state and stay
    // checked after the redraw.
    row->workAreaSwitch()->click();
    EXPECT_TRUE(s.project().renderQueue[0].useWorkArea);
    EXPECT_TRUE(row->workAreaSwitch()->isChecked());

    // Reordered and shortened queues keep each row with its item.
    project = s.project();
    std::swap(project.renderQueue[0], project.renderQueue[1]);
    s.setProject(project);
    ASSERT_EQ(panel.rows().size(), 2u);
    EXPECT_EQ(panel.rows()[0]->row().id, second);
    // After the swap, the original view follows its item to index 1 and is not reassigned to
    // whatever now sits at index 0.
    EXPECT_EQ(panel.rows()[1], row);
    EXPECT_EQ(panel.rows()[1]->row().id, first);
    // Erasing index 0 removes the second item, so the one row left must still be the first item's
    // original view.
    project.renderQueue.erase(project.renderQueue.begin());
    s.setProject(project);
    ASSERT_EQ(panel.rows().size(), 1u);
    EXPECT_EQ(panel.rows()[0], row);
}

TEST(AlignPanel, ButtonTable) {
    struct Row {
        const char* title;
        const char* help;
        std::optional<AlignSide> h;
        std::optional<AlignSide> v;
    };
    // A missing side means that axis is left alone, so only "Center in Comp" moves both axes.
    const std::vector<Row> expected{
        {"Left", "Align the selected layer to the left of the composition", AlignSide::start, std::nullopt},
        {"Center", "Align the selected layer to the center of the composition", AlignSide::center, std::nullopt},
        {"Right", "Align the selected layer to the right of the composition", AlignSide::end, std::nullopt},
        {"Top", "Align the selected layer to the top of the composition", std::nullopt, AlignSide::start},
        {"Middle", "Align the selected layer to the middle of the composition", std::nullopt, AlignSide::center},
        {"Bottom", "Align the selected layer to the bottom of the composition", std::nullopt, AlignSide::end},
        {"Center in Comp", "Put the layer in the center of the composition", AlignSide::center, AlignSide::center},
    };
    const auto& buttons = alignButtons();
    ASSERT_EQ(buttons.size(), expected.size());
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(expected[i].title);
        EXPECT_EQ(buttons[i].title, expected[i].title);
        EXPECT_EQ(buttons[i].help, expected[i].help);
        EXPECT_EQ(buttons[i].horizontal, expected[i].h);
        EXPECT_EQ(buttons[i].vertical, expected[i].v);
    }
}

TEST(AlignPanel, ButtonsAlignThePrimaryLayer) {
    StateHarness h;
    AppState& s = *h.state;
    Project project = smallProject("Main", 200, 100);
    Composition& comp = project.compositions.front();
    Layer solid = LayerFactory::solid("S", comp, RGBA::white, 20, 10);
    solid.positionX = AnimProp1::constant(7);
    solid.positionY = AnimProp1::constant(9);
    comp.layers.push_back(solid);
    show(s, project);
    s.setPrimaryLayerID(solid.id);
    AlignPanel panel(s);
    ASSERT_EQ(panel.buttons().size(), 7u);
    // Reads the layer back by id from the active composition after each click, so each check sees
    // the position the button wrote.
    auto position = [&] {
        const auto& layers = s.activeComposition()->layers;
        const Layer& l = *std::ranges::find_if(layers, [&](const Layer& x) { return x.id == solid.id; });
        return std::pair(l.positionX.value, l.positionY.value);
    };
    const double ax = solid.anchorX.value;
    const double ay = solid.anchorY.value;
    // Left puts the layer's left edge at x 0, so position X becomes the anchor X and Y stays at 9.
    panel.buttons()[0]->click();  // Left
    EXPECT_EQ(position(), std::pair(ax, 9.0));
    panel.buttons()[5]->click();  // Bottom
    // Bottom puts the bottom edge at y 100: 100 - 10 = 90 above the anchor Y, and X keeps its Left
    // value.
    EXPECT_EQ(position(), std::pair(ax, ay + 90));
    panel.buttons()[6]->click();  // Center in Comp
    // Centering puts (200 - 20) / 2 = 90 and (100 - 10) / 2 = 45 between the layer's edges and the
    // composition's. Each is added to the anchor.
    EXPECT_EQ(position(), std::pair(ax + 90, ay + 45));
}

}  // namespace render_queue_align_tests
}  // namespace kavren::testing

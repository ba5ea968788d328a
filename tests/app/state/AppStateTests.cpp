/*
 * GoogleTest checks of AppState: its starting values, the readouts it derives, how setters publish
 * changes, its refusal of non-finite numbers, the process-wide shared slot, its link to the
 * preferences store, and the raw values and titles of its small enums. Each test builds its own
 * StateHarness, so no state carries over between tests; where publishing matters, a Recorder
 * collects the published Fields in call order. The expectations on defaults here, such as a viewer
 * scale of 0.5 and 90 pixels per second, are the baselines the later tests compare against.
 */
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "app/state/AppState.h"
#include "app/state/CompSettingsDraft.h"
#include "app/state/EditTool.h"
#include "app/state/ProjectSort.h"
#include "app/state/SideTab.h"
#include "model/project/LayerFactories.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {
namespace app_state_tests {

using Field = AppState::Field;

TEST(AppStateFresh, StartsWithTheTableValues) {
    StateHarness h;
    const AppState& s = *h.state;
    EXPECT_EQ(s.phase(), AppPhase::splash);
    EXPECT_EQ(s.splashProgress(), 0);
    EXPECT_EQ(s.splashStatus(), "Loading the project");
    // This is an ASSERT because the next lines call front() on the composition list, which would
    // be undefined on an empty list.
    ASSERT_EQ(s.project().compositions.size(), 1u);
    EXPECT_EQ(s.project().name, "Untitled Project");
    EXPECT_FALSE(s.fileURL());
    EXPECT_EQ(s.activeCompID(), s.project().compositions.front().id);
    EXPECT_EQ(s.currentTime(), 0);
    EXPECT_TRUE(s.selectedLayerIDs().empty());
    EXPECT_FALSE(s.primaryLayerID());
    EXPECT_TRUE(s.expandedLayerIDs().empty());
    EXPECT_FALSE(s.selectedProp());
    EXPECT_FALSE(s.selectedEffectID());
    EXPECT_FALSE(s.selectedMaskID());
    EXPECT_FALSE(s.selectedKeyID());
    EXPECT_TRUE(s.selectedKeyIDs().empty());
    EXPECT_FALSE(s.trackFocus());
    EXPECT_FALSE(s.keyValuePrompt());
    EXPECT_FALSE(s.graphEffect());
    EXPECT_EQ(s.pixelsPerSecond(), 90);
    EXPECT_EQ(s.viewerScale(), 0.5);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(s.viewerImage().isNull());
    EXPECT_EQ(s.status(), "Ready");
    EXPECT_FALSE(s.errorMessage());
    EXPECT_FALSE(s.ramProgress());
    EXPECT_EQ(s.sideTab(), SideTab::graph);
    EXPECT_FALSE(s.showCompSettings());
    EXPECT_FALSE(s.compSettingsAreNew());
    EXPECT_FALSE(s.showAbout());
    EXPECT_TRUE(s.fieldText().empty());
    EXPECT_FALSE(s.expressionError());
    EXPECT_EQ(s.compDraft(), CompSettingsDraft());
    EXPECT_FALSE(s.showShortcuts());
    EXPECT_FALSE(s.showPreferences());
    EXPECT_FALSE(s.showSolidSettings());
    EXPECT_FALSE(s.showLightSettings());
    EXPECT_FALSE(s.showCameraSettings());
    EXPECT_FALSE(s.confirmFolderDelete());
    EXPECT_EQ(s.editTool(), EditTool::selection);
    EXPECT_FALSE(s.propertyFilter());
    EXPECT_FALSE(s.maximizedPanel());
    EXPECT_TRUE(s.projectSearch().isEmpty());
    EXPECT_EQ(s.projectSort(), ProjectSort::name);
    EXPECT_TRUE(s.projectSortAscending());
    EXPECT_TRUE(s.selectedProjectIDs().isEmpty());
    EXPECT_TRUE(s.expandedBins().empty());
    EXPECT_FALSE(s.renamingProjectID());
    EXPECT_TRUE(s.renameBuffer().isEmpty());
    EXPECT_FALSE(s.folderPendingDelete());
    EXPECT_FALSE(s.valueScrubBase());
}

TEST(AppStateFresh, WorkingStateStartsEmpty) {
    StateHarness h;
    AppState& s = *h.state;
    // The default preferences save every 20 minutes, armed from construction.
    EXPECT_TRUE(s.autoSaveTimer().isActive());
    // QTimer intervals are in milliseconds, so 20 * 60000 = 1,200,000.
    EXPECT_EQ(s.autoSaveTimer().interval(), 20 * 60000);
    EXPECT_FALSE(s.hooks().cancelled());
    EXPECT_EQ(s.hooks().progress(), 0);
    EXPECT_FALSE(s.playTimerActive());
    EXPECT_TRUE(s.undoStack().empty());
    EXPECT_TRUE(s.redoStack().empty());
    EXPECT_TRUE(s.undoKey().isEmpty());
    EXPECT_TRUE(s.frameCache().empty());
    // Each state draws its own non-nil RAM token, so a second harness made inline must hold a
    // different one.
    EXPECT_FALSE(s.ramToken().isNil());
    EXPECT_NE(s.ramToken(), StateHarness().state->ramToken());
}

TEST(AppStateFresh, StartsOnAFreshDefaultProjectEachTime) {
    StateHarness a;
    StateHarness b;
    // The default project is built anew for each state, so two states never share a composition
    // id.
    EXPECT_NE(a.state->activeCompID(), b.state->activeCompID());
}

TEST(AppStateReadouts, WindowTitleAndActiveComposition) {
    StateHarness h;
    AppState& s = *h.state;
    EXPECT_EQ(s.windowTitle(), QStringLiteral("Kavren VFX \u2014 Untitled Project \u2014 Comp 1"));
    ASSERT_TRUE(s.activeComposition());
    EXPECT_EQ(s.activeComposition()->name, "Comp 1");

    // An id that matches no composition reads as "No Comp", just like no id at all.
    s.setActiveCompID(Uuid::random());
    EXPECT_EQ(s.activeComposition(), nullptr);
    EXPECT_EQ(s.windowTitle(), QStringLiteral("Kavren VFX \u2014 Untitled Project \u2014 No Comp"));
    s.setActiveCompID(std::nullopt);
    EXPECT_EQ(s.activeComposition(), nullptr);
    EXPECT_TRUE(s.windowTitle().endsWith(QStringLiteral("No Comp")));
}

TEST(AppStateReadouts, PrimaryLayer) {
    StateHarness h;
    AppState& s = *h.state;
    // at(1) relies on the default composition holding at least two layers, and throws otherwise.
    const Layer& second = s.project().compositions.front().layers.at(1);
    EXPECT_EQ(s.primaryLayer(), nullptr);
    s.setPrimaryLayerID(second.id);
    ASSERT_TRUE(s.primaryLayer());
    EXPECT_EQ(s.primaryLayer()->name, second.name);
    s.setPrimaryLayerID(Uuid::random());
    EXPECT_EQ(s.primaryLayer(), nullptr);
    s.setPrimaryLayerID(second.id);
    // primaryLayer is looked up inside the active composition, so clearing that composition gives
    // null even though the primary id is still set.
    s.setActiveCompID(std::nullopt);
    EXPECT_EQ(s.primaryLayer(), nullptr);
}

TEST(AppStateFields, EveryAssignmentIsPublishedEvenWhenEqual) {
    StateHarness h;
    AppState& s = *h.state;
    Recorder r(s);
    s.setStatus(s.status());
    s.setViewerScale(0.5);
    s.setEditTool(EditTool::selection);
    s.setSelectedProjectIDs({});
    s.setProject(s.project());
    // Setting a field to its current value still publishes it. The recorded order must equal the
    // call order, including setProject with an identical copy.
    EXPECT_EQ(r.fields, (std::vector<Field>{Field::status, Field::viewerScale, Field::editTool,
                                            Field::selectedProjectIDs, Field::project}));
}

TEST(AppStateFields, NonFiniteNumbersAreNeverStored) {
    struct Case {
        const char* name;
        double value;
    };
    // Each value runs on a fresh harness, so one case cannot leave state behind for the next.
    const std::vector<Case> cases{
        {"nan", std::nan("")},
        {"plus infinity", std::numeric_limits<double>::infinity()},
        {"minus infinity", -std::numeric_limits<double>::infinity()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateHarness h;
        AppState& s = *h.state;
        Recorder r(s);
        s.setViewerScale(c.value);
        s.setPixelsPerSecond(c.value);
        s.assignCurrentTime(c.value);
        s.setSplashProgress(c.value);
        s.setRamProgress(c.value);
        s.setValueScrubBase(c.value);
        CompSettingsDraft draft;
        draft.fps = c.value;
        s.setCompDraft(draft);
        // The draft is reset so that, in the second draft, only the background alpha is
        // non-finite, and it alone must be refused.
        draft = CompSettingsDraft();
        draft.background.a = c.value;
        s.setCompDraft(draft);
        // Nothing is published and every value keeps its default from StartsWithTheTableValues.
        EXPECT_TRUE(r.fields.empty());
        EXPECT_EQ(s.viewerScale(), 0.5);
        EXPECT_EQ(s.pixelsPerSecond(), 90);
        EXPECT_EQ(s.currentTime(), 0);
        EXPECT_EQ(s.splashProgress(), 0);
        EXPECT_FALSE(s.ramProgress());
        EXPECT_FALSE(s.valueScrubBase());
    }
}

TEST(AppStateShared, TheLatestLiveStateIsTheSharedOne) {
    auto first = std::make_unique<StateHarness>();
    EXPECT_EQ(AppState::shared(), first->state.get());
    {
        StateHarness second;
        EXPECT_EQ(AppState::shared(), second.state.get());
    }
    // The later one is gone; the slot held it, so it is empty now, not pointing back at the first.
    EXPECT_EQ(AppState::shared(), nullptr);
    first.reset();
    EXPECT_EQ(AppState::shared(), nullptr);
}

// Destroying an earlier state must leave the slot with the later, still-live one.
TEST(AppStateShared, AnEarlierStateGoingLeavesTheSlot) {
    auto first = std::make_unique<StateHarness>();
    StateHarness second;
    first.reset();
    EXPECT_EQ(AppState::shared(), second.state.get());
}

TEST(EditorStateLink, ThePreferencesStoreReachesTheState) {
    StateHarness h;
    AppState& s = *h.state;
    // An int-keyed entry with a 2x2 image is enough to make the cache non-empty before the store's
    // clean.
    s.frameCache()[3] = QImage(2, 2, QImage::Format_ARGB32_Premultiplied);
    h.preferences->cleanCache();
    EXPECT_TRUE(s.frameCache().empty());
    EXPECT_EQ(s.status(), "Disk cache cleaned");
}

// Once the state is gone, the store must keep accepting changes and cleanCache calls with no state
// left to notify. shared() being null confirms that none remains.
TEST(EditorStateLink, AStoreOutlivingEveryStateDropsItsNotices) {
    TestSettings settings;
    PreferencesStore store(settings.open());
    ShortcutStore shortcuts(settings.open());
    {
        StateFakes fakes;
        AppState state(fakes.seams(store, shortcuts));
        AppPreferences prefs = store.data();
        prefs.undoLevels = 7;
        EXPECT_TRUE(store.setData(prefs));
        store.cleanCache();
        EXPECT_EQ(state.status(), "Disk cache cleaned");
    }
    EXPECT_EQ(AppState::shared(), nullptr);
    AppPreferences prefs = store.data();
    prefs.undoLevels = 8;
    EXPECT_TRUE(store.setData(prefs));
    store.cleanCache();
    EXPECT_EQ(store.data().undoLevels, 8);
}

// allCases must follow the table's order. Lookups by raw value are exact, so mask's raw "mask"
// works while its title "Rectangle" and a case-changed raw do not.
TEST(EditToolType, CasesTitlesAndRawValues) {
    struct Case {
        EditTool tool;
        const char* raw;
        const char* title;
    };
    const std::vector<Case> cases{
        {EditTool::selection, "selection", "Selection"},
        {EditTool::hand, "hand", "Hand"},
        {EditTool::zoom, "zoom", "Zoom"},
        {EditTool::rotate, "rotate", "Rotate"},
        {EditTool::mask, "mask", "Rectangle"},
        {EditTool::ellipse, "ellipse", "Ellipse"},
        {EditTool::pen, "pen", "Pen"},
        {EditTool::type, "type", "Type"},
        {EditTool::panBehind, "panBehind", "Pan Behind"},
        {EditTool::camera, "camera", "Camera"},
    };
    const auto all = json::allCases<EditTool>();
    // This is an ASSERT so that indexing all[i] inside the loop stays in range.
    ASSERT_EQ(all.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].raw);
        EXPECT_EQ(all[i], cases[i].tool);
        EXPECT_EQ(json::rawValue(cases[i].tool), cases[i].raw);
        EXPECT_EQ(title(cases[i].tool), cases[i].title);
        EXPECT_EQ(json::enumFromRaw<EditTool>(cases[i].raw), cases[i].tool);
    }
    EXPECT_FALSE(json::enumFromRaw<EditTool>("Selection"));
    EXPECT_FALSE(json::enumFromRaw<EditTool>("rectangle"));
}

TEST(ProjectSortType, CasesInOrder) {
    const auto all = json::allCases<ProjectSort>();
    // Only the first case and the raw strings are checked, in declared order.
    const std::vector<const char*> raws{"name", "label", "type", "size", "frameRate", "duration", "path"};
    ASSERT_EQ(all.size(), raws.size());
    EXPECT_EQ(all.front(), ProjectSort::name);
    for (std::size_t i = 0; i < raws.size(); ++i) EXPECT_EQ(json::rawValue(all[i]), raws[i]);
}

TEST(SideTabType, RawValues) {
    // SideTab raws are capitalised, unlike the other enums here, and the lookup is case-sensitive;
    // an empty string finds nothing.
    EXPECT_EQ(rawValue(SideTab::graph), "Graph");
    EXPECT_EQ(rawValue(SideTab::render), "Render");
    EXPECT_EQ(sideTabFromRaw("Render"), SideTab::render);
    EXPECT_FALSE(sideTabFromRaw("graph"));
    EXPECT_FALSE(sideTabFromRaw(""));
}

TEST(CompSettingsDraftType, DefaultsInFieldOrder) {
    const CompSettingsDraft d;
    EXPECT_EQ(d.name, "Comp");
    EXPECT_EQ(d.presetID, "custom");
    EXPECT_EQ(d.width, "1920");
    EXPECT_EQ(d.height, "1080");
    EXPECT_FALSE(d.lockAspect);
    // 16/9 matches the 1920 x 1080 default. EXPECT_DOUBLE_EQ is used because the value is
    // computed, not a literal.
    EXPECT_DOUBLE_EQ(d.aspect, 16.0 / 9.0);
    EXPECT_EQ(d.pixelAspect, 1.0);
    EXPECT_EQ(d.fps, 30);
    EXPECT_EQ(d.fpsChoice, "30");
    EXPECT_EQ(d.customFPS, "30");
    EXPECT_FALSE(d.dropFrame);
    EXPECT_EQ(d.resolution, "Full");
    EXPECT_EQ(d.customResolution, "100");
    EXPECT_EQ(d.startTimecode, "00:00:00:00");
    EXPECT_EQ(d.duration, "10");
    // The background is compared exactly, component by component, as a near-black opaque colour.
    EXPECT_EQ(d.background, (RGBA{0.09, 0.09, 0.1, 1.0}));
    EXPECT_EQ(d.resizeAnchor, "Center");
    EXPECT_EQ(d.shutterAngle, 180);
    EXPECT_EQ(d.shutterPhase, -90);
    EXPECT_EQ(d.motionBlurSamples, 16);
    EXPECT_FALSE(d.preserveFrameRate);
    EXPECT_FALSE(d.preserveResolution);
    EXPECT_EQ(d.rendererName, "Classic 3D");
    EXPECT_FALSE(d.folderID);
    EXPECT_EQ(d.tab, "Basic");
}

}  // namespace app_state_tests
}  // namespace kavren::testing

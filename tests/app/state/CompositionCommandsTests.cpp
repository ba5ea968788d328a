/*
 * Exercises AppState's composition commands: applying the settings sheet to a new or an existing
 * composition, opening the sheet, opening a composition, and requiredComp. SheetFixture puts a
 * state into the condition applyCompSettings reads, which is a draft, the is-new flag and the
 * shown flag. Its change helper edits a copy of the draft and stores it back through setCompDraft.
 * The tests then inspect what each command resets or keeps: the project, active id, selection,
 * playhead, frame cache, viewer scale and undo stack.
 */
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "model/project/LayerFactories.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {
namespace composition_commands_tests {

using Field = AppState::Field;

// A state showing `smallProject()` (64 × 36, 25 fps, 4 s, one solid "Red" at the centre) with the
// draft of its composition about to be applied, or a fresh draft for a new one.
struct SheetFixture {
    // show must come first, because the draft for an existing composition is built from the
    // project's first composition.
    explicit SheetFixture(bool isNew) {
        show(s, smallProject());
        s.setCompDraft(isNew ? CompSettingsDraft() : CompSettingsDraft(s.project().compositions.front()));
        s.setCompSettingsAreNew(isNew);
        s.setShowCompSettings(true);
    }
    void change(const std::function<void(CompSettingsDraft&)>& f) {
        CompSettingsDraft d = s.compDraft();
        f(d);
        s.setCompDraft(d);
    }
    StateHarness h;
    AppState& s = *h.state;
};

// Unchanged fields in the expectations reveal the fresh draft's values: 1920 × 1080, 30 fps, 10 s
// and 16 samples. Sizes are integer text, with an optional '+', held to 16–16384. Unreadable text,
// such as a leading blank, letters or a fraction, gives 1920 or 1080 even for the 64 × 36
// composition. A negative size is read and then raised to 16. The rate is raised to 1 when it is
// zero or below.
TEST(ApplyCompSettings, ReadsTheDraftAlikeInBothBranches) {
    struct Case {
        const char* name;
        std::function<void(CompSettingsDraft&)> draft;
        std::int64_t width;
        std::int64_t height;
        double fps;
        double duration;
        std::int64_t samples;
    };
    // Wraps each lambda in a std::function so it fits the Case field in brace initialisation.
    auto set = [](auto... fields) { return std::function<void(CompSettingsDraft&)>(fields...); };
    const std::vector<Case> cases{
        {"width 8 is raised", set([](CompSettingsDraft& d) { d.width = "8"; }), 16, 1080, 30, 10, 16},
        {"width 20000 is held", set([](CompSettingsDraft& d) { d.width = "20000"; }), 16384, 1080, 30, 10, 16},
        {"width +640", set([](CompSettingsDraft& d) { d.width = "+640"; }), 640, 1080, 30, 10, 16},
        {"width with a leading blank", set([](CompSettingsDraft& d) { d.width = " 640"; }), 1920, 1080, 30, 10, 16},
        {"width abc", set([](CompSettingsDraft& d) { d.width = "abc"; }), 1920, 1080, 30, 10, 16},
        {"width -5", set([](CompSettingsDraft& d) { d.width = "-5"; }), 16, 1080, 30, 10, 16},
        {"width with a fraction", set([](CompSettingsDraft& d) { d.width = "640.5"; }), 1920, 1080, 30, 10, 16},
        {"height empty", set([](CompSettingsDraft& d) { d.height = ""; }), 1920, 1080, 30, 10, 16},
        {"height 720", set([](CompSettingsDraft& d) { d.height = "720"; }), 1920, 720, 30, 10, 16},
        {"height 3", set([](CompSettingsDraft& d) { d.height = "3"; }), 1920, 16, 30, 10, 16},
        {"duration 0 is one frame", set([](CompSettingsDraft& d) { d.duration = "0"; }), 1920, 1080, 30, 1.0 / 30, 16},
        {"duration as timecode", set([](CompSettingsDraft& d) { d.duration = "00:00:05:00"; }), 1920, 1080, 30, 5, 16},
        {"timecode at the draft's own rate", set([](CompSettingsDraft& d) {
             d.fps = 25;
             d.duration = "0:0:2:10";
         }),
         1920, 1080, 25, 2.4, 16},
        {"semicolons alone are read whole", set([](CompSettingsDraft& d) { d.duration = "0;0;5;0"; }), 1920, 1080, 30,
         10, 16},
        {"a two-piece timecode is 0, then one frame", set([](CompSettingsDraft& d) { d.duration = "1:30"; }), 1920,
         1080, 30, 1.0 / 30, 16},
        {"duration abc", set([](CompSettingsDraft& d) { d.duration = "abc"; }), 1920, 1080, 30, 10, 16},
        {"duration inf", set([](CompSettingsDraft& d) { d.duration = "inf"; }), 1920, 1080, 30, 10, 16},
        {"duration nan", set([](CompSettingsDraft& d) { d.duration = "nan"; }), 1920, 1080, 30, 10, 16},
        {"duration overflowing", set([](CompSettingsDraft& d) { d.duration = "1e999"; }), 1920, 1080, 30, 10, 16},
        {"duration 2.5", set([](CompSettingsDraft& d) { d.duration = "2.5"; }), 1920, 1080, 30, 2.5, 16},
        // Past the longest the timeline shows exactly (2^40 frames), the duration is lowered to it.
        {"duration 1e16 at 30 fps", set([](CompSettingsDraft& d) { d.duration = "1e16"; }), 1920, 1080, 30,
         Composition::maxFrames / 30, 16},
        {"duration 1e300 at 24 fps", set([](CompSettingsDraft& d) {
             d.fps = 24;
             d.duration = "1e300";
         }),
         1920, 1080, 24, Composition::maxFrames / 24, 16},
        {"a timecode past the longest", set([](CompSettingsDraft& d) { d.duration = "99999999999:00:00:00"; }), 1920,
         1080, 30, Composition::maxFrames / 30, 16},
        {"a thousand years stays", set([](CompSettingsDraft& d) { d.duration = "3.15e10"; }), 1920, 1080, 30, 3.15e10,
         16},
        {"rate 0 is 1", set([](CompSettingsDraft& d) {
             d.fps = 0;
             d.duration = "0";
         }),
         1920, 1080, 1, 1, 16},
        {"negative rate is 1", set([](CompSettingsDraft& d) { d.fps = -5; }), 1920, 1080, 1, 10, 16},
        {"rate 24", set([](CompSettingsDraft& d) { d.fps = 24; }), 1920, 1080, 24, 10, 16},
        {"one sample is 2", set([](CompSettingsDraft& d) { d.motionBlurSamples = 1; }), 1920, 1080, 30, 10, 2},
        {"three samples stay", set([](CompSettingsDraft& d) { d.motionBlurSamples = 3; }), 1920, 1080, 30, 10, 3},
    };
    // Both branches go through the same cases to show that the draft is parsed identically whether
    // a composition is made or changed.
    for (const bool isNew : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (isNew ? " (new)" : " (existing)"));
            SheetFixture f(isNew);
            // The existing composition starts from the fresh draft's values too.
            if (!isNew) f.s.setCompDraft(CompSettingsDraft());
            f.change(c.draft);
            f.s.applyCompSettings();
            // A new composition is appended, so it is last; the existing one is the only one, so
            // it is first.
            const Composition& comp = isNew ? f.s.project().compositions.back() : f.s.project().compositions.front();
            EXPECT_EQ(f.s.project().compositions.size(), isNew ? 2u : 1u);
            EXPECT_EQ(comp.width, c.width);
            EXPECT_EQ(comp.height, c.height);
            EXPECT_EQ(comp.fps, c.fps);
            EXPECT_DOUBLE_EQ(comp.duration, c.duration);
            EXPECT_EQ(comp.motionBlurSamples, c.samples);
            EXPECT_FALSE(f.s.showCompSettings());
        }
    }
}

// A new composition with an empty name is called "Comp", while an existing one stores the text
// exactly as typed, including empty or blank text.
TEST(ApplyCompSettings, Names) {
    struct Case {
        const char* name;
        bool isNew;
        const char* typed;
        const char* stored;
    };
    const std::vector<Case> cases{
        {"new, typed", true, "Title", "Title"},           {"new, empty", true, "", "Comp"},
        {"existing, typed", false, "Renamed", "Renamed"}, {"existing, empty is stored empty", false, "", ""},
        {"existing, blanks kept", false, "  ", "  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SheetFixture f(c.isNew);
        f.change([&](CompSettingsDraft& d) { d.name = QString::fromUtf8(c.typed); });
        f.s.applyCompSettings();
        // back() serves both branches, since an existing-composition fixture holds just one
        // composition.
        EXPECT_EQ(f.s.project().compositions.back().name, c.stored);
    }
}

// The new composition becomes active with a work area from 0 to its full 10 s. Its 0.05 preview
// scale reaches both the composition and the viewer. The selection, playhead and frame cache are
// cleared, and the single undo entry is the project as it was before.
TEST(ApplyCompSettings, ANewCompositionBecomesActive) {
    SheetFixture f(true);
    AppState& s = f.s;
    const Uuid bin = Uuid::random();
    // A folder is picked in the project panel by an id of the form "bin:" followed by its uuid
    // text.
    s.setSelectedProjectIDs({QStringLiteral("bin:") + QString::fromStdString(bin.text())});
    s.setSelectedLayerIDs({Uuid::random()});
    s.assignCurrentTime(2);
    s.frameCache()[1] = QImage(2, 2, QImage::Format_ARGB32_Premultiplied);
    f.change([](CompSettingsDraft& d) {
        d.width = "640";
        d.height = "360";
        d.resolution = "Custom";
        d.customResolution = "2";  // 0.05, below what opening a composition allows
        d.startTimecode = "00:00:01:00";
        d.background = RGBA{0, 1, 0, 1};
        d.rendererName = "R";
    });
    const Project before = s.project();
    s.applyCompSettings();

    ASSERT_EQ(s.project().compositions.size(), 2u);
    const Composition& made = s.project().compositions.back();
    EXPECT_EQ(s.activeCompID(), made.id);
    EXPECT_EQ(made.folderID, bin);  // the selected folder, as the draft had none
    EXPECT_EQ(made.previewScale, 0.05);
    EXPECT_EQ(s.viewerScale(), 0.05);
    EXPECT_EQ(made.startTimecode, 1);
    EXPECT_EQ(made.background, (RGBA{0, 1, 0, 1}));
    EXPECT_EQ(made.rendererName, "R");
    EXPECT_EQ(made.workAreaStart, 0);
    EXPECT_EQ(made.workAreaEnd, 10);
    EXPECT_TRUE(s.selectedLayerIDs().empty());
    EXPECT_EQ(s.currentTime(), 0);
    EXPECT_TRUE(s.frameCache().empty());
    EXPECT_EQ(s.undoKey(), "new-comp");
    ASSERT_EQ(s.undoStack().size(), 1u);
    EXPECT_EQ(s.undoStack().back(), before);

    // The draft's own folder wins over the selection.
    SheetFixture g(true);
    const Uuid own = Uuid::random();
    g.s.setSelectedProjectIDs({QStringLiteral("bin:") + QString::fromStdString(bin.text())});
    g.change([&](CompSettingsDraft& d) { d.folderID = own; });
    g.s.applyCompSettings();
    EXPECT_EQ(g.s.project().compositions.back().folderID, own);
}

// The id and folder are kept, and the draft's folder is not used. With the Center anchor, the 64 ×
// 36 frame grows to 128 × 72 and the layer is moved accordingly. The playhead and selection stay,
// but the cache is emptied, and one undo step restores the composition.
TEST(ApplyCompSettings, TheActiveCompositionKeepsItsPlace) {
    SheetFixture f(false);
    AppState& s = f.s;
    const Uuid layer = s.project().compositions.front().layers.front().id;
    s.setSelectedLayerIDs({layer});
    s.assignCurrentTime(1.5);
    s.frameCache()[1] = QImage(2, 2, QImage::Format_ARGB32_Premultiplied);
    const Composition before = s.project().compositions.front();
    f.change([](CompSettingsDraft& d) {
        d.width = "128";
        d.height = "72";
        d.fps = 30;
        d.resizeAnchor = "Center";
        d.resolution = "Half";
        d.folderID = Uuid::random();  // not written to an existing composition
    });
    s.applyCompSettings();

    const Composition& comp = s.project().compositions.front();
    EXPECT_EQ(comp.id, before.id);
    EXPECT_EQ(comp.folderID, before.folderID);
    EXPECT_EQ(comp.fps, 30);
    EXPECT_EQ(comp.previewScale, 0.5);
    EXPECT_EQ(s.viewerScale(), 0.5);
    // The solid at the old centre (32, 18) moves to the new one.
    EXPECT_EQ(comp.layers.front().positionX.value, 64);
    EXPECT_EQ(comp.layers.front().positionY.value, 36);
    EXPECT_EQ(s.activeCompID(), before.id);
    EXPECT_EQ(s.currentTime(), 1.5);
    EXPECT_EQ(s.selectedLayerIDs(), std::set<Uuid>{layer});
    EXPECT_TRUE(s.frameCache().empty());
    EXPECT_EQ(s.undoKey(), "comp-settings");
    ASSERT_EQ(s.undoStack().size(), 1u);
    EXPECT_EQ(s.undoStack().back().compositions.front(), before);
    s.undo();
    EXPECT_EQ(s.project().compositions.front(), before);
}

// workAreaStart is never changed. An end less than 0.05 past the start is first raised to start +
// 0.05 (3.01 becomes 3.05), and then the end is lowered to the new duration. That is why start 8
// and end 10 with a 5 s duration give start 8 and end 5.
TEST(ApplyCompSettings, OnlyTheWorkAreaEndIsLimited) {
    struct Case {
        const char* name;
        double start;
        double end;
        const char* duration;
        double newStart;
        double newEnd;
    };
    const std::vector<Case> cases{
        {"shortened below the work area", 8, 10, "5", 8, 5},
        {"lengthened keeps it", 0, 8, "12", 0, 8},
        {"an end too close to the start is raised first", 3, 3.01, "10", 3, 3.05},
        {"shortened inside it", 1, 4, "2", 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SheetFixture f(false);
        Project p = f.s.project();
        // The duration is set to 20 first so every work area in the table fits the composition
        // before the change.
        p.compositions.front().duration = 20;
        p.compositions.front().workAreaStart = c.start;
        p.compositions.front().workAreaEnd = c.end;
        f.s.setProject(p);
        f.change([&](CompSettingsDraft& d) { d.duration = QString::fromUtf8(c.duration); });
        f.s.applyCompSettings();
        EXPECT_DOUBLE_EQ(f.s.project().compositions.front().workAreaStart, c.newStart);
        EXPECT_DOUBLE_EQ(f.s.project().compositions.front().workAreaEnd, c.newEnd);
    }
}

// With no composition to write, the project, undo stack and viewer scale stay as they were, but
// the sheet still closes and the frame cache is still emptied.
TEST(ApplyCompSettings, WithTheActiveCompositionGoneOnlyTheEndRuns) {
    for (const bool none : {true, false}) {
        SCOPED_TRACE(none ? "no active id" : "an id naming nothing");
        SheetFixture f(false);
        AppState& s = f.s;
        s.setActiveCompID(none ? std::nullopt : std::optional<Uuid>(Uuid::random()));
        s.frameCache()[1] = QImage(2, 2, QImage::Format_ARGB32_Premultiplied);
        const Project before = s.project();
        const double scale = s.viewerScale();
        s.applyCompSettings();
        EXPECT_EQ(s.project(), before);
        EXPECT_FALSE(s.showCompSettings());
        EXPECT_TRUE(s.frameCache().empty());
        EXPECT_TRUE(s.undoStack().empty());
        EXPECT_EQ(s.viewerScale(), scale);
    }
}

// Recorder notes which fields the state announces. The viewer image is checked only after
// waitForViewer succeeds, so that announcement is not expected at once.
TEST(ApplyCompSettings, PublishesFieldByFieldAndRefreshes) {
    SheetFixture f(false);
    f.h.enterWorkspace();
    Recorder r(f.s);
    f.s.applyCompSettings();
    ASSERT_TRUE(waitForViewer(f.s));
    EXPECT_TRUE(r.saw(Field::project));
    EXPECT_TRUE(r.saw(Field::viewerScale));
    EXPECT_TRUE(r.saw(Field::showCompSettings));
    EXPECT_TRUE(r.saw(Field::viewerImage));
}

// The draft's size, rate and duration come from the preferences, with the duration written with
// two decimals. The name is numbered by the number of compositions plus one, so it can repeat an
// existing "Comp 3". The folder is taken from the selected bin.
TEST(BeginNewComp, FillsFromThePreferences) {
    StateHarness h;
    AppState& s = *h.state;
    AppPreferences prefs = h.preferences->data();
    prefs.newProjectWidth = 1280;
    prefs.newProjectHeight = 720;
    prefs.newProjectFPS = 25;
    prefs.newProjectDuration = 10;
    h.preferences->setData(prefs);
    Project p = smallProject();
    p.compositions.push_back(Composition::make("Comp 3", 64, 64, 30, 1));  // the name may repeat
    show(s, p);
    const Uuid bin = Uuid::random();
    s.setSelectedProjectIDs({QStringLiteral("bin:") + QString::fromStdString(bin.text())});

    s.beginNewComp();
    CompSettingsDraft expected;
    expected.name = "Comp 3";
    expected.width = "1280";
    expected.height = "720";
    expected.duration = "10.00";
    expected.fps = 25;  // the rate menu keeps its fresh choice
    expected.folderID = bin;
    EXPECT_EQ(s.compDraft(), expected);
    EXPECT_TRUE(s.compSettingsAreNew());
    EXPECT_TRUE(s.showCompSettings());
}

// With an active composition, the draft is filled from it and the is-new flag is cleared even
// though it was set before. Without one, a new-composition draft is made, numbered "Comp 2" after
// the single composition.
TEST(BeginCompSettings, TheActiveCompositionOrANewOne) {
    StateHarness h;
    AppState& s = *h.state;
    show(s, smallProject());
    s.setCompSettingsAreNew(true);
    s.beginCompSettings();
    EXPECT_EQ(s.compDraft(), CompSettingsDraft(s.project().compositions.front()));
    EXPECT_FALSE(s.compSettingsAreNew());
    EXPECT_TRUE(s.showCompSettings());

    s.setActiveCompID(std::nullopt);
    s.beginCompSettings();
    EXPECT_EQ(s.compDraft().name, "Comp 2");
    EXPECT_TRUE(s.compSettingsAreNew());
}

// The id is made active even when it names nothing, and the playhead, selection and primary layer
// are reset in either case. A known composition sets the viewer scale from its preview scale, held
// to at least 0.1, while an unknown id keeps 0.7. The frame cache and undo stack are left alone.
TEST(OpenComp, KnownAndUnknownIds) {
    struct Case {
        const char* name;
        bool known;
        double previewScale;
        double viewerScale;
    };
    const std::vector<Case> cases{
        {"known, held to 0.1", true, 0.05, 0.1},
        {"known, half", true, 0.5, 0.5},
        {"known, full", true, 1, 1},
        {"unknown keeps the scale", false, 0.5, 0.7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateHarness h;
        AppState& s = *h.state;
        Project p = smallProject();
        Composition other = Composition::make("Other", 32, 32, 30, 2);
        other.previewScale = c.previewScale;
        p.compositions.push_back(other);
        show(s, p);
        s.setViewerScale(0.7);
        s.setSelectedLayerIDs({p.compositions.front().layers.front().id});
        s.setPrimaryLayerID(p.compositions.front().layers.front().id);
        s.assignCurrentTime(1);
        s.frameCache()[1] = QImage(2, 2, QImage::Format_ARGB32_Premultiplied);
        const Uuid id = c.known ? other.id : Uuid::random();

        s.openComp(id);
        EXPECT_EQ(s.activeCompID(), id);
        EXPECT_EQ(s.currentTime(), 0);
        EXPECT_TRUE(s.selectedLayerIDs().empty());
        EXPECT_FALSE(s.primaryLayerID());
        EXPECT_EQ(s.viewerScale(), c.viewerScale);
        EXPECT_EQ(s.frameCache().size(), 1u);
        EXPECT_TRUE(s.undoStack().empty());
    }
}

// With an active composition, requiredComp returns it and changes nothing. Otherwise it appends a
// 1920 × 1080, 30 fps, 8 s composition named "Comp 1", even though the project already holds one,
// and makes it active. That happens with no undo entry and without announcing the selection or the
// viewer image.
TEST(RequiredComp, TheActiveOneOrANewComp1) {
    StateHarness h;
    AppState& s = *h.state;
    show(s, smallProject());
    const Project before = s.project();
    EXPECT_EQ(s.requiredComp(), before.compositions.front());
    EXPECT_EQ(s.project(), before);

    for (const bool none : {true, false}) {
        SCOPED_TRACE(none ? "no active id" : "an id naming nothing");
        s.setProject(before);
        s.setActiveCompID(none ? std::nullopt : std::optional<Uuid>(Uuid::random()));
        Recorder r(s);
        const Composition made = s.requiredComp();
        EXPECT_EQ(made.name, "Comp 1");
        EXPECT_EQ(made.width, 1920);
        EXPECT_EQ(made.height, 1080);
        EXPECT_EQ(made.fps, 30);
        EXPECT_EQ(made.duration, 8);
        ASSERT_EQ(s.project().compositions.size(), 2u);
        EXPECT_EQ(s.project().compositions.back(), made);
        EXPECT_EQ(s.activeCompID(), made.id);
        EXPECT_TRUE(s.undoStack().empty());
        EXPECT_FALSE(r.saw(Field::selectedLayerIDs));
        EXPECT_FALSE(r.saw(Field::viewerImage));
    }
}

}  // namespace composition_commands_tests
}  // namespace kavren::testing

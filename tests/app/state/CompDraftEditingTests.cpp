/*
 * Tests how AppState edits the composition-settings draft and moves layers when a composition is
 * resized. Each draft test sets a whole CompSettingsDraft through setCompDraft, calls one editing
 * method and compares the resulting fields, most often across a table of cases run on a fresh
 * StateHarness. Width, height, lock, frame rate and preset edits show how size texts are read, how
 * the aspect is kept and when the preset id becomes "custom". Saving a custom preset goes through
 * the preferences store, which is read back to check both the stored record and a failed store.
 * The resize tests check which layer positions shiftLayersForResize moves for each anchor name,
 * and that it adds no undo step.
 */
#include <cmath>
#include <functional>
#include <vector>

#include <QRegularExpression>

#include <gtest/gtest.h>

#include "model/project/CompPreset.h"
#include "model/project/LayerFactories.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {
namespace comp_draft_editing_tests {

using Field = AppState::Field;

// A default draft changed by the given function, so each case writes only the fields it tests.
CompSettingsDraft draftWith(const std::function<void(CompSettingsDraft&)>& change) {
    CompSettingsDraft d;
    change(d);
    return d;
}

TEST(CompDraftSize, EditsWithAndWithoutTheLock) {
    struct Case {
        const char* name;
        bool lock;
        double aspect;
        bool widthEdit;
        const char* text;
        const char* width;
        const char* height;
    };
    // The draft starts at 1920 × 1080, so a side that is not written keeps that value.
    const double wide = 16.0 / 9.0;
    // With the lock on, the other side is derived from the aspect and rounded half away from zero:
    // 1000 × 16/9 = 1777.8 gives "1778", and 1001 / 2 = 500.5 gives "501". Text that doesn't read
    // as a finite number, or a derived side too large for 64 bits or not finite (for example 1e10
    // / 1e-300), changes only the edited side.
    const std::vector<Case> cases{
        {"lock off: width alone", false, wide, true, "1280", "1280", "1080"},
        {"lock off: height alone", false, wide, false, "720", "1920", "720"},
        {"width 1280 at 16:9", true, wide, true, "1280", "1280", "720"},
        {"height 1000 at 16:9", true, wide, false, "1000", "1778", "1000"},
        {"1000 / 1.6", true, 1.6, true, "1000", "1000", "625"},
        {"a half rounds up", true, 2, true, "1001", "1001", "501"},
        {"a negative half rounds away from zero", true, 2, true, "-1001", "-1001", "-501"},
        {"a fractional width reads", true, 2, true, "19.5", "19.5", "10"},
        {"exponent form reads", true, 1, true, "1e3", "1e3", "1000"},
        {"not a number: width alone", true, wide, true, "12a", "12a", "1080"},
        {"blank: height alone", true, wide, false, " 720", "1920", " 720"},
        {"infinite text is unreadable", true, wide, true, "inf", "inf", "1080"},
        {"width edit needs an aspect above 0", true, 0, true, "500", "500", "1080"},
        {"a negative aspect too", true, -2, true, "500", "500", "1080"},
        {"height edit has no such test", true, 0, false, "500", "0", "500"},
        {"height edit with a negative aspect", true, -2, false, "500", "-1000", "500"},
        {"derived height beyond 64 bits", true, wide, true, "1e300", "1e300", "1080"},
        {"derived width beyond 64 bits", true, wide, false, "1e300", "1920", "1e300"},
        {"derived height not finite", true, 1e-300, true, "1e10", "1e10", "1080"},
        {"derived width not finite", true, 1e300, false, "1e10", "1920", "1e10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateHarness h;
        AppState& s = *h.state;
        // The draft starts on a named preset, so the checks can show that every size edit, even an
        // unreadable one, switches it to "custom".
        s.setCompDraft(draftWith([&](CompSettingsDraft& d) {
            d.lockAspect = c.lock;
            d.aspect = c.aspect;
            d.presetID = "hd1080-30";
        }));
        Recorder r(s);
        if (c.widthEdit)
            s.setDraftWidth(QString::fromUtf8(c.text));
        else
            s.setDraftHeight(QString::fromUtf8(c.text));
        EXPECT_EQ(s.compDraft().width, c.width);
        EXPECT_EQ(s.compDraft().height, c.height);
        EXPECT_EQ(s.compDraft().presetID, "custom");
        // The stored aspect is never changed by a size edit; only setDraftLock records a new one.
        EXPECT_EQ(s.compDraft().aspect, c.aspect);
        EXPECT_TRUE(r.saw(Field::compDraft));
    }
}

TEST(CompDraftLock, RecordsTheAspectOnAndOff) {
    struct Case {
        const char* name;
        bool on;
        const char* width;
        const char* height;
        double aspect;
    };
    // The aspect is width / height, where unreadable or infinite texts and heights below 1 count
    // as 1: "1920" over "-4" gives 1920, and "inf" over "2" gives 0.5.
    const std::vector<Case> cases{
        {"on, 16:9", true, "1920", "1080", 1920.0 / 1080.0},
        {"off recomputes too", false, "1000", "500", 2},
        {"height 0 counts as 1", true, "1920", "0", 1920},
        {"negative height counts as 1", true, "1920", "-4", 1920},
        {"unreadable width counts as 1", true, "abc", "1080", 1.0 / 1080},
        {"unreadable height counts as 1", true, "1920", "abc", 1920},
        {"both unreadable", false, "", "", 1},
        {"infinite width is unreadable", true, "inf", "2", 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateHarness h;
        AppState& s = *h.state;
        s.setCompDraft(draftWith([&](CompSettingsDraft& d) {
            // The lock starts in the opposite state and the aspect at 7, so each case shows a
            // switch and a fresh computation, whether the lock is turned on or off.
            d.lockAspect = !c.on;
            d.width = QString::fromUtf8(c.width);
            d.height = QString::fromUtf8(c.height);
            d.aspect = 7;
            d.presetID = "uhd4k";
        }));
        s.setDraftLock(c.on);
        EXPECT_EQ(s.compDraft().lockAspect, c.on);
        EXPECT_DOUBLE_EQ(s.compDraft().aspect, c.aspect);
        EXPECT_EQ(s.compDraft().width, c.width);
        // The lock alone leaves the size, so the preset still describes it.
        EXPECT_EQ(s.compDraft().presetID, "uhd4k");
    }
}

TEST(CompDraftRate, MenuChoices) {
    struct Case {
        const char* name;
        const char* label;
        const char* customFPS;
        double fps;
    };
    // Known labels set their rate, with "29.97" giving 30000/1001. "Custom" reads the typed rate
    // as long as it is finite, with no clamping. An unknown label, or "custom" in the wrong case,
    // keeps the rate at 17 but is still stored as the choice.
    const std::vector<Case> cases{
        {"a label sets its rate", "25", "99", 25},
        {"an NTSC label", "29.97", "99", 30000.0 / 1001},
        {"custom reads the typed rate", "Custom", "12.5", 12.5},
        {"custom is not clamped", "Custom", "-3", -3},
        {"custom zero", "Custom", "0", 0},
        {"custom unreadable keeps the rate", "Custom", "abc", 17},
        {"custom infinite keeps the rate", "Custom", "inf", 17},
        {"custom NaN keeps the rate", "Custom", "nan", 17},
        {"an unknown label keeps the rate", "31", "99", 17},
        {"labels are exact", "custom", "99", 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateHarness h;
        AppState& s = *h.state;
        const CompSettingsDraft before = draftWith([&](CompSettingsDraft& d) {
            d.fps = 17;
            d.customFPS = QString::fromUtf8(c.customFPS);
            d.presetID = "uhd4k";
        });
        s.setCompDraft(before);
        s.setDraftFPSChoice(QString::fromUtf8(c.label));
        // Only fpsChoice and fps may differ from the draft as it was set.
        CompSettingsDraft expected = before;
        expected.fpsChoice = QString::fromUtf8(c.label);
        expected.fps = c.fps;
        EXPECT_EQ(s.compDraft(), expected);
    }
}

// What a found preset writes into a draft; the aspect follows from the size texts.
std::function<void(CompSettingsDraft&)> filledBy(const char* id, const char* width, const char* height, double fps,
                                                 double pixelAspect, const char* duration, const char* choice) {
    return [=](CompSettingsDraft& d) {
        d.presetID = id;
        d.width = width;
        d.height = height;
        d.fps = fps;
        d.pixelAspect = pixelAspect;
        d.duration = duration;
        d.fpsChoice = choice;
        // With the height clamped to at least 1, a preset with height 0 gets an aspect equal to
        // its width.
        d.aspect = d.width.toDouble() / std::max(1.0, d.height.toDouble());
    };
}

TEST(CompDraftPreset, BuiltInCustomAndUnknown) {
    StateHarness h;
    AppState& s = *h.state;
    AppPreferences prefs = h.preferences->data();
    // The fields read as id, name, width, height, rate, pixel aspect and duration, as the expected
    // drafts below show.
    prefs.customCompPresets.push_back({"custom-MINE", "Mine", 1000, 0, 29.5, 2, 3.256});
    // Same id as a built-in one: the built-in list is searched first.
    prefs.customCompPresets.push_back({"uhd4k", "Shadow", 10, 10, 10, 1, 1});
    h.preferences->setData(prefs);

    // lockAspect, customFPS and name are not preset fields, so every case expects them to stay as
    // they are.
    const CompSettingsDraft before = draftWith([](CompSettingsDraft& d) {
        d.lockAspect = true;
        d.customFPS = "12";
        d.name = "Keep";
        d.presetID = "something";
    });
    struct Case {
        const char* name;
        const char* id;
        std::function<void(CompSettingsDraft&)> expect;
    };
    // A duration of 3.256 is written as "3.26", with two decimals. A rate with no menu label, such
    // as 29.5, selects "Custom". Ids that name no preset change only the preset id, to "custom".
    const std::vector<Case> cases{
        {"a built-in preset", "hd720-29.97",
         filledBy("hd720-29.97", "1280", "720", 30000.0 / 1001, 1, "10.00", "29.97")},
        {"built-in first", "uhd4k", filledBy("uhd4k", "3840", "2160", 24, 1, "10.00", "24")},
        {"a custom preset", "custom-MINE", filledBy("custom-MINE", "1000", "0", 29.5, 2, "3.26", "Custom")},
        {"an unknown id", "nothing", [](CompSettingsDraft& d) { d.presetID = "custom"; }},
        {"the sheet's own custom entry", "custom", [](CompSettingsDraft& d) { d.presetID = "custom"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.setCompDraft(before);
        s.applyBuiltInPreset(QString::fromUtf8(c.id));
        CompSettingsDraft expected = before;
        c.expect(expected);
        EXPECT_EQ(s.compDraft(), expected);
    }
}

TEST(CompDraftCustomPreset, StoredInThePreferences) {
    struct Case {
        const char* name;
        std::function<void(CompSettingsDraft&)> draft;
        // The id is random, so each stored preset has its id cleared before it is compared with
        // this value.
        CompPreset expected;  // id aside
    };
    // The draft's defaults are 1920 × 1080, 30 fps, pixel aspect 1, 10 s and the name "Comp". An
    // empty name is saved as "Custom", but a blank one is kept. Sizes must be whole numbers and
    // may be negative or "+0"; other texts fall back to 1920 × 1080. A duration in the four-part
    // timecode form is read at the draft's rate, so 00:00:05:00 at 25 fps is 5 s. A two-part one
    // gives 0, and an unreadable or infinite one falls back to 10.
    const std::vector<Case> cases{
        {"the draft as typed",
         [](CompSettingsDraft& d) {
             d.name = "Promo";
             d.width = "1280";
             d.height = "720";
             d.fps = 25;
             d.pixelAspect = 1.5;
             d.duration = "7.5";
         },
         {"", "Promo", 1280, 720, 25, 1.5, 7.5}},
        {"empty name", [](CompSettingsDraft& d) { d.name = ""; }, {"", "Custom", 1920, 1080, 30, 1, 10}},
        {"blanks kept", [](CompSettingsDraft& d) { d.name = "  "; }, {"", "  ", 1920, 1080, 30, 1, 10}},
        {"sizes: unreadable and blank",
         [](CompSettingsDraft& d) {
             d.width = "abc";
             d.height = " 640";
         },
         {"", "Comp", 1920, 1080, 30, 1, 10}},
        {"sizes: not clamped",
         [](CompSettingsDraft& d) {
             d.width = "-5";
             d.height = "+0";
         },
         {"", "Comp", -5, 0, 30, 1, 10}},
        {"sizes: no fractions",
         [](CompSettingsDraft& d) {
             d.width = "19.5";
             d.height = "1e3";
         },
         {"", "Comp", 1920, 1080, 30, 1, 10}},
        {"a timecode duration at the draft's rate",
         [](CompSettingsDraft& d) {
             d.fps = 25;
             d.duration = "00:00:05:00";
         },
         {"", "Comp", 1920, 1080, 25, 1, 5}},
        {"an unreadable duration",
         [](CompSettingsDraft& d) { d.duration = "abc"; },
         {"", "Comp", 1920, 1080, 30, 1, 10}},
        {"an infinite duration",
         [](CompSettingsDraft& d) { d.duration = "1e999"; },
         {"", "Comp", 1920, 1080, 30, 1, 10}},
        {"a two-piece timecode", [](CompSettingsDraft& d) { d.duration = "1:30"; }, {"", "Comp", 1920, 1080, 30, 1, 0}},
    };
    // "custom-" followed by a UUID in upper-case hex.
    const QRegularExpression idForm(
        QStringLiteral("^custom-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateHarness h;
        AppState& s = *h.state;
        s.setCompDraft(draftWith(c.draft));
        s.saveCustomPreset();

        // Read back from the settings file through a second store.
        PreferencesStore reread(h.settings.open());
        ASSERT_EQ(reread.data().customCompPresets.size(), 1u);
        CompPreset stored = reread.data().customCompPresets.front();
        EXPECT_TRUE(idForm.match(QString::fromStdString(stored.id)).hasMatch()) << stored.id;
        // The draft switches to the preset it has just saved.
        EXPECT_EQ(s.compDraft().presetID, QString::fromStdString(stored.id));
        EXPECT_EQ(s.status(), QStringLiteral("Saved preset ") + QString::fromStdString(c.expected.name));
        stored.id.clear();
        EXPECT_EQ(stored, c.expected);
    }
}

TEST(CompDraftCustomPreset, EverySaveAppends) {
    StateHarness h;
    AppState& s = *h.state;
    AppPreferences prefs = h.preferences->data();
    prefs.customCompPresets.push_back({"custom-OLD", "Old", 10, 10, 10, 1, 1});
    h.preferences->setData(prefs);
    s.setCompDraft(draftWith([](CompSettingsDraft& d) { d.name = "Twice"; }));
    s.saveCustomPreset();
    // Saving the same draft twice adds two presets with separate ids, and no earlier entry is
    // replaced.
    s.saveCustomPreset();
    const auto& presets = h.preferences->data().customCompPresets;
    ASSERT_EQ(presets.size(), 3u);
    EXPECT_EQ(presets[0].id, "custom-OLD");
    EXPECT_EQ(presets[1].name, "Twice");
    EXPECT_EQ(presets[2].name, "Twice");
    EXPECT_NE(presets[1].id, presets[2].id);
    EXPECT_EQ(s.compDraft().presetID, QString::fromStdString(presets[2].id));
    // A saved preset is found again by the preset menu.
    s.setDraftWidth(QStringLiteral("5"));
    s.applyBuiltInPreset(QString::fromStdString(presets[1].id));
    EXPECT_EQ(s.compDraft().width, "1920");
}

TEST(CompDraftPreset, TheListIsBuiltInThenCustomReadAfresh) {
    StateHarness h;
    AppState& s = *h.state;
    const std::vector<CompPreset> builtIn = CompPresetCatalog::builtIn();
    EXPECT_EQ(s.compPresets(), builtIn);

    AppPreferences prefs = h.preferences->data();
    prefs.customCompPresets.push_back({"custom-B", "Second", 20, 20, 12, 1, 2});
    // Inserting "custom-A" at the front shows that custom presets are listed in the order the
    // preferences hold them.
    prefs.customCompPresets.insert(prefs.customCompPresets.begin(), {"custom-A", "First", 10, 10, 10, 1, 1});
    h.preferences->setData(prefs);
    std::vector<CompPreset> expected = builtIn;
    // compPresets() reads the preferences on every call, so presets added after the state was
    // built still appear.
    expected.push_back(prefs.customCompPresets[0]);
    expected.push_back(prefs.customCompPresets[1]);
    EXPECT_EQ(s.compPresets(), expected);

    // A saved preset is at the end of the list at once.
    s.setCompDraft(draftWith([](CompSettingsDraft& d) { d.name = "Third"; }));
    s.saveCustomPreset();
    const std::vector<CompPreset> after = s.compPresets();
    ASSERT_EQ(after.size(), expected.size() + 1);
    EXPECT_EQ(after.back().name, "Third");
    EXPECT_EQ(QString::fromStdString(after.back().id), s.compDraft().presetID);
}

TEST(CompDraftCustomPreset, AFailedStoreIsNotReportedAsSaved) {
    StateHarness h;
    AppState& s = *h.state;
    // A record the settings cannot hold (an earlier non-finite rate) makes every store fail.
    AppPreferences prefs = h.preferences->data();
    // NaN is chosen because setData refuses it and keeps refusing every later store while the
    // record still holds it.
    prefs.newProjectFPS = std::nan("");
    EXPECT_FALSE(h.preferences->setData(prefs));
    s.setStatus(QStringLiteral("Before"));
    s.saveCustomPreset();
    // The status keeps its old text, because only a store that succeeded may report "Saved
    // preset".
    EXPECT_EQ(s.status(), "Before");
    EXPECT_EQ(s.errorMessage(), QStringLiteral("The preset couldn\u2019t be saved."));
    // Still in this session's menu.
    ASSERT_EQ(h.preferences->data().customCompPresets.size(), 1u);
    EXPECT_EQ(s.compDraft().presetID, QString::fromStdString(h.preferences->data().customCompPresets[0].id));
}

// A layer at (x, y) with an optional parent.
Layer placed(const Composition& comp, const char* name, double x, double y) {
    // Built as a null layer, so no source size of its own is involved.
    Layer layer = LayerFactory::null(name, comp);
    layer.positionX = AnimProp1::constant(x);
    layer.positionY = AnimProp1::constant(y);
    return layer;
}

TEST(ResizeShift, EveryAnchor) {
    struct Case {
        const char* anchor;
        double dx;
        double dy;
    };
    // Shrinking 1920 × 1080 to 1280 × 720 leaves 640 × 360 to share out: "Top" moves x by −320,
    // and "Bottom Right" by −640 and −360. Anchor names are exact, so "center", "" and "Middle"
    // all fall back to the centre.
    const std::vector<Case> cases{
        {"Top Left", 0, 0},           {"Top", -320, 0},       {"Top Right", -640, 0},   {"Left", 0, -180},
        {"Center", -320, -180},       {"Right", -640, -180},  {"Bottom Left", 0, -360}, {"Bottom", -320, -360},
        {"Bottom Right", -640, -360}, {"center", -320, -180}, {"", -320, -180},         {"Middle", -320, -180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.anchor);
        StateHarness h;
        AppState& s = *h.state;
        Project p = smallProject();
        Composition& comp = p.compositions.front();
        comp.width = 1920;
        comp.height = 1080;
        comp.layers = {placed(comp, "A", 100, 200)};
        // The layer is locked, and the test expects it to move anyway.
        comp.layers.front().locked = true;
        show(s, p);
        Project resized = s.project();
        resized.compositions.front().width = 1280;
        resized.compositions.front().height = 720;
        s.setProject(resized);
        // The shift must add no undo step of its own beyond those already on the stack.
        const std::size_t undo = s.undoStack().size();

        Recorder r(s);
        s.shiftLayersForResize(0, 1920, 1080, QString::fromUtf8(c.anchor));
        const Layer& layer = s.project().compositions.front().layers.front();
        EXPECT_EQ(layer.positionX.value, 100 + c.dx);
        EXPECT_EQ(layer.positionY.value, 200 + c.dy);
        EXPECT_EQ(s.undoStack().size(), undo);
        EXPECT_TRUE(r.saw(Field::project));
    }
}

TEST(ResizeShift, OnlyConstantPositionsOfLayersWithoutAParentMove) {
    StateHarness h;
    AppState& s = *h.state;
    Composition comp = Composition::make("C", 1000, 500, 30, 4);
    Layer keyed = placed(comp, "Keyed", 10, 20);
    keyed.positionX.upsertKey(0, 0, KeyInterpolation::linear);
    keyed.positionX.upsertKey(1, 50, KeyInterpolation::linear);
    keyed.positionX.expression = "value";
    keyed.positionZ = AnimProp1::constant(-7);
    keyed.anchorX = AnimProp1::constant(3);
    Layer parent = placed(comp, "Parent", 0, 0);
    Layer child = placed(comp, "Child", 5, 5);
    child.parentID = parent.id;
    Layer orphan = placed(comp, "Orphan", 5, 5);
    orphan.parentID = Uuid::random();  // names no layer of this composition
    Layer solid = LayerFactory::solid("Solid", comp, RGBA::white, 40, 30);
    // Growing 1000 × 500 to 1200 × 700 from "Bottom Right" moves layers by +200 on each axis. The
    // child of a parent in this composition keeps its place. The orphan, whose parent isn't in the
    // list, moves as if it had none.
    comp.layers = {child, keyed, parent, orphan, solid};
    const Composition before = comp;
    comp.width = 1200;
    comp.height = 700;
    Project p("P", {}, {Composition::make("Other", 64, 64, 30, 1), comp}, {}, {});
    show(s, p);

    // Index 1 selects the second composition; the first one, "Other", must come out equal to what
    // was shown.
    s.shiftLayersForResize(1, 1000, 500, QStringLiteral("Bottom Right"));
    const Composition& after = s.project().compositions[1];
    auto expectMoved = [&](std::size_t i, double dx, double dy) {
        Layer expected = before.layers[i];
        expected.positionX.value += dx;
        expected.positionY.value += dy;
        // Whole layers are compared, so any change other than the two static position values fails
        // the check.
        EXPECT_EQ(after.layers[i], expected) << expected.name;
    };
    expectMoved(0, 0, 0);      // the child follows its parent
    expectMoved(1, 200, 200);  // keys, expression, z and anchor untouched
    expectMoved(2, 200, 200);
    expectMoved(3, 200, 200);
    expectMoved(4, 200, 200);  // the solid's own size stays
    EXPECT_EQ(s.project().compositions[0], p.compositions[0]);
}

TEST(ResizeShift, SameSizeAndBadIndexMoveNothing) {
    StateHarness h;
    AppState& s = *h.state;
    show(s, smallProject());
    const Project before = s.project();
    // The old size given matches the composition's current size, so there is nothing to move.
    s.shiftLayersForResize(0, 64, 36, QStringLiteral("Bottom Right"));
    EXPECT_EQ(s.project(), before);
    Recorder r(s);
    // Index 5 names no composition, so the project is left alone and no field change is announced.
    s.shiftLayersForResize(5, 1, 1, QStringLiteral("Center"));
    EXPECT_EQ(s.project(), before);
    EXPECT_TRUE(r.fields.empty());
}

}  // namespace comp_draft_editing_tests
}  // namespace kavren::testing

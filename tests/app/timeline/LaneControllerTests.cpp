/*
 * Tests the lane's input logic apart from any widget: picking the key under an x, the
 * LaneController that turns press, drag and release events into calls on a LaneCommands editor,
 * marquee selection, the right-press and the key menu. A recording LaneCommands logs every call as
 * a short text line. A three-key fixture puts keys at known x positions, so each case compares the
 * whole log with an expected list. Each controller case builds a fresh fixture, seeds the
 * selection, makes the controller and then feeds every event against the same lane.
 */
#include "app/timeline/LaneController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kavren::timeline {
namespace lane_controller_tests {

// Writes each call as one line, so a run's whole conversation with the editor compares at once.
class RecordingCommands final : public LaneCommands {
public:
    void clickKey(const Uuid& id, bool additive) override {
        log.push_back("click " + name(id) + (additive ? " +" : ""));
    }
    void beginKeyValueEdit(const Uuid& id) override { log.push_back("prompt " + name(id)); }
    void beginKeyDrag(const Uuid& id, bool copying) override {
        log.push_back("begin " + name(id) + (copying ? " copy" : ""));
    }
    void updateKeyDrag(double delta, bool snap) override {
        log.push_back("update " + std::to_string(int(delta)) + (snap ? " snap" : ""));
    }
    void endKeyDrag() override { log.push_back("end"); }
    void focusTrack() override { log.push_back("focus"); }
    std::optional<AnimProp1> storedTrack() const override { return stored; }
    std::set<Uuid> selectedKeyIDs() const override { return selected; }
    // Replaces the selection, then logs the names in keyNames order (a, b, c) rather than set
    // order, so the expected text does not depend on how the random Uuids sort.
    void selectKeys(const std::set<Uuid>& ids) override {
        selected = ids;
        std::string text = "select";
        for (const auto& k : keyNames)
            if (ids.contains(k.first)) text += " " + k.second;
        log.push_back(text);
    }
    void setSelectedInterpolation(KeyInterpolation mode) override {
        log.push_back("interpolation " + std::string(json::rawValue(mode)));
    }
    void setSelectedEase(bool in, bool out) override {
        log.push_back(std::string("ease") + (in ? " in" : "") + (out ? " out" : ""));
    }
    void deleteSelectedKeys() override { log.push_back("delete"); }

    // An id missing from keyNames logs as "?", so a call with the wrong key fails the log
    // comparison instead of going unnoticed.
    std::string name(const Uuid& id) const {
        for (const auto& k : keyNames)
            if (k.first == id) return k.second;
        return "?";
    }

    std::vector<std::pair<Uuid, std::string>> keyNames;
    std::optional<AnimProp1> stored;
    std::set<Uuid> selected;
    std::vector<std::string> log;
};

// Each key gets a fresh random id, so ids never collide between keys or between fixtures; every
// other field keeps its default.
AnimProp1::Key keyAt(double t) {
    AnimProp1::Key key;
    key.id = Uuid::random();
    key.time = t;
    return key;
}

// Keys a, b, c at 1, 2 and 3 s, shown at 100 px per second (x 100, 200, 300); the stored track holds
// the same keys unless a case moves them.
struct Fixture {
    Fixture() {
        AnimProp1 prop = AnimProp1::constant(0);
        for (const auto& [t, n] : {std::pair{1.0, "a"}, std::pair{2.0, "b"}, std::pair{3.0, "c"}}) {
            prop.keyframes.push_back(keyAt(t));
            commands.keyNames.emplace_back(prop.keyframes.back().id, n);
        }
        // The optional holds its own copy of the track, so a case can move a stored key and leave
        // lane.keys as it was.
        commands.stored = prop;
        lane = {prop.keyframes, 100};
    }
    // Index 0, 1 and 2 are keys a, b and c at x 100, 200 and 300.
    Uuid id(int i) const { return lane.keys[std::size_t(i)].id; }

    RecordingCommands commands;
    LaneKeys lane;
};

using K = LaneInput::Kind;
// A clickCount of 2 marks the second press of a double-click.
LaneInput in(K kind, double x, bool shift = false, bool copy = false, int clicks = 1) {
    return {.kind = kind, .x = x, .shift = shift, .copy = copy, .clickCount = clicks};
}

TEST(LaneHit, NearestWithinTheInclusiveRadiusTiesToTheEarlierStoredKey) {
    Fixture f;
    struct Case {
        const char* name;
        double x;
        std::optional<int> key;
    };
    for (const Case& c : {Case{"on a key", 200, 1}, Case{"exactly 10 px left", 90, 0}, Case{"10 px right", 310, 2},
                          Case{"10.5 px misses", 310.5, {}}, Case{"between keys", 150, {}}}) {
        SCOPED_TRACE(c.name);
        const auto hit = hitKey(c.x, f.lane);
        ASSERT_EQ(hit.has_value(), c.key.has_value());
        if (c.key) {
            EXPECT_EQ(*hit, f.id(*c.key));
        }
    }
    // Two keys 8 px apart: the nearer wins; a press half-way goes to the one stored first.
    LaneKeys close{{keyAt(1.08), keyAt(1.0)}, 100};
    // x 101 lies 1 px from keys[1] at 100 and 7 px from keys[0] at 108, so the nearer one wins
    // even though it is stored second.
    EXPECT_EQ(hitKey(101, close), close.keys[1].id);
    // x 104 lies exactly 4 px from both keys, so the tie goes to keys[0].
    EXPECT_EQ(hitKey(104, close), close.keys[0].id);
    // At zero pixels per second no press is a hit, not even at x 100 where key a sits at the usual
    // zoom.
    EXPECT_FALSE(hitKey(100, LaneKeys{f.lane.keys, 0}).has_value());
}

TEST(LaneController, GesturesSendTheEditorTheseCalls) {
    struct Case {
        const char* name;
        std::vector<LaneInput> events;
        std::set<int> selectedBefore;
        std::vector<std::string> calls;
    };
    // Drag deltas are in pixels from the press: 120−105 = 15, 160−105 = 55 and 90−105 = −15, with
    // snap taken from each event's shift. A press on a key always clicks it, and the release sends
    // "end". A press on empty space starts a marquee that reports focus and the selection only at
    // release. It spans press to release inclusive, so 50..200 takes a at 100 and b at 200, while
    // 250..320 takes only c, and shift adds a. A second press with clickCount 2 prompts instead of
    // clicking.
    const std::vector<Case> cases = {
        {"click a key", {in(K::press, 198), in(K::release, 198)}, {}, {"click b", "end"}},
        {"shift-click toggles", {in(K::press, 202, true), in(K::release, 202, true)}, {}, {"click b +", "end"}},
        {"double-click: select, then the value prompt",
         {in(K::press, 300), in(K::release, 300), in(K::press, 300, false, false, 2), in(K::release, 300)},
         {},
         {"click c", "end", "prompt c", "end"}},
        {"drag deltas from the press, snap read at every event",
         {in(K::press, 105), in(K::drag, 120), in(K::drag, 160, true), in(K::drag, 90), in(K::release, 90)},
         {},
         {"click a", "begin a", "update 15", "begin a", "update 55 snap", "begin a", "update -15", "end"}},
        {"copy is asked at every event; the editor takes only the first",
         {in(K::press, 100), in(K::drag, 110, false, true), in(K::drag, 130, false, false), in(K::release, 130)},
         {},
         {"click a", "begin a copy", "update 10", "begin a", "update 30", "end"}},
        {"marquee left to right, ends inclusive",
         {in(K::press, 50), in(K::drag, 150), in(K::release, 200)},
         {2},
         {"focus", "select a b", "end"}},
        {"marquee right to left selects the same",
         {in(K::press, 250), in(K::release, 100)},
         {2},
         {"focus", "select a b", "end"}},
        {"shift marquee unions with the selection",
         {in(K::press, 250), in(K::release, 320, true)},
         {0},
         {"focus", "select a c", "end"}},
        {"zero width on empty space clears",
         {in(K::press, 150), in(K::release, 150)},
         {0, 1},
         {"focus", "select", "end"}},
        {"shift zero width keeps",
         {in(K::press, 150), in(K::release, 150, true)},
         {0, 1},
         {"focus", "select a b", "end"}},
        {"double-click on empty space: two empty clicks",
         {in(K::press, 150), in(K::release, 150), in(K::press, 150, false, false, 2), in(K::release, 150)},
         {0},
         {"focus", "select", "end", "focus", "select", "end"}},
        {"a marquee's drag events send nothing", {in(K::press, 20), in(K::drag, 60), in(K::drag, 70)}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        // The selection is seeded before the controller exists, so a marquee can union with it or
        // clear it.
        for (int i : c.selectedBefore) f.commands.selected.insert(f.id(i));
        LaneController controller(f.commands);
        for (const LaneInput& e : c.events) controller.handle(e, f.lane);
        EXPECT_EQ(f.commands.log, c.calls);
    }
}

TEST(LaneController, TheMarqueeReadsTheStoredTrackAtRelease) {
    Fixture f;
    LaneController controller(f.commands);
    controller.handle(in(K::press, 150), f.lane);
    // Key c moved to 1.6 s after the press (an undo, say): the release sees it there.
    f.commands.stored->keyframes[2].time = 1.6;
    // The marquee spans x 150 to 190, which is 1.5 to 1.9 s. The moved stored key c at 1.6 s falls
    // inside it, even though lane.keys still puts c at x 300.
    controller.handle(in(K::release, 190), f.lane);
    EXPECT_EQ(f.commands.log, (std::vector<std::string>{"focus", "select c", "end"}));
    EXPECT_EQ(controller.phase(), LaneController::Phase::idle);
}

TEST(LaneController, AMarqueeWithoutATrackOrZoomSelectsNothing) {
    {
        Fixture f;
        // With no stored track, the release sends only "end": no focus and no select, and the
        // seeded selection stays.
        f.commands.stored.reset();
        f.commands.selected = {f.id(0)};
        LaneController controller(f.commands);
        controller.handle(in(K::press, 0), f.lane);
        controller.handle(in(K::release, 400), f.lane);
        EXPECT_EQ(f.commands.log, (std::vector<std::string>{"end"}));
        EXPECT_EQ(f.commands.selected, (std::set<Uuid>{f.id(0)}));
    }
    {
        // At a zoom of 0 every x is time ±∞ or NaN: nothing is in range, whatever the keys.
        Fixture f;
        f.lane.pixelsPerSecond = 0;
        LaneController controller(f.commands);
        controller.handle(in(K::press, 0), f.lane);
        controller.handle(in(K::release, 400), f.lane);
        EXPECT_EQ(f.commands.log, (std::vector<std::string>{"focus", "select", "end"}));
        // The free function also finds nothing at a negative zoom.
        EXPECT_TRUE(marqueeKeys(*f.commands.stored, 0, 400, 0).empty());
        EXPECT_TRUE(marqueeKeys(*f.commands.stored, -5, 0, -1).empty());
    }
}

TEST(LaneController, ARightPressSelectsTheKeyAndAMissShowsNothing) {
    Fixture f;
    LaneController controller(f.commands);
    // x 150 is 50 px from keys b and c, so no key is hit and nothing is logged.
    EXPECT_FALSE(controller.contextPress(150, f.lane).has_value());
    EXPECT_TRUE(f.commands.log.empty());
    // x 295 lies 5 px from c, so c is selected with a plain click and its id is returned. No "end"
    // is logged and the controller stays idle.
    EXPECT_EQ(controller.contextPress(295, f.lane), f.id(2));
    EXPECT_EQ(f.commands.log, (std::vector<std::string>{"click c"}));
    EXPECT_EQ(controller.phase(), LaneController::Phase::idle);
}

// "Bezier" and "Easy Ease" both set the ease interpolation, "Ease In" and "Ease Out" ease only one
// side, and only "Delete Keyframe" has a separator before it.
TEST(LaneMenu, ItemsInOrderAndWhatEachRuns) {
    struct Case {
        const char* title;
        bool separator;
        std::string call;
    };
    const std::vector<Case> cases = {
        {"Linear", false, "interpolation linear"},
        {"Bezier", false, "interpolation ease"},
        {"Hold", false, "interpolation hold"},
        {"Easy Ease", false, "interpolation ease"},
        {"Ease In", false, "ease in"},
        {"Ease Out", false, "ease out"},
        {"Delete Keyframe", true, "delete"},
    };
    const auto& menu = laneMenu();
    ASSERT_EQ(menu.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].title);
        EXPECT_EQ(menu[i].title, cases[i].title);
        EXPECT_EQ(menu[i].separatorBefore, cases[i].separator);
        // A fresh recorder for each item makes each log hold exactly that item's single call.
        RecordingCommands commands;
        runMenuAction(menu[i].action, commands);
        EXPECT_EQ(commands.log, std::vector<std::string>{cases[i].call});
    }
}

}  // namespace lane_controller_tests
}  // namespace kavren::timeline

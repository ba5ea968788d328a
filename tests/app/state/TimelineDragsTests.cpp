/*
 * Tests the timeline drags of the editor state: beginScrub records one undo snapshot and the
 * drag's start values, and updateScrub applies the kind's formula to the pointer time. showTimed
 * gives the small project's single layer the requested timing and composition, and comp and layer
 * read them back. The tables pin the clamping bounds, including a 0.05 s minimum length, and the
 * cases where a drag is refused or writes nothing. They also check which drags clear the RAM frame
 * cache.
 */
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "app/state/AppState.h"
#include "tests/app/state/StateTestSupport.h"
#include "tests/support/NonFinite.h"

namespace kavren::testing {
namespace timeline_drags_tests {

// The defaults are a layer from 1 s to 3 s, starting at 1 s, in a 10 s composition with the work
// area from 2 s to 8 s. The tables list values in this member order: in, out, start, duration,
// work start, work end.
struct Timing {
    double in = 1, out = 3, start = 1;
    double duration = 10;
    double workStart = 2, workEnd = 8;
};

// The small project's one layer with the given timing, shown; a 10 s composition by default.
Uuid showTimed(StateHarness& h, const Timing& t) {
    Project project = smallProject();
    Composition& comp = project.compositions.front();
    comp.duration = t.duration;
    comp.workAreaStart = t.workStart;
    comp.workAreaEnd = t.workEnd;
    Layer& layer = comp.layers.front();
    layer.inPoint = t.in;
    layer.outPoint = t.out;
    layer.startTime = t.start;
    show(*h.state, project);
    return layer.id;
}

const Composition& comp(const StateHarness& h) { return h.state->project().compositions.front(); }
const Layer& layer(const StateHarness& h) { return comp(h).layers.front(); }

enum class Kind { slide, trimIn, trimOut, playhead, workStart, workEnd };

// Maps the table's kind onto a Scrub; the layer kinds carry the layer's id.
Scrub scrubOf(Kind kind, const Uuid& id) {
    switch (kind) {
    case Kind::slide: return Scrub::slide(id);
    case Kind::trimIn: return Scrub::trimIn(id);
    case Kind::trimOut: return Scrub::trimOut(id);
    case Kind::playhead: return Scrub::playhead();
    case Kind::workStart: return Scrub::workStart();
    case Kind::workEnd: return Scrub::workEnd();
    }
    // Reached only for a value outside the enumerators, since the switch returns for each one.
    return Scrub::playhead();
}

TEST(TimelineDrags, EachKindAppliesItsFormula) {
    struct Case {
        const char* name;
        Kind kind;
        Timing timing;
        double origin, t;
        Timing expected;  // duration unused
        double currentTime = 0;
    };
    // Worked from the defaults: a slide by t - origin = -2 moves out to 1 and start to -1 but
    // stops in at 0. With out at 1.02, a slide by -5 would put out at -3.98, but it is held at in
    // + 0.05 = 0.05. A trim in at 5 is held at out - 0.05 = 2.95, and with out at 0.02 that bound,
    // -0.03, wins over 0. The work end bound start + 0.05 likewise wins over the duration: 9.99 +
    // 0.05 = 10.04.
    const std::vector<Case> cases{
        {"slide back stops the in point at 0", Kind::slide, {}, 5, 3, {0, 1, -1, 0, 2, 8}},
        {"slide forward moves all three", Kind::slide, {}, 5, 6.5, {2.5, 4.5, 2.5, 0, 2, 8}},
        {"slide keeps the minimum length", Kind::slide, {1, 1.02, 1}, 0, -5, {0, 0.05, -4, 0, 2, 8}},
        {"trim in at the pointer, held below the out point", Kind::trimIn, {}, 0, 5, {2.95, 3, 1, 0, 2, 8}},
        {"trim in before 0", Kind::trimIn, {}, 4, -1, {0, 3, 1, 0, 2, 8}},
        {"trim in: the out-point bound wins over 0", Kind::trimIn, {0, 0.02, 0}, 0, 0, {-0.03, 0.02, 0, 0, 2, 8}},
        {"trim out held after the in point", Kind::trimOut, {}, 0, 0.5, {1, 1.05, 1, 0, 2, 8}},
        {"trim out has no upper bound", Kind::trimOut, {}, 0, 100, {1, 100, 1, 0, 2, 8}},
        {"work start held before the end", Kind::workStart, {}, 0, 9, {1, 3, 1, 0, 7.95, 8}},
        {"work start not before 0", Kind::workStart, {}, 0, -2, {1, 3, 1, 0, 0, 8}},
        {"work end held to the duration", Kind::workEnd, {}, 0, 20, {1, 3, 1, 0, 2, 10}},
        {"work end held after the start", Kind::workEnd, {}, 0, 1, {1, 3, 1, 0, 2, 2.05}},
        {"work end: the start bound wins over the duration",
         Kind::workEnd,
         {1, 3, 1, 10, 9.99, 10},
         0,
         20,
         {1, 3, 1, 0, 9.99, 10.04}},
        {"playhead clamped to the duration", Kind::playhead, {}, 0, 12, {1, 3, 1, 0, 2, 8}, 10},
        {"playhead clamped to 0", Kind::playhead, {}, 0, -3, {1, 3, 1, 0, 2, 8}, 0},
        {"playhead inside, unsnapped", Kind::playhead, {}, 0, 2.013, {1, 3, 1, 0, 2, 8}, 2.013},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateHarness h;
        const Uuid id = showTimed(h, c.timing);
        // The playhead starts at 1 s, so a playhead case shows that the drag moved it. The clamped
        // cases end at 0 and 10, and the inside case keeps 2.013 unsnapped.
        h.state->assignCurrentTime(1);
        h.state->beginScrub(scrubOf(c.kind, id), c.origin);
        h.state->updateScrub(c.t);
        EXPECT_NEAR(layer(h).inPoint, c.expected.in, 1e-12);
        EXPECT_NEAR(layer(h).outPoint, c.expected.out, 1e-12);
        EXPECT_NEAR(layer(h).startTime, c.expected.start, 1e-12);
        EXPECT_NEAR(comp(h).workAreaStart, c.expected.workStart, 1e-12);
        EXPECT_NEAR(comp(h).workAreaEnd, c.expected.workEnd, 1e-12);
        if (c.kind == Kind::playhead) {
            EXPECT_DOUBLE_EQ(h.state->currentTime(), c.currentTime);
        }
        // Each drag, whatever its kind, leaves exactly one undo step.
        EXPECT_EQ(h.state->undoStack().size(), 1u);
    }
}

TEST(TimelineDrags, PlayheadDragFollowsThePlayheadCommand) {
    StateHarness h;
    showTimed(h, {});
    h.state->setFieldText({{QStringLiteral("opacity"), QStringLiteral("5")}});
    h.state->beginScrub(Scrub::playhead(), 0);
    // A NaN time on a playhead drag is expected to leave the playhead at 0 and clear the typed
    // field text, as the playhead command does.
    h.state->updateScrub(kNaN);
    EXPECT_EQ(h.state->currentTime(), 0);
    EXPECT_TRUE(h.state->fieldText().empty());

    // Without a composition nothing changes, not even the typed fields.
    h.state->assignCurrentTime(3);
    h.state->setFieldText({{QStringLiteral("opacity"), QStringLiteral("5")}});
    // With no active composition the update changes neither the time nor the typed fields.
    h.state->setActiveCompID(std::nullopt);
    h.state->updateScrub(5);
    EXPECT_EQ(h.state->currentTime(), 3);
    EXPECT_EQ(h.state->fieldText().size(), 1u);
}

TEST(TimelineDrags, OneSnapshotPerDragAndASecondForANewKind) {
    StateHarness h;
    const Uuid id = showTimed(h, {});
    h.state->beginScrub(Scrub::slide(id), 2);
    // A second begin of the same kind keeps the first snapshot and the first origin, 2.
    h.state->beginScrub(Scrub::slide(id), 3);
    EXPECT_EQ(h.state->undoStack().size(), 1u);
    EXPECT_EQ(h.state->undoKey(), QStringLiteral("scrub"));
    EXPECT_EQ(h.state->scrubOrigin(), 2);
    h.state->updateScrub(2.5);
    // Updates measure from the origin: 3 - 2 = 1 moves in from 1 to 2, while scrubStart keeps the
    // value from the drag's start.
    h.state->updateScrub(3);
    EXPECT_EQ(h.state->undoStack().size(), 1u);
    EXPECT_EQ(layer(h).inPoint, 2);
    EXPECT_EQ(h.state->scrubStart(), 1);

    // A trim of the slid layer: a new drag, recording only its own start value.
    h.state->beginScrub(Scrub::trimOut(id), 7);
    EXPECT_EQ(h.state->undoStack().size(), 2u);
    EXPECT_EQ(h.state->scrubOrigin(), 7);
    // The out point after the slide, 3 + 1.
    EXPECT_EQ(h.state->scrubOut(), 4);
    EXPECT_EQ(h.state->scrubIn(), 1);  // the slide's, stale

    // The caller ends the drag; the same kind then starts again.
    h.state->setScrub(std::nullopt);
    // After setScrub(nullopt), the same kind counts as a new drag and takes a third step.
    h.state->beginScrub(Scrub::trimOut(id), 7);
    EXPECT_EQ(h.state->undoStack().size(), 3u);

    // One undo takes the whole slide back once the later drags are undone.
    h.state->undo();
    h.state->undo();
    h.state->undo();
    EXPECT_EQ(layer(h).inPoint, 1);
    EXPECT_EQ(layer(h).startTime, 1);
}

TEST(TimelineDrags, SlideAndTrimsEmptyTheRamFramesPlayheadAndWorkAreaKeepThem) {
    struct Case {
        const char* name;
        Kind kind;
        bool emptied;
    };
    const std::vector<Case> cases{
        {"slide", Kind::slide, true},        {"trim in", Kind::trimIn, true},        {"trim out", Kind::trimOut, true},
        {"playhead", Kind::playhead, false}, {"work start", Kind::workStart, false}, {"work end", Kind::workEnd, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateHarness h;
        const Uuid id = showTimed(h, {});
        h.state->beginScrub(scrubOf(c.kind, id), 1);
        // A cached frame is put in after the begin, so only the update can clear it.
        h.state->frameCache()[0] = QImage(2, 2, QImage::Format_RGBA8888);
        h.state->updateScrub(1.5);
        EXPECT_EQ(h.state->frameCache().empty(), c.emptied);
    }
}

TEST(TimelineDrags, ALockedLayerRefusesItsDrag) {
    StateHarness h;
    const Uuid id = showTimed(h, {});
    Project project = h.state->project();
    project.compositions.front().layers.front().locked = true;
    h.state->setProject(project);
    h.state->select(id, false);

    // A trim of a locked layer sets a status naming the layer, takes no snapshot and starts no
    // drag, so the update that follows writes nothing.
    h.state->beginScrub(Scrub::trimIn(id), 1);
    EXPECT_EQ(h.state->status(), QStringLiteral("Unlock Red to move it. The lock switch still turns it off."));
    EXPECT_TRUE(h.state->undoStack().empty());
    EXPECT_FALSE(h.state->scrub());
    h.state->updateScrub(2);
    EXPECT_EQ(h.state->project(), project);

    // Kinds without a layer, and a layer that is not there, pass the check.
    for (const Scrub& kind : {Scrub::playhead(), Scrub::maskPoint(id, id), Scrub::slide(Uuid::random())}) {
        h.state->setStatus(QStringLiteral("Ready"));
        h.state->beginScrub(kind, 1);
        EXPECT_EQ(h.state->status(), QStringLiteral("Ready"));
        EXPECT_EQ(h.state->scrub(), kind);
    }
    // Each of the three begins that passed the check took its own step.
    EXPECT_EQ(h.state->undoStack().size(), 3u);
}

TEST(TimelineDrags, UpdatesThatChangeNothing) {
    struct Case {
        const char* name;
        std::optional<Scrub> (*kind)(const Uuid&);
        bool dropComposition;
    };
    const std::vector<Case> cases{
        {"no drag", [](const Uuid&) -> std::optional<Scrub> { return std::nullopt; }, false},
        {"a viewer move", [](const Uuid& id) -> std::optional<Scrub> { return Scrub::moveLayer(id); }, false},
        {"a vertex drag", [](const Uuid& id) -> std::optional<Scrub> { return Scrub::maskPoint(id, id); }, false},
        {"a layer that is gone", [](const Uuid&) -> std::optional<Scrub> { return Scrub::slide(Uuid::random()); },
         false},
        {"no composition", [](const Uuid& id) -> std::optional<Scrub> { return Scrub::slide(id); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateHarness h;
        const Uuid id = showTimed(h, {});
        // setScrub sets the drag without going through beginScrub, and each of these cases must
        // still leave the project untouched.
        h.state->setScrub(c.kind(id));
        if (c.dropComposition) h.state->setActiveCompID(std::nullopt);
        const Project before = h.state->project();
        h.state->updateScrub(2);
        EXPECT_EQ(h.state->project(), before);
        // The playhead stays at its initial 0 as well.
        EXPECT_EQ(h.state->currentTime(), 0);
    }
}

TEST(TimelineDrags, ANonFiniteTimeWritesNothing) {
    StateHarness h;
    const Uuid id = showTimed(h, {});
    // A NaN origin starts no drag.
    h.state->beginScrub(Scrub::slide(id), kNaN);
    EXPECT_FALSE(h.state->scrub());
    h.state->beginScrub(Scrub::trimOut(id), 0);
    const Project before = h.state->project();
    // Non-finite pointer times on a running trim leave the project as it was.
    h.state->updateScrub(std::numeric_limits<double>::infinity());
    h.state->updateScrub(kNaN);
    EXPECT_EQ(h.state->project(), before);
}

TEST(TimelineDrags, ScrubIsEqualByKindAndPayload) {
    const Uuid a = Uuid::random();
    const Uuid b = Uuid::random();
    // Equality compares the kind and every id the drag carries.
    EXPECT_EQ(Scrub::slide(a), Scrub::slide(a));
    EXPECT_NE(Scrub::slide(a), Scrub::slide(b));
    EXPECT_NE(Scrub::slide(a), Scrub::trimIn(a));
    EXPECT_EQ(Scrub::maskPoint(a, b), Scrub::maskPoint(a, b));
    EXPECT_NE(Scrub::maskPoint(a, b), Scrub::maskPoint(a, a));
    EXPECT_EQ(Scrub::workEnd(), Scrub::workEnd());
    EXPECT_NE(Scrub::workStart(), Scrub::workEnd());

    StateHarness h;
    Recorder recorder(*h.state);
    // Setting the drag publishes the scrub field.
    h.state->setScrub(Scrub::playhead());
    EXPECT_TRUE(recorder.saw(AppState::Field::scrub));
}

}  // namespace timeline_drags_tests
}  // namespace kavren::testing

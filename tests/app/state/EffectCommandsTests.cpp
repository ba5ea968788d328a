/*
 * Tests the effect commands of AppState: applying, switching, removing, setting numbers and
 * colours, the stopwatch and choosing a .cube LUT. Each test builds a BlurredLayer, whose
 * StateHarness gives it the state, a settable clock and a dialog stub that answers from a queue.
 * Setup changes go through edit, which copies the project, changes it and hands it back. Tests
 * then run one command and compare the project, the undo stack size, the undo key, the status line
 * and the side tab against the values the command should leave.
 */
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/state/AppState.h"
#include "model/effects/EffectInstance.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {
namespace effect_commands_tests {

// The exact status left by any command refused on the fixture's locked layer; tests compare the
// whole string.
const QString kLayerLocked = QStringLiteral("Unlock Red to edit it. The lock switch still turns it off.");
// The blur parameter used by the number, stopwatch and merge tests.
const QString kRadius = QStringLiteral("radius");

// The small project's solid, selected, carrying one blur (radius 20 by default).
class BlurredLayer {
public:
    // The ids are copied out before show, because the layer reference points into the local
    // project, not into the state; later lookups go through the ids.
    BlurredLayer() {
        Project project = smallProject();
        Layer& layer = project.compositions.front().layers.front();
        layerID = layer.id;
        layer.effects.push_back(EffectInstance::make(EffectKind::gaussianBlur));
        effectID = layer.effects.back().id;
        show(*h.state, project);
        h.state->select(layerID, false);
    }
    AppState& state() { return *h.state; }
    // Looked up by id on every call, so it reflects the state after the last command. The pointer
    // is dereferenced unchecked, so the layer must still exist.
    const Layer& layer() const { return *h.state->activeComposition()->layer(layerID); }
    // The blur only while it stays the layer's first effect.
    const EffectInstance& effect() const { return layer().effects.front(); }
    // Changes the front layer of the first composition, which is the fixture's layer as long as
    // nothing is inserted ahead of it.
    void edit(const std::function<void(Layer&)>& change) {
        Project project = h.state->project();
        change(project.compositions.front().layers.front());
        h.state->setProject(project);
    }
    // Tests read this before and after a command to tell whether the command recorded an undo
    // step.
    std::size_t steps() const { return h.state->undoStack().size(); }
    // Edits refused: the layer locked, or no primary layer at all.
    void refuseEdits(bool locked) {
        if (locked)
            edit([](Layer& layer) { layer.locked = true; });
        else
            h.state->setPrimaryLayerID(std::nullopt);
    }

    StateHarness h;
    Uuid layerID;
    Uuid effectID;
};

// Two blurs applied in a row both get the same name, because only other layers' names are counted,
// never the layer's own effects. "Gaussian Blur plate" starts with the effect's name, so the name
// becomes "Gaussian Blur 2".
TEST(EffectCommands, ApplyNamesByTheLayersAndSelects) {
    struct Case {
        const char* name;
        std::vector<std::string> otherLayers;
        std::string expected;
    };
    const std::vector<Case> cases{
        {"no layer named like it", {}, "Gaussian Blur"},
        {"one layer starts with it", {"Gaussian Blur plate"}, "Gaussian Blur 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlurredLayer f;
        // Clearing the blur makes the two applied effects the only ones, at indexes 0 and 1.
        f.edit([](Layer& layer) { layer.effects.clear(); });
        Project project = f.state().project();
        for (const std::string& name : c.otherLayers) {
            // Copying the front layer keeps every other property; the fresh id keeps layer ids
            // unique.
            Layer other = project.compositions.front().layers.front();
            other.id = Uuid::random();
            other.name = name;
            project.compositions.front().layers.push_back(other);
        }
        f.state().setProject(project);
        // Starting on the render tab makes the switch to the graph tab observable.
        f.state().setSideTab(SideTab::render);

        f.state().applyEffect(EffectKind::gaussianBlur);
        f.state().applyEffect(EffectKind::gaussianBlur);
        ASSERT_EQ(f.layer().effects.size(), 2u);
        // Effects already on the layer do not count.
        EXPECT_EQ(f.layer().effects[0].name, c.expected);
        EXPECT_EQ(f.layer().effects[1].name, c.expected);
        // The last applied effect is the one selected.
        EXPECT_EQ(f.state().selectedEffectID(), f.layer().effects[1].id);
        EXPECT_EQ(f.state().undoKey(), QStringLiteral("effect"));
        EXPECT_EQ(f.state().sideTab(), SideTab::graph);
    }
}

// A refused apply still switches to the graph tab, but it adds no effect and records no step.
TEST(EffectCommands, ApplySwitchesTheTabEvenWhenNothingIsApplied) {
    for (const bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "locked layer" : "no primary layer");
        BlurredLayer f;
        f.refuseEdits(locked);
        f.state().setSideTab(SideTab::render);
        const std::size_t steps = f.steps();
        f.state().applyEffect(EffectKind::glow);
        EXPECT_EQ(f.state().sideTab(), SideTab::graph);
        EXPECT_EQ(f.layer().effects.size(), 1u);
        EXPECT_EQ(f.steps(), steps);
        // Only the locked case has a known status text; the no-primary case leaves the status
        // unchecked.
        if (locked) {
            EXPECT_EQ(f.state().status(), kLayerLocked);
        }
    }
}

// Switching an effect off and deleting it each record their own undo key, and undoing the delete
// brings the effect back.
TEST(EffectCommands, RemoveAndSwitchWithTheirKeys) {
    BlurredLayer f;
    f.state().setEffectEnabled(f.effectID, false);
    EXPECT_FALSE(f.effect().enabled);
    EXPECT_EQ(f.state().undoKey(), QStringLiteral("effect-flag"));
    f.state().removeEffect(f.effectID);
    EXPECT_TRUE(f.layer().effects.empty());
    EXPECT_EQ(f.state().undoKey(), QStringLiteral("effect-delete"));
    f.state().undo();
    EXPECT_EQ(f.layer().effects.size(), 1u);
}

// An id that matches no effect leaves the project as it was, yet one step is still pushed onto the
// undo stack.
TEST(EffectCommands, AnUnknownEffectStillRecordsTheStep) {
    BlurredLayer f;
    const Project before = f.state().project();
    const std::size_t steps = f.steps();
    f.state().setEffectEnabled(Uuid::random(), false);
    EXPECT_EQ(f.steps(), steps + 1);
    EXPECT_EQ(f.state().project(), before);
}

// Each command, given the blur's id on a locked layer, must leave the project and the undo stack
// unchanged and show the lock status.
TEST(EffectCommands, EveryEditIsRefusedOnALockedLayer) {
    const std::vector<std::pair<const char*, std::function<void(AppState&, const Uuid&)>>> commands{
        {"remove", [](AppState& s, const Uuid& id) { s.removeEffect(id); }},
        {"enable", [](AppState& s, const Uuid& id) { s.setEffectEnabled(id, false); }},
        {"number", [](AppState& s, const Uuid& id) { s.setEffectNumber(id, kRadius, 3); }},
        {"stopwatch", [](AppState& s, const Uuid& id) { s.toggleEffectStopwatch(id, kRadius); }},
        {"colour",
         [](AppState& s, const Uuid& id) {
             s.setEffectColor(id, QStringLiteral("color"), RGBA{0, 0, 1, 1});
         }},
    };
    // A fresh fixture per command, so one refusal cannot affect the next.
    for (const auto& [name, command] : commands) {
        SCOPED_TRACE(name);
        BlurredLayer f;
        f.edit([](Layer& layer) { layer.locked = true; });
        const Project before = f.state().project();
        const std::size_t steps = f.steps();
        command(f.state(), f.effectID);
        EXPECT_EQ(f.state().project(), before);
        EXPECT_EQ(f.steps(), steps);
        EXPECT_EQ(f.state().status(), kLayerLocked);
    }
}

// A parameter without keys is replaced by a constant. Once it has a key, a new key is inserted at
// the playhead snapped to a frame, and the base value is left alone.
TEST(EffectCommands, NumberSetsTheConstantOrKeysAtTheSnappedPlayhead) {
    BlurredLayer f;
    f.state().assignCurrentTime(1.53);  // frame 38 at 25 fps: 1.52 s
    f.state().setEffectNumber(f.effectID, kRadius, 55);
    EXPECT_EQ(f.effect().params.at("radius"), AnimProp1::constant(55));
    // The undo key joins "fx-", the effect id and the parameter key, so it differs for each
    // parameter of each effect.
    EXPECT_EQ(f.state().undoKey(), QStringLiteral("fx-") + QString::fromStdString(f.effectID.text()) + "-radius");
    // "fx-" is 3 characters and the id text is 36, so this slice is the id. Matching its
    // upper-case form proves the id carries no lower-case letters.
    const QString idText = f.state().undoKey().mid(3, 36);
    EXPECT_EQ(idText, idText.toUpper());

    // A hold key at time 0 makes radius animated, so the next number edit keys instead of setting
    // the constant.
    f.edit([](Layer& layer) { layer.effects.front().params["radius"].upsertKey(0, 10, KeyInterpolation::hold); });
    f.state().setEffectNumber(f.effectID, kRadius, 70);
    const AnimProp1& keyed = f.effect().params.at("radius");
    ASSERT_EQ(keyed.keyframes.size(), 2u);
    EXPECT_DOUBLE_EQ(keyed.keyframes[1].time, 1.52);
    EXPECT_EQ(keyed.keyframes[1].value, 70);
    EXPECT_EQ(keyed.keyframes[1].interpolation, KeyInterpolation::linear);
    // The constant 55 from the first edit survives the keyed edit.
    EXPECT_EQ(keyed.value, 55);

    // Outside the catalogue's range: kept as typed.
    f.state().setEffectNumber(f.effectID, QStringLiteral("softness"), -400);
    EXPECT_EQ(f.effect().params.at("softness"), AnimProp1::constant(-400));
}

// NaN and infinity are each passed to both the number and the colour command; neither may change
// the project or push a step.
TEST(EffectCommands, NumberIgnoresNonFiniteValues) {
    for (const double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        BlurredLayer f;
        const Project before = f.state().project();
        const std::size_t steps = f.steps();
        f.state().setEffectNumber(f.effectID, kRadius, bad);
        f.state().setEffectColor(f.effectID, QStringLiteral("color"), RGBA{bad, 0, 0, 1});
        EXPECT_EQ(f.state().project(), before);
        EXPECT_EQ(f.steps(), steps);
    }
}

// Two number edits merge into one undo step only when they hit the same parameter and the second
// comes soon after the first. A 0.2 s gap merges; a 0.5 s gap or another key gives two steps.
TEST(EffectCommands, QuickEditsOfOneKeyMerge) {
    struct Case {
        const char* name;
        QString secondKey;
        double pause;
        std::size_t newSteps;
    };
    const std::vector<Case> cases{
        {"same key, quick", kRadius, 0.2, 1},
        {"same key after a pause", kRadius, 0.5, 2},
        {"another key, quick", QStringLiteral("threshold"), 0.2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlurredLayer f;
        // A fixed clock start, so the pause is measured from a known time.
        f.h.clock.t = 10;
        const std::size_t steps = f.steps();
        f.state().setEffectNumber(f.effectID, kRadius, 1);
        f.h.clock.t += c.pause;
        f.state().setEffectNumber(f.effectID, c.secondKey, 2);
        EXPECT_EQ(f.steps(), steps + c.newSteps);
    }
}

// Every colour edit shares the key "fx-color", whatever the effect or slot, so two quick edits on
// different effects merge into one step. The first edit's colour is still there after the merge.
TEST(EffectCommands, ColourEditsOfDifferentEffectsShareOneKey) {
    BlurredLayer f;
    f.edit([](Layer& layer) { layer.effects.push_back(EffectInstance::make(EffectKind::fill)); });
    const Uuid fill = f.layer().effects[1].id;
    f.h.clock.t = 10;
    const std::size_t steps = f.steps();
    f.state().setEffectColor(fill, QStringLiteral("color"), RGBA{0, 0, 1, 1});
    f.h.clock.t += 0.2;
    f.state().setEffectColor(f.effectID, QStringLiteral("tint"), RGBA{0, 1, 0, 1});
    EXPECT_EQ(f.steps(), steps + 1);
    EXPECT_EQ(f.state().undoKey(), QStringLiteral("fx-color"));
    EXPECT_EQ(f.layer().effects[1].colors.at("color").evaluated(0, 0), (RGBA{0, 0, 1, 1}));
    // A slot the effect did not have starts from the colour itself.
    EXPECT_EQ(f.effect().colors.at("tint"), AnimColor(RGBA{0, 1, 0, 1}));
}

// Only channels that already have keys get a new key. Red is keyed at 0, so it gains a key at
// 1.52, the snapped 1.53. Green and blue have no keys and only take the new constant.
TEST(EffectCommands, ColourKeysOnlyWhenItAnimates) {
    BlurredLayer f;
    f.edit([](Layer& layer) {
        EffectInstance fill = EffectInstance::make(EffectKind::fill);
        // A single red key is enough to make the colour count as animated.
        fill.colors["color"].r.upsertKey(0, 0.5, KeyInterpolation::linear);
        layer.effects = {fill};
    });
    const Uuid fill = f.layer().effects.front().id;
    f.state().assignCurrentTime(1.53);
    f.state().setEffectColor(fill, QStringLiteral("color"), RGBA{0.25, 0.5, 0.75, 1});
    const AnimColor& color = f.layer().effects.front().colors.at("color");
    ASSERT_EQ(color.r.keyframes.size(), 2u);
    EXPECT_DOUBLE_EQ(color.r.keyframes[1].time, 1.52);
    EXPECT_EQ(color.r.keyframes[1].value, 0.25);
    EXPECT_TRUE(color.g.keyframes.empty());
    EXPECT_EQ(color.g.value, 0.5);
    EXPECT_EQ(color.b.value, 0.75);
}

// The first toggle turns the current value, 30, into one linear key at the snapped playhead and
// shows the parameter in the graph. The second toggle drops the keys and leaves the constant 30.
TEST(EffectCommands, StopwatchStartsAndStopsAndShowsTheParameter) {
    BlurredLayer f;
    f.state().setEffectNumber(f.effectID, kRadius, 30);
    f.state().assignCurrentTime(1.53);
    f.state().toggleEffectStopwatch(f.effectID, kRadius);
    EXPECT_EQ(f.state().undoKey(), QStringLiteral("fx-watch"));
    const AnimProp1& started = f.effect().params.at("radius");
    ASSERT_EQ(started.keyframes.size(), 1u);
    EXPECT_DOUBLE_EQ(started.keyframes[0].time, 1.52);
    EXPECT_EQ(started.keyframes[0].value, 30);
    EXPECT_EQ(started.keyframes[0].interpolation, KeyInterpolation::linear);
    EXPECT_EQ(f.state().graphEffect(), (GraphEffect{f.effectID, "radius"}));

    f.state().toggleEffectStopwatch(f.effectID, kRadius);
    EXPECT_EQ(f.effect().params.at("radius"), AnimProp1::constant(30));
}

// Starting the stopwatch on a parameter the effect lacks takes the catalogue default: 20 for
// radius, or 0 for a key the catalogue does not know. Both the first key and the base value start
// there.
TEST(EffectCommands, StopwatchOnAnAbsentParameterStartsFromTheCatalogue) {
    struct Case {
        const char* name;
        QString key;
        double start;
    };
    const std::vector<Case> cases{
        {"catalogue key missing from the effect", kRadius, 20},
        {"key unknown to the catalogue", QStringLiteral("wobble"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlurredLayer f;
        // Erasing radius makes the parameter absent in both cases.
        f.edit([](Layer& layer) { layer.effects.front().params.erase("radius"); });
        f.state().toggleEffectStopwatch(f.effectID, c.key);
        const AnimProp1& p = f.effect().params.at(c.key.toStdString());
        ASSERT_EQ(p.keyframes.size(), 1u);
        EXPECT_EQ(p.keyframes[0].value, c.start);
        EXPECT_EQ(p.value, c.start);
    }
}

// Even a refused toggle, with an effect id that matches nothing, points the graph at that effect's
// parameter. The blur's radius gains no keys.
TEST(EffectCommands, StopwatchShowsTheParameterEvenWhenRefused) {
    for (const bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "locked layer" : "no primary layer");
        BlurredLayer f;
        f.refuseEdits(locked);
        const Uuid other = Uuid::random();
        f.state().toggleEffectStopwatch(other, kRadius);
        EXPECT_EQ(f.state().graphEffect(), (GraphEffect{other, "radius"}));
        EXPECT_TRUE(f.effect().params.at("radius").keyframes.empty());
    }
}

// Each test gets a BlurredLayer and a temporary folder to hold the .cube files it writes.
class ChooseLUT : public ::testing::Test {
protected:
    // Writes the text to a file in the temporary folder and returns its path. The file closes when
    // out goes out of scope, so its contents are on disk before the path is used. A failed open is
    // reported, but the test goes on.
    QString file(const QString& name, const QByteArray& text) {
        const QString path = dir.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
        return path;
    }
    BlurredLayer f;
    QTemporaryDir dir;
};

// A 3D table of size 2: one header line, then 2×2×2 = 8 data lines.
const QByteArray kTable = "LUT_3D_SIZE 2\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n1 1 1\n";

// No answer is queued, so the open request is cancelled. The test checks the request's caption and
// filters, and that the project, the undo stack and the renderer's LUT cache are all unchanged.
TEST_F(ChooseLUT, CancelledChangesNothing) {
    const Project before = f.state().project();
    const std::size_t steps = f.steps();
    f.state().chooseLUT(f.effectID);
    ASSERT_EQ(f.h.dialogs.requests.size(), 1u);
    EXPECT_EQ(f.h.dialogs.requests[0].kind, QStringLiteral("open"));
    EXPECT_EQ(f.h.dialogs.requests[0].caption, QStringLiteral("Choose a .cube LUT"));
    EXPECT_EQ(f.h.dialogs.requests[0].filters,
              (QStringList{QStringLiteral("*.cube"), QStringLiteral("All files (*)")}));
    EXPECT_EQ(f.state().project(), before);
    EXPECT_EQ(f.steps(), steps);
    EXPECT_TRUE(f.state().renderer().luts().empty());
}

// Both paths are stored on the effect, but only a file that parses is cached in the renderer.
TEST_F(ChooseLUT, ConfirmedCachesTheTableAndStoresThePath) {
    struct Case {
        const char* name;
        QByteArray text;
        bool cached;
    };
    const std::vector<Case> cases{
        {"a table", kTable, true},
        {"a file that does not parse", "not a table", false},
    };
    // Numbers the file names, so each case writes a file of its own.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = file(QStringLiteral("t%1.cube").arg(n++), c.text);
        f.h.dialogs.answers.push_back(QUrl::fromLocalFile(path));
        f.state().chooseLUT(f.effectID);
        EXPECT_EQ(f.state().renderer().luts().contains(path.toStdString()), c.cached);
        EXPECT_EQ(f.effect().lutPath, path.toStdString());
        EXPECT_EQ(f.state().undoKey(), QStringLiteral("lut"));
    }
}

// Every file a person may pick, each with what the status line and the effect's row are told.
TEST_F(ChooseLUT, AFileThatCannotBeReadSaysWhyAndKeepsItsPath) {
    QByteArray seven = kTable;
    // kTable's last line, "1 1 1\n", is 6 bytes, which leaves 7 of the 8 data lines.
    seven.chop(6);  // the last data line
    QByteArray nan = kTable;
    nan.replace("1 1 0\n", "1 nan 0\n");
    // A folder with a .cube name, to be picked as if it were a file.
    QDir(dir.path()).mkdir(QStringLiteral("folder.cube"));
    struct Case {
        const char* name;
        QString path;
        QString why;  // empty: the table applies
    };
    const std::vector<Case> cases{
        {"a table", file(QStringLiteral("good.cube"), kTable), {}},
        {"a missing data line", file(QStringLiteral("short.cube"), seven),
         QStringLiteral("LUT_3D_SIZE 2 calls for 8 data lines and the file has 7 (line 1)")},
        {"a 1D table", file(QStringLiteral("ramp.cube"), "LUT_1D_SIZE 2\n0 0 0\n1 1 1\n"),
         QStringLiteral("it is a 1D table (LUT_1D_SIZE), and only 3D tables are read (line 1)")},
        {"garbage text", file(QStringLiteral("notes.cube"), "shopping list\n"),
         QStringLiteral("the text is neither a .cube keyword nor three numbers (line 1)")},
        {"a NaN value", file(QStringLiteral("nan.cube"), nan),
         QStringLiteral("\u201cnan\u201d is not a finite number (line 5)")},
        {"size 1", file(QStringLiteral("one.cube"), "LUT_3D_SIZE 1\n0 0 0\n"),
         QStringLiteral("LUT_3D_SIZE must be at least 2, not 1 (line 1)")},
        {"a size of 100000", file(QStringLiteral("huge.cube"), "LUT_3D_SIZE 100000\n0 0 0\n"),
         QStringLiteral("LUT_3D_SIZE 100000 calls for 1000000000000000 data lines and the file has 1 (line 1)")},
        {"an empty file", file(QStringLiteral("empty.cube"), ""), QStringLiteral("the file is empty")},
        {"a missing file", dir.filePath(QStringLiteral("gone.cube")), QStringLiteral("the file is missing")},
        {"a folder", dir.filePath(QStringLiteral("folder.cube")), QStringLiteral("it is a folder")},
    };
    // The cases share one fixture, so each choice replaces the path stored by the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.h.dialogs.answers.push_back(QUrl::fromLocalFile(c.path));
        f.state().chooseLUT(f.effectID);
        // The path is kept even when the file fails, so the effect works once the file is fixed.
        EXPECT_EQ(f.effect().lutPath, c.path.toStdString()) << "the path is kept, to work once the file does";
        const QString name = QFileInfo(c.path).fileName();
        if (c.why.isEmpty()) {
            EXPECT_FALSE(f.state().status().contains(QStringLiteral(".cube LUT")));
        } else {
            EXPECT_EQ(f.state().status(),
                      QStringLiteral("Couldn\u2019t read ") + name + QStringLiteral(" as a .cube LUT: ") + c.why + '.');
        }
        // lutProblem gives the reader's reason for that path, or nothing when the table was read.
        // Its text must match the reason shown in the status.
        const std::optional<CubeError> problem = f.state().lutProblem(c.path.toStdString());
        EXPECT_EQ(problem ? QString::fromStdString(problem->text()) : QString(), c.why);
    }
}

// On a locked layer the chosen file is still read and cached, but the path is not stored, and the
// status gives the lock refusal.
TEST_F(ChooseLUT, LockedLayerCachesTheTableButKeepsThePath) {
    f.edit([](Layer& layer) { layer.locked = true; });
    const QString path = file(QStringLiteral("a.cube"), kTable);
    f.h.dialogs.answers.push_back(QUrl::fromLocalFile(path));
    f.state().chooseLUT(f.effectID);
    EXPECT_TRUE(f.state().renderer().luts().contains(path.toStdString()));
    EXPECT_FALSE(f.effect().lutPath);
    EXPECT_EQ(f.state().status(), kLayerLocked);

    // A file that cannot be read still gets the refusal, not the reader's reason.
    f.h.dialogs.answers.push_back(QUrl::fromLocalFile(file(QStringLiteral("bad.cube"), "LUT_3D_SIZE 1\n")));
    f.state().chooseLUT(f.effectID);
    EXPECT_FALSE(f.effect().lutPath);
    EXPECT_EQ(f.state().status(), kLayerLocked);
}

}  // namespace effect_commands_tests
}  // namespace kavren::testing

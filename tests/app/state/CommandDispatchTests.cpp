/*
 * Checks that AppState::perform runs each command's operation and then shows the right status
 * text. A table maps every CommandID to a setup step and a check, both run on a fresh keyed solid
 * scene. The first test walks allCommands() and fails on any command that has no row, so every new
 * command needs a row here. Further tests cover performing with no composition, edge cases of
 * single commands, and both save paths, using the harness's scripted dialogs. The last test checks
 * that each new-layer command adds one undo step.
 */
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "tests/app/state/KeyframeTestSupport.h"

namespace kavren::testing {
namespace command_dispatch_tests {

// title() returns a view with an explicit length, so the text is converted from its data and size
// rather than read up to a terminator.
QString titleText(CommandID id) { return QString::fromUtf8(title(id).data(), qsizetype(title(id).size())); }

// The keyed solid "Red" (in 0.7, out 3.2, 25 fps, 4 s), selected, with the playhead at 1 s.
std::unique_ptr<KeyedLayer> scene() {
    // The project is copied, changed and handed back, because layers are reached through
    // setProject rather than edited in place. At 25 fps, an in point of 0.7 and an out point of
    // 3.2 give goToIn and goToOut targets that differ from the 1 s playhead.
    auto f = std::make_unique<KeyedLayer>();
    Project project = f->state().project();
    Layer& layer = project.compositions.front().layers.front();
    layer.inPoint = 0.7;
    layer.outPoint = 3.2;
    f->state().setProject(project);
    f->state().select(f->layerID, false);
    f->state().setCurrentTime(1.0);
    return f;
}

// New layers are expected at the front of the list, so top() is the layer a creating command has
// just made.
const Composition& comp(KeyedLayer& f) { return *f.state().activeComposition(); }
const Layer& top(KeyedLayer& f) { return comp(f).layers.front(); }
std::size_t keyCount(KeyedLayer& f, PropID prop) { return f.layer().anim(prop).keyframes.size(); }
QString lastRequest(KeyedLayer& f) {
    // An empty QString when no dialog was asked for, so a check against "save" fails instead of
    // reading past an empty list.
    return f.h.dialogs.requests.empty() ? QString() : f.h.dialogs.requests.back().kind;
}

// setup runs before the status is reset and the command performed; check runs afterwards and holds
// all expectations apart from the status.
struct CommandCase {
    std::function<void(KeyedLayer&)> setup;
    std::function<void(KeyedLayer&)> check;
};

// The setup for commands whose effect already shows in the bare scene.
void nothing(KeyedLayer&) {}
void addUnselectedMask(KeyedLayer& f) {
    f.state().addMask(MaskKind::rectangle);
    // The selection is cleared so that the reveal-mask commands must select the mask themselves to
    // pass expectMaskSelected.
    f.state().setSelectedMaskID(std::nullopt);
}
void expectMaskSelected(KeyedLayer& f) {
    ASSERT_EQ(f.layer().masks.size(), 1u);
    EXPECT_EQ(f.state().selectedMaskID(), f.layer().masks.front().id);
}

// One row per command: what it should leave behind in the scene above.
const std::map<CommandID, CommandCase>& commandCases() {
    using C = CommandID;
    // A function-local static map, built once on first use and then looked up by CommandID in the
    // tests below.
    static const std::map<CommandID, CommandCase> cases{
        {C::selectionTool,
         {[](KeyedLayer& f) { f.state().setEditTool(EditTool::pen); },
          [](KeyedLayer& f) { EXPECT_EQ(f.state().editTool(), EditTool::selection); }}},
        {C::handTool, {nothing, [](KeyedLayer& f) { EXPECT_EQ(f.state().editTool(), EditTool::hand); }}},
        {C::zoomTool,
         {nothing,
          [](KeyedLayer& f) {
              // DirectToolsHaveNoSideEffects shows that zoomTool keeps a scale that was set, so
              // 0.5 here is the scene's own scale left unchanged.
              EXPECT_EQ(f.state().editTool(), EditTool::zoom);
              EXPECT_DOUBLE_EQ(f.state().viewerScale(), 0.5);
          }}},
        {C::rotateTool,
         {nothing,
          [](KeyedLayer& f) {
              EXPECT_EQ(f.state().editTool(), EditTool::rotate);
              // The rotate tool must leave the property filter empty, unlike the reveal commands.
              EXPECT_FALSE(f.state().propertyFilter());
          }}},
        {C::maskTool, {nothing, [](KeyedLayer& f) { EXPECT_EQ(f.state().editTool(), EditTool::mask); }}},
        {C::penTool, {nothing, [](KeyedLayer& f) { EXPECT_EQ(f.state().editTool(), EditTool::pen); }}},
        {C::typeTool,
         {nothing,
          [](KeyedLayer& f) {
              EXPECT_EQ(f.state().editTool(), EditTool::type);
              // The type tool is expected to leave a text layer named "Text" on top as well as
              // switch the tool.
              EXPECT_EQ(top(f).name, "Text");
          }}},
        {C::panBehind, {nothing, [](KeyedLayer& f) { EXPECT_EQ(f.state().editTool(), EditTool::panBehind); }}},
        {C::cameraTool, {nothing, [](KeyedLayer& f) { EXPECT_EQ(f.state().editTool(), EditTool::camera); }}},
        {C::play, {nothing, [](KeyedLayer& f) { EXPECT_TRUE(f.state().isPlaying()); }}},
        {C::ramPreview,
         {[](KeyedLayer& f) { f.state().togglePlayback(); },
          [](KeyedLayer& f) { EXPECT_FALSE(f.state().isPlaying()); }}},
        {C::previousKeyframe, {nothing, [](KeyedLayer& f) { EXPECT_DOUBLE_EQ(f.state().currentTime(), 0.5); }}},
        {C::nextKeyframe, {nothing, [](KeyedLayer& f) { EXPECT_DOUBLE_EQ(f.state().currentTime(), 1.5); }}},
        {C::goToIn, {nothing, [](KeyedLayer& f) { EXPECT_DOUBLE_EQ(f.state().currentTime(), 0.7); }}},
        {C::goToOut, {nothing, [](KeyedLayer& f) { EXPECT_DOUBLE_EQ(f.state().currentTime(), 3.2 - 1.0 / 25); }}},
        {C::trimIn, {nothing, [](KeyedLayer& f) { EXPECT_DOUBLE_EQ(f.layer().inPoint, 1.0); }}},
        {C::trimOut, {nothing, [](KeyedLayer& f) { EXPECT_DOUBLE_EQ(f.layer().outPoint, 1.0); }}},
        {C::splitLayer, {nothing, [](KeyedLayer& f) { EXPECT_EQ(comp(f).layers.size(), 2u); }}},
        {C::duplicate, {nothing, [](KeyedLayer& f) { EXPECT_EQ(comp(f).layers.size(), 2u); }}},
        {C::precompose, {nothing, [](KeyedLayer& f) { EXPECT_EQ(f.state().project().compositions.size(), 2u); }}},
        {C::deleteLayer, {nothing, [](KeyedLayer& f) { EXPECT_TRUE(comp(f).layers.empty()); }}},
        {C::newComp,
         {nothing,
          [](KeyedLayer& f) {
              // newComp opens the composition sheet in its "new" mode; compSettings opens the same
              // sheet for the existing composition.
              EXPECT_TRUE(f.state().showCompSettings());
              EXPECT_TRUE(f.state().compSettingsAreNew());
          }}},
        {C::compSettings,
         {nothing,
          [](KeyedLayer& f) {
              EXPECT_TRUE(f.state().showCompSettings());
              EXPECT_FALSE(f.state().compSettingsAreNew());
          }}},
        {C::newSolid, {nothing, [](KeyedLayer& f) { EXPECT_TRUE(f.state().showSolidSettings()); }}},
        {C::newNull,
         {nothing,
          [](KeyedLayer& f) {
              // A null layer is made at once, unlike solids, lights and cameras, which only open
              // their settings sheets.
              EXPECT_EQ(top(f).name, "Null");
              EXPECT_EQ(top(f).kind, LayerKind::nullObject);
          }}},
        {C::newLight, {nothing, [](KeyedLayer& f) { EXPECT_TRUE(f.state().showLightSettings()); }}},
        {C::newCamera, {nothing, [](KeyedLayer& f) { EXPECT_TRUE(f.state().showCameraSettings()); }}},
        {C::newFolder, {nothing, [](KeyedLayer& f) { EXPECT_EQ(f.state().project().bins.size(), 1u); }}},
        {C::newText,
         {nothing,
          [](KeyedLayer& f) {
              EXPECT_EQ(top(f).name, "Text");
              ASSERT_TRUE(top(f).text);
              EXPECT_EQ(top(f).text->string, "Text");
              // The default text layer shows the string "Text" at a font size of 80.
              EXPECT_DOUBLE_EQ(top(f).text->fontSize, 80);
          }}},
        {C::newShape, {nothing, [](KeyedLayer& f) { EXPECT_TRUE(top(f).shape); }}},
        {C::newAdjustment,
         {nothing,
          [](KeyedLayer& f) {
              EXPECT_EQ(top(f).name, "Adjustment");
              EXPECT_EQ(top(f).kind, LayerKind::adjustment);
              // An adjustment layer starts without effects; newParticle below makes the same kind
              // of layer carrying one particles effect.
              EXPECT_TRUE(top(f).effects.empty());
          }}},
        {C::newParticle,
         {nothing,
          [](KeyedLayer& f) {
              EXPECT_EQ(top(f).name, "Particles");
              EXPECT_EQ(top(f).kind, LayerKind::adjustment);
              ASSERT_EQ(top(f).effects.size(), 1u);
              EXPECT_EQ(top(f).effects.front().kind, EffectKind::particles);
          }}},
        {C::revealPosition,
         {nothing,
          [](KeyedLayer& f) {
              // Each reveal command swaps the filter for exactly its set of properties, not a
              // union with what was shown before.
              EXPECT_EQ(f.state().propertyFilter(),
                        (std::set{PropID::positionX, PropID::positionY, PropID::positionZ}));
          }}},
        {C::revealScale,
         {nothing,
          [](KeyedLayer& f) {
              EXPECT_EQ(f.state().propertyFilter(), (std::set{PropID::scaleX, PropID::scaleY, PropID::scaleZ}));
          }}},
        {C::revealRotation,
         {nothing,
          [](KeyedLayer& f) {
              EXPECT_EQ(f.state().propertyFilter(), (std::set{PropID::rotation, PropID::rotationX, PropID::rotationY}));
          }}},
        {C::revealOpacity,
         {nothing, [](KeyedLayer& f) { EXPECT_EQ(f.state().propertyFilter(), (std::set{PropID::opacity})); }}},
        {C::revealAnchor,
         {nothing,
          [](KeyedLayer& f) {
              EXPECT_EQ(f.state().propertyFilter(), (std::set{PropID::anchorX, PropID::anchorY, PropID::anchorZ}));
          }}},
        {C::revealKeyframes,
         {nothing, [](KeyedLayer& f) { EXPECT_EQ(f.state().propertyFilter(), (std::set{PropID::positionX})); }}},
        {C::revealEffects,
         {[](KeyedLayer& f) { f.state().applyEffect(EffectKind::particles); },
          [](KeyedLayer& f) {
              // Setup applies an effect first; revealEffects must then select it.
              ASSERT_EQ(f.layer().effects.size(), 1u);
              EXPECT_EQ(f.state().selectedEffectID(), f.layer().effects.front().id);
          }}},
        {C::revealMasks, {addUnselectedMask, expectMaskSelected}},
        {C::revealFeather, {addUnselectedMask, expectMaskSelected}},
        {C::revealAudio, {nothing, [](KeyedLayer& f) { EXPECT_FALSE(f.state().propertyFilter()); }}},
        {C::keyPosition,
         {nothing,
          [](KeyedLayer& f) {
              // positionX already holds the scene's keys and gains one at the 1 s playhead;
              // positionY gets its first key.
              EXPECT_EQ(keyCount(f, PropID::positionX), 4u);
              EXPECT_EQ(keyCount(f, PropID::positionY), 1u);
          }}},
        {C::keyScale,
         {nothing,
          [](KeyedLayer& f) {
              EXPECT_EQ(keyCount(f, PropID::scaleX), 1u);
              EXPECT_EQ(keyCount(f, PropID::scaleY), 1u);
          }}},
        {C::keyRotation,
         {nothing,
          [](KeyedLayer& f) {
              EXPECT_EQ(keyCount(f, PropID::rotation), 1u);
              // The key goes on rotation only; orientationX stays unkeyed.
              EXPECT_EQ(keyCount(f, PropID::orientationX), 0u);
          }}},
        {C::keyOpacity, {nothing, [](KeyedLayer& f) { EXPECT_EQ(keyCount(f, PropID::opacity), 1u); }}},
        {C::keyAnchor,
         {nothing,
          [](KeyedLayer& f) {
              EXPECT_EQ(keyCount(f, PropID::anchorX), 1u);
              EXPECT_EQ(keyCount(f, PropID::anchorY), 1u);
          }}},
        {C::easyEase,
         {[](KeyedLayer& f) { f.state().setCurrentTime(1.5); },
          [](KeyedLayer& f) { EXPECT_EQ(f.state().selectedKeyID(), f.keys[1]); }}},
        {C::addToRenderQueue, {nothing, [](KeyedLayer& f) { EXPECT_EQ(lastRequest(f), "save"); }}},
        {C::stepBack, {nothing, [](KeyedLayer& f) { EXPECT_DOUBLE_EQ(f.state().currentTime(), 0.96); }}},
        {C::stepForward, {nothing, [](KeyedLayer& f) { EXPECT_DOUBLE_EQ(f.state().currentTime(), 1.04); }}},
        {C::goToStart, {nothing, [](KeyedLayer& f) { EXPECT_DOUBLE_EQ(f.state().currentTime(), 0); }}},
        {C::goToEnd, {nothing, [](KeyedLayer& f) { EXPECT_DOUBLE_EQ(f.state().currentTime(), 4); }}},
        {C::workAreaStart,
         {[](KeyedLayer& f) { f.state().assignCurrentTime(1.01); },
          [](KeyedLayer& f) { EXPECT_DOUBLE_EQ(comp(f).workAreaStart, 1.0); }}},
        {C::workAreaEnd,
         {[](KeyedLayer& f) { f.state().assignCurrentTime(2.01); },
          [](KeyedLayer& f) { EXPECT_DOUBLE_EQ(comp(f).workAreaEnd, 2.0); }}},
        {C::maximizePanel,
         {nothing, [](KeyedLayer& f) { EXPECT_EQ(f.state().maximizedPanel(), QStringLiteral("viewer")); }}},
        {C::undo,
         {[](KeyedLayer& f) { f.state().setName(QStringLiteral("Blue")); },
          [](KeyedLayer& f) { EXPECT_EQ(f.layer().name, "Red"); }}},
        {C::redo,
         {[](KeyedLayer& f) {
              // The rename is undone in setup, so redo has a step to bring back.
              f.state().setName(QStringLiteral("Blue"));
              f.state().undo();
          },
          [](KeyedLayer& f) { EXPECT_EQ(f.layer().name, "Blue"); }}},
        {C::addMarker, {nothing, [](KeyedLayer& f) { EXPECT_EQ(comp(f).markers.size(), 1u); }}},
        {C::import, {nothing, [](KeyedLayer& f) { EXPECT_EQ(lastRequest(f), "openMany"); }}},
        {C::save, {nothing, [](KeyedLayer& f) { EXPECT_EQ(lastRequest(f), "save"); }}},
        {C::open, {nothing, [](KeyedLayer& f) { EXPECT_EQ(lastRequest(f), "open"); }}},
        {C::keyboardShortcuts, {nothing, [](KeyedLayer& f) { EXPECT_TRUE(f.state().showShortcuts()); }}},
    };
    // Returned by reference, so the map lives for the whole test run.
    return cases;
}

// The status after a command: its title, except for the two that keep their own texts.
QString expectedStatus(CommandID id) {
    // These two commands set their own status texts, so they don't show their titles.
    if (id == CommandID::revealFeather) return QStringLiteral("Mask Feather");
    if (id == CommandID::revealAudio) return QStringLiteral("This layer has no audio levels to show.");
    return titleText(id);
}

TEST(CommandDispatch, EveryCommandRunsItsOperationAndShowsItsTitle) {
    // Each command gets a new scene, so nothing a case does can carry over into the next one.
    for (const CommandID id : allCommands()) {
        const std::string name(json::rawValue(id));
        SCOPED_TRACE(name);
        const auto row = commandCases().find(id);
        // ASSERT stops the whole test here: a command with no row is reported by its name rather
        // than skipped.
        ASSERT_NE(row, commandCases().end()) << "no case for " << name;
        auto f = scene();
        row->second.setup(*f);
        // The status is reset after setup, so text left by the setup step can't satisfy the status
        // check.
        f->state().setStatus(QStringLiteral("before"));
        f->state().perform(id);
        row->second.check(*f);
        EXPECT_EQ(f->state().status(), expectedStatus(id));
    }
}

// Without a composition most operations return at once; the status line still answers, and the
// commands that make layers make the composition first.
TEST(CommandDispatch, EveryCommandAnswersWithoutAComposition) {
    for (const CommandID id : allCommands()) {
        SCOPED_TRACE(std::string(json::rawValue(id)));
        StateHarness h;
        // With no active composition, even the commands that return early must still replace
        // "before" with their status text.
        h.state->setActiveCompID(std::nullopt);
        h.state->setStatus(QStringLiteral("before"));
        h.state->perform(id);
        EXPECT_EQ(h.state->status(), expectedStatus(id));
    }
}

TEST(CommandDispatch, GoToInAndOutNeedAPrimaryLayer) {
    for (const CommandID id : {CommandID::goToIn, CommandID::goToOut}) {
        SCOPED_TRACE(std::string(json::rawValue(id)));
        auto f = scene();
        // Without a primary layer there are no in or out points to go to: the playhead stays at 1
        // s, but the title still shows.
        f->state().setPrimaryLayerID(std::nullopt);
        f->state().perform(id);
        EXPECT_DOUBLE_EQ(f->state().currentTime(), 1.0);
        EXPECT_EQ(f->state().status(), titleText(id));
    }
}

TEST(CommandDispatch, GoToOutNeverGoesBelowZero) {
    auto f = scene();
    Project project = f->state().project();
    // The out point minus one frame is 0.01 − 0.04 = −0.03, and the playhead is expected to stop
    // at 0.
    project.compositions.front().layers.front().outPoint = 0.01;
    f->state().setProject(project);
    f->state().perform(CommandID::goToOut);
    EXPECT_DOUBLE_EQ(f->state().currentTime(), 0);
}

TEST(CommandDispatch, DirectToolsHaveNoSideEffects) {
    auto f = scene();
    // 0.25 differs from the scene's 0.5, so any reset by zoomTool would show.
    f->state().setViewerScale(0.25);
    f->state().perform(CommandID::zoomTool);
    EXPECT_DOUBLE_EQ(f->state().viewerScale(), 0.25);
    f->state().perform(CommandID::rotateTool);
    EXPECT_FALSE(f->state().propertyFilter());
    EXPECT_FALSE(f->state().selectedProp());
}

TEST(CommandDispatch, MaskTwiceIsTheEllipseUnderTheRectangleTitle) {
    auto f = scene();
    f->state().perform(CommandID::maskTool);
    // Pressing the mask tool a second time moves on to the ellipse, while the status keeps the
    // first tool's title.
    f->state().perform(CommandID::maskTool);
    EXPECT_EQ(f->state().editTool(), EditTool::ellipse);
    EXPECT_EQ(f->state().status(), QStringLiteral("Rectangle Mask Tool"));
}

TEST(CommandDispatch, MaximizePanelTogglesBackToNone) {
    auto f = scene();
    // A different panel is maximized first, and the first toggle clears it rather than moving to
    // the viewer.
    f->state().setMaximizedPanel(QStringLiteral("timeline"));
    f->state().perform(CommandID::maximizePanel);
    EXPECT_FALSE(f->state().maximizedPanel());
    f->state().perform(CommandID::maximizePanel);
    EXPECT_EQ(f->state().maximizedPanel(), QStringLiteral("viewer"));
    f->state().perform(CommandID::maximizePanel);
    EXPECT_FALSE(f->state().maximizedPanel());
}

TEST(CommandDispatch, RevealAudioChangesOnlyTheStatus) {
    auto f = scene();
    // The Recorder lists every AppState field change announced while the command runs, so any
    // extra change would show in r.fields.
    Recorder r(f->state());
    f->state().perform(CommandID::revealAudio);
    EXPECT_EQ(r.fields, std::vector<AppState::Field>{AppState::Field::status});
}

TEST(CommandDispatch, SaveWithAFileWritesThereWithoutAsking) {
    auto f = scene();
    QTemporaryDir dir;
    const QUrl url = QUrl::fromLocalFile(dir.filePath(QStringLiteral("Shot.kavrenvfx")));
    f->state().setFileURL(url);
    f->state().perform(CommandID::save);
    // A project that already has a file is saved without a dialog.
    EXPECT_TRUE(f->h.dialogs.requests.empty());
    // The command's title until the save's own outcome is published.
    EXPECT_EQ(f->state().status(), QStringLiteral("Save"));
    // The write finishes in the background, so the file is only looked for once waitForDocuments
    // returns true.
    ASSERT_TRUE(waitForDocuments(f->state()));
    EXPECT_TRUE(QFile::exists(url.toLocalFile()));
}

TEST(CommandDispatch, SaveWithoutAFileAsksAndWritesTheAnswer) {
    auto f = scene();
    QTemporaryDir dir;
    const QUrl url = QUrl::fromLocalFile(dir.filePath(QStringLiteral("Shot.kavrenvfx")));
    // The answer is queued before perform, because the save dialog takes it from the harness's
    // answers list.
    f->h.dialogs.answers.push_back(url);
    f->state().perform(CommandID::save);
    ASSERT_TRUE(waitForDocuments(f->state()));
    ASSERT_EQ(f->h.dialogs.requests.size(), 1u);
    EXPECT_EQ(f->h.dialogs.requests.front().kind, QStringLiteral("save"));
    EXPECT_TRUE(QFile::exists(url.toLocalFile()));
    // The chosen location becomes the project's file, so a later save needs no dialog.
    EXPECT_EQ(f->state().fileURL(), url);
}

// Each new-layer command adds one layer with one undo step, with or without a composition.
TEST(CommandDispatch, NewLayerCommandsTakeOneUndoStep) {
    // first and second are the names expected for the first layer made and for the next one, which
    // is numbered " 2".
    struct Row {
        CommandID id;
        std::string first;
        std::string second;
    };
    const std::vector<Row> rows{{CommandID::newNull, "Null", "Null 2"},
                                {CommandID::newText, "Text", "Text 2"},
                                {CommandID::newAdjustment, "Adjustment", "Adjustment 2"},
                                {CommandID::newParticle, "Particles", "Particles 2"}};
    for (const Row& row : rows) {
        for (const bool withComp : {true, false}) {
            SCOPED_TRACE(std::string(json::rawValue(row.id)) + (withComp ? " with a composition" : " without"));
            StateHarness h;
            AppState& s = *h.state;
            if (withComp)
                show(s, smallProject());
            else
                s.setActiveCompID(std::nullopt);
            // Counts are taken before the command, so the checks hold whether or not a composition
            // had to be made.
            const std::size_t comps = s.project().compositions.size();
            const std::size_t layers = withComp ? s.activeComposition()->layers.size() : 0;
            s.perform(row.id);
            ASSERT_NE(s.activeComposition(), nullptr);
            // Without a composition, the command first creates one, still within the single undo
            // step checked below.
            EXPECT_EQ(s.project().compositions.size(), comps + (withComp ? 0 : 1));
            EXPECT_EQ(s.activeComposition()->layers.size(), layers + 1);
            EXPECT_EQ(s.activeComposition()->layers.front().name, row.first);
            EXPECT_EQ(s.undoStack().size(), 1u);
            if (row.id == CommandID::newParticle) {
                EXPECT_EQ(s.activeComposition()->layers.front().effects.size(), 1u);
            }
            // The harness clock is moved on by one before the second command, which is then
            // expected to add a second undo step.
            h.clock.t += 1;
            s.perform(row.id);
            EXPECT_EQ(s.activeComposition()->layers.front().name, row.second);
            EXPECT_EQ(s.undoStack().size(), 2u);
            // Undoing the second command takes away only its own layer.
            s.undo();
            EXPECT_EQ(s.activeComposition()->layers.size(), layers + 1);
        }
    }
}

}  // namespace command_dispatch_tests
}  // namespace kavren::testing

/*
 * Table-driven checks of AppState::handleKey for the Delete and Forward Delete keys, locked
 * layers, shortcut recording and bound commands. Each case builds a KeyedLayer fixture, selects
 * keys 0 and 2 when asked, sets the time to 1.0 and the pen tool, and runs setup. It then starts
 * recording, compares the returned "used" flag and runs the case's check. Because setup runs
 * before setRecording, a binding cleared in setup is already gone when capture begins. A second
 * test shows that an unbound key changes no state field, signal or binding.
 */
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/settings/KeyEventTranslation.h"
#include "tests/app/state/KeyframeTestSupport.h"

namespace kavren::testing {
namespace keyboard_entry_tests {

// Raw key codes sent with the Delete, Forward Delete and Escape presses below; the chord recorded
// for Delete must carry deleteCode.
constexpr std::uint16_t deleteCode = 51;
constexpr std::uint16_t forwardDeleteCode = 117;
constexpr std::uint16_t escapeCode = 53;

// A case sets recording to a command to put the store into capture for that command; used is the
// value handleKey must return.
struct KeyCase {
    std::string name;
    std::optional<CommandID> recording = std::nullopt;
    bool keysSelected = false;
    KeyPress key;
    bool used = false;
    // Runs before the key, with the scene set up; may change the bindings.
    std::function<void(KeyedLayer&)> setup = [](KeyedLayer&) {};
    // Every case in the table sets check; the loop calls it unconditionally, so it must not be
    // left empty.
    std::function<void(KeyedLayer&)> check = {};
};

ShortcutStore& store(KeyedLayer& f) { return *f.h.shortcuts; }
// The fixture's property starts with three keys: checks expect 3 when none go and 1 when the two
// selected ones are deleted.
std::size_t keyCount(KeyedLayer& f) { return f.prop().keyframes.size(); }
// With this binding gone, Delete has no command to fall back to when no keys are selected.
void clearDeleteBinding(KeyedLayer& f) { store(f).clear(CommandID::deleteLayer); }
// After any capture finishes or is cancelled, the store must hold no recording, no conflict and no
// pending chord.
void expectNoCapture(KeyedLayer& f) {
    EXPECT_FALSE(store(f).recording());
    EXPECT_FALSE(store(f).conflict());
    EXPECT_FALSE(store(f).pending());
}

const std::vector<KeyCase>& keyCases() {
    using C = CommandID;
    namespace m = modifierBits;
    // Built once on first call and shared by every run of the loop.
    static const std::vector<KeyCase> cases{
        {.name = "Delete with keys selected deletes them, not the layer",
         .keysSelected = true,
         .key = {deleteCode, "", 0},
         .used = true,
         .check =
             [](KeyedLayer& f) {
                 // Two of three keys go, leaving one, while the layer stays and the undo step is
                 // keyed "delete-keys".
                 EXPECT_EQ(keyCount(f), 1u);
                 EXPECT_EQ(f.state().activeComposition()->layers.size(), 1u);
                 EXPECT_EQ(f.state().undoKey(), QStringLiteral("delete-keys"));
             }},
        {.name = "Delete without keys goes to its binding",
         .key = {deleteCode, "", 0},
         .used = true,
         .check =
             [](KeyedLayer& f) {
                 // With no keys selected, Delete runs its binding and the status shows that
                 // command's name.
                 EXPECT_TRUE(f.state().activeComposition()->layers.empty());
                 EXPECT_EQ(f.state().status(), QStringLiteral("Delete Layer"));
             }},
        // Linux keyboards delete with both keys: the Delete key answers as Backspace does.
        {.name = "Forward Delete with keys selected deletes them",
         .keysSelected = true,
         .key = {forwardDeleteCode, "\uF728", 0},
         .used = true,
         .check =
             [](KeyedLayer& f) {
                 // Forward Delete takes the same path as Delete when keys are selected.
                 EXPECT_EQ(keyCount(f), 1u);
                 EXPECT_EQ(f.state().activeComposition()->layers.size(), 1u);
             }},
        {.name = "Forward Delete without keys deletes the layer",
         .key = {forwardDeleteCode, "\uF728", 0},
         .used = true,
         .check =
             [](KeyedLayer& f) {
                 EXPECT_TRUE(f.state().activeComposition()->layers.empty());
                 EXPECT_EQ(f.state().status(), QStringLiteral("Delete Layer"));
             }},
        {.name = "Delete without keys or binding is not used",
         .key = {deleteCode, "", 0},
         .used = false,
         .setup = clearDeleteBinding,
         .check = [](KeyedLayer& f) { EXPECT_EQ(f.state().activeComposition()->layers.size(), 1u); }},
        {.name = "Delete on a locked layer is still used",
         .keysSelected = true,
         .key = {deleteCode, "", 0},
         .used = true,
         .setup = [](KeyedLayer& f) { f.setLocked(true); },
         .check =
             [](KeyedLayer& f) {
                 // The key is reported used, yet the lock keeps all three keys and the layer.
                 EXPECT_EQ(keyCount(f), 3u);
                 EXPECT_EQ(f.state().activeComposition()->layers.size(), 1u);
             }},
        {.name = "Escape while recording cancels and binds nothing",
         .recording = C::addMarker,
         .keysSelected = true,
         .key = {escapeCode, "", 0},
         .used = true,
         .check =
             [](KeyedLayer& f) {
                 // Escape cancels the capture and adds no override, and the selected keys are not
                 // deleted by it.
                 expectNoCapture(f);
                 EXPECT_TRUE(store(f).overrides().empty());
                 EXPECT_EQ(keyCount(f), 3u);
             }},
        {.name = "Delete while recording is recorded, keys stay",
         .recording = C::addMarker,
         .keysSelected = true,
         .key = {deleteCode, "", 0},
         .used = true,
         .setup = clearDeleteBinding,
         .check =
             [](KeyedLayer& f) {
                 // The Delete binding was cleared in setup, so the chord clashes with nothing and
                 // is bound at once; the keys are left alone because the key went to the recorder.
                 expectNoCapture(f);
                 EXPECT_EQ(store(f).chord(C::addMarker), (KeyChord{"delete", deleteCode}));
                 EXPECT_EQ(keyCount(f), 3u);
                 EXPECT_EQ(f.state().activeComposition()->layers.size(), 1u);
             }},
        {.name = "Shift+Alt+K while recording keeps those two modifiers",
         .recording = C::addMarker,
         .key = {40, "k", m::shift | m::option},
         .used = true,
         .check =
             [](KeyedLayer& f) {
                 expectNoCapture(f);
                 // Only the shift and option fields are set; any other modifier field must stay at
                 // its default.
                 EXPECT_EQ(store(f).chord(C::addMarker),
                           (KeyChord{.token = "k", .keyCode = 40, .shift = true, .option = true}));
             }},
        {.name = "A clashing chord while recording holds the conflict",
         .recording = C::selectionTool,
         .key = {4, "h", 0},
         .used = true,
         .check =
             [](KeyedLayer& f) {
                 // "h" already belongs to handTool, so capture stays open with the conflict and
                 // pending chord held, both bindings are unchanged, and the tool stays pen because
                 // no command ran.
                 EXPECT_EQ(store(f).recording(), C::selectionTool);
                 EXPECT_EQ(store(f).conflict(), C::handTool);
                 EXPECT_EQ(store(f).pending(), (KeyChord{"h", 4}));
                 EXPECT_EQ(store(f).chord(C::selectionTool), (KeyChord{"v", 9}));
                 EXPECT_EQ(store(f).chord(C::handTool), (KeyChord{"h", 4}));
                 EXPECT_EQ(f.state().editTool(), EditTool::pen);
             }},
        {.name = "A bound key runs its command",
         .keysSelected = true,
         .key = {9, "v", 0},
         .used = true,
         .check =
             [](KeyedLayer& f) {
                 // A bound key runs its command even with keys selected, and leaves the keys in
                 // place.
                 EXPECT_EQ(f.state().editTool(), EditTool::selection);
                 EXPECT_EQ(f.state().status(), QStringLiteral("Selection Tool"));
                 EXPECT_EQ(keyCount(f), 3u);
             }},
        {.name = "A bound chord with modifiers runs its command",
         .key = {35, "p", m::shift | m::option},
         .used = true,
         .check =
             [](KeyedLayer& f) {
                 // Adding a position keyframe at time 1.0 raises the count from three to four.
                 EXPECT_EQ(keyCount(f), 4u);
                 EXPECT_EQ(f.state().status(), QStringLiteral("Add Position Keyframe"));
             }},
    };
    return cases;
}

TEST(KeyboardEntry, EachBranch) {
    for (const KeyCase& c : keyCases()) {
        SCOPED_TRACE(c.name);
        KeyedLayer f;
        // Selects the first and last of the three keys, leaving the middle one unselected.
        f.focusWith(c.keysSelected ? std::set<Uuid>{f.keys[0], f.keys[2]} : std::set<Uuid>{});
        f.state().setCurrentTime(1.0);
        f.state().setEditTool(EditTool::pen);
        c.setup(f);
        store(f).setRecording(c.recording);
        // handleKey returns whether it consumed the key; the caller passes unused keys on.
        EXPECT_EQ(f.state().handleKey(c.key.code, c.key.characters, c.key.flagsRaw), c.used);
        c.check(f);
    }
}

// An unbound key, with or without keys selected, changes no field of the state and nothing in the
// store.
TEST(KeyboardEntry, AnUnboundKeyIsNotUsedAndChangesNothing) {
    for (const bool keysSelected : {false, true}) {
        SCOPED_TRACE(keysSelected ? "keys selected" : "no keys selected");
        KeyedLayer f;
        f.focusWith(keysSelected ? std::set<Uuid>{f.keys[0]} : std::set<Uuid>{});
        const Project before = f.state().project();
        const std::set<Uuid> keys = f.state().selectedKeyIDs();
        int storeSignals = 0;
        // Both store signals feed one counter, so any binding or recording change is caught.
        for (auto signal : {&ShortcutStore::bindingsChanged, &ShortcutStore::recordingChanged}) {
            QObject::connect(&store(f), signal, &store(f), [&] { ++storeSignals; });
        }
        // Records every field AppState reports through its change signal while the key is handled.
        Recorder r(f.state());
        // kUnplacedKeyCode with the control modifier is expected to be bound to nothing.
        EXPECT_FALSE(f.state().handleKey(kUnplacedKeyCode, "\xc2\xa7", modifierBits::control));
        EXPECT_TRUE(r.fields.empty());
        EXPECT_EQ(storeSignals, 0);
        EXPECT_EQ(f.state().project(), before);
        EXPECT_EQ(f.state().selectedKeyIDs(), keys);
        expectNoCapture(f);
        EXPECT_TRUE(store(f).overrides().empty());
        EXPECT_TRUE(store(f).cleared().empty());
    }
}

}  // namespace keyboard_entry_tests
}  // namespace kavren::testing

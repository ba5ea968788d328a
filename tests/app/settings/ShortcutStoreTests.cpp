/*
 * Exercises ShortcutStore, which maps commands to key chords over a settings store, through its
 * public calls: built-in defaults, matching key presses, assigning with clash checks, recording,
 * presets, menu-held keys and persistence. Most tests build a fresh TestSettings, open a store
 * over it, act on it, then check the in-memory view (chord, overrides, cleared, presets) and the
 * text stored under the bindings and presets keys, where "<absent>" means a key that was never
 * written. Write failures are forced with a locked folder, a plain file blocking the folder path,
 * and text that is not UTF-8. Each of these shows that changes stay in memory while the stored
 * documents are kept.
 */
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "TestSettings.h"
#include "app/settings/DefaultBindings.h"
#include "app/settings/KeyEventTranslation.h"
#include "app/settings/ShortcutStore.h"

namespace kavren {
namespace shortcut_store_tests {

using kavren::testing::TestSettings;

// Modifier masks in the form match() takes as its flags argument; cases OR them together, e.g.
// kCommand | kShift for a shifted command chord.
constexpr auto kShift = modifierBits::shift;
constexpr auto kCommand = modifierBits::command;
constexpr auto kOption = modifierBits::option;
constexpr auto kControl = modifierBits::control;
// Bits beyond the chord modifiers; MatchingKeyPresses sets them to show that match() ignores them
// rather than counting them as part of the chord.
constexpr std::uint64_t kCapsLock = 0x10000;
constexpr std::uint64_t kFunction = 0x800000;

// Settings keys holding the bindings document and the presets document; tests read them back as
// text to see what, if anything, was written.
const char* kBindings = "KavrenVFX.shortcuts";
const char* kPresets = "KavrenVFX.shortcutPresets";

// Builds a chord with only Command held. The brace order is token, key code, then the command,
// shift, option and control flags, as the earlier-version document test confirms field by field.
KeyChord cmd(const char* token, std::uint16_t code) { return {token, code, true, false, false, false}; }

// Command name as it appears in the stored documents (e.g. "save"); it keys overrides, cleared and
// preset maps and labels gtest failures.
std::string raw(CommandID id) { return std::string(json::rawValue(id)); }

TEST(ShortcutStore, WithNothingStoredTheBuiltInChordsApply) {
    TestSettings settings;
    ShortcutStore store(settings.open());
    // Command-S is built in for save while newShape has no built-in chord; with nothing stored
    // every command's chord equals defaultChord.
    EXPECT_EQ(store.chord(CommandID::save), cmd("s", 1));
    EXPECT_EQ(store.chord(CommandID::newShape), std::nullopt);
    for (const auto id : allCommands()) EXPECT_EQ(store.chord(id), defaultChord(id)) << raw(id);
    EXPECT_TRUE(store.overrides().empty());
    EXPECT_TRUE(store.cleared().empty());
    EXPECT_TRUE(store.presets().empty());
    // The default preset name and an empty search are the starting state, and construction writes
    // nothing, so both keys stay absent.
    EXPECT_EQ(store.presetName(), "My Shortcuts");
    EXPECT_EQ(store.search(), "");
    EXPECT_EQ(store.recording(), std::nullopt);
    EXPECT_EQ(settings.text(kBindings), "<absent>");
    EXPECT_EQ(settings.text(kPresets), "<absent>");
}

// Table of presses against the built-in bindings: key code, typed characters and raw flags, with
// the expected command or nullopt when nothing matches.
TEST(ShortcutStore, MatchingKeyPresses) {
    TestSettings settings;
    ShortcutStore store(settings.open());
    struct Case {
        const char* name;
        std::uint16_t code;
        const char* characters;
        std::uint64_t flags;
        std::optional<CommandID> expected;
    };
    // The rows spell out the rules. Letters compare by typed characters, so code 99 typing "s"
    // still saves. Named tokens such as space compare by key code and ignore characters. The two
    // delete keys run one command. The arrow and page-up rows still step with Shift or Control
    // held, but Option or Command stop them.
    const Case cases[] = {
        {"command s saves", 1, "s", kCommand, CommandID::save},
        {"caps lock is ignored", 1, "s", kCommand | kCapsLock, CommandID::save},
        {"function and other bits are ignored", 1, "s", kCommand | kFunction | 0x3, CommandID::save},
        {"shift changes the chord", 1, "S", kCommand | kShift, std::nullopt},
        {"plain s reveals scale", 1, "s", 0, CommandID::revealScale},
        {"uppercase characters with shift and option", 1, "S", kShift | kOption, CommandID::keyScale},
        {"letters match by characters, not by code", 99, "s", kCommand, CommandID::save},
        {"a letter key typing another letter", 1, "d", kCommand, CommandID::duplicate},
        {"named tokens match by code", 49, "", 0, CommandID::play},
        {"named token ignores characters", 49, "x", 0, CommandID::play},
        {"control is part of the chord", 1, "s", kCommand | kControl, std::nullopt},
        {"plain t reveals opacity", 17, "t", 0, CommandID::revealOpacity},
        {"command t is the type tool", 17, "t", kCommand, CommandID::typeTool},
        {"grave maximizes", 50, "`", 0, CommandID::maximizePanel},
        {"delete deletes the layer", 51, "\x7f", 0, CommandID::deleteLayer},
        {"the Delete key deletes it too", 117, "\uF728", 0, CommandID::deleteLayer},
        {"shift and Delete is another chord", 117, "\uF728", kShift, std::nullopt},
        {"keypad zero", 82, "0", modifierBits::numericPad, CommandID::ramPreview},
        {"main-row zero is nothing", 29, "0", 0, std::nullopt},
        {"left arrow steps back", 123, "", 0, CommandID::stepBack},
        {"left arrow with shift steps back", 123, "", kShift, CommandID::stepBack},
        {"left arrow with control steps back", 123, "", kControl, CommandID::stepBack},
        {"left arrow with option is nothing", 123, "", kOption, std::nullopt},
        {"left arrow with command is nothing", 123, "", kCommand, std::nullopt},
        {"right arrow steps forward", 124, "", 0, CommandID::stepForward},
        {"right arrow with shift and control", 124, "", kShift | kControl, CommandID::stepForward},
        {"page up steps back", 116, "", 0, CommandID::stepBack},
        {"unbound key", 7, "x", 0, std::nullopt},
    };
    // SCOPED_TRACE tags each failure with the row name, so one loop reports every failing row on
    // its own.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(store.match(c.code, c.characters, c.flags), c.expected);
    }
}

TEST(ShortcutStore, ArrowFallbacksFollowTheWalk) {
    TestSettings settings;
    ShortcutStore store(settings.open());
    const KeyChord left{"left", 123};
    const KeyChord right{"right", 124};

    // An earlier command bound to the left arrow wins over the fallback.
    store.assign(CommandID::previousKeyframe, left, false);
    // previousKeyframe is consulted before stepBack's fallback, so its exact chord takes the plain
    // left arrow.
    EXPECT_EQ(store.match(123, "", 0), CommandID::previousKeyframe);

    // A later command bound to the plain right arrow is never reached while stepForward has a chord.
    store.assign(CommandID::goToStart, right, false);
    EXPECT_EQ(store.match(124, "", 0), CommandID::stepForward);
    // With command held the fallback does not answer, so a later chord is reached.
    store.assign(CommandID::goToEnd, KeyChord{"right", 124, true}, false);
    EXPECT_EQ(store.match(124, "", kCommand), CommandID::goToEnd);

    // Without a chord for stepBack there is no fallback.
    store.clear(CommandID::previousKeyframe);
    // Both must go: previousKeyframe would still answer the left arrow, and stepBack's own chord
    // is what turns the arrow fallback on.
    store.clear(CommandID::stepBack);
    EXPECT_EQ(store.match(123, "", 0), std::nullopt);
    // Page up (116) rides the same stepBack fallback, so it goes unbound along with the arrow.
    EXPECT_EQ(store.match(116, "", 0), std::nullopt);
}

TEST(ShortcutStore, ShiftedLetterMatchesItsLowercaseToken) {
    TestSettings settings;
    ShortcutStore store(settings.open());
    // Command and Shift both held, with the lowercase token that recording a letter produces.
    store.assign(CommandID::newShape, KeyChord{"q", 12, true, true}, false);
    EXPECT_EQ(store.match(12, "Q", kCommand | kShift), CommandID::newShape);
    // An uppercase token, as a hand-written document might hold, matches too.
    store.assign(CommandID::newParticle, KeyChord{"W", 13, true, true}, false);
    EXPECT_EQ(store.match(13, "w", kCommand | kShift), CommandID::newParticle);
}

TEST(ShortcutStore, AssignWithClashHoldsItWithoutWriting) {
    TestSettings settings;
    ShortcutStore store(settings.open());
    int bindingSignals = 0;
    QObject::connect(&store, &ShortcutStore::bindingsChanged, [&] { ++bindingSignals; });

    const KeyChord commandD = cmd("d", 2);
    store.setRecording(CommandID::undo);
    // Without replace the clash is only reported: assign returns the holder, undo keeps its
    // built-in Command-Z, nothing is written and no signal fires.
    EXPECT_EQ(store.assign(CommandID::undo, commandD, false), CommandID::duplicate);
    EXPECT_EQ(store.conflict(), CommandID::duplicate);
    EXPECT_EQ(store.pending(), commandD);
    EXPECT_EQ(store.recording(), CommandID::undo);
    EXPECT_EQ(store.chord(CommandID::undo), cmd("z", 6));
    EXPECT_EQ(store.chord(CommandID::duplicate), commandD);
    EXPECT_TRUE(store.overrides().empty());
    EXPECT_EQ(settings.text(kBindings), "<absent>");
    EXPECT_EQ(bindingSignals, 0);

    // Replace: the other command loses its chord, built-in or not.
    EXPECT_EQ(store.assign(*store.recording(), *store.pending(), true), std::nullopt);
    EXPECT_EQ(store.chord(CommandID::duplicate), std::nullopt);
    EXPECT_EQ(store.chord(CommandID::undo), commandD);
    EXPECT_EQ(store.recording(), std::nullopt);
    EXPECT_EQ(store.conflict(), std::nullopt);
    EXPECT_EQ(store.pending(), std::nullopt);
    // duplicate had no override to remove, so its built-in chord is suppressed by listing it in
    // cleared.
    EXPECT_EQ(store.cleared(), std::set<std::string>{"duplicate"});
    EXPECT_EQ(bindingSignals, 1);
    EXPECT_NE(settings.text(kBindings), "<absent>");
    // Command-D now resolves to undo instead of duplicate.
    EXPECT_EQ(store.match(2, "d", kCommand), CommandID::undo);
}

// One press of either delete key runs what either is bound to: binding the other key clashes.
TEST(ShortcutStore, TheTwoDeleteKeysClash) {
    TestSettings settings;
    ShortcutStore store(settings.open());
    // As recording the key makes it: its private-use character as the token.
    const KeyChord forwardDelete{KeyChord::tokenFor(117, "\uF728"), 117};
    store.setRecording(CommandID::addMarker);
    // The Delete key clashes with deleteLayer because the store treats the two delete keys as one
    // key for clash checks.
    EXPECT_EQ(store.assign(CommandID::addMarker, forwardDelete, false), CommandID::deleteLayer);
    EXPECT_EQ(store.assign(CommandID::addMarker, KeyChord{forwardDelete.token, 117, false, true}, false), std::nullopt)
        << "with Shift it is a chord of its own";
    // Bound so, Backspace runs it as the Delete key does.
    EXPECT_EQ(store.match(51, "\x7f", kShift), CommandID::addMarker);
    EXPECT_EQ(store.match(117, "\uF728", kShift), CommandID::addMarker);
}

TEST(ShortcutStore, AssignWithoutClash) {
    TestSettings settings;
    ShortcutStore store(settings.open());
    // The command's own chord is no clash, and is stored as an override all the same.
    EXPECT_EQ(store.assign(CommandID::save, cmd("s", 1), false), std::nullopt);
    // overrides is keyed by raw command name and keeps the chord even though it equals the
    // built-in one.
    EXPECT_EQ(store.overrides().at("save"), cmd("s", 1));

    // Every built-in chord recorded for its own command reports no clash.
    for (const auto& [id, chord] : defaultBindings())
        EXPECT_EQ(store.assign(id, chord, false), std::nullopt) << raw(id);

    // A chord whose token is raw text rather than a name; newShape has no built-in chord and
    // nothing holds this key, so it binds.
    const KeyChord f5{"\xEF\x9C\x88", 96};
    EXPECT_EQ(store.assign(CommandID::newShape, f5, false), std::nullopt);
    EXPECT_EQ(store.chord(CommandID::newShape), f5);
    EXPECT_EQ(store.match(96, "\xEF\x9C\x88", 0), CommandID::newShape);
}

TEST(ShortcutStore, ClearAndReassign) {
    TestSettings settings;
    ShortcutStore store(settings.open());
    // clear removes any override and also records the command in cleared, which suppresses its
    // built-in chord.
    store.clear(CommandID::play);
    EXPECT_EQ(store.chord(CommandID::play), std::nullopt);
    // Space (49) runs nothing once play's chord is gone.
    EXPECT_EQ(store.match(49, " ", 0), std::nullopt);
    EXPECT_EQ(store.cleared().count("play"), 1u);

    // The cleared chord is free: assigning it elsewhere is no clash.
    EXPECT_EQ(store.assign(CommandID::ramPreview, KeyChord{"space", 49}, false), std::nullopt);
    EXPECT_EQ(store.match(49, " ", 0), CommandID::ramPreview);

    // Assigning again takes play out of cleared, so the new override is what chord returns.
    store.assign(CommandID::play, KeyChord{"p", 35, false, false, false, true}, false);
    EXPECT_EQ(store.cleared().count("play"), 0u);
    EXPECT_EQ(store.chord(CommandID::play), (KeyChord{"p", 35, false, false, false, true}));

    // Clearing drops the override as well, not only the built-in chord.
    store.clear(CommandID::play);
    EXPECT_EQ(store.overrides().count("play"), 0u);
}

TEST(ShortcutStore, RecordingKeyPresses) {
    TestSettings settings;
    ShortcutStore store(settings.open());
    // With no command being recorded, recordKeyPress declines the press (false) so the caller can
    // handle it as a normal key.
    EXPECT_FALSE(store.recordKeyPress(1, "s", kCommand));

    // Escape always cancels; it can never become a chord.
    store.setRecording(CommandID::newShape);
    EXPECT_TRUE(store.recordKeyPress(ShortcutStore::escapeKeyCode, "\x1b", 0));
    EXPECT_EQ(store.recording(), std::nullopt);
    EXPECT_EQ(store.chord(CommandID::newShape), std::nullopt);

    // Delete is recorded like any other key.
    store.setRecording(CommandID::newShape);
    // The press binds at once under the token "delete", since nothing holds Command with that key.
    EXPECT_TRUE(store.recordKeyPress(51, "\x7f", kCommand));
    EXPECT_EQ(store.chord(CommandID::newShape), (KeyChord{"delete", 51, true}));

    // A clash holds; a new key in the clash state is a new attempt for the same command.
    store.setRecording(CommandID::newParticle);
    // The typed "S" without a Shift flag still yields Command-s, which save holds, so the press
    // clashes and the recording stays open.
    EXPECT_TRUE(store.recordKeyPress(1, "S", kCommand));
    EXPECT_EQ(store.conflict(), CommandID::save);
    EXPECT_EQ(store.recording(), CommandID::newParticle);
    // Key 122 types no character, so the token is built from its code ("key122"); no clash, so it
    // binds and ends the recording.
    EXPECT_TRUE(store.recordKeyPress(122, "", kCommand | kShift));
    EXPECT_EQ(store.chord(CommandID::newParticle), (KeyChord{"key122", 122, true, true}));
    EXPECT_EQ(store.conflict(), std::nullopt);
    EXPECT_EQ(store.recording(), std::nullopt);
}

TEST(ShortcutStore, Presets) {
    TestSettings settings;
    ShortcutStore store(settings.open());
    store.clear(CommandID::play);
    store.assign(CommandID::newShape, cmd("e", 14), false);

    // A name that is only whitespace is refused: nothing is saved and the presets key stays
    // absent.
    store.setPresetName("  \n ");
    store.savePreset();
    EXPECT_TRUE(store.presets().empty());
    EXPECT_EQ(settings.text(kPresets), "<absent>");

    // Names are trimmed before saving, so this is stored as "Mine".
    store.setPresetName(" \tMine\n");
    store.savePreset();
    ASSERT_EQ(store.presets().count("Mine"), 1u);
    const auto& mine = store.presets().at("Mine");
    // The preset snapshots the whole effective set, built-in chords included, not only the
    // overrides.
    EXPECT_EQ(mine.size(), 61u);  // 61 built-in, minus play, plus newShape
    EXPECT_EQ(mine.count("play"), 0u);
    EXPECT_EQ(mine.at("newShape"), cmd("e", 14));
    EXPECT_EQ(mine.at("save"), cmd("s", 1));
    EXPECT_EQ(mine.count("newParticle"), 0u);
    EXPECT_NE(settings.text(kPresets), "<absent>");

    // Back to the built-in set; presets stay.
    store.resetToDefaults();
    // Reset drops overrides and cleared together, so play gets its space chord back, while saved
    // presets are left alone.
    EXPECT_EQ(store.chord(CommandID::play), (KeyChord{"space", 49}));
    EXPECT_EQ(store.presets().size(), 1u);

    // Loading makes the preset the whole set: play stays unbound although it has a built-in chord.
    store.loadPreset("Mine");
    EXPECT_EQ(store.chord(CommandID::play), std::nullopt);
    EXPECT_EQ(store.chord(CommandID::newShape), cmd("e", 14));
    EXPECT_EQ(store.chord(CommandID::newParticle), std::nullopt);
    // Every command is checked against the preset: any command missing from the preset map ends
    // unbound.
    for (const auto id : allCommands()) {
        const auto it = mine.find(raw(id));
        EXPECT_EQ(store.chord(id), it == mine.end() ? std::nullopt : std::optional<KeyChord>(it->second)) << raw(id);
    }

    // Unknown names, and names that only match after trimming, change and write nothing.
    const std::string before = settings.text(kBindings);
    store.resetToDefaults();
    const std::string afterReset = settings.text(kBindings);
    EXPECT_NE(before, afterReset);
    // Preset names match exactly: a different case fails, and a name given with spaces is not
    // trimmed on load.
    store.loadPreset("mine");
    store.loadPreset(" Mine");
    EXPECT_EQ(settings.text(kBindings), afterReset);
    EXPECT_EQ(store.chord(CommandID::play), (KeyChord{"space", 49}));

    // Saving under the same name replaces.
    store.setPresetName("Mine");
    store.savePreset();
    // The new snapshot is taken after the reset, so it holds exactly the 61 built-in chords, play
    // included and newShape not.
    EXPECT_EQ(store.presets().at("Mine").size(), 61u);
    EXPECT_EQ(store.presets().at("Mine").count("play"), 1u);
}

TEST(ShortcutStore, LoadingAPresetKeepsTheRecordingState) {
    TestSettings settings;
    ShortcutStore store(settings.open());
    // The name was never set, so this saves the built-in set under the default name "My
    // Shortcuts".
    store.savePreset();
    store.setRecording(CommandID::undo);
    // Command-D belongs to duplicate, so this holds a clash instead of binding.
    store.assign(CommandID::undo, cmd("d", 2), false);
    store.loadPreset("My Shortcuts");
    EXPECT_EQ(store.recording(), CommandID::undo);
    EXPECT_EQ(store.conflict(), CommandID::duplicate);
}

TEST(ShortcutStore, BindingsAndPresetsPersistThroughTheSettings) {
    TestSettings settings;
    const KeyChord odd{"\"\\\r", 36, false, true, false, true};  // quotes, backslash and a return
    // A token outside ASCII, with kUnplacedKeyCode as the key code, must also survive the round
    // trip.
    const KeyChord wide{"\xC3\xA9", kUnplacedKeyCode, true};
    {
        ShortcutStore store(settings.open());
        store.assign(CommandID::newShape, odd, false);
        store.assign(CommandID::newParticle, wide, false);
        store.clear(CommandID::save);
        store.setPresetName("Ünïcode preset");
        store.savePreset();
    }
    // A second store over the same settings reads back what the first one wrote as each change
    // happened.
    ShortcutStore again(settings.open());
    EXPECT_EQ(again.chord(CommandID::newShape), odd);
    EXPECT_EQ(again.chord(CommandID::newParticle), wide);
    EXPECT_EQ(again.chord(CommandID::save), std::nullopt);
    ASSERT_EQ(again.presets().count("Ünïcode preset"), 1u);
    EXPECT_EQ(again.presets().at("Ünïcode preset").at("newShape"), odd);
    // The preset name is not stored: a new store starts with the default name again.
    EXPECT_EQ(again.presetName(), "My Shortcuts");

    // The stored text is the JSON document itself.
    const Json doc = json::parse(settings.text(kBindings));
    // The bindings document holds a "cleared" array of command names and an "overrides" object of
    // chords in KeyChord's JSON form.
    EXPECT_EQ(doc.at("cleared"), Json::array({"save"}));
    EXPECT_EQ(KeyChord::fromJson(doc.at("overrides").at("newShape")), odd);
}

// Each operation that writes a document, and whether it reports the write as stored.
struct WriteCase {
    const char* name;
    // Performs one write and returns whether the store reported it stored; assign and
    // recordKeyPress return other things, so their lambdas read lastWriteStored.
    std::function<bool(ShortcutStore&)> write;
};

// "load preset" needs a preset named "Kept"; both failure tests save it first, so the load really
// changes the bindings and so really writes.
std::vector<WriteCase> everyWrite() {
    return {
        {"clear", [](ShortcutStore& s) { return s.clear(CommandID::play); }},
        {"assign",
         [](ShortcutStore& s) {
             // The write may fail, but the assign itself must still succeed in memory with no
             // clash reported.
             EXPECT_EQ(s.assign(CommandID::newShape, cmd("e", 14), false), std::nullopt);
             return s.lastWriteStored();
         }},
        {"recorded key press",
         [](ShortcutStore& s) {
             s.setRecording(CommandID::newParticle);
             // recordKeyPress returns true for a handled press even when its write fails, so the
             // write's outcome comes from lastWriteStored.
             EXPECT_TRUE(s.recordKeyPress(3, "f", kCommand | kShift));
             return s.lastWriteStored();
         }},
        {"save preset", [](ShortcutStore& s) { return s.savePreset(); }},
        {"load preset", [](ShortcutStore& s) { return s.loadPreset("Kept"); }},
        {"reset", [](ShortcutStore& s) { return s.resetToDefaults(); }},
        {"persist", [](ShortcutStore& s) { return s.persist(); }},
    };
}

// Returns empty bytes when the file cannot be opened, so a file that is missing and one that is
// empty compare the same.
QByteArray fileBytes(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(ShortcutStore, AnUnwritableSettingsFileKeepsTheStoredDocuments) {
    if (::geteuid() == 0) GTEST_SKIP() << "file permissions do not bind the superuser";
    namespace fs = std::filesystem;
    QTemporaryDir dir;
    const QString folder = dir.path() + "/locked";
    const QString file = folder + "/settings.ini";
    // The folder must exist before the first write, because the test later locks this folder
    // rather than the file.
    QDir().mkpath(folder);
    {
        ShortcutStore store(std::make_unique<QSettings>(file, QSettings::IniFormat));
        store.setPresetName("Kept");
        ASSERT_TRUE(store.savePreset());
        // Two successful writes leave a file holding both documents, with the Kept preset, as the
        // baseline that must survive.
        ASSERT_TRUE(store.clear(CommandID::undo));
    }
    const QByteArray before = fileBytes(file);
    ASSERT_FALSE(before.isEmpty());

    // Only the folder's permissions change: read and search remain for the owner, write is
    // removed, and the test expects every write into it to fail.
    fs::permissions(folder.toStdString(), fs::perms::owner_read | fs::perms::owner_exec);
    ShortcutStore store(std::make_unique<QSettings>(file, QSettings::IniFormat));
    for (const auto& c : everyWrite()) {
        SCOPED_TRACE(c.name);
        // Each write must report failure both in its own result and through lastWriteStored, and
        // must leave the file byte for byte as before.
        EXPECT_FALSE(c.write(store));
        EXPECT_FALSE(store.lastWriteStored());
        EXPECT_EQ(fileBytes(file), before);
    }

    // Once the file can be written again, the next change stores the whole document.
    fs::permissions(folder.toStdString(), fs::perms::owner_all);
    // redo was never cleared, so this is a real change, and its write stores the whole in-memory
    // state, including changes whose earlier writes failed.
    EXPECT_TRUE(store.clear(CommandID::redo));
    EXPECT_TRUE(store.lastWriteStored());
    EXPECT_NE(fileBytes(file), before);
}

// The same through a settings file whose folder cannot be made (a plain file stands in its way),
// which binds the superuser too.
TEST(ShortcutStore, EveryWriteReportsASettingsFileThatCannotBeMade) {
    QTemporaryDir dir;
    const QString blocker = dir.path() + "/config";
    const QString file = blocker + "/settings.ini";
    {
        // A regular file now sits where the settings folder must go, so no folder can ever be made
        // for the path.
        QFile f(blocker);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ShortcutStore store(std::make_unique<QSettings>(file, QSettings::IniFormat));
    store.setPresetName("Kept");
    // The very first write already fails, yet the preset is kept in memory, as the checks after
    // the loop confirm.
    EXPECT_FALSE(store.savePreset());
    for (const auto& c : everyWrite()) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.write(store));
        EXPECT_FALSE(store.lastWriteStored());
    }
    // The changes stay in memory all the same.
    EXPECT_EQ(store.presets().count("Kept"), 1u);
    EXPECT_EQ(store.assign(CommandID::newShape, cmd("e", 14), false), std::nullopt);
    EXPECT_FALSE(store.lastWriteStored());
    EXPECT_EQ(store.chord(CommandID::newShape), cmd("e", 14));
    // Operations that change nothing write nothing and fail nothing.
    EXPECT_TRUE(store.loadPreset("none such"));
    store.setPresetName("  ");
    // A blank name saves nothing, so the call succeeds in the same way.
    EXPECT_TRUE(store.savePreset());

    ASSERT_TRUE(QFile::remove(blocker));
    // Replacing the blocking file with a real folder makes the path writable again.
    ASSERT_TRUE(QDir().mkpath(blocker));
    // persist writes the full in-memory state on demand, without needing a new change.
    EXPECT_TRUE(store.persist());
    EXPECT_TRUE(store.lastWriteStored());
    // A fresh store over the file sees newShape's chord, which was bound while every write was
    // failing, so that change reached disk.
    EXPECT_EQ(ShortcutStore(std::make_unique<QSettings>(file, QSettings::IniFormat)).chord(CommandID::newShape),
              cmd("e", 14));
}

TEST(ShortcutStore, TextThatIsNotUtf8KeepsTheStoredDocuments) {
    TestSettings settings;
    ShortcutStore store(settings.open());
    // One good write first, so there is a stored document to protect.
    ASSERT_TRUE(store.clear(CommandID::undo));
    const std::string bindings = settings.text(kBindings);

    // The token is not valid UTF-8, so a document that holds it cannot be stored as text.
    const KeyChord broken{"\xC3", 0, true};
    // assign still reports no clash; only the write fails.
    EXPECT_EQ(store.assign(CommandID::newShape, broken, false), std::nullopt);
    EXPECT_FALSE(store.lastWriteStored());
    EXPECT_EQ(store.chord(CommandID::newShape), broken);  // bound in memory all the same
    EXPECT_EQ(settings.text(kBindings), bindings);
    // The preset snapshot would include the bad chord too, so saving it fails and the presets key
    // stays absent.
    EXPECT_FALSE(store.savePreset());
    EXPECT_EQ(settings.text(kPresets), "<absent>");
    // The next start finds the last good document.
    EXPECT_EQ(ShortcutStore(settings.open()).chord(CommandID::newShape), std::nullopt);
    EXPECT_EQ(ShortcutStore(settings.open()).chord(CommandID::undo), std::nullopt);

    // Clearing newShape drops the bad chord from memory, so the document can be stored again.
    EXPECT_TRUE(store.clear(CommandID::newShape));
    EXPECT_TRUE(store.lastWriteStored());
}

TEST(ShortcutStore, ReadsDocumentsWrittenByEarlierVersions) {
    TestSettings settings;
    // Members appear in a different order than the store writes them, and the document names
    // commands that do not exist; both must be accepted.
    settings.put(kBindings, QString::fromUtf8(R"({"cleared":["play","notACommand"],"overrides":{
        "save":{"control":false,"keyCode":1,"option":true,"command":true,"shift":false,"token":"s"},
        "play":{"token":"p","keyCode":35,"command":false,"shift":false,"option":false,"control":false},
        "newShape":{"token":"$","keyCode":21,"command":true,"shift":true,"option":false,"control":false},
        "gone":{"token":"g","keyCode":5,"command":false,"shift":false,"option":false,"control":false}}})"));
    settings.put(kPresets, QString::fromUtf8(R"({"Studio":{"undo":{"token":"z","keyCode":6,"command":false,
        "shift":false,"option":true,"control":false}}})"));
    ShortcutStore store(settings.open());
    // Option is set in this chord, the fifth KeyChord field, while shift stays false.
    EXPECT_EQ(store.chord(CommandID::save), (KeyChord{"s", 1, true, false, true}));
    // Both an override and cleared: cleared wins.
    EXPECT_EQ(store.chord(CommandID::play), std::nullopt);
    // A digit key held with Shift, stored by the symbol it types: kept so, written by its digit, and
    // run by that press.
    EXPECT_EQ(store.chord(CommandID::newShape), (KeyChord{"$", 21, true, true}));
    // A chord with command and shift set displays as Ctrl+Shift, followed by the digit.
    EXPECT_EQ(store.chord(CommandID::newShape)->display(), "Ctrl+Shift+4");
    EXPECT_EQ(store.match(21, "$", kCommand | kShift), CommandID::newShape);
    // Unknown names are kept and written back, never consulted.
    EXPECT_EQ(store.overrides().count("gone"), 1u);
    // Any write rewrites both members in full, carrying the unknown entries along.
    store.clear(CommandID::undo);
    const Json doc = json::parse(settings.text(kBindings));
    EXPECT_TRUE(doc.at("overrides").contains("gone"));
    // cleared is a std::set, so it is written sorted, with the new undo entry placed among the old
    // names.
    EXPECT_EQ(doc.at("cleared"), Json::array({"notACommand", "play", "undo"}));
    // Presets from the old document load as they are.
    EXPECT_EQ(store.presets().at("Studio").at("undo"), (KeyChord{"z", 6, false, false, true}));
}

TEST(ShortcutStore, UnreadableDocumentsAreIgnoredWholeAndKept) {
    // A presets document that parses, so each row shows whether a bad bindings document also
    // affects presets.
    const char* validPresets = R"({"P":{}})";
    struct Case {
        const char* name;
        QVariant bindings;
        QVariant presets;
        bool presetsRead;
    };
    // Each row breaks the bindings document one way. In the last two rows the presets are broken
    // too, and "{}" lacks both members, so the bindings are unreadable there as well.
    const Case cases[] = {
        {"not json", QString("{\"overrides\":"), QString(validPresets), true},
        {"cleared missing",
         QString(
             R"({"overrides":{"save":{"token":"x","keyCode":7,"command":true,"shift":false,"option":false,"control":false}}})"),
         QString(validPresets), true},
        {"overrides missing", QString(R"({"cleared":["save"]})"), QString(validPresets), true},
        {"chord lacks a member",
         QString(
             R"({"cleared":[],"overrides":{"save":{"token":"x","keyCode":7,"command":true,"shift":false,"option":false}}})"),
         QString(validPresets), true},
        {"key code of the wrong type",
         QString(
             R"({"cleared":[],"overrides":{"save":{"token":"x","keyCode":"7","command":true,"shift":false,"option":false,"control":false}}})"),
         QString(validPresets), true},
        {"cleared holds a number", QString(R"({"cleared":[3],"overrides":{}})"), QString(validPresets), true},
        {"top level is an array", QString("[]"), QString(validPresets), true},
        {"a number instead of text", QVariant(42), QString(validPresets), true},
        {"a list instead of text", QVariant(QStringList{"a", "b"}), QString(validPresets), true},
        {"deeply nested", QString(std::string(5000, '[').c_str()), QString(validPresets), true},
        {"presets unreadable too", QString("{}"), QString(R"({"P":{"save":{"token":"x"}}})"), false},
        {"presets of the wrong shape", QString("{}"), QString(R"({"P":[]})"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestSettings settings;
        settings.put(kBindings, c.bindings);
        settings.put(kPresets, c.presets);
        // An unrelated key in the same settings checks that the store touches nothing outside its
        // own two keys.
        settings.put("KavrenVFX.workspace", QString("{\"keep\":true}"));
        const std::string storedBindings = settings.text(kBindings);
        {
            ShortcutStore store(settings.open());
            EXPECT_TRUE(store.overrides().empty());
            EXPECT_TRUE(store.cleared().empty());
            // A bindings document that cannot be read contributes nothing, so the built-in chords
            // apply.
            EXPECT_EQ(store.chord(CommandID::save), cmd("s", 1));
            EXPECT_EQ(store.presets().count("P"), c.presetsRead ? 1u : 0u);
        }
        // Nothing was written back; other settings are untouched.
        EXPECT_EQ(settings.text(kBindings), storedBindings);
        EXPECT_EQ(settings.text("KavrenVFX.workspace"), "{\"keep\":true}");
        {
            // The next change replaces the unreadable document with a readable one.
            ShortcutStore store(settings.open());
            store.clear(CommandID::play);
            // A bindings change writes only the bindings key; the presets text stays exactly as it
            // was put, even when it is unreadable.
            EXPECT_EQ(settings.text(kPresets), c.presets.toString().toStdString());
        }
        ShortcutStore again(settings.open());
        // The new document is readable and holds only the new change, since the bad one was
        // dropped whole.
        EXPECT_EQ(again.cleared(), std::set<std::string>{"play"});
        EXPECT_EQ(settings.text("KavrenVFX.workspace"), "{\"keep\":true}");
    }
}

TEST(ShortcutStore, SignalsFollowEveryChange) {
    TestSettings settings;
    ShortcutStore store(settings.open());
    int bindings = 0, presets = 0, capture = 0, search = 0, name = 0;
    QObject::connect(&store, &ShortcutStore::bindingsChanged, [&] { ++bindings; });
    QObject::connect(&store, &ShortcutStore::presetsChanged, [&] { ++presets; });
    QObject::connect(&store, &ShortcutStore::recordingChanged, [&] { ++capture; });
    QObject::connect(&store, &ShortcutStore::searchChanged, [&] { ++search; });
    QObject::connect(&store, &ShortcutStore::presetNameChanged, [&] { ++name; });
    store.clear(CommandID::play);
    store.assign(CommandID::play, KeyChord{"space", 49}, false);
    store.savePreset();
    store.loadPreset("My Shortcuts");
    store.loadPreset("none such");
    store.setSearch("key");
    store.setPresetName("X");
    store.setRecording(CommandID::play);
    store.cancelRecording();
    // Three binding changes: clear, assign, and loading the existing preset, which signals even
    // though it matches the current set. Loading the unknown name signals nothing.
    EXPECT_EQ(bindings, 3);
    // Only savePreset changes the presets.
    EXPECT_EQ(presets, 1);
    EXPECT_EQ(capture, 3);  // assign ends a recording, then set and cancel
    EXPECT_EQ(search, 1);
    EXPECT_EQ(name, 1);
    EXPECT_EQ(store.search(), "key");
}

// A menu item's fixed key is taken for every command but the one the item runs: recording it is
// refused even with replace, nothing is stored or written, and the clash names the item.
TEST(ShortcutStore, MenuKeysCountAsTaken) {
    // Three menu items: one runs no command and two run commands; marker's key is a bare 8, while
    // renderQueue's is Command-8.
    const MenuChord renderQueue{cmd("8", 28), "Render Queue", std::nullopt};
    const MenuChord duplicate{cmd("d", 2), "Duplicate", CommandID::duplicate};
    const MenuChord marker{KeyChord{"8", 28}, "Add Marker", CommandID::addMarker};
    struct Case {
        const char* name;
        CommandID recording;
        KeyChord pressed;
        bool replace;
        std::optional<std::string> holder;  // the menu item named, or none when bound
        std::optional<CommandID> returned;
    };
    const std::vector<Case> cases{
        {"a panel toggle's key", CommandID::handTool, cmd("8", 28), false, "Render Queue", std::nullopt},
        {"even with replace", CommandID::handTool, cmd("8", 28), true, "Render Queue", std::nullopt},
        {"the key of an item with a command", CommandID::undo, cmd("d", 2), true, "Duplicate", CommandID::duplicate},
        {"a bare key", CommandID::goToIn, KeyChord{"8", 28}, false, "Add Marker", CommandID::addMarker},
        {"the item's own command", CommandID::duplicate, cmd("d", 2), false, std::nullopt, std::nullopt},
        {"the same key with Shift", CommandID::handTool, KeyChord{"8", 28, true, true}, false, std::nullopt,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSettings settings;
        ShortcutStore store(settings.open());
        // Menu chords are set before recording starts, so the menu check applies from the first
        // assign.
        store.setMenuChords({renderQueue, duplicate, marker});
        int bindingSignals = 0;
        QObject::connect(&store, &ShortcutStore::bindingsChanged, [&] { ++bindingSignals; });
        const auto before = store.chord(c.recording);
        store.setRecording(c.recording);
        // When a menu item holds the key, assign never binds, even with replace; it returns the
        // item's command, or nullopt when the item has none.
        EXPECT_EQ(store.assign(c.recording, c.pressed, c.replace), c.returned);
        EXPECT_EQ(store.menuConflict(), c.holder);
        // A refused press is held like a clash, but conflict stays empty and menuConflict names
        // the item instead.
        if (c.holder) {
            EXPECT_EQ(store.recording(), c.recording);
            EXPECT_EQ(store.conflict(), std::nullopt);
            EXPECT_EQ(store.pending(), c.pressed);
            EXPECT_EQ(store.chord(c.recording), before);
            EXPECT_EQ(store.chord(CommandID::duplicate), cmd("d", 2));
            EXPECT_TRUE(store.overrides().empty());
            EXPECT_EQ(settings.text(kBindings), "<absent>");
            EXPECT_EQ(bindingSignals, 0);
            // Cancelling the recording also clears the menu clash.
            store.cancelRecording();
            EXPECT_EQ(store.menuConflict(), std::nullopt);
        } else {
            // The item's own command, and a Shift chord that no menu item uses, bind normally and
            // end the recording.
            EXPECT_EQ(store.recording(), std::nullopt);
            EXPECT_EQ(store.chord(c.recording), c.pressed);
        }
    }
}

// A binding stored before the menu took its key does not show: its press runs the menu item.
TEST(ShortcutStore, AStoredBindingOnAMenuKeyDoesNotShow) {
    TestSettings settings;
    {
        ShortcutStore first(settings.open());
        // Stored while no menu chords are set, so nothing blocks it.
        first.assign(CommandID::handTool, cmd("8", 28), false);
    }
    ShortcutStore store(settings.open());
    EXPECT_EQ(store.chord(CommandID::handTool), cmd("8", 28));
    int bindingSignals = 0;
    QObject::connect(&store, &ShortcutStore::bindingsChanged, [&] { ++bindingSignals; });
    store.setMenuChords({{cmd("8", 28), "Render Queue", std::nullopt}});
    // Hiding a stored binding counts as a binding change and signals once.
    EXPECT_EQ(bindingSignals, 1);
    EXPECT_EQ(store.chord(CommandID::handTool), std::nullopt);
    // The press no longer reaches handTool, though its override stays stored.
    EXPECT_EQ(store.match(28, "8", kCommand), std::nullopt);
    EXPECT_EQ(store.overrides().count("handTool"), 1u) << "kept, not rewritten";
    store.setMenuChords({{cmd("8", 28), "Render Queue", std::nullopt}});
    EXPECT_EQ(bindingSignals, 1) << "the same keys again change nothing";
}

}  // namespace shortcut_store_tests
}  // namespace kavren

namespace kavren {
namespace shortcut_store_tests {

TEST(ShortcutStore, OneSharedStoreOverTheUserSettingsFile) {
    // The test main points the user's configuration folder at a temporary folder.
    ShortcutStore& store = ShortcutStore::shared();
    EXPECT_EQ(&store, &ShortcutStore::shared());
    store.clear(CommandID::newShape);
    // The file the shared store writes, under the temporary configuration folder set up by the
    // test main.
    const QString file = qEnvironmentVariable("XDG_CONFIG_HOME") + "/Kavren/KavrenVFX.conf";
    QSettings written(file, QSettings::IniFormat);
    const Json doc = json::parse(written.value("KavrenVFX.shortcuts").toString().toStdString());
    EXPECT_EQ(doc.at("cleared"), Json::array({"newShape"}));
    // Leaves the shared store at the built-in set for any later use in the same process.
    store.resetToDefaults();
}

}  // namespace shortcut_store_tests
}  // namespace kavren

/*
 * Tests the shortcut editor's model functions (group listing, search filtering, chord text, status
 * line, Replace and preset names) against a ShortcutStore opened on fresh TestSettings. They also
 * cover recording driven through AppState::handleKey. Each test builds its own settings and store,
 * so bindings, searches and presets never carry over between tests. Recording tests use a
 * StateHarness or RefusingHarness so that key presses pass through the application's key handler
 * before they reach the store.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/controls/Tips.h"
#include "app/preferences/ShortcutEditorModel.h"
#include "app/settings/DefaultBindings.h"
#include "app/settings/KeyEventTranslation.h"
#include "app/settings/ShortcutStore.h"
#include "tests/app/preferences/PreferencesTestSupport.h"

namespace kavren::testing {
namespace shortcut_editor_model_tests {

using C = CommandID;
namespace se = shortcutEditor;

// One group header and the commands the editor would show under it, in the order the model returns
// them.
struct Listing {
    QString group;
    std::vector<CommandID> commands;
};

// Asks se::groups for the headers and se::commands for each one, so the result follows the store's
// current search. A test can compare the whole editor list in one value.
std::vector<Listing> listing(const ShortcutStore& store) {
    std::vector<Listing> out;
    for (const QString& g : se::groups(store)) out.push_back({g, se::commands(store, g)});
    return out;
}

// The five expected sizes add up to 9+12+18+16+8 = 63, and that total must equal kCommandCount for
// every command to appear exactly once.
TEST(ShortcutEditorModel, GroupsHoldEveryCommandOnceInDeclarationOrder) {
    TestSettings settings;
    ShortcutStore store(settings.open());
    const auto all = listing(store);
    ASSERT_EQ(all.size(), 5u);
    const std::vector<std::pair<const char*, std::size_t>> sizes = {
        {"Tools", 9}, {"Preview", 12}, {"Layer & Composition", 18}, {"Properties", 16}, {"File & Edit", 8}};
    std::size_t total = 0;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        EXPECT_EQ(all[i].group, QString::fromUtf8(sizes[i].first));
        EXPECT_EQ(all[i].commands.size(), sizes[i].second) << sizes[i].first;
        // CommandID values compare by their enumerator order, so a sorted group means its commands
        // keep declaration order.
        EXPECT_TRUE(std::is_sorted(all[i].commands.begin(), all[i].commands.end()));
        total += all[i].commands.size();
    }
    EXPECT_EQ(total, kCommandCount);
    // Spot checks of group boundaries catch a command filed in a neighbouring group even when the
    // sizes still add up.
    EXPECT_EQ(all[1].commands.back(), C::workAreaEnd);
    EXPECT_EQ(all[2].commands.back(), C::addMarker);
    EXPECT_EQ(all[4].commands.front(), C::addToRenderQueue);
    EXPECT_EQ(all[4].commands.back(), C::keyboardShortcuts);
}

// Each case runs on a fresh store. The expectations put File & Edit ahead of Preview for "END", so
// the unfiltered group order does not govern a filtered list.
TEST(ShortcutEditorModel, SearchFiltersByTitleThenChordAndOrdersGroupsByTheirFirstCommand) {
    struct Case {
        const char* name;
        const char* search;
        std::vector<Listing> expected;
    };
    const std::vector<Case> cases = {
        {"only blanks list everything", " \t\n ", {}},
        {"nothing matches", "zzzz", {}},
        {"end, in any case",
         "END",
         {{"File & Edit", {C::addToRenderQueue}}, {"Preview", {C::goToEnd, C::workAreaEnd}}}},
        {"reveal",
         "reveal",
         {{"Properties",
           {C::revealPosition, C::revealScale, C::revealRotation, C::revealOpacity, C::revealAnchor, C::revealKeyframes,
            C::revealEffects, C::revealMasks, C::revealFeather, C::revealAudio}}}},
        {"the Alt and Shift modifiers together, by chord text",
         "alt+shift+",
         {{"Layer & Composition", {C::newNull, C::newLight, C::newCamera, C::newFolder, C::newText}},
          {"Properties", {C::keyPosition, C::keyScale, C::keyRotation, C::keyOpacity, C::keyAnchor}},
          {"File & Edit", {C::keyboardShortcuts}}}},
    };
    // SCOPED_TRACE tags any failure with the case name, because all cases share one loop.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestSettings settings;
        ShortcutStore store(settings.open());
        store.setSearch(c.search);
        const auto got = listing(store);
        // A search of only whitespace counts as no search. Its empty expected list would wrongly
        // mean "nothing listed", so this case checks only that all five groups are back.
        if (std::string(c.name) == "only blanks list everything") {
            EXPECT_EQ(got.size(), 5u);
            continue;
        }
        // ASSERT stops this case here when the group counts differ, before the loop below indexes
        // past the shorter list.
        ASSERT_EQ(got.size(), c.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].group, c.expected[i].group);
            EXPECT_EQ(got[i].commands, c.expected[i].commands);
        }
    }
}

// A cleared command has no chord, so a chord search can no longer find it, while a title search
// still does.
TEST(ShortcutEditorModel, ACommandWithoutAChordPassesOnlyByItsTitleAndShowsNone) {
    TestSettings settings;
    ShortcutStore store(settings.open());
    EXPECT_EQ(se::chordText(store, C::save), QStringLiteral("Ctrl+S"));
    // Re-reads the File & Edit list on each call, so it reflects whatever search and bindings the
    // store holds at that moment.
    const auto listed = [&] {
        const auto found = se::commands(store, QStringLiteral("File & Edit"));
        return std::find(found.begin(), found.end(), C::save) != found.end();
    };
    store.setSearch("ctrl+s");  // no title holds it: Save passes by its chord
    EXPECT_TRUE(listed());
    // clear reports success; the test stops if the store could not write the change.
    ASSERT_TRUE(store.clear(C::save));
    EXPECT_EQ(se::chordText(store, C::save), QStringLiteral("None"));
    EXPECT_FALSE(listed()) << "the cleared chord no longer passes";
    store.setSearch("save");
    // Only Save matches "save" in this group, and the cleared chord does not hide it from a title
    // search.
    EXPECT_EQ(se::commands(store, QStringLiteral("File & Edit")), std::vector<CommandID>{C::save});
    // Reset Defaults brings the default chord back.
    ASSERT_TRUE(store.resetToDefaults());
    // Reset restores the default binding even though the command had been cleared, not merely
    // overridden.
    EXPECT_EQ(se::chordText(store, C::save), QStringLiteral("Ctrl+S"));
}

// Walks the status line through none, prompt and banner, and back to none after Replace.
TEST(ShortcutEditorModel, TheStatusLineFollowsTheRecordingState) {
    TestSettings settings;
    ShortcutStore store(settings.open());
    using Kind = se::StatusLine::Kind;
    EXPECT_EQ(se::statusLine(store).kind, Kind::none);

    store.setRecording(C::newShape);
    auto line = se::statusLine(store);
    EXPECT_EQ(line.kind, Kind::prompt);
    EXPECT_EQ(line.text, QStringLiteral("Press a shortcut for Shape Layer. Escape cancels."));

    // Save must still hold its default chord here; the dereference assumes that chord exists.
    const KeyChord ctrlS = *store.chord(C::save);
    // assign returns the command already holding the chord, which marks a clash instead of storing
    // the binding.
    ASSERT_EQ(store.assign(C::newShape, ctrlS, false), C::save);
    line = se::statusLine(store);
    EXPECT_EQ(line.kind, Kind::banner);
    EXPECT_EQ(line.text, QStringLiteral("Ctrl+S is already used by Save."));

    // A row click during a clash keeps the banner and retargets Replace.
    store.setRecording(C::newParticle);
    // Moving the recording to another row keeps the clash banner, so Replace now applies to the
    // new row.
    EXPECT_EQ(se::statusLine(store).kind, Kind::banner);
    ASSERT_TRUE(se::replace(store));
    EXPECT_EQ(store.chord(C::newParticle), ctrlS);
    EXPECT_EQ(store.chord(C::save), std::nullopt);
    // The clash never stored anything for Shape Layer, so it still has its default chord after
    // Replace.
    EXPECT_EQ(store.chord(C::newShape), defaultChord(C::newShape));
    EXPECT_EQ(se::statusLine(store).kind, Kind::none);

    // Replace without a recording does nothing.
    EXPECT_TRUE(se::replace(store));
}

// Each name is saved as a separate preset through the store's preset name field.
TEST(ShortcutEditorModel, LoadPresetNamesAreInCodeUnitOrder) {
    TestSettings settings;
    ShortcutStore store(settings.open());
    for (const char* name : {"alpha", "Zed", "Beta", "écran", "_under"}) {
        store.setPresetName(name);
        ASSERT_TRUE(store.savePreset());
    }
    // The expected order is by UTF-16 code unit: 'B' (0x42) < 'Z' (0x5A) < '_' (0x5F) < 'a' (0x61)
    // < 'é' (0xE9). Uppercase therefore sorts before lowercase, and the accented letter sorts
    // last.
    EXPECT_EQ(se::presetNames(store), (QStringList{"Beta", "Zed", "_under", "alpha", QString::fromUtf8("écran")}));
}

// handleKey returns true in every step, meaning the key was consumed by the recording, not run as
// a command.
TEST(ShortcutEditorModel, RecordingThroughTheKeyHandler) {
    StateHarness h;
    ShortcutStore& store = *h.shortcuts;
    AppState& state = *h.state;
    constexpr std::uint64_t ctrl = modifierBits::command;
    // Escape cancels.
    store.setRecording(C::newShape);
    EXPECT_TRUE(state.handleKey(ShortcutStore::escapeKeyCode, "\x1b", 0));
    EXPECT_EQ(store.recording(), std::nullopt);
    EXPECT_FALSE(se::recordedKeyRefused(store, ShortcutStore::escapeKeyCode));
    // A free chord is bound and ends the recording.
    store.setRecording(C::newShape);
    EXPECT_TRUE(state.handleKey(38, "j", ctrl));
    EXPECT_EQ(se::chordText(store, C::newShape), QStringLiteral("Ctrl+J"));
    EXPECT_EQ(store.recording(), std::nullopt);
    EXPECT_FALSE(se::recordedKeyRefused(store, 38));
    // A held chord brings up the clash and keeps recording.
    store.setRecording(C::newParticle);
    // Ctrl+S still belongs to Save, so this press starts a clash rather than a binding.
    EXPECT_TRUE(state.handleKey(1, "s", ctrl));
    EXPECT_EQ(store.recording(), C::newParticle);
    EXPECT_EQ(store.conflict(), C::save);
    EXPECT_EQ(se::statusLine(store).kind, se::StatusLine::Kind::banner);
    // Another held chord moves the clash; Escape then ends it without storing anything.
    EXPECT_TRUE(state.handleKey(38, "j", ctrl));
    EXPECT_EQ(store.conflict(), C::newShape);
    EXPECT_TRUE(state.handleKey(ShortcutStore::escapeKeyCode, "\x1b", 0));
    EXPECT_EQ(se::statusLine(store).kind, se::StatusLine::Kind::none);
    // Ending the clash with Escape leaves Save's chord untouched.
    EXPECT_EQ(se::chordText(store, C::save), QStringLiteral("Ctrl+S"));
}

// RefusingHarness writes fail, so a recorded free chord is reported as refused instead of silently
// lost.
TEST(ShortcutEditorModel, ARecordedKeyThatCouldNotBeStoredIsReported) {
    RefusingHarness h;
    h.shortcuts->setRecording(C::newShape);
    EXPECT_TRUE(h.state->handleKey(38, "j", modifierBits::command));
    EXPECT_TRUE(se::recordedKeyRefused(*h.shortcuts, 38));
    // A clash writes nothing, so it is no refusal.
    h.shortcuts->setRecording(C::newParticle);
    EXPECT_TRUE(h.state->handleKey(1, "s", modifierBits::command));
    // A clash stores nothing, so there was no write to refuse.
    EXPECT_FALSE(se::recordedKeyRefused(*h.shortcuts, 1));
}

// Shift and a digit are written with the digit, as the menus write them: in the recorded chord's
// row, its tip and the clash banner. X reports such a press by the symbol Shift types, which the
// stored chord keeps, so the recorded chord still runs its command.
TEST(ShortcutEditorModel, ShiftAndADigitAreWrittenWithTheDigit) {
    // pressOf dereferences translateKeyEvent's result, so each case assumes the Qt key translates
    // to a press.
    const auto ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier, alt = Qt::AltModifier;
    const auto pressOf = [](int key, Qt::KeyboardModifiers mods) { return *translateKeyEvent(key, mods); };
    // The Layer panel's menu item takes Ctrl+Shift+3 in both the forms a press of it arrives in.
    std::vector<MenuChord> menu;
    // Both forms are turned into chords the same way a live press would be, so the menu is matched
    // in whichever form X delivers.
    for (const int key : {int(Qt::Key_3), int(Qt::Key_NumberSign)}) {
        const KeyPress p = pressOf(key, ctrl | shift);
        menu.push_back({ShortcutStore::chordForKeyPress(p.code, p.characters, p.flagsRaw), "Layer", std::nullopt});
    }
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers mods;
        QString written;
        bool menuHolds;
    };
    const std::vector<Case> cases{
        {"Ctrl+Shift+4 as X reports it", Qt::Key_Dollar, ctrl | shift, QStringLiteral("Ctrl+Shift+4"), false},
        {"Ctrl+Shift+4 reported by its digit", Qt::Key_4, ctrl | shift, QStringLiteral("Ctrl+Shift+4"), false},
        {"Shift+1", Qt::Key_Exclam, shift, QStringLiteral("Shift+1"), false},
        {"Ctrl+Alt+Shift+0", Qt::Key_ParenRight, ctrl | alt | shift, QStringLiteral("Ctrl+Alt+Shift+0"), false},
        {"Ctrl+Shift+8", Qt::Key_Asterisk, ctrl | shift, QStringLiteral("Ctrl+Shift+8"), false},
        {"a symbol on a key of its own keeps it", Qt::Key_Plus, ctrl | shift, QStringLiteral("Ctrl+Shift++"), false},
        {"the menu's Ctrl+Shift+3 as X reports it", Qt::Key_NumberSign, ctrl | shift, QStringLiteral("Ctrl+Shift+3"),
         true},
        {"the menu's Ctrl+Shift+3 by its digit", Qt::Key_3, ctrl | shift, QStringLiteral("Ctrl+Shift+3"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateHarness h;
        ShortcutStore& store = *h.shortcuts;
        // Menu chords are set before recording starts, so the clash check can see the Layer item.
        store.setMenuChords(menu);
        const KeyPress press = pressOf(c.key, c.mods);
        store.setRecording(C::newShape);
        ASSERT_TRUE(h.state->handleKey(press.code, press.characters, press.flagsRaw));
        // A menu clash stores nothing for Shape Layer, so only the banner text can be checked.
        if (c.menuHolds) {
            EXPECT_EQ(se::statusLine(store).text, c.written + QStringLiteral(" is already used by Layer."));
            continue;
        }
        EXPECT_EQ(se::chordText(store, C::newShape), c.written);
        EXPECT_EQ(Tips::text(QStringLiteral("Shape"), C::newShape, store),
                  QStringLiteral("Shape (") + c.written + QStringLiteral(")"));
        // Matching the very same raw press proves that the stored chord still holds the shifted
        // symbol X reports.
        EXPECT_EQ(store.match(press.code, press.characters, press.flagsRaw), C::newShape);
    }
}

}  // namespace shortcut_editor_model_tests
}  // namespace kavren::testing

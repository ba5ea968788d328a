/*
 * Checks the built-in shortcut table from defaultBindings against the hand-written list kRows. It
 * verifies each entry's command, token, key code, modifiers and displayed text, in order. It also
 * checks that the table follows command order, holds no duplicate chord, leaves exactly newShape
 * and newParticle unbound, and that each token is what KeyChord::tokenFor records for its key
 * code.
 */
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "app/settings/DefaultBindings.h"

namespace kavren {
namespace default_bindings_tests {

// One expected binding: code is the chord's key code, and shown is what display() must return.
struct Row {
    CommandID id;
    const char* token;
    std::uint16_t code;
    const char* mods;  // any of "c" command, "s" shift, "o" option
    const char* shown;
};

// The built-in chords as the user sees them.
const Row kRows[] = {
    {CommandID::selectionTool, "v", 9, "", "V"},
    {CommandID::handTool, "h", 4, "", "H"},
    {CommandID::zoomTool, "z", 6, "", "Z"},
    {CommandID::rotateTool, "w", 13, "", "W"},
    {CommandID::maskTool, "q", 12, "", "Q"},
    {CommandID::penTool, "g", 5, "", "G"},
    {CommandID::typeTool, "t", 17, "c", "Ctrl+T"},
    {CommandID::panBehind, "y", 16, "", "Y"},
    {CommandID::cameraTool, "c", 8, "", "C"},
    {CommandID::play, "space", 49, "", "Space"},
    {CommandID::ramPreview, "numpad0", 82, "", "Num+0"},
    {CommandID::previousKeyframe, "j", 38, "", "J"},
    {CommandID::nextKeyframe, "k", 40, "", "K"},
    {CommandID::goToIn, "i", 34, "", "I"},
    {CommandID::goToOut, "o", 31, "", "O"},
    {CommandID::trimIn, "leftbracket", 33, "o", "Alt+["},
    {CommandID::trimOut, "rightbracket", 30, "o", "Alt+]"},
    {CommandID::splitLayer, "d", 2, "cs", "Ctrl+Shift+D"},
    {CommandID::duplicate, "d", 2, "c", "Ctrl+D"},
    {CommandID::precompose, "c", 8, "cs", "Ctrl+Shift+C"},
    {CommandID::deleteLayer, "delete", 51, "", "Backspace"},
    {CommandID::newComp, "n", 45, "c", "Ctrl+N"},
    {CommandID::compSettings, "k", 40, "c", "Ctrl+K"},
    {CommandID::newSolid, "y", 16, "c", "Ctrl+Y"},
    {CommandID::newNull, "y", 16, "cso", "Ctrl+Alt+Shift+Y"},
    {CommandID::newLight, "l", 37, "cso", "Ctrl+Alt+Shift+L"},
    {CommandID::newCamera, "c", 8, "cso", "Ctrl+Alt+Shift+C"},
    {CommandID::newFolder, "n", 45, "cso", "Ctrl+Alt+Shift+N"},
    {CommandID::newText, "t", 17, "cso", "Ctrl+Alt+Shift+T"},
    {CommandID::newAdjustment, "y", 16, "co", "Ctrl+Alt+Y"},
    {CommandID::revealPosition, "p", 35, "", "P"},
    {CommandID::revealScale, "s", 1, "", "S"},
    {CommandID::revealRotation, "r", 15, "", "R"},
    {CommandID::revealOpacity, "t", 17, "", "T"},
    {CommandID::revealAnchor, "a", 0, "", "A"},
    {CommandID::revealKeyframes, "u", 32, "", "U"},
    {CommandID::revealEffects, "e", 14, "", "E"},
    {CommandID::revealMasks, "m", 46, "", "M"},
    {CommandID::revealFeather, "f", 3, "", "F"},
    {CommandID::revealAudio, "l", 37, "", "L"},
    {CommandID::keyPosition, "p", 35, "so", "Alt+Shift+P"},
    {CommandID::keyScale, "s", 1, "so", "Alt+Shift+S"},
    {CommandID::keyRotation, "r", 15, "so", "Alt+Shift+R"},
    {CommandID::keyOpacity, "t", 17, "so", "Alt+Shift+T"},
    {CommandID::keyAnchor, "a", 0, "so", "Alt+Shift+A"},
    {CommandID::easyEase, "f9", 101, "", "F9"},
    {CommandID::addToRenderQueue, "m", 46, "c", "Ctrl+M"},
    {CommandID::stepBack, "pageup", 116, "", "PgUp"},
    {CommandID::stepForward, "pagedown", 121, "", "PgDown"},
    {CommandID::goToStart, "home", 115, "", "Home"},
    {CommandID::goToEnd, "end", 119, "", "End"},
    {CommandID::workAreaStart, "b", 11, "", "B"},
    {CommandID::workAreaEnd, "n", 45, "", "N"},
    {CommandID::maximizePanel, "grave", 50, "", "`"},
    {CommandID::undo, "z", 6, "c", "Ctrl+Z"},
    {CommandID::redo, "z", 6, "cs", "Ctrl+Shift+Z"},
    {CommandID::addMarker, "8", 28, "", "8"},
    {CommandID::import, "i", 34, "c", "Ctrl+I"},
    {CommandID::save, "s", 1, "c", "Ctrl+S"},
    {CommandID::open, "o", 31, "c", "Ctrl+O"},
    {CommandID::keyboardShortcuts, "k", 40, "cso", "Ctrl+Alt+Shift+K"},
};

// Reports whether the modifier letter appears in mods; an empty mods string gives false for every
// modifier.
bool has(const char* mods, char m) { return std::string(mods).find(m) != std::string::npos; }

TEST(DefaultBindings, EveryBuiltInChord) {
    // Both lists hold 61 entries and are compared index by index, so the order of kRows must match
    // the table's order.
    ASSERT_EQ(std::size(kRows), 61u);
    ASSERT_EQ(defaultBindings().size(), 61u);
    for (std::size_t i = 0; i < std::size(kRows); ++i) {
        const Row& row = kRows[i];
        SCOPED_TRACE(json::rawValue(row.id));
        // The flags are given as command, shift, option, then control, and control is false for
        // every built-in.
        const KeyChord expected{row.token, row.code, has(row.mods, 'c'), has(row.mods, 's'), has(row.mods, 'o'), false};
        EXPECT_EQ(defaultBindings()[i].first, row.id);
        EXPECT_EQ(defaultBindings()[i].second, expected);
        // defaultChord looks a command up and must give the same chord as the table entry.
        EXPECT_EQ(defaultChord(row.id), expected);
        EXPECT_EQ(expected.display(), row.shown);
    }
}

TEST(DefaultBindings, ShapeAndParticleLayersHaveNone) {
    EXPECT_EQ(defaultChord(CommandID::newShape), std::nullopt);
    EXPECT_EQ(defaultChord(CommandID::newParticle), std::nullopt);
    std::size_t bound = 0;
    // Of the 63 commands, only the two checked above lack a chord, which leaves 61 bound.
    for (const auto id : allCommands()) bound += defaultChord(id).has_value();
    EXPECT_EQ(bound, 61u);
}

TEST(DefaultBindings, TableIsInCommandOrderWithoutEqualChords) {
    std::set<std::string> seen;
    for (std::size_t i = 0; i < defaultBindings().size(); ++i) {
        const auto& [id, chord] = defaultBindings()[i];
        if (i > 0) {
            // Indexes rise strictly, so the table follows command order and lists no command
            // twice.
            EXPECT_LT(commandIndex(defaultBindings()[i - 1].first), commandIndex(id));
        }
        EXPECT_FALSE(chord.control);
        // Chords are compared by their JSON text. Two entries with the same token, code and flags
        // would produce the same text and fail the insert.
        EXPECT_TRUE(seen.insert(chord.toJson().dump()).second) << "equal chords: " << chord.display();
    }
}

TEST(DefaultBindings, TokenAndKeyCodeNameTheSameKey) {
    // Recording the key of each built-in chord gives back the chord's own token.
    for (const auto& [id, chord] : defaultBindings()) {
        SCOPED_TRACE(json::rawValue(id));
        // The token is passed as the typed characters only when it is one character. Named tokens
        // such as "space" must therefore come back from the key code alone.
        EXPECT_EQ(KeyChord::tokenFor(chord.keyCode, chord.token.size() == 1 ? chord.token : ""), chord.token);
        // Every built-in token is already lower case.
        EXPECT_EQ(lowercasedText(chord.token), chord.token);
    }
}

}  // namespace default_bindings_tests
}  // namespace kavren

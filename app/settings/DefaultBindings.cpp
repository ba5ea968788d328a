/*
 * Builds the built-in shortcut table once and serves it two ways: as the ordered list of pairs,
 * and through defaultChord as a per-command lookup array. The array is derived from that list the
 * first time defaultChord is called. bind turns a small modifier mask into the four KeyChord
 * flags, and no built-in chord sets control.
 */
#include "app/settings/DefaultBindings.h"

#include <array>

namespace kavren {

namespace {

// Bit flags combined with |, e.g. cmd | shf is 3 and cmd | shf | opt is 7.
enum Mods : unsigned { none = 0, cmd = 1, shf = 2, opt = 4 };

std::pair<CommandID, KeyChord> bind(CommandID id, const char* token, std::uint16_t code, unsigned mods) {
    // Each mask bit sets one flag: cmd sets command, shf sets shift, opt sets option, and control
    // is always false. For example, bind(C::redo, "z", 6, cmd | shf) yields command and shift
    // true, option false.
    return {id, KeyChord{token, code, (mods & cmd) != 0, (mods & shf) != 0, (mods & opt) != 0, false}};
}

std::vector<std::pair<CommandID, KeyChord>> buildTable() {
    using C = CommandID;
    // Rows follow command order, and one key may appear in several rows that differ only in
    // modifiers. The "d" key (code 2) is duplicate with cmd and splitLayer with cmd | shf. A new
    // row must not equal an existing chord in all six fields, or the earlier command would take
    // the key.
    return {
        bind(C::selectionTool, "v", 9, none),
        bind(C::handTool, "h", 4, none),
        bind(C::zoomTool, "z", 6, none),
        bind(C::rotateTool, "w", 13, none),
        bind(C::maskTool, "q", 12, none),
        bind(C::penTool, "g", 5, none),
        bind(C::typeTool, "t", 17, cmd),
        bind(C::panBehind, "y", 16, none),
        bind(C::cameraTool, "c", 8, none),
        bind(C::play, "space", 49, none),
        bind(C::ramPreview, "numpad0", 82, none),
        bind(C::previousKeyframe, "j", 38, none),
        bind(C::nextKeyframe, "k", 40, none),
        bind(C::goToIn, "i", 34, none),
        bind(C::goToOut, "o", 31, none),
        bind(C::trimIn, "leftbracket", 33, opt),
        bind(C::trimOut, "rightbracket", 30, opt),
        bind(C::splitLayer, "d", 2, cmd | shf),
        bind(C::duplicate, "d", 2, cmd),
        bind(C::precompose, "c", 8, cmd | shf),
        bind(C::deleteLayer, "delete", 51, none),
        bind(C::newComp, "n", 45, cmd),
        bind(C::compSettings, "k", 40, cmd),
        bind(C::newSolid, "y", 16, cmd),
        bind(C::newNull, "y", 16, cmd | shf | opt),
        bind(C::newLight, "l", 37, cmd | shf | opt),
        bind(C::newCamera, "c", 8, cmd | shf | opt),
        bind(C::newFolder, "n", 45, cmd | shf | opt),
        bind(C::newText, "t", 17, cmd | shf | opt),
        bind(C::newAdjustment, "y", 16, cmd | opt),
        bind(C::revealPosition, "p", 35, none),
        bind(C::revealScale, "s", 1, none),
        bind(C::revealRotation, "r", 15, none),
        bind(C::revealOpacity, "t", 17, none),
        bind(C::revealAnchor, "a", 0, none),
        bind(C::revealKeyframes, "u", 32, none),
        bind(C::revealEffects, "e", 14, none),
        bind(C::revealMasks, "m", 46, none),
        bind(C::revealFeather, "f", 3, none),
        bind(C::revealAudio, "l", 37, none),
        bind(C::keyPosition, "p", 35, shf | opt),
        bind(C::keyScale, "s", 1, shf | opt),
        bind(C::keyRotation, "r", 15, shf | opt),
        bind(C::keyOpacity, "t", 17, shf | opt),
        bind(C::keyAnchor, "a", 0, shf | opt),
        bind(C::easyEase, "f9", 101, none),
        bind(C::addToRenderQueue, "m", 46, cmd),
        bind(C::stepBack, "pageup", 116, none),
        bind(C::stepForward, "pagedown", 121, none),
        bind(C::goToStart, "home", 115, none),
        bind(C::goToEnd, "end", 119, none),
        bind(C::workAreaStart, "b", 11, none),
        bind(C::workAreaEnd, "n", 45, none),
        bind(C::maximizePanel, "grave", 50, none),
        bind(C::undo, "z", 6, cmd),
        bind(C::redo, "z", 6, cmd | shf),
        bind(C::addMarker, "8", 28, none),
        bind(C::import, "i", 34, cmd),
        bind(C::save, "s", 1, cmd),
        bind(C::open, "o", 31, cmd),
        bind(C::keyboardShortcuts, "k", 40, cmd | shf | opt),
    };
}

}  // namespace

const std::vector<std::pair<CommandID, KeyChord>>& defaultBindings() {
    // Function-local static: built on the first call, with initialization the language makes safe
    // under concurrent first calls, and then returned by reference.
    static const auto table = buildTable();
    return table;
}

std::optional<KeyChord> defaultChord(CommandID id) {
    // Indexed by command for the key-down walk; built from the table once.
    static const auto byCommand = [] {
        // Every slot starts empty, so a command with no row, such as newShape or newParticle, gets
        // no chord.
        std::array<std::optional<KeyChord>, kCommandCount> out;
        // Each row fills the slot at its command's index, e.g. undo at index 56.
        for (const auto& [command, chord] : defaultBindings()) out[commandIndex(command)] = chord;
        return out;
    }();
    const auto i = commandIndex(id);
    // An index beyond the array gives nothing rather than reading past its end.
    return i < byCommand.size() ? byCommand[i] : std::nullopt;
}

}  // namespace kavren

// Where a key press goes: keyframe deletion, shortcut recording, or the bound command.

#include "app/settings/ShortcutStore.h"
#include "app/state/AppState.h"

namespace kavren {

namespace {

constexpr std::uint16_t deleteKeyCode = 51;

}  // namespace

bool AppState::handleKey(std::uint16_t code, std::string_view characters, std::uint64_t flagsRaw) {
    ShortcutStore& shortcuts = *seams_.shortcuts;
    // The key counts as used whatever the deletion then does (a locked layer refuses it).
    if (code == deleteKeyCode && !selectedKeyIDs_.empty() && !shortcuts.recording()) {
        deleteSelectedKeys();
        return true;
    }
    // While recording every key is the shortcut editor's, Delete included.
    if (shortcuts.recordKeyPress(code, characters, flagsRaw)) return true;
    const std::optional<CommandID> command = shortcuts.match(code, characters, flagsRaw);
    if (!command) return false;
    perform(*command);
    return true;
}

}  // namespace kavren

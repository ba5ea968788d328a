// Where a key press goes: keyframe deletion, shortcut recording, or the bound command.

#include "app/settings/KeyEventTranslation.h"
#include "app/settings/ShortcutStore.h"
#include "app/state/AppState.h"

namespace kavren {

bool AppState::handleKey(std::uint16_t code, std::string_view characters, std::uint64_t flagsRaw) {
    ShortcutStore& shortcuts = *seams_.shortcuts;
    // The key counts as used whatever the deletion then does (a locked layer refuses it).
    if (sameKey(kBackspaceKeyCode, code) && !selectedKeyIDs_.empty() && !shortcuts.recording()) {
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

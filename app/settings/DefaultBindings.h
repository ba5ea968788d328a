#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "app/settings/CommandID.h"
#include "app/settings/KeyChord.h"

namespace kavren {

// The built-in chords: one for every command but `newShape` and `newParticle`, in command order.
// No two are equal and none uses Control. Built once, on first use, and never changed; user changes
// live in the shortcut store.
const std::vector<std::pair<CommandID, KeyChord>>& defaultBindings();

// The built-in chord of a command, or nothing.
std::optional<KeyChord> defaultChord(CommandID id);

}  // namespace kavren

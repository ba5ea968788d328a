#pragma once

#include <optional>

#include <QString>

#include "app/settings/CommandID.h"

namespace kavren {

class ShortcutStore;

// Help texts of controls that stand for a bindable command end in that command's current chord.
namespace Tips {

// The help text, then " (" + the chord's display text + ")" when the command has a chord in the
// store; unchanged for no command or a command without a chord (cleared, or never bound).
QString text(const QString& help, std::optional<CommandID> command, const ShortcutStore& shortcuts);
// The same over the process's shared shortcut store, built here when nothing has built it yet.
QString text(const QString& help, std::optional<CommandID> command);

}  // namespace Tips

}  // namespace kavren

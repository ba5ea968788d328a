#include "app/controls/Tips.h"

#include "app/settings/ShortcutStore.h"

namespace kavren::Tips {

QString text(const QString& help, std::optional<CommandID> command, const ShortcutStore& shortcuts) {
    if (!command) return help;
    const auto chord = shortcuts.chord(*command);
    if (!chord) return help;
    return help + QStringLiteral(" (") + QString::fromStdString(chord->display()) + QStringLiteral(")");
}

QString text(const QString& help, std::optional<CommandID> command) {
    // The shared store is only built for a command that could carry a chord.
    if (!command) return help;
    return text(help, command, ShortcutStore::shared());
}

}  // namespace kavren::Tips

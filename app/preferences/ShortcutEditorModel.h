#pragma once

// What the keyboard shortcuts editor shows and does, as functions of the shortcut store: the
// filtered groups and rows, the chord texts, the status line and the preset names. The editor's
// widgets read these on every change of the store and call its operations directly.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

#include "app/settings/CommandID.h"

namespace kavren {

class ShortcutStore;

namespace shortcutEditor {

// The group a command is listed under: "Tools", "Preview", "Layer & Composition", "Properties"
// or "File & Edit".
QString groupName(CommandID id);

// The search text trimmed of white space and line breaks at both ends.
QString query(const std::string& search);
// Whether a command is listed for the query: an empty query lists all; otherwise its title, or
// failing that its chord's display text, contains the query ignoring case. A command without a
// chord passes only by its title.
bool passes(const ShortcutStore& store, CommandID id, const QString& query);

// The groups with a listed command, in the order of each group's first listed command.
QStringList groups(const ShortcutStore& store);
// A group's listed commands in declaration order.
std::vector<CommandID> commands(const ShortcutStore& store, const QString& group);

// The chord's display text, or "None".
QString chordText(const ShortcutStore& store, CommandID id);
QString rowHelp(CommandID id);
QString clearHelp(CommandID id);

struct StatusLine {
    enum class Kind { none, prompt, banner };
    Kind kind = Kind::none;
    QString text;
    bool replaceable = false;  // a banner whose chord Replace may take: a binding's, not a menu item's
};
// The clash banner while a clashing command or menu item and its chord are held (it wins over the
// prompt), else the recording prompt while a command is being recorded, else nothing.
StatusLine statusLine(const ShortcutStore& store);

// The Load Preset menu: the preset names in plain UTF-16 code-unit order, so every upper-case
// initial comes before every lower-case one.
QStringList presetNames(const ShortcutStore& store);

// Replace: gives the held chord to the command being recorded, taking it from its holder. Nothing
// without a recording or a held chord, or when a menu item holds it. False when the binding could not be stored.
bool replace(ShortcutStore& store);

// After a key press reached the store while recording: whether it bound a chord that could not
// be stored. Escape binds nothing, and a clash keeps the recording and writes nothing.
bool recordedKeyRefused(const ShortcutStore& after, std::uint16_t code);

// The status text when the store could not keep a change of the shortcuts.
QString shortcutsNotSavedText();

}  // namespace shortcutEditor

}  // namespace kavren

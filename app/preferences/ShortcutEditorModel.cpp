/*
 * Derives everything the shortcut editor shows from a ShortcutStore: each command's group, the
 * commands that pass the search, the chord and help texts, the status line and the sorted preset
 * names. It also holds the Replace operation. groups() and commands() both scan allCommands() in
 * declaration order and apply the same passes() test with the same trimmed query. Because of that,
 * a group is named only when it has at least one listed command.
 */
#include "app/preferences/ShortcutEditorModel.h"

#include <algorithm>

#include "app/settings/ShortcutStore.h"

namespace kavren::shortcutEditor {

namespace {

// A string_view need not end in a null character, so its length is passed explicitly.
QString text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QString titleOf(CommandID id) { return text(title(id)); }

}  // namespace

// The switch handles commands that sit outside their group's range in declaration order; it runs
// before the range checks, so it overrides them.
QString groupName(CommandID id) {
    using C = CommandID;
    // Groups follow declaration order except where a later command joins an earlier group.
    switch (id) {
    case C::stepBack:
    case C::stepForward:
    case C::goToStart:
    case C::goToEnd:
    case C::workAreaStart:
    case C::workAreaEnd: return QStringLiteral("Preview");
    case C::addMarker: return QStringLiteral("Layer & Composition");
    case C::addToRenderQueue:
    case C::maximizePanel:
    case C::undo:
    case C::redo:
    case C::import:
    case C::save:
    case C::open:
    case C::keyboardShortcuts: return QStringLiteral("File & Edit");
    default: break;
    }
    // The ranges are tried in order on the command's position: up to cameraTool is Tools, then up
    // to goToOut is Preview, then up to newParticle is Layer & Composition, and everything after
    // is Properties.
    const std::size_t i = commandIndex(id);
    if (i <= commandIndex(C::cameraTool)) return QStringLiteral("Tools");
    if (i <= commandIndex(C::goToOut)) return QStringLiteral("Preview");
    if (i <= commandIndex(C::newParticle)) return QStringLiteral("Layer & Composition");
    return QStringLiteral("Properties");
}

// trimmed() drops leading and trailing white space, so a search of only spaces becomes empty and
// lists every command.
QString query(const std::string& search) { return QString::fromStdString(search).trimmed(); }

bool passes(const ShortcutStore& store, CommandID id, const QString& q) {
    if (q.isEmpty()) return true;
    if (titleOf(id).contains(q, Qt::CaseInsensitive)) return true;
    const auto chord = store.chord(id);
    return chord && QString::fromStdString(chord->display()).contains(q, Qt::CaseInsensitive);
}

QStringList groups(const ShortcutStore& store) {
    const QString q = query(store.search());
    QStringList names;
    for (const CommandID id : allCommands()) {
        if (!passes(store, id, q)) continue;
        const QString group = groupName(id);
        // The linear contains check keeps each group once, at the position of its first passing
        // command.
        if (!names.contains(group)) names.push_back(group);
    }
    return names;
}

std::vector<CommandID> commands(const ShortcutStore& store, const QString& group) {
    const QString q = query(store.search());
    std::vector<CommandID> listed;
    for (const CommandID id : allCommands())
        if (groupName(id) == group && passes(store, id, q)) listed.push_back(id);
    return listed;
}

QString chordText(const ShortcutStore& store, CommandID id) {
    const auto chord = store.chord(id);
    return chord ? QString::fromStdString(chord->display()) : QStringLiteral("None");
}

QString rowHelp(CommandID id) { return QStringLiteral("Click, then press the new shortcut for ") + titleOf(id); }
QString clearHelp(CommandID id) { return QStringLiteral("Remove the shortcut for ") + titleOf(id); }

StatusLine statusLine(const ShortcutStore& store) {
    const auto& menuItem = store.menuConflict();
    // A banner needs a held chord; a conflict with nothing pending falls through to the recording
    // prompt or to an empty line.
    if ((store.conflict() || menuItem) && store.pending()) {
        // A menu item's key stays the item's: that banner offers no Replace.
        const QString holder = menuItem ? QString::fromStdString(*menuItem) : titleOf(*store.conflict());
        return {StatusLine::Kind::banner,
                QString::fromStdString(store.pending()->display()) + QStringLiteral(" is already used by ") + holder +
                    QStringLiteral("."),
                !menuItem};
    }
    if (store.recording()) {
        return {StatusLine::Kind::prompt, QStringLiteral("Press a shortcut for ") + titleOf(*store.recording()) +
                                              QStringLiteral(". Escape cancels.")};
    }
    return {};
}

QStringList presetNames(const ShortcutStore& store) {
    QStringList names;
    for (const auto& [name, chords] : store.presets()) names.push_back(QString::fromStdString(name));
    // QString's operator< compares UTF-16 code units, neither folding case nor following a locale.
    std::sort(names.begin(), names.end());
    return names;
}

bool replace(ShortcutStore& store) {
    const auto recording = store.recording();
    const auto pending = store.pending();
    // Nothing to do counts as success, so the caller's report() shows no error for a no-op.
    if (!recording || !pending || store.menuConflict()) return true;
    store.assign(*recording, *pending, true);
    // The outcome is read back from the store's lastWriteStored after the assign.
    return store.lastWriteStored();
}

bool recordedKeyRefused(const ShortcutStore& after, std::uint16_t code) {
    // A press counts as refused only when it ended the recording and the last write was not
    // stored; Escape is excluded because it only cancels.
    return code != ShortcutStore::escapeKeyCode && !after.recording() && !after.lastWriteStored();
}

QString shortcutsNotSavedText() { return QStringLiteral("The shortcuts couldn’t be saved."); }

}  // namespace kavren::shortcutEditor

/*
 * Keeps the user's key bindings and presets, and turns key presses into commands or newly recorded
 * chords. Loading fills the overrides, cleared set and presets from two JSON documents in the
 * settings. chord() resolves each command's effective chord, and match(), assign() and
 * savePreset() all build on it. Every change to bindings goes through persist(), which writes the
 * whole bindings document and then signals. assign() and setCapture() share the recording,
 * conflict, pending and menuConflict fields that the shortcut editor shows.
 */
#include "app/settings/ShortcutStore.h"

#include <vector>

#include "app/settings/DefaultBindings.h"
#include "app/settings/KeyEventTranslation.h"
#include "app/settings/UserSettings.h"
#include "model/core/Text.h"

namespace kavren {

namespace {

// Compared with the raw key code in match() for the step fallbacks, whatever the chords hold.
constexpr std::uint16_t kLeftArrow = 123;
constexpr std::uint16_t kRightArrow = 124;

// The bindings document as stored. Each member is required, so a document missing either one fails
// to read and readDocument drops it whole.
struct StoredShortcuts {
    ShortcutStore::ChordMap overrides;
    std::vector<std::string> cleared;

    static StoredShortcuts fromJson(const Json& j) {
        return {json::required<ShortcutStore::ChordMap>(j, "overrides"),
                json::required<std::vector<std::string>>(j, "cleared")};
    }
    Json toJson() const {
        Json j = Json::object();
        json::put(j, "overrides", overrides);
        json::put(j, "cleared", cleared);
        return j;
    }
};

// The document under `key` read as T, or nothing when absent or unreadable.
template <class T>
std::optional<T> readDocument(QSettings& settings, std::string_view key) {
    // An absent key gives nothing. Parse and conversion errors are caught, so an unreadable
    // document reads like an absent one.
    const auto text = readSettingsText(settings, key);
    if (!text) return std::nullopt;
    try {
        return json::fromJson<T>(json::parse(*text));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Writes nothing and returns false when the text cannot be made, either because compactJsonText
// refuses it or because toJson throws a WriteError.
template <class T>
bool writeDocument(QSettings& settings, std::string_view key, const T& value) {
    try {
        const auto text = compactJsonText(json::toJson(value));
        return text && writeSettingsText(settings, key, *text);
    } catch (const json::WriteError&) {
        return false;
    }
}

// Reads only the four modifier bits of the event flags; any other bits are ignored.
struct EventModifiers {
    bool command, shift, option, control;

    explicit EventModifiers(std::uint64_t flags)
        : command((flags & modifierBits::command) != 0),
          shift((flags & modifierBits::shift) != 0),
          option((flags & modifierBits::option) != 0),
          control((flags & modifierBits::control) != 0) {}

    bool equal(const KeyChord& c) const {
        return command == c.command && shift == c.shift && option == c.option && control == c.control;
    }
};

}  // namespace

// A key with no place compares by token, lowercased, and both chords must lack a place. Otherwise
// sameKey compares the codes, so each delete key matches the other.
bool samePress(const KeyChord& a, const KeyChord& b) {
    if (a.command != b.command || a.shift != b.shift || a.option != b.option || a.control != b.control) return false;
    if (a.keyCode == kUnplacedKeyCode || b.keyCode == kUnplacedKeyCode)
        return a.keyCode == b.keyCode && lowercasedText(a.token) == lowercasedText(b.token);
    return sameKey(a.keyCode, b.keyCode);
}

ShortcutStore& ShortcutStore::shared() {
    // A function-local static, so the store is built once on first call and the pointer is never
    // deleted.
    static ShortcutStore* const instance = new ShortcutStore(openUserSettings());
    return *instance;
}

ShortcutStore::ShortcutStore(std::unique_ptr<QSettings> settings, QObject* parent)
    : QObject(parent), settings_(std::move(settings)) {
    // The two documents are read independently. A bindings document that fails leaves overrides
    // and cleared empty, which gives the built-in chords.
    if (auto stored = readDocument<StoredShortcuts>(*settings_, bindingKey)) {
        overrides_ = std::move(stored->overrides);
        cleared_ = std::set<std::string>(stored->cleared.begin(), stored->cleared.end());
    }
    if (auto stored = readDocument<PresetMap>(*settings_, presetKey)) presets_ = std::move(*stored);
}

ShortcutStore::~ShortcutStore() = default;

std::optional<KeyChord> ShortcutStore::chord(CommandID id) const {
    // Precedence runs cleared, then override, then built-in chord. A chord that a menu item of
    // another command keeps is hidden last.
    const std::string raw(json::rawValue(id));
    if (cleared_.count(raw)) return std::nullopt;
    const auto it = overrides_.find(raw);
    std::optional<KeyChord> effective = it != overrides_.end() ? std::optional(it->second) : defaultChord(id);
    if (effective && menuHolder(*effective, id)) return std::nullopt;
    return effective;
}

void ShortcutStore::setMenuChords(std::vector<MenuChord> chords) {
    // An unchanged list sends no bindingsChanged.
    if (chords == menuChords_) return;
    menuChords_ = std::move(chords);
    Q_EMIT bindingsChanged();
}

const MenuChord* ShortcutStore::menuHolder(const KeyChord& chord, CommandID id) const {
    // Linear scan; the first menu item in list order that keeps the press wins.
    for (const MenuChord& m : menuChords_)
        if (m.command != id && samePress(m.chord, chord)) return &m;
    return nullptr;
}

std::optional<CommandID> ShortcutStore::match(std::uint16_t code, std::string_view characters,
                                              std::uint64_t flagsRaw) const {
    const EventModifiers mods(flagsRaw);
    std::optional<std::string> typed;  // the characters lowercased, made on first need
    for (const CommandID id : allCommands()) {
        const auto c = chord(id);
        if (!c) continue;
        if (mods.equal(*c)) {
            bool same;
            // A chord with token "k" matches a press whose characters are "K", since both sides
            // are lowercased; the key code is not consulted.
            if (isSingleCharacter(c->token)) {
                if (!typed) typed = lowercasedText(characters);
                same = *typed == lowercasedText(c->token);
            } else {
                same = code == c->keyCode;
            }
            // The two delete keys answer for each other, however the chord was recorded.
            same = same || (code != c->keyCode && sameKey(c->keyCode, code));
            if (same) return id;
        }
        // Shift and Control do not matter to the arrow fallbacks.
        const bool plainArrow = !mods.command && !mods.option;
        if (id == CommandID::stepBack && code == kLeftArrow && plainArrow) return id;
        if (id == CommandID::stepForward && code == kRightArrow && plainArrow) return id;
    }
    return std::nullopt;
}

std::optional<CommandID> ShortcutStore::assign(CommandID id, const KeyChord& newChord, bool replace) {
    // A menu key runs its item whatever the bindings: taking it is never offered.
    if (const MenuChord* holder = menuHolder(newChord, id)) {
        // Recording stays on id and nothing is written. The returned command is none when the menu
        // item runs no bindable command.
        setCapture(id, std::nullopt, newChord, holder->title);
        return holder->command;
    }
    std::optional<CommandID> clash;
    // A press of either delete key runs a chord of the other: with equal modifiers they clash.
    const auto sameChord = [&](const KeyChord& c) {
        // Full equality, token included, or the delete-key pair with equal modifiers.
        if (c == newChord) return true;
        return c.command == newChord.command && c.shift == newChord.shift && c.option == newChord.option &&
               c.control == newChord.control && c.keyCode != newChord.keyCode && sameKey(c.keyCode, newChord.keyCode);
    };
    // chord(other) already hides menu-held chords, so the search only finds clashes that are in
    // effect.
    for (const CommandID other : allCommands()) {
        if (other == id) continue;
        if (const auto c = chord(other); c && sameChord(*c)) {
            clash = other;
            break;
        }
    }
    if (clash && !replace) {
        setCapture(id, clash, newChord);
        return clash;
    }
    if (clash) {
        // The loser is cleared, not just stripped of its override, so its built-in chord cannot
        // come back and clash again.
        const std::string loser(json::rawValue(*clash));
        cleared_.insert(loser);
        overrides_.erase(loser);
    }
    const std::string raw(json::rawValue(id));
    // Stored as an override even when it equals the built-in chord.
    overrides_[raw] = newChord;
    cleared_.erase(raw);
    // Ends the recording before the write, so recordingChanged comes before bindingsChanged.
    setCapture(std::nullopt, std::nullopt, std::nullopt);
    persist();
    return std::nullopt;
}

bool ShortcutStore::clear(CommandID id) {
    const std::string raw(json::rawValue(id));
    overrides_.erase(raw);
    cleared_.insert(raw);
    return persist();
}

bool ShortcutStore::savePreset() {
    const std::string name(text::trimmed(presetName_));
    // A blank name returns true without writing or sending presetsChanged.
    if (name.empty()) return true;
    ChordMap captured;
    for (const CommandID id : allCommands())
        if (auto c = chord(id)) captured.emplace(std::string(json::rawValue(id)), std::move(*c));
    presets_[name] = std::move(captured);
    const bool stored = writePresets();
    Q_EMIT presetsChanged();
    return stored;
}

bool ShortcutStore::loadPreset(std::string_view name) {
    const auto it = presets_.find(std::string(name));
    if (it == presets_.end()) return true;
    overrides_ = it->second;
    cleared_.clear();
    // Every command missing from the preset is cleared so its built-in chord stays off. Preset
    // keys naming no command are kept as overrides.
    for (const CommandID id : allCommands()) {
        std::string raw(json::rawValue(id));
        if (!overrides_.count(raw)) cleared_.insert(std::move(raw));
    }
    return persist();
}

bool ShortcutStore::resetToDefaults() {
    overrides_.clear();
    cleared_.clear();
    return persist();
}

bool ShortcutStore::persist() {
    // The sorted set becomes the "cleared" array.
    const StoredShortcuts document{overrides_, std::vector<std::string>(cleared_.begin(), cleared_.end())};
    const bool stored = noteWrite(writeDocument(*settings_, bindingKey, document));
    // Sent even when the write failed, since memory has changed either way.
    Q_EMIT bindingsChanged();
    return stored;
}

// Sends no signal; savePreset sends presetsChanged after this.
bool ShortcutStore::writePresets() { return noteWrite(writeDocument(*settings_, presetKey, presets_)); }

bool ShortcutStore::noteWrite(bool stored) {
    // One flag shared by both documents, so it reflects whichever was written last.
    lastWriteStored_ = stored;
    return stored;
}

KeyChord ShortcutStore::chordForKeyPress(std::uint16_t code, std::string_view characters, std::uint64_t flagsRaw) {
    const EventModifiers mods(flagsRaw);
    return KeyChord{KeyChord::tokenFor(code, characters), code, mods.command, mods.shift, mods.option, mods.control};
}

bool ShortcutStore::recordKeyPress(std::uint16_t code, std::string_view characters, std::uint64_t flagsRaw) {
    if (!recording_) return false;
    // Escape is recognised by key code alone, whatever the modifiers.
    if (code == escapeKeyCode) {
        cancelRecording();
    } else {
        // Never replaces, so a clash is held for the user to settle.
        assign(*recording_, chordForKeyPress(code, characters, flagsRaw), false);
    }
    return true;
}

void ShortcutStore::cancelRecording() { setCapture(std::nullopt, std::nullopt, std::nullopt); }

void ShortcutStore::setRecording(std::optional<CommandID> id) {
    recording_ = id;
    Q_EMIT recordingChanged();
}

void ShortcutStore::setSearch(std::string text) {
    search_ = std::move(text);
    Q_EMIT searchChanged();
}

void ShortcutStore::setPresetName(std::string name) {
    presetName_ = std::move(name);
    Q_EMIT presetNameChanged();
}

void ShortcutStore::setCapture(std::optional<CommandID> recording, std::optional<CommandID> conflict,
                               std::optional<KeyChord> pending, std::optional<std::string> menuConflict) {
    // All four capture fields are set together, with one recordingChanged for the lot.
    conflict_ = conflict;
    menuConflict_ = std::move(menuConflict);
    pending_ = std::move(pending);
    recording_ = recording;
    Q_EMIT recordingChanged();
}

}  // namespace kavren

#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <QObject>
#include <QSettings>

#include "app/settings/CommandID.h"
#include "app/settings/KeyChord.h"

namespace kavren {

// A key the menu bar keeps whatever the bindings: the item's title and, when it runs one, the
// bindable command. Its press runs the item, so no other command may show or hold the chord.
struct MenuChord {
    KeyChord chord;
    std::string title;
    std::optional<CommandID> command;

    friend bool operator==(const MenuChord&, const MenuChord&) = default;
};

// Whether two chords are one press: the same four modifiers and the same key (the two delete keys
// being one key; a key with no place on the reference layout told by its token).
bool samePress(const KeyChord& a, const KeyChord& b);

// The single owner of the keyboard bindings: the built-in chords (DefaultBindings.h), the user's
// overrides and cleared commands, named presets, and the state with which the shortcut editor
// records a new chord and resolves a clash.
//
// A command's effective chord is none when it is cleared, else its override, else its built-in
// chord. Maps and sets are keyed by command raw value; keys naming no command are kept and written
// back but never consulted.
//
// Stored documents (compact JSON text in the settings): "KavrenVFX.shortcuts" holds
// {"overrides": {raw: chord}, "cleared": [raw]}, both members required; "KavrenVFX.shortcutPresets"
// holds {name: {raw: chord}}. A document that does not read completely is ignored whole and left
// stored until the next write replaces it. Loading writes nothing.
class ShortcutStore : public QObject {
    Q_OBJECT

public:
    using ChordMap = std::map<std::string, KeyChord>;
    using PresetMap = std::map<std::string, ChordMap>;

    static constexpr std::string_view bindingKey = "KavrenVFX.shortcuts";
    static constexpr std::string_view presetKey = "KavrenVFX.shortcutPresets";
    static constexpr std::uint16_t escapeKeyCode = 53;

    // The store of the process over the user's settings file, built on first use and never released.
    static ShortcutStore& shared();

    // A store over the given settings, loaded at once.
    explicit ShortcutStore(std::unique_ptr<QSettings> settings, QObject* parent = nullptr);
    ~ShortcutStore() override;

    // The effective chord of a command; none when a menu item of another command keeps that chord,
    // since its press runs the menu item (a binding stored before the menu took the key).
    std::optional<KeyChord> chord(CommandID id) const;

    // The menu bar's fixed keys, told by the menu bar when it is built (this library sits below the
    // shell). Announces bindingsChanged, since chords they take stop showing.
    void setMenuChords(std::vector<MenuChord> chords);
    const std::vector<MenuChord>& menuChords() const { return menuChords_; }
    // The menu item whose key is `chord`, unless it runs `id` itself (a menu item and the binding of
    // the command it runs may share a chord).
    const MenuChord* menuHolder(const KeyChord& chord, CommandID id) const;

    // The command a key-down means, walking the commands in declaration order; the first match wins.
    // `flagsRaw` is read only at its Shift, Control, Option and Command bits (KeyEventTranslation.h).
    // A one-character token matches the event's characters (both lowercased); any other token
    // matches the key code. Failing that, the left and right arrows without Command and Option step
    // back and forward, when the walk reaches those commands and they have a chord.
    std::optional<CommandID> match(std::uint16_t code, std::string_view characters, std::uint64_t flagsRaw) const;

    // Binds `chord` to `id`. When a menu item of another command keeps that chord, nothing is bound
    // or written even with `replace` (menu keys are fixed): the clash is held in `menuConflict` and
    // `pending` with `recording` set to `id`, and the item's command, if any, is returned. When
    // another command (the first in declaration order) already has that chord: without `replace`,
    // nothing is bound or written, the clash is held in `conflict` and `pending` with `recording`
    // set to `id`, and the other command is returned; with `replace`, the other command is cleared
    // and the binding goes ahead. A binding ends any recording and is written at once. Returns the
    // clashing command, or nothing when bound or held by a menu item that runs no bindable command;
    // `recording` is then none only when bound, and whether the binding was stored is told by
    // lastWriteStored().
    std::optional<CommandID> assign(CommandID id, const KeyChord& chord, bool replace);

    // The operations below change the bindings or presets in memory, announce the change and write
    // the document at once. Each returns false when the change could not be stored (a settings file
    // that cannot be written, text that is not UTF-8): the stored document is then left as it was,
    // and the change stays in memory all the same. An operation that changes nothing returns true.

    // Removes the command's binding, built-in chord included.
    bool clear(CommandID id);

    // Saves the effective chord of every bound command under `presetName` trimmed (a blank name
    // does nothing), replacing a preset of that name, and writes the presets document.
    bool savePreset();
    // Makes the named preset (looked up exactly) the whole binding set: its chords become the
    // overrides and every command it does not bind is cleared. An unknown name changes nothing.
    bool loadPreset(std::string_view name);

    // Back to the built-in bindings: no overrides, nothing cleared. Presets stay.
    bool resetToDefaults();

    // Writes the bindings document and announces bindingsChanged.
    bool persist();

    // Whether the last write of either document was stored; true before any write. Lets a caller
    // of assign() or recordKeyPress() report a binding that could not be stored.
    bool lastWriteStored() const { return lastWriteStored_; }

    // The chord a key press records: its token, its key code and its four modifier flags.
    static KeyChord chordForKeyPress(std::uint16_t code, std::string_view characters, std::uint64_t flagsRaw);
    // A key-down while a command is being recorded: Escape cancels the recording, any other key
    // (Delete included) is assigned to the recorded command without replacing. Returns false, doing
    // nothing, when nothing is being recorded.
    bool recordKeyPress(std::uint16_t code, std::string_view characters, std::uint64_t flagsRaw);
    // Ends a recording and forgets a held clash.
    void cancelRecording();

    const ChordMap& overrides() const { return overrides_; }
    const std::set<std::string>& cleared() const { return cleared_; }
    const PresetMap& presets() const { return presets_; }
    std::optional<CommandID> recording() const { return recording_; }
    std::optional<CommandID> conflict() const { return conflict_; }
    // The title of the menu item that keeps the chord just recorded; such a clash cannot be replaced.
    const std::optional<std::string>& menuConflict() const { return menuConflict_; }
    const std::optional<KeyChord>& pending() const { return pending_; }
    const std::string& search() const { return search_; }
    const std::string& presetName() const { return presetName_; }

    // Starts (or, with nothing, stops) recording a chord for a command.
    void setRecording(std::optional<CommandID> id);
    void setSearch(std::string text);
    void setPresetName(std::string name);

Q_SIGNALS:
    void bindingsChanged();
    void presetsChanged();
    void recordingChanged();
    void searchChanged();
    void presetNameChanged();

private:
    bool writePresets();
    bool noteWrite(bool stored);
    void setCapture(std::optional<CommandID> recording, std::optional<CommandID> conflict,
                    std::optional<KeyChord> pending, std::optional<std::string> menuConflict = std::nullopt);

    std::unique_ptr<QSettings> settings_;
    ChordMap overrides_;
    std::set<std::string> cleared_;
    PresetMap presets_;
    std::optional<CommandID> recording_;
    std::optional<CommandID> conflict_;
    std::optional<std::string> menuConflict_;
    std::vector<MenuChord> menuChords_;
    std::optional<KeyChord> pending_;
    std::string search_;
    std::string presetName_ = "My Shortcuts";
    bool lastWriteStored_ = true;
};

}  // namespace kavren

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <QObject>
#include <QSettings>

#include "app/settings/AppPreferences.h"
#include "app/settings/EditorStateLink.h"
#include "model/core/Values.h"

namespace kavren {

// The single owner of the user's preferences. Loads the record once, when built; from then on every
// write of the record stores the whole record at once and tells the editor state.
//
// Loading: nothing stored, or anything that does not read completely (bad JSON, a missing key, a
// value of the wrong type), gives the defaults with the default folders. A record that reads is
// repaired: label lists of any length but 16 fall back to the defaults, empty folders become the
// default folders (on every write too). Loading writes nothing; an unreadable entry stays until the
// next change.
class PreferencesStore : public QObject {
    Q_OBJECT

public:
    static constexpr std::string_view defaultsKey = "KavrenVFX.preferences";
    // Put into a cache folder that this program may empty.
    static constexpr std::string_view cacheMarkerName = ".kavrenvfx-cache";

    // The store of the process over the user's settings file, built on first use and never released.
    static PreferencesStore& shared();

    // A store over the given settings, loaded at once. Tests and tools use this with a settings file
    // of their own.
    explicit PreferencesStore(std::unique_ptr<QSettings> settings, QObject* parent = nullptr);
    ~PreferencesStore() override;

    const AppPreferences& data() const { return data_; }
    // Repairs empty folders as loading does, publishes the record (dataChanged), stores it and then
    // notifies the editor state, even when the record is unchanged. Returns false when it could not
    // be stored (a number that is not finite, text that is not UTF-8, a settings file that cannot be
    // written): the stored document is then left as it was, and the editor state is notified all
    // the same.
    bool setData(AppPreferences value);

    // The page shown in the preferences window; `general` at every start, never stored.
    PrefPane pane() const { return pane_; }
    void setPane(PrefPane pane);

    // The colour and name of a label number: the entry at |label| modulo the list's length (so -3
    // and 3 agree and 17 wraps to 1); gold and "Label" for an empty list.
    RGBA labelColor(std::int64_t label) const;
    std::string labelName(std::int64_t label) const;

    // Empties the RAM preview and the disk cache, then sets the status "Disk cache cleaned".
    // The disk cache is emptied only when the cache folder is this program's own: the default cache
    // folder, or a folder carrying the cache marker. Any other folder is left untouched. The marker
    // itself stays; links inside are removed, never followed.
    void cleanCache();

    // How the store reaches the editor state; the provider may build it on first call. Without one,
    // notices are dropped.
    void setEditorState(std::function<EditorStateLink*()> provider);

    // Makes the folder `name` inside this program's folder of the user's data location
    // ($XDG_DATA_HOME/Kavren VFX, or the home folder when there is none) and returns its path. A
    // folder that cannot be made is returned all the same.
    static std::string defaultFolder(std::string_view name);
    // The path defaultFolder would give, without making anything.
    static std::string defaultFolderPath(std::string_view name);
    // Puts the cache marker into an existing folder that is empty, already marked, or the default
    // cache folder. Returns whether the folder carries the marker afterwards.
    static bool markCacheFolder(const std::string& folder);
    // True for the default cache folder (when it is a real folder, not a link) and for any folder
    // carrying the marker.
    static bool isOwnCacheFolder(const std::string& folder);

Q_SIGNALS:
    void dataChanged();
    void paneChanged();

private:
    EditorStateLink* editorState() const;

    std::unique_ptr<QSettings> settings_;
    AppPreferences data_;
    PrefPane pane_ = PrefPane::general;
    std::function<EditorStateLink*()> editorProvider_;
};

}  // namespace kavren

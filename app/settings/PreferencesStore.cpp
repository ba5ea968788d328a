/*
 * Keeps the application preferences in memory: they are loaded from one JSON entry in QSettings
 * when the store is built and written back as compact JSON on every setData. The editor is reached
 * only through a provider function, which can be unset, and is told of changes, cache clearing and
 * status text. Empty folder paths are replaced by default folders under the generic data location.
 * Cleaning the cache deletes only inside a folder that holds the marker file or is the default
 * cache path itself.
 */
#include "app/settings/PreferencesStore.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "app/settings/UserSettings.h"

namespace kavren {

namespace {

// UTF-8 conversions between standard strings and QString, used for every path and name.
QString qtext(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

std::string stdtext(const QString& s) {
    const QByteArray bytes = s.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// |label| modulo count, defined for every 64-bit label including the smallest.
std::size_t wrappedIndex(std::int64_t label, std::size_t count) {
    // Negating in unsigned arithmetic avoids the overflow that negating the smallest int64 would
    // cause. For example, label -3 with count 16 gives 3, and label 18 gives 2. Callers must pass
    // a count above zero.
    const auto magnitude =
        label < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(label) : static_cast<std::uint64_t>(label);
    return static_cast<std::size_t>(magnitude % count);
}

// Creates the default cache folder and marks it, so cleanCache will accept it.
std::string defaultCacheFolder() {
    const std::string folder = PreferencesStore::defaultFolder("Cache");
    PreferencesStore::markCacheFolder(folder);
    return folder;
}

// An empty folder stands for the default one, in memory and in what is stored alike.
void repairFolders(AppPreferences& record) {
    // Runs on every load and every setData, so an empty folder never stays in the record.
    if (record.autoSaveFolder.empty()) record.autoSaveFolder = PreferencesStore::defaultFolder("Autosave");
    if (record.cacheFolder.empty()) record.cacheFolder = defaultCacheFolder();
}

// A missing or unparseable entry yields the defaults. A parsed record keeps its values except for
// label lists of the wrong length.
AppPreferences loadRecord(QSettings& settings) {
    AppPreferences record;
    bool loaded = false;
    if (const auto text = readSettingsText(settings, PreferencesStore::defaultsKey)) {
        try {
            record = AppPreferences::fromJson(json::parse(*text));
            loaded = true;
        } catch (const std::exception&) {
            // Unreadable: the defaults apply and the stored entry stays until the next change.
        }
    }
    if (!loaded) {
        record = AppPreferences();
    } else {
        // Both lists must have exactly 16 entries; a stored list of 12 names is replaced entirely
        // by the defaults.
        if (record.labelNames.size() != 16) record.labelNames = AppPreferences::defaultLabelNames();
        if (record.labelColors.size() != 16) record.labelColors = AppPreferences::defaultLabelColors();
    }
    repairFolders(record);
    return record;
}

}  // namespace

PreferencesStore& PreferencesStore::shared() {
    // Created on the first call from the user settings and returned on every later call.
    static PreferencesStore* const instance = new PreferencesStore(openUserSettings());
    return *instance;
}

PreferencesStore::PreferencesStore(std::unique_ptr<QSettings> settings, QObject* parent)
    : QObject(parent), settings_(std::move(settings)), data_(loadRecord(*settings_)) {}

PreferencesStore::~PreferencesStore() = default;

// Order: replace, repair folders, emit dataChanged, write, then notify the editor. Listeners see
// the new values even when the write fails; the return value is true only when the record was
// written.
bool PreferencesStore::setData(AppPreferences value) {
    data_ = std::move(value);
    repairFolders(data_);
    Q_EMIT dataChanged();

    bool stored = false;
    try {
        // An empty result from compactJsonText leaves stored false and the old entry in place.
        if (const auto text = compactJsonText(data_.toJson()))
            stored = writeSettingsText(*settings_, defaultsKey, *text);
    } catch (const json::WriteError&) {
        // A number that no reader could read back: keep the stored record rather than replace it
        // with one that would reset every setting at the next start.
    }
    // The editor re-arms its autosave even when the write failed, because memory already holds the
    // new values.
    if (auto* editor = editorState()) editor->preferencesChanged();
    return stored;
}

void PreferencesStore::setPane(PrefPane pane) {
    pane_ = pane;
    Q_EMIT paneChanged();
}

RGBA PreferencesStore::labelColor(std::int64_t label) const {
    const auto& colors = data_.labelColors;
    // Fallbacks for an empty list; otherwise the label wraps around, so label 17 with 16 colors
    // picks color 1.
    if (colors.empty()) return RGBA::gold;
    return colors[wrappedIndex(label, colors.size())].toRGBA();
}

std::string PreferencesStore::labelName(std::int64_t label) const {
    const auto& names = data_.labelNames;
    if (names.empty()) return "Label";
    return names[wrappedIndex(label, names.size())];
}

// Clears the in-memory frames first, then the disk folder. The status line is set even when the
// folder did not qualify and nothing was deleted.
void PreferencesStore::cleanCache() {
    if (auto* editor = editorState()) editor->clearFrameCache();

    const std::string& folder = data_.cacheFolder;
    if (isOwnCacheFolder(folder)) {
        namespace fs = std::filesystem;
        std::error_code ec;
        std::vector<fs::path> entries;
        // Entries are collected before any deletion so that removing files cannot disturb the
        // iteration. The marker file is skipped, which keeps the folder recognized for later
        // cleanings. An iteration error simply ends the listing.
        for (fs::directory_iterator it(fs::path(folder), ec), end; !ec && it != end; it.increment(ec))
            if (it->path().filename() != fs::path(cacheMarkerName)) entries.push_back(it->path());
        // remove_all takes a link away without following it; a failure skips that entry only.
        for (const auto& entry : entries) {
            std::error_code ignored;
            fs::remove_all(entry, ignored);
        }
    }

    if (auto* editor = editorState()) editor->setStatus(QStringLiteral("Disk cache cleaned"));
}

void PreferencesStore::setEditorState(std::function<EditorStateLink*()> provider) {
    editorProvider_ = std::move(provider);
}

// Null when no provider was set or when the provider returns null; every caller checks for that.
EditorStateLink* PreferencesStore::editorState() const { return editorProvider_ ? editorProvider_() : nullptr; }

std::string PreferencesStore::defaultFolderPath(std::string_view name) {
    // Falls back to the home directory when Qt reports no writable data location.
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty()) base = QDir::homePath();
    return stdtext(QDir::cleanPath(base + QStringLiteral("/Kavren VFX/") + qtext(name)));
}

std::string PreferencesStore::defaultFolder(std::string_view name) {
    const std::string path = defaultFolderPath(name);
    // The result of mkpath is not checked; the path is returned even if the folder could not be
    // created.
    QDir().mkpath(qtext(path));
    return path;
}

// Returns true when the marker already exists. Otherwise it writes the marker only into the
// default cache path (not through a link) or into an empty directory, so a user folder that
// already has content never becomes cleanable.
bool PreferencesStore::markCacheFolder(const std::string& folder) {
    if (folder.empty()) return false;
    const QString path = qtext(folder);
    const QFileInfo info(path);
    if (!info.isDir()) return false;
    const QString marker = path + QLatin1Char('/') + qtext(cacheMarkerName);
    if (QFileInfo(marker).isFile()) return true;
    const bool isDefault =
        !info.isSymLink() && QDir::cleanPath(info.absoluteFilePath()) == qtext(defaultFolderPath("Cache"));
    const bool isEmpty = QDir(path).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (!isDefault && !isEmpty) return false;
    QFile file(marker);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write("This folder is the disk cache of Kavren VFX; cleaning the cache empties it.\n");
    // Reports success only when no write error occurred.
    return file.error() == QFileDevice::NoError;
}

// Same test as markCacheFolder, but writes nothing: the marker is present, or the folder is the
// default cache path and not a symbolic link.
bool PreferencesStore::isOwnCacheFolder(const std::string& folder) {
    if (folder.empty()) return false;
    const QString path = qtext(folder);
    const QFileInfo info(path);
    if (!info.isDir()) return false;
    if (QFileInfo(path + QLatin1Char('/') + qtext(cacheMarkerName)).isFile()) return true;
    return !info.isSymLink() && QDir::cleanPath(info.absoluteFilePath()) == qtext(defaultFolderPath("Cache"));
}

}  // namespace kavren

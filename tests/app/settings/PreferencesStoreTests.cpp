/*
 * Tests PreferencesStore, which keeps an AppPreferences record as compact JSON text under one
 * settings key. On loading it repairs wrong-length label lists and empty folder paths. setData
 * stores the record, emits dataChanged and notifies an optional EditorStateLink; cleanCache
 * empties the cache folder. TestSettings gives each test its own settings file, and FakeEditor
 * counts the calls the store makes on the editor link. The tests cover first launch, persistence,
 * repair on load and on write, unreadable stored values, failed writes that keep the last stored
 * text, wrapping label lookup, and which cache folders the store may empty.
 */
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "TestSettings.h"
#include "app/settings/PreferencesStore.h"

namespace kavren {
namespace preferences_store_tests {

namespace fs = std::filesystem;
using kavren::testing::TestSettings;

// Settings key holding the record's JSON text. settings.text returns "<absent>" when nothing is
// stored under a key.
const char* kKey = "KavrenVFX.preferences";

// Counts preferencesChanged and clearFrameCache calls and keeps the last status text, so tests can
// see exactly what the store reported to the editor.
class FakeEditor : public EditorStateLink {
public:
    void preferencesChanged() override { ++changes; }
    void clearFrameCache() override { ++cacheClears; }
    void setStatus(const QString& text) override { status = text.toStdString(); }

    int changes = 0;
    int cacheClears = 0;
    std::string status;
};

// The defaults as the store builds them on a first launch.
AppPreferences firstLaunchRecord() {
    // A first-launch record differs from AppPreferences() only in its two folders, which the store
    // fills from defaultFolderPath.
    AppPreferences p;
    p.autoSaveFolder = PreferencesStore::defaultFolderPath("Autosave");
    p.cacheFolder = PreferencesStore::defaultFolderPath("Cache");
    return p;
}

// Creates or truncates the file and writes one byte, so the entry exists and is not empty.
void touch(const fs::path& file) { std::ofstream(file) << "x"; }

// Both default folders are placed under XDG_DATA_HOME, in the program's data folder.
TEST(PreferencesStore, DefaultFoldersLieInTheUserDataLocation) {
    const std::string dataHome = qEnvironmentVariable("XDG_DATA_HOME").toStdString();
    EXPECT_EQ(PreferencesStore::defaultFolderPath("Autosave"), dataHome + "/Kavren VFX/Autosave");
    EXPECT_EQ(PreferencesStore::defaultFolderPath("Cache"), dataHome + "/Kavren VFX/Cache");
}

TEST(PreferencesStore, FirstLaunchGivesTheDefaultsAndWritesNothing) {
    TestSettings settings;
    // Deleting the program's data folder first proves that constructing the store creates both
    // folders and the cache marker itself.
    fs::remove_all(qEnvironmentVariable("XDG_DATA_HOME").toStdString() + "/Kavren VFX");
    PreferencesStore store(settings.open());
    EXPECT_EQ(store.data(), firstLaunchRecord());
    EXPECT_TRUE(fs::is_directory(store.data().autoSaveFolder));
    EXPECT_TRUE(fs::is_directory(store.data().cacheFolder));
    EXPECT_TRUE(fs::is_regular_file(fs::path(store.data().cacheFolder) / ".kavrenvfx-cache"));
    EXPECT_EQ(store.pane(), PrefPane::general);
    // Loading the defaults writes nothing back. Only setData stores text.
    EXPECT_EQ(settings.text(kKey), "<absent>");
}

// The first store is destroyed in the inner scope before a second store is opened. The second
// store therefore sees only what reached the settings file.
TEST(PreferencesStore, RecordsPersistThroughTheSettings) {
    TestSettings settings;
    AppPreferences changed = firstLaunchRecord();
    changed.undoLevels = 12;
    changed.showGrid = true;
    changed.autoSaveFolder = "/nowhere/Sicherungen \"alt\"";
    changed.customCompPresets = {CompPreset{"c", "Custom ×", 800, 600, 12.5, 1, 3}};
    changed.labelNames[2] = "Ozean";
    {
        PreferencesStore store(settings.open());
        EXPECT_TRUE(store.setData(changed));
    }
    PreferencesStore again(settings.open());
    EXPECT_EQ(again.data(), changed);

    const std::string text = settings.text(kKey);
    // The stored JSON is written on a single line.
    EXPECT_EQ(text.find('\n'), std::string::npos);  // compact
    const Json stored = json::parse(text);
    EXPECT_EQ(stored.size(), 48u);
    EXPECT_EQ(AppPreferences::fromJson(stored), changed);
}

// Each case edits a record, puts its JSON text straight into the settings and opens a store over
// it. Names and colours are repaired separately. Eight names are reset to the defaults while a
// changed colour list is kept; seventeen colours are reset while a changed name is kept. An empty
// folder path becomes defaultFolderPath, but a non-empty path is kept even when it does not exist
// or is a single space. undoLevels 99 shows the rest of the record survives untouched.
TEST(PreferencesStore, RepairsOnLoading) {
    struct Case {
        const char* name;
        void (*edit)(AppPreferences&);
        void (*expect)(const AppPreferences& loaded, const AppPreferences& stored);
    };
    const Case cases[] = {
        {"eight label names",
         [](AppPreferences& p) {
             p.labelNames.resize(8);
             p.labelColors[0] = {0, 0, 0, 1};
         },
         [](const AppPreferences& l, const AppPreferences& s) {
             EXPECT_EQ(l.labelNames, AppPreferences::defaultLabelNames());
             EXPECT_EQ(l.labelColors, s.labelColors);
         }},
        {"seventeen label colours",
         [](AppPreferences& p) {
             p.labelColors.push_back({1, 1, 1, 1});
             p.labelNames[0] = "Rot";
         },
         [](const AppPreferences& l, const AppPreferences& s) {
             EXPECT_EQ(l.labelColors, AppPreferences::defaultLabelColors());
             EXPECT_EQ(l.labelNames, s.labelNames);
         }},
        {"no labels at all",
         [](AppPreferences& p) {
             p.labelNames.clear();
             p.labelColors.clear();
         },
         [](const AppPreferences& l, const AppPreferences&) {
             EXPECT_EQ(l.labelNames, AppPreferences::defaultLabelNames());
             EXPECT_EQ(l.labelColors, AppPreferences::defaultLabelColors());
         }},
        {"empty autosave folder", [](AppPreferences& p) { p.autoSaveFolder.clear(); },
         [](const AppPreferences& l, const AppPreferences& s) {
             EXPECT_EQ(l.autoSaveFolder, PreferencesStore::defaultFolderPath("Autosave"));
             EXPECT_EQ(l.cacheFolder, s.cacheFolder);
         }},
        {"empty cache folder", [](AppPreferences& p) { p.cacheFolder.clear(); },
         [](const AppPreferences& l, const AppPreferences& s) {
             EXPECT_EQ(l.cacheFolder, PreferencesStore::defaultFolderPath("Cache"));
             EXPECT_EQ(l.autoSaveFolder, s.autoSaveFolder);
         }},
        {"folders that do not exist are kept",
         [](AppPreferences& p) {
             p.autoSaveFolder = "/does/not/exist";
             p.cacheFolder = " ";
         },
         [](const AppPreferences& l, const AppPreferences& s) { EXPECT_EQ(l, s); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestSettings settings;
        AppPreferences stored;
        stored.autoSaveFolder = "/somewhere/autosave";
        stored.cacheFolder = "/somewhere/cache";
        stored.undoLevels = 99;
        c.edit(stored);
        const std::string text = stored.toJson().dump();
        settings.put(kKey, QString::fromStdString(text));
        PreferencesStore store(settings.open());
        EXPECT_EQ(store.data().undoLevels, 99);
        c.expect(store.data(), stored);
        // The repair is made in memory only.
        EXPECT_EQ(settings.text(kKey), text);
    }
}

// An empty folder written into the store is repaired as on loading, in memory and in what is
// stored, so it never reaches the editor as "the folder the program runs in".
TEST(PreferencesStore, RepairsEmptyFoldersOnWriting) {
    struct Case {
        const char* name;
        std::string autoSave;
        std::string cache;
        std::string autoSaveAfter;
        std::string cacheAfter;
    };
    const std::string autoSaveDefault = PreferencesStore::defaultFolderPath("Autosave");
    const std::string cacheDefault = PreferencesStore::defaultFolderPath("Cache");
    const std::vector<Case> cases{
        {"empty autosave folder", "", "/somewhere/cache", autoSaveDefault, "/somewhere/cache"},
        {"empty cache folder", "/somewhere/autosave", "", "/somewhere/autosave", cacheDefault},
        {"both empty", "", "", autoSaveDefault, cacheDefault},
        {"folders given are kept", "/somewhere/autosave", " ", "/somewhere/autosave", " "},
    };
    // Each case starts from a fresh store. It writes the two folder paths and checks both the
    // in-memory record and the stored JSON. " " is not empty, so it is kept as given.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSettings settings;
        PreferencesStore store(settings.open());
        AppPreferences p = store.data();
        p.autoSaveFolder = c.autoSave;
        p.cacheFolder = c.cache;
        EXPECT_TRUE(store.setData(p));
        EXPECT_EQ(store.data().autoSaveFolder, c.autoSaveAfter);
        EXPECT_EQ(store.data().cacheFolder, c.cacheAfter);
        const AppPreferences stored = AppPreferences::fromJson(json::parse(settings.text(kKey)));
        EXPECT_EQ(stored.autoSaveFolder, c.autoSaveAfter);
        EXPECT_EQ(stored.cacheFolder, c.cacheAfter);
    }
}

// Each stored value fails to load as a record: a missing key, an incomplete colour, a wrong type,
// malformed or non-standard JSON, empty text, null, non-string values, raw bytes, and text nested
// 100000 deep. In every case the store falls back to the first-launch record. It leaves the stored
// value as it was and does not call the editor until setData.
TEST(PreferencesStore, UnreadableRecordsGiveTheDefaultsAndStayStored) {
    Json missingKey = AppPreferences().toJson();
    missingKey.erase("textEngine");
    Json badColour = AppPreferences().toJson();
    badColour["gridColor"].erase("a");
    Json wrongType = AppPreferences().toJson();
    wrongType["undoLevels"] = "50";

    struct Case {
        const char* name;
        QVariant stored;
    };
    const Case cases[] = {
        {"missing key", QString::fromStdString(missingKey.dump())},
        {"colour lacking a", QString::fromStdString(badColour.dump())},
        {"wrong type", QString::fromStdString(wrongType.dump())},
        {"not json", QString("{\"undoLevels\": 5,")},
        {"not-a-number literal", QString("{\"autoSaveMinutes\": NaN}")},
        {"empty text", QString("")},
        {"null", QString("null")},
        {"a number", QVariant(3)},
        {"a list", QVariant(QStringList{"x", "y"})},
        {"raw bytes", QVariant(QByteArray("\xff\xfe\x00\x01", 4))},
        {"deeply nested", QString(std::string(100000, '{').c_str())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestSettings settings;
        settings.put(kKey, c.stored);
        // A neighbouring key must survive the first save, which shows the store writes only its
        // own key.
        settings.put("KavrenVFX.shortcuts", QString("{\"keep\":1}"));
        const std::string before = settings.text(kKey);
        FakeEditor editor;
        {
            PreferencesStore store(settings.open());
            // setEditorState takes a function that returns the link. The lambda captures editor by
            // reference, and editor outlives the store created in this scope.
            store.setEditorState([&editor] { return &editor; });
            EXPECT_EQ(store.data(), firstLaunchRecord());
            EXPECT_EQ(settings.text(kKey), before);
            EXPECT_EQ(editor.changes, 0);

            // The first change stores the defaults plus the change.
            AppPreferences p = store.data();
            p.showGuides = true;
            EXPECT_TRUE(store.setData(p));
            EXPECT_EQ(editor.changes, 1);
        }
        // A fresh store reads back the defaults plus showGuides, so the first setData replaced the
        // unreadable value.
        PreferencesStore again(settings.open());
        AppPreferences expected = firstLaunchRecord();
        expected.showGuides = true;
        EXPECT_EQ(again.data(), expected);
        EXPECT_EQ(settings.text("KavrenVFX.shortcuts"), "{\"keep\":1}");
    }
}

// An unknown key loads without complaint. setData writes only the record's own keys, so the
// unknown key disappears at the next save, even when nothing changed.
TEST(PreferencesStore, ExtraKeysAreDroppedAtTheNextSave) {
    TestSettings settings;
    Json j = firstLaunchRecord().toJson();
    j["fromTheFuture"] = true;
    settings.put(kKey, QString::fromStdString(j.dump()));
    PreferencesStore store(settings.open());
    EXPECT_EQ(store.data(), firstLaunchRecord());
    store.setData(store.data());
    EXPECT_FALSE(json::parse(settings.text(kKey)).contains("fromTheFuture"));
}

// setPane only emits paneChanged: it neither stores text nor notifies the editor. Each setData,
// even one that changes nothing, stores the record, emits dataChanged and calls
// preferencesChanged.
TEST(PreferencesStore, EveryWriteIsStoredAndReported) {
    TestSettings settings;
    PreferencesStore store(settings.open());
    FakeEditor editor;
    store.setEditorState([&editor] { return &editor; });
    int published = 0, panes = 0;
    QObject::connect(&store, &PreferencesStore::dataChanged, [&] { ++published; });
    QObject::connect(&store, &PreferencesStore::paneChanged, [&] { ++panes; });

    store.setPane(PrefPane::labels);
    EXPECT_EQ(store.pane(), PrefPane::labels);
    EXPECT_EQ(panes, 1);
    EXPECT_EQ(editor.changes, 0);
    EXPECT_EQ(settings.text(kKey), "<absent>");

    // An unchanged record is still stored and still reported, each time.
    EXPECT_TRUE(store.setData(store.data()));
    EXPECT_TRUE(store.setData(store.data()));
    EXPECT_EQ(editor.changes, 2);
    EXPECT_EQ(published, 2);
    EXPECT_NE(settings.text(kKey), "<absent>");

    // Without an editor state the write still stores.
    store.setEditorState(nullptr);
    AppPreferences p = store.data();
    p.undoLevels = 3;
    EXPECT_TRUE(store.setData(p));
    // Opening a new store over the same settings proves the write reached storage.
    EXPECT_EQ(PreferencesStore(settings.open()).data().undoLevels, 3);
}

// A record holding NaN or infinity cannot be serialised. setData returns false and the stored text
// stays as it was, yet the record is still taken in memory and the editor is still notified.
TEST(PreferencesStore, NonFiniteNumbersKeepTheStoredRecord) {
    TestSettings settings;
    PreferencesStore store(settings.open());
    FakeEditor editor;
    store.setEditorState([&editor] { return &editor; });
    AppPreferences good = store.data();
    good.undoLevels = 77;
    ASSERT_TRUE(store.setData(good));
    const std::string stored = settings.text(kKey);

    const double bad[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()};
    for (const double v : bad) {
        AppPreferences p = good;
        p.autoSaveMinutes = v;
        p.undoLevels = 1;
        EXPECT_FALSE(store.setData(p));
        EXPECT_EQ(store.data().undoLevels, 1);  // published in memory all the same
        EXPECT_EQ(settings.text(kKey), stored);
    }
    // One good write plus two failed ones gives three notifications.
    EXPECT_EQ(editor.changes, 3);
    // The next start finds the last good record, not the defaults.
    EXPECT_EQ(PreferencesStore(settings.open()).data(), good);
}

TEST(PreferencesStore, AnUnwritableSettingsFileKeepsTheStoredRecord) {
    // The superuser can write regardless of file permissions, which would defeat the read-only
    // folder below.
    if (::geteuid() == 0) GTEST_SKIP() << "file permissions do not bind the superuser";
    QTemporaryDir dir;
    const QString folder = dir.path() + "/locked";
    const QString file = folder + "/settings.ini";
    QDir().mkpath(folder);
    AppPreferences good = firstLaunchRecord();
    good.undoLevels = 5;
    {
        PreferencesStore store(std::make_unique<QSettings>(file, QSettings::IniFormat));
        // This first write leaves a non-empty settings file whose bytes later writes are compared
        // against.
        ASSERT_TRUE(store.setData(good));
    }
    const auto bytes = [&file] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = bytes();
    ASSERT_FALSE(before.isEmpty());

    // Removes write permission from the folder holding the settings file. setData must then return
    // false and leave the file's bytes unchanged.
    fs::permissions(folder.toStdString(), fs::perms::owner_read | fs::perms::owner_exec);
    PreferencesStore store(std::make_unique<QSettings>(file, QSettings::IniFormat));
    AppPreferences p = good;
    p.undoLevels = 6;
    EXPECT_FALSE(store.setData(p));
    EXPECT_EQ(bytes(), before);

    // Once the file can be written again, the next change stores the whole record.
    fs::permissions(folder.toStdString(), fs::perms::owner_all);
    // Once permission is restored, setData returns true and the file changes.
    p.undoLevels = 7;
    EXPECT_TRUE(store.setData(p));
    EXPECT_NE(bytes(), before);
}

// The file contains a line with no equals sign and a cut-off preferences value. The store still
// loads the defaults and accepts a write, and the unrelated workspace key survives.
TEST(PreferencesStore, AHandEditedSettingsFileStillTakesWrites) {
    TestSettings settings;
    {
        QFile f(settings.file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(
            "[General]\nthis line has no equals sign\nKavrenVFX.workspace=kept\n"
            "KavrenVFX.preferences=\"{\\\"undoLevels\\\": \n");
    }
    PreferencesStore store(settings.open());
    EXPECT_EQ(store.data(), firstLaunchRecord());
    AppPreferences p = store.data();
    p.undoLevels = 8;
    EXPECT_TRUE(store.setData(p));
    EXPECT_EQ(settings.text("KavrenVFX.workspace"), "kept");
    EXPECT_EQ(PreferencesStore(settings.open()).data().undoLevels, 8);
}

// labelColor and labelName index by the label's magnitude modulo the list length, so -3 gives row
// 3 and -17 gives row 1. The int64 extremes do not overflow: the maximum gives 15, and the
// minimum, whose magnitude 2^63 does not fit in int64, gives 0. setData keeps a three-name list
// without repairing it. Label 4 then gives "B" (4 mod 3 = 1) and -5 gives "C" (5 mod 3 = 2). An
// empty colour list falls back to gold and an empty name list to "Label".
TEST(PreferencesStore, LabelColoursAndNames) {
    TestSettings settings;
    PreferencesStore store(settings.open());
    const auto& colors = AppPreferences::defaultLabelColors();
    const auto& names = AppPreferences::defaultLabelNames();
    struct Case {
        std::int64_t label;
        std::size_t row;
    };
    const Case cases[] = {
        {0, 0},
        {3, 3},
        {-3, 3},
        {15, 15},
        {16, 0},
        {17, 1},
        {-17, 1},
        {std::numeric_limits<std::int64_t>::max(), 15},  // 2^63 - 1 = 15 mod 16
        {std::numeric_limits<std::int64_t>::min(), 0},   // magnitude 2^63 = 0 mod 16
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(store.labelColor(c.label), colors[c.row].toRGBA());
        EXPECT_EQ(store.labelName(c.label), names[c.row]);
    }

    AppPreferences p = store.data();
    p.labelNames = {"A", "B", "C"};
    p.labelColors.clear();
    store.setData(p);
    EXPECT_EQ(store.labelName(4), "B");
    EXPECT_EQ(store.labelName(-5), "C");
    EXPECT_EQ(store.labelColor(4), RGBA::gold);
    p.labelNames.clear();
    store.setData(p);
    EXPECT_EQ(store.labelName(0), "Label");
}

// Gives each test its own temporary directory, its own settings and a store already linked to
// editor_.
class CleanCache : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::path(dir_.path().toStdString());
        store_ = std::make_unique<PreferencesStore>(settings_.open());
        store_->setEditorState([this] { return &editor_; });
    }

    // Goes through setData, so the cache folder is stored the same way a user's change would be.
    void useCacheFolder(const fs::path& folder) {
        AppPreferences p = store_->data();
        p.cacheFolder = folder.string();
        store_->setData(p);
    }

    // A plain file, a dot file and a file two levels down check that cleaning removes hidden
    // entries and recurses.
    void fill(const fs::path& folder) {
        fs::create_directories(folder / "frames" / "deep");
        touch(folder / "a.bin");
        touch(folder / ".hidden");
        touch(folder / "frames" / "deep" / "b.bin");
    }

    QTemporaryDir dir_;
    fs::path root_;
    TestSettings settings_;
    FakeEditor editor_;
    std::unique_ptr<PreferencesStore> store_;
};

// Cleaning the default cache folder removes every entry, hidden and nested ones included, except
// the marker. The folder itself stays. The editor's cache is cleared once and the status is set.
TEST_F(CleanCache, EmptiesTheDefaultCacheFolderAndKeepsItsMarker) {
    const fs::path cache = store_->data().cacheFolder;
    ASSERT_EQ(cache, fs::path(PreferencesStore::defaultFolderPath("Cache")));
    fill(cache);
    store_->cleanCache();
    EXPECT_EQ(editor_.cacheClears, 1);
    EXPECT_EQ(editor_.status, "Disk cache cleaned");
    EXPECT_TRUE(fs::is_directory(cache));
    EXPECT_FALSE(fs::exists(cache / "a.bin"));
    EXPECT_FALSE(fs::exists(cache / ".hidden"));
    EXPECT_FALSE(fs::exists(cache / "frames"));
    EXPECT_TRUE(fs::exists(cache / ".kavrenvfx-cache"));
}

// The default folder counts as the store's own even after its marker is deleted.
TEST_F(CleanCache, EmptiesTheDefaultFolderEvenWithoutItsMarker) {
    const fs::path cache = store_->data().cacheFolder;
    fill(cache);
    fs::remove(cache / ".kavrenvfx-cache");
    store_->cleanCache();
    EXPECT_FALSE(fs::exists(cache / "a.bin"));
}

// A folder with no marker that is not the default path is left untouched. The editor is still told
// the cache was cleaned.
TEST_F(CleanCache, LeavesAFolderThatIsNotItsOwnUntouched) {
    const fs::path home = root_ / "home";
    fill(home);
    useCacheFolder(home);
    store_->cleanCache();
    EXPECT_EQ(editor_.cacheClears, 1);
    EXPECT_EQ(editor_.status, "Disk cache cleaned");
    EXPECT_TRUE(fs::exists(home / "a.bin"));
    EXPECT_TRUE(fs::exists(home / ".hidden"));
    EXPECT_TRUE(fs::exists(home / "frames" / "deep" / "b.bin"));
}

// Marking an empty folder makes it the store's own, so files added after marking are removed but
// the marker stays.
TEST_F(CleanCache, EmptiesAChosenFolderThatCarriesTheMarker) {
    const fs::path chosen = root_ / "chosen";
    fs::create_directories(chosen);
    EXPECT_TRUE(PreferencesStore::markCacheFolder(chosen.string()));
    fill(chosen);
    useCacheFolder(chosen);
    store_->cleanCache();
    EXPECT_FALSE(fs::exists(chosen / "a.bin"));
    EXPECT_FALSE(fs::exists(chosen / "frames"));
    EXPECT_TRUE(fs::exists(chosen / ".kavrenvfx-cache"));
}

// Links inside the cache are removed as links. symlink_status checks the links themselves, and the
// files they pointed to outside the cache must remain.
TEST_F(CleanCache, RemovesLinksWithoutFollowingThem) {
    const fs::path cache = store_->data().cacheFolder;
    const fs::path outside = root_ / "outside";
    fill(outside);
    fs::create_directory_symlink(outside, cache / "link-to-folder");
    fs::create_symlink(outside / "a.bin", cache / "link-to-file");
    store_->cleanCache();
    EXPECT_FALSE(fs::exists(fs::symlink_status(cache / "link-to-folder")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(cache / "link-to-file")));
    EXPECT_TRUE(fs::exists(outside / "a.bin"));
    EXPECT_TRUE(fs::exists(outside / "frames" / "deep" / "b.bin"));
}

// A cache path that is itself a link to a folder is not treated as the store's own, so nothing
// behind the link is removed.
TEST_F(CleanCache, ALinkNamedAsTheCacheFolderIsNotOwned) {
    const fs::path outside = root_ / "outside";
    fill(outside);
    const fs::path link = root_ / "cache-link";
    fs::create_directory_symlink(outside, link);
    useCacheFolder(link);
    store_->cleanCache();
    EXPECT_TRUE(fs::exists(outside / "a.bin"));
}

// A missing cache folder is not created, yet cleaning is still reported.
TEST_F(CleanCache, AMissingFolderStillReportsCleaned) {
    useCacheFolder(root_ / "missing");
    store_->cleanCache();
    EXPECT_EQ(editor_.cacheClears, 1);
    EXPECT_EQ(editor_.status, "Disk cache cleaned");
    EXPECT_FALSE(fs::exists(root_ / "missing"));
}

// Without an editor link, cleaning still empties the folder.
TEST_F(CleanCache, WorksWithoutAnEditorState) {
    store_->setEditorState(nullptr);
    fill(store_->data().cacheFolder);
    store_->cleanCache();
    EXPECT_FALSE(fs::exists(fs::path(store_->data().cacheFolder) / "a.bin"));
}

// markCacheFolder succeeds only on an existing folder that is empty or already marked. It refuses
// a folder holding other files and writes no marker there, and it refuses a missing folder and an
// empty path. isOwnCacheFolder follows the same outcome.
TEST(PreferencesStore, MarkingACacheFolder) {
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    fs::create_directories(root / "empty");
    fs::create_directories(root / "busy");
    touch(root / "busy" / "letter.txt");
    EXPECT_TRUE(PreferencesStore::markCacheFolder((root / "empty").string()));
    EXPECT_TRUE(PreferencesStore::isOwnCacheFolder((root / "empty").string()));
    EXPECT_TRUE(PreferencesStore::markCacheFolder((root / "empty").string()));  // already marked
    EXPECT_FALSE(PreferencesStore::markCacheFolder((root / "busy").string()));
    EXPECT_FALSE(PreferencesStore::isOwnCacheFolder((root / "busy").string()));
    EXPECT_FALSE(fs::exists(root / "busy" / ".kavrenvfx-cache"));
    EXPECT_FALSE(PreferencesStore::markCacheFolder((root / "missing").string()));
    EXPECT_FALSE(PreferencesStore::markCacheFolder(""));
    EXPECT_FALSE(PreferencesStore::isOwnCacheFolder(""));
}

TEST(PreferencesStore, OneSharedStoreOverTheUserSettings) {
    // The test main points the user's settings at a temporary folder.
    PreferencesStore& a = PreferencesStore::shared();
    EXPECT_EQ(&a, &PreferencesStore::shared());
    // The shared store reads those test settings, so its cache folder is the default one.
    EXPECT_EQ(a.data().cacheFolder, PreferencesStore::defaultFolderPath("Cache"));
}

}  // namespace preferences_store_tests
}  // namespace kavren

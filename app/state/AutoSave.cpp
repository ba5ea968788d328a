// The autosave timer and the save it runs.

#include <limits>

#include <QDir>
#include <QFileInfo>

#include "app/settings/PreferencesStore.h"
#include "app/state/AppState.h"

namespace kavren {

namespace {

// The untitled copy's file in the folder: the plain name first, then the first numbered one that
// does not exist yet, so one untitled project never overwrites another's only copy.
QString freeAutosavePath(const QDir& folder) {
    QString path = folder.filePath(QStringLiteral("Autosave.kavrenvfx"));
    for (int n = 2; QFileInfo::exists(path) && n < std::numeric_limits<int>::max(); ++n)
        path = folder.filePath(QStringLiteral("Autosave %1.kavrenvfx").arg(n));
    return path;
}

}  // namespace

void AppState::preferencesChanged() {
    autoSaveTimer_.stop();
    const AppPreferences& prefs = seams_.preferences->data();
    // NaN fails this test and leaves autosave off.
    if (!prefs.autoSaveEnabled || !(prefs.autoSaveMinutes >= 1)) return;
    const double ms = prefs.autoSaveMinutes * 60000;
    constexpr int longest = std::numeric_limits<int>::max();
    autoSaveTimer_.setInterval(ms < longest ? int(ms) : longest);
    autoSaveTimer_.start();
}

void AppState::autoSave() {
    if (fileURL_) {
        const QUrl url = *fileURL_;
        if (write(url)) setStatus(QStringLiteral("Auto-saved"));
        return;
    }
    const QDir folder(QString::fromStdString(seams_.preferences->data().autoSaveFolder));
    if (write(QUrl::fromLocalFile(freeAutosavePath(folder)))) setStatus(QStringLiteral("Auto-saved a copy"));
}

}  // namespace kavren

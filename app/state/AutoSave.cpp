// The autosave timer and the save it runs.

#include <limits>

#include <QDir>
#include <QFileInfo>

#include "app/settings/PreferencesStore.h"
#include "app/state/AppState.h"
#include "app/state/ProjectWriter.h"

namespace kavren {

namespace {

// The folder from the preferences; the default one where that is empty or relative, so that an
// autosave never lands in whatever folder the process happens to run in.
QDir autoSaveFolder(const AppPreferences& prefs) {
    const QString folder = QString::fromStdString(prefs.autoSaveFolder);
    if (!folder.isEmpty() && QDir::isAbsolutePath(folder)) return QDir(folder);
    return QDir(QString::fromStdString(PreferencesStore::defaultFolder("Autosave")));
}

QString copyName(int n) {
    return n == 1 ? QStringLiteral("Autosave.kavrenvfx") : QStringLiteral("Autosave %1.kavrenvfx").arg(n);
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

std::optional<QUrl> AppState::autoSaveCopy() {
    const QDir folder = autoSaveFolder(seams_.preferences->data());
    const auto bytes = encodeProject(project_);
    // The plain name first, then the first numbered one free. Looking first skips the names taken
    // long ago cheaply; the rename that refuses an existing name settles a race with another
    // editor choosing at the same moment, which then moves on to the next number.
    for (int n = 1; bytes && n < std::numeric_limits<int>::max(); ++n) {
        const QString path = folder.filePath(copyName(n));
        if (QFileInfo(path).exists() || QFileInfo(path).isSymLink()) continue;
        const QUrl url = QUrl::fromLocalFile(path);
        media::FileStamp stamp;
        const ProjectWrite result = writeProjectFile(url, *bytes, media::ExistingFile::keep, stamp);
        if (result == ProjectWrite::taken) continue;
        if (result == ProjectWrite::failed) break;
        setFileURL(url);
        stampFile(url, stamp);
        // As any write of the project to its file: the copy is now its file.
        markSaved();
        return url;
    }
    setErrorMessage(saveFailedMessage());
    return std::nullopt;
}

void AppState::autoSave() {
    if (fileURL_ && !changedOnDisk(*fileURL_)) {
        const QUrl url = *fileURL_;
        if (write(url)) setStatus(QStringLiteral("Auto-saved"));
        return;
    }
    const std::optional<QUrl> changed = fileURL_;
    const auto copy = autoSaveCopy();
    if (!copy) return;
    setStatus(QStringLiteral("Auto-saved a copy"));
    if (changed)
        setErrorMessage(QStringLiteral("\u201c%1\u201d changed on disk since it was opened or saved here, so the "
                                       "autosave went to %2 instead.")
                            .arg(QFileInfo(changed->path()).fileName(), copy->toLocalFile()));
}

}  // namespace kavren

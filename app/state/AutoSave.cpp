// The autosave timer and the save it runs.

#include <limits>
#include <memory>

#include <QDir>
#include <QFileInfo>

#include "app/settings/PreferencesStore.h"
#include "app/state/AppState.h"
#include "app/state/DocumentJobs.h"
#include "app/state/DocumentWorker.h"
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
    // After the saves and opens in flight: until they are published, neither the project's file
    // nor the stamp it is checked against is known.
    if (documentWorker_->pending()) {
        autoSaveDue_ = true;
        return;
    }
    if (fileURL_ && !changedOnDisk(*fileURL_)) {
        startSave(*fileURL_, QStringLiteral("Auto-saved"), {});
        return;
    }
    // A copy someone else changed or removed meanwhile is left to them; a new one is made.
    if (!fileURL_ && autoSaveCopy_ && sameContents(projectFileStamp(*autoSaveCopy_), autoSaveCopyStamp_)) {
        rewriteAutoSaveCopy(*autoSaveCopy_);
        return;
    }
    startAutoSaveCopy(fileURL_);
}

void AppState::startAutoSaveCopy(const std::optional<QUrl>& changed) {
    const QString folder = autoSaveFolder(seams_.preferences->data()).path();
    auto snapshot = std::make_shared<const Project>(project_);
    const std::uint64_t epoch = documentEpoch_;
    ++savesInFlight_;
    documentWorker_->post([this, folder, changed, epoch, snapshot = std::move(snapshot)]() -> DocumentWorker::Publish {
        const SavedCopy copy = saveAutoSaveCopy(*snapshot, folder);
        return [this, changed, epoch, snapshot, copy] {
            --savesInFlight_;
            if (!copy.url) {
                setErrorMessage(saveFailedMessage());
                return;
            }
            if (changed) {
                // The file the alert names from now on; unless the user chose another meanwhile.
                if (fileURL_ == changed) publishSave(*copy.url, *snapshot, epoch, copy.stamp);
            } else if (epoch == documentEpoch_ && !fileURL_) {
                // Only the autosave's own: the project the user never saved keeps asking where.
                autoSaveCopy_ = copy.url;
                autoSaveCopyStamp_ = copy.stamp;
            }
            setStatus(QStringLiteral("Auto-saved a copy"));
            if (changed)
                setErrorMessage(
                    QStringLiteral("\u201c%1\u201d changed on disk since it was opened or saved here, so the "
                                   "autosave went to %2 instead.")
                        .arg(QFileInfo(changed->path()).fileName(), copy.url->toLocalFile()));
        };
    });
}

void AppState::rewriteAutoSaveCopy(const QUrl& copy) {
    const QString folder = QFileInfo(copy.toLocalFile()).path();
    auto snapshot = std::make_shared<const Project>(project_);
    const std::uint64_t epoch = documentEpoch_;
    ++savesInFlight_;
    documentWorker_->post([this, folder, copy, epoch, snapshot = std::move(snapshot)]() -> DocumentWorker::Publish {
        removeLeftoversOfKilledAutoSaves(folder);
        const SavedFile saved = saveProjectFile(*snapshot, copy);
        return [this, copy, epoch, saved] {
            --savesInFlight_;
            if (!saved.written) {
                setErrorMessage(saveFailedMessage());
                return;
            }
            if (epoch == documentEpoch_ && autoSaveCopy_ == copy) autoSaveCopyStamp_ = saved.stamp;
            setStatus(QStringLiteral("Auto-saved"));
        };
    });
}

void AppState::sweepAutoSaveFolder() {
    documentWorker_->post([folder = autoSaveFolder(seams_.preferences->data()).path()]() -> DocumentWorker::Publish {
        removeLeftoversOfKilledAutoSaves(folder);
        return {};
    });
}

}  // namespace kavren

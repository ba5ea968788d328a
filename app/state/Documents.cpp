// New, open, save and save as. Reads and writes run on the documents' thread; what they change in
// the editor is published on the GUI thread when they end.

#include <memory>
#include <utility>
#include <vector>

#include <QFileInfo>

#include "app/state/AppState.h"
#include "app/state/DocumentJobs.h"
#include "app/state/DocumentWorker.h"
#include "app/state/FileDialogs.h"
#include "app/state/ProjectWriter.h"
#include "app/state/SavePrompt.h"

namespace kavren {

namespace {

const QString openFailedMessage = QStringLiteral("That file couldn\u2019t be opened as a Kavren VFX project.");
const QString projectFilter = QStringLiteral("Kavren VFX project (*.kavrenvfx)");
const QString allFilesFilter = QStringLiteral("All files (*)");

QString openedStatus(const QString& name, std::size_t renewedIDs) {
    QString text = QStringLiteral("Opened ") + name;
    if (renewedIDs == 1) text += QStringLiteral(" \u2014 renewed 1 duplicate id");
    if (renewedIDs > 1) text += QStringLiteral(" \u2014 renewed %1 duplicate ids").arg(renewedIDs);
    return text;
}

QString fileName(const QUrl& url) { return QFileInfo(url.path()).fileName(); }

// A replaced document with its history, on its way to the documents' thread to be freed there.
struct OldDocument {
    Project project;
    Project saved;
    std::vector<Project> undo;
    std::vector<Project> redo;
};

}  // namespace

void AppState::newProject() {
    if (!askToSaveChanges()) return;
    // An open still reading is no longer wanted.
    ++documentRequest_;
    statusBeforeOpen_.reset();
    stopPlayback();
    replaceDocument(Project::makeDefault(), std::nullopt);
    setStatus(QStringLiteral("New project"));
    refreshViewer();
}

void AppState::replaceDocument(Project project, std::optional<QUrl> url) {
    settleOrphanRenders(project);
    // Freeing a large project and the snapshots of its history takes a while; the documents'
    // thread does it.
    auto old = std::make_shared<OldDocument>(
        OldDocument{std::move(project_), std::move(savedProject_), std::move(undoStack_), std::move(redoStack_)});
    ++documentEpoch_;
    // Saved first, so the document never reads as modified on its way in.
    savedProject_ = project;
    setProject(std::move(project));
    setFileURL(std::move(url));
    // Another project's copy is never written over by this one's autosaves.
    autoSaveCopy_.reset();
    setActiveCompID(firstCompositionID(project_));
    clearSelection();
    assignCurrentTime(0);
    clearHistory();
    compositionContentChanged();
    documentWorker_->dispose(std::move(old));
}

void AppState::stopPlayback() {
    playTimer_.stop();
    setIsPlaying(false);
}

void AppState::clearSelection() {
    setSelectedLayerIDs({});
    setPrimaryLayerID(std::nullopt);
    setSelectedProp(std::nullopt);
    setSelectedEffectID(std::nullopt);
    setSelectedMaskID(std::nullopt);
    setFieldText({});
}

void AppState::openPanel() {
    // Asked before the panel, so the panel is never followed by a question about another file.
    if (!askToSaveChanges()) return;
    const auto url = seams_.dialogs->openFile(QStringLiteral("Open a .kavrenvfx project"),
                                              {projectFilter, QStringLiteral("JSON (*.json)"), allFilesFilter});
    if (url) load(*url);
}

void AppState::open(const QUrl& url) {
    // Asked before reading: a Save may write the very file being opened.
    if (askToSaveChanges()) load(url);
}

void AppState::load(const QUrl& url) {
    // The newest request wins rather than each open in turn: the question about unsaved changes
    // was asked about the project shown when the newest came, so only that open may replace it.
    // Each file is still read in order, behind any save of it asked for earlier.
    const std::uint64_t request = ++documentRequest_;
    const QString opening = QStringLiteral("Opening ") + fileName(url) + QStringLiteral("\u2026");
    if (!statusBeforeOpen_) statusBeforeOpen_ = status_;
    setStatus(opening);
    documentWorker_->post([this, url, request, opening]() -> DocumentWorker::Publish {
        auto read = std::make_shared<ReadProject>(readProjectFile(url));
        return [this, url, request, opening, read = std::move(read)]() mutable {
            if (request != documentRequest_) {
                documentWorker_->dispose(std::move(read));
                return;
            }
            const std::optional<QString> before = std::exchange(statusBeforeOpen_, std::nullopt);
            if (!read->project) {
                if (before && status_ == opening) setStatus(*before);
                setErrorMessage(openFailedMessage + QLatin1Char('\n') + read->reason);
                return;
            }
            replaceDocument(std::move(*read->project), url);
            stampFile(url, read->stamp);
            setStatus(openedStatus(fileName(url), 0));
            // A file opened during the splash ends the splash phase; the window still closes on the tick.
            setPhase(AppPhase::workspace);
            refreshViewer();
            // After the frame readout, which would hide it; without a composition nothing is shown to
            // say more than that the file opened.
            if (read->renewedIDs > 0 || !activeComposition()) setStatus(openedStatus(fileName(url), read->renewedIDs));
        };
    });
}

bool AppState::askToSaveChanges() {
    // A save in flight may be what makes the project unmodified, and closing must not lose it.
    if (savesInFlight_ > 0) documentWorker_->finish();
    if (!modified_) return true;
    const QString name =
        project_.name.empty() ? QStringLiteral("Untitled Project") : QString::fromStdString(project_.name);
    switch (seams_.savePrompt->ask(QStringLiteral("Save changes to \u201C") + name + QStringLiteral("\u201D?"))) {
    case SaveChoice::dontSave: return true;
    case SaveChoice::cancel: return false;
    case SaveChoice::save: break;
    }
    if (fileURL_) return write(*fileURL_);
    const auto url = askSaveAsURL();
    if (!url) return false;
    setFileURL(*url);
    return write(*url);
}

void AppState::startSave(const QUrl& url, const QString& savedStatus, std::function<void(bool)> done) {
    auto snapshot = std::make_shared<const Project>(project_);
    const std::uint64_t epoch = documentEpoch_;
    ++savesInFlight_;
    documentWorker_->post([this, url, savedStatus, done = std::move(done), epoch,
                           snapshot = std::move(snapshot)]() -> DocumentWorker::Publish {
        const SavedFile saved = saveProjectFile(*snapshot, url);
        return [this, url, savedStatus, done, epoch, snapshot, saved] {
            --savesInFlight_;
            if (saved.written) {
                publishSave(url, *snapshot, epoch, saved.stamp);
                setStatus(savedStatus);
            } else {
                setErrorMessage(saveFailedMessage());
            }
            if (done) done(saved.written);
        };
    });
}

void AppState::publishSave(const QUrl& url, const Project& snapshot, std::uint64_t epoch,
                           const media::FileStamp& stamp) {
    if (epoch != documentEpoch_) return;
    setFileURL(url);
    stampFile(url, stamp);
    markSaved(snapshot);
}

void AppState::saveTo(const QUrl& url) { startSave(url, QStringLiteral("Saved ") + fileName(url), {}); }

bool AppState::write(const QUrl& url) {
    bool written = false;
    startSave(url, QStringLiteral("Saved ") + fileName(url), [&written](bool ok) { written = ok; });
    documentWorker_->finish();
    return written;
}

bool AppState::documentsPending() const { return documentWorker_->pending(); }

std::optional<QUrl> AppState::askSaveAsURL() {
    auto url = seams_.dialogs->saveFile(QStringLiteral("Save As"), {projectFilter, allFilesFilter},
                                        QString::fromStdString(project_.name) + QStringLiteral(".kavrenvfx"));
    if (url && QFileInfo(url->path()).suffix().isEmpty()) url->setPath(url->path() + QStringLiteral(".kavrenvfx"));
    return url;
}

void AppState::saveAs() {
    const auto url = askSaveAsURL();
    if (!url) return;
    // Taken before the write, so a failed write still leaves the chosen file as the project's.
    setFileURL(*url);
    saveTo(*url);
}

}  // namespace kavren

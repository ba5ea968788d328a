// New, open, save and save as, and the viewer refresh every command ends with.

#include <exception>
#include <filesystem>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "app/state/AppState.h"
#include "app/state/FileDialogs.h"
#include "app/state/ViewerFrame.h"
#include "model/project/ProjectFile.h"

namespace kavren {

namespace {

const QString openFailedMessage = QStringLiteral("That file couldn\u2019t be opened as a Kavren VFX project.");
const QString saveFailedMessage = QStringLiteral("The project couldn\u2019t be saved.");
const QString projectFilter = QStringLiteral("Kavren VFX project (*.kavrenvfx)");
const QString allFilesFilter = QStringLiteral("All files (*)");

// The project in a local file, through the project reader (which refuses a file past its size cap
// before reading it); none when the URL is not a local file or the file cannot be read as one.
std::optional<Project> readProject(const QUrl& url) {
    if (!url.isLocalFile()) return std::nullopt;
    try {
        return ProjectFile::read(std::filesystem::path(QFile::encodeName(url.toLocalFile()).toStdString()));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<std::string> encode(const Project& project) {
    try {
        return ProjectFile::data(project);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Through a temporary file in the same folder renamed over the target, so the earlier file stays
// whole whatever fails.
bool writeAtomically(const QUrl& url, const std::string& bytes) {
    if (!url.isLocalFile()) return false;
    QSaveFile file(url.toLocalFile());
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QString fileName(const QUrl& url) { return QFileInfo(url.path()).fileName(); }

}  // namespace

void AppState::refreshViewer() {
    if (phase_ != AppPhase::workspace) return;
    const Composition* comp = activeComposition();
    if (!comp) return;
    QImage frame = renderViewerFrame(*renderer_, project_, *comp, currentTime_, viewerScale_);
    if (frame.isNull()) {
        setStatus(QStringLiteral("The frame didn\u2019t render."));
        return;
    }
    setViewerImage(std::move(frame));
    setStatus(frameReadout(*comp, currentTime_));
}

void AppState::newProject() {
    stopPlayback();
    replaceDocument(Project::makeDefault(), std::nullopt);
    setStatus(QStringLiteral("New project"));
    refreshViewer();
}

void AppState::replaceDocument(Project project, std::optional<QUrl> url) {
    settleOrphanRenders(project);
    setProject(std::move(project));
    setFileURL(std::move(url));
    setActiveCompID(firstCompositionID(project_));
    clearSelection();
    assignCurrentTime(0);
    clearHistory();
    compositionContentChanged();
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
    const auto url = seams_.dialogs->openFile(QStringLiteral("Open a .kavrenvfx project"),
                                              {projectFilter, QStringLiteral("JSON (*.json)"), allFilesFilter});
    if (url) open(*url);
}

void AppState::open(const QUrl& url) {
    auto decoded = readProject(url);
    if (!decoded) {
        setErrorMessage(openFailedMessage);
        return;
    }
    replaceDocument(std::move(*decoded), url);
    setStatus(QStringLiteral("Opened ") + fileName(url));
    // A file opened during the splash ends the splash phase; the window still closes on the tick.
    setPhase(AppPhase::workspace);
    refreshViewer();
}

bool AppState::write(const QUrl& url) {
    const auto bytes = encode(project_);
    if (!bytes || !writeAtomically(url, *bytes)) {
        setErrorMessage(saveFailedMessage);
        return false;
    }
    setFileURL(url);
    setStatus(QStringLiteral("Saved ") + fileName(url));
    return true;
}

void AppState::saveAs() {
    auto url = seams_.dialogs->saveFile(QStringLiteral("Save As"), {projectFilter, allFilesFilter},
                                        QString::fromStdString(project_.name) + QStringLiteral(".kavrenvfx"));
    if (!url) return;
    if (QFileInfo(url->path()).suffix().isEmpty()) url->setPath(url->path() + QStringLiteral(".kavrenvfx"));
    // Taken before the write, so a failed write still leaves the chosen file as the project's.
    setFileURL(*url);
    write(*url);
}

}  // namespace kavren

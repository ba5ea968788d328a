// New, open, save and save as.

#include <exception>
#include <filesystem>

#include <QFile>
#include <QFileInfo>

#include "app/state/AppState.h"
#include "app/state/FileDialogs.h"
#include "app/state/ProjectWriter.h"
#include "app/state/SavePrompt.h"
#include "model/project/DuplicateIDs.h"
#include "model/project/ProjectFile.h"

namespace kavren {

namespace {

const QString openFailedMessage = QStringLiteral("That file couldn\u2019t be opened as a Kavren VFX project.");
const QString projectFilter = QStringLiteral("Kavren VFX project (*.kavrenvfx)");
const QString allFilesFilter = QStringLiteral("All files (*)");

// A read project with its repeated ids renewed, or the reason it could not be read.
struct ReadOutcome {
    std::optional<Project> project;
    std::size_t renewedIDs = 0;
    QString reason;
};

ReadOutcome refused(QString reason) { return {std::nullopt, 0, std::move(reason)}; }

// The project in a local file, through the project reader (which refuses a file past its size cap
// before reading it).
ReadOutcome readProject(const QUrl& url) {
    if (!url.isLocalFile()) return refused(QStringLiteral("Only files on this computer can be opened."));
    const QString path = url.toLocalFile();
    // The reader cannot tell a missing file from one it may not read; the person can act on each.
    if (!QFileInfo::exists(path)) return refused(QStringLiteral("The file doesn\u2019t exist."));
    try {
        Project project = ProjectFile::read(std::filesystem::path(QFile::encodeName(path).toStdString()));
        const std::size_t renewed = renewDuplicateIDs(project);
        return {std::move(project), renewed, {}};
    } catch (const json::ReadError& e) {
        return refused(QString::fromStdString(ProjectFile::readableReason(e)));
    } catch (const std::exception&) {
        return refused(QString::fromUtf8(ProjectFile::outOfMemoryMessage.data(),
                                         qsizetype(ProjectFile::outOfMemoryMessage.size())));
    }
}

QString openedStatus(const QString& name, std::size_t renewedIDs) {
    QString text = QStringLiteral("Opened ") + name;
    if (renewedIDs == 1) text += QStringLiteral(" \u2014 renewed 1 duplicate id");
    if (renewedIDs > 1) text += QStringLiteral(" \u2014 renewed %1 duplicate ids").arg(renewedIDs);
    return text;
}

QString fileName(const QUrl& url) { return QFileInfo(url.path()).fileName(); }

}  // namespace

void AppState::newProject() {
    if (!askToSaveChanges()) return;
    stopPlayback();
    replaceDocument(Project::makeDefault(), std::nullopt);
    setStatus(QStringLiteral("New project"));
    refreshViewer();
}

void AppState::replaceDocument(Project project, std::optional<QUrl> url) {
    settleOrphanRenders(project);
    // Saved first, so the document never reads as modified on its way in.
    savedProject_ = project;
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
    // Taken before the read: a save by another editor after it must show as a change.
    const media::FileStamp stamp = projectFileStamp(url);
    ReadOutcome read = readProject(url);
    if (!read.project) {
        setErrorMessage(openFailedMessage + QLatin1Char('\n') + read.reason);
        return;
    }
    replaceDocument(std::move(*read.project), url);
    stampFile(url, stamp);
    removeLeftoversOfKilledWrites();
    setStatus(openedStatus(fileName(url), 0));
    // A file opened during the splash ends the splash phase; the window still closes on the tick.
    setPhase(AppPhase::workspace);
    refreshViewer();
    // After the frame readout, which would hide it.
    if (read.renewedIDs > 0) setStatus(openedStatus(fileName(url), read.renewedIDs));
}

bool AppState::askToSaveChanges() {
    if (!modified_) return true;
    const QString name =
        project_.name.empty() ? QStringLiteral("Untitled Project") : QString::fromStdString(project_.name);
    switch (seams_.savePrompt->ask(QStringLiteral("Save changes to \u201C") + name + QStringLiteral("\u201D?"))) {
    case SaveChoice::dontSave: return true;
    case SaveChoice::cancel: return false;
    case SaveChoice::save: break;
    }
    if (fileURL_) return write(*fileURL_);
    // Save As reports nothing back; a written file leaves the project unmodified.
    saveAs();
    return !modified_;
}

bool AppState::write(const QUrl& url) {
    const auto bytes = encodeProject(project_);
    media::FileStamp stamp;
    if (!bytes || writeProjectFile(url, *bytes, media::ExistingFile::replace, stamp) != ProjectWrite::written) {
        setErrorMessage(saveFailedMessage());
        return false;
    }
    setFileURL(url);
    stampFile(url, stamp);
    markSaved();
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

// Footage import: each chosen file becomes a footage item with a layer on top of the active
// composition, one file per turn of the event loop.

#include <QFileInfo>
#include <QImageReader>
#include <QMetaObject>

#include "app/settings/PreferencesStore.h"
#include "app/state/AppState.h"
#include "app/state/FileDialogs.h"
#include "app/state/FootageProbe.h"
#include "model/project/LayerFactories.h"
#include "model/scene/Lens.h"

namespace kavren {

namespace {

// A movie whose rate the file does not give (or gives as 1 or less) takes this one when there is
// no composition to take it from.
constexpr double kFallbackMovieRate = 30;

QStringList importFilters() {
    QStringList stills;
    for (const QByteArray& suffix : QImageReader::supportedImageFormats())
        stills << QStringLiteral("*.") + QString::fromLatin1(suffix);
    const QString movies = QStringLiteral("*.mov *.mp4 *.m4v *.qt");
    return {QStringLiteral("Stills and movies (") + stills.join(u' ') + u' ' + movies + u')',
            QStringLiteral("Stills (") + stills.join(u' ') + u')', QStringLiteral("Movies (") + movies + u')',
            QStringLiteral("All files (*)")};
}

QString localPath(const QUrl& url) { return url.isLocalFile() ? url.toLocalFile() : url.path(); }

// "<file> ends at <where its data ends> of <the length its header states>", in timecode at the
// movie's rate, so the user knows the rest of the footage is missing before a render shows it.
QString cutShortNotice(const QString& file, double end, double stated, double fps) {
    auto timecode = [fps](double t) { return QString::fromStdString(timecodeString(t, fps, false, 0)); };
    return file + QStringLiteral(" ends at ") + timecode(end) + QStringLiteral(" of ") + timecode(stated);
}

}  // namespace

// The files of one import and how far it has got.
struct AppState::ImportRun {
    QList<QUrl> urls;
    qsizetype next = 0;
    // The last file's failure or warning, shown again after the closing refresh.
    std::optional<QString> notice;
};

void AppState::importFootage() {
    const QList<QUrl> urls = seams_.dialogs->openFiles(QStringLiteral("Import stills or movies"), importFilters());
    if (urls.isEmpty()) return;
    importURLs(urls);
}

void AppState::importURLs(const QList<QUrl>& urls) {
    auto run = std::make_shared<ImportRun>();
    run->urls = urls;
    ++importsRunning_;
    QMetaObject::invokeMethod(
        this, [this, run] { importNext(run); }, Qt::QueuedConnection);
}

void AppState::importNext(std::shared_ptr<ImportRun> run) {
    if (run->next < run->urls.size()) {
        const QUrl url = run->urls.at(run->next++);
        if (auto notice = importFile(url)) {
            setStatus(*notice);
            run->notice = notice;
        }
        QMetaObject::invokeMethod(
            this, [this, run] { importNext(run); }, Qt::QueuedConnection);
        return;
    }
    --importsRunning_;
    refreshViewer();
    // The refresh writes the frame readout over everything; a file that failed or ends early must
    // still be seen.
    if (run->notice) setStatus(*run->notice);
}

std::optional<QString> AppState::importFile(const QUrl& url) {
    const QString path = localPath(url);
    const QFileInfo file(path);
    const bool movie = isMovieFile(url);
    const FootageProbe probe = movie ? probeMovie(path) : probeStill(path);
    if (probe.outcome == FootageProbe::Outcome::noVideoTrack)
        return QStringLiteral("No video track in ") + file.fileName();
    if (!probe.readable()) return QStringLiteral("Couldn\u2019t read ") + file.fileName();

    // Composition, preferences and folder are read now, when the file's probe has ended.
    const Composition* active = activeComposition();
    const AppPreferences& prefs = seams_.preferences->data();
    FootageItem item;
    item.id = Uuid::random();
    item.name = file.completeBaseName().toStdString();
    item.path = path.toStdString();
    item.kind = movie ? FootageKind::video : FootageKind::image;
    item.width = probe.size.width();
    item.height = probe.size.height();
    if (movie) {
        item.duration = probe.duration;
        item.fps = probe.frameRate > 1 ? probe.frameRate : active ? active->fps : kFallbackMovieRate;
    } else {
        item.duration = prefs.stillUsesCompLength && active ? active->duration : prefs.stillDuration;
        item.fps = prefs.sequenceFPS;
    }
    item.folderID = selectedBinID();
    commitImport(item);
    if (movie) setStatus(QStringLiteral("Imported ") + QString::fromStdString(item.name));
    if (probe.statedDuration) return cutShortNotice(file.fileName(), item.duration, *probe.statedDuration, item.fps);
    return std::nullopt;
}

void AppState::commitImport(const FootageItem& item) {
    // Before the composition `requiredComp` may make, so undoing the file removes that one too.
    pushUndo(QStringLiteral("import"));
    // A movie read before under this path (the extractors go by path) is read anew.
    onEveryRenderer([path = item.path](FrameRenderer& renderer) { renderer.forgetFootage(path); });
    Project next = project_;
    next.footage.push_back(item);
    setProject(std::move(next));
    const Composition target = requiredComp();
    add(LayerFactory::footage(item.name, target, item), false);
}

}  // namespace kavren

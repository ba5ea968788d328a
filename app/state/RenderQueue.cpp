// The render queue: entries, their export one frame per turn of the event loop, and the hand-off
// of a finished movie to the encoder application.

#include <algorithm>
#include <exception>
#include <functional>

#include <QFileInfo>
#include <QMetaObject>

#include "app/export/ExportJob.h"
#include "app/state/AppState.h"
#include "app/state/EncoderHandoff.h"
#include "app/state/FileDialogs.h"
#include "app/state/UrlOpener.h"

namespace kavren {

namespace {

const std::string statusWaiting = "waiting";
const std::string statusRendering = "rendering";
const std::string statusDone = "done";
const std::string statusFailed = "failed";
const QString unfinishedMessage = QStringLiteral("The export didn\u2019t finish.");

RenderItem* findItem(Project& project, const Uuid& id) {
    auto it = std::ranges::find(project.renderQueue, id, &RenderItem::id);
    return it == project.renderQueue.end() ? nullptr : &*it;
}

QString fileName(const std::string& path) { return QFileInfo(QString::fromStdString(path)).fileName(); }

}  // namespace

// One export in progress: the entry as it stood when its render started, and the job over a copy
// of the project taken on the turn it starts.
struct AppState::RenderRun {
    RenderItem item;
    std::unique_ptr<ExportJob> job;
};

void AppState::addToRenderQueue() {
    const Composition* comp = activeComposition();
    if (!comp) return;
    const QString compName = QString::fromStdString(comp->name);
    const Uuid compID = comp->id;
    QString proposed = compName;
    proposed.remove(QChar(u' '));
    // The panel runs the event loop; the composition is looked up again afterwards.
    const auto url =
        seams_.dialogs->saveFile(QStringLiteral("Choose the rendered movie"),
                                 {QStringLiteral("Movies (*.mov *.mp4)"), QStringLiteral("QuickTime movie (*.mov)"),
                                  QStringLiteral("MPEG-4 movie (*.mp4)")},
                                 proposed + QStringLiteral(".mov"));
    if (!url || !url->isLocalFile() || url->toLocalFile().isEmpty()) return;

    Project next = project_;
    RenderItem item;
    item.id = Uuid::random();
    item.compID = compID;
    item.outputPath = url->toLocalFile().toStdString();
    item.codec = ExportCodec::prores422HQ;
    item.useWorkArea = false;
    item.status = statusWaiting;
    next.renderQueue.push_back(std::move(item));
    setProject(std::move(next));
    setSideTab(SideTab::render);
    setStatus(QStringLiteral("Added ") + compName + QStringLiteral(" to the render queue"));
}

void AppState::setRenderCodec(const Uuid& itemID, ExportCodec codec) {
    // Two changes of the project, as views watching the entry expect: the codec, then the path.
    if (!editItem(itemID, [&](RenderItem& item) { item.codec = codec; })) return;
    editItem(itemID,
             [&](RenderItem& item) { item.outputPath = replacingExtension(item.outputPath, fileExtension(codec)); });
}

void AppState::setRenderWorkArea(const Uuid& itemID, bool useWorkArea) {
    editItem(itemID, [&](RenderItem& item) { item.useWorkArea = useWorkArea; });
}

bool AppState::editItem(const Uuid& itemID, const std::function<void(RenderItem&)>& edit) {
    Project next = project_;
    RenderItem* item = findItem(next, itemID);
    if (!item) return false;
    edit(*item);
    setProject(std::move(next));
    return true;
}

void AppState::renderQueued(const Uuid& itemID) {
    if (!findItem(project_, itemID)) return;
    stopPlayback();
    // Before the status turns "rendering"; an export already running shares the hooks and sees the
    // reset too.
    hooks_.reset();
    Project next = project_;
    RenderItem* item = findItem(next, itemID);
    item->status = statusRendering;
    auto run = std::make_shared<RenderRun>();
    run->item = *item;
    setProject(std::move(next));
    renders_.push_back(run);
    queueRenderStep(run);
}

void AppState::queueRenderStep(const std::shared_ptr<RenderRun>& run) {
    // Only `renders_` owns a run, so a state going away ends its exports before the renderer and
    // the hooks they use.
    QMetaObject::invokeMethod(
        this,
        [this, weak = std::weak_ptr<RenderRun>(run)] {
            if (auto alive = weak.lock()) renderStep(alive);
        },
        Qt::QueuedConnection);
}

void AppState::renderStep(std::shared_ptr<RenderRun> run) {
    try {
        if (!run->job) {
            // The project as it stands on the turn the export starts; later edits do not reach it.
            run->job = std::make_unique<ExportJob>(project_, run->item, *renderer_, hooks_);
            run->job->start();
        } else if (!run->job->step()) {
            run->job->finish();
            endRender(run, std::nullopt);
            return;
        }
    } catch (const ExportFailure& failure) {
        endRender(run, QString::fromStdString(failure.message));
        return;
    } catch (...) {
        // Out of memory, or a job used out of order: nothing the user can act on but the result.
        endRender(run, unfinishedMessage);
        return;
    }
    queueRenderStep(run);
}

void AppState::endRender(const std::shared_ptr<RenderRun>& run, std::optional<QString> failure) {
    std::erase(renders_, run);
    run->job.reset();
    const RenderItem& rendered = run->item;
    const Uuid& id = rendered.id;
    if (!failure) {
        const RenderItem* item = findItem(project_, id);
        // A codec change while rendering moved the entry's path away from the movie just made: it
        // is not done, it is ready to render again.
        if (item && item->outputPath != rendered.outputPath) {
            editItem(id, [](RenderItem& entry) { entry.status = statusWaiting; });
        } else if (item) {
            editItem(id, [](RenderItem& entry) { entry.status = statusDone; });
            editItem(id, [](RenderItem& entry) { entry.progress = 1; });
            editItem(id, [](RenderItem& entry) { entry.message = "Rendered"; });
        }
        setStatus(QStringLiteral("Rendered ") + fileName(rendered.outputPath));
        return;
    }
    editItem(id, [&](RenderItem& entry) {
        entry.status = statusFailed;
        entry.message = failure->toStdString();
    });
    // A stopped export's fraction describes nothing running: the meter leaves the status bar.
    if (renders_.empty()) hooks_.setProgress(0);
    setErrorMessage(*failure);
}

void AppState::settleOrphanRenders(Project& project) const {
    for (RenderItem& item : project.renderQueue) {
        if (item.status != statusRendering) continue;
        const bool running = std::ranges::any_of(renders_, [&](const auto& run) { return run->item.id == item.id; });
        if (running) continue;
        item.status = statusFailed;
        item.message = unfinishedMessage.toStdString();
    }
}

void AppState::sendToEncoder(const Uuid& itemID) {
    const RenderItem* item = findItem(project_, itemID);
    if (!item) return;
    if (item->status != statusDone) {
        setErrorMessage(QStringLiteral("Render the movie first, then send it to Kavren Encoder."));
        return;
    }
    const QUrl url = encoderURL(*item);
    if (!url.isValid()) return;
    if (seams_.urls->open(url)) {
        setStatus(QStringLiteral("Sent to Kavren Encoder"));
        return;
    }
    setStatus(QStringLiteral("Kavren Encoder didn\u2019t open. Is it installed?"));
    setErrorMessage(QStringLiteral("Kavren Encoder didn\u2019t open. Install it and try again."));
}

}  // namespace kavren

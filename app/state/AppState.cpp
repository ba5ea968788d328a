#include "app/state/AppState.h"

#include <algorithm>

#include <QMetaObject>

#include "app/settings/PreferencesStore.h"
#include "app/state/Clock.h"
#include "app/state/DocumentWorker.h"
#include "app/state/ShellHooks.h"
#include "app/state/ViewerRenderWorker.h"

namespace kavren {

namespace {

// The shared instance's slot; empty until the first state is built and after it is gone.
AppState* sharedSlot = nullptr;

QString splashText(double progress) {
    if (progress < 0.4) return QStringLiteral("Loading the project");
    if (progress < 0.8) return QStringLiteral("Preparing the composition");
    return QStringLiteral("Ready");
}

}  // namespace

AppState::AppState(const AppSeams& seams, QObject* parent)
    : EditorFields(parent), seams_(seams), autoSaveTimer_(this), hooks_(this), playTimer_(this), splashTimer_(this) {
    Q_ASSERT(seams_.preferences && seams_.dialogs && seams_.savePrompt && seams_.urls && seams_.shell && seams_.clock &&
             seams_.shortcuts);
    project_ = Project::makeDefault();
    savedProject_ = project_;
    activeCompID_ = firstCompositionID(project_);
    renderer_ = std::make_unique<FrameRenderer>();
    startViewerWorker();
    documentWorker_ = std::make_unique<DocumentWorker>([this] {
        if (!autoSaveDue_) return;
        autoSaveDue_ = false;
        autoSave();
    });

    // The slot is filled before the preferences are applied, so that anything reached from there
    // that asks for the editor finds this one.
    sharedSlot = this;
    seams_.preferences->setEditorState([]() -> EditorStateLink* { return AppState::shared(); });
    // Like the splash tick, a due autosave only queues the save for its own turn of the loop.
    connect(&autoSaveTimer_, &QTimer::timeout, this,
            [this] { QMetaObject::invokeMethod(this, &AppState::autoSave, Qt::QueuedConnection); });
    preferencesChanged();
    // What autosaves of an editor killed while writing left behind goes at start.
    sweepAutoSaveFolder();

    splashStart_ = now();
    splashTimer_.setInterval(kSplashTickMs);
    // The timer only queues the tick, which then runs on its own turn of the event loop.
    connect(&splashTimer_, &QTimer::timeout, this,
            [this] { QMetaObject::invokeMethod(this, &AppState::splashTick, Qt::QueuedConnection); });
    splashTimer_.start();

    // Each firing only queues a step on this state, tagged with its run; the step itself checks
    // that the run still plays, so a firing queued just before a stop does nothing.
    playTimer_.setTimerType(Qt::PreciseTimer);
    playTimer_.setSingleShot(true);
    connect(&playTimer_, &QTimer::timeout, this, [this] {
        QMetaObject::invokeMethod(
            this, [this, run = playRun_] { playbackTick(run); }, Qt::QueuedConnection);
    });
}

AppState::~AppState() {
    // The thread may be inside a frame; it ends before anything the state owns goes away.
    viewerWorker_.reset();
    // Writes what was asked for before the editor closed; nothing is published any more.
    documentWorker_.reset();
    if (sharedSlot == this) sharedSlot = nullptr;
}

AppState* AppState::shared() { return sharedSlot; }

std::optional<Uuid> AppState::firstCompositionID(const Project& project) {
    if (project.compositions.empty()) return std::nullopt;
    return project.compositions.front().id;
}

double AppState::now() const { return seams_.clock->now(); }

const Composition* AppState::activeComposition() const {
    return activeCompID_ ? project_.composition(*activeCompID_) : nullptr;
}

const Layer* AppState::primaryLayer() const {
    const Composition* comp = activeComposition();
    return comp && primaryLayerID_ ? comp->layer(*primaryLayerID_) : nullptr;
}

QString AppState::windowTitle() const {
    const Composition* comp = activeComposition();
    const QString compName = comp ? QString::fromStdString(comp->name) : QStringLiteral("No Comp");
    return QStringLiteral("Kavren VFX \u2014 ") + QString::fromStdString(project_.name) + QStringLiteral(" \u2014 ") +
           compName;
}

std::optional<Uuid> AppState::selectedBinID() const { return selectedProjectIDs_.first(ProjectToken::Kind::bin); }

void AppState::splashTick() {
    // A tick queued before the timer stopped finds it stopped and does nothing.
    if (!splashTimer_.isActive()) return;
    const double progress = std::min((now() - splashStart_) / kSplashSeconds, 1.0);
    setSplashProgress(progress);
    setSplashStatus(splashText(progress));
    if (progress >= 1.0) {
        splashTimer_.stop();
        dismissSplash();
    }
}

void AppState::dismissSplash() {
    // A click may end the splash early; the clock then stops too, so no later tick publishes
    // progress or raises the main window over what the user opened meanwhile.
    splashTimer_.stop();
    const bool wasSplash = phase_ == AppPhase::splash;
    setPhase(AppPhase::workspace);
    if (wasSplash) refreshViewer();
    seams_.shell->closeAndRevealMain();
}

void AppState::clearFrameCache() { frameCache_.clear(); }

void AppState::compositionContentChanged() { clearFrameCache(); }

}  // namespace kavren

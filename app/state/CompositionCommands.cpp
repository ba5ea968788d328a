// Making and changing compositions through the composition sheet, switching the active one, and
// the composition new layers go into.

#include <algorithm>

#include "app/settings/PreferencesStore.h"
#include "app/state/AppState.h"
#include "app/state/NumberText.h"
#include "app/state/TimecodeEntry.h"

namespace kavren {

namespace {

// The draft's size, rate and duration as both branches of applying read them.
struct DraftNumbers {
    std::int64_t width;
    std::int64_t height;
    double rate;      // at least 1
    double duration;  // one frame to the longest a composition holds, at `rate`
};

// Unreadable width or height becomes 1920 or 1080, and both are then held to the composition size
// limits. An unreadable duration is 10 s. A duration containing a colon is read as timecode at the
// draft's own fps, not at the raised rate.
DraftNumbers readDraftNumbers(const CompSettingsDraft& d) {
    DraftNumbers n;
    n.width = std::clamp<std::int64_t>(readInteger(d.width).value_or(1920), Composition::minSize, Composition::maxSize);
    n.height =
        std::clamp<std::int64_t>(readInteger(d.height).value_or(1080), Composition::minSize, Composition::maxSize);
    // Rates below 1 become 1, and so does NaN, which fails the comparison.
    n.rate = d.fps >= 1 ? d.fps : 1;
    const double typed =
        d.duration.contains(u':') ? parseTimecode(d.duration, d.fps) : readNumber(d.duration).value_or(10);
    n.duration = Composition::heldDuration(typed, n.rate);
    return n;
}

}  // namespace

void AppState::beginNewComp() {
    const AppPreferences& prefs = seams_.preferences->data();
    CompSettingsDraft d;
    // Numbered one past the existing count, so a project with two compositions proposes Comp 3.
    d.name = QStringLiteral("Comp ") + QString::number(project_.compositions.size() + 1);
    d.width = QString::number(prefs.newProjectWidth);
    d.height = QString::number(prefs.newProjectHeight);
    d.duration = formatFixed(prefs.newProjectDuration, 2);
    d.fps = prefs.newProjectFPS;
    d.presetID = QStringLiteral("custom");
    d.folderID = selectedBinID();
    setCompDraft(std::move(d));
    setCompSettingsAreNew(true);
    setShowCompSettings(true);
}

// Without an active composition this opens the new-composition sheet instead.
void AppState::beginCompSettings() {
    const Composition* comp = activeComposition();
    if (!comp) {
        beginNewComp();
        return;
    }
    setCompDraft(CompSettingsDraft(*comp));
    setCompSettingsAreNew(false);
    setShowCompSettings(true);
}

void AppState::applyCompSettings() {
    const CompSettingsDraft d = compDraft_;
    const DraftNumbers n = readDraftNumbers(d);

    if (compSettingsAreNew_) {
        // The undo step is pushed before the project changes.
        pushUndo(QStringLiteral("new-comp"));
        const std::string name = d.name.isEmpty() ? std::string("Comp") : d.name.toStdString();
        // `make` floors the typed rate itself.
        Composition comp = Composition::make(name, n.width, n.height, d.fps, n.duration);
        d.apply(comp);
        // Falls back to the currently selected bin when the draft names no folder.
        comp.folderID = d.folderID ? d.folderID : selectedBinID();
        const Uuid id = comp.id;
        Project project = project_;
        project.compositions.push_back(std::move(comp));
        setProject(std::move(project));
        setActiveCompID(id);
        clearSelection();
        assignCurrentTime(0);
        setViewerScale(d.previewScale());
    } else if (const Composition* active = activeComposition()) {
        pushUndo(QStringLiteral("comp-settings"));
        // The index is taken before the project is copied, and the copy's composition at that
        // index is the one edited.
        const auto index = project().compositions.indexOf(active);
        Project project = project_;
        Composition& comp = project.compositions[index];
        const std::int64_t oldWidth = comp.width;
        const std::int64_t oldHeight = comp.height;
        comp.name = d.name.toStdString();
        comp.width = n.width;
        comp.height = n.height;
        comp.fps = n.rate;
        comp.duration = n.duration;
        comp.background = d.background;
        // Only the end is limited: a start past the new duration stays where it was.
        const double end = std::max(comp.workAreaEnd, comp.workAreaStart + 0.05);
        comp.workAreaEnd = std::min(n.duration, end);
        d.apply(comp);
        setProject(std::move(project));
        // Called after setProject because it copies project_ and measures the shift against the
        // composition's stored size, so the new width and height must already be in place.
        shiftLayersForResize(index, oldWidth, oldHeight, d.resizeAnchor);
        setViewerScale(d.previewScale());
    }

    setShowCompSettings(false);
    compositionContentChanged();
    refreshViewer();
}

void AppState::setCompSwitch(CompSwitch which, bool on) {
    if (!activeCompID_) return;
    Project project = project_;
    const auto comp =
        std::ranges::find_if(project.compositions, [&](const Composition& c) { return c.id == *activeCompID_; });
    if (comp == project.compositions.end()) return;
    (which == CompSwitch::hideShy ? comp->hideShy : comp->motionBlurEnabled) = on;
    setProject(std::move(project));
    compositionContentChanged();
    step(0);
}

void AppState::openComp(const Uuid& compID) {
    setActiveCompID(compID);
    assignCurrentTime(0);
    clearSelection();
    if (const Composition* comp = project().composition(compID))
        setViewerScale(std::clamp(comp->previewScale, 0.1, 1.0));
    refreshViewer();
}

// Returns the active composition by value. When there is none, a 1920×1080, 30 fps, 8 s Comp 1 is
// added and made active first. Edits to the returned copy do not reach the project.
Composition AppState::requiredComp() {
    if (const Composition* comp = activeComposition()) return *comp;
    Composition comp = Composition::make("Comp 1", 1920, 1080, 30, 8);
    Project project = project_;
    project.compositions.push_back(comp);
    setProject(std::move(project));
    setActiveCompID(comp.id);
    return comp;
}

}  // namespace kavren

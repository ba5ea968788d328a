/*
 * Holds the property row's rules that need no widget: its texts, the key-at-playhead test, the
 * scrub arithmetic and the two value edits it sends to AppState. A scrub keeps its base in
 * AppState's valueScrubBase, so successive scrubTrack calls add each total drag offset to one
 * fixed value until endKeyDrag clears it, rather than compounding step on step.
 */
#include "app/timeline/PropertyRowRules.h"

#include <algorithm>

#include "app/state/AppState.h"
#include "app/state/NumberText.h"
#include "model/animation/Evaluate.h"
#include "model/scene/SeedOffsets.h"

namespace kavren::timeline {

QString fieldKey(const Uuid& layerID, const std::string& laneID) {
    return QString::fromStdString(layerID.text()).toUpper() + QLatin1Char('.') + QString::fromStdString(laneID);
}

QString headerText(const std::string& name) { return QString::fromStdString(name).toUpper(); }

bool keyHere(const AnimProp1& anim, double time, const Composition* comp) {
    // Example: at 24 fps the tolerance is 0.5 ÷ 24, about 0.021 s; an fps of 0.5 is raised to 1,
    // giving 0.5 s.
    const double fps = comp ? std::max(1.0, comp->fps) : 30.0;
    return anim.keyNear(time, 0.5 / fps).has_value();
}

// Example: a base of 10, a drag of 20 pixels and a scale of 0.1 give 12, and the drag returning to
// 0 gives 10 again.
double scrubValue(double base, double dx, const TrackProp& track) { return base + dx * track.scrubScale(); }

double trackValueNow(const AppState& state, const TrackProp& track, const Uuid& layerID) {
    return evaluateProp(state.trackAnim(track, layerID), state.currentTime(), trackSeed(stableSeed(layerID), track));
}

void scrubTrack(AppState& state, const TrackProp& track, const Uuid& layerID, double dx) {
    // Only the first call of a scrub evaluates the track; later calls reuse the stored base.
    if (!state.valueScrubBase()) state.setValueScrubBase(trackValueNow(state, track, layerID));
    // A base that could not be stored (not finite) leaves nothing to scrub from.
    const auto base = state.valueScrubBase();
    if (!base) return;
    state.focusTrack(track, layerID);
    state.setTrackValue(track, layerID, scrubValue(*base, dx, track));
}

void typeTrackValue(AppState& state, const QString& key, const TrackProp& track, const Uuid& layerID,
                    const QString& text) {
    const auto value = readNumber(text);
    // Focusing may select the layer, which drops every typed text: focus first, so this one stays.
    if (value) state.focusTrack(track, layerID);
    // The whole map is copied, changed and stored back. A text that is not a number is still
    // stored, so the field keeps showing it.
    auto typed = state.fieldText();
    typed[key] = text;
    state.setFieldText(std::move(typed));
    // The value is written only after the text has been stored.
    if (value) state.setTrackValue(track, layerID, *value);
}

QString stopwatchHelp() {
    return QStringLiteral(
        "Stopwatch: turn animation on and add the first keyframe, or turn it off and remove every key");
}

QString scrubHelp(const QString& title) {
    return QStringLiteral("Drag the name to scrub ") + title +
           QStringLiteral(". With the stopwatch on, a new time adds a keyframe.");
}

QString valueHelp(const QString& title) {
    return title + QStringLiteral(": type a value. With the stopwatch on, this adds a keyframe at the playhead.");
}

QString laneHelp(const QString& title) {
    return QStringLiteral("Keyframe track for ") + title +
           QStringLiteral(
               ". Click a diamond to select it, drag to move it, Ctrl-drag or Alt-drag to copy, Shift-drag to snap.");
}

}  // namespace kavren::timeline

#pragma once

// The decisions of a property row of an expanded layer, apart from its widgets: the texts, whether
// a key sits at the playhead, the value-scrub maths, and the two edits the row makes through the
// editor state (a scrub step and a typed value).

#include <optional>
#include <string>

#include <QString>

#include "model/animation/AnimProp.h"
#include "model/core/Uuid.h"
#include "model/project/Composition.h"
#include "model/project/Tracks.h"

namespace kavren {
class AppState;
}

namespace kavren::timeline {

// A drag on the property's name scrubs once the pointer is this far from the press.
inline constexpr double kScrubThreshold = 1;

// The row's key in AppState::fieldText: the layer's id upper-case, ".", the lane's id.
QString fieldKey(const Uuid& layerID, const std::string& laneID);

// A group title as the header row shows it: upper case.
QString headerText(const std::string& name);

// Whether a key lies strictly within half a frame of `time`; the frame is 1 ÷ max(1, fps), or
// 1 ÷ 30 without a composition.
bool keyHere(const AnimProp1& anim, double time, const Composition* comp);

// The scrubbed value: the base plus the horizontal drag from the press times the track's
// sensitivity (value units per pixel).
double scrubValue(double base, double dx, const TrackProp& track);

// The track's value at the playhead, as the viewer draws it (the layer's seed for the track).
double trackValueNow(const AppState& state, const TrackProp& track, const Uuid& layerID);

// One change of a name scrub: fixes the base at the first change (kept in valueScrubBase until
// AppState::endKeyDrag clears it), then focuses the track and writes base + dx × sensitivity.
void scrubTrack(AppState& state, const TrackProp& track, const Uuid& layerID, double dx);

// A typed text: kept under `key` in fieldText, and written when the whole text reads as a finite
// number (the track focused first); any other text changes nothing else and stays shown.
void typeTrackValue(AppState& state, const QString& key, const TrackProp& track, const Uuid& layerID,
                    const QString& text);

// The help texts.
QString stopwatchHelp();
QString scrubHelp(const QString& title);
QString valueHelp(const QString& title);
// The help of the keyframe lane beside the row.
QString laneHelp(const QString& title);

}  // namespace kavren::timeline

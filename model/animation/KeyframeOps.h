#pragma once

#include <optional>
#include <set>
#include <vector>

#include "model/animation/AnimProp.h"
#include "model/core/Uuid.h"

// The keyframe edits of the editor's commands and the timeline's key queries, on one animatable
// number. Edits change the property in place; the queries and `placingKeys` only read.
//
// No edit ever stores a time or value that is not finite (the project could not be saved): an
// edit given a NaN or infinite time, value, delta or duration leaves the property as it was.
namespace kavren::KeyframeOps {

using KeyIDs = std::set<Uuid>;

// Without keys: adds one linear key at `time` holding the value the property shows there, its
// expression included. With keys: turns animation off, keeping the latest key's value.
void toggleStopwatch(AnimProp1& prop, double time, double seed);

// Removes the key within `tolerance` of `time` and returns none; otherwise keys the value the
// property shows at `time` (linear) and returns that key's id. None also when nothing was stored.
std::optional<Uuid> toggleKey(AnimProp1& prop, double time, double seed, double tolerance);

// A typed value: the static value while there are no keys, else a key at `time`.
void setValue(AnimProp1& prop, double value, double time);

// The nearest key time strictly before (direction < 0) or after (otherwise) `time`, passing over
// keys within 1e-7 s of it.
std::optional<double> neighborTime(const AnimProp1& prop, double time, int direction);

// Appends a copy with a fresh id of every key in `ids`, then sorts stably by time, so each copy
// stands right after its original's time peers. Returns the copies' ids.
KeyIDs duplicateKeys(AnimProp1& prop, const KeyIDs& ids);

void deleteKeys(AnimProp1& prop, const KeyIDs& ids);

// The first key with `id` takes `value`; an unknown id changes nothing.
void setKeyValue(AnimProp1& prop, const Uuid& id, double value);

void setInterpolation(AnimProp1& prop, const KeyIDs& ids, KeyInterpolation mode);

// Sets the easy ease on the chosen sides of each key in `ids` and makes it an ease key; with
// both flags false nothing changes.
void setEase(AnimProp1& prop, const KeyIDs& ids, bool incoming, bool outgoing);

// One step of a key drag, always placed from the property as it was when the drag began. The
// earliest selected key moves by `delta`, snapping to the nearest unselected key time or snap
// target within `tolerance`; the other selected keys keep their distance to it. Each moved key
// is then clamped to 0…max(duration, 0) on its own. Returns `original` unchanged when no key is
// selected or the delta or duration is not finite.
AnimProp1 placingKeys(const AnimProp1& original, const KeyIDs& ids, double delta, double duration,
                      const std::vector<double>& snapTargets, bool snap, double tolerance);

// The keys between the two times, both ends included, whichever comes first.
KeyIDs keysInRange(const AnimProp1& prop, double start, double end);

// The key whose position (time × pixelsPerSecond) is nearest to `x` and within `hitRadius`
// pixels of it; the first in list order on a tie.
std::optional<Uuid> keyID(double x, const std::vector<AnimProp1::Key>& keys, double pixelsPerSecond, double hitRadius);

}  // namespace kavren::KeyframeOps

#pragma once

// The keyframe lane's gestures, apart from its widget: which key a press hits, what a press, a drag
// and a release ask of the editor, and what the context menu offers. The widget feeds it the
// pointer's x and modifiers and repaints from the editor's signals.

#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "model/animation/AnimProp.h"
#include "model/core/Uuid.h"

namespace kavren::timeline {

// A press within this many pixels of a key's x hits it (inclusive).
inline constexpr double kKeyHitRadius = 10;
// A diamond reaches this far from its centre, up, down, left and right.
inline constexpr double kDiamondHalfSize = 6;

// What the lane asks of the editor, always for its own layer and track. AppState answers through
// `LaneStateCommands` (LaneStateCommands.h); tests record the calls.
class LaneCommands {
public:
    virtual ~LaneCommands() = default;
    virtual void clickKey(const Uuid& keyID, bool additive) = 0;
    virtual void beginKeyValueEdit(const Uuid& keyID) = 0;
    // Repeated at every drag event; the editor acts on the first only.
    virtual void beginKeyDrag(const Uuid& keyID, bool copying) = 0;
    virtual void updateKeyDrag(double deltaPixels, bool snap) = 0;
    virtual void endKeyDrag() = 0;
    virtual void focusTrack() = 0;
    // The track as the project holds it now; none when the composition, layer or track is missing.
    virtual std::optional<AnimProp1> storedTrack() const = 0;
    virtual std::set<Uuid> selectedKeyIDs() const = 0;
    // The selected set and the one current key (any member; none for an empty set).
    virtual void selectKeys(const std::set<Uuid>& ids) = 0;
    virtual void setSelectedInterpolation(KeyInterpolation mode) = 0;
    virtual void setSelectedEase(bool incoming, bool outgoing) = 0;
    virtual void deleteSelectedKeys() = 0;
};

// One pointer event as the lane sees it: only x counts, a press anywhere in the lane's height hits
// the key at that x. x is measured along the span, where a key at t lies at t × pixels per second
// (`TimeAxis::spanX` of the pointer), so the margin and the scroll never reach the gestures.
struct LaneInput {
    enum class Kind { press, drag, release };
    Kind kind = Kind::press;
    double x = 0;
    bool shift = false;
    bool copy = false;   // a copy modifier held (laneCopies)
    int clickCount = 1;  // 2 for the press of a double-click
};

// What the lane shows now, read afresh for every event.
struct LaneKeys {
    std::vector<AnimProp1::Key> keys;
    double pixelsPerSecond = 90;
};

// The key a press at `x` hits: the nearest within the radius, the earlier in stored order on a tie.
std::optional<Uuid> hitKey(double x, const LaneKeys& lane);

// The keys a marquee from `startX` to `endX` selects out of the stored track: those whose time
// lies between the two ends' times, both included, in either direction. A zoom not above 0 would
// make the times unbounded, so it selects nothing.
std::set<Uuid> marqueeKeys(const AnimProp1& track, double startX, double endX, double pixelsPerSecond);

// Idle; a key pressed (drag events move the selection); a marquee pressed on empty space (settled
// at release).
class LaneController {
public:
    enum class Phase { idle, keyPressed, marquee };

    explicit LaneController(LaneCommands& commands) : commands_(commands) {}

    void handle(const LaneInput& input, const LaneKeys& lane);
    // A right press: the key under `x` becomes the selection and is answered, so the caller shows
    // the menu; a miss answers none and changes nothing.
    std::optional<Uuid> contextPress(double x, const LaneKeys& lane);

    Phase phase() const { return phase_; }

private:
    void press(const LaneInput& input, const LaneKeys& lane);
    void release(const LaneInput& input, const LaneKeys& lane);

    LaneCommands& commands_;
    Phase phase_ = Phase::idle;
    Uuid dragKey_;
    double downX_ = 0;
    double marqueeStart_ = 0;
};

// The context menu of a key, in order; a separator stands before "Delete Keyframe".
enum class LaneMenuAction { linear, bezier, hold, easyEase, easeIn, easeOut, deleteKey };
struct LaneMenuItem {
    LaneMenuAction action;
    std::string_view title;
    bool separatorBefore = false;
};
const std::vector<LaneMenuItem>& laneMenu();
void runMenuAction(LaneMenuAction action, LaneCommands& commands);

}  // namespace kavren::timeline

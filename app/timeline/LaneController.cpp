/*
 * Turns the lane's pointer events into editor commands. A press either hits a key, which selects
 * it (or, on a double-click, starts a value edit), or misses and starts a marquee. Drag events
 * move the pressed key by the offset from the press. A release settles a marquee against the
 * model's stored track and returns to idle. The phase carries the gesture from one call to the
 * next, so drags and marquees only take effect after a press; a drag in any other phase does
 * nothing. The key's context menu and its dispatch to LaneCommands live here too.
 */
#include "app/timeline/LaneController.h"

#include <algorithm>

#include "model/animation/KeyframeOps.h"

namespace kavren::timeline {

std::optional<Uuid> hitKey(double x, const LaneKeys& lane) {
    return KeyframeOps::keyID(x, lane.keys, lane.pixelsPerSecond, kKeyHitRadius);
}

std::set<Uuid> marqueeKeys(const AnimProp1& track, double startX, double endX, double pixelsPerSecond) {
    // The negated test also turns away NaN, since every comparison with NaN is false. Example: at
    // 90 px/s a marquee from x 45 to x 180 asks for the keys between 0.5 s and 2 s.
    if (!(pixelsPerSecond > 0)) return {};
    return KeyframeOps::keysInRange(track, startX / pixelsPerSecond, endX / pixelsPerSecond);
}

void LaneController::handle(const LaneInput& input, const LaneKeys& lane) {
    switch (input.kind) {
    case LaneInput::Kind::press: press(input, lane); break;
    case LaneInput::Kind::drag:
        // The copy modifier counts only at the drag's first event: the editor ignores the repeats.
        if (phase_ == Phase::keyPressed) {
            commands_.beginKeyDrag(dragKey_, input.copy);
            // The offset is measured from the press, not from the previous event: a press at 100
            // then drags to 130 and 150 send 30 and 50.
            commands_.updateKeyDrag(input.x - downX_, input.shift);
        }
        break;
    case LaneInput::Kind::release: release(input, lane); break;
    }
}

void LaneController::press(const LaneInput& input, const LaneKeys& lane) {
    const auto key = hitKey(input.x, lane);
    if (!key) {
        // A miss records only where the marquee began; nothing is selected until release.
        phase_ = Phase::marquee;
        marqueeStart_ = input.x;
        return;
    }
    phase_ = Phase::keyPressed;
    dragKey_ = *key;
    downX_ = input.x;
    if (input.clickCount >= 2)
        commands_.beginKeyValueEdit(*key);
    else
        commands_.clickKey(*key, input.shift);
}

void LaneController::release(const LaneInput& input, const LaneKeys& lane) {
    // From any other phase a release only resets, and endKeyDrag runs on every release, so a key
    // drag opened by drag events is always closed here.
    if (phase_ == Phase::marquee) {
        // The model's track, not the keys the press saw: a drag elsewhere may have moved them since.
        if (const auto track = commands_.storedTrack()) {
            std::set<Uuid> ids = marqueeKeys(*track, marqueeStart_, input.x, lane.pixelsPerSecond);
            commands_.focusTrack();
            // The earlier selection joins the marquee's ids for a Shift release; ids already
            // present stay once, since it is a set.
            if (input.shift) ids.merge(commands_.selectedKeyIDs());
            commands_.selectKeys(ids);
        }
    }
    phase_ = Phase::idle;
    commands_.endKeyDrag();
}

std::optional<Uuid> LaneController::contextPress(double x, const LaneKeys& lane) {
    const auto key = hitKey(x, lane);
    // The right-pressed key replaces the selection, not adds to it, so the menu's actions apply to
    // that key alone.
    if (key) commands_.clickKey(*key, false);
    return key;
}

const std::vector<LaneMenuItem>& laneMenu() {
    // Built once on the first call; the returned reference stays valid for the rest of the
    // program.
    static const std::vector<LaneMenuItem> items = {
        {LaneMenuAction::linear, "Linear"},
        {LaneMenuAction::bezier, "Bezier"},
        {LaneMenuAction::hold, "Hold"},
        {LaneMenuAction::easyEase, "Easy Ease"},
        {LaneMenuAction::easeIn, "Ease In"},
        {LaneMenuAction::easeOut, "Ease Out"},
        {LaneMenuAction::deleteKey, "Delete Keyframe", true},
    };
    return items;
}

void runMenuAction(LaneMenuAction action, LaneCommands& commands) {
    switch (action) {
    case LaneMenuAction::linear: commands.setSelectedInterpolation(KeyInterpolation::linear); break;
    // "Easy Ease" is the Bezier mode by another name.
    case LaneMenuAction::bezier:
    case LaneMenuAction::easyEase: commands.setSelectedInterpolation(KeyInterpolation::ease); break;
    case LaneMenuAction::hold: commands.setSelectedInterpolation(KeyInterpolation::hold); break;
    // Ease In eases only the incoming side and Ease Out only the outgoing side.
    case LaneMenuAction::easeIn: commands.setSelectedEase(true, false); break;
    case LaneMenuAction::easeOut: commands.setSelectedEase(false, true); break;
    case LaneMenuAction::deleteKey: commands.deleteSelectedKeys(); break;
    }
}

}  // namespace kavren::timeline

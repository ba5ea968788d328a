/*
 * Turns a text's animators into values for one moment and then into looks for single characters.
 * evaluateAnimators runs once per frame; characterLook runs once per character and tests each
 * animator with inRange on that character's index and its line's count. Percent properties are
 * divided by 100 here, so everything after works in fractions.
 */
#include "app/render/raster/TextAnimators.h"

#include "model/animation/Evaluate.h"

namespace kavren::Raster {

std::vector<AnimatorValues> evaluateAnimators(const std::vector<TextAnimator>& animators, double time, double seed) {
    std::vector<AnimatorValues> out;
    out.reserve(animators.size());
    for (const TextAnimator& a : animators) {
        AnimatorValues v;
        v.kind = a.kind;
        v.x = evaluateProp(a.positionX, time, seed + 1);
        v.y = evaluateProp(a.positionY, time, seed + 2);
        // Percent to fraction: an opacity of 50 becomes 0.5 and a scale of 150 becomes 1.5.
        v.opacity = evaluateProp(a.opacity, time, seed + 3) / 100;
        v.scale = evaluateProp(a.scale, time, seed + 4) / 100;
        v.start = evaluateProp(a.rangeStart, time, seed + 11) / 100;
        v.end = evaluateProp(a.rangeEnd, time, seed + 12) / 100;
        v.offset = evaluateProp(a.rangeOffset, time, seed + 13) / 100;
        out.push_back(v);
    }
    return out;
}

bool inRange(const AnimatorValues& animator, int index, int count) {
    const double n = count;
    // Example: count 10, start 0.2, end 0.5, offset 0.1 give s = 2, e = 5, o = 1. The centres 3.5,
    // 4.5 and 5.5 fall in [3, 6), so indices 3 to 5 are selected.
    const double s = animator.start * n, e = animator.end * n, o = animator.offset * n;
    const double centre = index + 0.5;
    // std::min and std::max would let a NaN through on one side; this way it selects nothing.
    const double lo = s < e ? s : e, hi = s < e ? e : s;
    // Half-open, so a range ending where the next begins shares no character with it.
    return lo + o <= centre && centre < hi + o;
}

CharacterLook characterLook(const std::vector<AnimatorValues>& animators, int index, int count) {
    CharacterLook look;
    for (const AnimatorValues& a : animators) {
        const bool in = inRange(a, index, count);
        switch (a.kind) {
        case TextAnimatorKind::position:
            // Added only in range: an offset that is not finite must not reach the others.
            if (in) look.dx += a.x, look.dy += a.y;
            break;
        case TextAnimatorKind::opacity:
            if (in) look.alpha *= a.opacity;
            break;
        case TextAnimatorKind::scale:
            if (in) look.scale *= a.scale;
            break;
        case TextAnimatorKind::typewriter:
            // Example: start 0 and end 0.5 on four characters keep indices 0 and 1 (centres below
            // 2) and hide the other two.
            if (!in) look.alpha = 0;
            break;
        }
    }
    return look;
}

}  // namespace kavren::Raster

#pragma once

// What a text's animators do to one character: its offset, opacity and scale. Ranges count the
// characters of each line separately, as percent of that line's count, and compare against the
// character's centre (index + 0.5).

#include <vector>

#include "model/project/TextContent.h"

namespace kavren::Raster {

// One animator's values at one time; the same for every character of the text.
struct AnimatorValues {
    TextAnimatorKind kind = TextAnimatorKind::position;
    double start = 0, end = 0, offset = 0;  // fractions of a line's characters
    double x = 0, y = 0;                    // pixels
    double opacity = 1, scale = 1;          // fractions
    friend bool operator==(const AnimatorValues&, const AnimatorValues&) = default;
};

// The animators at `time`, in list order. Each value is read with the layer seed plus its own
// offset: position x + 1, y + 2, opacity + 3, scale + 4, range start + 11, end + 12, offset + 13.
std::vector<AnimatorValues> evaluateAnimators(const std::vector<TextAnimator>& animators, double time, double seed);

// Whether the character at `index` of a line of `count` characters lies in the animator's range:
// min(s, e) + o ≤ index + 0.5 < max(s, e) + o, with s, e and o scaled by the count. A range with a
// value that is not a number holds no character.
bool inRange(const AnimatorValues& animator, int index, int count);

struct CharacterLook {
    double dx = 0, dy = 0;  // pixels, y down
    double alpha = 1;
    double scale = 1;  // about the centre of the character's cell
};

// Every animator applied in order: position adds its offset in range; opacity and scale multiply
// in range; typewriter hides the characters out of its range. Values are not clamped: the caller
// decides what an alpha above 1 or a negative scale draws.
CharacterLook characterLook(const std::vector<AnimatorValues>& animators, int index, int count);

}  // namespace kavren::Raster

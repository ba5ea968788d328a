#pragma once

#include <QString>

namespace kavren {

// Seconds from a typed time or duration: "h:m:s:f" or "m:s:f" (":" and ";" both separate, empty
// pieces are dropped, every piece a whole number text) at max(1, fps) frames per second; any other
// form is read whole as seconds. Never fails: unreadable text, and a sum that is not finite, give 0.
// "1:30" is two pieces and so reads as 0, not as minutes and seconds.
double parseTimecode(const QString& text, double fps);

}  // namespace kavren

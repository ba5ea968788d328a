#pragma once

#include <QIcon>

namespace kavren {

// The number row's two switch icons, drawn rather than loaded, square, `size` points on a side.
// The stopwatch is filled in the accent colour when the property is animated, an outline in the dim
// colour otherwise; the diamond is filled in the key colour when a key sits at the playhead, an
// outline in the dim colour otherwise.
QIcon stopwatchIcon(bool animated, int size);
QIcon diamondIcon(bool keyed, int size);

}  // namespace kavren

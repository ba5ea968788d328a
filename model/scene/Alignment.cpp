#include "model/scene/Alignment.h"

namespace kavren {

double alignedAnchor(double compExtent, double layerExtent, double anchor, AlignSide side) {
    switch (side) {
    case AlignSide::start: return anchor;
    // Halves first: (comp - layer) * 0.5 would overflow for extents near the largest double.
    case AlignSide::center: return anchor + (compExtent * 0.5 - layerExtent * 0.5);
    case AlignSide::end: return anchor + (compExtent - layerExtent);
    }
    return anchor;
}

}  // namespace kavren

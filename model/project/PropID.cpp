/*
 * Maps each transform property to the title shown beside it and gives the fixed order in which a
 * 2D or 3D layer lists them. title3D defers to title except for rotation. transformProperties
 * returns references to two function-local static lists, built once on first use and shared by
 * every caller.
 */
#include "model/project/PropID.h"

namespace kavren {

std::string_view title(PropID id) {
    switch (id) {
    case PropID::anchorX: return "Anchor X";
    case PropID::anchorY: return "Anchor Y";
    case PropID::anchorZ: return "Anchor Z";
    case PropID::positionX: return "Position X";
    case PropID::positionY: return "Position Y";
    case PropID::positionZ: return "Position Z";
    case PropID::scaleX: return "Scale X";
    case PropID::scaleY: return "Scale Y";
    case PropID::scaleZ: return "Scale Z";
    case PropID::rotation: return "Rotation";
    case PropID::orientationX: return "Orientation X";
    case PropID::orientationY: return "Orientation Y";
    case PropID::orientationZ: return "Orientation Z";
    case PropID::rotationX: return "X Rotation";
    case PropID::rotationY: return "Y Rotation";
    case PropID::opacity: return "Opacity";
    }
    // A value outside the sixteen named cases falls through the switch and gets an empty title.
    return {};
}

std::string_view title3D(PropID id) { return id == PropID::rotation ? std::string_view("Z Rotation") : title(id); }

const std::vector<PropID>& transformProperties(bool is3D) {
    using enum PropID;
    static const std::vector<PropID> flat{anchorX, anchorY, positionX, positionY, scaleX, scaleY, rotation, opacity};
    // Rotation stands after rotationY here, so with title3D the three rotation rows read X, Y, Z
    // in order.
    static const std::vector<PropID> spatial{anchorX,   anchorY,   anchorZ,  positionX,    positionY,    positionZ,
                                             scaleX,    scaleY,    scaleZ,   orientationX, orientationY, orientationZ,
                                             rotationX, rotationY, rotation, opacity};
    return is3D ? spatial : flat;
}

}  // namespace kavren

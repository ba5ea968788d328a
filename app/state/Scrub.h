#pragma once

#include "model/core/Uuid.h"

namespace kavren {

// The pointer drag in progress, in the timeline or the viewer. Equal when the kind and its payload
// are equal; there is no order and no hash, and it is never stored in a file. Build it through the
// factories, which leave the ids a kind does not carry nil, so that plain comparison is exact.
class Scrub {
public:
    enum class Kind { slide, trimIn, trimOut, moveLayer, maskPoint, playhead, workStart, workEnd };

    // A layer's bar as a whole: in point, out point and start time move together.
    static Scrub slide(const Uuid& layerID) { return {Kind::slide, layerID, {}}; }
    static Scrub trimIn(const Uuid& layerID) { return {Kind::trimIn, layerID, {}}; }
    static Scrub trimOut(const Uuid& layerID) { return {Kind::trimOut, layerID, {}}; }
    // A layer's position, dragged in the viewer.
    static Scrub moveLayer(const Uuid& layerID) { return {Kind::moveLayer, layerID, {}}; }
    // One vertex of a pen mask, dragged in the viewer.
    static Scrub maskPoint(const Uuid& maskID, const Uuid& pointID) { return {Kind::maskPoint, maskID, pointID}; }
    // The current time; also a viewer drag that picked nothing.
    static Scrub playhead() { return {Kind::playhead, {}, {}}; }
    static Scrub workStart() { return {Kind::workStart, {}, {}}; }
    static Scrub workEnd() { return {Kind::workEnd, {}, {}}; }

    Kind kind() const { return kind_; }
    // The layer of slide, trimIn, trimOut and moveLayer; the mask of maskPoint; nil otherwise.
    const Uuid& id() const { return id_; }
    // The vertex of maskPoint; nil otherwise.
    const Uuid& pointID() const { return pointID_; }

    friend bool operator==(const Scrub&, const Scrub&) = default;

private:
    Scrub(Kind kind, const Uuid& id, const Uuid& pointID) : kind_(kind), id_(id), pointID_(pointID) {}

    Kind kind_;
    Uuid id_;
    Uuid pointID_;
};

}  // namespace kavren

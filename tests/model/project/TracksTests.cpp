/*
 * Tests the timeline track model. TrackProp names one animatable track, either a transform
 * property picked by PropID or one of three camera settings, and supplies its titles and scrub
 * scale. readTrack and writeTrack get and set that track's AnimProp1 on a Layer, and do nothing
 * for camera tracks when the layer has no camera settings. trackLanes turns a layer into the
 * ordered header and property rows of the timeline. Those rows depend on the layer's 3D flag, an
 * optional PropID filter and, for camera layers with settings, a camera section.
 */
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include <gtest/gtest.h>

#include "model/project/TrackLanes.h"
#include "model/project/Tracks.h"

namespace kavren {
namespace tracks_tests {

Layer cameraLayer() {
    // The camera is 3D, with settings whose zoom reads back as 2666 and whose aperture reads as
    // 5.6, a value not among the arguments.
    Layer l("Camera", LayerKind::camera, 1920, 1080, 10);
    l.is3D = true;
    l.camera = CameraSettings(CameraNodeType::oneNode, 2666, 50, 2666, 1920, 1080);
    return l;
}

TEST(TrackProp, TitlesAndScrubScales) {
    struct Row {
        TrackProp track;
        std::string title, title3D;
        double scrub;
    };
    using enum PropID;
    const auto t = [](PropID id) { return TrackProp::transform(id); };
    // Only Rotation changes title in 3D, to Z Rotation. Scrub scales are 1 for anchor, position
    // and scale, 0.4 for rotations and orientations, 0.25 for opacity, 2 for zoom and focus, and
    // 0.02 for aperture.
    const std::vector<Row> rows{
        {t(anchorX), "Anchor X", "Anchor X", 1.0},
        {t(anchorZ), "Anchor Z", "Anchor Z", 1.0},
        {t(positionY), "Position Y", "Position Y", 1.0},
        {t(scaleZ), "Scale Z", "Scale Z", 1.0},
        {t(rotation), "Rotation", "Z Rotation", 0.4},
        {t(orientationX), "Orientation X", "Orientation X", 0.4},
        {t(orientationZ), "Orientation Z", "Orientation Z", 0.4},
        {t(rotationX), "X Rotation", "X Rotation", 0.4},
        {t(rotationY), "Y Rotation", "Y Rotation", 0.4},
        {t(opacity), "Opacity", "Opacity", 0.25},
        {TrackProp::cameraZoom(), "Zoom", "Zoom", 2.0},
        {TrackProp::cameraFocus(), "Focus Distance", "Focus Distance", 2.0},
        {TrackProp::cameraAperture(), "Aperture", "Aperture", 0.02},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.title);
        EXPECT_EQ(r.track.title(), r.title);
        EXPECT_EQ(r.track.title3D(), r.title3D);
        // Scales are compared exactly as doubles.
        EXPECT_EQ(r.track.scrubScale(), r.scrub);
    }
}

TEST(TrackProp, EqualityAndHashing) {
    EXPECT_EQ(TrackProp::transform(PropID::opacity), TrackProp::transform(PropID::opacity));
    EXPECT_NE(TrackProp::transform(PropID::opacity), TrackProp::transform(PropID::rotation));
    EXPECT_NE(TrackProp::transform(PropID::anchorX), TrackProp::cameraZoom());
    EXPECT_EQ(TrackProp::cameraZoom(), TrackProp::cameraZoom());
    // Camera tracks have no PropID.
    EXPECT_EQ(TrackProp::cameraZoom().propID(), std::nullopt);
    EXPECT_EQ(TrackProp::transform(PropID::scaleY).propID(), PropID::scaleY);

    std::unordered_set<TrackProp> tracks{TrackProp::cameraZoom(), TrackProp::cameraFocus(), TrackProp::cameraAperture(),
                                         TrackProp::cameraZoom()};
    for (const auto id : json::allCases<PropID>()) tracks.insert(TrackProp::transform(id));
    // Three camera tracks, with the repeated zoom collapsing into one, plus one per PropID give
    // 19. So hashing agrees with equality, and PropID has 16 cases.
    EXPECT_EQ(tracks.size(), 19u);
}

TEST(Tracks, ReadAndWriteTransformTracks) {
    Layer l("Solid", LayerKind::solid, 100, 100, 5);
    // Value 3, a single hold key at time 1 with value 7, and an expression, so a write differs
    // from any default.
    const AnimProp1 keyed{3, {{Uuid::random(), 1, 7, KeyInterpolation::hold, {}, {}}}, "value * 2"};
    for (const auto id : json::allCases<PropID>()) {
        SCOPED_TRACE(std::string(json::rawValue(id)));
        const auto track = TrackProp::transform(id);
        EXPECT_EQ(readTrack(l, track), l.anim(id));
        Layer written = l;
        writeTrack(written, track, keyed);
        Layer expected = l;
        expected.setAnim(id, keyed);
        // Comparing whole layers shows that a write touches only that one property.
        EXPECT_EQ(written, expected);
        EXPECT_EQ(readTrack(written, track), keyed);
    }
}

TEST(Tracks, CameraTracksNeedCameraSettings) {
    const std::vector<TrackProp> tracks{TrackProp::cameraZoom(), TrackProp::cameraFocus(), TrackProp::cameraAperture()};
    Layer bare("Camera", LayerKind::camera, 100, 100, 5);
    for (const auto& track : tracks) {
        SCOPED_TRACE(std::string(track.title()));
        // Without camera settings, reads give nullopt and writes leave the layer equal.
        EXPECT_EQ(readTrack(bare, track), std::nullopt);
        Layer written = bare;
        writeTrack(written, track, AnimProp1::constant(9));
        EXPECT_EQ(written, bare);
    }

    Layer cam = cameraLayer();
    EXPECT_EQ(readTrack(cam, TrackProp::cameraZoom()), cam.camera->zoom);
    EXPECT_EQ(readTrack(cam, TrackProp::cameraAperture()), AnimProp1::constant(5.6));
    writeTrack(cam, TrackProp::cameraFocus(), AnimProp1::constant(900));
    EXPECT_EQ(cam.camera->focusDistance, AnimProp1::constant(900));
    // Writing the focus distance leaves zoom alone.
    EXPECT_EQ(cam.camera->zoom, AnimProp1::constant(2666));

    // Any kind with camera settings reads them; the lanes, though, are for camera layers only.
    Layer light("Light", LayerKind::light, 100, 100, 5);
    light.camera = cam.camera;
    // The light shares cam's settings after the focus write, so it reads 900.
    EXPECT_EQ(readTrack(light, TrackProp::cameraFocus()), AnimProp1::constant(900));
}

std::vector<std::string> ids(const std::vector<TrackLane>& lanes) {
    std::vector<std::string> out;
    for (const auto& l : lanes) out.push_back(l.id);
    return out;
}

TEST(TrackLanes, TwoDAndThreeDLayers) {
    Layer l("Solid", LayerKind::solid, 100, 100, 5);
    const auto flat = trackLanes(l, std::nullopt);
    // A 2D layer gets a header followed by eight properties in a fixed display order.
    EXPECT_EQ(ids(flat),
              (std::vector<std::string>{"header-transform", "xf-anchorX", "xf-anchorY", "xf-positionX", "xf-positionY",
                                        "xf-scaleX", "xf-scaleY", "xf-rotation", "xf-opacity"}));
    // A lane is an id, a header or property payload, and a title; a header lane has no track.
    EXPECT_EQ(flat[0], (TrackLane{"header-transform", TrackLane::Header{"Transform"}, "Transform"}));
    EXPECT_EQ(flat[0].track(), nullptr);
    EXPECT_EQ(flat[7],
              (TrackLane{"xf-rotation", TrackLane::Property{TrackProp::transform(PropID::rotation)}, "Rotation"}));

    l.is3D = true;
    const auto spatial = trackLanes(l, std::nullopt);
    // 3D adds eight lanes, 17 in all. The rotations end with the Z one under the id xf-rotation,
    // and opacity stays last.
    ASSERT_EQ(spatial.size(), 17u);
    EXPECT_EQ(spatial[15].id, "xf-rotation");
    EXPECT_EQ(spatial[15].title, "Z Rotation");
    EXPECT_EQ(spatial[14].id, "xf-rotationY");
    ASSERT_NE(spatial[16].track(), nullptr);
    EXPECT_EQ(*spatial[16].track(), TrackProp::transform(PropID::opacity));

    // Ids are unique and the same for the same property in 2D and 3D.
    const auto all = ids(spatial);
    EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), all.size());
    // Every 2D id appears in the 3D list, so a lane keeps its id when the layer switches to 3D.
    for (const auto& id : ids(flat)) EXPECT_NE(std::find(all.begin(), all.end(), id), all.end()) << id;
}

TEST(TrackLanes, Filters) {
    struct Row {
        std::string name;
        std::optional<std::set<PropID>> filter;
        bool is3D;
        std::vector<std::string> expected;
    };
    // nullopt shows every property. A set keeps only the listed properties the layer shows, in
    // display order, and always keeps the header; anchorZ is dropped on a 2D layer.
    const std::vector<Row> rows{
        {"opacity and a 3D-only entry on 2D",
         std::set{PropID::opacity, PropID::anchorZ},
         false,
         {"header-transform", "xf-opacity"}},
        {"same filter on 3D",
         std::set{PropID::opacity, PropID::anchorZ},
         true,
         {"header-transform", "xf-anchorZ", "xf-opacity"}},
        {"empty filter", std::set<PropID>{}, false, {"header-transform"}},
        {"display order, not filter order",
         std::set{PropID::opacity, PropID::rotation, PropID::anchorX},
         false,
         {"header-transform", "xf-anchorX", "xf-rotation", "xf-opacity"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Layer l("Solid", LayerKind::solid, 100, 100, 5);
        l.is3D = r.is3D;
        EXPECT_EQ(ids(trackLanes(l, r.filter)), r.expected);
    }
}

TEST(TrackLanes, CameraRows) {
    const Layer cam = cameraLayer();
    // An empty filter still leaves the camera section: the transform header, the camera header and
    // three camera lanes whose ids are cam- plus the title.
    const auto lanes = trackLanes(cam, std::set<PropID>{});
    ASSERT_EQ(lanes.size(), 5u);
    EXPECT_EQ(lanes[1], (TrackLane{"header-camera", TrackLane::Header{"Camera Options"}, "Camera Options"}));
    EXPECT_EQ(lanes[2], (TrackLane{"cam-Zoom", TrackLane::Property{TrackProp::cameraZoom()}, "Zoom"}));
    EXPECT_EQ(lanes[3],
              (TrackLane{"cam-Focus Distance", TrackLane::Property{TrackProp::cameraFocus()}, "Focus Distance"}));
    EXPECT_EQ(lanes[4], (TrackLane{"cam-Aperture", TrackLane::Property{TrackProp::cameraAperture()}, "Aperture"}));

    Layer twoD = cam;
    twoD.is3D = false;
    // 9 2D transform lanes plus 4 camera lanes.
    EXPECT_EQ(trackLanes(twoD, std::nullopt).size(), 9u + 4u);  // camera rows do not depend on 3D

    Layer bare = cam;
    bare.camera.reset();
    // Without settings, or on a light with settings, there is no camera section, which leaves the
    // 17 3D transform lanes.
    EXPECT_EQ(trackLanes(bare, std::nullopt).size(), 17u);
    Layer light = cam;
    light.kind = LayerKind::light;
    EXPECT_EQ(trackLanes(light, std::nullopt).size(), 17u);
}

TEST(KeyValuePrompt, EqualityOverAllFields) {
    const KeyValuePrompt a{Uuid::random(), TrackProp::transform(PropID::opacity), Uuid::random(), "50"};
    KeyValuePrompt b = a;
    EXPECT_EQ(a, b);
    b.text = "50.0";
    // Text is compared as written, so 50 and 50.0 differ.
    EXPECT_NE(a, b);
    b = a;
    b.prop = TrackProp::cameraZoom();
    EXPECT_NE(a, b);
}

}  // namespace tracks_tests
}  // namespace kavren

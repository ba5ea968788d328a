/*
 * Builds the starting project: one 1920 × 1080, 30 fps, 8 second composition holding a shape
 * rectangle, a rotating shape ellipse, a title with a typewriter animator, a camera parented to a
 * null rig, and a point light. The composition is made first because every LayerFactory call reads
 * its size and duration. Each layer is then adjusted by hand and the stack is moved into the
 * composition in top-to-bottom order.
 */
#include "model/project/LayerFactories.h"
#include "model/project/Project.h"

namespace kavren {

Project Project::makeDefault() {
    // All four values lie inside the limits the constructor clamps to, so they are kept as given.
    auto comp = Composition::make("Comp 1", 1920, 1080, 30, 8);
    comp.background = RGBA{0.09, 0.09, 0.1, 1};
    comp.markers.push_back(Marker{Uuid::random(), 2, 0, "Intro"});

    Layer rectangle = LayerFactory::shape("Rectangle", comp, ShapeItem::box(ShapeItemKind::rectangle, 920, 520, 28),
                                          RGBA{0.16, 0.17, 0.2, 1}, RGBA::gold);
    rectangle.label = 1;

    Layer ellipse = LayerFactory::shape("Ellipse", comp, ShapeItem::box(ShapeItemKind::ellipse, 420, 420, 0),
                                        RGBA::gold, RGBA::white);
    ellipse.label = 5;
    ellipse.rotation.upsertKey(0, 0, KeyInterpolation::ease);
    ellipse.rotation.upsertKey(8, 180, KeyInterpolation::ease);
    // The guard keeps front() off an empty key list; front() on an empty list is undefined.
    if (!ellipse.rotation.keyframes.empty())
        ellipse.rotation.applyInterpolation(KeyInterpolation::ease, ellipse.rotation.keyframes.front().id);

    Layer title = LayerFactory::text("Title", comp, "Kavren VFX", 120);
    // 1080 × 0.42 = 453.6, which puts the title above the vertical centre of 540.
    title.positionY = AnimProp1::constant(1080 * 0.42);
    title.label = 8;
    if (title.text) title.text->animators = {TextAnimator::typewriter(2.4)};

    Layer rig = LayerFactory::null("Camera Rig", comp);
    Layer camera = LayerFactory::camera("Camera", comp, CameraNodeType::twoNode);
    camera.parentID = rig.id;
    camera.is3D = true;
    Layer light = LayerFactory::light("Key Light", comp, LightType::point);
    light.is3D = true;
    light.positionZ = AnimProp1::constant(-700);
    light.positionY = AnimProp1::constant(345.6);

    // Index 0 is drawn last, so the title ends up on top and the rig at the bottom. The rig's id
    // was copied into camera.parentID before the move, so the link still holds.
    comp.layers = {std::move(title), std::move(ellipse), std::move(rectangle),
                   std::move(light), std::move(camera),  std::move(rig)};
    return Project("Untitled Project", {}, {std::move(comp)}, {}, {});
}

}  // namespace kavren

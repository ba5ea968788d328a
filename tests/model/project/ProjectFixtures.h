/*
 * Builds the shared test project. richProject makes two bins, the outer one at top level and the
 * inner one inside it, plus a video and an image footage item and two compositions. Nested holds
 * one solid. Main holds twelve layers, one render item per codec, and every bin, folder and parent
 * link. The ids that everyOptionalField needs are built before it runs. Tests reach into main's
 * layers, effects and render items by index, so the order of main.layers and of each list is part
 * of the contract. animated supplies the three-key properties.
 */
#pragma once

#include "model/effects/EffectKind.h"
#include "model/project/LayerFactories.h"
#include "model/project/Project.h"

// A project that uses every layer kind, every optional field of every record, every effect kind,
// every mask, text animator, shape item, codec and interpolation, with keys and expressions.
namespace kavren::fixtures {

// Starts from a constant a and adds keys at 0, 1.5 and 3 with values a, b and a + b, one per
// interpolation. For example, animated(0, 30) gives 0, 30, 30. Only the middle key gets custom
// eases.
inline AnimProp1 animated(double a, double b) {
    AnimProp1 p = AnimProp1::constant(a);
    p.upsertKey(0, a, KeyInterpolation::linear);
    p.upsertKey(1.5, b, KeyInterpolation::ease);
    p.upsertKey(3, a + b, KeyInterpolation::hold);
    p.keyframes[1].easeIn = TemporalEase{70, -12.5};
    p.keyframes[1].easeOut = TemporalEase::easy;
    return p;
}

// Fills every field of one layer, including those that belong to other layer kinds, and links it
// to a parent, a footage item and a nested composition through the ids passed in.
inline Layer everyOptionalField(const Composition& comp, const Uuid& parent, const Uuid& footage, const Uuid& nested) {
    Layer l = LayerFactory::text("Everything", comp, "Line one\nzwei \xC3\xBC", 64);
    l.label = 11;
    l.solo = l.shy = l.locked = l.motionBlur = true;
    l.audioOn = false;
    l.draftQuality = true;
    l.frameBlend = true;
    l.effectsOn = false;
    l.adjustmentOn = true;
    l.blendMode = LayerBlendMode::luminosity;
    l.trackMatte = TrackMatte::lumaInverted;
    l.parentID = parent;
    l.inPoint = 0.5;
    l.outPoint = 3.25;
    l.startTime = -1;
    l.timeStretch = 250;
    l.footageID = footage;
    l.solidColor = RGBA{0.1, 0.2, 0.3, 0.4};
    l.solidWidth = 321;
    l.solidHeight = 123;
    l.solidPixelAspect = 1.0926;
    l.text->color.g = animated(0, 1);
    l.text->tracking = -3;
    // Adds one animator per text animator kind, each named by that kind's raw value.
    for (auto kind : json::allCases<TextAnimatorKind>()) {
        auto a = TextAnimator::typewriter(2);
        a.kind = kind;
        a.name = std::string(json::rawValue(kind));
        a.positionX = animated(0, 30);
        a.rangeOffset.expression = "time * 10";
        l.text->animators.push_back(a);
    }
    ShapeItem path;
    path.id = Uuid::random();
    path.kind = ShapeItemKind::path;
    path.points = LayerFactory::penMask(200, 100).points;
    path.originX = 12;
    path.originY = -4;
    l.shape = ShapeContent({path}, false, RGBA::gold, true, RGBA::black, 2.5, true);
    l.shape->trimEnd = animated(100, 40);
    l.precompID = nested;
    l.camera = CameraSettings(CameraNodeType::oneNode, 900, 35, 1200, comp.width, comp.height);
    l.camera->depthOfField = true;
    l.light = LightSettings(LightType::spot, RGBA{1, 0.9, 0.8, 1}, 150, comp.width, comp.height, true);
    l.light->falloff = animated(0, 200);
    // Animates every property by PropID, the first value being the enum's integer, so the property
    // with value 2 gets keys 2, 7 and 9.
    for (auto p : json::allCases<PropID>()) l.prop(p) = animated(static_cast<double>(static_cast<int>(p)), 7);
    l.rotation.expression = "wiggle(3, 20)";
    // Three masks, each given a different mode or flag below, so every mask option is written.
    l.masks = {LayerFactory::rectangleMask(comp.width, comp.height), LayerFactory::ellipseMask(100, 50),
               LayerFactory::penMask(comp.width, comp.height)};
    l.masks[0].mode = MaskMode::subtract;
    l.masks[1].mode = MaskMode::intersect;
    l.masks[1].inverted = true;
    l.masks[2].closed = false;
    l.masks[2].feather = animated(0, 25);
    l.markers = {Marker{Uuid::random(), 1, 0.5, "Beat \xE2\x80\x9Cone\xE2\x80\x9D"}};
    return l;
}

inline Project richProject() {
    // The outer bin has no parent, and inner names outer.id, which makes one level of folder
    // nesting.
    const ProjectBin outer{Uuid::random(), "Footage", std::nullopt, 1};
    const ProjectBin inner{Uuid::random(), "Stills", outer.id, 0};
    const FootageItem movie{Uuid::random(), "clip.mov", "/media/clip.mov",  FootageKind::video, 1920,
                            1080,           4.5,        23.976023976023978, outer.id,           3};
    const FootageItem still{
        Uuid::random(), "plate.png", "/media/plate.png", FootageKind::image, 3000, 2000, 0, 0, std::nullopt, 0};

    // Uses a frame rate and size different from main, filed in the inner bin.
    auto nested = Composition::make("Nested", 640, 360, 24, 2);
    nested.folderID = inner.id;
    nested.layers.push_back(LayerFactory::solid("Red", nested, RGBA{1, 0, 0, 1}, std::nullopt, std::nullopt));

    auto main = Composition::make("Main", 1920, 1080, 29.97002997002997, 12);
    main.background = RGBA{0.2, 0.25, 0.3, 1};
    main.markers = {Marker{Uuid::random(), 0, 0, ""}, Marker{Uuid::random(), 4, 2, "Chorus"}};
    main.workAreaStart = 1;
    main.workAreaEnd = 9;
    main.hideShy = main.motionBlurEnabled = main.dropFrame = main.preserveFrameRate = main.preserveResolution = true;
    main.shutterAngle = 270;
    main.shutterPhase = -45;
    main.motionBlurSamples = 32;
    main.pixelAspect = 0.9;
    main.previewScale = 0.5;
    main.startTimecode = 3600;
    main.resizeAnchor = "Top Left";
    main.label = 6;

    ShapeItem box;
    box.id = Uuid::random();
    box.kind = ShapeItemKind::rectangle;
    box.width = 300;
    box.height = 200;
    box.cornerRadius = 16;

    Layer rig = LayerFactory::null("Rig", main);
    Layer adjustment = LayerFactory::adjustment("Grade", main);
    // One instance of each effect kind goes on the adjustment layer. Only lut gets a file path and
    // only fill is disabled. Each effect's first parameter is animated, and the b channel of its
    // first color gets an expression.
    for (auto kind : json::allCases<EffectKind>()) {
        auto e = EffectInstance::make(kind);
        if (kind == EffectKind::lut) e.lutPath = "/luts/film.cube";
        if (kind == EffectKind::fill) e.enabled = false;
        if (!e.params.empty()) e.params.begin()->second = animated(1, 2);
        if (!e.colors.empty()) e.colors.begin()->second.b.expression = "value / 2";
        adjustment.effects.push_back(e);
    }

    // Covers a light whose castsShadows holds no value, beside the "Key" spot light that keeps its
    // own.
    Layer lightNoShadowKey = LayerFactory::light("Fill", main, LightType::ambient);
    lightNoShadowKey.light->castsShadows.reset();

    // The tests depend on these positions: index 0 sets every field, 2 is the shape, 3 carries all
    // effects, 4 is the solid with a width, 5 is the clip and 9 is the spot light.
    main.layers = {
        everyOptionalField(main, rig.id, still.id, nested.id),
        LayerFactory::text("Title", main, "Kavren", 96),
        LayerFactory::shape("Box", main, box, RGBA::gold, RGBA::white),
        adjustment,
        LayerFactory::solid("Backdrop", main, RGBA{0, 0, 0, 1}, 4000, std::nullopt),
        LayerFactory::footage("Clip", main, movie),
        LayerFactory::footage("Plate", main, still),
        LayerFactory::precomp("Nested", main, nested.id),
        LayerFactory::camera("Camera", main, CameraNodeType::twoNode),
        LayerFactory::light("Key", main, LightType::spot),
        lightNoShadowKey,
        rig,
    };

    std::vector<RenderItem> queue;
    // One render item per codec, all rendering main. Only h264 sets the flag in the fifth field,
    // and the output extension comes from fileExtension.
    for (auto codec : json::allCases<ExportCodec>())
        queue.push_back(RenderItem{Uuid::random(), main.id, "/renders/out." + std::string(fileExtension(codec)), codec,
                                   codec == ExportCodec::h264, "waiting", 0.25, "Queued"});

    // Arguments in the Project constructor's order: name, footage, compositions, render queue,
    // bins.
    return Project("Rich \xF0\x9F\x8E\xAC", {movie, still}, {main, nested}, queue, {outer, inner});
}

}  // namespace kavren::fixtures

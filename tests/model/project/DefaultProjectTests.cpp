/*
 * Pins the project that Project::makeDefault builds. It has no footage, render queue or bins, and
 * one 1920×1080, 30 fps, 8-second composition with an "Intro" marker at 2 s. That composition has
 * six layers in a fixed order with fixed content, placement, animation and a camera parented to a
 * null rig. allIds collects the default project's ids in a fixed traversal order, and the last
 * test uses it to show that each call makes new ids and that two default projects differ only in
 * those ids.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/animation/Evaluate.h"
#include "model/project/LayerFactories.h"
#include "model/project/ProjectFile.h"

namespace kavren {
namespace default_project_tests {

// The order is fixed: composition, its markers, then for each layer its id, the keys of each
// PropID, its text animators with their rangeEnd keys, and its shape items. Index i therefore
// names the matching object in two projects built the same way.
std::vector<Uuid> allIds(const Project& p) {
    std::vector<Uuid> ids;
    for (const auto& c : p.compositions) {
        ids.push_back(c.id);
        for (const auto& m : c.markers) ids.push_back(m.id);
        for (const auto& l : c.layers) {
            ids.push_back(l.id);
            // prop(pid) reaches each animatable property through the PropID enumeration, so keys
            // on any property are collected.
            for (auto pid : json::allCases<PropID>())
                for (const auto& k : l.prop(pid).keyframes) ids.push_back(k.id);
            if (l.text)
                for (const auto& a : l.text->animators) {
                    ids.push_back(a.id);
                    for (const auto& k : a.rangeEnd.keyframes) ids.push_back(k.id);
                }
            if (l.shape)
                for (const auto& item : l.shape->items) ids.push_back(item.id);
        }
    }
    return ids;
}

TEST(DefaultProject, Composition) {
    const Project p = Project::makeDefault();
    EXPECT_EQ(p.name, "Untitled Project");
    EXPECT_EQ(p.format, "kavrenvfx");
    EXPECT_EQ(p.version, 1);
    EXPECT_TRUE(p.footage.empty() && p.renderQueue.empty() && p.bins.empty());
    ASSERT_EQ(p.compositions.size(), 1u);
    const auto& c = p.compositions[0];
    EXPECT_EQ(c.name, "Comp 1");
    EXPECT_EQ(c.width, 1920);
    EXPECT_EQ(c.height, 1080);
    EXPECT_EQ(c.fps, 30);
    EXPECT_EQ(c.duration, 8);
    // The default project's background differs from the default that Composition::make gives.
    EXPECT_EQ(c.background, (RGBA{0.09, 0.09, 0.1, 1}));
    ASSERT_EQ(c.markers.size(), 1u);
    EXPECT_EQ(c.markers[0].time, 2);
    EXPECT_EQ(c.markers[0].duration, 0);
    EXPECT_EQ(c.markers[0].comment, "Intro");
    EXPECT_EQ(c.workAreaStart, 0);
    EXPECT_EQ(c.workAreaEnd, 8);
    EXPECT_EQ(c.rendererName, "Classic 3D");
    EXPECT_FALSE(c.folderID);
}

TEST(DefaultProject, Layers) {
    const Project p = Project::makeDefault();
    const auto& c = p.compositions[0];
    struct Row {
        const char* name;
        LayerKind kind;
        std::int64_t label;
    };
    // Rows follow the layer order; the labels are stored numbers and are compared as they stand.
    const std::vector<Row> rows{{"Title", LayerKind::text, 8},      {"Ellipse", LayerKind::shape, 5},
                                {"Rectangle", LayerKind::shape, 1}, {"Key Light", LayerKind::light, 0},
                                {"Camera", LayerKind::camera, 0},   {"Camera Rig", LayerKind::nullObject, 0}};
    ASSERT_EQ(c.layers.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        const auto& l = c.layers[i];
        EXPECT_EQ(l.name, rows[i].name);
        EXPECT_EQ(l.kind, rows[i].kind);
        EXPECT_EQ(l.label, rows[i].label);
        EXPECT_EQ(l.inPoint, 0);
        EXPECT_EQ(l.outPoint, 8);
        EXPECT_TRUE(l.masks.empty() && l.effects.empty() && l.markers.empty());
        for (auto pid : json::allCases<PropID>()) EXPECT_FALSE(l.prop(pid).expression);
        // Only the camera, at index 4, has a parent.
        EXPECT_EQ(l.parentID.has_value(), i == 4);
    }
    const auto& title = c.layers[0];
    const auto& ellipse = c.layers[1];
    const auto& rectangle = c.layers[2];
    const auto& light = c.layers[3];
    const auto& camera = c.layers[4];
    const auto& rig = c.layers[5];

    ASSERT_TRUE(title.text);
    EXPECT_EQ(title.text->string, "Kavren VFX");
    EXPECT_EQ(title.text->fontName, "Helvetica Neue");
    EXPECT_EQ(title.text->fontSize, 120);
    EXPECT_EQ(title.text->alignment, TextAlign::center);
    const auto raster = textRasterSize(title.text);
    // The anchor is half the text raster size, so a change to the string, font or size changes the
    // expected anchor too.
    EXPECT_EQ(title.anchorX, AnimProp1::constant(raster.width / 2));
    EXPECT_EQ(title.anchorY, AnimProp1::constant(raster.height / 2));
    EXPECT_EQ(title.positionX, AnimProp1::constant(960));
    // The comparison is exact, so this value must match the computed position to the last bit.
    EXPECT_EQ(title.positionY, AnimProp1::constant(453.59999999999997));
    ASSERT_EQ(title.text->animators.size(), 1u);
    EXPECT_EQ(title.text->animators[0].kind, TextAnimatorKind::typewriter);
    const auto& revealKeys = title.text->animators[0].rangeEnd.keyframes;
    ASSERT_EQ(revealKeys.size(), 2u);
    // The typewriter reveal has two keys, and the second is at 2.4 s.
    EXPECT_EQ(revealKeys[1].time, 2.4);

    ASSERT_TRUE(ellipse.shape && rectangle.shape);
    ASSERT_EQ(ellipse.shape->items.size(), 1u);
    EXPECT_EQ(ellipse.shape->items[0].kind, ShapeItemKind::ellipse);
    EXPECT_EQ(ellipse.shape->items[0].width, 420);
    EXPECT_EQ(ellipse.shape->fill, AnimColor(RGBA::gold));
    EXPECT_EQ(ellipse.shape->stroke, AnimColor(RGBA::white));
    EXPECT_EQ(rectangle.shape->items[0].kind, ShapeItemKind::rectangle);
    EXPECT_EQ(rectangle.shape->items[0].cornerRadius, 28);
    EXPECT_EQ(rectangle.shape->fill, AnimColor(RGBA{0.16, 0.17, 0.2, 1}));
    EXPECT_EQ(rectangle.shape->strokeWidth, AnimProp1::constant(4));
    EXPECT_EQ(rectangle.anchorX, AnimProp1::constant(960));

    const auto& rotation = ellipse.rotation;
    ASSERT_EQ(rotation.keyframes.size(), 2u);
    for (const auto& k : rotation.keyframes) EXPECT_EQ(k.interpolation, KeyInterpolation::ease);
    EXPECT_EQ(rotation.keyframes[0].easeOut, TemporalEase::easy);
    EXPECT_EQ(rotation.keyframes[1].easeIn, TemporalEase::easy);
    // Easy ease on both ends still gives exactly 0° at 0 s and 180° at 8 s.
    EXPECT_DOUBLE_EQ(evaluateProp(rotation, 0, 0), 0);
    EXPECT_DOUBLE_EQ(evaluateProp(rotation, 8, 0), 180);

    EXPECT_TRUE(light.is3D);
    EXPECT_EQ(light.light->lightType, LightType::point);
    EXPECT_EQ(light.positionY, AnimProp1::constant(345.6));
    EXPECT_EQ(light.positionZ, AnimProp1::constant(-700));
    EXPECT_EQ(light.positionX, AnimProp1::constant(960));

    EXPECT_TRUE(camera.is3D);
    EXPECT_EQ(camera.camera->nodeType, CameraNodeType::twoNode);
    // The camera names the rig by id, so the rig's id must be kept for the link to hold.
    EXPECT_EQ(camera.parentID, rig.id);
    EXPECT_EQ(rig.anchorX, AnimProp1::constant(0));
}

TEST(DefaultProject, RoundTripsAndIsFreshEachTime) {
    const Project a = Project::makeDefault();
    // Writing the project to file text and reading it back gives an equal project.
    EXPECT_EQ(ProjectFile::project(ProjectFile::data(a)), a);

    const Project b = Project::makeDefault();
    // Two default projects differ, since every id is freshly generated.
    EXPECT_NE(a, b);
    const auto idsA = allIds(a);
    const auto idsB = allIds(b);
    ASSERT_EQ(idsA.size(), idsB.size());
    std::set<Uuid> seen(idsA.begin(), idsA.end());
    // Equal sizes show that no id repeats within a, and the loop shows that no id of b occurs in
    // a.
    EXPECT_EQ(seen.size(), idsA.size());
    for (const auto& id : idsB) EXPECT_EQ(seen.count(id), 0u);

    // Apart from the ids the two are alike: rewriting every id in b's file as a's gives a's file.
    std::string textB = ProjectFile::data(b);
    for (std::size_t i = 0; i < idsA.size(); ++i) {
        const auto from = idsB[i].text();
        // Each of b's ids is replaced wherever it occurs, parent links included, by a's id at the
        // same traversal index. Because a's and b's ids are disjoint, a later replacement cannot
        // rewrite an earlier one.
        for (auto at = textB.find(from); at != std::string::npos; at = textB.find(from, at))
            textB.replace(at, from.size(), idsA[i].text());
    }
    EXPECT_EQ(ProjectFile::project(textB), a);
}

}  // namespace default_project_tests
}  // namespace kavren

/*
 * Drives the viewer's pointer handlers, viewerDragChanged and viewerDragEnded, on an app state
 * left in the splash phase, and checks what each tool does to the project. The move tool picks and
 * moves layers or pen-mask vertices, the pen builds a path click by click, and the rectangle and
 * ellipse tools draw items into shape layers. The Viewer helper shows one 1920 × 1080 composition
 * and replays a drag as movements followed by a single release. Every call carries the drag's
 * start point and the displayed size, which maps display points to composition units. Checks read
 * the project, scrub, status text and undo stack.
 */
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/state/AppState.h"
#include "model/animation/Evaluate.h"
#include "model/project/LayerFactories.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {
namespace viewer_tools_tests {

// A 1920 × 1080 composition whose layers are given top first; the state stays in the splash
// phase, so no frame is rendered.
struct Viewer {
    StateHarness h;
    AppState& state() { return *h.state; }
    const Composition& comp() { return h.state->project().compositions.front(); }
    // Dereferences the lookup unchecked, so the id must belong to a layer of the first
    // composition.
    const Layer& layer(const Uuid& id) { return *comp().layer(id); }

    static Composition makeComp() { return Composition::make("Main", 1920, 1080, 25, 10); }
    void show(Composition comp) {
        // The qualification is needed because the member show hides the namespace-level function
        // of the same name inside this class.
        kavren::testing::show(*h.state, Project("Viewer Project", {}, {std::move(comp)}, {}, {}));
    }
    // One drag: a movement to each point, then the release at the last (or at the start without any).
    void drag(QPointF start, const std::vector<QPointF>& moves, QSizeF size = {1920, 1080}) {
        // Every movement reports the same start point, so the state can measure each one from
        // where the drag began.
        for (const QPointF& p : moves) h.state->viewerDragChanged(p, start, size);
        h.state->viewerDragEnded(moves.empty() ? start : moves.back(), start, size);
    }
    // A click is a release with no movements, so its end point equals its start point.
    void click(QPointF p) { drag(p, {}); }
};

// Passes no width or height. The tests rely on the result covering the whole frame with its
// position at 960, 540.
Layer fullSolid(const std::string& name, const Composition& comp) {
    return LayerFactory::solid(name, comp, RGBA{1, 0, 0, 1}, std::nullopt, std::nullopt);
}

// A pen mask through the given vertices, each with a handle that a drag must keep.
Mask penMask(std::vector<Vec2> vertices) {
    Mask mask = LayerFactory::penMask(1920, 1080);
    // The factory's points are discarded so that only the given vertices remain.
    mask.points.clear();
    for (const Vec2& v : vertices) {
        MaskPoint point;
        point.id = Uuid::random();
        point.x = v.x;
        point.y = v.y;
        // The non-zero handles let later checks prove that a vertex drag leaves them unchanged.
        point.inX = -3;
        point.outY = 7;
        mask.points.push_back(point);
    }
    return mask;
}

// Reads only the constant fields, so for a keyed property it ignores the keyframes.
Vec2 position(const Layer& layer) { return {layer.positionX.value, layer.positionY.value}; }

// The drag covers (50, 50) display points. Each axis is scaled by the composition size over the
// displayed size. At 960 × 540 both factors are 2, giving (100, 100). At 480 × 1080 the factors
// are 4 and 1, giving (200, 50). A display 1 point wide moves nothing.
TEST(ViewerTools, MovesAreMappedByTheDisplayedSize) {
    struct Case {
        const char* name;
        QSizeF size;
        Vec2 moved;
    };
    const std::vector<Case> cases{
        {"half size: twice the points", {960, 540}, {100, 100}},
        {"full size", {1920, 1080}, {50, 50}},
        {"squeezed display scales each axis", {480, 1080}, {200, 50}},
        {"a frame of 1 point does nothing", {1, 540}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Viewer v;
        Composition comp = Viewer::makeComp();
        comp.layers.push_back(fullSolid("Solid", comp));
        const Uuid id = comp.layers.front().id;
        v.show(comp);
        v.state().setViewerScale(0.25);  // never read: the zoom reaches the tools as the size
        v.drag({100, 50}, {{120, 70}, {150, 100}}, c.size);
        EXPECT_EQ(position(v.layer(id)), (Vec2{960 + c.moved.x, 540 + c.moved.y}));
        // The release ends the move, so no scrub is left active.
        EXPECT_FALSE(v.state().scrub());
    }
}

// The drag is first reported at (980, 560) from a start of (970, 550), over both layers. A locked
// top layer blocks the pick entirely. A null, camera, light or hidden top layer is passed over,
// and the bottom layer is picked.
TEST(ViewerTools, PicksTheTopmostPickableLayerOnce) {
    enum class Top { overlap, locked, nullLayer, camera, light, hidden };
    struct Case {
        const char* name;
        Top top;
        bool topMoves;
        bool bottomMoves;
    };
    const std::vector<Case> cases{
        {"overlapping layers: the one nearer the top", Top::overlap, true, false},
        {"a locked top layer shields the one below", Top::locked, false, false},
        {"a null object is skipped", Top::nullLayer, false, true},
        {"a camera is skipped", Top::camera, false, true},
        {"a light is skipped", Top::light, false, true},
        {"a hidden layer is skipped", Top::hidden, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Viewer v;
        Composition comp = Viewer::makeComp();
        Layer top = fullSolid("Top", comp);
        switch (c.top) {
        case Top::overlap: break;
        case Top::locked: top.locked = true; break;
        case Top::nullLayer: top = LayerFactory::null("Null", comp); break;
        case Top::camera: top = LayerFactory::camera("Camera", comp, CameraNodeType::oneNode); break;
        case Top::light: top = LayerFactory::light("Light", comp, LightType::point); break;
        case Top::hidden: top.visible = false; break;
        }
        // The nulls, cameras and lights sit on the pointer too: their 100 × 100 box from their position.
        top.positionX = AnimProp1::constant(960);
        top.positionY = AnimProp1::constant(540);
        const Layer bottom = fullSolid("Bottom", comp);
        // Layers are listed top first, so the first entry is the one nearer the top.
        comp.layers = {top, bottom};
        v.show(comp);
        const Project before = v.state().project();
        v.state().setStatus(QStringLiteral("Ready"));
        // A single movement with no release, so the scrub chosen by the pick can still be
        // inspected.
        v.state().viewerDragChanged({980, 560}, {970, 550}, {1920, 1080});
        const auto& moved = v.state().project().compositions.front().layers;
        // Any change to a layer counts as moved, because the whole Layer is compared with its copy
        // from before.
        EXPECT_EQ(moved[0] != before.compositions[0].layers[0], c.topMoves);
        EXPECT_EQ(moved[1] != before.compositions[0].layers[1], c.bottomMoves);
        // When no layer is picked, the drag scrubs the playhead and leaves the status and
        // selection alone.
        if (!c.topMoves && !c.bottomMoves) {
            EXPECT_EQ(v.state().scrub(), Scrub::playhead());
            EXPECT_EQ(v.state().status(), QStringLiteral("Ready"));
            EXPECT_TRUE(v.state().selectedLayerIDs().empty());
        } else {
            const Uuid picked = c.topMoves ? top.id : bottom.id;
            EXPECT_EQ(v.state().selectedLayerIDs(), std::set<Uuid>{picked});
            EXPECT_EQ(v.state().primaryLayerID(), picked);
            EXPECT_EQ(v.state().scrub(), Scrub::moveLayer(picked));
        }
        // The scrub origin stays 0 in every case, whether a layer was picked or the playhead
        // scrubs.
        EXPECT_EQ(v.state().scrubOrigin(), 0);
    }
}

TEST(ViewerTools, ThePickHappensAtTheFirstMovementAndStays) {
    Viewer v;
    Composition comp = Viewer::makeComp();
    Layer small = LayerFactory::solid("Small", comp, RGBA{0, 1, 0, 1}, 100, 100);  // 910…1010 × 490…590
    comp.layers = {small, fullSolid("Back", comp)};
    v.show(comp);
    // Started over the small layer, first reported away from it: the back layer is picked.
    v.state().viewerDragChanged({100, 100}, {950, 500}, {1920, 1080});
    // The pick uses the first reported point (100, 100), which lies outside the small layer's
    // 910…1010 × 490…590 box.
    EXPECT_EQ(v.state().scrub(), Scrub::moveLayer(comp.layers[1].id));
    // Later movements over the small layer keep the pick.
    v.state().viewerDragChanged({950, 500}, {950, 500}, {1920, 1080});
    // The pointer is back at the start, so the offset is zero and the back layer stays at 960,
    // 540.
    EXPECT_EQ(v.state().scrub(), Scrub::moveLayer(comp.layers[1].id));
    EXPECT_EQ(v.layer(small.id), small);
    EXPECT_EQ(position(v.layer(comp.layers[1].id)), (Vec2{960, 540}));
}

// The parent at (0, 0) with 50 % scale shows the child over 0…960 × 0…540. The drag covers 25
// display points on each axis. On a 960 × 540 display that is 50 composition units, and undoing
// the parent's 0.5 scale makes it 100 units in the child's own space. The parent itself must stay
// unchanged.
TEST(ViewerTools, AChildFollowsThePointerUnderAScaledParent) {
    Viewer v;
    Composition comp = Viewer::makeComp();
    Layer parent = LayerFactory::null("Parent", comp);
    parent.positionX = AnimProp1::constant(0);
    parent.positionY = AnimProp1::constant(0);
    parent.scaleX = AnimProp1::constant(50);
    parent.scaleY = AnimProp1::constant(50);
    Layer child = fullSolid("Child", comp);  // shown at 0…960 × 0…540
    child.parentID = parent.id;
    comp.layers = {child, parent};
    v.show(comp);
    v.drag({150, 100}, {{175, 125}}, {960, 540});
    EXPECT_EQ(position(v.layer(child.id)), (Vec2{960 + 100, 540 + 100}));
    EXPECT_EQ(v.layer(parent.id), parent);
}

// Position x runs linearly from 100 at 0 s to 200 at 1 s, so at 0.41 s it is 141. The drag adds
// (30, 20). The new key lands at the snapped 0.4 s and holds 171, next to the two existing keys. y
// is unkeyed, so its constant changes instead.
TEST(ViewerTools, AKeyedPositionGetsAKeyFromItsValueAtPickTime) {
    Viewer v;
    Composition comp = Viewer::makeComp();
    Layer layer = fullSolid("Keyed", comp);
    layer.positionX.upsertKey(0, 100, KeyInterpolation::linear);
    layer.positionX.upsertKey(1, 200, KeyInterpolation::linear);
    comp.layers = {layer};
    v.show(comp);
    v.state().assignCurrentTime(0.41);  // snaps to 0.4 at 25 fps
    v.drag({100, 100}, {{110, 105}, {130, 120}});
    const AnimProp1& x = v.layer(layer.id).positionX;
    ASSERT_EQ(x.keyframes.size(), 3u);
    bool found = false;
    for (const auto& key : x.keyframes)
        if (std::abs(key.time - 0.4) < 1e-9) {
            found = true;
            EXPECT_NEAR(key.value, 141 + 30, 1e-9);  // the value at 0.41 plus the whole offset
        }
    EXPECT_TRUE(found);
    EXPECT_EQ(v.layer(layer.id).positionY.value, 540 + 20);
}

// Movements 0.3 s apart merge into one undo step keyed "drag". After a 1.4 s gap, from 0.6 to 2, a
// second step starts.
TEST(ViewerTools, QuickMovementsAreOneUndoStep) {
    Viewer v;
    Composition comp = Viewer::makeComp();
    comp.layers = {fullSolid("Solid", comp)};
    v.show(comp);
    for (double t : {0.0, 0.3, 0.6}) {
        v.h.clock.t = t;
        v.state().viewerDragChanged({100 + 10 * t, 100}, {100, 100}, {1920, 1080});
    }
    EXPECT_EQ(v.state().undoStack().size(), 1u);
    EXPECT_EQ(v.state().undoKey(), QStringLiteral("drag"));
    v.h.clock.t = 2;
    v.state().viewerDragChanged({130, 100}, {100, 100}, {1920, 1080});
    EXPECT_EQ(v.state().undoStack().size(), 2u);
}

// The first reported point is (pointerX, 300), and the vertex sits at (400, 300). At 17 units the
// vertex is picked; at 18 it is not, so the pick radius excludes its boundary. A 3D layer or a
// rectangle mask lets the layer move instead. A locked layer moves nothing.
TEST(ViewerTools, VertexVersusLayerPicking) {
    struct Case {
        const char* name;
        bool is3D;
        bool locked;
        MaskKind kind;
        double pointerX;  // the vertex is at (400, 300)
        bool vertexMoves;
        bool layerMoves;
    };
    const std::vector<Case> cases{
        {"a pen vertex within the radius", false, false, MaskKind::pen, 417, true, false},
        {"exactly the radius is outside", false, false, MaskKind::pen, 418, false, true},
        {"a 3D primary layer has no pickable vertex", true, false, MaskKind::pen, 405, false, true},
        {"a locked primary layer has none either", false, true, MaskKind::pen, 405, false, false},
        {"rectangle masks have no vertices", false, false, MaskKind::rectangle, 405, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Viewer v;
        Composition comp = Viewer::makeComp();
        Layer layer = fullSolid("Masked", comp);
        layer.is3D = c.is3D;
        layer.locked = c.locked;
        Mask mask = penMask({{400, 300}, {800, 300}, {600, 700}});
        mask.kind = c.kind;
        layer.masks = {mask};
        comp.layers = {layer};
        v.show(comp);
        // Selecting the layer makes it primary; only the primary layer's vertices are considered
        // for a pick.
        v.state().select(layer.id, false);
        v.state().viewerDragChanged({c.pointerX, 300}, {c.pointerX - 20, 290}, {1920, 1080});
        const Layer& after = v.layer(layer.id);
        const MaskPoint& vertex = after.masks.front().points.front();
        EXPECT_EQ(vertex.x != 400, c.vertexMoves);
        EXPECT_EQ(position(after) != position(layer), c.layerMoves);
        if (c.vertexMoves) {
            // Under the pointer itself, handles kept.
            EXPECT_EQ(vertex.x, c.pointerX);
            EXPECT_EQ(vertex.y, 300);
            EXPECT_EQ(vertex.inX, -3);
            EXPECT_EQ(vertex.outY, 7);
            EXPECT_EQ(v.state().scrub(), Scrub::maskPoint(mask.id, mask.points.front().id));
            // scrubX keeps the vertex's x from before the drag.
            EXPECT_EQ(v.state().scrubX(), 400);
            EXPECT_EQ(v.state().undoKey(), QStringLiteral("mask-drag"));
        }
    }
}

// With the position at 1060, a layer unit x equals the frame x minus 100. The first movement at
// (505, 300) is therefore (405, 300) in layer units, within the radius of the vertex at (400,
// 300). The release at (700, 420) puts the vertex at (600, 420). The other vertices and the layer
// position stay unchanged, and the drag makes one undo step.
TEST(ViewerTools, AVertexDragFollowsThePointer) {
    Viewer v;
    Composition comp = Viewer::makeComp();
    Layer layer = fullSolid("Masked", comp);
    layer.positionX = AnimProp1::constant(1060);  // the layer's units are 100 to the left of the frame's
    layer.masks = {penMask({{400, 300}, {800, 300}, {600, 700}})};
    comp.layers = {layer};
    v.show(comp);
    v.state().select(layer.id, false);
    v.drag({500, 300}, {{505, 300}, {700, 420}});
    const MaskPoint& vertex = v.layer(layer.id).masks.front().points.front();
    EXPECT_EQ(vertex.x, 600);
    EXPECT_EQ(vertex.y, 420);
    EXPECT_EQ(v.layer(layer.id).masks.front().points[1], layer.masks.front().points[1]);
    EXPECT_EQ(position(v.layer(layer.id)), position(layer));
    EXPECT_EQ(v.state().undoStack().size(), 1u);
}

// ---- Pen

struct PenCase {
    const char* name;
    std::vector<QPointF> clicks;
    std::size_t openPoints;  // after the clicks
    std::size_t pathItems;
    QString status;
};

// A click at (110, 105) is about 11.2 from the first point, so it closes a path that already has
// three points. With only two points, the same click adds a third. At exactly 16 away it adds a
// fourth point, so the closing distance excludes 16. Closing moves the three points into a path
// item and clears the open points and the pen layer id.
TEST(ViewerTools, PenPathsOpenAndClose) {
    const std::vector<PenCase> cases{
        {"three points stay open",
         {{100, 100}, {300, 100}, {200, 300}},
         3,
         0,
         QStringLiteral("Pen point 3. Click the first point to close the path.")},
        {"a click near the first closes",
         {{100, 100}, {300, 100}, {200, 300}, {110, 105}},
         0,
         1,
         QStringLiteral("Closed the shape path.")},
        {"near the first with two points adds a third",
         {{100, 100}, {300, 100}, {110, 105}},
         3,
         0,
         QStringLiteral("Pen point 3. Click the first point to close the path.")},
        {"exactly 16 away adds a point",
         {{100, 100}, {300, 100}, {200, 300}, {116, 100}},
         4,
         0,
         QStringLiteral("Pen point 4. Click the first point to close the path.")},
    };
    for (const PenCase& c : cases) {
        SCOPED_TRACE(c.name);
        Viewer v;
        Composition comp = Viewer::makeComp();
        comp.layers = {fullSolid("Solid", comp)};
        v.show(comp);
        v.state().setEditTool(EditTool::pen);
        for (const QPointF& p : c.clicks) v.click(p);
        EXPECT_EQ(v.state().penPoints().size(), c.openPoints);
        EXPECT_EQ(v.state().status(), c.status);
        // The pen added one empty shape layer on top and made it primary.
        ASSERT_EQ(v.comp().layers.size(), 2u);
        const Layer& shape = v.comp().layers.front();
        ASSERT_TRUE(shape.shape);
        EXPECT_EQ(shape.shape->items.size(), c.pathItems);
        EXPECT_EQ(v.state().penLayerID().has_value(), c.openPoints > 0);
        if (c.pathItems) {
            const ShapeItem& item = shape.shape->items.front();
            EXPECT_EQ(item.kind, ShapeItemKind::path);
            ASSERT_EQ(item.points.size(), 3u);
            EXPECT_EQ(item.points[2].x, 200);
            EXPECT_EQ(item.points[2].y, 300);
            EXPECT_EQ(v.state().undoKey(), QStringLiteral("pen"));
            EXPECT_EQ(v.state().undoStack().size(), 2u);  // the layer's "add", then "pen"
        } else {
            // The single undo step is the one from adding the layer; open points add no step of
            // their own.
            EXPECT_EQ(v.state().undoStack().size(), 1u);  // open points record nothing
        }
    }
}

// Movements under the pen change neither the project nor the scrub; a point is added only when the
// mouse is released.
TEST(ViewerTools, ThePenActsOnlyAtRelease) {
    Viewer v;
    Composition comp = Viewer::makeComp();
    comp.layers = {fullSolid("Solid", comp)};
    v.show(comp);
    v.state().setEditTool(EditTool::pen);
    const Project before = v.state().project();
    v.state().viewerDragChanged({300, 300}, {100, 100}, {1920, 1080});
    EXPECT_EQ(v.state().project(), before);
    EXPECT_FALSE(v.state().scrub());
    EXPECT_TRUE(v.state().penPoints().empty());
}

// The pen layer is deleted after two points. The next click starts a fresh path with one point on
// a new shape layer rather than adding a third point to the deleted one.
TEST(ViewerTools, APenPathWhoseLayerWasDeletedStartsAgain) {
    Viewer v;
    Composition comp = Viewer::makeComp();
    comp.layers = {fullSolid("Solid", comp)};
    v.show(comp);
    v.state().setEditTool(EditTool::pen);
    v.click({100, 100});
    v.click({300, 100});
    const Uuid first = *v.state().penLayerID();
    v.state().select(first, false);
    v.state().deleteSelectedLayers();
    v.click({500, 500});
    ASSERT_EQ(v.state().penPoints().size(), 1u);
    EXPECT_NEAR(v.state().penPoints().front().x, 500, 1e-9);
    ASSERT_TRUE(v.state().penLayerID());
    EXPECT_NE(*v.state().penLayerID(), first);
    EXPECT_TRUE(v.comp().layer(*v.state().penLayerID()));
    EXPECT_EQ(v.state().status(), QStringLiteral("Pen point 1. Click the first point to close the path."));
}

// ---- Rectangles and ellipses

TEST(ViewerTools, RectangleAndEllipseDrags) {
    struct Case {
        const char* name;
        EditTool tool;
        bool primaryIsShape;
        QPointF from, to;
        std::size_t layers;  // afterwards
        bool drawn;
        ShapeItemKind kind;
        double width, height, originX, originY;
        QString status;
    };
    // The ellipse text reads "a ellipse", and the expected strings must match the state's wording
    // exactly.
    const QString rect = QStringLiteral("Drew a rectangle on the shape layer.");
    const QString ellipse = QStringLiteral("Drew a ellipse on the shape layer.");
    // A drawn item spans the box between start and end, whichever way it was dragged, and its
    // origin is the box centre. From (10, 10) to (110, 60) gives 100 × 50 with origin (60, 35).
    // From (300, 200) to (100, 150) gives 200 × 50 with origin (200, 175). EditTool::mask draws
    // rectangles. A box too small for an item still adds a shape layer when the primary layer is a
    // solid.
    const std::vector<Case> cases{
        {"ellipse into the primary shape layer",
         EditTool::ellipse,
         true,
         {10, 10},
         {110, 60},
         1,
         true,
         ShapeItemKind::ellipse,
         100,
         50,
         60,
         35,
         ellipse},
        {"rectangle dragged up and left",
         EditTool::mask,
         true,
         {300, 200},
         {100, 150},
         1,
         true,
         ShapeItemKind::rectangle,
         200,
         50,
         200,
         175,
         rect},
        {"a box 2 wide is too small",
         EditTool::mask,
         true,
         {100, 100},
         {102, 200},
         1,
         false,
         {},
         0,
         0,
         0,
         0,
         QStringLiteral("Ready")},
        {"too small, yet a shape layer was added",
         EditTool::ellipse,
         false,
         {100, 100},
         {200, 101},
         2,
         false,
         {},
         0,
         0,
         0,
         0,
         QStringLiteral("Empty shape layer. Drag with the rectangle, ellipse, or pen tool.")},
        {"a new shape layer for a solid primary",
         EditTool::mask,
         false,
         {100, 100},
         {200, 200},
         2,
         true,
         ShapeItemKind::rectangle,
         100,
         100,
         150,
         150,
         rect},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Viewer v;
        Composition comp = Viewer::makeComp();
        Layer primary = c.primaryIsShape
                            ? LayerFactory::shape("Shape", comp, ShapeItem::box(ShapeItemKind::rectangle, 50, 50, 0),
                                                  RGBA::gold, RGBA::white)
                            : fullSolid("Solid", comp);
        comp.layers = {primary};
        v.show(comp);
        v.state().select(primary.id, false);
        v.state().setEditTool(c.tool);
        v.state().setStatus(QStringLiteral("Ready"));
        const Project before = v.state().project();
        // The midpoint is reported first and the end last, so the end point is the one last
        // recorded.
        const QPointF middle = (c.from + c.to) / 2;
        v.state().viewerDragChanged(middle, c.from, {1920, 1080});
        v.state().viewerDragChanged(c.to, c.from, {1920, 1080});
        // Movements only record the box corners; nothing in the project changes before the
        // release.
        EXPECT_EQ(v.state().project(), before);  // corners only while moving
        EXPECT_FALSE(v.state().scrub());
        v.state().viewerDragEnded(c.to, c.from, {1920, 1080});

        ASSERT_EQ(v.comp().layers.size(), c.layers);
        const Layer& target = v.comp().layers.front();
        ASSERT_TRUE(target.shape);
        // A shape primary already holds one box item, so a drawn item becomes the second.
        const std::size_t existing = c.primaryIsShape ? 1 : 0;
        ASSERT_EQ(target.shape->items.size(), existing + (c.drawn ? 1 : 0));
        EXPECT_EQ(v.state().status(), c.status);
        // The release clears the recorded corners in every case.
        EXPECT_FALSE(v.state().shapeDragStart());
        EXPECT_FALSE(v.state().shapeDragEnd());
        if (!c.drawn) continue;
        const ShapeItem& item = target.shape->items.back();
        EXPECT_EQ(item.kind, c.kind);
        EXPECT_EQ(item.width, c.width);
        EXPECT_EQ(item.height, c.height);
        EXPECT_EQ(item.originX, c.originX);
        EXPECT_EQ(item.originY, c.originY);
        EXPECT_TRUE(item.points.empty());
        EXPECT_EQ(v.state().undoKey(), QStringLiteral("shape"));
    }
}

// No movement recorded any corners, so the release maps its own start and end. On a 960 × 540
// display the offset (100, 50) doubles to a 200 × 100 item.
TEST(ViewerTools, AReleaseWithoutMovementsUsesItsOwnPoints) {
    Viewer v;
    Composition comp = Viewer::makeComp();
    comp.layers = {fullSolid("Solid", comp)};
    v.show(comp);
    v.state().setEditTool(EditTool::mask);
    v.state().viewerDragEnded({200, 150}, {100, 100}, {960, 540});
    const ShapeItem& item = v.comp().layers.front().shape->items.back();
    EXPECT_EQ(item.width, 200);
    EXPECT_EQ(item.height, 100);
}

// The release clears the corners even when no item can be drawn, either because no composition is
// active or because the frame is 1 point tall. No layer is added in either case.
TEST(ViewerTools, EveryReleaseClearsTheCorners) {
    struct Case {
        const char* name;
        bool dropComposition;
        QSizeF releaseSize;
    };
    const std::vector<Case> cases{
        {"no composition at release", true, {1920, 1080}},
        {"a frame of 1 point", false, {1920, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Viewer v;
        Composition comp = Viewer::makeComp();
        comp.layers = {fullSolid("Solid", comp)};
        v.show(comp);
        v.state().setEditTool(EditTool::mask);
        v.state().viewerDragChanged({500, 500}, {400, 400}, {1920, 1080});
        ASSERT_EQ(v.state().shapeDragStart(), (Vec2{400, 400}));
        if (c.dropComposition) v.state().setActiveCompID(std::nullopt);
        v.state().viewerDragEnded({500, 500}, {400, 400}, c.releaseSize);
        EXPECT_FALSE(v.state().shapeDragStart());
        EXPECT_FALSE(v.state().shapeDragEnd());
        EXPECT_EQ(v.comp().layers.size(), 1u);
        // The composition is made active again so the next drag has something to act on.
        if (c.dropComposition) v.state().setActiveCompID(v.comp().id);
        // The next drag starts from its own corner.
        v.state().viewerDragChanged({50, 60}, {10, 20}, {1920, 1080});
        // The new drag's start corner comes from its own start point, not from the cleared drag.
        EXPECT_EQ(v.state().shapeDragStart(), (Vec2{10, 20}));
    }
}

}  // namespace viewer_tools_tests
}  // namespace kavren::testing

// Every stopwatch and key button the Layer panel shows reaches a keyframe command; rows over
// values no command can key show neither.

#include <set>
#include <vector>

#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "app/controls/NumberRow.h"
#include "app/panels/InspectorPanel.h"
#include "app/panels/InspectorSections.h"
#include "model/project/LayerFactories.h"
#include "tests/app/state/PrimaryLayer.h"

namespace kavren::testing {
namespace key_buttons_tests {

struct Case {
    const char* name;
    Layer layer;
    std::set<QString> keyed;  // rows expected with their stopwatch and key button (a sample)
    std::set<QString> plain;  // rows expected without (a sample)
};

std::vector<Case> cases() {
    const Composition comp = smallProject("C", 1920, 1080).compositions.front();
    Layer text = LayerFactory::text("Words", comp, "Hi", 80);
    text.shape =
        LayerFactory::shape("S", comp, ShapeItem::box(ShapeItemKind::ellipse, 10, 10, 0), RGBA::white, RGBA::black)
            .shape;
    return {
        {"text and shape",
         text,
         {"Position X", "Opacity"},
         {"Size", "Tracking", "Offset X", "Offset Y", "Stroke Width", "Trim Start", "Repeater Rotation", "Feather"}},
        {"camera",
         LayerFactory::camera("Cam", comp, CameraNodeType::twoNode),
         {"Zoom", "Focus Distance", "Aperture"},
         {"Focal Length", "Point of Interest X", "Point of Interest Y", "Point of Interest Z"}},
        {"spot light", LayerFactory::light("Lamp", comp, LightType::spot), {"X Rotation"}, {"Intensity", "Cone Angle"}},
    };
}

bool shown(const QWidget* w, const QWidget* in) { return w->isVisibleTo(in); }

TEST(KeyButtons, ShownOnlyWhereTheyReachAKeyframeCommand) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        PrimaryLayerFixture f(c.layer);
        if (c.layer.text) f.s.addAnimator(TextAnimatorKind::position);
        f.s.addMask(MaskKind::rectangle);
        f.s.applyEffect(EffectKind::gaussianBlur);
        InspectorPanel panel(f.s, nullptr, f.h.shortcuts.get());
        panel.resize(460, 1600);
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));

        std::set<QString> keyed, plain;
        int effectRows = 0;
        std::vector<QPointer<NumberRow>> rows;
        // NumberRow has no meta-object of its own, so findChildren<NumberRow*> would match any widget.
        for (QWidget* w : panel.findChildren<QWidget*>())
            if (auto* row = dynamic_cast<NumberRow*>(w); row && shown(row, &panel)) rows.emplace_back(row);
        for (const QPointer<NumberRow>& row : rows) {
            ASSERT_TRUE(row);
            const QString title = row->model().title;
            SCOPED_TRACE(title.toStdString());
            const bool stopwatch = shown(row->stopwatchButton(), row);
            EXPECT_EQ(shown(row->keyframeButton(), row), stopwatch) << "the two go together";
            (stopwatch ? keyed : plain).insert(title);
            if (stopwatch && row->model().field.contains(u'.')) ++effectRows;
            if (!stopwatch) continue;
            // Each shown button changes the project's keys, and undoes.
            for (int which = 0; which < 2 && row; ++which) {
                QToolButton* button = which == 0 ? row->stopwatchButton() : row->keyframeButton();
                const Project before = f.s.project();
                button->click();
                const bool changed = f.s.project() != before;
                EXPECT_TRUE(changed) << button->objectName().toStdString();
                if (!changed) continue;
                f.s.undo();
                EXPECT_EQ(f.s.project(), before);
            }
        }
        for (const QString& title : c.keyed) EXPECT_TRUE(keyed.contains(title)) << title.toStdString();
        for (const QString& title : c.plain) EXPECT_TRUE(plain.contains(title)) << title.toStdString();
        EXPECT_GT(effectRows, 0) << "the effect's rows key";
    }
}

// In the camera section, which mixes both kinds, the rows without buttons keep their room so every
// title starts in one column; elsewhere a title takes the room.
TEST(KeyButtons, TitlesLineUpInTheCameraSection) {
    const Composition comp = smallProject("C", 1920, 1080).compositions.front();
    PrimaryLayerFixture f(LayerFactory::camera("Cam", comp, CameraNodeType::twoNode));
    InspectorPanel panel(f.s, nullptr, f.h.shortcuts.get());
    panel.resize(460, 1200);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    const std::vector<NumberRow*>& rows = panel.cameraSection()->rows();
    ASSERT_EQ(rows.size(), 7u);
    for (NumberRow* row : rows) {
        SCOPED_TRACE(row->model().title.toStdString());
        EXPECT_EQ(row->titleLabel()->mapTo(&panel, QPoint()).x(), rows[1]->titleLabel()->mapTo(&panel, QPoint()).x());
    }
    EXPECT_FALSE(shown(rows[0]->stopwatchButton(), rows[0])) << "focal length";
    EXPECT_TRUE(shown(rows[1]->stopwatchButton(), rows[1])) << "zoom";
}

}  // namespace key_buttons_tests
}  // namespace kavren::testing

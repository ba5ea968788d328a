/*
 * Checks on the full editor window that panels fill their space and keep every control usable at
 * small window sizes. The Effects test measures the search field and list against the panel at two
 * window sizes, then applies effects with a real X double-click and a single click, and counts
 * what lands on a new text layer. The viewer test runs three window sizes and layouts through
 * expectRowsWhole, which checks that each transport, resolution, readout and tool control sits
 * whole inside its scroll-area row. The Info test applies a layout that leaves Info in a short
 * group and checks that its rows scroll rather than overlap. settle runs after each resize or
 * layout change so that measurements see the finished layout and viewer.
 */
#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "app/panels/EffectsPanel.h"
#include "app/panels/FrameArea.h"
#include "app/panels/InfoPanel.h"
#include "app/panels/TransportButtons.h"
#include "app/panels/ViewerPanel.h"
#include "model/effects/EffectCatalog.h"
#include "tests/app/Screenshots.h"
#include "tests/app/shell/EditorHarness.h"

namespace kavren::testing {
namespace panel_fit_window_tests {

// Real X pointer input: the window system decides what a double-click is, not Qt's test events.
void xclick(QPoint global, int count) {
    // Each xdotool call must exit with 0; the failure message carries the full argument list.
    const auto run = [](const QStringList& arguments) {
        ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), arguments), 0) << arguments.join(' ').toStdString();
    };
    run({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())});
    // Sends `count` presses of button 1, the left button, 60 ms apart; with a count of 2 the
    // window system groups them into a double-click.
    run({QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(count), QStringLiteral("--delay"),
         QStringLiteral("60"), QStringLiteral("1")});
}

// xdotool mousemove takes screen coordinates, so the widget's centre is mapped to global
// coordinates.
QPoint centreOnScreen(QWidget* w) { return w->mapToGlobal(w->rect().center()); }

// Pending events are processed before waiting for the viewer, so that layout changes are posted;
// they are processed again afterwards for anything queued during the wait.
void settle(Editor& e) {
    QApplication::processEvents();
    waitForViewer(*e.h.state);
    QApplication::processEvents();
}

std::size_t countOf(const Layer& layer, EffectKind kind) {
    // count_if returns a signed difference type, so it is cast to size_t to compare against
    // unsigned expectations such as 1u.
    return std::size_t(std::ranges::count_if(layer.effects, [&](const EffectInstance& fx) { return fx.kind == kind; }));
}

TEST(PanelFitWindow, EffectsBrowserFillsItsPanelAndADoubleClickAppliesOnce) {
    Editor e;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e.window));
    AppState& s = *e.h.state;
    e.front(PanelID::effects);
    EffectsPanel* panel = e.find<EffectsPanel>();
    ASSERT_NE(panel, nullptr);

    // The field along the top inside 8 points of padding, the list below it to the panel's edges,
    // at the editor's size and in a larger window alike.
    for (const QSize size : {QSize(1440, 900), QSize(1900, 1040)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        e.window.resize(size);
        // Under a window manager a resize takes effect later, so the test waits until the
        // requested size has actually been applied.
        ASSERT_TRUE(QTest::qWaitFor([&] { return e.window.size() == size; }));
        settle(e);
        const QRect p = e.rectOf(panel), field = e.rectOf(panel->searchField()), list = e.rectOf(panel->listArea());
        EXPECT_EQ(field.left(), p.left() + 8);
        EXPECT_EQ(field.right(), p.right() - 8);
        EXPECT_EQ(list.left(), p.left());
        EXPECT_EQ(list.right(), p.right());
        // QRect::bottom() is the last row inside the rect, so bottom()+1 is the first row below
        // the field; for example, a field ending at y=40 puts the list top at 49.
        EXPECT_EQ(list.top(), field.bottom() + 1 + 8);
        EXPECT_EQ(list.bottom(), p.bottom()) << "the list reaches the panel's foot";
        ASSERT_FALSE(saveScreenshot(e.grab(), QStringLiteral("panel-fit-effects-%1").arg(size.width())).isEmpty());
    }

    const Uuid id = s.addTextLayer();
    e.front(PanelID::effects);
    settle(e);
    // The new layer starts with no effects, so the counts below start from zero.
    ASSERT_TRUE(e.layer(id).effects.empty());
    // An empty filter string gives the whole catalog; the first section's first two entries
    // provide two different rows to click.
    const std::vector<EffectSection> sections = filterEffects(effectCatalog(), QString());
    ASSERT_GE(sections.front().effects.size(), 2u);
    const EffectKind first = sections.front().effects[0]->kind, second = sections.front().effects[1]->kind;
    QWidget* firstRow = panel->rowFor(first);
    QWidget* secondRow = panel->rowFor(second);
    ASSERT_NE(firstRow, nullptr);
    ASSERT_NE(secondRow, nullptr);

    xclick(centreOnScreen(firstRow), 2);
    // One click on another row after it: once that one has applied, every event of the double-click
    // has been handled too.
    xclick(centreOnScreen(secondRow), 1);
    // Real X input can take a while to arrive, hence the long 10 s timeout; the second effect
    // appearing once marks the end of all earlier clicks.
    ASSERT_TRUE(QTest::qWaitFor([&] { return countOf(e.layer(id), second) == 1; }, 10000));
    // If the double-click had applied the effect on both presses, this count would be 2.
    EXPECT_EQ(countOf(e.layer(id), first), 1u) << "a double-click applies its effect once";
    // Exactly the two effects applied, and nothing else.
    EXPECT_EQ(e.layer(id).effects.size(), 2u);
}

// Each control the viewer's rows hold is inside its row's view (reachable without scrolling) and
// at least as wide as its own content (nothing cut), and the rows sit above the frame, apart.
void expectRowsWhole(Editor& e, ViewerPanel* viewer) {
    std::vector<std::pair<std::string, QWidget*>> controls{
        {"play", viewer->transport()->button(panelTexts::Transport::play)},
        {"RAM Preview", viewer->transport()->button(panelTexts::Transport::ramPreview)},
        {"resolution", viewer->resolution()},
        {"readout", viewer->readout()},
    };
    // Each edit tool's case name labels its button in the trace.
    for (const auto& [tool, name] : json::EnumTraits<EditTool>::cases)
        controls.emplace_back(std::string(name), viewer->toolButton(tool));
    const QRect panel = e.rectOf(viewer);
    for (const auto& [name, w] : controls) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(w->isVisible());
        const QRect r = e.rectOf(w);
        EXPECT_TRUE(panel.contains(r)) << "inside the panel";
        QScrollArea* row = nullptr;
        // Walks up the parent chain to the nearest QScrollArea, which is the row holding the
        // control.
        for (QWidget* p = w->parentWidget(); p && !row; p = p->parentWidget()) row = qobject_cast<QScrollArea*>(p);
        ASSERT_NE(row, nullptr);
        // Lying inside the viewport's rect means the control is visible without scrolling.
        EXPECT_TRUE(e.rectOf(row->viewport()).contains(r)) << "in view without scrolling";
        EXPECT_GE(w->width(), w->minimumSizeHint().width());
        // The resolution picker is held only to its minimum size hint; every other control must
        // also reach its full size hint.
        if (w != viewer->resolution()) {
            EXPECT_GE(w->width(), w->sizeHint().width()) << "not cut";
        }
    }
    EXPECT_FALSE(viewer->readout()->text().isEmpty());
    const QRect tools = e.rectOf(viewer->toolButton(EditTool::selection)->parentWidget());
    const QRect readout = e.rectOf(viewer->readout());
    // The tool row sits wholly below the readout, with at least one pixel between them.
    EXPECT_GT(tools.top(), readout.bottom());
    // The frame area starts below the camera tool's button, so the rows never overlap the frame.
    EXPECT_GT(e.rectOf(viewer->frameArea()).top(), e.rectOf(viewer->toolButton(EditTool::camera)).bottom());
    EXPECT_GT(viewer->frameArea()->height(), 100);
}

TEST(PanelFitWindow, ViewerRowsKeepEveryControlAtTheSmallestSizes) {
    struct Case {
        const char* name;
        QSize window;
        bool layerPanel;
    };
    const std::vector<Case> cases{
        {"minimum window", QSize(1100, 700), false},
        {"layer panel beside the viewer", QSize(1440, 900), true},
        {"minimum window with the layer panel", QSize(1100, 700), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor e;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&e.window));
        e.window.resize(c.window);
        ASSERT_TRUE(QTest::qWaitFor([&] { return e.window.size() == c.window; }));
        // Bringing the inspector forward puts the layer panel beside the viewer, which narrows the
        // viewer's rows.
        if (c.layerPanel) e.front(PanelID::inspector);
        settle(e);
        ViewerPanel* viewer = e.find<ViewerPanel>();
        ASSERT_NE(viewer, nullptr);
        expectRowsWhole(e, viewer);
        ASSERT_FALSE(saveScreenshot(e.grab(),
                                    QStringLiteral("panel-fit-viewer-") + QString::fromLatin1(c.name).replace(' ', '-'))
                         .isEmpty());
        ASSERT_FALSE(saveScreenshot(viewer->grab().toImage(), QStringLiteral("panel-fit-viewer-rows-") +
                                                                  QString::fromLatin1(c.name).replace(' ', '-'))
                         .isEmpty());

        // The last tool answers a click where it shows.
        QTest::mouseClick(viewer->toolButton(EditTool::camera), Qt::LeftButton);
        // The click changes the state's edit tool, which proves the button is not covered where it
        // is drawn.
        EXPECT_EQ(e.h.state->editTool(), EditTool::camera);
    }
}

TEST(PanelFitWindow, AShortInfoGroupScrollsItsRowsRatherThanOverlapThem) {
    Editor e;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e.window));
    e.window.resize(1100, 700);
    ASSERT_TRUE(QTest::qWaitFor([&] { return e.window.size() == QSize(1100, 700); }));
    // Info in a thin group over the viewer, beside the project.
    {
        using enum PanelID;
        const DockNode side = SplitBox(Uuid::random(), DockAxis::vertical, 0.3, TabGroup(Uuid::random(), {info}, info),
                                       TabGroup(Uuid::random(), {viewer}, viewer));
        const DockNode top =
            SplitBox(Uuid::random(), DockAxis::horizontal, 0.3, TabGroup(Uuid::random(), {project}, project), side);
        // Replaces the whole layout: the project beside the Info-over-viewer split on top, and the
        // timeline below.
        e.workspaces.applyLayout(WorkspaceLayout(
            Uuid::random(), "Default", true,
            SplitBox(Uuid::random(), DockAxis::vertical, 0.6, top, TabGroup(Uuid::random(), {timeline}, timeline))));
    }
    AppState& s = *e.h.state;
    s.select(s.activeComposition()->layers.front().id, false);
    settle(e);
    InfoPanel* info = e.find<InfoPanel>();
    ASSERT_NE(info, nullptr);
    auto* scroll = info->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    // A precondition: unless the viewport is shorter than the content's minimum height, the
    // scrolling checks below would prove nothing.
    ASSERT_LT(scroll->viewport()->height(), scroll->widget()->minimumSizeHint().height()) << "the group is short";
    ASSERT_FALSE(saveScreenshot(e.grab(), QStringLiteral("panel-fit-info-short")).isEmpty());

    // Each row a whole line, 8 points under the one above; the last brought into view by scrolling.
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const QRect value = e.rectOf(info->value(i));
        // A row at least one font line tall shows its text uncut.
        EXPECT_GE(value.height(), info->value(i)->fontMetrics().height());
        EXPECT_GE(e.rectOf(info->label(i)).height(), info->label(i)->fontMetrics().height());
        if (i > 0) {
            // Same arithmetic as in the Effects test: the previous row's bottom+1 plus 8 points of
            // spacing is the earliest allowed top.
            EXPECT_GE(value.top(), e.rectOf(info->value(i - 1)).bottom() + 1 + 8);
        }
    }
    // With zero margins, ensureWidgetVisible scrolls just far enough to show row 7.
    scroll->ensureWidgetVisible(info->value(7), 0, 0);
    settle(e);
    const QRect viewport = e.rectOf(scroll->viewport());
    EXPECT_TRUE(viewport.contains(e.rectOf(info->value(7)))) << "the last row scrolls into view";
    ASSERT_FALSE(saveScreenshot(e.grab(), QStringLiteral("panel-fit-info-short-scrolled")).isEmpty());
    ASSERT_FALSE(saveScreenshot(info->grab().toImage(), QStringLiteral("panel-fit-info-short-panel")).isEmpty());
}

}  // namespace panel_fit_window_tests
}  // namespace kavren::testing

#include <algorithm>

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include "app/panels/EffectsPanel.h"
#include "model/effects/EffectCatalog.h"
#include "tests/app/Screenshots.h"
#include "tests/app/shell/EditorHarness.h"

namespace kavren::testing {
namespace {

// Real X pointer input: the window system decides what a double-click is, not Qt's test events.
void xclick(QPoint global, int count) {
    const auto run = [](const QStringList& arguments) {
        ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), arguments), 0) << arguments.join(' ').toStdString();
    };
    run({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())});
    run({QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(count), QStringLiteral("--delay"),
         QStringLiteral("60"), QStringLiteral("1")});
}

QPoint centreOnScreen(QWidget* w) { return w->mapToGlobal(w->rect().center()); }

void settle(Editor& e) {
    QApplication::processEvents();
    waitForViewer(*e.h.state);
    QApplication::processEvents();
}

std::size_t countOf(const Layer& layer, EffectKind kind) {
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
        ASSERT_TRUE(QTest::qWaitFor([&] { return e.window.size() == size; }));
        settle(e);
        const QRect p = e.rectOf(panel), field = e.rectOf(panel->searchField()), list = e.rectOf(panel->listArea());
        EXPECT_EQ(field.left(), p.left() + 8);
        EXPECT_EQ(field.right(), p.right() - 8);
        EXPECT_EQ(list.left(), p.left());
        EXPECT_EQ(list.right(), p.right());
        EXPECT_EQ(list.top(), field.bottom() + 1 + 8);
        EXPECT_EQ(list.bottom(), p.bottom()) << "the list reaches the panel's foot";
        ASSERT_FALSE(saveScreenshot(e.grab(), QStringLiteral("panel-fit-effects-%1").arg(size.width())).isEmpty());
    }

    const Uuid id = s.addTextLayer();
    e.front(PanelID::effects);
    settle(e);
    ASSERT_TRUE(e.layer(id).effects.empty());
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return countOf(e.layer(id), second) == 1; }, 10000));
    EXPECT_EQ(countOf(e.layer(id), first), 1u) << "a double-click applies its effect once";
    EXPECT_EQ(e.layer(id).effects.size(), 2u);
}

}  // namespace
}  // namespace kavren::testing

/*
 * Opens the preferences and shortcut editor dialogs over a shown main window in the dark style,
 * and grabs each state as an image saved as a screenshot. It checks fixed geometry in view
 * coordinates, and checks sampled pixels against Theme colours with a tolerance through
 * expectColour and countNear. Host sets the appearance and palette before the main window is
 * shown, so the grabbed pixels use them. The shortcut test goes through recording a chord, a clash
 * with another command, and closing with Done.
 */
#include <algorithm>

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

#include "app/controls/ColorWell.h"
#include "app/controls/DarkAppearance.h"
#include "app/controls/Theme.h"
#include "app/preferences/PreferencesView.h"
#include "app/preferences/SheetStyle.h"
#include "app/preferences/ShortcutEditorView.h"
#include "tests/app/PixelChecks.h"
#include "tests/app/Screenshots.h"
#include "tests/app/preferences/PreferencesTestSupport.h"

namespace kavren::testing {
namespace preferences_window_tests {

// Searches only descendants, unlike the view tests' find, and returns nullptr when no ColorWell is
// inside.
ColorWell* findWell(QWidget* row) {
    for (QWidget* child : row->findChildren<QWidget*>())
        if (auto* well = dynamic_cast<ColorWell*>(child)) return well;
    return nullptr;
}

// The main window the dialogs are opened over, in the editor's dark style.
struct Host {
    // EXPECT is used and not ASSERT because gtest's fatal assertions cannot be used in a
    // constructor.
    Host() {
        applyDarkAppearance();
        QApplication::setPalette(sheetStyle::palette());
        window.setWindowTitle(QStringLiteral("Kavren VFX"));
        window.resize(1100, 700);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // Declared before window, so the harness outlives the window and the dialogs it owns, which
    // keep references into the harness.
    StateHarness harness;
    QMainWindow window;
};

TEST(PreferencesWindow, EveryPageOverTheMainWindow) {
    Host host;
    // The main window owns and deletes the view as its parent.
    auto* view = new PreferencesView(*host.harness.state, *host.harness.preferences, &host.window);
    host.harness.state->setShowPreferences(true);
    view->open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    EXPECT_TRUE(view->isModal() || view->windowModality() == Qt::WindowModal);

    // Relies on the sidebar rows being in allPanes() order. The pane's JSON text names the trace
    // and the screenshot file.
    for (int i = 0; i < view->sidebar()->count(); ++i) {
        const PrefPane pane = allPanes()[std::size_t(i)];
        const QString name = QString::fromUtf8(json::rawValue(pane).data());
        SCOPED_TRACE(name.toStdString());
        QListWidgetItem* item = view->sidebar()->item(i);
        view->sidebar()->scrollToItem(item);
        // The item is scrolled into view first, so that a click at its rectangle's centre lands on
        // it.
        QTest::mouseClick(view->sidebar()->viewport(), Qt::LeftButton, {},
                          view->sidebar()->visualItemRect(item).center());
        ASSERT_EQ(host.harness.preferences->pane(), pane);
        QApplication::processEvents();
        const QImage image = view->grab().toImage();
        ASSERT_FALSE(saveScreenshot(image, QStringLiteral("preferences-") + name).isEmpty());

        // The 650×480 sheet splits into a 190-pixel sidebar and a 460-pixel page (650 − 190). The
        // heading sits 16 pixels in from the page's corner, so rows must stay between x 206 and
        // 634.
        EXPECT_EQ(view->size(), QSize(650, 480));
        EXPECT_EQ(view->sidebar()->geometry(), QRect(0, 0, 190, 480));
        EXPECT_EQ(view->contentArea()->geometry(), QRect(190, 0, 460, 480));
        EXPECT_EQ(view->heading()->mapTo(view, QPoint(0, 0)), QPoint(190 + 16, 16));
        EXPECT_EQ(view->heading()->text(), view->sidebar()->item(i)->text());
        EXPECT_GE(view->heading()->width(), view->heading()->sizeHint().width()) << "heading not clipped";
        // Every row fits the page's width.
        for (QWidget* row : view->rowWidgets()) {
            const QRect r(row->mapTo(view, QPoint(0, 0)), row->size());
            EXPECT_GE(r.left(), 190 + 16);
            EXPECT_LE(r.right(), 650 - 16) << row->metaObject()->className();
        }
        // Key pixels: the selected page in the amber selection, the heading's text light on the panel.
        const QRect selected = view->sidebar()->visualItemRect(item).translated(view->sidebar()->viewport()->pos());
        expectColour(image, QPoint(selected.left() + 3, selected.center().y()), Theme::accent(), 24, "selection");
        const QRect heading(view->heading()->mapTo(view, QPoint(0, 0)), view->heading()->size());
        EXPECT_GT(countNear(image, heading, Theme::text(), 40), 20) << "heading text";
        // Samples 20 pixels right of the heading, capped at x 600, so the point stays on the
        // page's panel and off its text.
        expectColour(image, QPoint(std::min(heading.right() + 20, 600), heading.top() + 2), Theme::panel(), 2,
                     "panel beside the heading");
    }
}

// Rows 7 to 9 of Grids & Guides hold 44×18 wells placed after an 80-pixel caption plus the layout
// spacing. Scrolling to the last row must bring all three into the 190..650 page.
TEST(PreferencesWindow, GridsAndGuidesShowTheirColourWells) {
    Host host;
    host.harness.preferences->setPane(PrefPane::grids);
    PreferencesView view(*host.harness.state, *host.harness.preferences, &host.window);
    view.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const auto& rows = view.rowWidgets();
    ASSERT_EQ(rows.size(), 10u);
    // Scroll the wells into view.
    view.contentArea()->ensureWidgetVisible(rows.back());
    QApplication::processEvents();
    const QImage image = view.grab().toImage();
    ASSERT_FALSE(saveScreenshot(image, QStringLiteral("preferences-grids-wells")).isEmpty());
    for (std::size_t i = 7; i < 10; ++i) {
        auto* well = findWell(rows[i]);
        ASSERT_NE(well, nullptr);
        EXPECT_EQ(well->size(), QSize(44, 18));
        auto* caption = rows[i]->findChild<QLabel*>();
        EXPECT_EQ(caption->width(), 80);
        EXPECT_EQ(well->mapTo(rows[i], QPoint(0, 0)).x(), 80 + rows[i]->layout()->spacing());
        const QRect r(well->mapTo(&view, QPoint(0, 0)), well->size());
        EXPECT_TRUE(QRect(190, 0, 460, 480).contains(r)) << "visible";
    }
    // The safe colour is drawn with its opacity over the well: its hue shows (red over blue).
    auto* safe = findWell(rows[9]);
    // The red channel must beat blue by more than 30 at the well's centre pixel.
    const QColor c = image.pixelColor(safe->mapTo(&view, safe->rect().center()));
    EXPECT_GT(c.red(), c.blue() + 30) << c.name().toStdString();
}

TEST(PreferencesWindow, AppearanceHighlightWell) {
    Host host;
    host.harness.preferences->setPane(PrefPane::appearance);
    PreferencesView view(*host.harness.state, *host.harness.preferences, &host.window);
    view.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QImage image = view.grab().toImage();
    auto* well = findWell(view.rowWidgets().at(1));
    // The Appearance highlight well's centre must match the stored highlight colour within 2 per
    // channel.
    expectColour(image, well->mapTo(&view, well->rect().center()),
                 ColorWell::toQColor(host.harness.preferences->data().highlight.toRGBA()), 2, "highlight well");
}

TEST(ShortcutsWindow, RecordAChordAndMeetAClash) {
    Host host;
    auto* view = new ShortcutEditorView(*host.harness.state, *host.harness.shortcuts, &host.window);
    host.harness.state->setShowShortcuts(true);
    view->open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    // Activates the dialog and waits until it is active, so the key clicks below reach its focused
    // control.
    QApplication::setActiveWindow(view);
    ASSERT_TRUE(QTest::qWaitForWindowActive(view));
    EXPECT_EQ(view->width(), 640);
    EXPECT_EQ(view->list()->height(), 360);
    EXPECT_EQ(view->searchField()->mapTo(view, QPoint(0, 0)).x(), 16);

    const QImage idle = view->grab().toImage();
    ASSERT_FALSE(saveScreenshot(idle, QStringLiteral("shortcuts-idle")).isEmpty());
    expectColour(idle, QPoint(view->width() - 4, view->height() - 4), Theme::panel(), 2, "sheet background");
    const QRect header(view->headers().front()->mapTo(view, QPoint(0, 0)), view->headers().front()->size());
    EXPECT_GT(countNear(idle, header, Theme::dim(), 40), 5) << "dim group header";

    // Click a row: the accent prompt and chord.
    const auto clickRow = [&](CommandID id) {
        view->list()->ensureWidgetVisible(view->row(id));
        QApplication::processEvents();
        QTest::mouseClick(view->row(id), Qt::LeftButton, {}, QPoint(20, 8));
    };
    clickRow(CommandID::newShape);
    ASSERT_EQ(host.harness.shortcuts->recording(), CommandID::newShape);
    QApplication::processEvents();
    const QImage recording = view->grab().toImage();
    ASSERT_FALSE(saveScreenshot(recording, QStringLiteral("shortcuts-recording")).isEmpty());
    const QRect prompt(view->statusText()->mapTo(view, QPoint(0, 0)), view->statusText()->size());
    EXPECT_GT(countNear(recording, prompt, Theme::accent(), 40), 20) << "accent prompt";
    QLabel* chord = view->chordLabel(CommandID::newShape);
    EXPECT_GT(countNear(recording, QRect(chord->mapTo(view, QPoint(0, 0)), chord->size()), Theme::accent(), 40), 5)
        << "accent chord";

    // A real key press, sent to the focused control of the dialog's window.
    QTest::keyClick(view->focusWidget() ? view->focusWidget() : view, Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(view->chordLabel(CommandID::newShape)->text(), QStringLiteral("Ctrl+J"));
    EXPECT_EQ(host.harness.shortcuts->recording(), std::nullopt);
    QApplication::processEvents();
    ASSERT_FALSE(saveScreenshot(view->grab().toImage(), QStringLiteral("shortcuts-bound")).isEmpty());

    // A chord another command holds: the banner.
    clickRow(CommandID::newParticle);
    // Ctrl+S belongs to Save, so a banner and a Replace button appear and the dialog stays open.
    QTest::keyClick(view->focusWidget() ? view->focusWidget() : view, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(view->statusText()->text(), QStringLiteral("Ctrl+S is already used by Save."));
    EXPECT_TRUE(view->replaceButton()->isVisible());
    EXPECT_TRUE(view->isVisible());
    QApplication::processEvents();
    const QImage clash = view->grab().toImage();
    ASSERT_FALSE(saveScreenshot(clash, QStringLiteral("shortcuts-clash")).isEmpty());
    const QRect banner(view->statusText()->mapTo(view, QPoint(0, 0)), view->statusText()->size());
    EXPECT_GT(countNear(clash, banner, Theme::text(), 40), 20) << "banner text";
    EXPECT_GE(view->statusText()->width(), view->statusText()->sizeHint().width()) << "banner not clipped";

    // Done ends the clash and closes.
    QTest::mouseClick(view->doneButton(), Qt::LeftButton);
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(host.harness.shortcuts->recording(), std::nullopt);
    EXPECT_FALSE(host.harness.state->showShortcuts());
}

}  // namespace preferences_window_tests
}  // namespace kavren::testing

/*
 * Opens each small sheet and alert over a real, shown WorkspaceView in the dark appearance. It
 * checks the sheet's size, labels and one background pixel, saves a screenshot, and closes it with
 * the keyboard. SheetWindow builds the view from an AppState harness, a workspace store and the
 * editor's sheets. Each case sets a state flag; the view presents the matching dialog, which
 * openAndWait fetches. Closing must clear both the flag and the view's presentation.
 */
#include <functional>
#include <vector>

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "app/controls/DarkAppearance.h"
#include "app/controls/Theme.h"
#include "app/workspace/EditorSheets.h"
#include "app/workspace/SmallSheets.h"
#include "app/workspace/WorkspaceStore.h"
#include "app/workspace/WorkspaceView.h"
#include "tests/app/Screenshots.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {
namespace sheets_window_tests {

using Sheet = WorkspaceView::Sheet;

// Compares the pixel channel by channel, allowing a difference of 2 in each, and prints the point
// on failure.
void expectColour(const QImage& image, QPoint at, const QColor& expected, const char* what) {
    SCOPED_TRACE(what);
    const QColor actual = image.pixelColor(at);
    EXPECT_NEAR(actual.red(), expected.red(), 2) << at.x() << "," << at.y();
    EXPECT_NEAR(actual.green(), expected.green(), 2) << at.x() << "," << at.y();
    EXPECT_NEAR(actual.blue(), expected.blue(), 2) << at.x() << "," << at.y();
}

// The labels' texts of a dialog, in child order.
QStringList labelTexts(const QWidget& dialog) {
    QStringList texts;
    // findChildren searches recursively by default, so labels inside nested widgets count too.
    for (const QLabel* label : dialog.findChildren<QLabel*>()) texts.push_back(label->text());
    return texts;
}

// The main window's content on screen, with a sheet opened through its field.
struct SheetWindow {
    // Members are built in declaration order, so h and workspaceSettings exist before workspaces
    // and view use them. Reordering the fields would hand the view a store that is not built yet.
    SheetWindow() : workspaces(workspaceSettings.open()), view(*h.state, workspaces, editorSheets(*h.state)) {
        applyDarkAppearance();
        view.resize(1100, 700);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    QDialog* openAndWait(Sheet sheet, const std::function<void()>& open) {
        open();
        // The view presents the dialog in response to the state that open set. Null means it
        // opened none, and callers assert against that.
        QDialog* dialog = view.presentation(sheet).dialog();
        if (!dialog) return nullptr;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        // qWait runs the event loop for 50 ms, so pending layout and paint events are handled
        // before any picture is grabbed.
        QTest::qWait(50);
        return dialog;
    }
    StateHarness h;
    TestSettings workspaceSettings;
    WorkspaceStore workspaces;
    WorkspaceView view;
};

struct SheetCase {
    const char* name;
    Sheet sheet;
    int width;          // 0: not fixed here
    QColor background;  // sampled just inside the top-left padding
    QStringList texts;  // labels the sheet shows, in order
    std::function<void(SheetWindow&)> open;
    std::function<bool(SheetWindow&)> shown;
};

TEST(SheetsWindow, EachSmallSheetOnScreenClosesOnReturn) {
    const std::vector<SheetCase> cases{
        {"save-workspace",
         Sheet::saveWorkspace,
         320,
         Theme::panel(),
         {QStringLiteral("Save Workspace")},
         [](SheetWindow& w) { w.workspaces.setShowSaveWorkspace(true); },
         [](SheetWindow& w) { return w.workspaces.showSaveWorkspace(); }},
        {"keyframe-value",
         Sheet::keyValue,
         280,
         Theme::panel(),
         {QStringLiteral("Keyframe Value")},
         [](SheetWindow& w) {
             w.h.state->setKeyValuePrompt(
                 KeyValuePrompt{Uuid::random(), TrackProp::transform(PropID::opacity), Uuid::random(), "75"});
         },
         [](SheetWindow& w) { return w.h.state->keyValuePrompt().has_value(); }},
        {"about",
         Sheet::about,
         360,
         Theme::bg(),
         {QStringLiteral("KAVREN STUDIO"), QStringLiteral("Kavren VFX"),
          QStringLiteral("Version 1.0\nvfx.kavren.KavrenVFX")},
         [](SheetWindow& w) { w.h.state->setShowAbout(true); },
         [](SheetWindow& w) { return w.h.state->showAbout(); }},
        {"solid",
         Sheet::solidSettings,
         460,
         Theme::panel(),
         {QStringLiteral("Solid Settings"), QStringLiteral("Pixel Aspect"), QStringLiteral("Color")},
         [](SheetWindow& w) { w.h.state->setShowSolidSettings(true); },
         [](SheetWindow& w) { return w.h.state->showSolidSettings(); }},
    };
    for (const SheetCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh window, so one sheet's state cannot carry into the next.
        SheetWindow w;
        QDialog* dialog = w.openAndWait(c.sheet, [&] { c.open(w); });
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->width(), c.width);
        EXPECT_GT(dialog->height(), 80);
        EXPECT_EQ(labelTexts(*dialog), c.texts);
        const QImage picture = dialog->grab().toImage();
        EXPECT_FALSE(saveScreenshot(picture, QStringLiteral("sheet-") + QString::fromLatin1(c.name)).isEmpty());
        // The point (4, 4) lies inside the padding, so it shows the sheet's background: Theme::bg
        // for the about sheet and Theme::panel for the others.
        expectColour(picture, QPoint(4, 4), c.background, "background");
        // The confirming button is the default one, so Return closes the sheet.
        dialog->activateWindow();
        QTest::keyClick(dialog, Qt::Key_Return);
        QCoreApplication::processEvents();
        // Closing is checked twice: the state flag that opened the sheet is cleared, and the view
        // no longer holds the dialog.
        EXPECT_FALSE(c.shown(w));
        EXPECT_EQ(w.view.presentation(c.sheet).dialog(), nullptr);
    }
}

TEST(SheetsWindow, TheAlertsOnScreen) {
    SheetWindow w;
    auto* error = qobject_cast<QMessageBox*>(w.openAndWait(
        Sheet::error, [&] { w.h.state->setErrorMessage(QStringLiteral("That file couldn\u2019t be opened.")); }));
    ASSERT_NE(error, nullptr);
    // The alert's title is the program's name, not the message.
    EXPECT_EQ(error->windowTitle(), QStringLiteral("Kavren VFX"));
    EXPECT_FALSE(saveScreenshot(error->grab().toImage(), QStringLiteral("alert-error")).isEmpty());
    QTest::keyClick(error, Qt::Key_Return);
    QCoreApplication::processEvents();
    // Return accepts the error alert, and that clears the message.
    EXPECT_FALSE(w.h.state->errorMessage().has_value());

    auto* folder = qobject_cast<QMessageBox*>(
        w.openAndWait(Sheet::folderDelete, [&] { w.h.state->setConfirmFolderDelete(true); }));
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->text(), QStringLiteral("Delete this folder and everything inside it?"));
    EXPECT_FALSE(saveScreenshot(folder->grab().toImage(), QStringLiteral("alert-folder-delete")).isEmpty());
    // Escape dismisses the delete confirmation, and that clears its flag as well.
    QTest::keyClick(folder, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.h.state->confirmFolderDelete());
}

}  // namespace sheets_window_tests
}  // namespace kavren::testing

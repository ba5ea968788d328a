/*
 * Checks that the main window's content shows each modal presentation exactly while its state
 * field asks for it, and that the status bar, top bar and centre slot follow the app state. A
 * table of rows gives, per sheet, how to open it by writing its field, how to close it through
 * that field, and how to read the field back; the round-trip test drives every row through three
 * dismissal routes on a fresh harness. Closing a dialog deletes it later, so each check after a
 * close first settles the event loop and then looks at the field, the view's dialog pointer and
 * the guarded widget.
 */
#include <functional>
#include <vector>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "app/workspace/EditorSheets.h"
#include "app/workspace/ExportMeter.h"
#include "app/workspace/SmallSheets.h"
#include "app/workspace/WorkspaceBars.h"
#include "app/workspace/WorkspaceStore.h"
#include "app/workspace/WorkspaceView.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {
namespace workspace_view_tests {

using Sheet = WorkspaceView::Sheet;

// The main window's content over a state on fakes and a workspace store of its own.
struct ViewHarness {
    // Members are built in declaration order, so h and workspaces exist before the view's
    // constructor reads them; showing the view lets the visibility checks on dialogs and bars
    // hold.
    ViewHarness() : workspaces(workspaceSettings.open()), view(*h.state, workspaces, editorSheets(*h.state)) {
        view.resize(1100, 700);
        view.show();
    }
    // Yields nullptr while the sheet is not shown, which the tests use as the closed state.
    QDialog* dialog(Sheet sheet) const { return view.presentation(sheet).dialog(); }
    // Closed dialogs are deleted later, from the event loop.
    static void settle() {
        QCoreApplication::processEvents();
        // The explicit DeferredDelete pass destroys dialogs released with deleteLater, so a
        // QPointer to a closed dialog reads null afterwards.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    StateHarness h;
    TestSettings workspaceSettings;
    WorkspaceStore workspaces;
    WorkspaceView view;
};

// Only the prompt's presence matters to the rows; the ids are random and the text is arbitrary.
KeyValuePrompt somePrompt(const std::string& text) {
    return {Uuid::random(), TrackProp::transform(PropID::opacity), Uuid::random(), text};
}

// Each presentation: how a caller opens it and how its field reads.
struct Row {
    const char* name;
    Sheet sheet;
    std::function<void(ViewHarness&)> open;
    std::function<void(ViewHarness&)> writeClosed;
    std::function<bool(ViewHarness&)> shown;
};

// One row per sheet; the round-trip test fails if a sheet is added without a row here.
std::vector<Row> rows() {
    // Builds the row for a plain bool field from its setter and getter: open writes true, close
    // writes false, shown reads the getter.
    const auto flagRow = [](const char* name, Sheet sheet, void (AppState::*set)(bool), bool (AppState::*get)() const) {
        return Row{name, sheet, [set](ViewHarness& v) { ((*v.h.state).*set)(true); },
                   [set](ViewHarness& v) { ((*v.h.state).*set)(false); },
                   [get](ViewHarness& v) { return ((*v.h.state).*get)(); }};
    };
    // The error and key value sheets hang on optional fields, so opening writes a value and
    // closing writes nullopt; the save workspace sheet is driven by the store rather than the app
    // state.
    return {
        {"error", Sheet::error, [](ViewHarness& v) { v.h.state->setErrorMessage(QStringLiteral("Disk full")); },
         [](ViewHarness& v) { v.h.state->setErrorMessage(std::nullopt); },
         [](ViewHarness& v) { return v.h.state->errorMessage().has_value(); }},
        flagRow("composition settings", Sheet::compSettings, &AppState::setShowCompSettings,
                &AppState::showCompSettings),
        flagRow("preferences", Sheet::preferences, &AppState::setShowPreferences, &AppState::showPreferences),
        flagRow("shortcuts", Sheet::shortcuts, &AppState::setShowShortcuts, &AppState::showShortcuts),
        flagRow("solid", Sheet::solidSettings, &AppState::setShowSolidSettings, &AppState::showSolidSettings),
        flagRow("light", Sheet::lightSettings, &AppState::setShowLightSettings, &AppState::showLightSettings),
        flagRow("camera", Sheet::cameraSettings, &AppState::setShowCameraSettings, &AppState::showCameraSettings),
        flagRow("folder delete", Sheet::folderDelete, &AppState::setConfirmFolderDelete,
                &AppState::confirmFolderDelete),
        flagRow("about", Sheet::about, &AppState::setShowAbout, &AppState::showAbout),
        {"key value", Sheet::keyValue, [](ViewHarness& v) { v.h.state->setKeyValuePrompt(somePrompt("12")); },
         [](ViewHarness& v) { v.h.state->setKeyValuePrompt(std::nullopt); },
         [](ViewHarness& v) { return v.h.state->keyValuePrompt().has_value(); }},
        {"save workspace", Sheet::saveWorkspace, [](ViewHarness& v) { v.workspaces.setShowSaveWorkspace(true); },
         [](ViewHarness& v) { v.workspaces.setShowSaveWorkspace(false); },
         [](ViewHarness& v) { return v.workspaces.showSaveWorkspace(); }},
    };
}

TEST(WorkspaceView, EveryPresentationIsBoundBothWays) {
    // How a shown dialog goes away: the field written by the store, Escape, the window's close.
    enum class Route { field, escape, windowClose };
    const std::vector<std::pair<const char*, Route>> routes{
        {"field", Route::field}, {"escape", Route::escape}, {"window close", Route::windowClose}};
    // Guards the table against falling behind the Sheet enumeration.
    ASSERT_EQ(rows().size(), std::size_t(WorkspaceView::kSheetCount));
    for (const Row& row : rows()) {
        for (const auto& [routeName, route] : routes) {
            SCOPED_TRACE(std::string(row.name) + ", " + routeName);
            // A fresh harness per row and route, so no dialog or field value carries over between
            // cases.
            ViewHarness v;
            EXPECT_EQ(v.dialog(row.sheet), nullptr);
            row.open(v);
            // The QPointer turns null once the dialog is deleted, which is checked after the
            // close.
            QPointer<QDialog> shown = v.dialog(row.sheet);
            ASSERT_NE(shown, nullptr);
            EXPECT_TRUE(shown->isVisible());
            // Window-modal and parented to the view, so it opens as a sheet over the main window
            // rather than a free window.
            EXPECT_EQ(shown->windowModality(), Qt::WindowModal);
            EXPECT_EQ(shown->parentWidget(), &v.view);
            // A second write of the field while it shows opens nothing more.
            row.open(v);
            EXPECT_EQ(v.dialog(row.sheet), shown);

            // Escape and the window's close act on the dialog only; the field check below proves
            // the binding writes the closed value back for these routes too.
            switch (route) {
            case Route::field: row.writeClosed(v); break;
            case Route::escape: QTest::keyClick(shown, Qt::Key_Escape); break;
            case Route::windowClose: shown->close(); break;
            }
            ViewHarness::settle();
            EXPECT_FALSE(row.shown(v));
            EXPECT_EQ(v.dialog(row.sheet), nullptr);
            EXPECT_TRUE(shown.isNull());

            // Shown again for the next request.
            row.open(v);
            EXPECT_NE(v.dialog(row.sheet), nullptr);
        }
    }
}

// For optional fields, set(true) has no value to show, so the binding stays false and no dialog
// appears.
TEST(WorkspaceView, OptionalFieldsIgnoreTrueAndShowEachNewValue) {
    for (Sheet sheet : {Sheet::error, Sheet::keyValue}) {
        SCOPED_TRACE(int(sheet));
        ViewHarness v;
        const PresentationBinding& binding = v.view.presentation(sheet).binding();
        binding.set(true);
        EXPECT_FALSE(binding.get());
        EXPECT_EQ(v.dialog(sheet), nullptr);
    }
    ViewHarness v;
    v.h.state->setErrorMessage(QStringLiteral("First"));
    auto* box = qobject_cast<QMessageBox*>(v.dialog(Sheet::error));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Kavren VFX"));
    EXPECT_EQ(box->informativeText(), QStringLiteral("First"));
    ASSERT_EQ(box->buttons().size(), 1);
    EXPECT_EQ(box->buttons().front()->text(), QStringLiteral("OK"));
    EXPECT_EQ(box->buttons().front()->toolTip(), QStringLiteral("Dismiss this message"));
    // A new text while it shows is shown in place.
    v.h.state->setErrorMessage(QStringLiteral("Second"));
    EXPECT_EQ(v.dialog(Sheet::error), box);
    EXPECT_EQ(box->informativeText(), QStringLiteral("Second"));
    // Clicking OK must clear the field through the binding; the check follows the settle because
    // the close is processed from the event loop.
    box->buttons().front()->click();
    ViewHarness::settle();
    EXPECT_FALSE(v.h.state->errorMessage().has_value());
    // And a later one opens it again.
    v.h.state->setErrorMessage(QStringLiteral("Third"));
    auto* again = qobject_cast<QMessageBox*>(v.dialog(Sheet::error));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->informativeText(), QStringLiteral("Third"));
}

// A project whose composition lies in a folder, so deleting the folder asks first.
Uuid folderWithComposition(AppState& state) {
    Project project = smallProject("Inside");
    const Uuid bin = Uuid::random();
    project.bins.push_back(ProjectBin{bin, "Shots", std::nullopt, 0});
    // Placing the composition in the new bin is what makes the delete need confirmation.
    project.compositions.front().folderID = bin;
    show(state, project);
    // Raises confirmFolderDelete and records the bin as pending, as the test asserts before
    // pressing a button.
    state.askDeleteFolder(bin);
    return bin;
}

// Returns the first button whose text matches exactly, or nullptr when none does.
QAbstractButton* buttonNamed(QMessageBox& box, const QString& text) {
    for (QAbstractButton* b : box.buttons())
        if (b->text() == text) return b;
    return nullptr;
}

// Both buttons must clear the flag and the pending folder; only Delete may change the project.
TEST(WorkspaceView, FolderAlertCancelForgetsTheFolderAndDeleteDeletesIt) {
    struct Case {
        const char* name;
        const char* button;
        bool folderRemains;
    };
    const std::vector<Case> cases{{"cancel", "Cancel", true}, {"delete", "Delete", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewHarness v;
        AppState& s = *v.h.state;
        folderWithComposition(s);
        ASSERT_TRUE(s.confirmFolderDelete());
        auto* box = qobject_cast<QMessageBox*>(v.dialog(Sheet::folderDelete));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QStringLiteral("Delete this folder and everything inside it?"));
        QAbstractButton* remove = buttonNamed(*box, QStringLiteral("Delete"));
        QAbstractButton* cancel = buttonNamed(*box, QStringLiteral("Cancel"));
        ASSERT_NE(remove, nullptr);
        ASSERT_NE(cancel, nullptr);
        // Delete carries the destructive role and Cancel the reject role, so Escape maps to
        // Cancel.
        EXPECT_EQ(box->buttonRole(remove), QMessageBox::DestructiveRole);
        EXPECT_EQ(box->buttonRole(cancel), QMessageBox::RejectRole);
        // Snapshot to prove Cancel leaves the whole project unchanged, not just the bin count.
        const Project before = s.project();
        buttonNamed(*box, QString::fromLatin1(c.button))->click();
        ViewHarness::settle();
        EXPECT_FALSE(s.confirmFolderDelete());
        EXPECT_FALSE(s.folderPendingDelete().has_value());
        // The project has exactly one bin, so it remains with Cancel and is gone after Delete.
        EXPECT_EQ(s.project().bins.size(), c.folderRemains ? 1u : 0u);
        if (c.folderRemains) {
            EXPECT_TRUE(s.project() == before);
        }
        EXPECT_EQ(v.dialog(Sheet::folderDelete), nullptr);
    }
}

TEST(WorkspaceView, TheStatusBarShowsTheRamBarWhileSetAndTheMeterInItsRange) {
    ViewHarness v;
    WorkspaceStatusBar& bar = *v.view.statusBar();
    EXPECT_FALSE(bar.ramBar()->isVisible());
    EXPECT_FALSE(bar.ramLabel()->isVisible());
    // Any value, even 0.0, shows the bar; only nullopt hides it.
    v.h.state->setRamProgress(0.0);
    EXPECT_TRUE(bar.ramBar()->isVisible());
    EXPECT_EQ(bar.ramLabel()->text(), QStringLiteral("Caching preview"));
    EXPECT_EQ(bar.ramBar()->width(), 120);
    v.h.state->setRamProgress(0.5);
    // The bar counts in thousandths, so a progress of 0.5 reads 500.
    EXPECT_EQ(bar.ramBar()->value(), 500);
    v.h.state->setRamProgress(std::nullopt);
    EXPECT_FALSE(bar.ramBar()->isVisible());

    v.h.state->setStatus(QStringLiteral("Added Solid 1"));
    EXPECT_EQ(bar.status()->text(), QStringLiteral("Added Solid 1"));
    EXPECT_EQ(bar.identifier()->text(), QStringLiteral("vfx.kavren.KavrenVFX"));

    struct Case {
        double progress;
        bool shows;
    };
    ExportHooks& hooks = v.h.state->hooks();
    // The meter shows only strictly between 0 and 1: 0.0 and 1.0 hide it, 0.3 and 0.999 show it.
    for (const Case& c : std::vector<Case>{{0.0, false}, {0.3, true}, {1.0, false}, {0.999, true}}) {
        SCOPED_TRACE(c.progress);
        hooks.setProgress(c.progress);
        EXPECT_EQ(bar.exportMeter()->isVisible(), c.shows);
    }
    hooks.setProgress(0.4);
    EXPECT_EQ(bar.exportMeter()->bar()->width(), 140);
    EXPECT_EQ(bar.exportMeter()->cancelButton()->text(), QStringLiteral("Cancel"));
    bar.exportMeter()->cancelButton()->click();
    // Cancel sets the hooks' cancelled flag and leaves the progress value alone.
    EXPECT_TRUE(hooks.cancelled());
    // Cancel only asks: the progress stays until the export ends by itself.
    EXPECT_DOUBLE_EQ(hooks.progress(), 0.4);
}

TEST(WorkspaceView, TheTopBarShowsTitleAndTimeAndOpensAbout) {
    ViewHarness v;
    AppState& s = *v.h.state;
    show(s, smallProject("Shot", 64, 36));
    WorkspaceTopBar& bar = *v.view.topBar();
    EXPECT_EQ(bar.title()->text(), s.windowTitle());
    s.setCurrentTime(1.0);
    // One second at the active composition reads as hours:minutes:seconds:frames with zero frames.
    EXPECT_EQ(bar.timecode()->text(), QStringLiteral("00:00:01:00"));
    // With no active composition the timecode falls back to zero and the title names no
    // composition.
    s.setActiveCompID(std::nullopt);
    EXPECT_EQ(bar.timecode()->text(), QStringLiteral("00:00:00:00"));
    EXPECT_TRUE(bar.title()->text().endsWith(QStringLiteral("No Comp")));
    EXPECT_EQ(bar.aboutButton()->toolTip(), QStringLiteral("About Kavren VFX"));
    // The button only writes showAbout; the presentation binding then opens an AboutSheet.
    bar.aboutButton()->click();
    EXPECT_TRUE(s.showAbout());
    EXPECT_NE(dynamic_cast<AboutSheet*>(v.dialog(Sheet::about)), nullptr);
}

TEST(WorkspaceView, TheCentreSlotTakesTheDock) {
    ViewHarness v;
    auto* dock = new QLabel(QStringLiteral("dock"));
    // The dock is reparented to the view; after the layout pass it fills most of the 700-point
    // height.
    v.view.setCentre(dock);
    EXPECT_EQ(v.view.centre(), dock);
    EXPECT_EQ(dock->parentWidget(), &v.view);
    QCoreApplication::processEvents();
    EXPECT_GT(dock->height(), 500);
}

}  // namespace workspace_view_tests
}  // namespace kavren::testing

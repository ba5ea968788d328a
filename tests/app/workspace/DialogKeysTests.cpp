#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include "app/workspace/DialogKeys.h"

namespace kavren::testing {
namespace dialog_keys_tests {

struct MoveCase {
    const char* name;
    KeysStage stage;
    KeysHolder holder;
    int managerMoves;
    KeysMove expected;
};

// Whatever the stage, an editor window that takes the keys hands them on to the window they belong
// to; that window's own windows, no window and windows of no concern keep them; and a manager that
// keeps taking the keys back without the user pressing anything is left alone.
TEST(DialogKeys, WhereTheKeysGo) {
    const std::vector<MoveCase> cases = {
        {"main window while a modal dialog is up", KeysStage::up, KeysHolder::editor, 0, KeysMove::toWanted},
        {"the dialog itself while up", KeysStage::up, KeysHolder::wanted, 0, KeysMove::stay},
        {"another program while up", KeysStage::up, KeysHolder::none, 0, KeysMove::stay},
        {"a window of no concern while up", KeysStage::up, KeysHolder::other, 0, KeysMove::stay},
        {"manager insists while up", KeysStage::up, KeysHolder::editor, kMaxManagerMoves, KeysMove::stay},
        {"last try while up", KeysStage::up, KeysHolder::editor, kMaxManagerMoves - 1, KeysMove::toWanted},
        {"main window as a modeless dialog opens", KeysStage::opening, KeysHolder::editor, 0, KeysMove::toWanted},
        {"the modeless dialog as it opens", KeysStage::opening, KeysHolder::wanted, 0, KeysMove::stay},
        {"main window after close", KeysStage::returning, KeysHolder::editor, 0, KeysMove::toWanted},
        {"opener after close", KeysStage::returning, KeysHolder::wanted, 0, KeysMove::stay},
        {"another program after close", KeysStage::returning, KeysHolder::none, 0, KeysMove::stay},
        {"manager insists after close", KeysStage::returning, KeysHolder::editor, kMaxManagerMoves, KeysMove::stay},
        {"main window when done", KeysStage::done, KeysHolder::editor, 0, KeysMove::stay},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keysMove(c.stage, c.holder, c.managerMoves), c.expected);
    }
}

// The main window, a floating panel (a tool window it owns) and the keeper over them.
struct Editor {
    Editor() {
        main.resize(400, 300);
        floating.resize(200, 150);
        for (QWidget* w : {&main, &floating, &stranger}) w->winId();
    }
    bool show() {
        main.show();
        floating.show();
        return QTest::qWaitForWindowExposed(&main) && QTest::qWaitForWindowExposed(&floating);
    }
    // The main window counts as active while its floating panel is: the window itself is asked.
    static bool isActive(const QWidget& window) {
        return QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; });
    }
    static bool activate(QWidget& window) {
        window.activateWindow();
        return isActive(window);
    }
    // A key press of the user's, as the platform hands it over.
    static void press(QWidget& in) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
        QApplication::sendEvent(&in, &key);
    }

    QWidget main;
    QWidget floating{&main, Qt::Tool};
    QWidget stranger;
    DialogKeys keys{main};
};

// The windows as the keeper sees them while a sheet is up: the sheet and what it opened, the editor's
// other windows, and the rest.
TEST(DialogKeys, WhoHoldsTheKeys) {
    Editor editor;
    ASSERT_TRUE(editor.show());
    QDialog sheet(&editor.main);
    QComboBox picker(&sheet);
    QDialog fromSheet(&sheet);
    QDialog otherDialog(&editor.main);
    for (QWidget* w :
         {static_cast<QWidget*>(&sheet), static_cast<QWidget*>(&fromSheet), static_cast<QWidget*>(&otherDialog)})
        w->winId();
    sheet.setWindowModality(Qt::WindowModal);
    sheet.show();
    EXPECT_EQ(editor.keys.stage(), KeysStage::up);
    EXPECT_EQ(editor.keys.wanted(), &sheet);
    EXPECT_EQ(editor.keys.holderOf(nullptr), KeysHolder::none);
    EXPECT_EQ(editor.keys.holderOf(sheet.windowHandle()), KeysHolder::wanted);
    EXPECT_EQ(editor.keys.holderOf(fromSheet.windowHandle()), KeysHolder::wanted);
    EXPECT_EQ(editor.keys.holderOf(editor.main.windowHandle()), KeysHolder::editor);
    EXPECT_EQ(editor.keys.holderOf(editor.floating.windowHandle()), KeysHolder::editor);
    EXPECT_EQ(editor.keys.holderOf(otherDialog.windowHandle()), KeysHolder::editor);
    EXPECT_EQ(editor.keys.holderOf(editor.stranger.windowHandle()), KeysHolder::other);
    sheet.hide();
}

// Every dialog gives the keys back to the window it was opened from: a modal one opened from a
// floating panel, a chooser opened from a sheet, a modeless colour dialog opened from a sheet, and
// an alert that follows a chooser before the keys are back. A floating panel that closes with the
// keys leaves them to the main window.
TEST(DialogKeys, EveryDialogGivesTheKeysBackToItsOpener) {
    Editor editor;
    ASSERT_TRUE(editor.show());
    ASSERT_TRUE(Editor::activate(editor.floating));

    // A file chooser and then an alert, both over the main window, opened from the floating panel.
    QDialog chooser(&editor.main);
    chooser.setWindowModality(Qt::ApplicationModal);
    chooser.show();
    EXPECT_EQ(editor.keys.openerOf(&chooser), &editor.floating);
    EXPECT_EQ(editor.keys.stage(), KeysStage::up);
    chooser.hide();
    EXPECT_EQ(editor.keys.stage(), KeysStage::returning);
    EXPECT_EQ(editor.keys.wanted(), &editor.floating);
    QDialog alert(&editor.main);
    alert.setWindowModality(Qt::WindowModal);
    alert.show();
    EXPECT_EQ(editor.keys.openerOf(&alert), &editor.floating) << "where the keys were going, not the chooser";
    alert.hide();
    EXPECT_EQ(editor.keys.wanted(), &editor.floating);
    EXPECT_TRUE(Editor::isActive(editor.floating));

    // From a sheet of the main window, once the user has clicked it: a folder chooser, then a
    // colour dialog that blocks nothing.
    Editor::press(editor.main);
    ASSERT_TRUE(Editor::activate(editor.main));
    QDialog sheet(&editor.main);
    sheet.setWindowModality(Qt::WindowModal);
    sheet.show();
    EXPECT_EQ(editor.keys.openerOf(&sheet), &editor.main);
    ASSERT_TRUE(Editor::isActive(sheet));
    QDialog folders(&sheet);
    folders.setWindowModality(Qt::ApplicationModal);
    folders.show();
    EXPECT_EQ(editor.keys.openerOf(&folders), &sheet);
    EXPECT_EQ(editor.keys.wanted(), &folders);
    folders.hide();
    EXPECT_EQ(editor.keys.wanted(), &sheet);
    EXPECT_TRUE(Editor::isActive(sheet));

    QDialog colours(&sheet);
    colours.show();
    EXPECT_EQ(editor.keys.stage(), KeysStage::opening);
    EXPECT_EQ(editor.keys.openerOf(&colours), &sheet);
    colours.activateWindow();
    ASSERT_TRUE(Editor::isActive(colours));
    // A press of the user's in the colour dialog ends its claim; the sheet still blocks the rest.
    Editor::press(colours);
    EXPECT_EQ(editor.keys.stage(), KeysStage::up);
    EXPECT_EQ(editor.keys.holderOf(colours.windowHandle()), KeysHolder::wanted);
    colours.hide();
    EXPECT_EQ(editor.keys.wanted(), &sheet);
    EXPECT_TRUE(Editor::isActive(sheet));
    sheet.hide();
    EXPECT_EQ(editor.keys.wanted(), &editor.main);
    // The user's press ends the hand-back: the keys are where the user puts them.
    Editor::press(editor.main);
    EXPECT_EQ(editor.keys.stage(), KeysStage::done);

    // A floating panel that goes (docked back) with the keys.
    ASSERT_TRUE(Editor::activate(editor.floating));
    editor.floating.hide();
    EXPECT_EQ(editor.keys.stage(), KeysStage::returning);
    EXPECT_EQ(editor.keys.wanted(), &editor.main);
    EXPECT_TRUE(Editor::isActive(editor.main));
}

// While the main window is hidden (behind the launch splash) a floating panel is no opener: what
// opens then comes from the launch, and the keys go to the main window after it.
TEST(DialogKeys, AnAlertDuringTheSplashComesFromTheMainWindow) {
    Editor editor;
    editor.floating.show();
    ASSERT_TRUE(Editor::activate(editor.floating));
    QDialog alert(&editor.main);
    alert.setWindowModality(Qt::WindowModal);
    alert.show();
    EXPECT_EQ(editor.keys.openerOf(&alert), &editor.main);
    alert.hide();
}

}  // namespace dialog_keys_tests
}  // namespace kavren::testing

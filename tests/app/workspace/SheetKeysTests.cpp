#include <QComboBox>
#include <QDialog>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include "app/workspace/SheetKeys.h"

namespace kavren::testing {
namespace sheet_keys_tests {

struct MoveCase {
    const char* name;
    KeysStage stage;
    KeysHolder holder;
    int recentMoves;
    KeysMove expected;
};

// While a sheet is up, a window it blocks that takes the keys hands them on to it; once it closed,
// a window other than its opener hands them to the opener; the sheet's own windows, no window and
// windows of no concern keep them; and a manager that keeps taking the keys back is left alone.
TEST(SheetKeys, WhereTheKeysGo) {
    const std::vector<MoveCase> cases = {
        {"main window while up", KeysStage::up, KeysHolder::editor, 0, KeysMove::toSheet},
        {"opener while up", KeysStage::up, KeysHolder::opener, 3, KeysMove::toSheet},
        {"sheet while up", KeysStage::up, KeysHolder::sheet, 0, KeysMove::stay},
        {"another program while up", KeysStage::up, KeysHolder::none, 0, KeysMove::stay},
        {"a window of no concern while up", KeysStage::up, KeysHolder::other, 0, KeysMove::stay},
        {"manager insists while up", KeysStage::up, KeysHolder::editor, kMaxRecentMoves, KeysMove::stay},
        {"last try while up", KeysStage::up, KeysHolder::editor, kMaxRecentMoves - 1, KeysMove::toSheet},
        {"main window after close", KeysStage::returning, KeysHolder::editor, 0, KeysMove::toOpener},
        {"opener after close", KeysStage::returning, KeysHolder::opener, 0, KeysMove::stay},
        {"another program after close", KeysStage::returning, KeysHolder::none, 0, KeysMove::stay},
        {"manager insists after close", KeysStage::returning, KeysHolder::editor, kMaxRecentMoves, KeysMove::stay},
        {"main window when done", KeysStage::done, KeysHolder::editor, 0, KeysMove::stay},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keysMove(c.stage, c.holder, c.recentMoves), c.expected);
    }
}

// The windows as an open sheet sees them: itself and what it opened, its opener, the other editor
// windows it blocks (a floating panel as a plain owned window or as a tool window), and the rest.
TEST(SheetKeys, WhoHoldsTheKeys) {
    QWidget main;
    QWidget floating(&main, Qt::Window);
    QWidget tool(&main, Qt::Tool);
    QWidget stranger;
    QDialog otherDialog(&main);
    QDialog sheet(&main);
    QComboBox picker(&sheet);
    QDialog fromSheet(&sheet);
    for (QWidget* w : {&main, &floating, &tool, &stranger, static_cast<QWidget*>(&otherDialog),
                       static_cast<QWidget*>(&sheet), static_cast<QWidget*>(&fromSheet)})
        w->winId();

    // While the main window is hidden (behind the launch splash) a floating panel is no opener:
    // what opens then comes from the launch, and the keys go to the main window after it.
    SheetKeys atLaunch;
    atLaunch.opened(sheet, &main, &floating);
    EXPECT_EQ(atLaunch.holderOf(main.windowHandle()), KeysHolder::opener);
    EXPECT_EQ(atLaunch.holderOf(floating.windowHandle()), KeysHolder::editor);

    main.show();
    SheetKeys keys;
    keys.opened(sheet, &main, &floating);
    EXPECT_EQ(keys.holderOf(nullptr), KeysHolder::none);
    EXPECT_EQ(keys.holderOf(sheet.windowHandle()), KeysHolder::sheet);
    EXPECT_EQ(keys.holderOf(fromSheet.windowHandle()), KeysHolder::sheet);
    EXPECT_EQ(keys.holderOf(floating.windowHandle()), KeysHolder::opener);
    EXPECT_EQ(keys.holderOf(main.windowHandle()), KeysHolder::editor);
    EXPECT_EQ(keys.holderOf(tool.windowHandle()), KeysHolder::editor);
    EXPECT_EQ(keys.holderOf(otherDialog.windowHandle()), KeysHolder::other);
    EXPECT_EQ(keys.holderOf(stranger.windowHandle()), KeysHolder::other);
    EXPECT_EQ(keys.stage(), KeysStage::up);

    // An opener that is not one of the editor's windows (the splash, another program) gives way to
    // the main window.
    SheetKeys fromStranger;
    fromStranger.opened(sheet, &main, &stranger);
    EXPECT_EQ(fromStranger.holderOf(main.windowHandle()), KeysHolder::opener);
    EXPECT_EQ(fromStranger.holderOf(stranger.windowHandle()), KeysHolder::other);
}

}  // namespace sheet_keys_tests
}  // namespace kavren::testing

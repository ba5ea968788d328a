/*
 * Drives the small sheets directly, with no window around them, and checks what their fields and
 * buttons write back. The workspace-name sheet writes into a WorkspaceStore; the keyframe-value
 * and about sheets write into an AppState. Fields write through as the user types, so each test
 * reads the store or state right after the key presses.
 */
#include <vector>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "app/workspace/SmallSheets.h"
#include "app/workspace/WorkspaceStore.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {
namespace small_sheets_tests {

// Scans only the saved custom workspaces for an exact name, so a name must be asked for exactly as
// it was stored.
bool hasSaved(const WorkspaceStore& store, const std::string& name) {
    for (const WorkspaceLayout& layout : store.library().custom)
        if (layout.name == name) return true;
    return false;
}

TEST(WorkspaceNameSheet, CancelKeepsTheTypedNameAndSavesNothing) {
    TestSettings settings;
    WorkspaceStore store(settings.open());
    store.setShowSaveWorkspace(true);
    WorkspaceNameSheet sheet(store);
    // The field starts from the store's save name, which by default is "My Workspace".
    EXPECT_EQ(sheet.nameField()->text(), QStringLiteral("My Workspace"));
    EXPECT_EQ(sheet.nameField()->placeholderText(), QStringLiteral("Name"));
    sheet.nameField()->clear();
    QTest::keyClicks(sheet.nameField(), QStringLiteral("Grading "));
    // Each key writes the field's whole text into the store at once, trailing space included.
    EXPECT_EQ(store.saveName(), QStringLiteral("Grading "));
    sheet.cancelButton()->click();
    EXPECT_FALSE(store.showSaveWorkspace());
    EXPECT_EQ(store.saveName(), QStringLiteral("Grading "));
    // Cancel saves nothing: no custom workspace is named "Grading".
    EXPECT_FALSE(hasSaved(store, "Grading"));
}

TEST(WorkspaceNameSheet, SaveAndReturnSaveTheNameAsTyped) {
    struct Case {
        const char* name;
        const char* typed;
        bool returnKey;
        const char* saved;  // null: nothing saved
    };
    // Surrounding spaces are trimmed before saving, so "  Edit " is saved as "Edit". A name of
    // only spaces saves nothing, yet the sheet still closes.
    const std::vector<Case> cases{
        {"save button", "Grading", false, "Grading"},
        {"return", "  Edit ", true, "Edit"},
        {"blank name", "   ", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSettings settings;
        WorkspaceStore store(settings.open());
        store.setShowSaveWorkspace(true);
        WorkspaceNameSheet sheet(store);
        sheet.show();
        sheet.nameField()->clear();
        QTest::keyClicks(sheet.nameField(), QString::fromLatin1(c.typed));
        if (c.returnKey)
            QTest::keyClick(sheet.nameField(), Qt::Key_Return);
        else
            sheet.saveButton()->click();
        EXPECT_FALSE(store.showSaveWorkspace());
        if (c.saved)
            EXPECT_TRUE(hasSaved(store, c.saved));
        else
            EXPECT_TRUE(store.library().custom.empty());
    }
}

TEST(KeyValueSheet, TheFieldEditsThePromptAndNothingWithoutOne) {
    StateHarness h;
    AppState& s = *h.state;
    // Without a prompt, writing is ignored and the shown text is empty.
    KeyValueSheet::writeText(s, QStringLiteral("5"));
    EXPECT_FALSE(s.keyValuePrompt().has_value());
    EXPECT_EQ(KeyValueSheet::shownText(s), QString());

    s.setKeyValuePrompt(KeyValuePrompt{Uuid::random(), TrackProp::transform(PropID::opacity), Uuid::random(), "50"});
    KeyValueSheet sheet(s);
    EXPECT_EQ(sheet.valueField()->text(), QStringLiteral("50"));
    // Typing appends to the field's "50", and the whole text "500" goes into the prompt.
    QTest::keyClicks(sheet.valueField(), QStringLiteral("0"));
    EXPECT_EQ(s.keyValuePrompt()->text, "500");
    // Cleared meanwhile: typing changes nothing and raises nothing.
    s.setKeyValuePrompt(std::nullopt);
    // Clearing the prompt empties the field, and later typing does not create a new prompt.
    EXPECT_EQ(sheet.valueField()->text(), QString());
    QTest::keyClicks(sheet.valueField(), QStringLiteral("7"));
    EXPECT_FALSE(s.keyValuePrompt().has_value());
}

TEST(KeyValueSheet, CancelAndOkClearThePrompt) {
    struct Case {
        const char* name;
        bool ok;
        bool returnKey;
        const char* text;
    };
    // Every way out clears the prompt and leaves the project equal to its earlier copy. That holds
    // for cancel, for OK with non-numeric or empty text, and for Return with 12.
    const std::vector<Case> cases{
        {"cancel", false, false, "12"},
        {"ok, not a number", true, false, "abc"},
        {"ok, empty", true, false, ""},
        {"return", true, true, "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateHarness h;
        AppState& s = *h.state;
        s.setKeyValuePrompt(
            KeyValuePrompt{Uuid::random(), TrackProp::transform(PropID::opacity), Uuid::random(), c.text});
        const Project before = s.project();
        KeyValueSheet sheet(s);
        sheet.show();
        if (c.returnKey)
            QTest::keyClick(sheet.valueField(), Qt::Key_Return);
        else
            (c.ok ? sheet.okButton() : sheet.cancelButton())->click();
        EXPECT_FALSE(s.keyValuePrompt().has_value());
        EXPECT_TRUE(s.project() == before);
    }
}

TEST(AboutSheet, ContinueAndReturnClose) {
    for (bool returnKey : {false, true}) {
        SCOPED_TRACE(returnKey);
        StateHarness h;
        h.state->setShowAbout(true);
        AboutSheet sheet(*h.state);
        sheet.show();
        EXPECT_EQ(sheet.continueButton()->toolTip(), QStringLiteral("Close this window"));
        if (returnKey)
            QTest::keyClick(&sheet, Qt::Key_Return);
        else
            sheet.continueButton()->click();
        // Both the button and Return clear the about flag.
        EXPECT_FALSE(h.state->showAbout());
    }
}

}  // namespace small_sheets_tests
}  // namespace kavren::testing

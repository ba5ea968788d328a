/*
 * Checks how Tips::text builds a tooltip: the help text alone, or the help text followed by the
 * command's current chord in parentheses when the store has one. Most tests open their own
 * ShortcutStore over TestSettings, so clearing and assigning stay local to the test. The last two
 * tests use the overload that takes no store: once with no command at all, and once to show that
 * it answers the same as passing ShortcutStore::shared().
 */
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "app/controls/Tips.h"
#include "app/settings/ShortcutStore.h"
#include "tests/app/settings/TestSettings.h"

namespace kavren::testing {
namespace tips_tests {

const QString kHelp = QStringLiteral("Keyframe: add or remove a key at the playhead");

TEST(Tips, AppendsTheCurrentChordOnlyWhenThereIsOne) {
    struct Case {
        const char* name;
        std::optional<CommandID> command;
        const char* expected;
    };
    TestSettings settings;
    ShortcutStore store(settings.open());
    // A chord shows with its modifiers before the key, joined by "+", as in Alt+Shift+P. newShape
    // has no chord in a fresh store, so its help text comes back unchanged.
    const std::vector<Case> cases{
        {"no command", std::nullopt, "Keyframe: add or remove a key at the playhead"},
        {"a built-in chord", CommandID::keyPosition, "Keyframe: add or remove a key at the playhead (Alt+Shift+P)"},
        {"a plain key", CommandID::revealOpacity, "Keyframe: add or remove a key at the playhead (T)"},
        {"a command without a built-in chord", CommandID::newShape, "Keyframe: add or remove a key at the playhead"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Tips::text(kHelp, c.command, store), QString::fromUtf8(c.expected));
    }
}

TEST(Tips, FollowsClearingAndRebinding) {
    TestSettings settings;
    ShortcutStore store(settings.open());
    store.clear(CommandID::keyPosition);
    EXPECT_EQ(Tips::text(kHelp, CommandID::keyPosition, store), kHelp);
    // Tips::text must reflect this new binding on the next call. The expected text shows two of
    // the chord's flags as Meta+Ctrl ahead of the key J.
    store.assign(CommandID::keyPosition, KeyChord{"j", 38, true, false, false, true}, false);
    EXPECT_EQ(Tips::text(kHelp, CommandID::keyPosition, store), kHelp + QString::fromUtf8(" (Meta+Ctrl+J)"));
}

// With neither a command nor a store, the help text must come back as given.
TEST(Tips, WithoutACommandTheSharedStoreIsNotNeeded) {
    EXPECT_EQ(Tips::text(QStringLiteral("Help"), std::nullopt), QStringLiteral("Help"));
}

// Both calls go through the same shared store, so they must agree whatever chord save has there.
TEST(Tips, TheSharedStoreAnswersByDefault) {
    EXPECT_EQ(Tips::text(QStringLiteral("Save"), CommandID::save),
              Tips::text(QStringLiteral("Save"), CommandID::save, ShortcutStore::shared()));
}

}  // namespace tips_tests
}  // namespace kavren::testing

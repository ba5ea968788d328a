/*
 * Checks the command list that allCommands returns. It verifies the count and order, that
 * commandIndex gives each command's position, that raw names are distinct and map back through
 * commandFromRaw, and that every title is non-empty. A sample of commands is also pinned to an
 * exact index, raw name and title.
 */
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "app/settings/CommandID.h"

namespace kavren {
namespace command_idtests {

// Collecting the raw names in a set and finding 63 of them shows that no two commands share a raw
// name.
TEST(CommandID, SixtyThreeCommandsInDeclarationOrderWithDistinctRawValues) {
    const auto& all = allCommands();
    ASSERT_EQ(all.size(), 63u);
    std::set<std::string> raws;
    for (std::size_t i = 0; i < all.size(); ++i) {
        // A command's index is its position in allCommands.
        EXPECT_EQ(commandIndex(all[i]), i);
        raws.insert(std::string(json::rawValue(all[i])));
        EXPECT_FALSE(title(all[i]).empty()) << json::rawValue(all[i]);
    }
    EXPECT_EQ(raws.size(), 63u);
    // Pinning the first and last entries fixes both ends of the order.
    EXPECT_EQ(all.front(), CommandID::selectionTool);
    EXPECT_EQ(all.back(), CommandID::keyboardShortcuts);
}

TEST(CommandID, TitlesAndIndexes) {
    struct Case {
        CommandID id;
        std::size_t index;
        const char* raw;
        const char* title;
    };
    const Case cases[] = {
        {CommandID::selectionTool, 0, "selectionTool", "Selection Tool"},
        {CommandID::rotateTool, 3, "rotateTool", "Rotation Tool"},
        {CommandID::maskTool, 4, "maskTool", "Rectangle Mask Tool"},
        {CommandID::typeTool, 6, "typeTool", "Horizontal Type Tool"},
        {CommandID::cameraTool, 8, "cameraTool", "Camera Tools"},
        {CommandID::play, 9, "play", "Play / Pause"},
        {CommandID::trimIn, 15, "trimIn", "Trim In to Current Time"},
        {CommandID::precompose, 19, "precompose", "Pre-compose"},
        {CommandID::newText, 28, "newText", "Text"},
        {CommandID::newShape, 29, "newShape", "Shape Layer"},
        {CommandID::newParticle, 31, "newParticle", "Particle Layer"},
        {CommandID::revealAnchor, 36, "revealAnchor", "Reveal Anchor Point"},
        {CommandID::revealKeyframes, 37, "revealKeyframes", "Reveal Keyframed Properties"},
        {CommandID::revealFeather, 40, "revealFeather", "Reveal Mask Feather"},
        {CommandID::keyAnchor, 46, "keyAnchor", "Add Anchor Keyframe"},
        {CommandID::stepBack, 49, "stepBack", "Step Backward 1 Frame"},
        {CommandID::stepForward, 50, "stepForward", "Step Forward 1 Frame"},
        {CommandID::workAreaEnd, 54, "workAreaEnd", "Set Work Area End"},
        {CommandID::import, 59, "import", "Import Footage"},
        {CommandID::keyboardShortcuts, 62, "keyboardShortcuts", "Keyboard Shortcuts"},
    };
    // For each sample, commandFromRaw turns the raw name back into the same command, so raw names
    // and titles are kept apart.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(commandIndex(c.id), c.index);
        EXPECT_EQ(json::rawValue(c.id), c.raw);
        EXPECT_EQ(title(c.id), c.title);
        EXPECT_EQ(commandFromRaw(c.raw), c.id);
    }
}

// Raw names match only exactly: a capital letter, a trailing space or the empty string gives
// nullopt.
TEST(CommandID, RawValuesAreExactAndCaseSensitive) {
    EXPECT_EQ(commandFromRaw("save"), CommandID::save);
    EXPECT_EQ(commandFromRaw("Save"), std::nullopt);
    EXPECT_EQ(commandFromRaw("save "), std::nullopt);
    EXPECT_EQ(commandFromRaw(""), std::nullopt);
    // "importFootage" is rejected even though the import command's title reads "Import Footage";
    // only the raw "import" is accepted.
    EXPECT_EQ(commandFromRaw("importFootage"), std::nullopt);
    // Every command's raw value round-trips to the same command.
    for (const auto id : allCommands()) EXPECT_EQ(commandFromRaw(json::rawValue(id)), id);
}

}  // namespace command_idtests
}  // namespace kavren

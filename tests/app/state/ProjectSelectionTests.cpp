/*
 * Tests project-panel tokens of the form prefix-colon-id and the ordered selection built from
 * them. Parsing must map a known lowercase prefix and a readable id to a kind and id, and text()
 * must rebuild the same string. The selection keeps insertion order and drops repeats. The state's
 * selected bin is the first readable bin token in that order, and it moves to the next bin token
 * once the first is removed.
 */
#include <vector>

#include <gtest/gtest.h>

#include "app/state/ProjectSelection.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {
namespace project_selection_tests {

using Kind = ProjectToken::Kind;

// Joins the prefix and the id's text with no check of either, so tests can build well-formed
// tokens and mix them with hand-written broken ones.
QString token(const char* prefix, const Uuid& id) {
    return QString::fromLatin1(prefix) + QString::fromStdString(id.text());
}

TEST(ProjectToken, Parse) {
    const Uuid id = Uuid::random();
    // The lower-case case lowers this text and still expects the same id, while the "BIN:" case
    // fails, so only the id part may differ in case.
    const QString upper = QString::fromStdString(id.text());
    struct Case {
        const char* name;
        QString text;
        std::optional<ProjectToken> token;
    };
    // A token parses only with an exact known prefix, nothing between the colon and the id, and an
    // id that reads as a Uuid; each broken case expects nullopt rather than a partial token.
    const std::vector<Case> cases{
        {"folder", "bin:" + upper, ProjectToken{Kind::bin, id}},
        {"composition", "comp:" + upper, ProjectToken{Kind::comp, id}},
        {"footage", "footage:" + upper, ProjectToken{Kind::footage, id}},
        {"lower-case id", "bin:" + upper.toLower(), ProjectToken{Kind::bin, id}},
        {"upper-case prefix", "BIN:" + upper, std::nullopt},
        {"unknown prefix", "layer:" + upper, std::nullopt},
        {"no id", "bin:", std::nullopt},
        {"blank before the id", "bin: " + upper, std::nullopt},
        {"not an id", "comp:1234", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ProjectToken::parse(c.text), c.token);
    }
    // The round trip must give the exact prefix and the id's own text.
    EXPECT_EQ((ProjectToken{Kind::footage, id}).text(), "footage:" + upper);
}

// insert and remove report whether anything changed. A removed token that is inserted again goes
// to the end, not back to its old place, and the list constructor keeps the first of any repeats.
TEST(ProjectSelection, KeepsInsertionOrderWithoutRepeats) {
    ProjectSelection s;
    EXPECT_TRUE(s.insert("c"));
    EXPECT_TRUE(s.insert("a"));
    EXPECT_TRUE(s.insert("b"));
    EXPECT_FALSE(s.insert("c"));
    EXPECT_EQ(s.tokens(), (QStringList{"c", "a", "b"}));
    EXPECT_TRUE(s.remove("a"));
    EXPECT_FALSE(s.remove("a"));
    EXPECT_EQ(s.tokens(), (QStringList{"c", "b"}));
    EXPECT_TRUE(s.insert("a"));
    EXPECT_EQ(s.tokens(), (QStringList{"c", "b", "a"}));
    EXPECT_EQ((ProjectSelection{"x", "y", "x"}).tokens(), (QStringList{"x", "y"}));
}

// Tokens that are not bins, and bin tokens whose id does not parse, are passed over, so the answer
// depends on selection order and not on id order.
TEST(ProjectSelection, SelectedBinIDIsTheFirstReadableFolderInSelectionOrder) {
    const Uuid a = Uuid::random();
    const Uuid b = Uuid::random();
    const Uuid comp = Uuid::random();
    struct Case {
        const char* name;
        ProjectSelection selection;
        std::optional<Uuid> bin;
    };
    const std::vector<Case> cases{
        {"nothing selected", {}, std::nullopt},
        {"no folder", {token("comp:", comp)}, std::nullopt},
        {"one folder after a composition", {token("comp:", comp), token("bin:", a)}, a},
        {"first of two", {token("bin:", b), token("bin:", a)}, b},
        {"the other order", {token("bin:", a), token("bin:", b)}, a},
        {"an unreadable folder is passed over", {"bin:nonsense", token("bin:", b)}, b},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh harness so no selection carries over from the one before.
        StateHarness h;
        h.state->setSelectedProjectIDs(c.selection);
        EXPECT_EQ(h.state->selectedBinID(), c.bin);
    }
}

// The answer comes from the tokens that remain: after a is removed, b wins even with a composition
// token between them.
TEST(ProjectSelection, RemovingTheFirstFolderHandsOverToTheNext) {
    const Uuid a = Uuid::random();
    const Uuid b = Uuid::random();
    ProjectSelection s{token("bin:", a), token("comp:", Uuid::random()), token("bin:", b)};
    EXPECT_EQ(s.first(Kind::bin), a);
    s.remove(token("bin:", a));
    EXPECT_EQ(s.first(Kind::bin), b);
}

}  // namespace project_selection_tests
}  // namespace kavren::testing

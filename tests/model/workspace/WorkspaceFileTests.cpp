/*
 * Checks how a WorkspaceLibrary is written to and read back from compact JSON text. The library
 * comes from example(): one plain layout that is also current, and one built-in layout. Each dock
 * node is written as a one-key wrapper, "split" or "tabs", around a "_0" payload. Reading keeps
 * stored values without repair, matches UUIDs in any case, ignores unknown members, and reports
 * failures at a dotted member path. The Edit table changes one JSON pointer in the good document
 * per row. Writing refuses non-finite numbers.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/workspace/WorkspaceFile.h"
#include "tests/model/workspace/WorkspaceFixtures.h"
#include "tests/support/ReadErrorSupport.h"

namespace kavren {
namespace workspace_file_tests {

using namespace fixtures;
using enum PanelID;

// The worked example: "My Workspace" stacks a viewer group above a timeline group and floats Info.
WorkspaceLibrary example() {
    // The floated Info frame gets the fixture's defaults: position 120, 80 and size 420 × 320. The
    // id nid(900) that layoutOf assigns is replaced just below.
    WorkspaceLayout mine = layoutOf(
        vsplit(nid(1), 0.62, group(nid(2), {viewer}), group(nid(3), {timeline, renderQueue})), {frame(nid(4), info)});
    mine.id = nid(5);
    mine.name = "My Workspace";
    WorkspaceLayout other =
        layoutOf(hsplit(nid(11), 0.3, group(nid(12), {project, effects}, effects),
                        vsplit(nid(13), 0.25, group(nid(14), {viewer}), group(nid(15), {character, align}, align))));
    other.id = nid(16);
    // Curly quotation marks put non-ASCII text into the round trips.
    other.name = "Zweite \u201CAnsicht\u201D";
    other.builtIn = true;
    // The active name, then current, then the custom list. The current layout also appears as the
    // first custom entry.
    return {"My Workspace", mine, {mine, other}};
}

// Gives member names in the Json object's iteration order; the expected lists in the tests below
// are alphabetical.
std::vector<std::string> keysOf(const Json& j) {
    std::vector<std::string> out;
    for (auto it = j.begin(); it != j.end(); ++it) out.push_back(it.key());
    return out;
}

using Keys = std::vector<std::string>;

TEST(WorkspaceFile, WritesEveryMemberCompactly) {
    const WorkspaceLibrary lib = example();
    const std::string text = workspaceFile::write(lib);
    // No newline and no ": " anywhere means the writer adds no whitespace.
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.find(": "), std::string::npos);
    EXPECT_NE(text.find("\"00000000-0000-4000-8000-000000000005\""), std::string::npos);

    const Json j = json::parse(text);
    EXPECT_EQ(keysOf(j), (Keys{"activeName", "current", "custom"}));
    const Json& cur = j["current"];
    EXPECT_EQ(keysOf(cur), (Keys{"builtIn", "floating", "id", "name", "root"}));
    EXPECT_EQ(cur["name"], "My Workspace");
    EXPECT_EQ(cur["builtIn"], false);
    // A node is written as {"split": {"_0": {...}}} or {"tabs": {"_0": {...}}}, so every payload
    // path passes through "_0".
    EXPECT_EQ(keysOf(cur["root"]), Keys{"split"});
    EXPECT_EQ(keysOf(cur["root"]["split"]), Keys{"_0"});
    const Json& split = cur["root"]["split"]["_0"];
    EXPECT_EQ(keysOf(split), (Keys{"axis", "first", "id", "ratio", "second"}));
    EXPECT_EQ(split["axis"], "vertical");
    // The ratio 0.62 comes back as the same double.
    EXPECT_EQ(split["ratio"], 0.62);
    const Json& upper = split["first"]["tabs"]["_0"];
    EXPECT_EQ(keysOf(upper), (Keys{"id", "selected", "tabs"}));
    EXPECT_EQ(upper["tabs"], Json::parse(R"(["viewer"])"));
    EXPECT_EQ(upper["selected"], "viewer");
    EXPECT_EQ(split["second"]["tabs"]["_0"]["tabs"], Json::parse(R"(["timeline","renderQueue"])"));
    EXPECT_EQ(split["second"]["tabs"]["_0"]["selected"], "timeline");
    // The frame's members are the fixture's defaults, written as numbers.
    const Json& f = cur["floating"][0];
    EXPECT_EQ(keysOf(f), (Keys{"height", "id", "panel", "width", "x", "y"}));
    EXPECT_EQ(f["panel"], "info");
    EXPECT_EQ(f["x"], 120);
    EXPECT_EQ(f["y"], 80);
    EXPECT_EQ(f["width"], 420);
    EXPECT_EQ(f["height"], 320);
    EXPECT_EQ(j["custom"].size(), 2u);
    EXPECT_EQ(lib.current.skeleton(), "V([viewer]|[timeline|renderQueue])");
}

TEST(WorkspaceFile, RoundTrips) {
    const WorkspaceLibrary lib = example();
    // Round trips compare the whole library, so every id, name, ratio, selection and frame must
    // survive.
    EXPECT_EQ(workspaceFile::read(workspaceFile::write(lib)), lib);

    // An empty active name, a single empty group and no custom layouts still round-trip. The ids
    // are random, so each run writes different UUID text.
    WorkspaceLibrary bare{"", layoutOf(group(Uuid::random(), {})), {}};
    bare.current.id = Uuid::random();
    EXPECT_EQ(workspaceFile::read(workspaceFile::write(bare)), bare);

    // Values such as 0.1 + 0.2 (0.30000000000000004), -1/3 and 1e-300 only compare equal if the
    // writer emits enough digits to restore the exact double.
    WorkspaceLibrary odd = lib;  // ratios and positions that need every digit
    odd.current.floating = {{Uuid::random(), preview, 0.1 + 0.2, -1.0 / 3, 1e-300, 123456789.125}};
    odd.current.root = hsplit(Uuid::random(), 0.1 + 0.2, group(nid(1), {info}), group(nid(2), {align}));
    EXPECT_EQ(workspaceFile::read(workspaceFile::write(odd)), odd);
}

// The fixtures store this tree unrepaired: a repeated viewer tab, a selection that is not a tab,
// ratios of 0.95 and 0.01, and empty groups on both sides. Reading must give the same values back,
// so the reader neither collapses, deduplicates nor clamps.
TEST(WorkspaceFile, ReadsValuesAsStored) {
    // A selection that is not a tab, repeated tabs, a ratio out of range and an empty side.
    WorkspaceLibrary lib = example();
    lib.current.root = vsplit(nid(1), 0.95, group(nid(2), {viewer, info, viewer}, timeline), group(nid(3), {}));
    lib.custom[0].root = hsplit(nid(4), 0.01, group(nid(5), {}), group(nid(6), {}, info));
    const WorkspaceLibrary back = workspaceFile::read(workspaceFile::write(lib));
    EXPECT_EQ(back, lib);
    // 0.95 stays 0.95 rather than being clamped to 0.85 as the SplitBox constructor would do.
    EXPECT_EQ(back.current.root.asSplit()->ratio, 0.95);
}

TEST(WorkspaceFile, ReadsUuidsInAnyCaseAndIntegralNumbers) {
    Json j = json::toJson(example());
    // Lower-case hex digits; the same id written in capitals must read as the same Uuid.
    j["current"]["id"] = "0000000a-0000-4000-8000-00000000000b";
    // An integral JSON number is accepted where a double is stored.
    j["current"]["floating"][0]["x"] = 120;
    const auto lib = json::fromJson<WorkspaceLibrary>(j);
    EXPECT_EQ(lib.current.id, *Uuid::parse("0000000A-0000-4000-8000-00000000000B"));
    EXPECT_EQ(lib.current.floating[0].x, 120.0);
    // Written UUID text uses capital hex, whatever case was read.
    EXPECT_EQ(json::toJson(lib)["current"]["id"], "0000000A-0000-4000-8000-00000000000B");
}

// One change at a member path of the example's JSON, and where the read then fails (empty: it reads).
struct Edit {
    const char* name;
    // A JSON pointer into the example's document, such as "/current/floating/0/width".
    const char* pointer;
    Json value;  // null with `remove`: the member is taken out
    // When true, the member at the pointer is erased from its parent; when false, the value is set
    // there, so a null value writes JSON null.
    bool remove;
    // The path the read error must name: members joined by dots, array items as [i].
    const char* failsAt;
};

// Each row copies the good document and applies one edit. If the row expects success, the result
// must equal reading the unedited document. If it expects failure, the failure must be at the
// stated path, and reading the dumped text must also throw ReadError.
TEST(WorkspaceFile, ReadingRules) {
    const Json good = json::toJson(example());
    const Json someObject = Json::parse(R"({"a": 1})");
    const std::vector<Edit> edits = {
        // Every member required, null fails.
        {"no activeName", "/activeName", nullptr, true, "activeName"},
        {"no current", "/current", nullptr, true, "current"},
        {"no custom", "/custom", nullptr, true, "custom"},
        {"null custom", "/custom", nullptr, false, "custom"},
        {"no layout id", "/current/id", nullptr, true, "current.id"},
        {"no layout name", "/custom/1/name", nullptr, true, "custom[1].name"},
        {"null builtIn", "/current/builtIn", nullptr, false, "current.builtIn"},
        {"no root", "/current/root", nullptr, true, "current.root"},
        {"no floating", "/current/floating", nullptr, true, "current.floating"},
        {"no split id", "/current/root/split/_0/id", nullptr, true, "current.root.split._0.id"},
        {"no axis", "/current/root/split/_0/axis", nullptr, true, "current.root.split._0.axis"},
        {"null ratio", "/current/root/split/_0/ratio", nullptr, false, "current.root.split._0.ratio"},
        {"no second", "/current/root/split/_0/second", nullptr, true, "current.root.split._0.second"},
        {"no group tabs", "/current/root/split/_0/first/tabs/_0/tabs", nullptr, true,
         "current.root.split._0.first.tabs._0.tabs"},
        {"no selected", "/current/root/split/_0/first/tabs/_0/selected", nullptr, true,
         "current.root.split._0.first.tabs._0.selected"},
        {"no frame width", "/current/floating/0/width", nullptr, true, "current.floating[0].width"},
        {"null frame panel", "/current/floating/0/panel", nullptr, false, "current.floating[0].panel"},
        {"no wrapper payload", "/current/root/split/_0", nullptr, true, "current.root.split._0"},
        {"null wrapper", "/current/root/split", nullptr, false, "current.root.split"},
        // Types.
        {"builtIn as text", "/current/builtIn", "false", false, "current.builtIn"},
        {"name a number", "/current/name", 5, false, "current.name"},
        {"id not a uuid", "/current/id", "layout-1", false, "current.id"},
        {"ratio as text", "/current/root/split/_0/ratio", "0.5", false, "current.root.split._0.ratio"},
        {"floating an object", "/current/floating", someObject, false, "current.floating"},
        {"tabs a string", "/current/root/split/_0/first/tabs/_0/tabs", "viewer", false,
         "current.root.split._0.first.tabs._0.tabs"},
        {"custom an object", "/custom", someObject, false, "custom"},
        {"node an array", "/current/root/split/_0/second", Json::array(), false, "current.root.split._0.second"},
        // Panel and axis texts exact.
        {"capital V", "/current/root/split/_0/first/tabs/_0/tabs/0", "Viewer", false,
         "current.root.split._0.first.tabs._0.tabs[0]"},
        {"trailing blank", "/current/root/split/_0/first/tabs/_0/selected", "viewer ", false,
         "current.root.split._0.first.tabs._0.selected"},
        {"axis capitalised", "/current/root/split/_0/axis", "Vertical", false, "current.root.split._0.axis"},
        {"panel title", "/current/floating/0/panel", "Info", false, "current.floating[0].panel"},
        {"edge as axis", "/current/root/split/_0/axis", "left", false, "current.root.split._0.axis"},
        // Unknown members are ignored at every level.
        {"unknown top member", "/version", 2, false, ""},
        {"unknown layout member", "/current/colour", "red", false, ""},
        {"unknown split member", "/current/root/split/_0/locked", true, false, ""},
        {"unknown wrapper member", "/current/root/split/_1", someObject, false, ""},
        {"unknown group member", "/current/root/split/_0/first/tabs/_0/pinned", Json::array(), false, ""},
        {"unknown frame member", "/current/floating/0/screen", 2, false, ""},
        {"extra node member beside tabs", "/current/root/split/_0/first/other", someObject, false, ""},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.name);
        Json j = good;
        const Json::json_pointer ptr(e.pointer);
        // Every removal row ends in an object member name, so erasing that name from the parent
        // object takes the member out.
        if (e.remove)
            j[ptr.parent_pointer()].erase(ptr.back());
        else
            j[ptr] = e.value;
        if (*e.failsAt == '\0') {
            // The result is compared with the read of the unedited JSON rather than with
            // example(), so the row asserts only that the added member changed nothing.
            EXPECT_EQ(json::fromJson<WorkspaceLibrary>(j), json::fromJson<WorkspaceLibrary>(good));
        } else {
            EXPECT_TRUE(test::readFailsAt<WorkspaceLibrary>(j, e.failsAt));
            EXPECT_THROW(workspaceFile::read(j.dump()), json::ReadError);
        }
    }
}

// A node needs exactly one of the case keys. Two keys, an unrecognised key alone, an empty object,
// and a null "split" beside a valid "tabs" all fail at current.root with the same message. An
// unrecognised key beside a valid "tabs" is ignored, as the ReadingRules table shows.
TEST(WorkspaceFile, ANodeHoldsExactlyOneCase) {
    const Json good = json::toJson(example());
    // Both values are "_0" wrappers taken from the example, so each Case below is well formed
    // except for its key count.
    const Json upperGroup = good[Json::json_pointer("/current/root/split/_0/first/tabs")];
    const Json lowerSplit = good["current"]["root"]["split"];
    struct Case {
        const char* name;
        Json node;
    };
    const Case cases[] = {
        {"both", Json{{"split", lowerSplit}, {"tabs", upperGroup}}},
        {"neither", Json{{"other", upperGroup}}},
        {"empty", Json::object()},
        {"a null beside a payload", Json{{"split", nullptr}, {"tabs", upperGroup}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json j = good;
        // The replaced node is the root, so the error path must be current.root.
        j["current"]["root"] = c.node;
        try {
            json::fromJson<WorkspaceLibrary>(j);
            // Reaching this line means the read accepted a node with the wrong number of keys.
            ADD_FAILURE() << "read";
        } catch (const json::ReadError& e) {
            EXPECT_EQ(e.path(), "current.root");
            EXPECT_EQ(e.problem(), "Invalid number of keys found, expected one.");
        }
    }
}

TEST(WorkspaceFile, NotALibrary) {
    // Empty text, an array, unterminated JSON, null, and an object missing required members all
    // fail with ReadError.
    for (const char* text : {"", "[]", "{", "null", "{\"activeName\": \"Default\"}"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(workspaceFile::read(text), json::ReadError);
    }
}

// JSON has no literal for NaN or infinity, so write throws WriteError instead of emitting text.
// The infinite ratio reaches the writer because the hsplit fixture stores ratios without clamping.
TEST(WorkspaceFile, ANonFiniteNumberFailsTheWrite) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        double x;
        double ratio;
    };
    const Case cases[] = {
        {"NaN position", std::nan(""), 0.5},
        {"infinite position", -inf, 0.5},
        {"infinite stored ratio", 10, inf},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WorkspaceLibrary lib = example();
        // The bad values are in the second custom layout, not in current, so the write must fail
        // even when only a custom layout holds a non-finite number.
        lib.custom[1].floating = {frame(nid(30), preview, c.x)};
        lib.custom[1].root = hsplit(nid(31), c.ratio, group(nid(32), {viewer}), group(nid(33), {info}));
        EXPECT_THROW(workspaceFile::write(lib), json::WriteError);
    }
}

}  // namespace workspace_file_tests
}  // namespace kavren

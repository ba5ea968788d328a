/*
 * Tests the project reader and writer from both ends. A rich fixture must survive a round trip.
 * The written layout and key order are pinned. The reader fills defaults for missing or null
 * top-level keys and rejects a table of malformed inputs with an exact path and message.
 * readableReason turns those paths into words. readsOrFailsCleanly checks that cut or bit-flipped
 * files either read and survive a second save, or fail with a ProjectReadError. Non-finite numbers
 * and bad text must fail to write. expectSortedKeys and keysOf inspect parsed trees for the layout
 * test.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/project/ProjectFile.h"
#include "tests/model/project/ProjectFixtures.h"

namespace kavren {
namespace project_file_tests {

// Every object at every depth has its keys in ascending order in the written text (an ordered
// tree keeps the text's order; the project's own tree would sort on parsing).
void expectSortedKeys(const nlohmann::ordered_json& j) {
    // Walks objects and arrays recursively; scalars end the walk. The check is strict less-than,
    // so a key repeated in the text fails as well as one out of order.
    if (j.is_object()) {
        const std::string* previous = nullptr;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (previous != nullptr) {
                EXPECT_LT(*previous, it.key());
            }
            // The pointer stays valid because the const tree is not changed during the loop; only
            // the next key of the same object is compared with it.
            previous = &it.key();
            expectSortedKeys(it.value());
        }
    } else if (j.is_array()) {
        for (const auto& item : j) expectSortedKeys(item);
    }
}

std::set<std::string> keysOf(const Json& j) {
    std::set<std::string> out;
    // Yields only the key names, and a set drops their order, so the layout test compares which
    // keys exist, not where they stand.
    for (auto it = j.begin(); it != j.end(); ++it) out.insert(it.key());
    return out;
}

TEST(ProjectFile, RichProjectRoundTrips) {
    const Project p = fixtures::richProject();
    const auto bytes = ProjectFile::data(p);
    const Project back = ProjectFile::project(bytes);
    // Equal projects must also write identical bytes, so writing back what was read gives the same
    // text.
    EXPECT_EQ(back, p);
    EXPECT_EQ(ProjectFile::data(back), bytes);

    // The fixture really does hold what the round trip claims to cover.
    std::set<LayerKind> kinds;
    // Checks that the fixture covers what the round trip claims: every layer kind in composition
    // 0, every effect kind on layer 3 and the full layer record.
    for (const auto& l : p.compositions[0].layers) kinds.insert(l.kind);
    EXPECT_EQ(kinds.size(), json::allCases<LayerKind>().size());
    const Json everything = json::toJson(p.compositions[0].layers[0]);
    // Pins the layer record at 51 keys, so a field added to or dropped from the layer shows up
    // here until the fixture and this count are updated.
    EXPECT_EQ(everything.size(), 51u);
    std::set<EffectKind> effects;
    for (const auto& e : p.compositions[0].layers[3].effects) effects.insert(e.kind);
    EXPECT_EQ(effects.size(), json::allCases<EffectKind>().size());
}

TEST(ProjectFile, WrittenLayout) {
    const Project p("New", {}, {Composition::make("C", 100, 100, 30, 1)}, {}, {});
    const auto bytes = ProjectFile::data(p);
    // rfind with position 0 only matches at the start, so this is a starts-with test for an
    // opening brace and line break.
    EXPECT_EQ(bytes.rfind("{\n", 0), 0u);
    const auto firstKey = bytes.find('"');
    // The first quote in the text must open "bins", the lowest of the seven top-level keys in
    // sorted order.
    EXPECT_EQ(bytes.compare(firstKey, 6, "\"bins\""), 0);
    const auto lastKey = bytes.rfind("\"version\"");
    ASSERT_NE(lastKey, std::string::npos);
    // Searches from just past the 9 characters of "version" for another quote; npos means no key
    // or text value follows, since version is an integer.
    EXPECT_EQ(bytes.find('"', lastKey + 9), std::string::npos);  // no key after it
    const Json j = json::parse(bytes);
    EXPECT_EQ(keysOf(j),
              (std::set<std::string>{"bins", "compositions", "footage", "format", "name", "renderQueue", "version"}));
    // This composition's own keys are sorted too; the check runs on the rich fixture so that every
    // nested record at every depth is covered.
    EXPECT_EQ(j["format"], "kavrenvfx");
    EXPECT_EQ(j["version"], 1);
    expectSortedKeys(nlohmann::ordered_json::parse(ProjectFile::data(fixtures::richProject())));
    // Other layouts and key orders read the same.
    EXPECT_EQ(ProjectFile::project(j.dump()), p);
}

TEST(ProjectFile, LenientTopLevel) {
    // Every key except name is optional at the top level; format and version fall back to
    // "kavrenvfx" and 1.
    const Project onlyName = ProjectFile::project(R"({"name": "Just a name"})");
    EXPECT_EQ(onlyName, Project("Just a name", {}, {}, {}, {}));
    EXPECT_EQ(onlyName.format, "kavrenvfx");
    EXPECT_EQ(onlyName.version, 1);

    // Null reads as absent for optional keys and an unknown key is ignored. For the required name,
    // null counts as missing (see the "name is null" case below).
    const Project nulls = ProjectFile::project(
        R"({"name": "N", "footage": null, "compositions": null, "renderQueue": null, "bins": null, "format": null,
            "version": null, "extra": [1, 2]})");
    EXPECT_EQ(nulls, Project("N", {}, {}, {}, {}));

    // A higher version than 1 is kept as read and written back unchanged, not refused or lowered.
    const Project future = ProjectFile::project(R"({"name": "F", "format": "kavrenvfx", "version": 99})");
    EXPECT_EQ(future.version, 99);
    EXPECT_EQ(json::parse(ProjectFile::data(future))["version"], 99);

    // A rate or duration of 0 is read as 1 rather than refused.
    const Project zeroRate = ProjectFile::project(
        R"({"name": "Z", "compositions": [{"id": "7C4C4D2E-3B9C-4F0E-9A65-0D2C1B7E8F10", "name": "C",
            "width": 100, "height": 100, "fps": 0, "duration": 0}]})");
    EXPECT_EQ(zeroRate.compositions.at(0).fps, 1);
    EXPECT_EQ(zeroRate.compositions.at(0).duration, 1);
}

TEST(ProjectFile, MalformedFilesFailCleanly) {
    const Json good = json::parse(ProjectFile::data(fixtures::richProject()));
    // Each edited case copies the good tree, applies one change and dumps it compactly, so these
    // bytes also differ in layout from what the writer produces.
    auto edited = [&](auto&& edit) {
        Json j = good;
        edit(j);
        return j.dump();
    };
    struct Case {
        const char* name;
        std::string bytes;
        std::string path;     // where the reader says it failed
        std::string message;  // a part of the message
    };
    const std::string nested(600, '[');
    const std::vector<Case> cases{
        {"empty file", "", "", "not valid JSON"},
        {"plain text", "Kavren project", "", "not valid JSON"},
        {"truncated", R"({"name": "x", "bins": [)", "", "ends before the document is complete at line 1, column 24"},
        {"not a number literal", R"({"name": "x", "version": NaN})", "", "not valid JSON"},
        {"number too large", R"({"name": "x", "footage": [{"width": 1e999}]})", "",
         "The data holds a number too large to read at line 1, column 37."},
        {"invalid UTF-8", "{\"name\": \"\xFF\xFE\"}", "", "the text at line 1, column 11 is not UTF-8"},
        {"nested too deeply", nested, "", "nested too deeply (more than 512 levels) at line 1, column 513"},
        {"UTF-16 with byte-order mark", std::string("\xFF\xFE{\0}\0", 6), "",
         "The data is UTF-16 text, not UTF-8 text."},
        {"UTF-16 big-endian with mark", std::string("\xFE\xFF\0{\0}", 6), "",
         "The data is UTF-16 text, not UTF-8 text."},
        {"UTF-16 without mark", std::string("{\0\"\0", 4), "", "The data is UTF-16 text, not UTF-8 text."},
        {"UTF-32 with byte-order mark", std::string("\xFF\xFE\0\0{\0\0\0", 8), "",
         "The data is UTF-32 text, not UTF-8 text."},
        {"top level array", "[]", "", "expected an object, found an array"},
        {"top level text", "\"kavrenvfx\"", "", "expected an object, found text"},
        {"another JSON document", R"({"type": "settings", "values": {}})", "name", "required key is missing"},
        {"name is a number", R"({"name": 7})", "name", "expected text"},
        {"name is null", R"({"name": null})", "name", "required key is missing"},
        {"format differs in case", R"({"name": "x", "format": "KavrenVFX"})", "",
         "This file is not a Kavren VFX project."},
        {"another format", edited([](Json& j) { j["format"] = "othertool"; }), "",
         "This file is not a Kavren VFX project."},
        {"format is a number", R"({"name": "x", "format": 1})", "format", "expected text"},
        {"version as text", R"({"name": "x", "version": "1"})", "version", "expected an integer"},
        {"fractional version", R"({"name": "x", "version": 1.5})", "version", "expected an integer"},
        {"compositions not a list", R"({"name": "x", "compositions": {}})", "compositions", "expected an array"},
        {"composition without fps", edited([](Json& j) { j["compositions"][1].erase("fps"); }), "compositions[1].fps",
         "required key is missing"},
        {"composition width as text", edited([](Json& j) { j["compositions"][0]["width"] = "1920"; }),
         "compositions[0].width", "expected an integer"},
        // Compositions are decoded side by side; the fault named is still the first in the file.
        {"two faulty compositions", edited([](Json& j) {
             // Two faults are set, with the later composition edited first; the expected path is
             // still the one in composition 0, the first in file order.
             j["compositions"][1].erase("fps");
             j["compositions"][0]["width"] = "1920";
         }),
         "compositions[0].width", "expected an integer"},
        {"composition not an object", R"({"name": "x", "compositions": [{"}": "]"}, 7]})", "compositions[0].width",
         "required key is missing"},
        {"composition list unclosed", R"({"name": "x", "compositions": [{"a": "]}"}, )", "",
         "ends before the document is complete"},
        {"a later composition faulty", edited([](Json& j) { j["compositions"][1]["layers"][0].erase("kind"); }),
         "compositions[1].layers[0].kind", "required key is missing"},
        {"unknown layer kind", edited([](Json& j) { j["compositions"][0]["layers"][2]["kind"] = "Shape"; }),
         "compositions[0].layers[2].kind", "unknown value \"Shape\""},
        {"layer without markers", edited([](Json& j) { j["compositions"][0]["layers"][5].erase("markers"); }),
         "compositions[0].layers[5].markers", "required key is missing"},
        {"unknown blend mode", edited([](Json& j) { j["compositions"][0]["layers"][0]["blendMode"] = "plus"; }),
         "compositions[0].layers[0].blendMode", "unknown value"},
        {"bad parent id", edited([](Json& j) { j["compositions"][0]["layers"][0]["parentID"] = "rig"; }),
         "compositions[0].layers[0].parentID", "not a UUID"},
        {"keyframe without time",
         edited([](Json& j) { j["compositions"][0]["layers"][0]["opacity"]["keyframes"][1].erase("time"); }),
         "compositions[0].layers[0].opacity.keyframes[1].time", "required key is missing"},
        {"unknown interpolation", edited([](Json& j) {
             j["compositions"][0]["layers"][0]["scaleX"]["keyframes"][0]["interpolation"] = "bezier";
         }),
         "compositions[0].layers[0].scaleX.keyframes[0].interpolation", "unknown value"},
        {"unknown effect kind",
         edited([](Json& j) { j["compositions"][0]["layers"][3]["effects"][4]["kind"] = "Levels"; }),
         "compositions[0].layers[3].effects[4].kind", "unknown value"},
        {"effect parameter as number",
         edited([](Json& j) { j["compositions"][0]["layers"][3]["effects"][0]["params"]["radius"] = 5; }),
         "compositions[0].layers[3].effects[0].params.radius", "expected an object"},
        {"mask point without x",
         edited([](Json& j) { j["compositions"][0]["layers"][0]["masks"][2]["points"][3].erase("x"); }),
         "compositions[0].layers[0].masks[2].points[3].x", "required key is missing"},
        {"unknown text animator",
         edited([](Json& j) { j["compositions"][0]["layers"][0]["text"]["animators"][0]["kind"] = "wiggle"; }),
         "compositions[0].layers[0].text.animators[0].kind", "unknown value"},
        {"unknown light type",
         edited([](Json& j) { j["compositions"][0]["layers"][9]["light"]["lightType"] = "area"; }),
         "compositions[0].layers[9].light.lightType", "unknown value"},
        {"shape item wrong type",
         edited([](Json& j) { j["compositions"][0]["layers"][2]["shape"]["items"][0]["width"] = true; }),
         "compositions[0].layers[2].shape.items[0].width", "expected a number"},
        {"unknown footage kind", edited([](Json& j) { j["footage"][0]["kind"] = "movie"; }), "footage[0].kind",
         "unknown value"},
        {"unknown codec", edited([](Json& j) { j["renderQueue"][2]["codec"] = "ProRes"; }), "renderQueue[2].codec",
         "unknown value"},
        {"bin without label", edited([](Json& j) { j["bins"][1].erase("label"); }), "bins[1].label",
         "required key is missing"},
        {"integer out of range", edited([](Json& j) { j["footage"][1]["width"] = 1e30; }), "footage[1].width",
         "expected an integer"},
    };
    // The path must match exactly; the message need only contain the case's part. No reader error
    // may show the library's own exception text, and any exception other than ProjectReadError
    // fails the case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ProjectFile::project(c.bytes);
            ADD_FAILURE() << "expected a read error";
        } catch (const ProjectReadError& e) {
            EXPECT_EQ(e.path(), c.path);
            EXPECT_NE(e.message().find(c.message), std::string::npos) << e.message();
            EXPECT_EQ(e.message().find("json.exception"), std::string::npos) << e.message();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "unexpected error type: " << e.what();
        }
    }
}

TEST(ProjectFile, FormatErrorIsExactAndComesAfterReading) {
    try {
        // A file whose records read well but whose format differs gets exactly this one sentence,
        // with no path.
        ProjectFile::project(R"({"name": "x", "format": "other"})");
        FAIL() << "expected a read error";
    } catch (const ProjectReadError& e) {
        EXPECT_EQ(e, ProjectReadError("This file is not a Kavren VFX project."));
        EXPECT_EQ(std::string(e.what()), "This file is not a Kavren VFX project.");
    }
    // A broken record is reported before the format is looked at.
    try {
        // With name missing as well, the error is about name rather than the format, so format is
        // checked only after the records are read.
        ProjectFile::project(R"({"format": "other"})");
        FAIL() << "expected a read error";
    } catch (const json::ReadError& e) {
        EXPECT_EQ(e.path(), "name");
    }
}

TEST(ProjectFile, ReadableReasonsNameThePlaceInWords) {
    struct Case {
        const char* name;
        std::string path;
        std::string problem;
        std::string reason;
    };
    // The table shows the rules. An empty path keeps the reader's sentence and adds a full stop if
    // missing. A top-level "expected an object" gets a no-project lead-in. Known lists are named
    // in words with 0-based indices shown from 1, so compositions[0] becomes composition 1 and
    // keyframes[1] becomes key 2. Other keys stand in curly quotes, and an unknown list such as
    // params[2] is quoted as written.
    const std::vector<Case> cases{
        {"reader's sentence", "", "The data is not valid JSON: unexpected text at line 1, column 3.",
         "The data is not valid JSON: unexpected text at line 1, column 3."},
        {"reader's sentence without a stop", "", "This file is not a Kavren VFX project",
         "This file is not a Kavren VFX project."},
        {"no project at all", "", "expected an object, found an array",
         "This file holds no Kavren VFX project: expected an object, found an array."},
        {"top-level key", "name", "required key is missing",
         "The project\u2019s data is incomplete or mistyped at \u201Cname\u201D: required key is missing."},
        {"layer of a composition", "compositions[0].layers[2].kind", "unknown value \"Shape\"",
         "The project\u2019s data is incomplete or mistyped at composition 1, layer 3, \u201Ckind\u201D: unknown "
         "value \"Shape\"."},
        {"key of a value", "compositions[1].layers[0].opacity.keyframes[1].time", "required key is missing",
         "The project\u2019s data is incomplete or mistyped at composition 2, layer 1, \u201Copacity\u201D, key 2, "
         "\u201Ctime\u201D: required key is missing."},
        {"every list by its name", "footage[0].bins[1].renderQueue[2].masks[3].effects[4].markers[5].points[6]",
         "expected an object, found text",
         "The project\u2019s data is incomplete or mistyped at footage item 1, folder 2, render-queue entry 3, mask "
         "4, effect 5, marker 6, point 7: expected an object, found text."},
        {"unknown list kept as written", "params[2]", "expected a number, found text",
         "The project\u2019s data is incomplete or mistyped at \u201Cparams[2]\u201D: expected a number, found "
         "text."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The error is built directly from a path and a problem, so these rules are tested apart
        // from the reader.
        EXPECT_EQ(ProjectFile::readableReason(json::ReadError(c.path, c.problem)), c.reason);
    }
    // Through the reader: the error it throws carries what the reason needs.
    try {
        ProjectFile::project(R"({"name": 7})");
        FAIL() << "expected a read error";
    } catch (const ProjectReadError& e) {
        // A mistyped value gives more than the problem text in the table above; the thrown error
        // also names what was found, here a number.
        EXPECT_EQ(ProjectFile::readableReason(e),
                  "The project\u2019s data is incomplete or mistyped at \u201Cname\u201D: expected text, found a "
                  "number.");
    }
}

// Any cut or flipped byte of a real saved project either reads (and then saves and reads back
// alike) or fails with a read error; nothing else may escape and nothing may crash. True when
// the bytes read.
bool readsOrFailsCleanly(const std::string& bytes) {
    // A default-constructed project is needed here only so that the read inside the try can be
    // assigned to it.
    Project read;
    try {
        read = ProjectFile::project(bytes);
    } catch (const ProjectReadError&) {
        return false;
    } catch (const std::exception& e) {
        ADD_FAILURE() << "unexpected error: " << e.what();
        return false;
    }
    // A project that read must write and read back equal; EXPECT_NO_THROW turns a throw from
    // either call into a test failure.
    EXPECT_NO_THROW(EXPECT_EQ(ProjectFile::project(ProjectFile::data(read)), read));
    return true;
}

TEST(ProjectFile, TruncationsReadOrFailCleanly) {
    const auto rich = ProjectFile::data(fixtures::richProject());
    // The stride aims at about 600 cut points across the middle; a 60000-byte file gives a step of
    // 100, and a file under 600 bytes gives 1.
    const std::size_t step = std::max<std::size_t>(1, rich.size() / 600);
    // Every length is tried within 200 bytes of either end, where the structure opens and closes,
    // and the stride is used only between them.
    for (std::size_t n = 0; n < rich.size(); n += (n < 200 || rich.size() - n < 200) ? 1 : step) {
        SCOPED_TRACE(n);
        readsOrFailsCleanly(rich.substr(0, n));
    }
    const auto small = ProjectFile::data(Project::makeDefault());
    // Every fifth length is tried, up to and including the full size because of <=.
    for (std::size_t n = 0; n <= small.size(); n += 5) {
        SCOPED_TRACE(n);
        readsOrFailsCleanly(small.substr(0, n));
    }
    // Only the whole text, give or take trailing white space, is a project.
    EXPECT_TRUE(readsOrFailsCleanly(small));
    // Cutting the last two bytes must no longer read, so a prefix of a project is never taken for
    // a whole one.
    EXPECT_FALSE(readsOrFailsCleanly(small.substr(0, small.size() - 2)));
}

// Flips bytes with a fixed xorshift sequence, so a failure repeats. Returns how many damaged
// copies still read.
int hammerWithByteFlips(const std::string& bytes, int count, std::uint64_t seed) {
    // A 64-bit xorshift with shifts 13, 7 and 17; a zero seed would stay zero, so the seeds passed
    // in are nonzero.
    std::uint64_t state = seed;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    // The replacements include digits, number and JSON structure characters, a space, NUL, and the
    // bytes 0x80 and 0xFF, which cannot start a UTF-8 character.
    const char replacements[] = {'0', '9', '-', '.', 'e', '"',  '{',    '}',   '[',
                                 ']', ',', ':', 'n', ' ', '\0', '\x80', '\xFF'};
    int readable = 0;
    for (int i = 0; i < count; ++i) {
        std::string damaged = bytes;
        // Assumes non-empty input, because the modulo by size would divide by zero.
        const std::size_t at = next() % damaged.size();
        const auto r = next();
        // The low bit of r chooses between a replacement and a one-bit flip, and the remaining
        // bits pick which. For example, r = 6 has low bit 0 and 6 >> 1 = 3, so bit 3 is flipped by
        // XOR with 0x08.
        damaged[at] = (r & 1) ? replacements[(r >> 1) % sizeof(replacements)]
                              : static_cast<char>(damaged[at] ^ static_cast<char>(1u << ((r >> 1) % 8)));
        SCOPED_TRACE(at);
        if (readsOrFailsCleanly(damaged)) ++readable;
    }
    return readable;
}

TEST(ProjectFile, ByteFlipsReadOrFailCleanly) {
    // Many flips land in values and still read: the hammer reaches past the parser.
    EXPECT_GT(hammerWithByteFlips(ProjectFile::data(Project::makeDefault()), 2500, 0x9E3779B97F4A7C15ull), 50);
    EXPECT_GT(hammerWithByteFlips(ProjectFile::data(fixtures::richProject()), 300, 0x2545F4914F6CDD1Dull), 5);
}

TEST(ProjectFile, NonFiniteNumbersFailToWrite) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        void (*edit)(Project&, double);
    };
    const std::vector<Case> cases{
        {"keyframe value", [](Project& p, double v) { p.compositions[0].layers[0].opacity.keyframes[0].value = v; }},
        {"layer time", [](Project& p, double v) { p.compositions[0].layers[1].outPoint = v; }},
        {"composition rate", [](Project& p, double v) { p.compositions[1].fps = v; }},
        {"background", [](Project& p, double v) { p.compositions[0].background.g = v; }},
        {"effect parameter",
         [](Project& p, double v) { p.compositions[0].layers[3].effects[0].params.begin()->second.value = v; }},
        {"solid size", [](Project& p, double v) { p.compositions[0].layers[4].solidWidth = v; }},
        {"mask point", [](Project& p, double v) { p.compositions[0].layers[0].masks[2].points[0].outY = v; }},
        {"footage duration", [](Project& p, double v) { p.footage[0].duration = v; }},
        {"render progress", [](Project& p, double v) { p.renderQueue[0].progress = v; }},
        {"marker time", [](Project& p, double v) { p.compositions[0].markers[0].time = v; }},
    };
    for (const auto& c : cases) {
        // Each field is tried with NaN and both infinities, on a fresh copy of the fixture each
        // time.
        for (double v : {nan, inf, -inf}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(v));
            Project p = fixtures::richProject();
            c.edit(p, v);
            EXPECT_THROW(ProjectFile::data(p), json::WriteError);
        }
    }
    Project badText = fixtures::richProject();
    // A lone 0xC3 lead byte with no continuation byte is invalid UTF-8, so writing the name must
    // fail too.
    badText.name = "\xC3";
    EXPECT_THROW(ProjectFile::data(badText), json::WriteError);
}

}  // namespace project_file_tests
}  // namespace kavren

// Reading project files: a file we wrote reads back to its very bytes, and a file laid out by other
// hands (escapes, exponents, any key order or spacing, keys left out) reads as the library's own
// parser would have it read.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "bench/support/BenchProject.h"
#include "model/project/ProjectFile.h"
#include "tests/model/project/ProjectFixtures.h"

namespace kavren {
namespace project_file_read_tests {

// The project the library's parser makes of the text, through the same records.
Project referenceRead(const std::string& text) { return Project::fromJson(Json::parse(text)); }

// Another writer's layout of the same tree.
struct Layout {
    bool escapeAll = false;  // every character past ASCII, '/' and each 'e' as escapes
    bool exponents = false;  // fractions as 17 digits and an exponent
    bool reversed = false;   // members in descending key order
    const char* space = "";  // between every two tokens
};

void appendEscaped(std::string& out, std::uint32_t unit) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\u%04X", unsigned(unit));
    out += buffer;
}

void writeText(std::string& out, const std::string& text, const Layout& layout) {
    out += '"';
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            appendEscaped(out, c);
        } else if (c < 0x80 || !layout.escapeAll) {
            if (layout.escapeAll && c == '/')
                out += "\\/";
            else if (layout.escapeAll && c == 'e')
                appendEscaped(out, c);
            else
                out += char(c);
        } else {
            // Decode one UTF-8 sequence (the tree holds only valid ones) and write its UTF-16 units.
            const int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
            std::uint32_t cp = c & (0x7F >> length);
            for (int k = 1; k < length; ++k) cp = cp << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
            i += std::size_t(length - 1);
            if (cp >= 0x10000) {
                appendEscaped(out, 0xD800 + ((cp - 0x10000) >> 10));
                appendEscaped(out, 0xDC00 + ((cp - 0x10000) & 0x3FF));
            } else {
                appendEscaped(out, cp);
            }
        }
    }
    out += '"';
}

void write(std::string& out, const Json& j, const Layout& layout) {
    out += layout.space;
    switch (j.type()) {
    case Json::value_t::object: {
        out += '{';
        std::vector<std::pair<const std::string*, const Json*>> members;
        for (auto it = j.begin(); it != j.end(); ++it) members.emplace_back(&it.key(), &it.value());
        if (layout.reversed) std::reverse(members.begin(), members.end());
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (i > 0) out += ',';
            out += layout.space;
            writeText(out, *members[i].first, layout);
            out += layout.space;
            out += ':';
            write(out, *members[i].second, layout);
        }
        out += layout.space;
        out += '}';
        break;
    }
    case Json::value_t::array:
        out += '[';
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (i > 0) out += ',';
            write(out, j[i], layout);
        }
        out += layout.space;
        out += ']';
        break;
    case Json::value_t::string: writeText(out, j.get_ref<const std::string&>(), layout); break;
    case Json::value_t::number_float:
        if (layout.exponents) {
            char buffer[40];
            std::snprintf(buffer, sizeof buffer, "%.16E", j.get<double>());
            out += buffer;
        } else {
            out += j.dump();
        }
        break;
    default: out += j.dump();
    }
    out += layout.space;
}

std::string laidOut(const Json& tree, const Layout& layout) {
    std::string out;
    write(out, tree, layout);
    return out;
}

// What other writers leave out: optional keys gone or null, lenient ones absent.
Json withoutOptionalKeys(Json tree) {
    tree.erase("version");
    tree.erase("renderQueue");
    for (auto& comp : tree["compositions"]) {
        comp.erase("markers");
        comp.erase("workAreaEnd");
        comp.erase("background");
        for (auto& layer : comp["layers"]) {
            for (const char* key : {"audioOn", "effectsOn", "solidColor", "text", "shape", "camera"}) layer.erase(key);
            layer["parentID"] = nullptr;
            layer["opacity"]["expression"] = nullptr;
        }
    }
    return tree;
}

TEST(ProjectFileRead, WrittenFilesReadBackToTheirBytes) {
    const std::vector<std::pair<const char*, Project>> cases{
        {"1 x 1", bench::makeBenchProject(1, 1)},
        {"2 x 20", bench::makeBenchProject(2, 20)},
        {"3 x 7", bench::makeBenchProject(3, 7)},
        {"every field", fixtures::richProject()},
    };
    for (const auto& [name, project] : cases) {
        SCOPED_TRACE(name);
        const std::string data = ProjectFile::data(project);
        const Project read = ProjectFile::project(data);
        EXPECT_EQ(read, project);
        EXPECT_EQ(ProjectFile::data(read), data);
    }
}

TEST(ProjectFileRead, OtherLayoutsReadAsTheLibraryReadsThem) {
    const Json rich = Json::parse(ProjectFile::data(fixtures::richProject()));
    const Json bench = Json::parse(ProjectFile::data(bench::makeBenchProject(2, 12)));
    const std::vector<std::pair<const char*, std::string>> cases{
        {"compact", laidOut(rich, {})},
        {"escapes", laidOut(rich, {.escapeAll = true})},
        {"exponents", laidOut(rich, {.exponents = true})},
        {"descending keys, spaced", laidOut(rich, {.reversed = true, .space = " \r\n\t"})},
        {"all at once", laidOut(bench, {.escapeAll = true, .exponents = true, .reversed = true, .space = "\n"})},
        {"optional keys left out", laidOut(withoutOptionalKeys(bench), {.space = " "})},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        const Project read = ProjectFile::project(text);
        const Project reference = referenceRead(text);
        EXPECT_EQ(read, reference);
        const std::string data = ProjectFile::data(read);
        EXPECT_EQ(data, ProjectFile::data(reference));
        EXPECT_EQ(ProjectFile::data(ProjectFile::project(data)), data);
    }
}

// The compositions are read one at a time from their texts, found by their brackets: brackets and
// quotes inside text, a repeated key and lists of other shapes still read as the library reads them.
TEST(ProjectFileRead, CompositionsReadOneByOneAsTheLibraryReadsThem) {
    Json bench = Json::parse(ProjectFile::data(bench::makeBenchProject(3, 4)));
    bench["compositions"][1]["name"] = "} ] \\\" { [";
    bench["compositions"][2]["layers"][0]["name"] = "\\";
    const std::string comps = bench["compositions"].dump();
    const std::string one = Json::array({bench["compositions"][0]}).dump();
    const std::string head = R"({"format": "kavrenvfx", "name": "x", )";
    const std::vector<std::pair<const char*, std::string>> cases{
        {"brackets in names", bench.dump()},
        {"list, then another list", head + R"("compositions": )" + one + R"(, "compositions": )" + comps + "}"},
        {"list, then null", head + R"("compositions": )" + comps + R"(, "compositions": null})"},
        {"null, then list", head + R"("compositions": null, "compositions": )" + comps + "}"},
        {"empty list", head + R"("compositions": [ ]})"},
        {"other lists before it",
         head + R"("bins": [], "footage": [], "renderQueue": [], "compositions": )" + comps + "}"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        const Project read = ProjectFile::project(text);
        EXPECT_EQ(read, referenceRead(text));
        EXPECT_EQ(ProjectFile::data(read), ProjectFile::data(referenceRead(text)));
    }
}

// Written by hand: the top level and a composition without layers, in another writer's words.
TEST(ProjectFileRead, HandWrittenFileReads) {
    const std::string text = R"({"version":2E0,"name":"Caf\u00E9 \"Nord\" \ud83c\udfac\/x",
        "format" : "kavren\u0076fx" ,
        "compositions":[{"id":"7c4c4d2e-3b9c-4f0e-9a65-0d2c1b7e8f10","name":"Gr\u00fc\u00DFe	tab",
          "width":1.92e3,"height":1080.0,"fps":2.5E+1,"duration":1e1,"shutterAngle":-0.0,
          "pixelAspect":1.0926e-0,"workAreaStart":5E-1,"label":3, "hideShy":null}],
        "footage":[],"bins":null})";
    // A tab inside quotes is refused by every JSON reader; it stands escaped.
    const std::string fixed = [&] {
        std::string s = text;
        s.replace(s.find('\t'), 1, "\\t");
        return s;
    }();
    const Project p = ProjectFile::project(fixed);
    EXPECT_EQ(p, referenceRead(fixed));
    EXPECT_EQ(p.name, "Caf\xC3\xA9 \"Nord\" \xF0\x9F\x8E\xAC/x");
    EXPECT_EQ(p.version, 2);
    ASSERT_EQ(p.compositions.size(), 1u);
    const Composition& c = p.compositions[0];
    EXPECT_EQ(c.name,
              "Gr\xC3\xBC\xC3\x9F"
              "e\ttab");
    EXPECT_EQ(c.width, 1920);
    EXPECT_EQ(c.height, 1080);
    EXPECT_EQ(c.fps, 25);
    EXPECT_EQ(c.duration, 10);
    EXPECT_EQ(c.workAreaStart, 0.5);
    EXPECT_EQ(c.workAreaEnd, 10);
    EXPECT_EQ(c.pixelAspect, 1.0926);
    EXPECT_EQ(c.label, 3);
    const std::string data = ProjectFile::data(p);
    EXPECT_EQ(ProjectFile::data(ProjectFile::project(data)), data);
    EXPECT_THROW(ProjectFile::project(text), ProjectReadError);
}

}  // namespace project_file_read_tests
}  // namespace kavren

// The file is streamed from the records; the tree of the same project, dumped by the library, is
// the reference its bytes must match.

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/effects/EffectInstance.h"
#include "model/project/LayerFactories.h"
#include "model/project/ProjectFile.h"
#include "tests/model/project/ProjectFixtures.h"

namespace kavren {
namespace project_file_stream_tests {

// Serializes the project's whole JSON tree in one go; the streamed writer must match this string
// byte for byte, and match its WriteError message when it refuses.
std::string treeDumped(const Project& p) { return json::serialize(p.toJson()); }

// Many layers of the common kinds, keyframed, with effects here and there.
Project generated(int compositions, int layers) {
    // Generated compositions are added after those of the default project.
    Project p = Project::makeDefault();
    for (int c = 0; c < compositions; ++c) {
        auto comp = Composition::make("Generated " + std::to_string(c), 1280, 720, 25, 8);
        for (int i = 0; i < layers; ++i) {
            const std::string name = "Layer " + std::to_string(i);
            // Layer kinds cycle on i % 3 (0 solid, 1 text, 2 shape), so i = 4 gives a text layer.
            // The solid's red channel i / 7.0 passes 1 from i = 8 on.
            Layer l = i % 3 == 0   ? LayerFactory::solid(name, comp, RGBA{i / 7.0, 0.5, 0.25, 1}, 300.0, 200.0)
                      : i % 3 == 1 ? LayerFactory::text(name, comp, "Title " + std::to_string(i), 48)
                                   : LayerFactory::shape(name, comp, ShapeItem::box(ShapeItemKind::ellipse, 90, 60, 0),
                                                         RGBA::gold, RGBA::white);
            l.positionX.upsertKey(0, i * 13.7, KeyInterpolation::linear);
            l.positionX.upsertKey(2.5, i * 0.1, KeyInterpolation::ease);
            // A key time of 1.0/3 has no short exact decimal, so the writer's number formatting
            // gets exercised on every layer.
            l.opacity.upsertKey(1.0 / 3, 100, KeyInterpolation::hold);
            // Every fourth layer (i = 0, 4, 8, ...) gets a blur, so 40 layers carry 10 effects per
            // composition.
            if (i % 4 == 0) l.effects.push_back(EffectInstance::make(EffectKind::gaussianBlur));
            comp.layers.push_back(std::move(l));
        }
        p.compositions.push_back(std::move(comp));
    }
    return p;
}

Project oddStrings() {
    Project p = fixtures::richProject();
    // The name needs every kind of JSON escape: quote, backslash, slash, tab, newline, control
    // bytes below 0x20 and 0x7F. It also holds two-, three- and four-byte UTF-8 sequences that
    // must pass through unchanged.
    p.name = "Quote \" backslash \\ slash / tab \t line\nfeed \x01\x1f\x7f \xC3\xBC\xE2\x80\x9C\xF0\x9F\x8E\xAC";
    auto& layer = p.compositions[0].layers[0];
    layer.name = "\\\"\\\"";
    // The explicit length 12 keeps the embedded NUL and the text after it; built from the literal
    // alone, the string would end before the NUL.
    layer.text->string = std::string("nul \0 inside", 12);
    layer.rotation.expression = "if (a < b) { \"x\\n\" } else { '\xE2\x80\x94' }";
    layer.markers[0].comment = "\r\n\b\f";
    p.footage[0].path = "/media/\xE6\x98\xA0\xE5\x83\x8F/clip \"1\".mov";
    // An empty name must be written as an empty string, not left out.
    p.bins[0].name = "";
    return p;
}

Project oddNumbers() {
    Project p = fixtures::richProject();
    auto& comp = p.compositions[0];
    // Numbers at the edges of the formats: a tiny rate, huge and tiny doubles, negative zero, the
    // smallest subnormal, the largest double, and the int limits.
    comp.fps = 0.1;
    comp.duration = 1e300;
    comp.workAreaStart = -0.0;
    comp.shutterPhase = 1e-300;
    comp.background = RGBA{5e-324, std::numeric_limits<double>::max(), -std::numeric_limits<double>::min(), 1.0 / 3};
    comp.motionBlurSamples = std::numeric_limits<int>::max();
    comp.startTimecode = -7;
    comp.layers[0].label = std::numeric_limits<int>::min();
    comp.layers[0].opacity.keyframes[0].value = 123456789012345.678;
    comp.layers[0].opacity.keyframes[1].time = 1e-5;
    comp.layers[0].opacity.keyframes[2].time = 1e15;
    comp.layers[1].inPoint = 1e16;
    return p;
}

TEST(ProjectFileStream, BytesMatchTheDumpedTree) {
    struct Case {
        const char* name;
        Project project;
        bool readsBackEqual;  // the odd numbers break the records' own rules (keys out of order)
    };
    // Only the odd-numbers case skips the read-back comparison. The empty case uses an empty name
    // and no records of any kind.
    const std::vector<Case> cases{
        {"default", Project::makeDefault(), true}, {"rich", fixtures::richProject(), true},
        {"generated", generated(3, 40), true},     {"odd strings", oddStrings(), true},
        {"odd numbers", oddNumbers(), false},      {"empty", Project("", {}, {}, {}, {}), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The streamed bytes are compared with the tree dump first, so a mismatch is reported even
        // when the read-back check is skipped.
        const std::string bytes = ProjectFile::data(c.project);
        EXPECT_EQ(bytes, treeDumped(c.project));
        if (c.readsBackEqual) {
            EXPECT_EQ(ProjectFile::project(bytes), c.project);
        }
    }
}

TEST(ProjectFileStream, RefusesWhatTheTreeRefusesWithTheSameMessage) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because none of the edits capture anything.
        void (*edit)(Project&);
    };
    const std::vector<Case> cases{
        {"text not UTF-8", [](Project& p) { p.compositions[1].layers[0].name = "\xC3("; }},
        {"key not UTF-8", [](Project& p) { p.compositions[0].layers[3].effects[0].params["\xFF"] = AnimProp1{}; }},
        {"non-finite number", [](Project& p) { p.compositions[1].fps = -std::numeric_limits<double>::infinity(); }},
        // Both: the number is reported wherever the text stands, as before.
        {"bad text before a NaN",
         [](Project& p) {
             p.bins[0].name = "\xFF";
             p.footage[0].fps = std::numeric_limits<double>::quiet_NaN();
         }},
        {"NaN before bad text",
         [](Project& p) {
             p.compositions[0].layers[0].positionX.value = std::numeric_limits<double>::quiet_NaN();
             // A byte sequence the UTF-8 check refuses, placed after the NaN in the project.
             p.renderQueue[0].message = "\xED\xA0\x80";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Project p = fixtures::richProject();
        c.edit(p);
        // If the reference does not throw, expected stays empty and the streamed writer's message
        // is compared against that empty string.
        std::string expected;
        try {
            treeDumped(p);
            ADD_FAILURE() << "the reference wrote it";
        } catch (const json::WriteError& e) {
            expected = e.what();
        }
        try {
            ProjectFile::data(p);
            ADD_FAILURE() << "written";
        } catch (const json::WriteError& e) {
            EXPECT_EQ(std::string(e.what()), expected);
        }
    }
}

}  // namespace project_file_stream_tests
}  // namespace kavren

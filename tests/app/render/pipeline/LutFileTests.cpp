// LUT effects as a user meets them: a table chosen in the editor, or named by a project opened from
// a file, drawn into the rendered frame.

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PipelineTestSupport.h"
#include "model/effects/PK.h"
#include "model/project/ProjectFile.h"
#include "tests/app/render/ScratchFolder.h"

namespace kavren {
namespace lut_file_tests {

namespace fs = std::filesystem;
using namespace test;

// A 2³ table whose entries are f(r, g, b) of the grid corners, red index fastest.
template <class F>
std::string table2(F f) {
    // Writes a size-2 cube table of eight entries. Blue is the outer loop and red the inner, so
    // red varies fastest.
    std::ostringstream out;
    out << "LUT_3D_SIZE 2\n";
    for (int b = 0; b < 2; ++b)
        for (int g = 0; g < 2; ++g)
            for (int r = 0; r < 2; ++r) {
                const std::array<double, 3> e = f(r, g, b);
                out << e[0] << ' ' << e[1] << ' ' << e[2] << '\n';
            }
    return out.str();
}

// Red and blue swapped: a red picture comes out blue.
std::string swapRedBlue() {
    // The corner (1, 0, 0) maps to (0, 0, 1), so full red becomes full blue and green passes
    // unchanged.
    return table2([](int r, int g, int b) { return std::array<double, 3>{double(b), double(g), double(r)}; });
}

// Scratch-folder fixture. Tables are written into `dir_` through `write`, which returns their
// path.
class LutFile : public ScratchFolder {
protected:
    // A 16 × 16 composition filled by one red solid carrying a LUT effect on `path`.
    static Project redThrough(const std::string& path) {
        Composition comp = smallComp(16, 16, kGrey);
        Layer solid = solidAt(comp, kRed, 0, 0, 16, 16);
        EffectInstance lut = EffectInstance::make(EffectKind::lut);
        lut.lutPath = path;
        // Intensity 1 applies the table fully, so the output equals the table's value.
        lut.params[std::string(PK::intensity)] = AnimProp1::constant(1);
        solid.effects = {lut};
        comp.layers = {solid};
        return projectOf({comp});
    }

    // Written as the editor saves it and read back as it opens it.
    Project reopened(const Project& project) {
        const fs::path file = dir_ / "saved.kavren";
        // Binary streams keep the saved bytes unchanged on the way out and back. The LUT path
        // therefore reaches the renderer only through the saved file.
        std::ofstream(file, std::ios::binary) << ProjectFile::data(project);
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return ProjectFile::project(bytes);
    }

    static Srgb8 centre(FrameRenderer& renderer, const Project& project) {
        return srgbAt(render(renderer, project, project.compositions.front()), 8, 8);
    }
};

// The frame's colour for a linear-light pixel, as the engine writes it out.
Srgb8 srgbOfLinear(float r, float g, float b) {
    // Encodes through a one-pixel engine image, so expected colours use the same sRGB conversion
    // as rendered frames.
    return srgbAt(img::Image::constant(img::Pixel{r, g, b, 1}, img::Rect::xywh(0, 0, 1, 1)), 0, 0);
}

TEST_F(LutFile, AProjectOpenedFromAFileRendersItsTable) {
    const std::string path = write("swap.cube", swapRedBlue());
    const Project project = reopened(redThrough(path));
    FrameRenderer renderer;  // never told of the table
    EXPECT_TRUE(srgbNear(centre(renderer, project), srgbOf(kBlue)));
    // The table was loaded on demand from its path during rendering and is now held in the
    // renderer's LUT cache.
    EXPECT_TRUE(renderer.luts().contains(path)) << "loaded through the renderer's cache";
}

// The broken table declares size 2 but has one entry instead of eight. Both files leave the red
// picture unchanged. A second frame shows the failure is not kept, so rewriting the same file name
// mends the next frame.
TEST_F(LutFile, AMissingOrBrokenTableLeavesThePictureUntilTheFileIsMended) {
    const std::string missing = (dir_ / "missing.cube").string();
    const std::string broken = write("broken.cube", "LUT_3D_SIZE 2\n0 0 0\n");
    for (const std::string& path : {missing, broken}) {
        SCOPED_TRACE(path);
        const Project project = reopened(redThrough(path));
        FrameRenderer renderer;
        EXPECT_TRUE(srgbNear(centre(renderer, project), srgbOf(kRed)));
        EXPECT_TRUE(srgbNear(centre(renderer, project), srgbOf(kRed))) << "a second frame is the same";
        write(fs::path(path).filename().string(), swapRedBlue());
        EXPECT_TRUE(srgbNear(centre(renderer, project), srgbOf(kBlue))) << "the mended file is read";
    }
}

TEST_F(LutFile, AForgottenTableIsReadAgain) {
    const std::string path = write("grade.cube", swapRedBlue());
    const Project project = reopened(redThrough(path));
    const std::string identity = table2([](int r, int g, int b) {
        return std::array<double, 3>{double(r), double(g), double(b)};
    });
    // Each pass uses a new renderer: it first caches the swap table, then the file is overwritten
    // with an identity table. Only the forget call makes the new contents show, as red.
    for (const bool all : {false, true}) {
        SCOPED_TRACE(all ? "forget everything" : "forget the path");
        write("grade.cube", swapRedBlue());
        FrameRenderer renderer;
        EXPECT_TRUE(srgbNear(centre(renderer, project), srgbOf(kBlue)));
        write("grade.cube", identity);
        EXPECT_TRUE(srgbNear(centre(renderer, project), srgbOf(kBlue))) << "kept until forgotten";
        all ? renderer.forgetAllFootage() : renderer.forgetFootage(path);
        EXPECT_TRUE(srgbNear(centre(renderer, project), srgbOf(kRed))) << "the file as it is now";
    }
}

// Entries 0.2 + 0.6 t of the grid value t, so that where a colour lands in the table shows.
std::string rampTable(const std::string& header) {
    // Each channel maps grid value t to 0.2 + 0.6 t, so the output shows where an input landed:
    // 0.2 at the domain start, 0.8 at its end.
    return header + table2([](int r, int g, int b) {
               return std::array<double, 3>{0.2 + 0.6 * r, 0.2 + 0.6 * g, 0.2 + 0.6 * b};
           });
}

TEST_F(LutFile, TheDomainMapsEachChannelOntoTheTable) {
    struct Row {
        const char* name;
        std::string header;
        std::array<float, 3> want;  // linear light, for a red picture (1, 0, 0)
    };
    // Worked: with domain 0–2, red 1 lands halfway and gives 0.5. In the per-channel row, red 1 of
    // 0–4 gives 0.35, green 0 of −1–1 gives 0.5 and blue 0 of 0–1 gives 0.2. Inputs outside the
    // domain clamp to its nearest end.
    const std::vector<Row> rows = {
        {"no domain lines", "", {0.8f, 0.2f, 0.2f}},
        {"zero to one", "DOMAIN_MIN 0 0 0\nDOMAIN_MAX 1 1 1\n", {0.8f, 0.2f, 0.2f}},
        {"zero to two", "DOMAIN_MIN 0 0 0\nDOMAIN_MAX 2 2 2\n", {0.5f, 0.2f, 0.2f}},
        {"minus one to one", "DOMAIN_MIN -1 -1 -1\nDOMAIN_MAX 1 1 1\n", {0.8f, 0.5f, 0.5f}},
        {"per channel", "DOMAIN_MIN 0 -1 0\nDOMAIN_MAX 4 1 1\n", {0.35f, 0.5f, 0.2f}},
        {"below the domain holds to its start", "DOMAIN_MIN 2 2 2\nDOMAIN_MAX 3 3 3\n", {0.2f, 0.2f, 0.2f}},
        {"above the domain holds to its end", "DOMAIN_MIN -2 -2 -2\nDOMAIN_MAX -1 -1 -1\n", {0.8f, 0.8f, 0.8f}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = write("ramp.cube", rampTable(row.header));
        FrameRenderer renderer;
        renderer.rememberLUT(path);
        EXPECT_TRUE(
            srgbNear(centre(renderer, redThrough(path)), srgbOfLinear(row.want[0], row.want[1], row.want[2]), 1));
    }
}

TEST_F(LutFile, CommentsAndTitlesInAnyEncodingDoNotStopTheTable) {
    struct Row {
        const char* name;
        std::string bytes;
        bool applied;
    };
    // Non-ASCII bytes in comments, titles or a trailing comment are skipped without harm. The same
    // kind of byte in place of a number on a data line rejects the whole table, leaving the red
    // picture as it was.
    const std::vector<Row> rows = {
        {"Latin-1 copyright comment", "# \xA9 Studio\n" + swapRedBlue(), true},
        {"Latin-1 title", "TITLE \"Caf\xE9 look\"\n" + swapRedBlue(), true},
        {"Latin-1 after a data line's numbers", swapRedBlue() + "# fin \xE9t\xE9\n", true},
        {"Latin-1 in a data line", swapRedBlue() + "0 0 \xE9\n", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = write("look.cube", row.bytes);
        FrameRenderer renderer;
        renderer.rememberLUT(path);
        EXPECT_TRUE(srgbNear(centre(renderer, redThrough(path)), srgbOf(row.applied ? kBlue : kRed)));
    }
}

}  // namespace lut_file_tests
}  // namespace kavren

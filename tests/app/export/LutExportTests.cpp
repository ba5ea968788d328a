// A LUT effect in a project saved, opened again and exported by a renderer that was never told of
// the table: the movie shows the table's colours.

#include <string>

#include <gtest/gtest.h>

#include "ExportTestSupport.h"
#include "app/export/ExportPipeline.h"
#include "model/effects/PK.h"
#include "model/project/LayerFactories.h"
#include "model/project/ProjectFile.h"

namespace kavren {
namespace lut_export_tests {

using namespace kavren::media::test;
using kavren::test::renderItem;

constexpr int kSide = 32;

// Red and blue swapped, so the red solid comes out blue.
constexpr const char* kSwapRedBlue =
    "# \xA9 a studio, in Latin-1\n"
    "LUT_3D_SIZE 2\n"
    "0 0 0\n0 0 1\n0 1 0\n0 1 1\n1 0 0\n1 0 1\n1 1 0\n1 1 1\n";

class LutExportTest : public test::ExportFixture {};

TEST_F(LutExportTest, AReopenedProjectExportsItsTable) {
    const std::string table = path("swap.cube");
    writeFile(table, kSwapRedBlue);

    Composition comp = Composition::make("Graded", kSide, kSide, 10, 0.2);
    Layer solid = LayerFactory::solid("Red", comp, RGBA{1, 0, 0, 1}, std::nullopt, std::nullopt);
    EffectInstance lut = EffectInstance::make(EffectKind::lut);
    lut.lutPath = table;
    lut.params[std::string(PK::intensity)] = AnimProp1::constant(1);
    solid.effects = {lut};
    comp.layers = {solid};
    const std::string projectFile = path("graded.kavren");
    writeFile(projectFile, ProjectFile::data(Project("Graded", {}, {comp}, {}, {})));

    const Project reopened = ProjectFile::project(readFile(projectFile));
    const std::string movie = path("graded.mov");
    ExportPipeline::exportMovie(reopened, renderItem(reopened, movie, ExportCodec::prores4444), renderer_, hooks_);

    const QImage frame = decodeWithTool(movie, 1, kSide, kSide);
    ASSERT_FALSE(frame.isNull());
    EXPECT_TRUE(near(frame.pixel(16, 16), 0, 0, 255, 255, 4)) << describe(frame.pixel(16, 16));
}

}  // namespace lut_export_tests
}  // namespace kavren

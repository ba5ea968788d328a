/*
 * Writes a small project with ProjectFile::data and reads it back with ProjectFile::project,
 * expecting equality. The project holds one footage item, a composition holding a solid and filed
 * in a bin, a render item and the bin. The test also checks that the composition and layer lookups
 * return pointers into the project, or null for an unknown id.
 */
#include <gtest/gtest.h>

#include "model/project/ProjectFile.h"

namespace kavren {
namespace project_records_tests {

TEST(ProjectRecords, SmallProjectRoundTrips) {
    auto comp = Composition::make("Comp", 1280, 720, 25, 4);
    comp.layers.push_back(Layer("Solid", LayerKind::solid, comp.width, comp.height, comp.duration));
    const ProjectBin bin{Uuid::random(), "Folder", std::nullopt, 2};
    comp.folderID = bin.id;
    const FootageItem item{Uuid::random(), "Clip", "/tmp/clip.mov", FootageKind::video, 1920, 1080, 2.5, 24, bin.id, 3};
    const RenderItem render{Uuid::random(), comp.id, "/tmp/out.mov", ExportCodec::prores4444, true, "waiting", 0, ""};
    const Project p("Small", {item}, {comp}, {render}, {bin});

    const auto bytes = ProjectFile::data(p);
    EXPECT_EQ(ProjectFile::project(bytes), p);
    ASSERT_NE(p.composition(comp.id), nullptr);
    // The layer lookup gives the address of the stored layer itself.
    EXPECT_EQ(p.composition(comp.id)->layer(comp.layers[0].id), &p.composition(comp.id)->layers[0]);
    EXPECT_EQ(p.composition(Uuid::random()), nullptr);
}

}  // namespace project_records_tests
}  // namespace kavren

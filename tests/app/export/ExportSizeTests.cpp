#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ExportTestSupport.h"
#include "app/export/ExportJob.h"
#include "app/export/ExportPipeline.h"
#include "app/media/MovieFrameExtractor.h"

namespace kavren {
namespace export_size_tests {

using namespace kavren::media::test;
using kavren::test::markerProject;
using kavren::test::renderItem;

class ExportSizeTest : public test::ExportFixture {};

// Sizes below the model's minimum are reachable only by editing a composition in memory, but every
// codec must still write them: the rate has a floor the encoders accept, and HEVC, which refuses
// pictures with a side under 16, codes a larger picture cropped back in the stream.
TEST_F(ExportSizeTest, TinyCompositionsExportInEveryCodec) {
    struct Row {
        const char* name;
        ExportCodec codec;
        int side;
        int movieWidth, movieHeight;  // odd sides grow by one where chroma is subsampled
    };
    const std::vector<Row> rows = {
        {"ProRes 422 12x12", ExportCodec::prores422, 12, 12, 12},
        {"ProRes 422 HQ 12x12", ExportCodec::prores422HQ, 12, 12, 12},
        {"ProRes 4444 12x12", ExportCodec::prores4444, 12, 12, 12},
        {"H.264 12x12", ExportCodec::h264, 12, 12, 12},
        {"HEVC 12x12", ExportCodec::hevc, 12, 12, 12},
        {"ProRes 422 1x1", ExportCodec::prores422, 1, 2, 1},
        {"ProRes 422 HQ 1x1", ExportCodec::prores422HQ, 1, 2, 1},
        {"ProRes 4444 1x1", ExportCodec::prores4444, 1, 1, 1},
        {"H.264 1x1", ExportCodec::h264, 1, 2, 2},
        {"HEVC 1x1", ExportCodec::hevc, 1, 2, 2},
    };
    constexpr int frames = 4;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Project project = markerProject(16, 16, 10, frames / 10.0, 0, frames);
        project.compositions.front().width = row.side;
        project.compositions.front().height = row.side;
        const std::string file = path(std::string("tiny.") + std::string(fileExtension(row.codec)));
        hooks_.reset();
        ExportPipeline::exportMovie(project, renderItem(project, file, row.codec), renderer_, hooks_);

        const nlohmann::json info = probe(file);
        ASSERT_TRUE(info.is_object());
        ASSERT_EQ(info["streams"].size(), 1u);
        const nlohmann::json& video = info["streams"][0];
        EXPECT_EQ(video["width"], row.movieWidth);
        EXPECT_EQ(video["height"], row.movieHeight);
        EXPECT_EQ(video["nb_read_frames"], std::to_string(frames));
        for (int i : {0, frames - 1}) {
            const QImage decoded = decodeWithTool(file, i, row.movieWidth, row.movieHeight);
            ASSERT_FALSE(decoded.isNull());
            const QPoint corner(row.movieWidth - 1, row.movieHeight - 1);
            EXPECT_EQ(markerIndex(decoded.pixel(0, 0)), i) << describe(decoded.pixel(0, 0));
            EXPECT_EQ(markerIndex(decoded.pixel(corner)), i) << describe(decoded.pixel(corner));
        }
        // Our own reader sees the movie's size too, as footage brought back in.
        media::MovieFrameExtractor reader(file);
        EXPECT_EQ(reader.info().size, QSize(row.movieWidth, row.movieHeight));
        EXPECT_EQ(reader.frameAt(0.15, true).size(), QSize(row.movieWidth, row.movieHeight));
    }
}

}  // namespace export_size_tests
}  // namespace kavren

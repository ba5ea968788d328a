/*
 * Pins the stored forms of export codecs, footage items, project bins and render-queue items. The
 * codec table fixes, for all five codecs, the enum order, raw JSON string, title, encoder preset,
 * file extension and alpha support. Raw strings are matched exactly, so preset spellings and other
 * casings are rejected. Each record type round-trips through JSON and lists the keys that must be
 * present. An empty folder or parent id is left out on write and reads back as absent.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/project/Footage.h"
#include "model/project/ProjectBin.h"
#include "model/project/RenderItem.h"
#include "tests/support/ReadErrorSupport.h"

namespace kavren {
namespace document_records_tests {

TEST(ExportCodec, Table) {
    struct Case {
        ExportCodec codec;
        const char* raw;
        const char* title;
        const char* preset;
        const char* extension;
        bool alpha;
    };
    const std::vector<Case> cases{
        {ExportCodec::prores422, "prores422", "ProRes 422", "prores422", "mov", false},
        {ExportCodec::prores422HQ, "prores422HQ", "ProRes 422 HQ", "prores422hq", "mov", false},
        {ExportCodec::prores4444, "prores4444", "ProRes 4444", "prores4444", "mov", true},
        {ExportCodec::h264, "h264", "H.264", "h264", "mp4", false},
        {ExportCodec::hevc, "hevc", "HEVC", "hevc", "mp4", false},
    };
    // allCases must list the codecs in the table's order, so row i is compared with all[i].
    const auto all = json::allCases<ExportCodec>();
    ASSERT_EQ(all.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(all[i], c.codec);
        EXPECT_EQ(json::rawValue(c.codec), c.raw);
        EXPECT_EQ(json::enumFromRaw<ExportCodec>(c.raw), c.codec);
        EXPECT_EQ(title(c.codec), c.title);
        EXPECT_EQ(encoderPreset(c.codec), c.preset);
        EXPECT_EQ(fileExtension(c.codec), c.extension);
        EXPECT_EQ(supportsAlpha(c.codec), c.alpha);
    }
    // "prores422hq" is the encoder preset, which differs from the raw value only in case, and
    // reading it as a raw value fails.
    EXPECT_FALSE(json::enumFromRaw<ExportCodec>("prores422hq"));
    EXPECT_FALSE(json::enumFromRaw<ExportCodec>("ProRes"));
    // FootageKind raw values are lower-case, as "video" below shows, so "Video" yields no value.
    EXPECT_FALSE(json::enumFromRaw<FootageKind>("Video"));
}

TEST(FootageItem, RoundTripAndDefaults) {
    const FootageItem item{Uuid::random(), "Clip", "/media/clip.mov", FootageKind::video, 1920, 1080, 12.5, 23.976,
                           Uuid::random(), 4};
    const Json j = json::toJson(item);
    // All ten keys are written while folderID is set.
    EXPECT_EQ(j.size(), 10u);
    EXPECT_EQ(j["kind"], "video");
    EXPECT_EQ(json::fromJson<FootageItem>(j), item);

    Json minimal = j;
    minimal.erase("folderID");
    minimal.erase("label");
    // A missing folderID reads as absent and a missing label as 0, so both are optional.
    const auto read = json::fromJson<FootageItem>(minimal);
    EXPECT_FALSE(read.folderID);
    EXPECT_EQ(read.label, 0);

    auto top = item;
    top.folderID.reset();
    EXPECT_FALSE(json::toJson(top).contains("folderID"));

    // Each of these eight keys must be present, while folderID and label may be left out.
    test::expectEachKeyRequired<FootageItem>(j, {"id", "name", "path", "kind", "width", "height", "duration", "fps"});
    Json badKind = j;
    badKind["kind"] = "movie";
    EXPECT_TRUE(test::readFailsAt<FootageItem>(badKind, "kind"));
}

TEST(ProjectBin, LabelIsRequired) {
    const ProjectBin bin{Uuid::random(), "Footage", Uuid::random(), 2};
    const Json j = json::toJson(bin);
    EXPECT_EQ(json::fromJson<ProjectBin>(j), bin);
    Json top = j;
    top.erase("parentID");
    EXPECT_FALSE(json::fromJson<ProjectBin>(top).parentID);
    // A bin's label is required, even though its parentID may be missing.
    test::expectEachKeyRequired<ProjectBin>(j, {"id", "name", "label"});
}

TEST(RenderItem, EveryKeyIsRequired) {
    const RenderItem r{Uuid::random(), Uuid::random(), "/out/a.mp4", ExportCodec::hevc, false, "done", 1, "Finished"};
    const Json j = json::toJson(r);
    EXPECT_EQ(j.size(), 8u);
    EXPECT_EQ(json::fromJson<RenderItem>(j), r);
    // All eight keys are required; a render item has no defaults.
    test::expectEachKeyRequired<RenderItem>(
        j, {"id", "compID", "outputPath", "codec", "useWorkArea", "status", "progress", "message"});
    Json hq = j;
    hq["codec"] = "prores422HQ";
    EXPECT_EQ(json::fromJson<RenderItem>(hq).codec, ExportCodec::prores422HQ);
    // The preset spelling of the HQ codec fails at the "codec" path, as it does for the enum
    // itself.
    hq["codec"] = "prores422hq";
    EXPECT_TRUE(test::readFailsAt<RenderItem>(hq, "codec"));
}

}  // namespace document_records_tests
}  // namespace kavren

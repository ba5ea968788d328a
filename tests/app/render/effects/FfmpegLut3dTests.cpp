// Our colour tables against a real peer: FFmpeg's lut3d filter with trilinear interpolation, on
// the same float pixels. Skipped where no ffmpeg is installed.

#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <gtest/gtest.h>

#include "app/render/effects/ColourEffectsTable.h"
#include "app/render/effects/CubeFile.h"
#include "tests/support/TestImages.h"

namespace kavren {
namespace ffmpeg_lut3d_tests {

namespace fs = std::filesystem;
using img::Image;
using img::Pixel;

constexpr int kSide = 32;

// Opaque, so straight and premultiplied colour agree; covers the cube and a little outside it.
Pixel testColour(int x, int y) {
    return {float(x) / (kSide - 1), float(y) / (kSide - 1), float((x * 7 + y * 13) % kSide) / (kSide - 1), 1};
}

std::vector<float> runLut3d(const QString& ffmpeg, const fs::path& dir, const fs::path& cube) {
    // Planar float G, B, R; rows from the top. The test picture has no orientation of its own, so
    // the engine's row y is simply row y of the planes.
    std::vector<float> planes(std::size_t(kSide) * kSide * 3);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const Pixel p = testColour(x, y);
            const std::size_t i = std::size_t(y) * kSide + std::size_t(x), plane = std::size_t(kSide) * kSide;
            planes[i] = p.g, planes[plane + i] = p.b, planes[2 * plane + i] = p.r;
        }
    const fs::path in = dir / "in.raw", out = dir / "out.raw";
    std::ofstream(in, std::ios::binary)
        .write(reinterpret_cast<const char*>(planes.data()), std::streamsize(planes.size() * 4));
    QProcess run;
    const QString size = QString::number(kSide) + "x" + QString::number(kSide);
    run.start(ffmpeg, {"-v", "error", "-y", "-f", "rawvideo", "-pix_fmt", "gbrpf32le", "-s", size, "-i",
                       QString::fromStdString(in.string()), "-vf",
                       "lut3d=file=" + QString::fromStdString(cube.string()) + ":interp=trilinear", "-f", "rawvideo",
                       "-pix_fmt", "gbrpf32le", QString::fromStdString(out.string())});
    if (!run.waitForFinished(60000) || run.exitCode() != 0) {
        ADD_FAILURE() << "ffmpeg failed: " << run.readAllStandardError().toStdString();
        return {};
    }
    std::vector<float> result(planes.size());
    std::ifstream(out, std::ios::binary)
        .read(reinterpret_cast<char*>(result.data()), std::streamsize(result.size() * 4));
    return result;
}

class FfmpegLut3d : public ::testing::Test {
protected:
    void SetUp() override {
        ffmpeg_ = QStandardPaths::findExecutable("ffmpeg");
        if (ffmpeg_.isEmpty()) GTEST_SKIP() << "no ffmpeg on this machine";
        dir_ = fs::temp_directory_path() /
               ("kavren-lut3d-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ignored;
        if (!dir_.empty()) fs::remove_all(dir_, ignored);
    }

    void compare(const fs::path& cubeFile) {
        const auto cube = loadCubeFile(cubeFile.string());
        ASSERT_TRUE(cube) << cubeFile;
        const Image picture = img::test::makeImage({0, 0, kSide, kSide}, testColour);
        const std::vector<float> theirs = runLut3d(ffmpeg_, dir_, cubeFile);
        ASSERT_EQ(theirs.size(), std::size_t(kSide) * kSide * 3);
        SCOPED_TRACE("the LUT effect's table");
        compareImage(fx::applyColourTable(picture, cube->dimension, cube->data, cube->domain), theirs);
    }

    void compareImage(const Image& ours, const std::vector<float>& theirs) {
        const std::size_t plane = std::size_t(kSide) * kSide;
        double worst = 0;
        int wx = 0, wy = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const Pixel p = ours.at(x, y);
                const std::size_t i = std::size_t(y) * kSide + std::size_t(x);
                const double d = std::max({std::fabs(p.g - theirs[i]), std::fabs(p.b - theirs[plane + i]),
                                           std::fabs(p.r - theirs[2 * plane + i])});
                if (!(d <= worst)) worst = d, wx = x, wy = y;
            }
        const std::size_t i = std::size_t(wy) * kSide + std::size_t(wx);
        EXPECT_LE(worst, 1e-4) << "worst pixel (" << wx << ", " << wy << "): ours "
                               << img::test::describe(ours.at(wx, wy)) << ", ffmpeg (" << theirs[2 * plane + i] << ", "
                               << theirs[i] << ", " << theirs[plane + i] << ")";
    }

    QString ffmpeg_;
    fs::path dir_;
};

// A table that OpenColorIO's baker wrote (see data/README.md).
TEST_F(FfmpegLut3d, AgreesOnABakedGrade) { compare(fs::path(KAVREN_EFFECTS_TEST_DATA) / "grade.cube"); }

// A table of our own making with strong cross-channel terms, at the size of the built tables.
TEST_F(FfmpegLut3d, AgreesOnATwistedTable) {
    const int n = 17;
    std::string text = "TITLE \"twisted\"\nLUT_3D_SIZE 17\n";
    const auto twisted = [](float r, float g, float b) {
        return std::array<float, 4>{std::sqrt(r) * (1 - 0.3f * b), g * g + 0.2f * r, 0.6f * b + 0.4f * r * g, 1};
    };
    const std::vector<float> table = fx::buildColourTable(n, twisted).data;
    for (std::size_t i = 0; i < table.size(); i += 4) {
        for (std::size_t k = 0; k < 3; ++k) {
            char number[32];
            const auto end = std::to_chars(number, number + sizeof number, table[i + k]).ptr;
            text.append(number, end).append(k < 2 ? " " : "\n");
        }
    }
    const fs::path file = dir_ / "twisted.cube";
    std::ofstream(file) << text;
    compare(file);
}

// A table for values up to 2 (as for footage brighter than white). FFmpeg reads only the domain's
// maximum, so the minimum stays 0 here.
TEST_F(FfmpegLut3d, AgreesOnAWiderDomain) {
    std::string text = "LUT_3D_SIZE 3\nDOMAIN_MIN 0 0 0\nDOMAIN_MAX 2 2 4\n";
    for (int b = 0; b < 3; ++b)
        for (int g = 0; g < 3; ++g)
            for (int r = 0; r < 3; ++r)
                text += std::to_string(0.1 * r + 0.3 * g * b) + " " + std::to_string(0.4 * g) + " " +
                        std::to_string(0.5 * b * b - 0.1 * r) + "\n";
    const fs::path file = dir_ / "wide.cube";
    std::ofstream(file) << text;
    compare(file);
}

}  // namespace ffmpeg_lut3d_tests
}  // namespace kavren

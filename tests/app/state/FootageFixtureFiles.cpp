/*
 * Writes the small footage files that the probe and import tests read: a 6 × 4 solid blue picture
 * saved as PNG or JPEG, the same picture with an orientation block, two movies made by running
 * ffmpeg, and a text file. In a writer that asserts, a failed save or ffmpeg run records a fatal
 * gtest failure and returns from that writer only; the calling test goes on.
 */
#include "tests/app/state/FootageFixtureFiles.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include "tests/app/render/footage/FootageFixtures.h"

namespace kavren::testing {

namespace ft = footage::test;

namespace {

// Every still writer uses this one picture, so stills are 6 × 4 unless their orientation turns
// them.
QImage picture() {
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    return image;
}

}  // namespace

void writePng(const QString& path) { ASSERT_TRUE(picture().save(path, "PNG")); }

void writeJpeg(const QString& path) { ASSERT_TRUE(picture().save(path, "JPEG")); }

void writeTurnedPng(const QString& path) {
    // Orientation value 6 is what the probe tests expect to come back as 4 × 6; no assertion is
    // made here, so a failed write only shows up later in the test.
    ft::writeBytes(path.toStdString(), ft::pngWithExif(picture(), ft::exifOrientationBlock(6)));
}

void writeTurnedMovie(const QString& path) {
    // First pass encodes an unrotated movie beside the target, at path + ".plain".
    ASSERT_TRUE(ft::runFfmpeg({"-v", "error", "-y", "-f", "lavfi", "-i", "color=c=red:s=32x16:r=10:d=0.5", "-c:v",
                               "libx264", "-pix_fmt", "yuv420p", "-f", "mov", path + ".plain"}));
    // Second pass copies the streams without re-encoding and adds rotate=90 to the first video
    // stream, so only the stored turn differs from the plain file.
    ASSERT_TRUE(ft::runFfmpeg(
        {"-v", "error", "-y", "-i", path + ".plain", "-c", "copy", "-metadata:s:v:0", "rotate=90", "-f", "mov", path}));
    // The intermediate is removed only when both runs succeed, because a failed ASSERT returns
    // before this line.
    QFile::remove(path + ".plain");
}

void writeAudioOnlyMovie(const QString& path) {
    ASSERT_TRUE(ft::runFfmpeg({"-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440:duration=0.5", "-c:a",
                               "aac", "-f", "mov", path}));
}

// Any bytes that are neither a picture nor a movie serve the "unreadable" cases, whatever
// extension the caller gives.
void writeText(const QString& path) { ft::writeBytes(path.toStdString(), "not a movie at all\n"); }

}  // namespace kavren::testing

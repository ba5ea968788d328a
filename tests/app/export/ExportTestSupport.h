#pragma once

// Compositions whose frames say which composition frame they show, and the render-queue entries
// that export them.

#include <string>

#include <gtest/gtest.h>

#include "app/export/ExportHooks.h"
#include "app/render/pipeline/FrameRenderer.h"
#include "model/project/Project.h"
#include "model/project/RenderItem.h"
#include "tests/support/MediaTestSupport.h"

namespace kavren::test {

// The names every export test reads: the movie fixtures and the marker compositions below.
using namespace media::test;

// The size of the compositions most tests export.
constexpr int kWidth = 64;
constexpr int kHeight = 48;

// A project of one composition, `width` × `height` at `fps` for `duration` seconds, on a black
// background, where composition frame n (time n / fps) for `from` ≤ n < `to` is filled with
// media::test::frameMarker(n) by a solid visible for that frame only.
Project markerProject(int width, int height, double fps, double duration, int from, int to);

// An entry exporting the first composition of `project` to `path`.
RenderItem renderItem(const Project& project, const std::string& path, ExportCodec codec, bool useWorkArea = false);

// A scratch folder for the movies, and the renderer and hooks an export runs with.
class ExportFixture : public media::test::FolderTest {
protected:
    FrameRenderer renderer_;
    ExportHooks hooks_;
};

}  // namespace kavren::test

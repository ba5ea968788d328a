#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "model/core/Json.h"
#include "model/core/Uuid.h"

namespace kavren {

// The movie codecs, in the order the render queue offers them (`json::allCases<ExportCodec>()`).
enum class ExportCodec { prores422, prores422HQ, prores4444, h264, hevc };

template <>
struct json::EnumTraits<ExportCodec> {
    static constexpr std::array<std::pair<ExportCodec, std::string_view>, 5> cases{{
        {ExportCodec::prores422, "prores422"},
        {ExportCodec::prores422HQ, "prores422HQ"},
        {ExportCodec::prores4444, "prores4444"},
        {ExportCodec::h264, "h264"},
        {ExportCodec::hevc, "hevc"},
    }};
};

// "ProRes 422", "ProRes 422 HQ", "ProRes 4444", "H.264", "HEVC".
std::string_view title(ExportCodec codec);
// The preset name handed to the encoder application; the raw text except "prores422hq".
std::string_view encoderPreset(ExportCodec codec);
// "mov" for the ProRes codecs, "mp4" for H.264 and HEVC.
std::string_view fileExtension(ExportCodec codec);
// Only ProRes 4444 keeps an alpha channel.
bool supportsAlpha(ExportCodec codec);

// One entry of the render queue.
struct RenderItem {
    Uuid id;
    Uuid compID;  // the composition to render
    std::string outputPath;
    ExportCodec codec = ExportCodec::prores422;
    bool useWorkArea = false;  // else the whole duration
    std::string status;        // "waiting", "rendering", "done" or "failed"
    double progress = 0;       // 0…1
    std::string message;       // last result or error shown with the entry

    friend bool operator==(const RenderItem&, const RenderItem&) = default;
    // All eight keys are required.
    static RenderItem fromJson(const Json& j);
    void write(json::Writer& out) const;
    Json toJson() const { return json::tree(*this); }
};

}  // namespace kavren

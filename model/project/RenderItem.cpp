/*
 * Gives each export codec its display title, encoder preset name, file extension and alpha
 * support, and reads and writes a render-queue entry as a JSON object. fromJson and write cover
 * the same eight keys, and write emits them alphabetically rather than in field order.
 */
#include "model/project/RenderItem.h"

namespace kavren {

std::string_view title(ExportCodec codec) {
    switch (codec) {
    case ExportCodec::prores422: return "ProRes 422";
    case ExportCodec::prores422HQ: return "ProRes 422 HQ";
    case ExportCodec::prores4444: return "ProRes 4444";
    case ExportCodec::h264: return "H.264";
    case ExportCodec::hevc: return "HEVC";
    }
    // A value outside the five cases gets an empty title.
    return {};
}

std::string_view encoderPreset(ExportCodec codec) {
    // Every codec except prores422HQ passes on its stored raw text unchanged. For example,
    // prores4444 gives "prores4444", while prores422HQ becomes the all-lower-case "prores422hq".
    return codec == ExportCodec::prores422HQ ? std::string_view("prores422hq") : json::rawValue(codec);
}

std::string_view fileExtension(ExportCodec codec) {
    switch (codec) {
    case ExportCodec::prores422:
    case ExportCodec::prores422HQ:
    case ExportCodec::prores4444: return "mov";
    case ExportCodec::h264:
    case ExportCodec::hevc: return "mp4";
    }
    // Each ProRes case falls through to "mov" and each of the other two to "mp4". A value outside
    // the five cases gets an empty extension, as in title.
    return {};
}

bool supportsAlpha(ExportCodec codec) { return codec == ExportCodec::prores4444; }

RenderItem RenderItem::fromJson(const Json& j) {
    RenderItem r;
    r.id = json::required<Uuid>(j, "id");
    r.compID = json::required<Uuid>(j, "compID");
    r.outputPath = json::required<std::string>(j, "outputPath");
    r.codec = json::required<ExportCodec>(j, "codec");
    r.useWorkArea = json::required<bool>(j, "useWorkArea");
    r.status = json::required<std::string>(j, "status");
    r.progress = json::required<double>(j, "progress");
    r.message = json::required<std::string>(j, "message");
    return r;
}

// The keys go out sorted ("codec" through "useWorkArea"), which matches the sorted objects of the
// project file.
void RenderItem::write(json::Writer& out) const {
    json::put(out, "codec", codec);
    json::put(out, "compID", compID);
    json::put(out, "id", id);
    json::put(out, "message", message);
    json::put(out, "outputPath", outputPath);
    json::put(out, "progress", progress);
    json::put(out, "status", status);
    json::put(out, "useWorkArea", useWorkArea);
}

}  // namespace kavren

#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "model/core/Json.h"
#include "model/core/Uuid.h"

namespace kavren {

// A still image or a movie. Stored as "image" / "video".
enum class FootageKind { image, video };

template <>
struct json::EnumTraits<FootageKind> {
    static constexpr std::array<std::pair<FootageKind, std::string_view>, 2> cases{{
        {FootageKind::image, "image"},
        {FootageKind::video, "video"},
    }};
};

// An imported source file. Values are stored as given: a still's duration and rate are whatever
// the importer put there.
struct FootageItem {
    Uuid id;
    std::string name;
    std::string path;  // file-system path of the source
    FootageKind kind = FootageKind::image;
    std::int64_t width = 0;  // pixels
    std::int64_t height = 0;
    double duration = 0;  // seconds
    double fps = 0;
    std::optional<Uuid> folderID;  // the bin holding it; absent at top level
    std::int64_t label = 0;

    friend bool operator==(const FootageItem&, const FootageItem&) = default;
    // The first eight keys are required; "folderID" may be missing, and a missing "label" reads as 0.
    static FootageItem fromJson(const Json& j);
    void write(json::Writer& out) const;
    Json toJson() const { return json::tree(*this); }
};

}  // namespace kavren

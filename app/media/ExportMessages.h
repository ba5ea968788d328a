#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace kavren::media {

// The sentences a movie export shows the user when it stops. The first eight are the export's own
// and must stay word for word (with their typographic apostrophes); the rest name file-system
// problems around the output path.
namespace exportMessage {
inline constexpr std::string_view compositionMissing =
    "That composition is no longer in the project.";
inline constexpr std::string_view codecUnavailable = "This Mac can’t write that codec.";
inline constexpr std::string_view couldNotStart = "The export couldn’t start.";
inline constexpr std::string_view frameBufferUnavailable = "The frame buffer wasn’t available.";
inline constexpr std::string_view frameNotAllocated = "A frame couldn’t be allocated.";
inline constexpr std::string_view frameNotWritten = "A frame couldn’t be written.";
inline constexpr std::string_view canceled = "Export canceled.";
inline constexpr std::string_view failed = "The export failed.";

inline constexpr std::string_view noOutputPath = "The render item has no output file.";
inline constexpr std::string_view outputIsFolder =
    "The output path names a folder. Choose a movie file name instead.";
}  // namespace exportMessage

// A failure of the movie writer; `what()` is the sentence for the user.
class MovieWriteError : public std::runtime_error {
public:
    explicit MovieWriteError(std::string_view message) : std::runtime_error(std::string(message)) {}
};

}  // namespace kavren::media

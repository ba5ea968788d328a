#pragma once

#include <cerrno>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kavren::media {

// The sentences a movie export shows the user when it stops. The first eight are the export's own
// and must stay word for word (with their typographic apostrophes); the rest name limits of the
// settings and file-system problems around the output path.
namespace exportMessage {
inline constexpr std::string_view compositionMissing = "That composition is no longer in the project.";
inline constexpr std::string_view codecUnavailable = "This computer can’t write that codec.";
inline constexpr std::string_view couldNotStart = "The export couldn’t start.";
inline constexpr std::string_view frameBufferUnavailable = "The frame buffer wasn’t available.";
inline constexpr std::string_view frameNotAllocated = "A frame couldn’t be allocated.";
inline constexpr std::string_view frameNotWritten = "A frame couldn’t be written.";
inline constexpr std::string_view canceled = "Export canceled.";
inline constexpr std::string_view failed = "The export failed.";

// Limits of the settings rather than of a codec: every codec takes sides up to 16384 pixels and
// rates up to 1000 frames per second.
inline constexpr std::string_view compositionTooLarge = "The composition is too large to export.";
inline constexpr std::string_view frameRateTooHigh = "The frame rate is too high to export.";
// A side below one pixel, or a rate that is not a positive number: settings no composition read
// from a file can have.
inline constexpr std::string_view sizeUnusable = "The composition’s size can’t be exported.";
inline constexpr std::string_view frameRateUnusable = "The composition’s frame rate can’t be exported.";

// Shown instead of the frame or completion sentence when the system says the disk has no room.
inline constexpr std::string_view diskFull = "The disk is full.";
// Shown likewise when the movie outgrows the largest file the file system (or a limit set on
// this process) takes, as FAT32's 4 GB.
inline constexpr std::string_view fileTooLarge = "The movie is larger than the disk’s file system allows.";

// The sentence for a write that failed with the system error `code` (an errno value): `diskFull`
// when the system says the disk has no room, `fileTooLarge` when the file may grow no further,
// else `fallback`.
inline constexpr std::string_view writeFailure(int code, std::string_view fallback) {
    if (code == ENOSPC) return diskFull;
    if (code == EFBIG) return fileTooLarge;
    return fallback;
}

inline constexpr std::string_view noOutputPath = "The render item has no output file.";
inline constexpr std::string_view outputIsFolder = "The output path names a folder. Choose a movie file name instead.";
}  // namespace exportMessage

// A failure of the movie writer; `what()` is the sentence for the user.
class MovieWriteError : public std::runtime_error {
public:
    explicit MovieWriteError(std::string_view message) : std::runtime_error(std::string(message)) {}
};

}  // namespace kavren::media

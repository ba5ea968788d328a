#pragma once

#include <optional>
#include <string>

namespace kavren::media {

// Where a movie's data ends when the file ends before the length its header states: a copy or a
// download broken off, whose header (written first) still names the whole movie. Seconds from the
// video stream's first frame, as MovieFrameExtractor counts them, to the end of the last frame
// before the first one whose data is missing; every earlier frame can be taken. None when the data
// reaches the stated end, and when it cannot be told: an unreadable file, no video stream, or a
// container that keeps no index of where its samples lie (the movie containers the import takes
// all keep one).
//
// Cheap whatever the movie's length: the index says where the data stops, and only the packets of
// about a second before that point (from the key frame before it) are read, none decoded.
std::optional<double> movieDataEnd(const std::string& path);

}  // namespace kavren::media

#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>

#include "app/media/MovieFrameExtractor.h"

namespace kavren::media {

// One frame extractor per movie path, made on the first request for the path whether or not the
// file can be read, and kept for the life of the cache. A file replaced on disk under the same
// path is therefore not noticed. Not thread-safe, like the extractors it holds.
class MovieExtractorCache {
public:
    // The extractor for a path; the reference stays valid as long as the cache.
    MovieFrameExtractor& extractor(const std::string& path);
    std::size_t size() const { return extractors_.size(); }

private:
    std::unordered_map<std::string, std::unique_ptr<MovieFrameExtractor>> extractors_;
};

}  // namespace kavren::media
